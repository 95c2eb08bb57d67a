// The preference record against its settings store and the credential store.

#include "configuration.h"
#include "map_services.h"
#include "credential_store.h"
#include "fake_credential_backend.h"
#include "formatting.h"
#include "logged_warnings.h"
#include "settings_sandbox.h"

#include <QSettings>
#include <QtTest>
#include <cstring>
#include <ctime>
#include <memory>

namespace {

// Ends in a slash because it is put directly before a key; code that uses beginGroup names the
// group without it.
const char *const kGroup = "configuration/";

// Plants a value without going through save_settings, as if an earlier run had left it. The caller
// gives the full key, group included. sync() writes it out before this handle goes, so that
// handles opened later see it.
void store_raw(const QString &key, const QVariant &value)
{
    auto settings = open_settings();
    settings->setValue(key, value);
    settings->sync();
}

// An invalid QVariant means that the key is absent, which several tests check for.
QVariant stored(const QString &key)
{
    return open_settings()->value(key);
}

// The fields that the table-driven read cases look at, by a readable name.
QVariant field_value(const Configuration &c, const QString &name)
{
    // The QVariant takes the type of the field, so an expected value must match its precision: the
    // volume row expects 0.3f, not 0.3.
    if (name == "startupCount")
        return c.startupCount;
    if (name == "mapType")
        return c.mapType;
    if (name == "tripGapTime")
        return c.tripGapTime;
    if (name == "speedFactor")
        return c.speedFactor;
    if (name == "distMin")
        return c.graphMin[GraphDistance];
    if (name == "altMax")
        return c.graphMax[GraphAltitude];
    if (name == "gforceTicks")
        return c.graphTicks[GraphGforce];
    if (name == "utcOffset")
        return c.utcOffset;
    if (name == "volume")
        return c.volume;
    if (name == "hdop2")
        return c.hdop2;
    if (name == "influence")
        return c.influence;
    if (name == "darkModeWin")
        return c.darkModeWin;
    if (name == "syncWindows")
        return c.syncWindows;
    if (name == "useCache")
        return c.useCache;
    if (name == "language")
        return c.language;
    // Stops at the terminating zero, so only the text is compared and not the rest of the
    // fixed-size field.
    if (name == "proxyServer")
        return QByteArray(c.proxyServer);
    if (name == "proxyUsername")
        return QByteArray(c.proxyUsername);
    // An invalid value marks a name without an accessor; storedValuesRead fails on it instead of
    // comparing nothing.
    return QVariant();
}

// Every field that is both written and read back, for the round trip.
// clang-format off
#define KORVANE_SAVED_FIELDS(X) \
    X(confVersion) X(outUnits) X(altUnits) X(tempUnits) X(dateSort) X(aspectMaintain) \
    X(invertMouseZoomDir) X(windowsStayOnTop) X(windowsHideInBkgd) X(geotagAddress) X(useCache) \
    X(imageType) X(newVersionCheck) X(mapType) X(mapStyle) X(mapMarker) X(mapMarkerSize) \
    X(clickToGo) X(clickToGoGraph) X(northUp) X(autoScaleRoute) X(vmaxFixed) X(colorLevels) \
    X(timeFormat) X(timeBias) X(clockBias) X(tripGapTime) X(utcOffset) X(localTimeOffset) X(skip) \
    X(instantReplay) X(dashboardVertical) X(autoSpeedo) X(maxUserSpeedo) X(language) \
    X(showAudioWidgets) X(lag) X(influence) X(threshold) X(useProxy) X(proxyPort) X(proxyUseCred) \
    X(autoload) X(autoloadDir) X(muted) X(volume) X(brightness) X(contrast)
// clang-format on

void change(bool &v)
{
    // The overload is chosen by the field's exact type, since a non-const reference does not bind
    // to a converted value. A saved field of a new type therefore needs its own overload here
    // before it compiles.
    v = !v;
}
// One step up is enough to differ from the default, but it would not do for a mapType default of
// 2: the resulting 3 reads back as 1.
void change(int32_t &v)
{
    v += 1;
} // mapType 0 -> 1: a provider that reads back unchanged
void change(float &v)
{
    // A step of 0.1 has no exact binary form, which makes the exact comparison after the round
    // trip sensitive to lost digits.
    v += 0.1f;
}
void change(double &v)
{
    v += 0.1;
}
void change(QString &v)
{
    // The accented letter shows that text outside ASCII survives the store as well.
    v += QStringLiteral("-x\u00e9");
}

// A record in which every saved field differs from its default.
Configuration changed_record()
{
    Configuration c;
#define KORVANE_CHANGE(f) change(c.f);
    KORVANE_SAVED_FIELDS(KORVANE_CHANGE)
#undef KORVANE_CHANGE
    for (int k = 0; k < kGraphKindCount; ++k) {
        // The G-force graph has no keys in the store, so a changed value could not come back.
        if (k == GraphGforce)
            continue;
        // Each graph gets its own numbers, so that two graphs with swapped keys would be noticed:
        // k = 0 gives -1.25, 1000.5 and 7, k = 1 gives -2.5, 1001.5 and 8. The limits are read
        // back in single precision, so they are chosen to be exact in it; a limit such as 0.1
        // would not compare equal.
        c.graphMin[k] = -1.25 * (k + 1);
        c.graphMax[k] = 1000.5 + k;
        c.graphTicks[k] = 7 + k;
    }
    // The character arrays stand outside the field list because == on arrays compares addresses,
    // not text. They are filled here and compared as QByteArray later.
    copy_to_field(c.proxyServer, kProxyServerSize, QStringLiteral("proxy.example.org"));
    copy_to_field(c.proxyUsername, kProxyUsernameSize, QStringLiteral("j\u00fcrgen"));
    copy_to_field(c.proxyThing, kProxyPasswordSize, QStringLiteral("Pw-8f3kQz!"));
    // Saved but not read back, so it is kept out of the field list and checked separately.
    c.darkModeWin = true;
    return c;
}

// The exact set of keys that a save into an empty store leaves in the group; one key too many or
// too few fails the round trip. The order is free, as both lists are sorted first. The password
// has no key because it goes to the credential store, and startupCount, sync_windows and hdop0 to
// hdop3 have none because a save does not write them. A new saved field needs an entry here and
// one in KORVANE_SAVED_FIELDS.
const QStringList savedKeys = {"confVersion",
                               "outUnits",
                               "altUnits",
                               "tempUnits",
                               "dateSort",
                               "aspectMaintain",
                               "invertMouseZoomDir",
                               "windowsStayOnTop",
                               "windowsHideInBkgd",
                               "geotagAddress",
                               "useCache",
                               "imageType",
                               "darkModeWin",
                               "newVersionCheck",
                               "mapType",
                               "mapStyle",
                               "mapMarker",
                               "mapMarkerSize",
                               "clickToGo",
                               "clickToGoGraph",
                               "northUp",
                               "autoScaleRoute",
                               "vmaxFixed",
                               "colorLevels",
                               "timeFormat",
                               "timeBias",
                               "clockBias",
                               "tripGapTime",
                               "utcOffset",
                               "localTimeOffset",
                               "skip",
                               "instantReplay",
                               "dashboardVertical",
                               "autoSpeedo",
                               "maxUserSpeedo",
                               "language",
                               "speedDashCamMin",
                               "speedDashCamMax",
                               "nSpeedDashCamTicks",
                               "distMin",
                               "distMax",
                               "nDistTicks",
                               "bearingMin",
                               "bearingMax",
                               "nBearingTicks",
                               "altMin",
                               "altMax",
                               "nAltTicks",
                               "hdopMin",
                               "hdopMax",
                               "nHdopTicks",
                               "satsMin",
                               "satsMax",
                               "nSatsTicks",
                               "showAudioWidgets",
                               "lag",
                               "influence",
                               "threshold",
                               "useProxy",
                               "proxyServer",
                               "proxyPort",
                               "proxyUseCred",
                               "proxyUsername",
                               "autoload",
                               "autoloadDir",
                               "muted",
                               "volume",
                               "brightness",
                               "contrast"};

} // namespace

// Qt Test runs init() before and cleanup() after each test function, and for a data-driven one
// around each row. Every case thus starts with a new settings sandbox, a new fake credential
// backend and a reset global config. Most cases then plant values in a store, call
// read_configuration() or save_settings(), and look at config, the settings and the backend;
// setting config back to Configuration() between a save and a read stands for a program restart.
class TestConfiguration : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void emptyStoreGivesDefaults();
    void storedValuesRead_data();
    void storedValuesRead();
    void saveThenReadRestoresEveryField();
    void legacyMapProviderIsRewritten();
    void newUserWithoutGoogleKeyStartsOnOpenStreetMap();
    void savingLeavesOtherKeysAlone();
    void passwordLivesOnlyInCredentialStore();
    void unchangedPasswordIsNotRewritten();
    void clearTextPasswordIsMigrated_data();
    void clearTextPasswordIsMigrated();
    void unreachableCredentialStoreLeavesPasswordEmpty();
    void refusedPasswordIsOfferedAgainOnlyWhenChanged();
    void unreadableStoreIsReportedOnlyWhenAPasswordWasStored_data();
    void unreadableStoreIsReportedOnlyWhenAPasswordWasStored();
    void speedFactorFollowsUnits_data();
    void speedFactorFollowsUnits();
    void fieldCopyNeverSplitsCharacters_data();
    void fieldCopyNeverSplitsCharacters();

private:
    // Replaced for each case, so values planted by one case do not reach the next.
    std::unique_ptr<SettingsSandbox> sandbox_;
    // Points to the backend that init() installed, for planting entries, making it fail and
    // counting its calls; this class does not delete it.
    FakeCredentialBackend *credentials_ = nullptr;
};

void TestConfiguration::initTestCase()
{
    // A zone away from UTC (and with half hours), so that the machine's offset is never the
    // plain record's 0 by chance.
    qputenv("TZ", "Asia/Kolkata");
    // Makes the C library take up the changed TZ; a zone it had already loaded could otherwise
    // stay in use.
    tzset();
    // Fails if the zone is not known on this machine. Qt Test then runs none of the test
    // functions, whose offset checks would mean little. The zone has no summer time, so 5.5 holds
    // all year.
    QCOMPARE(local_utc_offset_hours(), 5.5f);
}

// The sandbox comes first, so that it is in place before anything else here can open the settings.
// config is a global that keeps what the last case left in it, hence the reset.
void TestConfiguration::init()
{
    sandbox_ = std::make_unique<SettingsSandbox>();
    QVERIFY(sandbox_->isValid());
    credentials_ = install_fake_credential_backend();
    config = Configuration();
    set_default_configuration();
}

void TestConfiguration::cleanup()
{
    credentials_ = nullptr;
    sandbox_.reset();
}

void TestConfiguration::emptyStoreGivesDefaults()
{
    // Both fields are moved off their defaults first, so the checks below show that reading puts
    // them back and does not merely leave them alone; speedoMax must go from 250 to 100.
    config.ignoreGps = true;
    config.speedoMax = 250;
    // True means a first run, that is, no "confVersion" in the store.
    QVERIFY(read_configuration());
    QVERIFY(is_first_run());

    // Every default is the plain record's but the offset, which is the machine's.
    Configuration defaults;
    defaults.localTimeOffset = local_utc_offset_hours();
    QCOMPARE(config.ignoreGps, false);
    QCOMPARE(config.speedoMax, 100);
    QCOMPARE(config.speedFactor, 0.621371);
    QCOMPARE(config.localTimeOffset, local_utc_offset_hours());
    QCOMPARE(defaultConfig.localTimeOffset, local_utc_offset_hours());
    QCOMPARE(defaultConfig.pipSizePercentage, 33.0f);
    QCOMPARE(config.language, QStringLiteral("Default"));
    QCOMPARE(config.graphTicks[GraphGforce], 6);
    QCOMPARE(config.proxyServer[0], '\0');
    QCOMPARE(config.proxyThing[0], '\0');
    QCOMPARE(config.mapType, int(MapOpenStreetMap)); // no Google key: checked on its own below
    // The field list below includes mapType, and the provider chosen for lack of a key need not be
    // the plain record's. It has been checked, so it is evened out here.
    config.mapType = defaults.mapType;
#define KORVANE_IS_DEFAULT(f) QVERIFY2(config.f == defaults.f, #f);
    KORVANE_SAVED_FIELDS(KORVANE_IS_DEFAULT)
#undef KORVANE_IS_DEFAULT
    for (int k = 0; k < kGraphKindCount; ++k) {
        if (k == GraphGforce)
            continue;
        QCOMPARE(config.graphMin[k], 0.0);
        QCOMPARE(config.graphTicks[k], 4);
    }
    QCOMPARE(config.graphMax[GraphBearing], 360.0);
    QCOMPARE(config.graphMax[GraphAltitude], 5000.0);
    QCOMPARE(config.graphMax[GraphHdop], 6.0);
    QCOMPARE(config.graphMax[GraphSatellites], 20.0);
    QCOMPARE(config.hdop0, 1.5f);
    QCOMPARE(config.hdop3, 5.0f);

    // A run that never saves leaves no "confVersion": the next start is a first run again.
    QVERIFY(!stored(QString(kGroup) + "confVersion").isValid());
    QVERIFY(read_configuration());
    // Saving writes "confVersion", so the next read returns false and the first run is over.
    save_settings();
    QVERIFY(!read_configuration());
    QVERIFY(!is_first_run());
}

void TestConfiguration::storedValuesRead_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QVariant>("expected");

    const QByteArray longServer(2000, 's');
    const QByteArray longUser(300, 'u');
    // 1022 ASCII bytes then a two-byte character: it does not fit in the 1023 bytes.
    const QString splitServer = QString(1022, 'a') + QChar(0x00e9);

    // 0.1 is narrowed to float and widened again, giving about 0.1000000015, so the expected value
    // is double(0.1f) and a plain 0.1 would not match.
    QTest::newRow("single-precision graph limit")
        << "distMin" << QVariant(0.1) << "distMin" << QVariant(double(0.1f));
    // A number held as text goes through the same narrowing.
    QTest::newRow("single-precision graph limit as text")
        << "altMax" << QVariant("1234.56") << "altMax" << QVariant(double(1234.56f));
    QTest::newRow("single-precision offset") << "utcOffset" << QVariant(0.1) << "utcOffset" << QVariant(0.1f);
    QTest::newRow("single-precision volume") << "volume" << QVariant(0.3) << "volume" << QVariant(0.3f);
    QTest::newRow("hdop limit is read") << "hdop2" << QVariant(4.2) << "hdop2" << QVariant(4.2f);
    // In contrast to the rows above, this field stays a double, and 0.1 comes back unrounded.
    QTest::newRow("influence at full precision") << "influence" << QVariant(0.1) << "influence" << QVariant(0.1);
    QTest::newRow("old map provider 3") << "mapType" << QVariant(3) << "mapType" << QVariant(1);
    QTest::newRow("map provider 2 kept") << "mapType" << QVariant(2) << "mapType" << QVariant(2);
    // Text that does not parse is taken as 0 by the conversion; the value is not refused.
    QTest::newRow("text that is no number") << "tripGapTime" << QVariant("abc") << "tripGapTime" << QVariant(0);
    QTest::newRow("flag stored false") << "useCache" << QVariant(false) << "useCache" << QVariant(false);
    // Key and field differ here: speedFactor has no key of its own and is derived from outUnits
    // during the read.
    QTest::newRow("km/h sets the speed factor") << "outUnits" << QVariant(1) << "speedFactor" << QVariant(1.0);
    QTest::newRow("startup count") << "startupCount" << QVariant(7) << "startupCount" << QVariant(7);
    QTest::newRow("language") << "language" << QVariant("Deutsch") << "language" << QVariant("Deutsch");
    QTest::newRow("dark mode is not read back")
        << "darkModeWin" << QVariant(true) << "darkModeWin" << QVariant(false);
    QTest::newRow("window sync is left to the windows")
        << "sync_windows" << QVariant(true) << "syncWindows" << QVariant(false);
    // One byte of the field is kept for the terminating zero, so 1023 of the 2000 bytes remain.
    QTest::newRow("long proxy server cut to 1023 bytes")
        << "proxyServer" << QVariant(QString::fromLatin1(longServer)) << "proxyServer"
        << QVariant(longServer.left(1023));
    // 1022 bytes plus 2 for the last character make 1024, one more than fits, so the whole
    // character goes and 1022 bytes remain.
    QTest::newRow("proxy server not cut inside a character")
        << "proxyServer" << QVariant(splitServer) << "proxyServer" << QVariant(QByteArray(1022, 'a'));
    QTest::newRow("long proxy user cut to 255 bytes") << "proxyUsername" << QVariant(QString::fromLatin1(longUser))
                                                      << "proxyUsername" << QVariant(longUser.left(255));
    // The letter after the j takes two bytes in UTF-8, so six characters fill seven bytes of the
    // field.
    QTest::newRow("proxy user kept as UTF-8")
        << "proxyUsername" << QVariant(QStringLiteral("j\u00fcrgen")) << "proxyUsername"
        << QVariant(QStringLiteral("j\u00fcrgen").toUtf8());
}

void TestConfiguration::storedValuesRead()
{
    QFETCH(QString, key);
    QFETCH(QVariant, value);
    QFETCH(QString, field);
    QFETCH(QVariant, expected);

    store_raw(kGroup + key, value);
    // The result is ignored: only one key is planted, so most rows look like a first run even
    // though a value is stored.
    read_configuration();
    const QVariant actual = field_value(config, field);
    QVERIFY2(actual.isValid(), qPrintable("no accessor for " + field));
    QCOMPARE(actual, expected);
    // The G-force graph has no stored ticks: whatever the store holds, it reads 6.
    QCOMPARE(config.graphTicks[GraphGforce], 6);
}

void TestConfiguration::saveThenReadRestoresEveryField()
{
    const Configuration written = changed_record();
    // written stays untouched as the reference, because config is reset before the values are read
    // back.
    config = written;
    save_settings();

    auto settings = open_settings();
    settings->beginGroup("configuration");
    QStringList keys = settings->childKeys();
    keys.sort();
    QStringList expectedKeys = savedKeys;
    expectedKeys.sort();
    // Compared before anything is read back, so a field that is neither saved nor read shows up
    // here as a missing key.
    QCOMPARE(keys, expectedKeys);
    QCOMPARE(settings->value("darkModeWin").toBool(), true);
    settings->endGroup();

    // Clears the global, so that every value compared below has to come from the stores.
    config = Configuration();
    QVERIFY(!read_configuration());
#define KORVANE_RESTORED(f) QVERIFY2(config.f == written.f, #f);
    KORVANE_SAVED_FIELDS(KORVANE_RESTORED)
#undef KORVANE_RESTORED
    for (int k = 0; k < kGraphKindCount; ++k) {
        if (k == GraphGforce)
            continue;
        QCOMPARE(config.graphMin[k], written.graphMin[k]);
        QCOMPARE(config.graphMax[k], written.graphMax[k]);
        QCOMPARE(config.graphTicks[k], written.graphTicks[k]);
    }
    QCOMPARE(QByteArray(config.proxyServer), QByteArray(written.proxyServer));
    QCOMPARE(QByteArray(config.proxyUsername), QByteArray(written.proxyUsername));
    // The password took another way than the rest: it went to the fake credential backend and was
    // read back from there.
    QCOMPARE(QByteArray(config.proxyThing), QByteArray(written.proxyThing));
    // The store holds true, as checked above, yet reading leaves the default.
    QCOMPARE(config.darkModeWin, false);
    QCOMPARE(config.speedFactor, 1.0); // outUnits was changed to 1
}

void TestConfiguration::legacyMapProviderIsRewritten()
{
    // Reading maps provider 3 to 1 in memory, and the save that follows writes the 1, so the old
    // number is gone from the store afterwards.
    store_raw(QString(kGroup) + "mapType", 3);
    read_configuration();
    QCOMPARE(config.mapType, 1);
    save_settings();
    QCOMPARE(stored(QString(kGroup) + "mapType").toInt(), 1);
}

void TestConfiguration::newUserWithoutGoogleKeyStartsOnOpenStreetMap()
{
    // No saved choice: OpenStreetMap while no Google key is set, Google once one is.
    read_configuration();
    QCOMPARE(config.mapType, int(MapOpenStreetMap));
    QVERIFY(store_google_maps_key(QStringLiteral("a-key")));
    // Nothing has been saved since the first read, so mapType is still absent and the starting
    // provider is picked again, now with a key set.
    read_configuration();
    QCOMPARE(config.mapType, int(MapGoogle));

    // A saved choice stands, key or not.
    QVERIFY(store_google_maps_key(QString()));
    for (const int chosen : {int(MapGoogle), int(MapMapQuest)}) {
        // With a stored mapType the read does not look for a starting provider: both values come
        // back as they were planted.
        store_raw(QString(kGroup) + "mapType", chosen);
        read_configuration();
        QCOMPARE(config.mapType, chosen);
    }
}

void TestConfiguration::savingLeavesOtherKeysAlone()
{
    // Plants keys that save_settings() does not write: known fields, a key it has never heard of,
    // and one outside the group. A save that cleared the group before writing would lose them.
    store_raw(QString(kGroup) + "startupCount", 5);
    store_raw(QString(kGroup) + "sync_windows", true);
    store_raw(QString(kGroup) + "compassPointer", "car.png");
    store_raw(QString(kGroup) + "someFutureKey", "keep me");
    store_raw(QString(kGroup) + "hdop1", 2.5);
    store_raw("movieDirectory", "/videos");
    read_configuration();

    // Changed after the read, so that writing any of these fields would show: the store must still
    // say 5 and not 99, and 2.5 and not 9.
    config.startupCount = 99;
    config.syncWindows = false;
    config.hdop1 = 9.0f;
    save_settings();

    QCOMPARE(stored(QString(kGroup) + "startupCount").toInt(), 5);
    QCOMPARE(stored(QString(kGroup) + "sync_windows").toBool(), true);
    QCOMPARE(stored(QString(kGroup) + "compassPointer").toString(), QStringLiteral("car.png"));
    QCOMPARE(stored(QString(kGroup) + "someFutureKey").toString(), QStringLiteral("keep me"));
    QCOMPARE(stored(QString(kGroup) + "hdop1").toDouble(), 2.5);
    QCOMPARE(stored("movieDirectory").toString(), QStringLiteral("/videos"));
}

void TestConfiguration::passwordLivesOnlyInCredentialStore()
{
    const QString password = QStringLiteral("Pw-8f3kQz!\u00e9");
    config.useProxy = true;
    config.proxyUseCred = true;
    copy_to_field(config.proxyThing, kProxyPasswordSize, password);
    save_settings();

    QCOMPARE(credentials_->entries.value(kProxyPasswordEntry), password);
    const QByteArray file = sandbox_->settingsFileBytes();
    // Without this check an empty file would pass the two searches below and prove nothing.
    QVERIFY(!file.isEmpty());
    // Only the ASCII part is searched for, since the settings file may hold the accented letter in
    // escaped form.
    QVERIFY(!file.contains("Pw-8f3kQz"));
    QVERIFY(!file.contains("proxyThing"));

    config = Configuration();
    read_configuration();
    QCOMPARE(QString::fromUtf8(config.proxyThing), password);
}

void TestConfiguration::unchangedPasswordIsNotRewritten()
{
    // Put straight into the map, so it is not counted as a write. The read makes this password the
    // known one, and saves that find it unchanged have to leave the backend alone.
    credentials_->entries.insert(kProxyPasswordEntry, QStringLiteral("same"));
    read_configuration();
    save_settings();
    save_settings();
    QCOMPARE(credentials_->writeCount + credentials_->removeCount, 0);

    copy_to_field(config.proxyThing, kProxyPasswordSize, QStringLiteral("other"));
    save_settings();
    save_settings();
    // Two saves but one write: the first one makes "other" the known password.
    QCOMPARE(credentials_->writeCount, 1);
    QCOMPARE(credentials_->entries.value(kProxyPasswordEntry), QStringLiteral("other"));

    // Clearing the password removes the entry instead of storing an empty secret.
    config.proxyThing[0] = '\0';
    save_settings();
    QVERIFY(!credentials_->entries.contains(kProxyPasswordEntry));
}

void TestConfiguration::clearTextPasswordIsMigrated_data()
{
    QTest::addColumn<bool>("storeReachable");
    QTest::newRow("store reachable") << true;
    QTest::newRow("store unreachable") << false;
}

void TestConfiguration::clearTextPasswordIsMigrated()
{
    QFETCH(bool, storeReachable);
    const QString oldPassword = QString(300, 'k'); // older versions did not cut it
    store_raw(QString(kGroup) + "proxyThing", oldPassword);
    // Set before the read, because the move to the credential store happens during
    // read_configuration() and not at the next save.
    credentials_->failing = !storeReachable;

    read_configuration();
    QCOMPARE(QByteArray(config.proxyThing), oldPassword.toLatin1().left(255));
    // The clear text leaves the settings whether or not the credential store took the password. If
    // it did not, the password lives on in config for this run only.
    QVERIFY(!stored(QString(kGroup) + "proxyThing").isValid());
    QVERIFY(!sandbox_->settingsFileBytes().contains("kkkk"));
    if (storeReachable)
        QCOMPARE(credentials_->entries.value(kProxyPasswordEntry), oldPassword.left(255));

    // A save must not bring the clear text back, not even when the credential store is unreachable
    // and config is the only place left that holds it.
    save_settings();
    QVERIFY(!stored(QString(kGroup) + "proxyThing").isValid());
    QVERIFY(!sandbox_->settingsFileBytes().contains("kkkk"));

    // Only a password that reached the credential store can be found at the next start.
    if (storeReachable) {
        config = Configuration();
        read_configuration();
        QCOMPARE(QByteArray(config.proxyThing), oldPassword.toLatin1().left(255));
    }
}

void TestConfiguration::unreachableCredentialStoreLeavesPasswordEmpty()
{
    // The entry exists but cannot be read, and the result is an empty password as if there were
    // none.
    credentials_->entries.insert(kProxyPasswordEntry, QStringLiteral("hidden"));
    credentials_->failing = true;
    read_configuration();
    QCOMPARE(config.proxyThing[0], '\0');

    copy_to_field(config.proxyThing, kProxyPasswordSize, QStringLiteral("typed-Pw-77"));
    save_settings();
    // The settings file is no fallback: a password that the credential store refuses is not
    // written there.
    QVERIFY(!sandbox_->settingsFileBytes().contains("typed-Pw-77"));
    QVERIFY(!stored(QString(kGroup) + "proxyThing").isValid());
}

// Every preference change saves the settings; a keyring that refused the password must not
// be asked again (a stall or an unlock prompt each time) until the password itself changes.
void TestConfiguration::refusedPasswordIsOfferedAgainOnlyWhenChanged()
{
    credentials_->failing = true;
    read_configuration();
    copy_to_field(config.proxyThing, kProxyPasswordSize, QStringLiteral("typed-Pw-77"));
    // Offers the password once and is refused. The later saves, one of them after a volume change,
    // must not offer it again; writeCount includes refused attempts, so it stays at 1.
    save_settings();
    config.volume = 0.5f;
    save_settings();
    save_settings();
    QCOMPARE(credentials_->writeCount, 1);

    credentials_->failing = false;
    // The text now ends in 78 instead of 77, which makes it a new password: one more attempt,
    // accepted this time, brings the count to 2.
    copy_to_field(config.proxyThing, kProxyPasswordSize, QStringLiteral("typed-Pw-78"));
    save_settings();
    save_settings();
    QCOMPARE(credentials_->writeCount, 2);
    QCOMPARE(credentials_->entries.value(kProxyPasswordEntry), QStringLiteral("typed-Pw-78"));
}

void TestConfiguration::unreadableStoreIsReportedOnlyWhenAPasswordWasStored_data()
{
    QTest::addColumn<QString>("earlierPassword"); // saved in an earlier run
    QTest::addColumn<bool>("earlierStoreWorked");
    QTest::addColumn<bool>("reported");
    QTest::newRow("never a password") << QString() << true << false;
    // The earlier save was refused, so no password was ever stored and there is nothing to miss.
    QTest::newRow("never a keyring") << QStringLiteral("Pw-1") << false << false;
    QTest::newRow("password stored") << QStringLiteral("Pw-1") << true << true;
}

void TestConfiguration::unreadableStoreIsReportedOnlyWhenAPasswordWasStored()
{
    QFETCH(QString, earlierPassword);
    QFETCH(bool, earlierStoreWorked);
    QFETCH(bool, reported);

    // Plays the earlier run: the save either reaches the backend or is refused, depending on the
    // row.
    credentials_->failing = !earlierStoreWorked;
    copy_to_field(config.proxyThing, kProxyPasswordSize, earlierPassword);
    save_settings();

    // The next start, on a desktop without a keyring service.
    install_fake_credential_backend()->failing = true;
    // config no longer holds the earlier password, so whether a warning appears depends on what
    // the earlier save left behind. credentials_ still points to the first backend and is not used
    // from here on.
    config = Configuration();
    QStringList logged;
    {
        // The capture covers the read alone, and the texts are copied out before it ends.
        const LoggedWarnings warnings;
        read_configuration();
        logged = warnings.texts();
    }
    // Looks for these words in the warning, so a change to its wording has to keep them or change
    // this filter too.
    const bool said = !logged.filter(QStringLiteral("credential store")).isEmpty();
    QVERIFY2(said == reported, qPrintable(logged.join(QLatin1Char('\n'))));
    QCOMPARE(config.proxyThing[0], '\0');
}

void TestConfiguration::speedFactorFollowsUnits_data()
{
    QTest::addColumn<int>("outUnits");
    QTest::addColumn<double>("factor");
    QTest::newRow("mph") << 0 << 0.621371;
    QTest::newRow("km/h") << 1 << 1.0;
    // Of the units tried, only 0 selects miles; a number without a meaning gets the same factor as
    // km/h.
    QTest::newRow("unknown unit 2") << 2 << 1.0;
}

void TestConfiguration::speedFactorFollowsUnits()
{
    QFETCH(int, outUnits);
    QFETCH(double, factor);
    // No row expects -1.0, so a call that sets nothing fails in each of them.
    config.speedFactor = -1.0;
    config.outUnits = outUnits;
    select_speed_factor();
    QCOMPARE(config.speedFactor, factor);
}

void TestConfiguration::fieldCopyNeverSplitsCharacters_data()
{
    QTest::addColumn<QString>("text");
    // The size counts the terminating zero, so a field of 4 holds three bytes of text.
    QTest::addColumn<int>("size");
    QTest::addColumn<QByteArray>("expected");
    const QString emoji = QString::fromUtf8("\xF0\x9F\x9A\x97"); // four bytes in UTF-8
    QTest::newRow("fits") << QStringLiteral("abc") << 4 << QByteArray("abc");
    QTest::newRow("cut ASCII") << QStringLiteral("abcdef") << 4 << QByteArray("abc");
    // Size 5 leaves four bytes for text; "ab" uses two and the character needs four, so it is
    // dropped whole and not cut after two.
    QTest::newRow("four-byte character dropped whole") << (QStringLiteral("ab") + emoji) << 5 << QByteArray("ab");
    // 2 + 4 bytes and the terminating zero fill the 7 exactly, the smallest size that keeps the
    // character.
    QTest::newRow("four-byte character fits exactly")
        << (QStringLiteral("ab") + emoji) << 7 << (QByteArray("ab") + emoji.toUtf8());
    // Size 3 leaves two bytes, and 1 + 2 would need three.
    QTest::newRow("two-byte character at the edge") << QStringLiteral("a\u00e9") << 3 << QByteArray("a");
    QTest::newRow("empty") << QString() << 4 << QByteArray();
}

void TestConfiguration::fieldCopyNeverSplitsCharacters()
{
    QFETCH(QString, text);
    QFETCH(int, size);
    QFETCH(QByteArray, expected);
    // Has to stay larger than the largest size in the rows, now 7, because the byte just past the
    // field is read below.
    char field[16];
    // With no zero byte in advance, the comparison can only succeed if copy_to_field writes the
    // terminator itself.
    std::memset(field, 'Z', sizeof field);
    copy_to_field(field, size, text);
    QCOMPARE(QByteArray(field), expected);
    QCOMPARE(field[size], 'Z'); // nothing written past the field
}

// Runs with a QCoreApplication, so no display is needed. The include after it brings in the
// meta-object code that a Q_OBJECT class defined in a .cpp file requires.
QTEST_GUILESS_MAIN(TestConfiguration)
#include "tst_configuration.moc"
