#include "network_proxy.h"

#include "configuration.h"

#include <QNetworkProxy>

void apply_network_proxy()
{
    if (!config.useProxy) {
        QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::NoProxy));
        return;
    }
    // A port outside 16 bits (a settings file edited by hand) is not cut to its low bits,
    // which would send every request to some other port: it becomes 0, and requests fail.
    const quint16 port = config.proxyPort >= 0 && config.proxyPort <= 65535 ? quint16(config.proxyPort) : 0;
    QNetworkProxy proxy(QNetworkProxy::HttpProxy, field_text(config.proxyServer), port);
    if (config.proxyUseCred) {
        proxy.setUser(field_text(config.proxyUsername));
        proxy.setPassword(field_text(config.proxyThing));
    }
    QNetworkProxy::setApplicationProxy(proxy);
}
