/*
 * Checks how apply_network_proxy turns the global config into Qt's application-wide proxy. Each
 * row sets the switches and the port, fills in the server and the credentials, and plants a stale
 * SOCKS proxy before the call. The result is read back from QNetworkProxy, so a row passes only if
 * the call replaced the planted proxy.
 */
#include "configuration.h"
#include "network_proxy.h"

#include <QNetworkProxy>
#include <QtTest>

class NetworkProxyTest : public QObject
{
    Q_OBJECT

private slots:
    void application_proxy_follows_preferences_data()
    {
        QTest::addColumn<bool>("useProxy");
        QTest::addColumn<bool>("useCred");
        QTest::addColumn<int>("port");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("usedPort");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::newRow("off: direct, credentials kept aside")
            << false << true << 8080 << int(QNetworkProxy::NoProxy) << 0 << ""
            << "";
        QTest::newRow("on without credentials")
            << true << false << 3128 << int(QNetworkProxy::HttpProxy) << 3128 << ""
            << "";
        QTest::newRow("on with credentials")
            << true << true << 8080 << int(QNetworkProxy::HttpProxy) << 8080 << "driver"
            << "pässwörd";
        // Its low 16 bits would name another server's port.
        QTest::newRow("port beyond 16 bits is not cut to another port")
            << true << false << 70000 << int(QNetworkProxy::HttpProxy) << 0 << ""
            << "";
        // As an unsigned 16-bit number -1 would become 65535, and the 70000 of the row above 4464;
        // both must give port 0 instead.
        QTest::newRow("negative port") << true << false << -1 << int(QNetworkProxy::HttpProxy) << 0 << ""
                                       << "";
    }
    void application_proxy_follows_preferences()
    {
        QFETCH(bool, useProxy);
        QFETCH(bool, useCred);
        QFETCH(int, port);
        QFETCH(int, type);
        QFETCH(int, usedPort);
        QFETCH(QString, user);
        QFETCH(QString, password);

        config = Configuration();
        config.useProxy = useProxy;
        // The user name and password are filled in for every row below, so this flag decides
        // whether they reach an active proxy.
        config.proxyUseCred = useCred;
        config.proxyPort = port;
        copy_to_field(config.proxyServer, kProxyServerSize, "proxy.example.net");
        copy_to_field(config.proxyUsername, kProxyUsernameSize, "driver");
        copy_to_field(config.proxyThing, kProxyPasswordSize, QString::fromUtf8("pässwörd"));
        QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::Socks5Proxy, "stale", 1));

        apply_network_proxy();

        const QNetworkProxy proxy = QNetworkProxy::applicationProxy();
        QCOMPARE(int(proxy.type()), type);
        // With the proxy off only the type matters; the row's port, user and password columns are
        // not compared.
        if (type == QNetworkProxy::NoProxy)
            return;
        QCOMPARE(proxy.hostName(), QStringLiteral("proxy.example.net"));
        QCOMPARE(int(proxy.port()), usedPort);
        QCOMPARE(proxy.user(), user);
        QCOMPARE(proxy.password(), password);
    }
};

QTEST_GUILESS_MAIN(NetworkProxyTest)
#include "tst_network_proxy.moc"
