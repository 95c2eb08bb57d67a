#include "web_services.h"

#include "configuration.h"
#include "credential_store.h"

#include <QSettings>

const char *const kServicesGroup = "services";
const char *const kWeatherAddressKey = "weatherAddress";
const char *const kDefaultWeatherAddress = "https://weather.visualcrossing.com";
const char *const kWeatherKeyEntry = "weatherKey";
const char *const kUpdateFeedAddressKey = "updateFeedAddress";
const char *const kProductPageKey = "productPage";

namespace {

QString service_setting(const char *key)
{
    const std::unique_ptr<QSettings> settings = open_settings();
    settings->beginGroup(QString::fromLatin1(kServicesGroup));
    return settings->value(QString::fromLatin1(key)).toString().trimmed();
}

void set_service_setting(const char *key, const QString &value)
{
    const std::unique_ptr<QSettings> settings = open_settings();
    settings->beginGroup(QString::fromLatin1(kServicesGroup));
    settings->setValue(QString::fromLatin1(key), value.trimmed());
}

} // namespace

QString weather_service_address()
{
    const std::unique_ptr<QSettings> settings = open_settings();
    settings->beginGroup(QString::fromLatin1(kServicesGroup));
    QString address = settings->value(QString::fromLatin1(kWeatherAddressKey),
                                      QString::fromLatin1(kDefaultWeatherAddress)).toString().trimmed();
    while (address.endsWith(QLatin1Char('/')))
        address.chop(1);
    return address;
}

void set_weather_service_address(const QString &address)
{
    set_service_setting(kWeatherAddressKey, address);
}

QString update_feed_address()
{
    QString address = service_setting(kUpdateFeedAddressKey);
    // The feed's file name is appended to it: a folder address typed without its final
    // slash must not lose its last component.
    if (!address.isEmpty() && !address.endsWith(QLatin1Char('/')))
        address += QLatin1Char('/');
    return address;
}

void set_update_feed_address(const QString &address)
{
    set_service_setting(kUpdateFeedAddressKey, address);
}

QString product_web_page()
{
    return service_setting(kProductPageKey);
}

void set_product_web_page(const QString &address)
{
    set_service_setting(kProductPageKey, address);
}

QString read_service_key(const QString &entry)
{
    QString value;
    QString error;
    if (!credential_backend().read(entry, &value, &error)) {
        value.clear();
        if (!error.isEmpty())
            qWarning("Could not read the service key %s from the credential store: %s",
                     qPrintable(entry), qPrintable(error));
    }
    return value;
}

bool store_service_key(const QString &entry, const QString &key)
{
    return key.isEmpty() ? credential_backend().remove(entry) : credential_backend().write(entry, key);
}
