/*
 * Reads and writes the service addresses in one settings group, and passes the service keys
 * straight to the credential store. The named address functions mostly just hand a key and a
 * default to service_address and set_service_address. Two differ on reading: the feed address gets
 * its final slash back, and the product page is read without service_address. Settings are opened
 * anew on each call and nothing is cached here.
 */
#include "web_services.h"

#include "configuration.h"
#include "credential_store.h"

#include <QSettings>

const char *const kServicesGroup = "services";
const char *const kWeatherAddressKey = "weatherAddress";
const char *const kDefaultWeatherAddress = "https://weather.visualcrossing.com";
const char *const kWeatherKeyEntry = "weatherKey";
const char *const kTileAddressKey = "tileAddress";
const char *const kDefaultTileAddress = "https://tile.openstreetmap.org/{z}/{x}/{y}.png";
const char *const kGoogleMapsKeyEntry = "googleMapsKey";
const char *const kMapQuestKeyEntry = "mapQuestKey";
const char *const kAddressLookupAddressKey = "addressLookupAddress";
const char *const kDefaultAddressLookupAddress = "https://revgeocode.search.hereapi.com";
const char *const kAddressLookupKeyEntry = "addressLookupKey";
const char *const kUpdateFeedAddressKey = "updateFeedAddress";
const char *const kProductPageKey = "productPage";

QString service_address(const char *key, const char *defaultAddress)
{
    const std::unique_ptr<QSettings> settings = open_settings();
    settings->beginGroup(QString::fromLatin1(kServicesGroup));
    QString address = settings->value(QString::fromLatin1(key)).toString().trimmed();
    // A missing key and a stored text of blanks both end up empty here, so both give the default.
    if (address.isEmpty())
        address = QString::fromLatin1(defaultAddress);
    // Removes repeated slashes too: "host//" becomes "host". The default goes through the same
    // loop.
    while (address.endsWith(QLatin1Char('/')))
        address.chop(1);
    return address;
}

void set_service_address(const char *key, const QString &address)
{
    const std::unique_ptr<QSettings> settings = open_settings();
    settings->beginGroup(QString::fromLatin1(kServicesGroup));
    // Slashes are stored as typed. service_address strips them on reading, while product_web_page
    // relies on finding them still there.
    settings->setValue(QString::fromLatin1(key), address.trimmed());
}

QString weather_service_address()
{
    return service_address(kWeatherAddressKey, kDefaultWeatherAddress);
}

void set_weather_service_address(const QString &address)
{
    set_service_address(kWeatherAddressKey, address);
}

QString tile_service_address()
{
    // The {z}, {x} and {y} marks are returned unfilled.
    return service_address(kTileAddressKey, kDefaultTileAddress);
}

QString address_lookup_service_address()
{
    return service_address(kAddressLookupAddressKey, kDefaultAddressLookupAddress);
}

QString update_feed_address()
{
    // The empty default keeps an unset address empty, and the test below then stops it from
    // turning into a lone "/". A set one ends in exactly one slash: "updates//" comes back as
    // "updates", then becomes "updates/".
    QString address = service_address(kUpdateFeedAddressKey, "");
    // The feed's file name is appended to it: a folder address typed without its final
    // slash must not lose its last component.
    if (!address.isEmpty())
        address += QLatin1Char('/');
    return address;
}

void set_update_feed_address(const QString &address)
{
    set_service_address(kUpdateFeedAddressKey, address);
}

QString product_web_page()
{
    // Opened as the user typed it (trimmed): a page address keeps its final slash.
    const std::unique_ptr<QSettings> settings = open_settings();
    settings->beginGroup(QString::fromLatin1(kServicesGroup));
    return settings->value(QString::fromLatin1(kProductPageKey)).toString().trimmed();
}

void set_product_web_page(const QString &address)
{
    set_service_address(kProductPageKey, address);
}

QString read_service_key(const QString &entry)
{
    return read_secret(entry);
}

bool store_service_key(const QString &entry, const QString &key)
{
    return store_secret(entry, key);
}
