#include "configuration.h"

#include "map_services.h"

#include "credential_store.h"
#include "formatting.h"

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
const char *const graphMinKeys[kGraphKindCount] = {
    "speedDashCamMin", "distMin", "bearingMin", nullptr, "altMin", "hdopMin", "satsMin"};
const char *const graphMaxKeys[kGraphKindCount] = {
    "speedDashCamMax", "distMax", "bearingMax", nullptr, "altMax", "hdopMax", "satsMax"};
const char *const graphTicksKeys[kGraphKindCount] = {
    "nSpeedDashCamTicks", "nDistTicks", "nBearingTicks", nullptr, "nAltTicks", "nHdopTicks",
    "nSatsTicks"};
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

// Typed reads with the store's usual conversions (a text that is no number gives 0).
struct GroupReader {
    QSettings &s;
    bool flag(const char *key, bool def) const { return s.value(key, def).toBool(); }
    int32_t integer(const char *key, int32_t def) const { return s.value(key, def).toInt(); }
    // Values read at single precision: a stored 0.1 comes back as the float nearest 0.1.
    float real32(const char *key, float def) const
    {
        return s.value(key, double(def)).toFloat();
    }
    double real64(const char *key, double def) const { return s.value(key, def).toDouble(); }
    QString text(const char *key, const QString &def) const
    {
        return s.value(key, def).toString();
    }
};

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
    const GroupReader r{*settings};

    c.startupCount = r.integer("startupCount", d.startupCount);
    c.confVersion = r.integer("confVersion", d.confVersion);
    c.dateSort = r.flag("dateSort", d.dateSort);
    c.aspectMaintain = r.flag("aspectMaintain", d.aspectMaintain);
    c.invertMouseZoomDir = r.flag("invertMouseZoomDir", d.invertMouseZoomDir);
    c.imageType = r.integer("imageType", d.imageType);
    // Google's map without a key is only a notice: until a key is set, a user who never
    // chose a provider starts on OpenStreetMap, which needs none.
    const bool mapChosen = settings->contains(QStringLiteral("mapType"));
    c.mapType = r.integer("mapType", mapChosen || !google_maps_key().isEmpty() ? d.mapType
                                                                                : int(MapOpenStreetMap));
    if (c.mapType == 3) // a provider that no longer exists
        c.mapType = MapMapQuest;
    c.mapStyle = r.integer("mapStyle", d.mapStyle);
    c.northUp = r.flag("northUp", d.northUp);
    c.newVersionCheck = r.flag("newVersionCheck", d.newVersionCheck);
    c.clickToGo = r.flag("clickToGo", d.clickToGo);
    c.clickToGoGraph = r.flag("clickToGoGraph", d.clickToGoGraph);
    c.autoScaleRoute = r.flag("autoScaleRoute", d.autoScaleRoute);
    c.dashboardVertical = r.flag("dashboardVertical", d.dashboardVertical);
    c.windowsStayOnTop = r.flag("windowsStayOnTop", d.windowsStayOnTop);
    c.windowsHideInBkgd = r.flag("windowsHideInBkgd", d.windowsHideInBkgd);
    c.geotagAddress = r.flag("geotagAddress", d.geotagAddress);
    c.showAudioWidgets = r.flag("showAudioWidgets", d.showAudioWidgets);
    c.useCache = r.flag("useCache", d.useCache);
    c.outUnits = r.integer("outUnits", d.outUnits);
    select_speed_factor();
    c.altUnits = r.integer("altUnits", d.altUnits);
    c.tempUnits = r.integer("tempUnits", d.tempUnits);
    c.timeBias = r.integer("timeBias", d.timeBias);
    c.clockBias = r.integer("clockBias", d.clockBias);
    c.tripGapTime = r.integer("tripGapTime", d.tripGapTime);
    c.autoSpeedo = r.flag("autoSpeedo", d.autoSpeedo);
    c.maxUserSpeedo = r.integer("maxUserSpeedo", d.maxUserSpeedo);
    c.speedoMax = d.speedoMax;
    c.utcOffset = r.real32("utcOffset", d.utcOffset);
    c.localTimeOffset = r.real32("localTimeOffset", local_utc_offset_hours());
    c.timeFormat = r.integer("timeFormat", d.timeFormat);
    c.language = r.text("language", languageNames.value(0, d.language));
    for (int k = 0; k < kGraphKindCount; ++k) {
        if (!graphMinKeys[k])
            continue;
        c.graphMin[k] = r.real32(graphMinKeys[k], float(d.graphMin[k]));
        c.graphMax[k] = r.real32(graphMaxKeys[k], float(d.graphMax[k]));
        c.graphTicks[k] = r.integer(graphTicksKeys[k], d.graphTicks[k]);
    }
    c.graphTicks[GraphGforce] = kGforceTicks;
    c.hdop0 = r.real32("hdop0", d.hdop0);
    c.hdop1 = r.real32("hdop1", d.hdop1);
    c.hdop2 = r.real32("hdop2", d.hdop2);
    c.hdop3 = r.real32("hdop3", d.hdop3);
    c.vmaxFixed = r.real32("vmaxFixed", d.vmaxFixed);
    c.skip = r.real32("skip", d.skip);
    c.instantReplay = r.real32("instantReplay", d.instantReplay);
    c.mapMarker = r.integer("mapMarker", d.mapMarker);
    c.mapMarkerSize = r.integer("mapMarkerSize", d.mapMarkerSize);
    c.colorLevels = r.integer("colorLevels", d.colorLevels);
    c.useProxy = r.flag("useProxy", d.useProxy);
    c.proxyUseCred = r.flag("proxyUseCred", d.proxyUseCred);
    copy_to_field(c.proxyServer, kProxyServerSize, r.text("proxyServer", QString()));
    copy_to_field(c.proxyUsername, kProxyUsernameSize, r.text("proxyUsername", QString()));
    if (settings->contains(QString::fromLatin1(legacyPasswordKey))) {
        // Older versions kept the password in clear here: move it to the credential store.
        // The key goes even when the store refuses it, so the clear text never lingers.
        copy_to_field(c.proxyThing, kProxyPasswordSize, r.text(legacyPasswordKey, QString()));
        settings->remove(QString::fromLatin1(legacyPasswordKey));
        settings->endGroup();
        store_password_noting_it(*settings, field_text(c.proxyThing));
        settings->beginGroup(QString::fromLatin1(kConfigurationGroup));
    } else {
        copy_to_field(c.proxyThing, kProxyPasswordSize, read_proxy_password(passwordWasStored));
    }
    c.proxyPort = r.integer("proxyPort", d.proxyPort);
    c.autoload = r.flag("autoload", d.autoload);
    c.autoloadDir = r.text("autoloadDir", d.autoloadDir);
    c.volume = r.real32("volume", d.volume);
    c.muted = r.flag("muted", d.muted);
    c.brightness = r.integer("brightness", d.brightness);
    c.contrast = r.integer("contrast", d.contrast);
    c.lag = r.integer("lag", d.lag);
    c.threshold = r.integer("threshold", d.threshold);
    c.influence = r.real64("influence", d.influence);

    settings->endGroup();
    return firstRun;
}

void save_settings()
{
    const Configuration &c = config;
    auto settings = open_settings();
    QSettings &s = *settings;
    s.beginGroup(QString::fromLatin1(kConfigurationGroup));
    // Single-precision fields are written as real numbers (the store has no float type).
    auto real = [](float v) { return double(v); };

    s.setValue("confVersion", c.confVersion);
    s.setValue("outUnits", c.outUnits);
    s.setValue("altUnits", c.altUnits);
    s.setValue("tempUnits", c.tempUnits);
    s.setValue("dateSort", c.dateSort);
    s.setValue("aspectMaintain", c.aspectMaintain);
    s.setValue("invertMouseZoomDir", c.invertMouseZoomDir);
    s.setValue("windowsStayOnTop", c.windowsStayOnTop);
    s.setValue("windowsHideInBkgd", c.windowsHideInBkgd);
    s.setValue("geotagAddress", c.geotagAddress);
    s.setValue("useCache", c.useCache);
    s.setValue("imageType", c.imageType);
    s.setValue("darkModeWin", c.darkModeWin);
    s.setValue("newVersionCheck", c.newVersionCheck);
    s.setValue("mapType", c.mapType);
    s.setValue("mapStyle", c.mapStyle);
    s.setValue("mapMarker", c.mapMarker);
    s.setValue("mapMarkerSize", c.mapMarkerSize);
    s.setValue("clickToGo", c.clickToGo);
    s.setValue("clickToGoGraph", c.clickToGoGraph);
    s.setValue("northUp", c.northUp);
    s.setValue("autoScaleRoute", c.autoScaleRoute);
    s.setValue("vmaxFixed", real(c.vmaxFixed));
    s.setValue("colorLevels", c.colorLevels);
    s.setValue("timeFormat", c.timeFormat);
    s.setValue("timeBias", c.timeBias);
    s.setValue("clockBias", c.clockBias);
    s.setValue("tripGapTime", c.tripGapTime);
    s.setValue("utcOffset", real(c.utcOffset));
    s.setValue("localTimeOffset", real(c.localTimeOffset));
    s.setValue("skip", real(c.skip));
    s.setValue("instantReplay", real(c.instantReplay));
    s.setValue("dashboardVertical", c.dashboardVertical);
    s.setValue("autoSpeedo", c.autoSpeedo);
    s.setValue("maxUserSpeedo", c.maxUserSpeedo);
    s.setValue("language", c.language);
    for (int k = 0; k < kGraphKindCount; ++k) {
        if (!graphMinKeys[k])
            continue;
        s.setValue(graphMinKeys[k], c.graphMin[k]);
        s.setValue(graphMaxKeys[k], c.graphMax[k]);
        s.setValue(graphTicksKeys[k], c.graphTicks[k]);
    }
    s.setValue("showAudioWidgets", c.showAudioWidgets);
    s.setValue("lag", c.lag);
    s.setValue("influence", c.influence);
    s.setValue("threshold", c.threshold);
    s.setValue("useProxy", c.useProxy);
    s.setValue("proxyServer", field_text(c.proxyServer));
    s.setValue("proxyPort", c.proxyPort);
    s.setValue("proxyUseCred", c.proxyUseCred);
    s.setValue("proxyUsername", field_text(c.proxyUsername));
    // The password goes to the credential store (never here); see the end of this function.
    s.setValue("autoload", c.autoload);
    s.setValue("autoloadDir", c.autoloadDir);
    s.setValue("muted", c.muted);
    s.setValue("volume", real(c.volume));
    s.setValue("brightness", c.brightness);
    s.setValue("contrast", c.contrast);

    s.endGroup();
    store_password_noting_it(s, field_text(c.proxyThing));
    s.sync();
}
