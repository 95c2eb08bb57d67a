#pragma once
// Addresses and keys of the web services the program asks. Addresses are settings (group
// "services") with a public default where one exists; keys live only in the credential
// store and none is built in.

#include <QString>

extern const char *const kServicesGroup;         // "services"
extern const char *const kWeatherAddressKey;     // "weatherAddress"
extern const char *const kDefaultWeatherAddress; // "https://weather.visualcrossing.com"
extern const char *const kWeatherKeyEntry;       // "weatherKey", in the credential store

extern const char *const kUpdateFeedAddressKey;  // "updateFeedAddress", no default yet
extern const char *const kProductPageKey;        // "productPage", no default yet

// The weather service's scheme and host, without a trailing slash.
QString weather_service_address();
void set_weather_service_address(const QString &address);

// The folder address of the release feed, ending in "/" when one is set; empty when none is.
// Korvane has no update server of its own yet, so nothing is built in.
QString update_feed_address();
void set_update_feed_address(const QString &address);

// The product's web page that the About box's speedometer opens; empty when none is set.
QString product_web_page();
void set_product_web_page(const QString &address);

// A service key from the credential store; empty when none is stored or the store cannot
// be read (the reason goes to the log, the key never does).
QString read_service_key(const QString &entry);
// Stores the key; an empty one removes the entry. False when the store refused it.
bool store_service_key(const QString &entry, const QString &key);
