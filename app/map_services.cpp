#include "map_services.h"

#include "configuration.h"
#include "credential_store.h"

#include <QSettings>

const char *const kGoogleMapsKeyEntry = "googleMapsKey";
const char *const kMapQuestKeyEntry = "mapquestKey";
const char *const kDefaultMapTileAddress = "https://tile.openstreetmap.org/{z}/{x}/{y}.png";

namespace {

struct AddressSetting {
    const char *key;
    const char *fallback;
};

AddressSetting address_setting(MapServiceAddress which)
{
    switch (which) {
    case MapServiceAddress::Tiles:
        return {"mapTileAddress", kDefaultMapTileAddress};
    case MapServiceAddress::MarkerIcons:
        return {"mapMarkerIconAddress", "https://assets.mapquestapi.com"};
    case MapServiceAddress::PlacemarkIcons:
        // The program's own start-marker icon, under the path the pages ask the host for:
        // it shows offline and asks no server.
        return {"mapPlacemarkIconAddress", "qrc:/data"};
    case MapServiceAddress::MapSearch:
        break;
    }
    return {"mapSearchAddress", "https://www.google.com"};
}

} // namespace

QString map_service_address(MapServiceAddress which)
{
    const AddressSetting s = address_setting(which);
    const std::unique_ptr<QSettings> settings = open_settings();
    settings->beginGroup(QString::fromLatin1(kServicesGroup));
    QString address = settings->value(QString::fromLatin1(s.key)).toString().trimmed();
    settings->endGroup();
    if (address.isEmpty())
        address = QString::fromLatin1(s.fallback);
    // The pages append paths that begin with '/'.
    while (address.endsWith(QLatin1Char('/')))
        address.chop(1);
    return address;
}

void set_map_service_address(MapServiceAddress which, const QString &address)
{
    const AddressSetting s = address_setting(which);
    const std::unique_ptr<QSettings> settings = open_settings();
    settings->beginGroup(QString::fromLatin1(kServicesGroup));
    if (address.trimmed().isEmpty())
        settings->remove(QString::fromLatin1(s.key));
    else
        settings->setValue(QString::fromLatin1(s.key), address.trimmed());
    settings->endGroup();
    settings->sync();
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
