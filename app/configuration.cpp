#include "configuration.h"

#include "map_services.h"

#include "credential_store.h"
#include "formatting.h"
#include "window_state_keys.h"

#include <QSettings>
#include <algorithm>
#include <cstring>

const char *const kSettingsOrganization = "wendmarksw";
const char *const kSettingsApplication = "Korvane";
const char *const kConfigurationGroup = "configuration";

Configuration config;
Configuration defaultConfig;
bool firstRun = false;

namespace {

// Keys of the graph limits by GraphKind; the G-force graph has none.
const char *const graphMinKeys[kGraphKindCount] = {"speedDashCamMin", "distMin", "bearingMin", nullptr,
                                                   "altMin",          "hdopMin", "satsMin"};
const char *const graphMaxKeys[kGraphKindCount] = {"speedDashCamMax", "distMax", "bearingMax", nullptr,
                                                   "altMax",          "hdopMax", "satsMax"};
const char *const graphTicksKeys[kGraphKindCount] = {"nSpeedDashCamTicks", "nDistTicks", "nBearingTicks", nullptr,
                                                     "nAltTicks",          "nHdopTicks", "nSatsTicks"};
constexpr int kGforceTicks = 6;
const char *const legacyPasswordKey = "proxyThing";
// Top-level flag, set once the credential store has accepted a proxy password on this
// account. Without it, an unreadable store at start-up (no keyring service) is no news.
const char *const passwordStoredKey = "proxyPasswordStored";

// Hands the password to the credential store; remembers in the settings when it was taken.
void store_password_noting_it(QSettings &settings, const QString &password)
{
    if (store_proxy_password(password) && !password.isEmpty())
        settings.setValue(QString::fromLatin1(passwordStoredKey), true);
}

// The store's form of a field: single-precision fields are written as real numbers (the
// store has no float type).
QVariant stored_form(bool v)
{
    return v;
}
QVariant stored_form(int32_t v)
{
    return v;
}
QVariant stored_form(float v)
{
    return double(v);
}
QVariant stored_form(double v)
{
    return v;
}
QVariant stored_form(const QString &v)
{
    return v;
}

// A stored value read back with the store's usual conversions (a text that is no number
// gives 0). Floats are read at single precision: a stored 0.1 comes back as the float
// nearest 0.1.
void from_store(const QVariant &v, bool &field)
{
    field = v.toBool();
}
void from_store(const QVariant &v, int32_t &field)
{
    field = v.toInt();
}
void from_store(const QVariant &v, float &field)
{
    field = v.toFloat();
}
void from_store(const QVariant &v, double &field)
{
    field = v.toDouble();
}
void from_store(const QVariant &v, QString &field)
{
    field = v.toString();
}

template <typename T> T read_key(const QSettings &s, const char *key, const T &def)
{
    T value;
    from_store(s.value(QString::fromLatin1(key), stored_form(def)), value);
    return value;
}

// Which way a key goes between the record and the store.
enum class Flow { Both, ReadOnly, SavedOnly };

// A key of the group and the field it holds; its default is that field of defaultConfig.
template <typename T> struct Key {
    const char *name;
    T Configuration::*field;
    Flow flow = Flow::Both;
};

constexpr Key<bool> flagKeys[] = {
    {"dateSort", &Configuration::dateSort},
    {"aspectMaintain", &Configuration::aspectMaintain},
    {"invertMouseZoomDir", &Configuration::invertMouseZoomDir},
    {"northUp", &Configuration::northUp},
    {"newVersionCheck", &Configuration::newVersionCheck},
    {"clickToGo", &Configuration::clickToGo},
    {"clickToGoGraph", &Configuration::clickToGoGraph},
    {"autoScaleRoute", &Configuration::autoScaleRoute},
    {"dashboardVertical", &Configuration::dashboardVertical},
    {"windowsStayOnTop", &Configuration::windowsStayOnTop},
    {"windowsHideInBkgd", &Configuration::windowsHideInBkgd},
    {"geotagAddress", &Configuration::geotagAddress},
    {"showAudioWidgets", &Configuration::showAudioWidgets},
    {"useCache", &Configuration::useCache},
    {"darkModeWin", &Configuration::darkModeWin, Flow::SavedOnly},
    {"autoSpeedo", &Configuration::autoSpeedo},
    {"useProxy", &Configuration::useProxy},
    {"proxyUseCred", &Configuration::proxyUseCred},
    {"autoload", &Configuration::autoload},
    {"muted", &Configuration::muted},
};

constexpr Key<int32_t> integerKeys[] = {
    // Counted up by the main window at start-up, straight in the store.
    {kStartupCountKey, &Configuration::startupCount, Flow::ReadOnly},
    {"imageType", &Configuration::imageType},
    {"mapStyle", &Configuration::mapStyle},
    {"outUnits", &Configuration::outUnits},
    {"altUnits", &Configuration::altUnits},
    {"tempUnits", &Configuration::tempUnits},
    {"timeBias", &Configuration::timeBias},
    {"clockBias", &Configuration::clockBias},
    {"tripGapTime", &Configuration::tripGapTime},
    {"maxUserSpeedo", &Configuration::maxUserSpeedo},
    {"timeFormat", &Configuration::timeFormat},
    {"mapMarker", &Configuration::mapMarker},
    {"mapMarkerSize", &Configuration::mapMarkerSize},
    {"colorLevels", &Configuration::colorLevels},
    {"proxyPort", &Configuration::proxyPort},
    {"brightness", &Configuration::brightness},
    {"contrast", &Configuration::contrast},
    {"lag", &Configuration::lag},
    {"threshold", &Configuration::threshold},
};

constexpr Key<float> singleKeys[] = {
    {"utcOffset", &Configuration::utcOffset},
    {"hdop0", &Configuration::hdop0, Flow::ReadOnly},
    {"hdop1", &Configuration::hdop1, Flow::ReadOnly},
    {"hdop2", &Configuration::hdop2, Flow::ReadOnly},
    {"hdop3", &Configuration::hdop3, Flow::ReadOnly},
    {"vmaxFixed", &Configuration::vmaxFixed},
    {"skip", &Configuration::skip},
    {"instantReplay", &Configuration::instantReplay},
    {"volume", &Configuration::volume},
};

constexpr Key<double> doubleKeys[] = {
    {"influence", &Configuration::influence},
};

constexpr Key<QString> textKeys[] = {
    {"autoloadDir", &Configuration::autoloadDir},
};

// Calls visit with each of the tables above.
template <typename Visit> void for_each_key_table(Visit &&visit)
{
    visit(flagKeys);
    visit(integerKeys);
    visit(singleKeys);
    visit(doubleKeys);
    visit(textKeys);
}

} // namespace

std::unique_ptr<QSettings> open_settings()
{
    return std::make_unique<QSettings>(QString::fromLatin1(kSettingsOrganization),
                                       QString::fromLatin1(kSettingsApplication));
}

void copy_to_field(char *field, int fieldSize, const QString &text)
{
    if (fieldSize <= 0)
        return;
    const QByteArray utf8 = text.toUtf8();
    int n = std::min(utf8.size(), fieldSize - 1);
    // Step back over continuation bytes so that no character is cut in two.
    if (n < utf8.size()) {
        while (n > 0 && (uchar(utf8.at(n)) & 0xC0) == 0x80)
            --n;
    }
    std::memcpy(field, utf8.constData(), size_t(n));
    field[n] = '\0';
}

void set_default_configuration()
{
    defaultConfig = Configuration();
    defaultConfig.localTimeOffset = local_utc_offset_hours();
}

bool is_first_run()
{
    return firstRun;
}

void select_speed_factor()
{
    // speedFactorTable: [0] km/h, [1] mph.
    config.speedFactor = speedFactorTable[config.outUnits != 0 ? 0 : 1];
}

bool read_configuration()
{
    const Configuration &d = defaultConfig;
    Configuration &c = config;
    c.ignoreGps = false;

    auto settings = open_settings();
    const bool passwordWasStored = settings->value(QString::fromLatin1(passwordStoredKey)).toBool();
    settings->beginGroup(QString::fromLatin1(kConfigurationGroup));
    firstRun = !settings->contains(QStringLiteral("confVersion"));
    const QSettings &r = *settings;

    for_each_key_table([&](const auto &keys) {
        for (const auto &key : keys)
            if (key.flow != Flow::SavedOnly)
                c.*key.field = read_key(r, key.name, d.*key.field);
    });
    select_speed_factor();
    c.speedoMax = d.speedoMax;

    // The keys below have defaults or checks of their own.
    c.confVersion = read_key(r, "confVersion", d.confVersion);
    // Google's map without a key is only a notice: until a key is set, a user who never
    // chose a provider starts on OpenStreetMap, which needs none.
    const bool mapChosen = settings->contains(QStringLiteral("mapType"));
    c.mapType = read_key(r, "mapType",
                         mapChosen || !google_maps_key().isEmpty() ? d.mapType : int32_t(MapOpenStreetMap));
    if (c.mapType == 3) // a provider that no longer exists
        c.mapType = MapMapQuest;
    c.localTimeOffset = read_key(r, "localTimeOffset", local_utc_offset_hours());
    c.language = read_key(r, "language", languageNames.value(0, d.language));
    for (int k = 0; k < kGraphKindCount; ++k) {
        if (!graphMinKeys[k])
            continue;
        c.graphMin[k] = read_key(r, graphMinKeys[k], float(d.graphMin[k]));
        c.graphMax[k] = read_key(r, graphMaxKeys[k], float(d.graphMax[k]));
        c.graphTicks[k] = read_key(r, graphTicksKeys[k], d.graphTicks[k]);
    }
    c.graphTicks[GraphGforce] = kGforceTicks;
    copy_to_field(c.proxyServer, kProxyServerSize, read_key(r, "proxyServer", QString()));
    copy_to_field(c.proxyUsername, kProxyUsernameSize, read_key(r, "proxyUsername", QString()));
    if (settings->contains(QString::fromLatin1(legacyPasswordKey))) {
        // Older versions kept the password in clear here: move it to the credential store.
        // The key goes even when the store refuses it, so the clear text never lingers.
        copy_to_field(c.proxyThing, kProxyPasswordSize, read_key(r, legacyPasswordKey, QString()));
        settings->remove(QString::fromLatin1(legacyPasswordKey));
        settings->endGroup();
        store_password_noting_it(*settings, field_text(c.proxyThing));
        settings->beginGroup(QString::fromLatin1(kConfigurationGroup));
    } else {
        copy_to_field(c.proxyThing, kProxyPasswordSize, read_proxy_password(passwordWasStored));
    }

    settings->endGroup();
    return firstRun;
}

void save_settings()
{
    const Configuration &c = config;
    auto settings = open_settings();
    QSettings &s = *settings;
    s.beginGroup(QString::fromLatin1(kConfigurationGroup));

    for_each_key_table([&](const auto &keys) {
        for (const auto &key : keys)
            if (key.flow != Flow::ReadOnly)
                s.setValue(QString::fromLatin1(key.name), stored_form(c.*key.field));
    });
    // Read back with defaults or checks of their own.
    s.setValue("confVersion", c.confVersion);
    s.setValue("mapType", c.mapType);
    s.setValue("localTimeOffset", stored_form(c.localTimeOffset));
    s.setValue("language", c.language);
    for (int k = 0; k < kGraphKindCount; ++k) {
        if (!graphMinKeys[k])
            continue;
        s.setValue(graphMinKeys[k], c.graphMin[k]);
        s.setValue(graphMaxKeys[k], c.graphMax[k]);
        s.setValue(graphTicksKeys[k], c.graphTicks[k]);
    }
    s.setValue("proxyServer", field_text(c.proxyServer));
    s.setValue("proxyUsername", field_text(c.proxyUsername));
    // The password goes to the credential store (never here); see the end of this function.

    s.endGroup();
    store_password_noting_it(s, field_text(c.proxyThing));
    s.sync();
}
