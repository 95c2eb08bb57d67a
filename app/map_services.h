#pragma once
// The addresses and keys of the web map services. Addresses are settings with a public
// default; keys have no built-in value and live only in the credential store. Preferences
// shows and edits them; the map window reads them each time it loads a map page.

#include "web_services.h"

#include <QString>

// Settings group of the service addresses.

// Credential-store entries of the keys.


enum class MapServiceAddress {
    Tiles,          // key "tileAddress": Leaflet tile template with {z}, {x}, {y} (and {s})
    MarkerIcons,    // key "mapMarkerIconAddress": host of the numbered-pin icons
    PlacemarkIcons, // key "mapPlacemarkIconAddress": host of the start-marker icon
    MapSearch,      // key "mapSearchAddress": host of the web map search ("Show location in browser")
};

// The stored address, or its default when none (or only blanks) is stored; never ends in '/'.
QString map_service_address(MapServiceAddress which);
// Stores an address; an empty text puts the default back.
void set_map_service_address(MapServiceAddress which, const QString &address);

// The keys: empty until the user enters one.
QString google_maps_key();
QString mapquest_key();
bool store_google_maps_key(const QString &key);
bool store_mapquest_key(const QString &key);
