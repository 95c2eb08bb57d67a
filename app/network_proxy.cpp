#include "network_proxy.h"

#include "configuration.h"

#include <QNetworkProxy>

void apply_network_proxy()
{
    if (!config.useProxy) {
        QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::NoProxy));
        return;
    }
    // The fixed text fields hold UTF-8, as the settings reader stores them.
    QNetworkProxy proxy(QNetworkProxy::HttpProxy, QString::fromUtf8(config.proxyServer),
                        quint16(config.proxyPort & 0xffff));
    if (config.proxyUseCred) {
        proxy.setUser(QString::fromUtf8(config.proxyUsername));
        proxy.setPassword(QString::fromUtf8(config.proxyThing));
    }
    QNetworkProxy::setApplicationProxy(proxy);
}
