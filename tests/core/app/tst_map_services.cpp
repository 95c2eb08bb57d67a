// The map services' addresses and keys: defaults, stored values, and keys that live only in
// the credential store and are read from it once per run.

#include "credential_store.h"
#include "fake_credential_backend.h"
#include "map_services.h"
#include "settings_sandbox.h"

#include <QtTest>

#include <memory>

// Each row gets a new SettingsSandbox and a fake credential backend, so stored addresses and keys
// do not carry over. Keys are reached in two ways: through the functions under test, and directly
// through store->entries, which shows what the backend really holds.
class MapServicesTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void addresses_data();
    void addresses();
    void keys_stay_out_of_the_settings_file();
    void keys_are_read_once_and_an_unreachable_store_gives_none();
    void an_unreachable_store_is_mentioned_once_at_debug_level();

private:
    std::unique_ptr<SettingsSandbox> sandbox;
    // Not owned: no code here deletes it, and cleanup() clears it because the next init() installs
    // another backend.
    FakeCredentialBackend *store = nullptr;
};

void MapServicesTest::init()
{
    sandbox = std::make_unique<SettingsSandbox>();
    QVERIFY(sandbox->isValid());
    store = install_fake_credential_backend();
}

void MapServicesTest::cleanup()
{
    store = nullptr;
    // Released here rather than by the assignment in init(), which would build the next sandbox
    // while the old one still exists.
    sandbox.reset();
}

void MapServicesTest::addresses_data()
{
    QTest::addColumn<int>("which");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("read");
    const int tiles = int(MapServiceAddress::Tiles);
    // A null QString means that nothing is stored for the row; the string of blanks in the next
    // row is really stored and must still give the default.
    QTest::newRow("tiles: OpenStreetMap by default") << tiles << QString() << kDefaultTileAddress;
    QTest::newRow("tiles: blanks mean the default") << tiles << "   " << kDefaultTileAddress;
    QTest::newRow("tiles: own server") << tiles << " https://tiles.example/{z}/{x}/{y}.png "
                                       << "https://tiles.example/{z}/{x}/{y}.png";
    QTest::newRow("marker icons") << int(MapServiceAddress::MarkerIcons) << QString() << "qrc:/data";
    QTest::newRow("placemark icons") << int(MapServiceAddress::PlacemarkIcons) << QString() << "qrc:/data";
    QTest::newRow("search, trailing slashes dropped")
        << int(MapServiceAddress::MapSearch) << "https://maps.example//"
        << "https://maps.example";
}

void MapServicesTest::addresses()
{
    QFETCH(int, which);
    QFETCH(QString, stored);
    QFETCH(QString, read);
    const auto address = MapServiceAddress(which);
    if (!stored.isNull())
        set_map_service_address(address, stored);
    QCOMPARE(map_service_address(address), read);
    // An empty entry puts the default back.
    set_map_service_address(address, QString());
    // Only non-emptiness is checked, because a row holds the address expected for its stored text,
    // not the default.
    QVERIFY(!map_service_address(address).isEmpty());
}

void MapServicesTest::keys_stay_out_of_the_settings_file()
{
    QVERIFY(google_maps_key().isEmpty());
    QVERIFY(mapquest_key().isEmpty());
    QVERIFY(store_google_maps_key(QStringLiteral(" AIzaSecretGoogle ")));
    QVERIFY(store_mapquest_key(QStringLiteral("mqSecret")));
    set_map_service_address(MapServiceAddress::Tiles, QStringLiteral("https://t.example/{z}/{x}/{y}.png"));
    QCOMPARE(google_maps_key(), QStringLiteral("AIzaSecretGoogle"));
    QCOMPARE(mapquest_key(), QStringLiteral("mqSecret"));
    QCOMPARE(store->entries.value(kGoogleMapsKeyEntry), QStringLiteral("AIzaSecretGoogle"));
    const QByteArray file = sandbox->settingsFileBytes();
    // Finding the address proves that the settings were written and read back; without that the
    // next check would pass on an empty file. Both keys contain the word it looks for.
    QVERIFY(file.contains("t.example"));
    QVERIFY(!file.contains("Secret"));
    // Clearing a key removes its entry.
    QVERIFY(store_google_maps_key(QString()));
    QVERIFY(!store->entries.contains(kGoogleMapsKeyEntry));
    QVERIFY(google_maps_key().isEmpty());
}

void MapServicesTest::keys_are_read_once_and_an_unreachable_store_gives_none()
{
    // Written straight into the backend, past store_mapquest_key; the key stored by the previous
    // slot must be forgotten for this value to be read.
    store->entries.insert(kMapQuestKeyEntry, QStringLiteral("first"));
    QCOMPARE(mapquest_key(), QStringLiteral("first"));
    // Each page load asks for the key: the keyring is not asked again.
    store->entries.insert(kMapQuestKeyEntry, QStringLiteral("changed behind our back"));
    QCOMPARE(mapquest_key(), QStringLiteral("first"));
    // Storing the same value again does not reach the store.
    const int writes = store->writeCount;
    QVERIFY(store_mapquest_key(QStringLiteral("first")));
    QCOMPARE(store->writeCount, writes);

    FakeCredentialBackend *broken = install_fake_credential_backend();
    broken->failing = true;
    // The entry is present, so the empty key below comes from the failing backend and not from a
    // missing entry.
    broken->entries.insert(kGoogleMapsKeyEntry, QStringLiteral("unreachable"));
    QVERIFY(google_maps_key().isEmpty());
    QVERIFY(!store_google_maps_key(QStringLiteral("typed")));
    store = broken;
}

namespace {
// Kept at namespace scope because a Qt message handler is a plain function without captured state.
QList<QPair<QtMsgType, QString>> logged;
void keep_message(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    logged << qMakePair(type, text);
}
} // namespace

// A desktop without a secret service: every start asks for the keys, and says so once,
// quietly, whichever keys are asked.
void MapServicesTest::an_unreachable_store_is_mentioned_once_at_debug_level()
{
    install_fake_credential_backend()->failing = true;
    logged.clear();
    const QtMessageHandler previous = qInstallMessageHandler(keep_message);
    const QString google = google_maps_key();
    const QString mapquest = mapquest_key();
    const QString other = read_secret(QStringLiteral("weatherKey"));
    // Restored before the checks: a failing one returns from the slot at once and would leave
    // keep_message installed for later messages.
    qInstallMessageHandler(previous);
    QVERIFY(google.isEmpty() && mapquest.isEmpty() && other.isEmpty());
    QCOMPARE(logged.size(), 1);
    QCOMPARE(logged[0].first, QtDebugMsg);
    // The message names the first key asked for, so google_maps_key() has to stay the first of the
    // three reads.
    QVERIFY2(logged[0].second.startsWith(QStringLiteral("Could not read googleMapsKey from the credential store")),
             qPrintable(logged[0].second));
}

QTEST_GUILESS_MAIN(MapServicesTest)
#include "tst_map_services.moc"
