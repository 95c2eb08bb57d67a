// DTS trip files: the first trip's segments as fixes with their attributes, the file names
// tried, presence flags, the video-by-video run and damaged or hostile files.

#include "cpu_clock.h"
#include "dts_reader.h"
#include "loaded_videos.h"
#include "scripted_progress.h"
#include "shared_tables.h"
#include "side_track.h"
#include "temp_tree.h"

#include <QBuffer>
#include <QDateTime>
#include <QLocale>
#include <QLoggingCategory>
#include <QtTest>

namespace {

// A value for mark_points to leave in a block before a load. A time slot that still equals
// int(kMarker), -555, afterwards was not written by the reader; the fixes here lie long after
// 1970, so none of their times can be mistaken for it.
constexpr double kMarker = -555.0;

// 1710504000, taken in UTC so that the machine's time zone has no say. It has to name the same
// noon as the date and time that segment() writes, because expected times are this plus the
// seconds given there.
const int kT0 = int(QDateTime(QDate(2024, 3, 15), QTime(12, 0), Qt::UTC).toSecsSinceEpoch());

// The default name is not empty because an empty name element ends the run with a warning. Passing
// "" for name leaves the element out altogether, which is a different case from "<name></name>";
// videos_data() has a row for both.
QByteArray trip(const QByteArray &segments, const QByteArray &name = "<name>Home</name>")
{
    return "<?xml version=\"1.0\"?>\n<dts><trips><trip>" + name + "<segments>\n" + segments
           + "</segments></trip></trips></dts>\n";
}

// A segment at 12:00:00 + seconds with the given attributes after date, time, lat and lon.
QByteArray segment(int seconds, const QByteArray &more = QByteArray(), const QByteArray &lat = "33.5",
                   const QByteArray &lon = "117.25")
{
    // QTime wraps at midnight while the date below is fixed text, so seconds has to stay under
    // 43200: 43200 would come out as 00:00:00 of the same day, twelve hours before kT0.
    const QTime t = QTime(12, 0).addSecs(seconds);
    // The C locale keeps the digits plain ASCII on any machine. The space before more lets callers
    // pass attributes without a leading one, and more goes in unescaped, so it has to be valid
    // attribute text.
    return "<segment date=\"2024-03-15\" time=\"" + QLocale::c().toString(t, QStringLiteral("hh:mm:ss")).toLatin1()
           + "\" lat=\"" + lat + "\" lon=\"" + lon + "\" " + more + "/>\n";
}

} // namespace

// Qt Test runs the private slots one by one, feeding a slot from the one of the same name ending
// in _data. The tests share the global tables blocks and nBlocks, so each that loads them starts
// with load_video_names, then plants its own values, then calls load_dts. Planting earlier would
// be undone, as loading names clears the arrays.
class TestDtsReader : public QObject
{
    Q_OBJECT

private slots:
    void attributes();
    void numbersBeyondTheirFieldReadAsZero();
    void values_data();
    void values();
    void flags_data();
    void flags();
    void walk_data();
    void walk();
    void videos_data();
    void videos();
    void frontNameWithoutF();
    void fullBlockKeepsFirstFixes();
    void positionsStayOutOfTheLog();
    void hostileShapesAreRefusedQuickly();
};

void TestDtsReader::attributes()
{
    TempTree tree;
    // Values chosen to show conversions: sats has a fraction to lose, and head, start and end have
    // no place in the expected results.
    const QByteArray all = "alt=\"12.5\" spd=\"10\" hdop=\"0.9\" sats=\"7.9\" accx=\"0.1\" "
                           "accy=\"-0.2\" accz=\"1.05\" head=\"270\" start=\"x\" end=\"y\"";
    QVERIFY(tree.write("A.dts", trip(segment(0, all) + segment(10, "spd=\"2\"", "33.501", "117.25"))));
    QVERIFY(load_video_names(tree.dir(), {"A.MP4"}));
    mark_points(0, kMarker);
    ScriptedProgress progress;

    QVERIFY(load_dts(progress, tree.dir(), 1));

    const MovieBlock &b = blocks[0];
    QCOMPARE(b.nPoints, 2);
    QCOMPARE(b.time[0], kT0);
    QCOMPARE(b.lat[0], 33.5);
    QCOMPARE(b.lon[0], 117.25);
    QCOMPARE(b.alt[0], 12.5);
    // The file's 10 m/s is stored in km/h: 10 * 3.6 = 36.
    QCOMPARE(b.speed[0], 36.0f);
    QCOMPARE(b.hdop[0], 0.9f);
    // 7.9 is cut to 7, not rounded to 8.
    QCOMPARE(b.sats[0], 7);
    QCOMPARE(b.gforceX[0], 0.1f);
    QCOMPARE(b.gforceY[0], -0.2f);
    QCOMPARE(b.gforceZ[0], 1.05f);
    QCOMPARE(b.dist[0], 0.0);
    // The first fix has no predecessor, so its distance and bearing are 0; the 270 in "head" is
    // not taken over.
    QCOMPARE(b.bearing[0], 0.0);
    // The second fix: absent attributes are 0; speed from "spd", never from the positions.
    QCOMPARE(b.time[1], kT0 + 10);
    QCOMPARE(b.alt[1], 0.0);
    QCOMPARE(b.sats[1], 0);
    // 2 m/s * 3.6 = 7.2. Worked out from the positions it would be about 40 km/h, 111 m in 10 s,
    // so the two sources cannot be confused.
    QCOMPARE(b.speed[1], 7.2f);
    // 0.001 degree of latitude is about 0.1113 km; the tolerance is one metre, as distances are in
    // kilometres.
    QVERIFY(qAbs(b.dist[1] - 0.1113) < 1e-3);
    QVERIFY(qAbs(b.bearing[1]) < 1e-6);
    QCOMPARE(b.totalDist, b.dist[1]);
    // The slot after the last fix still holds the mark, so nothing was written beyond nPoints.
    QCOMPARE(b.time[2], int(kMarker));
    QVERIFY(b.gpsFile.filePath().isEmpty());
}

// Numbers that convert to infinity, in the file or in the float a value is stored in, read as
// 0 like any attribute that is not a number.
void TestDtsReader::numbersBeyondTheirFieldReadAsZero()
{
    TempTree tree;
    // 1e999 is too large even for a double. 1e300 fits a double, also after the factor 3.6, but
    // not the float that holds the speed, and 1e39 lies just past the largest float, about 3.4e38.
    // "inf" and "nan" are words that number parsers may accept.
    QVERIFY(tree.write("A.dts", trip(segment(0,
                                             "alt=\"1e999\" spd=\"1e300\" hdop=\"1e39\" accx=\"-1e39\" "
                                             "accy=\"inf\" accz=\"nan\"",
                                             "1e999", "117.25"))));
    QVERIFY(load_video_names(tree.dir(), {"A.MP4"}));
    mark_points(0, kMarker);
    ScriptedProgress progress;
    QVERIFY(load_dts(progress, tree.dir(), 1));

    const MovieBlock &b = blocks[0];
    // An unusable latitude costs that value alone: the fix is kept, with its longitude.
    QCOMPARE(b.nPoints, 1);
    QCOMPARE(b.lat[0], 0.0);
    QCOMPARE(b.lon[0], 117.25);
    QCOMPARE(b.alt[0], 0.0);
    QCOMPARE(b.speed[0], 0.0f);
    QCOMPARE(b.hdop[0], 0.0f);
    QCOMPARE(b.gforceX[0], 0.0f);
    QCOMPARE(b.gforceY[0], 0.0f);
    QCOMPARE(b.gforceZ[0], 0.0f);
}

// times, lats and lons run in parallel, one entry per fix expected in the block, so their common
// length is also the expected nPoints.
void TestDtsReader::values_data()
{
    QTest::addColumn<QByteArray>("segments");
    QTest::addColumn<QVector<int>>("times");
    QTest::addColumn<QVector<double>>("lats");
    QTest::addColumn<QVector<double>>("lons");

    // A trailing S or W makes the number negative, while a leading N or E is passed over. The
    // lower-case letters and the decimal comma make the text no number, giving 0, as does an empty
    // longitude; those fixes are still stored.
    QTest::newRow("hemisphere letters, upper case only")
        << segment(0, "", "33.5S", "117.25W") + segment(1, "", "N33.5", "E117.25")
               + segment(2, "", "33.5s", "117.25w") + segment(3, "", "12,5", "")
        << QVector<int>{kT0, kT0 + 1, kT0 + 2, kT0 + 3} << QVector<double>{-33.5, 33.5, 0, 0}
        << QVector<double>{-117.25, 117.25, 0, 0};
    // 12:00:01.5 becomes kT0 + 1; rounding would give kT0 + 2.
    QTest::newRow("a fraction of a second is dropped")
        << QByteArray("<segment date=\"2024-03-15\" time=\"12:00:01.5\" lat=\"1\" lon=\"2\"/>")
        << QVector<int>{kT0 + 1} << QVector<double>{1} << QVector<double>{2};
    // A month 13, an absent date and the word "noon" each cost their own fix, and reading goes on
    // to the good one at kT0 + 5.
    QTest::newRow("fixes whose time cannot be read are dropped")
        << QByteArray("<segment date=\"2024-13-15\" time=\"12:00:00\" lat=\"1\" lon=\"1\"/>"
                      "<segment time=\"12:00:01\" lat=\"2\" lon=\"2\"/>"
                      "<segment date=\"2024-03-15\" time=\"noon\" lat=\"3\" lon=\"3\"/>")
               + segment(5, "", "4", "4")
        << QVector<int>{kT0 + 5} << QVector<double>{4} << QVector<double>{4};
    // A time is compared with the last stored one alone. Second 0 is stored, its repeat skipped,
    // second 1 stored, and then 0 differs from 1 and is stored again. The latitudes 1, 3, 4 show
    // that the first of two equal seconds wins.
    QTest::newRow("a repeated second is passed over; one that comes back is stored")
        << segment(0, "", "1", "1") + segment(0, "", "2", "2") + segment(1, "", "3", "3") + segment(0, "", "4", "4")
        << QVector<int>{kT0, kT0 + 1, kT0} << QVector<double>{1, 3, 4} << QVector<double>{1, 3, 4};
}

void TestDtsReader::values()
{
    QFETCH(QByteArray, segments);
    QFETCH(QVector<int>, times);
    QFETCH(QVector<double>, lats);
    QFETCH(QVector<double>, lons);

    TempTree tree;
    QVERIFY(tree.write("A.dts", trip(segments)));
    QVERIFY(load_video_names(tree.dir(), {"A.MP4"}));
    ScriptedProgress progress;
    QVERIFY(load_dts(progress, tree.dir(), 1));

    const MovieBlock &b = blocks[0];
    // The count comes first because QCOMPARE leaves the function on a mismatch, so the loop
    // compares stored fixes alone. For doubles QCOMPARE allows a relative error, which means an
    // expected 0 is met by nothing but 0.
    QCOMPARE(b.nPoints, times.size());
    for (int k = 0; k < times.size(); ++k) {
        QCOMPARE(b.time[k], times[k]);
        QCOMPARE(b.lat[k], lats[k]);
        QCOMPARE(b.lon[k], lons[k]);
    }
}

void TestDtsReader::flags_data()
{
    QTest::addColumn<QByteArray>("segments");
    QTest::addColumn<QVector<bool>>("flags"); // hasAlt, hasSats, hasHdop, hasGforce

    QTest::newRow("none") << segment(0) + segment(1) << QVector<bool>{false, false, false, false};
    // accx="0" sets its flag: presence counts, not the value.
    QTest::newRow("all on the first fix") << segment(0, "alt=\"1\" sats=\"5\" hdop=\"1\" accx=\"0\"") + segment(1)
                                          << QVector<bool>{true, true, true, true};
    // The flags are gathered over the whole block, here from the second and third fix, not taken
    // from the first.
    QTest::newRow("only later fixes carry them")
        << segment(0) + segment(1, "alt=\"1\" sats=\"5\"") + segment(2, "hdop=\"1\" accx=\"0\"")
        << QVector<bool>{true, true, true, true};
    // Without accx the other two axes do not raise hasGforce.
    QTest::newRow("G-forces follow accx alone")
        << segment(0, "accy=\"0.1\" accz=\"1\"") << QVector<bool>{false, false, false, false};
    // The second segment repeats second 0 and is passed over, and its altitude must not raise
    // hasAlt for a block that holds no such value.
    QTest::newRow("a dropped fix sets nothing")
        << segment(0) + segment(0, "alt=\"1\"") << QVector<bool>{false, false, false, false};
}

void TestDtsReader::flags()
{
    QFETCH(QByteArray, segments);
    QFETCH(QVector<bool>, flags);

    TempTree tree;
    QVERIFY(tree.write("A.dts", trip(segments)));
    QVERIFY(load_video_names(tree.dir(), {"A.MP4"}));
    MovieBlock &b = blocks[0];
    // Set beforehand so that a row expecting false proves that the load clears the flags instead
    // of leaving them alone.
    b.hasAlt = b.hasSats = b.hasHdop = b.hasGforce = true;
    ScriptedProgress progress;
    QVERIFY(load_dts(progress, tree.dir(), 1));

    // The outer parentheses keep the commas of the braced list from splitting the macro's
    // arguments. The order follows the comment on the flags column.
    QCOMPARE((QVector<bool>{b.hasAlt, b.hasSats, b.hasHdop, b.hasGforce}), flags);
}

void TestDtsReader::walk_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<QVector<int>>("times");

    const QByteArray s0 = segment(0), s1 = segment(1), s2 = segment(2), s3 = segment(3);
    // s1 sits in a second list and s2 in a second trip, so one fix remains. The trip stands
    // directly under dts here, without the trips element that trip() writes.
    QTest::newRow("only the first trip, only its first segment list")
        << "<dts><trip><segments>" + s0 + "</segments><segments>" + s1 + "</segments></trip><trip><segments>" + s2
               + "</segments></trip></dts>"
        << QVector<int>{kT0};
    // The point element counts as a fix at kT0 + 2 despite its name and its missing position,
    // while the comment and the processing instruction are stepped over.
    QTest::newRow("comments among the fixes; every sibling element is a fix")
        << "<dts><trip><segments>" + s0 + "<!-- c -->" + s1
               + "<point date=\"2024-03-15\" time=\"12:00:02\"/><?pi x?>" + s3 + "</segments></trip></dts>"
        << QVector<int>{kT0, kT0 + 1, kT0 + 2, kT0 + 3};
    // The first segment fixes the level that is read: s0 and its sibling s1 count, s2 one level up
    // does not.
    QTest::newRow("the first segment deeper down; its siblings only")
        << "<dts><trip><segments><group>" + s0 + s1 + "</group>" + s2 + "</segments></trip></dts>"
        << QVector<int>{kT0, kT0 + 1};
    // A segment list outside a trip is not used, yet the file counts as read, with no fixes.
    QTest::newRow("no trip") << QByteArray("<dts><segments>") + s0 + "</segments></dts>" << QVector<int>{};
    QTest::newRow("a trip without segments") << QByteArray("<dts><trip><name>x</name></trip>"
                                                           "<segments>")
                                                    + s0 + "</segments></dts>"
                                             << QVector<int>{};
}

void TestDtsReader::walk()
{
    QFETCH(QByteArray, document);
    QFETCH(QVector<int>, times);

    TempTree tree;
    QVERIFY(tree.write("A.dts", document));
    QVERIFY(load_video_names(tree.dir(), {"A.MP4"}));
    // A count no row expects, so that a row without fixes shows nPoints being set to 0.
    blocks[0].nPoints = 99;
    ScriptedProgress progress;
    QVERIFY(load_dts(progress, tree.dir(), 1));

    QCOMPARE(blocks[0].nPoints, times.size());
    for (int k = 0; k < times.size(); ++k)
        QCOMPARE(blocks[0].time[k], times[k]);
}

void TestDtsReader::videos_data()
{
    QTest::addColumn<QStringList>("files"); // per video V<i>.MP4: its V<i>.dts, "-" for none
    QTest::addColumn<int>("cancelAt");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QVector<int>>("points"); // nPoints afterwards (99: untouched)
    QTest::addColumn<int>("blocksLeft");
    QTest::addColumn<int>("warnings");

    const QString one = trip(segment(0));
    const QString two = trip(segment(10) + segment(11));
    QTest::newRow("all read") << QStringList{one, two} << -1 << true << QVector<int>{1, 2} << 2 << 0;
    // The last stored time carries over from file to file: V0 ends on second 10, so V1 stores
    // second 11 alone.
    QTest::newRow("a second that ends one file and starts the next is stored once")
        << QStringList{trip(segment(10)), two} << -1 << true << QVector<int>{1, 1} << 2 << 0;
    // A missing file ends the run: V2 keeps its 99 although its file exists, and nBlocks stays at
    // 3.
    QTest::newRow("missing file") << QStringList{one, "-", two} << -1 << false << QVector<int>{1, 99, 99} << 3 << 0;
    // The first 40 characters end just after the opening trip tag, leaving three elements
    // unclosed. Unlike a missing file, this lets the run go on to V2, but the result is false.
    QTest::newRow("damaged file costs only its own video")
        << QStringList{one, two.left(40), two} << -1 << false << QVector<int>{1, 99, 2} << 3 << 0;
    // Entity a is 10 characters and each further one is ten times the last, so h would expand to
    // 100 million. The file is treated as damaged, with its block left alone.
    QTest::newRow("billion laughs")
        << QStringList{one,
                       "<!DOCTYPE d [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;"
                       "&a;&a;&a;&a;\"><!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\"><!ENTITY d "
                       "\"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\"><!ENTITY e \"&d;&d;&d;&d;&d;&d;&d;&d;"
                       "&d;&d;\"><!ENTITY f \"&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;\"><!ENTITY g \"&f;"
                       "&f;&f;&f;&f;&f;&f;&f;&f;&f;\"><!ENTITY h \"&g;&g;&g;&g;&g;&g;&g;&g;&g;&g;"
                       "\">]><dts><trip><name>&h;</name></trip></dts>",
                       two}
        << -1 << false << QVector<int>{1, 99, 2} << 3 << 0;
    // The run ends at V1 with one warning, without storing its fix or reaching V2, and still
    // returns true.
    QTest::newRow("empty trip name stops with true") << QStringList{one, trip(segment(20), "<name></name>"), two}
                                                     << -1 << true << QVector<int>{1, 99, 99} << 3 << 1;
    QTest::newRow("a trip without a name is read")
        << QStringList{one, trip(segment(20), "")} << -1 << true << QVector<int>{1, 1} << 2 << 0;
    // A cancel cuts nBlocks to the videos finished before it, here none, and is not a failure.
    QTest::newRow("cancel at the first video")
        << QStringList{one, two} << 0 << true << QVector<int>{99, 99} << 0 << 0;
}

void TestDtsReader::videos()
{
    QFETCH(QStringList, files);
    QFETCH(int, cancelAt);
    QFETCH(bool, result);
    QFETCH(QVector<int>, points);
    QFETCH(int, blocksLeft);
    QFETCH(int, warnings);

    TempTree tree;
    QStringList videos;
    for (int i = 0; i < files.size(); ++i) {
        videos << QStringLiteral("V%1.MP4").arg(i);
        if (files[i] != QLatin1String("-"))
            QVERIFY(tree.write(QStringLiteral("V%1.dts").arg(i), files[i].toUtf8()));
    }
    QVERIFY(load_video_names(tree.dir(), videos));
    // Planted after the names are loaded; a video that was not stored keeps 99.
    for (int i = 0; i < files.size(); ++i)
        blocks[i].nPoints = 99;
    ScriptedProgress progress(cancelAt);

    QCOMPARE(load_dts(progress, tree.dir(), files.size()), result);

    QCOMPARE(nBlocks, blocksLeft);
    // The progress is ended exactly once on each way out: success, missing or damaged file, empty
    // name and cancel.
    QCOMPARE(progress.ended, 1);
    QCOMPARE(progress.warnings.size(), warnings);
    // first() may not be called on an empty list, hence the condition.
    if (warnings)
        QCOMPARE(progress.warnings.first(), QStringLiteral("Error: Name is empty."));
    for (int i = 0; i < files.size(); ++i)
        QCOMPARE(blocks[i].nPoints, points[i]);
}

void TestDtsReader::frontNameWithoutF()
{
    // The pair's file lies under a folder whose path holds capital Fs: only the file name
    // loses its "F", so neither "ront" nor "OLDER" comes into it.
    TempTree tree;
    QVERIFY(tree.write("FRONT/FOLDER/20240315_120000.dts", trip(segment(0))));
    // A decoy with another count and other times, so that reading it by mistake would show in both
    // checks on block 0.
    QVERIFY(tree.write("RONT/OLDER/20240315_120000.dts", trip(segment(7) + segment(8))));
    QVERIFY(tree.write("FRONT/FOLDER/CLIP_B.DTS", trip(segment(9))));
    const QDir folder = tree.dir("FRONT/FOLDER");
    // The second video finds its file in another letter case; the third has none, which makes the
    // load return false.
    QVERIFY(load_video_names(folder, {"20240315_120000F.MP4", "clip_b.mp4", "NOFILEF.MP4"}));
    ScriptedProgress progress;

    QVERIFY(!load_dts(progress, folder, 3));

    QCOMPARE(blocks[0].nPoints, 1);
    QCOMPARE(blocks[0].time[0], kT0);
    QCOMPARE(blocks[1].nPoints, 1);
    QCOMPARE(blocks[1].time[0], kT0 + 9);
    QCOMPARE(progress.steps, (QVector<int>{0, 1}));
}

void TestDtsReader::fullBlockKeepsFirstFixes()
{
    QByteArray segments;
    for (int k = 0; k < kMaxPoints + 10; ++k)
        segments += segment(k);
    TempTree tree;
    QVERIFY(tree.write("A.dts", trip(segments)));
    // Two videos are named but one is read: block 1 is the neighbour that fixes past the limit
    // would spill into.
    QVERIFY(load_video_names(tree.dir(), {"A.MP4", "B.MP4"}));
    mark_points(1, kMarker);
    ScriptedProgress progress;

    QVERIFY(load_dts(progress, tree.dir(), 1));

    QCOMPARE(blocks[0].nPoints, kMaxPoints);
    // Segment k is at kT0 + k, so this last time shows that the first kMaxPoints fixes were kept
    // and the ten after them dropped.
    QCOMPARE(blocks[0].time[kMaxPoints - 1], kT0 + kMaxPoints - 1);
    QCOMPARE(blocks[1].time[0], int(kMarker));
}

void TestDtsReader::positionsStayOutOfTheLog()
{
    // Static because qInstallMessageHandler takes a plain function pointer: the lambda may capture
    // nothing, but it can still name a static.
    static QStringList messages;
    messages.clear();
    TempTree tree;
    QVERIFY(tree.write("A.dts", trip(segment(0, "", "33.123456", "117.654321"))));
    QVERIFY(load_video_names(tree.dir(), {"A.MP4"}));
    ScriptedProgress progress;
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext &, const QString &text) { messages << text; });

    QVERIFY(load_dts(progress, tree.dir(), 1));
    QLoggingCategory::setFilterRules(QStringLiteral("korvane.dts.debug=true"));
    QVERIFY(load_dts(progress, tree.dir(), 1));
    QLoggingCategory::setFilterRules(QString());

    // The handler is global to the process, so the earlier one goes back before the checks, whose
    // own output then takes its usual way.
    qInstallMessageHandler(previous);
    QCOMPARE(blocks[0].nPoints, 1);
    // Only the run with the category switched on wrote the position.
    QCOMPARE(messages.size(), 1);
    // 33.1235 is 33.123456 at six significant digits.
    QVERIFY2(messages.first().contains(QLatin1String("33.1235")), qPrintable(messages.first()));
}

// A segment of thousands of attributes took minutes to parse; such a file is refused at once,
// like one that is not well-formed.
void TestDtsReader::hostileShapesAreRefusedQuickly()
{
    QVector<int> contents;
    int points = -1;
    QByteArray document;
    QBuffer buffer;
    // time_growth calls the outer function to prepare an input of the given scale and measures the
    // one it returns, so building the document is not timed.
    const TimeGrowth growth = time_growth([&](int scale) -> TimedWork {
        QByteArray attributes;
        // Numbered names keep the attributes distinct. Repeated ones would make the XML
        // ill-formed, and the refusal would prove nothing about their number.
        for (int k = 0; attributes.size() < 128 * 1024 * scale; ++k)
            attributes += " a" + QByteArray::number(k) + "=\"1\"";
        // QBuffer ignores setBuffer while it is open, so it is closed first. It keeps a pointer to
        // document, which therefore lives outside this function.
        buffer.close();
        document = trip(segment(0, attributes));
        buffer.setBuffer(&document);
        buffer.open(QIODevice::ReadOnly);
        return [&] {
            // A new track per run, with no last stored fix, so that one run cannot influence the
            // next.
            SideTrack track{LastStoredFix{}};
            contents << int(read_dts(buffer, track));
            points = track.size();
        };
    });
    QVERIFY2(growth.proportional(), qPrintable(growth.text()));
    // One entry per run, so a single run that did not refuse the file fails the test.
    QCOMPARE(contents, QVector<int>(TimeGrowth::kRuns, int(DtsContent::Damaged)));
    QCOMPARE(points, 0);
}

QTEST_GUILESS_MAIN(TestDtsReader)
#include "tst_dts_reader.moc"
