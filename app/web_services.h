#pragma once
// Addresses and keys of the web services the program asks. Addresses are settings (group
// "services") with a public default where one exists; keys live only in the credential
// store and none is built in. All of them are entered on the Preferences' Advanced tab.

#include <QString>

extern const char *const kServicesGroup; // "services"

extern const char *const kWeatherAddressKey;     // "weatherAddress"
extern const char *const kDefaultWeatherAddress; // "https://weather.visualcrossing.com"
extern const char *const kWeatherKeyEntry;       // "weatherKey", in the credential store

// Map pages: the tile address template of the OpenStreetMap page (Leaflet's {z}/{x}/{y}
// form) and the keys of the Google and MapQuest pages.
extern const char *const kTileAddressKey;     // "tileAddress"
extern const char *const kDefaultTileAddress; // "https://tile.openstreetmap.org/{z}/{x}/{y}.png"
extern const char *const kGoogleMapsKeyEntry; // "googleMapsKey", in the credential store
extern const char *const kMapQuestKeyEntry;   // "mapQuestKey", in the credential store

// The reverse-geocoding service that names a geotag's street address.
extern const char *const kAddressLookupAddressKey;     // "addressLookupAddress"
extern const char *const kDefaultAddressLookupAddress; // "https://revgeocode.search.hereapi.com"
extern const char *const kAddressLookupKeyEntry;       // "addressLookupKey", in the credential store

// The folder under which the update feed "korvane_version.xml" lies, and the product's web
// page that the About box's speedometer opens; Korvane has neither yet, so nothing is built in.
extern const char *const kUpdateFeedAddressKey; // "updateFeedAddress"
extern const char *const kProductPageKey;       // "productPage"

// An address setting of the group, trimmed and without a trailing slash; the default when
// none is stored. An address set empty gives the default again.
QString service_address(const char *key, const char *defaultAddress);
void set_service_address(const char *key, const QString &address);

// The weather service's scheme and host, without a trailing slash.
QString weather_service_address();
void set_weather_service_address(const QString &address);
QString tile_service_address();
QString address_lookup_service_address();
// The folder address of the release feed, ending in "/" when one is set; empty when none is.
QString update_feed_address();
void set_update_feed_address(const QString &address);
// The product's web page; empty when none is set.
QString product_web_page();
void set_product_web_page(const QString &address);

// A service key from the credential store; empty when none is stored or the store cannot
// be read (the reason goes to the log, the key never does).
QString read_service_key(const QString &entry);
// Stores the key; an empty one removes the entry. False when the store refused it.
bool store_service_key(const QString &entry, const QString &key);
