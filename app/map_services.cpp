#include "map_services.h"

#include "configuration.h"
#include "credential_store.h"

#include <QSettings>


namespace {

struct AddressSetting {
    const char *key;
    const char *fallback;
};

AddressSetting address_setting(MapServiceAddress which)
{
    switch (which) {
    case MapServiceAddress::Tiles: return {kTileAddressKey, kDefaultTileAddress};
    case MapServiceAddress::MarkerIcons:
        // The program's own numbered pins (1 to 100, blue and grey), under the paths the
        // marker snippets ask for: they show offline and ask no server.
        return {"mapMarkerIconAddress", "qrc:/data"};
    case MapServiceAddress::PlacemarkIcons:
        // The program's own start-marker icon, under the path the pages ask the host for:
        // it shows offline and asks no server.
        return {"mapPlacemarkIconAddress", "qrc:/data"};
    case MapServiceAddress::MapSearch: break;
    }
    return {"mapSearchAddress", "https://www.google.com"};
}

} // namespace

QString map_service_address(MapServiceAddress which)
{
    const AddressSetting s = address_setting(which);
    return service_address(s.key, s.fallback);
}

void set_map_service_address(MapServiceAddress which, const QString &address)
{
    set_service_address(address_setting(which).key, address);
}

QString google_maps_key()
{
    return read_secret(QString::fromLatin1(kGoogleMapsKeyEntry)).trimmed();
}

QString mapquest_key()
{
    return read_secret(QString::fromLatin1(kMapQuestKeyEntry)).trimmed();
}

bool store_google_maps_key(const QString &key)
{
    return store_secret(QString::fromLatin1(kGoogleMapsKeyEntry), key.trimmed());
}

bool store_mapquest_key(const QString &key)
{
    return store_secret(QString::fromLatin1(kMapQuestKeyEntry), key.trimmed());
}
