#pragma once
// The fixed vocabulary of the program: camera types, the RMC pattern, unit names and
// factors, languages, integrity findings, clip rates, export kinds, cache suffixes,
// version, route colours, sound names and window titles. Built before main, never changed.

#include <QRegExp>
#include <QString>
#include <QStringList>

enum CameraType : int {
    UNKNOW = 0,
    NOVATEK,
    NOVATEK_ND,
    PX90,
    PX90_ND,
    A119FW20,
    VANTRUE_N2,
    NEXTBASE512G,
    DRIVEPRO2XX,
    DRIVEPRO55X,
    DRIVEPRO_UNK,
    PDG55H,
    WASPCAM,
    REXING_V1P,
    CROSSTOURC900,
    DELVO_QUISO,
    AZDOME_G63H,
    DOD_RC500S,
    INNOVV_K2,
    INNOVV_K5,
    INNOVV_K5V2,
    YANTU,
    CROSSTOUR_CR750,
    JUNSUN_S100G,
    PAPAGO_GS780,
    APEMANC550v2,
    WHEELWITNESS_HD_PRO_PLUS,
    JUNSUN_S590,
    AKASO,
    AZDOME_BT07,
    BLUESKYSEA_B1M,
    BLUESKYSEA_B4K_TS,
    VIOFO_A119G_V3_TS,
    INNOVV_K5_TS,
    INNOVV_K3_TS,
    INNOVV_K2_TS,
    ITRACKER_MINI0906_4K_TS,
    YEECORE_4K,
    VIOFO_T130,
    REDTIGER_F7N,
    VANTRUE_X4S,
    VIOFO_A229,
    VANTRUE_N4,
    TRANSCEND_DP250,
    LAMAX_S9,
    IDIT20_OTHERS,
    VIOFO_A139PRO,
    VIOFO_A119MINI2,
    BOTSLAB_G980H,
    KENWOOD_A510W
};
constexpr int kCameraTypeCount = 50;
// The numbers are fixed: a camera type keeps its value, so a name is only ever added at the end.
static_assert(NOVATEK == 1 && A119FW20 == 5 && REXING_V1P == 13 && INNOVV_K5 == 19);
static_assert(PAPAGO_GS780 == 24 && BLUESKYSEA_B4K_TS == 31 && INNOVV_K2_TS == 35);
static_assert(VIOFO_A229 == 41 && BOTSLAB_G980H == 48 && KENWOOD_A510W == kCameraTypeCount - 1);
extern const QStringList cameraTypeNames;

// Shared by every reader of NMEA text; QRegExp semantics (see the pattern's test).
extern QRegExp gprmcRegExp;

enum GraphKind : int {
    GraphSpeed = 0,
    GraphDistance,
    GraphBearing,
    GraphGforce,
    GraphAltitude,
    GraphHdop,
    GraphSatellites,
    kGraphKindCount
};

enum MapProvider : int { MapGoogle = 0, MapMapQuest = 1, MapOpenStreetMap = 2 };

// Unit tables indexed by the unit setting (0 imperial, 1 metric). Use value(i): an index
// outside a list gives an empty text.
extern const QStringList speedUnitNames;
extern const QStringList distUnitNames;
extern const QStringList distUnitShortNames;
extern const QStringList smallUnitNames;
extern const double smallUnitFactors[2];
extern const QStringList tempUnitNames;
extern const QStringList timeFormatNames;
extern const QStringList boolNames;
extern const double speedFactorTable[2]; // [0] for km/h (outUnits 1), [1] for mph (outUnits 0)
extern const double altFactorTable[2];   // indexed by altUnits: 0 feet, 1 metres

extern const QStringList languageNames; // 14 entries, "Default" first

constexpr int kIntegrityCheckCount = 13;
// Untranslated source texts; show them through integrity_message().
extern const char *const integrityMessages[kIntegrityCheckCount];
// Translated text of finding n (1..13); empty outside that range.
QString integrity_message(int n);

struct ClipRateTable {
    QStringList labels;
    QStringList videoFilters;
    QStringList audioFilters;
};
extern const ClipRateTable clipRateTable; // 7 rates; entry 3 ("1.0x") uses no filter

extern const QStringList exportKindNames;  // "CSV" .. "TXT", then an empty entry
extern const QStringList exportExtensions; // ".csv" .. ".text", then an empty entry
extern const QStringList cacheSuffixes;    // ".cache", ".cacheF"

extern const char *const programVersion;

extern const QStringList routeColors14;
extern const QStringList routeColors10;
extern const QStringList routeColors5;
extern const QString routeColor1;

extern const QString appTitle;
extern const QString clickSoundName;
extern const QString boingSoundName;
extern const QString fileManagerName;
extern const QString mapWindowTitle;
extern const QString mapGroupName;
extern const QString dataBrowserTitle;
extern const QString userManualFileName;
