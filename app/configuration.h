#pragma once
// The user's preferences: one live record read at start-up from the settings store and
// written back in full after every change, plus a second record holding the defaults.
// GUI thread only.

#include "static_tables.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>

class QSettings;

// The settings store of the program. Every QSettings in the program is opened through
// these two names (or through open_settings()), so that all parts share one store.
extern const char *const kSettingsOrganization; // "wendmarksw"
extern const char *const kSettingsApplication;  // "Korvane"
// The group that holds the preference record.
extern const char *const kConfigurationGroup; // "configuration"

// The store in the platform's native format and the user's scope.
std::unique_ptr<QSettings> open_settings();

constexpr int kProxyServerSize = 1024;
constexpr int kProxyUsernameSize = 256;
constexpr int kProxyPasswordSize = 256;

// Member initializers are the defaults of the stored keys; localTimeOffset is filled in
// from the machine's clock by set_default_configuration and by the read.
struct Configuration {
    int32_t startupCount = 1;
    int32_t confVersion = 1;
    bool dateSort = true;
    bool aspectMaintain = false;
    bool invertMouseZoomDir = false;
    int32_t imageType = 1;       // 1 JPEG, 0 PNG
    int32_t mapType = MapGoogle; // MapProvider
    int32_t mapStyle = 1;
    bool northUp = true;
    bool newVersionCheck = true;
    bool syncWindows = false; // key "sync_windows", kept by the window code
    bool clickToGo = true;
    bool clickToGoGraph = true;
    bool autoScaleRoute = true;
    bool ignoreGps = false; // this run only
    bool dashboardVertical = false;
    bool windowsStayOnTop = true;
    bool windowsHideInBkgd = true;
    bool geotagAddress = true;
    bool showAudioWidgets = true;
    bool useCache = true;
    bool darkModeWin = false;      // saved, never read back
    int32_t outUnits = 0;          // 0 mph/miles, 1 km/h/km
    int32_t altUnits = 0;          // 0 feet, 1 metres
    int32_t tempUnits = 0;         // 0 Fahrenheit, 1 Celsius
    double speedFactor = 0.621371; // km/h -> display speed, from outUnits
    int32_t timeBias = 0;
    int32_t timeOffset = 0; // run-time
    int32_t clockBias = 0;
    int32_t tripGapTime = 60;
    bool autoSpeedo = true;
    int32_t maxUserSpeedo = 100;
    int32_t speedoMax = 100; // run-time
    float utcOffset = 0.0f;
    float localTimeOffset = 0.0f;
    int32_t timeFormat = 0; // 0 12-hour, 1 24-hour
    QString language = QStringLiteral("Default");
    double graphMin[kGraphKindCount] = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
    double graphMax[kGraphKindCount] = {100.0, 100.0, 360.0, 0.0, 5000.0, 6.0, 20.0};
    int32_t graphTicks[kGraphKindCount] = {4, 4, 4, 6, 4, 4, 4};
    float gforceMax[3] = {0.0f, 0.0f, 0.0f}; // run-time, per axis X, Y, Z
    float gforceMin[3] = {0.0f, 0.0f, 0.0f}; // run-time
    float hdop0 = 1.5f;
    float hdop1 = 2.0f;
    float hdop2 = 3.5f;
    float hdop3 = 5.0f;
    float vmaxFixed = 140.0f;
    float skip = 0.0f;
    float instantReplay = 5.0f;
    float pipSizePercentage = 33.0f; // only defaultConfig's value is used
    int32_t mapMarker = 0;
    int32_t mapMarkerSize = 6;
    int32_t colorLevels = 14;
    bool useProxy = false;
    bool proxyUseCred = false;
    char proxyServer[kProxyServerSize] = {};
    char proxyUsername[kProxyUsernameSize] = {};
    char proxyThing[kProxyPasswordSize] = {}; // the proxy password; lives in the credential store
    int32_t proxyPort = 8080;
    bool autoload = false;
    QString autoloadDir;
    float volume = 1.0f;
    bool muted = false;
    int32_t brightness = 0;
    int32_t contrast = 0;
    int32_t lag = 5;
    int32_t threshold = 10;
    double influence = 1.0;
};

extern Configuration config;
extern Configuration defaultConfig;
extern bool firstRun;

// Fills defaultConfig (localTimeOffset from the clock at this moment).
void set_default_configuration();
// Reads config from the group "configuration"; returns whether this is a first run
// (no "confVersion" stored). Never fails: absent or unreadable keys give the defaults.
bool read_configuration();
bool is_first_run();
// speedFactor from outUnits.
void select_speed_factor();
// Writes the whole group and flushes it to disk; the password goes to the credential store.
void save_settings();

// Copies text into a fixed field as UTF-8, cut to the field's size less the terminator,
// never inside a character.
void copy_to_field(char *field, int fieldSize, const QString &text);
// The UTF-8 text of a fixed field, bounded by the field even when a writer left no terminator.
template <size_t N> QString field_text(const char (&field)[N])
{
    return QString::fromUtf8(field, int(qstrnlen(field, N)));
}
