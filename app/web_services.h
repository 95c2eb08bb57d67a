#pragma once
// Addresses and keys of the web services the program asks. Addresses are settings (group
// "services") with a public default where one exists; keys live only in the credential
// store and none is built in.

#include <QString>

extern const char *const kServicesGroup;         // "services"
extern const char *const kWeatherAddressKey;     // "weatherAddress"
extern const char *const kDefaultWeatherAddress; // "https://weather.visualcrossing.com"
extern const char *const kWeatherKeyEntry;       // "weatherKey", in the credential store

extern const char *const kGeocodeAddressKey;     // "geocodeAddress"
extern const char *const kDefaultGeocodeAddress; // "https://revgeocode.search.hereapi.com"
extern const char *const kGeocodeKeyEntry;       // "geocodeKey", in the credential store

// The street-address (reverse geocoding) service's scheme and host, without a trailing slash.
QString geocode_service_address();
void set_geocode_service_address(const QString &address);

// The weather service's scheme and host, without a trailing slash.
QString weather_service_address();
void set_weather_service_address(const QString &address);

// A service key from the credential store; empty when none is stored or the store cannot
// be read (the reason goes to the log, the key never does).
QString read_service_key(const QString &entry);
// Stores the key; an empty one removes the entry. False when the store refused it.
bool store_service_key(const QString &entry, const QString &key);
