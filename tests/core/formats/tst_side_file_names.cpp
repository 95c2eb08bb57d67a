// The names of side files that cameras write beside a video, found in a folder.

#include "side_file_names.h"
#include "temp_tree.h"

#include <QtTest>

#include <functional>

namespace {

using Rule = std::function<QString(const QDir &, const QString &)>;

// The table is built on the first call and shared by every later row. A new rule needs an entry
// here and rows in rules_data() that spell its key the same way.
Rule rule_named(const QString &name)
{
    // The lambdas fix the index of find_side_file_by_ext, so that the extension rule has the same
    // two-argument form as the rules entered directly. Index 0 serves the rows that expect ".gps"
    // and index 1 those that expect ".3gf"; 2 and -1 are there to test indexes outside that pair.
    static const QHash<QString, Rule> rules = {
        {"gps", [](const QDir &d, const QString &n) { return find_side_file_by_ext(d, n, 0); }},
        {"3gf", [](const QDir &d, const QString &n) { return find_side_file_by_ext(d, n, 1); }},
        {"ext2", [](const QDir &d, const QString &n) { return find_side_file_by_ext(d, n, 2); }},
        {"ext-1", [](const QDir &d, const QString &n) { return find_side_file_by_ext(d, n, -1); }},
        {"txt", find_side_file_txt},
        {"log", find_side_file_log},
        {"ionx", find_side_file_ionx},
        {"prefix_number", find_side_file_prefix_number},
        {"nmea_upper", find_side_file_nmea_upper},
        {"datetime_txt", find_side_file_datetime_txt},
        {"dat", find_side_file_dat},
        {"nmea", find_side_file_nmea},
        {"gpx", find_side_file_gpx},
    };
    // An unknown name gives an empty std::function, which rules() tests for before the call, since
    // calling an empty one throws.
    return rules.value(name);
}

} // namespace

// One slot covers all the rules: Qt Test calls rules() once for each row that rules_data() adds,
// and the row's first value picks the function through rule_named().
class TestSideFileNames : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test finds the rows of a slot by the suffix "_data", so the two names must change
    // together.
    void rules_data();
    void rules();
};

void TestSideFileNames::rules_data()
{
    // Each row streams its values in the order of these columns and with their types. A plain
    // literal is stored as a QString, which is why the tree column needs an explicit QStringList.
    QTest::addColumn<QString>("rule");
    QTest::addColumn<QStringList>("tree"); // entries below the root; "x/" is a folder
    QTest::addColumn<QString>("folder");   // the folder passed, relative to the root
    QTest::addColumn<QString>("video");
    QTest::addColumn<QString>("expected"); // relative to the root; "" for no side file

    // QString's == takes null and empty as equal, so these rows don't tell which of the two a rule
    // returns.
    const QString none;
    // The extension rule: one log per channel pair before the video's own.
    QTest::newRow("gps: pair log first") << "gps" << QStringList{"FILE0001.gps", "FILE0001A.gps"} << ""
                                         << "FILE0001A.MP4"
                                         << "FILE0001.gps";
    // FILE0001.3gf has the pair's stem but the wrong extension for index 0, so the video's own
    // stem must still be tried.
    QTest::newRow("gps: own log") << "gps" << QStringList{"FILE0001A.gps", "FILE0001.3gf"} << ""
                                  << "FILE0001A.MP4"
                                  << "FILE0001A.gps";
    QTest::newRow("gps: none") << "gps" << QStringList{"FILE0001A.MP4", "FILE0001A.3gf"} << ""
                               << "FILE0001A.MP4" << none;
    QTest::newRow("3gf: pair file first") << "3gf" << QStringList{"FILE0001.3gf", "FILE0001A.3gf"} << ""
                                          << "FILE0001A.MP4"
                                          << "FILE0001.3gf";
    QTest::newRow("3gf: own file") << "3gf" << QStringList{"FILE0001A.3gf", "FILE0001.gps"} << ""
                                   << "FILE0001A.MP4"
                                   << "FILE0001A.3gf";
    // Cut at the last dot, the stem is "a.bc"; without its last character it is "a.b", hence
    // a.b.gps. A cut at the first dot would lead to a.gps.
    QTest::newRow("gps: last dot is the extension") << "gps" << QStringList{"a.b.gps", "a.gps"} << ""
                                                    << "a.bc.MP4"
                                                    << "a.b.gps";
    // Both names the rule could build are there: README, and READM with the last letter taken off.
    // Without a dot neither may be returned.
    QTest::newRow("gps: no dot, no stem") << "gps" << QStringList{"READM.gps", "README.gps"} << ""
                                          << "README" << none;
    // An empty stem has no last character to take off, and the rule must still try ".gps".
    QTest::newRow("gps: empty stem is the extension alone") << "gps" << QStringList{".gps"} << ""
                                                            << ".MP4"
                                                            << ".gps";
    // Files for both valid indexes exist, so an index that was clamped or wrapped into range would
    // return one of them and fail the row.
    QTest::newRow("ext index 2 does not exist") << "ext2" << QStringList{"FILE0001.gps", "FILE0001.3gf"} << ""
                                                << "FILE0001A.MP4" << none;
    QTest::newRow("ext index -1 does not exist") << "ext-1" << QStringList{"FILE0001.gps", "FILE0001.3gf"} << ""
                                                 << "FILE0001A.MP4" << none;
    // The trailing slash makes the entry a folder; the expected path has none. Existence decides
    // here, not the kind of entry.
    QTest::newRow("gps: a folder of that name counts") << "gps" << QStringList{"FILE0001.gps/"} << ""
                                                       << "FILE0001A.MP4"
                                                       << "FILE0001.gps";
    // The matching log lies one level above the empty folder that is passed.
    QTest::newRow("gps: in the folder given, not its parent")
        << "gps" << QStringList{"FILE0001.gps", "Movie/"} << "Movie"
        << "FILE0001A.MP4" << none;

    // Stem rules.
    QTest::newRow("txt") << "txt" << QStringList{"a.b.txt", "a.txt"} << ""
                         << "a.b.MP4"
                         << "a.b.txt";
    // README.txt exists, yet a name without a dot has no stem to build it from.
    QTest::newRow("txt: no dot") << "txt" << QStringList{"README.txt", "README"} << ""
                                 << "README" << none;
    QTest::newRow("txt: spelled as the file system spells it") << "txt" << QStringList{"Fahrt_Ölberg_東京.txt"} << ""
                                                               << "Fahrt_Ölberg_東京.MOV"
                                                               << "Fahrt_Ölberg_東京.txt";
    QTest::newRow("log: upper case") << "log" << QStringList{"CLIP.LOG"} << ""
                                     << "CLIP.MP4"
                                     << "CLIP.LOG";
    // Cameras write to file systems that ignore letter case: the name as the folder spells it.
    QTest::newRow("log: lower case found as spelt") << "log" << QStringList{"CLIP.log"} << ""
                                                    << "CLIP.MP4"
                                                    << "CLIP.log";
    // CLIP.log has the right stem and clip.LOG the right extension, but the full match must win
    // over both. The tree needs a file system that keeps names differing by case apart.
    QTest::newRow("log: exact spelling preferred") << "log" << QStringList{"CLIP.log", "CLIP.LOG", "clip.LOG"} << ""
                                                   << "CLIP.MP4"
                                                   << "CLIP.LOG";
    // Stem and extension both differ in case from the name sought, and the result keeps the
    // folder's spelling of both.
    QTest::newRow("txt: stem in other case") << "txt" << QStringList{"clip.TXT"} << ""
                                             << "CLIP.MP4"
                                             << "clip.TXT";
    // The file must be returned although a folder differs from it by case alone.
    QTest::newRow("dat") << "dat" << QStringList{"CLIP.dat", "CLIP.DAT/"} << ""
                         << "CLIP.MP4"
                         << "CLIP.dat";
    QTest::newRow("nmea: lower case first") << "nmea" << QStringList{"CLIP.nmea", "CLIP.NMEA"} << ""
                                            << "CLIP.MP4"
                                            << "CLIP.nmea";
    QTest::newRow("nmea: then upper case") << "nmea" << QStringList{"CLIP.NMEA"} << ""
                                           << "CLIP.MP4"
                                           << "CLIP.NMEA";
    QTest::newRow("gpx: plain first") << "gpx" << QStringList{"a.b.gpx", "a.b_D.gpx"} << ""
                                      << "a.b.MP4"
                                      << "a.b.gpx";
    // The suffix goes on the stem cut at the last dot, "a.b", so a_D.gpx is not a candidate.
    QTest::newRow("gpx: then _D") << "gpx" << QStringList{"a.b_D.gpx", "a_D.gpx"} << ""
                                  << "a.b.MP4"
                                  << "a.b_D.gpx";
    QTest::newRow("gpx: no dot") << "gpx" << QStringList{"README.gpx", "README_D.gpx"} << ""
                                 << "README" << none;

    // The IONX rule: whole name + ".nmea", then the camera's fixed "IONX<number>.MP4.nmea".
    QTest::newRow("ionx: whole name first") << "ionx" << QStringList{"IONX0001.MP4.nmea", "IONX0001.nmea"} << ""
                                            << "IONX0001.MP4"
                                            << "IONX0001.MP4.nmea";
    // N0001.MP4.nmea does not exist, so the digits 0001 are put into the fixed name. The X in the
    // result comes from that name, not from the video's.
    QTest::newRow("ionx: number after N") << "ionx" << QStringList{"IONX0001.MP4.nmea"} << ""
                                          << "N0001.MP4"
                                          << "IONX0001.MP4.nmea";
    QTest::newRow("ionx: number after the first letter of the class with digits")
        << "ionx" << QStringList{"IONX0001.MP4.nmea"} << ""
        << "ION0001.MP4"
        << "IONX0001.MP4.nmea";
    // The number may be empty: 0001 is not carried over from REC_0001.MP4, and the fixed name is
    // tried without digits.
    QTest::newRow("ionx: letters and digits only, no number") << "ionx" << QStringList{"IONX.MP4.nmea"} << ""
                                                              << "REC_0001.MP4"
                                                              << "IONX.MP4.nmea";
    // IONX.MP4.nmea is there as in the row above, but a name in small letters must not lead to it.
    QTest::newRow("ionx: no pattern matches, only the whole name") << "ionx" << QStringList{"IONX.MP4.nmea"} << ""
                                                                   << "abc.def" << none;
    // This rule appends to the whole name, so a missing dot does not end the search as it does in
    // the stem rules.
    QTest::newRow("ionx: name without dot still tested") << "ionx" << QStringList{"README.nmea"} << ""
                                                         << "README"
                                                         << "README.nmea";

    QTest::newRow("prefix_number") << "prefix_number" << QStringList{"MOVI_0042.nmea"} << ""
                                   << "MOVI_0042.MP4"
                                   << "MOVI_0042.nmea";
    // The match is cut out of the name: "x-" and "-7" fall away while both underscores stay.
    // MOVI0042.nmea would be found if they were dropped.
    QTest::newRow("prefix_number: underscores kept")
        << "prefix_number" << QStringList{"MOVI__0042.nmea", "MOVI0042.nmea"} << ""
        << "x-MOVI__0042-7.MP4"
        << "MOVI__0042.nmea";
    // No letters stand before the digits of 2024_0315, so the first letters followed by a number
    // are the "MP4" of the extension. The file named after the stem must lose.
    QTest::newRow("prefix_number: letters of the extension")
        << "prefix_number" << QStringList{"MP4.nmea", "2024_0315.nmea"} << ""
        << "2024_0315.MP4"
        << "MP4.nmea";
    QTest::newRow("prefix_number: no match") << "prefix_number" << QStringList{"abc.nmea"} << ""
                                             << "abc.def" << none;

    // Beside the video's folder, in "NMEA".
    QTest::newRow("nmea_upper: sibling NMEA folder")
        << "nmea_upper"
        << QStringList{"A/NMEA/20240315_123456.NMEA", "A/Movie/20240315_123456.NMEA", "A/20240315_123456.NMEA"}
        << "A/Movie"
        << "20240315_123456.mp4"
        << "A/NMEA/20240315_123456.NMEA";
    // Capital ".MP4" is not removed, so the name becomes FILE.MP4 plus ".NMEA". The entry
    // "A/Movie/" creates the folder that is passed, which no other entry of this tree does.
    QTest::newRow("nmea_upper: upper-case extension stays")
        << "nmea_upper" << QStringList{"A/NMEA/FILE.MP4.NMEA", "A/NMEA/FILE.NMEA", "A/Movie/"} << "A/Movie"
        << "FILE.MP4"
        << "A/NMEA/FILE.MP4.NMEA";
    QTest::newRow("nmea_upper: every .mp4 removed")
        << "nmea_upper" << QStringList{"A/NMEA/a.NMEA", "A/Movie/"} << "A/Movie"
        << "a.mp4.mp4"
        << "A/NMEA/a.NMEA";
    // The NMEA folder is matched without regard to case, and the path returned spells it as it is
    // on disk.
    QTest::newRow("nmea_upper: folder in small letters")
        << "nmea_upper" << QStringList{"A/nmea/CLIP.NMEA", "A/Movie/"} << "A/Movie"
        << "CLIP.mp4"
        << "A/nmea/CLIP.NMEA";
    // With no NMEA folder the search falls back to the parent itself, not to the video's own
    // folder, where a file of the same name waits.
    QTest::newRow("nmea_upper: parent without NMEA")
        << "nmea_upper" << QStringList{"A/CLIP.NMEA", "A/Movie/CLIP.NMEA"} << "A/Movie"
        << "CLIP.mp4"
        << "A/CLIP.NMEA";

    QTest::newRow("datetime_txt") << "datetime_txt" << QStringList{"NAV20240315_123456A.txt"} << ""
                                  << "NAV20240315_123456A.MP4"
                                  << "NAV20240315_123456A.txt";
    // The match runs from the letters through date and time to one closing character, here "F";
    // "01-" and "_0007" are dropped.
    QTest::newRow("datetime_txt: text around the match dropped")
        << "datetime_txt" << QStringList{"NAV_20240315_123456F.txt"} << ""
        << "01-NAV_20240315_123456F_0007.MP4"
        << "NAV_20240315_123456F.txt";
    // In ASCII the range A-z also holds the characters between "Z" and "a", the underscore among
    // them. So "_" is taken as the closing character and the "x" after it is left out.
    QTest::newRow("datetime_txt: A-z takes the underscore")
        << "datetime_txt" << QStringList{"REC20240315_123456_.txt"} << ""
        << "REC20240315_123456_x.MP4"
        << "REC20240315_123456_.txt";
    // The character after the six digits of the time is "7", outside A-z, so nothing matches
    // although a file with the video's stem exists.
    QTest::newRow("datetime_txt: digit after the time")
        << "datetime_txt" << QStringList{"REC20240315_1234567.txt"} << ""
        << "REC20240315_1234567.MP4" << none;
}

// Each row gets a new tree, so files made for one row cannot satisfy another.
void TestSideFileNames::rules()
{
    // The names and types fetched must match the columns declared in rules_data(), or the row
    // fails.
    QFETCH(QString, rule);
    QFETCH(QStringList, tree);
    QFETCH(QString, folder);
    QFETCH(QString, video);
    QFETCH(QString, expected);

    TempTree root;
    QVERIFY(root.isValid());
    QVERIFY(root.make(tree));
    const Rule find = rule_named(rule);
    QVERIFY(find);
    // An empty expectation skips root.path(), so that it stays the sign for no side file and does
    // not become a path.
    const QString want = expected.isEmpty() ? QString() : root.path(expected);
    // Whole paths are compared, so a right name in the wrong folder or in another case fails too.
    QCOMPARE(find(root.dir(folder), video), want);
}

// The rules need files but no window, so a core application is enough and the test runs without a
// display.
QTEST_GUILESS_MAIN(TestSideFileNames)
#include "tst_side_file_names.moc"
