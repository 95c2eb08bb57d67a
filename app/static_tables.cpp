/*
 * Defines the program-wide tables and texts, and integrity_message, which reads one of them. Many
 * lists are read by position, so the order of their entries carries meaning and lists that belong
 * together must change together. The header's extern declarations give the const objects external
 * linkage; without them each would be private to this file. The RMC pattern is not const: a
 * QRegExp keeps the captures of its last match, so a reader must take them before another match
 * runs.
 */
#include "static_tables.h"

#include <QCoreApplication>

// Plain data (numbers, C strings) is constant-initialised. The Qt containers below need a
// constructor call, so they are built in the earliest initialisation round (GCC/Clang
// init_priority) and are therefore ready for any other global of the program that reads
// them from its own initialiser, in whatever order the linker places the objects.
#define KORVANE_EARLY_INIT __attribute__((init_priority(101)))

// One name per CameraType value, in the enum's order: 5 is "A119FW20", 49 is "KENWOOD_A510W". The
// static_asserts in the header check the enum but not this list, so a new type needs its name
// added at the end here too.
const QStringList cameraTypeNames KORVANE_EARLY_INIT = {
    QStringLiteral("UNKNOW"),
    QStringLiteral("NOVATEK"),
    QStringLiteral("NOVATEK_ND"),
    QStringLiteral("PX90"),
    QStringLiteral("PX90_ND"),
    QStringLiteral("A119FW20"),
    QStringLiteral("VANTRUE_N2"),
    QStringLiteral("NEXTBASE512G"),
    QStringLiteral("DRIVEPRO2XX"),
    QStringLiteral("DRIVEPRO55X"),
    QStringLiteral("DRIVEPRO_UNK"),
    QStringLiteral("PDG55H"),
    QStringLiteral("WASPCAM"),
    QStringLiteral("REXING_V1P"),
    QStringLiteral("CROSSTOURC900"),
    QStringLiteral("DELVO_QUISO"),
    QStringLiteral("AZDOME_G63H"),
    QStringLiteral("DOD_RC500S"),
    QStringLiteral("INNOVV_K2"),
    QStringLiteral("INNOVV_K5"),
    QStringLiteral("INNOVV_K5V2"),
    QStringLiteral("YANTU"),
    QStringLiteral("CROSSTOUR_CR750"),
    QStringLiteral("JUNSUN_S100G"),
    QStringLiteral("PAPAGO_GS780"),
    QStringLiteral("APEMANC550v2"),
    QStringLiteral("WHEELWITNESS_HD_PRO_PLUS"),
    QStringLiteral("JUNSUN_S590"),
    QStringLiteral("AKASO"),
    QStringLiteral("AZDOME_BT07"),
    QStringLiteral("BLUESKYSEA_B1M"),
    QStringLiteral("BLUESKYSEA_B4K_TS"),
    QStringLiteral("VIOFO_A119G_V3_TS"),
    QStringLiteral("INNOVV_K5_TS"),
    QStringLiteral("INNOVV_K3_TS"),
    QStringLiteral("INNOVV_K2_TS"),
    QStringLiteral("ITRACKER_MINI0906_4K_TS"),
    QStringLiteral("YEECORE_4K"),
    QStringLiteral("VIOFO_T130"),
    QStringLiteral("REDTIGER_F7N"),
    QStringLiteral("VANTRUE_X4S"),
    QStringLiteral("VIOFO_A229"),
    QStringLiteral("VANTRUE_N4"),
    QStringLiteral("TRANSCEND_DP250"),
    QStringLiteral("LAMAX_S9"),
    QStringLiteral("IDIT20_OTHERS"),
    QStringLiteral("VIOFO_A139PRO"),
    QStringLiteral("VIOFO_A119MINI2"),
    QStringLiteral("BOTSLAB_G980H"),
    QStringLiteral("KENWOOD_A510W"),
};

// Groups: 1-3 time (hh, mm, ss[.fff]), 4 status A, 5-6 latitude ddmm.mmmm and N/S,
// 7-8 longitude dddmm.mmmm and E/W, 9 knots, 10 course (may be empty), 11-13 dd, mm, yy.
QRegExp gprmcRegExp KORVANE_EARLY_INIT(QStringLiteral(
    R"re(\$GPRMC,(\d\d)(\d\d)(\d\d?.?\d+),(A),([0-9]*\.?[0-9]+),([N|S]),([0-9]*\.?[0-9]+),([E|W]),(\d+.\d+),([0-9]*\.?[0-9]+)*,(\d\d)(\d\d)(\d\d))re"));

const QStringList speedUnitNames KORVANE_EARLY_INIT = {QStringLiteral("mph"), QStringLiteral("km/h")};
const QStringList distUnitNames KORVANE_EARLY_INIT = {QStringLiteral("miles"), QStringLiteral("km")};
const QStringList distUnitShortNames KORVANE_EARLY_INIT = {QStringLiteral("mi"), QStringLiteral("km")};
const QStringList smallUnitNames KORVANE_EARLY_INIT = {QStringLiteral("ft"), QStringLiteral("m")};
// Small units in one distance unit, at the same positions as the names: half a mile is 0.5 * 5280
// = 2640 ft, half a km is 500 m.
const double smallUnitFactors[2] = {5280.0, 1000.0};
const QStringList tempUnitNames KORVANE_EARLY_INIT = {QStringLiteral("F"), QStringLiteral("C")};
const QStringList timeFormatNames KORVANE_EARLY_INIT = {QStringLiteral("12hr"), QStringLiteral("24hr")};
const QStringList boolNames KORVANE_EARLY_INIT = {QStringLiteral("false"), QStringLiteral("true")};
// Multiplies a speed in km/h: 100 km/h stays 100 or becomes 62.1371 mph. The positions are the
// reverse of speedUnitNames, where 0 is mph, so the unit setting cannot serve as the index
// directly.
const double speedFactorTable[2] = {1.0, 0.621371};
// Multiplies a height in metres: 100 m gives 328.084 ft at 0 and stays 100 at 1. Here the index
// does follow the unit setting.
const double altFactorTable[2] = {3.28084, 1.0};

// Apart from "Default" and "English", the names must be spelled as in the table of
// translation_catalogues, which compares them exactly: "Chinese" leads to kv_ch, "chinese" would
// load nothing.
const QStringList languageNames KORVANE_EARLY_INIT = {
    QStringLiteral("Default"), QStringLiteral("Arabic"),     QStringLiteral("Chinese"),
    QStringLiteral("English"), QStringLiteral("Dutch"),      QStringLiteral("French"),
    QStringLiteral("German"),  QStringLiteral("Hungarian"),  QStringLiteral("Italian"),
    QStringLiteral("Polish"),  QStringLiteral("Russian"),    QStringLiteral("Spanish"),
    QStringLiteral("Turkish"), QStringLiteral("Vietnamese"),
};

// Finding n stands at index n - 1. QT_TRANSLATE_NOOP marks a text for the translation tools and
// leaves a plain C string, so the array needs no constructor. The context name must stay the one
// integrity_message looks up. With an entry too few the array would still compile and end in a
// null pointer.
const char *const integrityMessages[kIntegrityCheckCount] = {
    QT_TRANSLATE_NOOP("IntegrityCheck",
                      "Some GPS data points out of chronological order. Sorting required. (IntegrityCheck #1)"),
    QT_TRANSLATE_NOOP("IntegrityCheck", "Bad GPS time value detected in at least one point. (IntegrityCheck #2)"),
    QT_TRANSLATE_NOOP("IntegrityCheck",
                      "The latitude and longitude of at least one point are null. (IntegrityCheck #3)"),
    QT_TRANSLATE_NOOP("IntegrityCheck", "Bad GPS time value detected in at least one point. (IntegrityCheck #4)"),
    QT_TRANSLATE_NOOP("IntegrityCheck", "Encountered invalid longitude value. (IntegrityCheck #5)"),
    QT_TRANSLATE_NOOP("IntegrityCheck", "At least one point required an artificial time code. (IntegrityCheck #6)"),
    QT_TRANSLATE_NOOP("IntegrityCheck", "At least one point required an artificial time code. (IntegrityCheck #7)"),
    QT_TRANSLATE_NOOP("IntegrityCheck", "Lat and lon are zero. Revert to last good lat and lon. (IntegrityCheck #8)"),
    QT_TRANSLATE_NOOP("IntegrityCheck",
                      "Erroneous speed value detected. Revert to last good speed. (IntegrityCheck #9)"),
    QT_TRANSLATE_NOOP("IntegrityCheck",
                      "Missing points in data stream. Front-loading with filler points. (IntegrityCheck #10)"),
    QT_TRANSLATE_NOOP("IntegrityCheck",
                      "First data point is out-of-scope. Interpolating a correction. (IntegrityCheck #11)"),
    QT_TRANSLATE_NOOP("IntegrityCheck",
                      "At least one point is out-of-scope. Interpolating a correction. (IntegrityCheck #12)"),
    QT_TRANSLATE_NOOP("IntegrityCheck",
                      "Last point is out-of-scope. Interpolating a correction. (IntegrityCheck #13)"),
};

QString integrity_message(int n)
{
    // 1 to 13 map to indexes 0 to 12; 0 or 14 gives a null text instead of a read outside the
    // array.
    if (n < 1 || n > kIntegrityCheckCount)
        return QString();
    // Looked up at each call, so the text follows the translators installed at that moment;
    // without a translation the English source comes back.
    return QCoreApplication::translate("IntegrityCheck", integrityMessages[n - 1]);
}

// Three parallel lists, one position per rate. Time stamps are multiplied by the inverse of the
// rate, while chained atempo factors multiply to the rate itself: at 0.125x, 8.0*PTS stretches 10
// s of video to 80 s, and 0.5 * 0.5 * 0.5 = 0.125 slows the sound to match. At 1.0x both filters
// are null texts, for which no filter may be passed on.
const ClipRateTable clipRateTable KORVANE_EARLY_INIT = {
    {QStringLiteral("0.125x"), QStringLiteral("0.25x"), QStringLiteral("0.5x"), QStringLiteral("1.0x"),
     QStringLiteral("2.0x"), QStringLiteral("4.0x"), QStringLiteral("8.0x")},
    {QStringLiteral("setpts=8.0*PTS"), QStringLiteral("setpts=4.0*PTS"), QStringLiteral("setpts=2.0*PTS"), QString(),
     QStringLiteral("setpts=0.5*PTS"), QStringLiteral("setpts=0.25*PTS"), QStringLiteral("setpts=0.125*PTS")},
    {QStringLiteral("atempo=0.5,atempo=0.5,atempo=0.5"), QStringLiteral("atempo=0.5,atempo=0.5"),
     QStringLiteral("atempo=0.5"), QString(), QStringLiteral("atempo=2.0"),
     QStringLiteral("atempo=2.0,atempo=2.0"), QStringLiteral("atempo=2.0,atempo=2.0,atempo=2.0")},
};

// Shares its positions with exportExtensions. An extension cannot be derived from the name: JSON
// goes with ".geojson" and TXT with ".text".
const QStringList exportKindNames KORVANE_EARLY_INIT = {
    QStringLiteral("CSV"),  QStringLiteral("GPX"), QStringLiteral("KML"),
    QStringLiteral("JSON"), QStringLiteral("TXT"), QString(),
};
const QStringList exportExtensions KORVANE_EARLY_INIT = {
    QStringLiteral(".csv"),     QStringLiteral(".gpx"),  QStringLiteral(".kml"),
    QStringLiteral(".geojson"), QStringLiteral(".text"), QString(),
};
const QStringList cacheSuffixes KORVANE_EARLY_INIT = {QStringLiteral(".cache"), QStringLiteral(".cacheF")};

// parse_running_version reads this form as major 4, minor 0, subminor 6, number 40006.
const char *const programVersion = "4.0.6";

// The single quotes are part of each text; code that wants a plain #RRGGBB colour has to remove
// them.
const QStringList routeColors14 KORVANE_EARLY_INIT = {
    QStringLiteral("'#B40032'"), QStringLiteral("'#FF005A'"), QStringLiteral("'#FF8100'"),
    QStringLiteral("'#FFB400'"), QStringLiteral("'#FFDA00'"), QStringLiteral("'#FFFA00'"),
    QStringLiteral("'#D9FF00'"), QStringLiteral("'#9BFF00'"), QStringLiteral("'#00FF5A'"),
    QStringLiteral("'#00FFEB'"), QStringLiteral("'#00E8FF'"), QStringLiteral("'#00C5FF'"),
    QStringLiteral("'#0098FF'"), QStringLiteral("'#0050FF'"),
};
const QStringList routeColors10 KORVANE_EARLY_INIT = {
    QStringLiteral("'#B40032'"), QStringLiteral("'#FF005A'"), QStringLiteral("'#FF9800'"),
    QStringLiteral("'#FFD600'"), QStringLiteral("'#F9FF00'"), QStringLiteral("'#ABFF00'"),
    QStringLiteral("'#00FF84'"), QStringLiteral("'#00F3FF'"), QStringLiteral("'#00C1FF'"),
    QStringLiteral("'#0078FF'"),
};
const QStringList routeColors5 KORVANE_EARLY_INIT = {
    QStringLiteral("'#B40032'"), QStringLiteral("'#FF005A'"), QStringLiteral("'#FFE200'"),
    QStringLiteral("'#6CFF00'"), QStringLiteral("'#00CFFF'"),
};
const QString routeColor1 KORVANE_EARLY_INIT = QStringLiteral("'#FF0000'");

// The texts from here on carry no QT_TRANSLATE_NOOP, so the translation tools do not collect them
// from this place.
const QString appTitle KORVANE_EARLY_INIT = QStringLiteral("Korvane");
const QString clickSoundName KORVANE_EARLY_INIT = QStringLiteral("click.wav");
const QString boingSoundName KORVANE_EARLY_INIT = QStringLiteral("boing.wav");
const QString fileManagerName KORVANE_EARLY_INIT = QStringLiteral("File Manager");
const QString mapWindowTitle KORVANE_EARLY_INIT = QStringLiteral("Map (Widen for controls)");
const QString mapGroupName KORVANE_EARLY_INIT = QStringLiteral("Map");
const QString dataBrowserTitle KORVANE_EARLY_INIT = QStringLiteral("Data Browser");
const QString userManualFileName KORVANE_EARLY_INIT = QStringLiteral("Korvane Users Manual.pdf");
