#include "web_services.h"

#include "configuration.h"
#include "credential_store.h"

#include <QSettings>

const char *const kServicesGroup = "services";
const char *const kWeatherAddressKey = "weatherAddress";
const char *const kDefaultWeatherAddress = "https://weather.visualcrossing.com";
const char *const kWeatherKeyEntry = "weatherKey";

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
    const std::unique_ptr<QSettings> settings = open_settings();
    settings->beginGroup(QString::fromLatin1(kServicesGroup));
    settings->setValue(QString::fromLatin1(kWeatherAddressKey), address.trimmed());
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
