// GPX side files: track points of every track and segment, times with zones and fractions,
// speeds given or computed, altitudes, the video-by-video run, and hostile XML.

#include "cpu_clock.h"
#include "geodesy.h"
#include "gpx_reader.h"
#include "loaded_videos.h"
#include "scripted_progress.h"
#include "shared_tables.h"
#include "side_track.h"
#include "side_xml.h"
#include "side_xml_shape.h"
#include "temp_tree.h"

#include <QBuffer>
#include <QDateTime>
#include <QtTest>

namespace {

// Handed to mark_points before a load. A time that still reads -555 afterwards, just past the last
// fix or in the next block, shows that the reader kept within its bounds.
constexpr double kMarker = -555.0;

// The text needs its Z or an offset: without one Qt takes it as local time, and the expected
// values would shift with the machine's zone.
int utc(const char *iso)
{
    return int(QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODate).toSecsSinceEpoch());
}

// A GPX 1.1 document around body.
QByteArray gpx(const QByteArray &body)
{
    // The default namespace leaves the element names without a prefix, which the reader needs, as
    // the row on prefixes shows. The body goes in unchecked, so tests can also pass broken markup.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<gpx version=\"1.1\" creator=\"test\" xmlns=\"http://www.topografix.com/GPX/1/1\">\n"
           + body + "\n</gpx>\n";
}

// A track point at 48.1 + k * 0.001 N, 11.5 E, at 2024-03-15 12:00:00 UTC + seconds.
QByteArray trkpt(int k, int seconds, const QByteArray &children = QByteArray())
{
    // QDateTime carries over into the next day, so tests may pass more than a day's worth of
    // seconds and times still rise.
    const QDateTime t = QDateTime(QDate(2024, 3, 15), QTime(12, 0), Qt::UTC).addSecs(seconds);
    // Six decimals hold the steps of 0.001 degree exactly. For a UTC time Qt::ISODate ends the
    // text in Z. The children follow the time element and go in as they are.
    return "<trkpt lat=\"" + QByteArray::number(48.1 + k * 0.001, 'f', 6) + "\" lon=\"11.5\">" + "<time>"
           + t.toString(Qt::ISODate).toLatin1() + "</time>" + children + "</trkpt>\n";
}

// Has to match the start time in trkpt(), since expected times are this plus the seconds given
// there.
const int kT0 = utc("2024-03-15T12:00:00Z");

// One expected point. A negative speed makes points() skip the comparison;
// distancesAndComputedSpeeds() checks computed speeds instead.
struct Fix {
    int time;
    double lat;
    double lon;
    float speed; // < 0: computed from the previous fix
    double alt;
};

// An absolute tolerance, unlike the relative one of QCOMPARE, so it also works around 0. A NaN on
// either side gives false.
bool near(double a, double b, double tolerance = 1e-6)
{
    return qAbs(a - b) < tolerance;
}

// Shapes whose parse grows with the square of their size or holds memory per element, in a
// size scale times a base; scale 8 is the largest that once took minutes.
enum class HostileShape { Attributes, Nesting, Elements, LongText };

// Builds one document per shape, its size proportional to scale. Apart from the unclosed nesting
// these are well-formed XML, so what gets them refused is their shape and not a syntax error.
QByteArray hostile_shape(HostileShape shape, int scale)
{
    switch (shape) {
    case HostileShape::Attributes: {
        QByteArray attributes;
        // The numbered names are distinct from each other and from lat and lon, since a repeated
        // attribute would be an error of its own. The loop goes by bytes: 128 KiB at scale 1, 1
        // MiB at scale 8.
        for (int k = 0; attributes.size() < 128 * 1024 * scale; ++k)
            attributes += " a" + QByteArray::number(k) + "=\"\"";
        return gpx("<trk><trkseg><trkpt lat=\"1\" lon=\"2\"" + attributes
                   + "><time>2024-03-15T12:00:00Z</time></trkpt></trkseg></trk>");
    }
    // The elements are not closed, so depth grows with size: 125000 levels at scale 1 and a
    // million at scale 8.
    case HostileShape::Nesting: return gpx("<trk><trkseg>" + QByteArray("<e>").repeated(125000 * scale));
    case HostileShape::Elements:
        return gpx("<trk><trkseg>" + QByteArray("<e/>").repeated(75000 * scale) + "</trkseg></trk>");
    // One name of 1 MiB times scale, followed by a good point that must not be stored. A name of
    // 5000 characters is accepted in points_data().
    case HostileShape::LongText:
        return gpx("<trk><name>" + QByteArray(1024 * 1024 * scale, 'n') + "</name><trkseg>" + trkpt(0, 0)
                   + "</trkseg></trk>");
    }
    return QByteArray();
}

} // namespace

// QFETCH and addColumn need these types known to the meta-type system, and the macro has to stand
// at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(QVector<Fix>)
Q_DECLARE_METATYPE(HostileShape)

class TestGpxReader : public QObject
{
    Q_OBJECT

private slots:
    void points_data();
    void points();
    void distancesAndComputedSpeeds();
    void videos_data();
    void videos();
    void emptyNameWarnsOnceAndReadsOn();
    void repeatedSecondAcrossVideos();
    void hostileXml_data();
    void hostileXml();
    void hostileShapesTakeTimeInProportion_data();
    void hostileShapesTakeTimeInProportion();
    void oversizedFileIsNotRead();
    void fileGrownSinceItsSizeWasTaken();
    void largestShapesReadQuickly_data();
    void largestShapesReadQuickly();
    void fullBlockKeepsFirstFixes();
    void fullLoadOfVideosWithCancel();
    void countZeroReadsNothing();
};

void TestGpxReader::points_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<QVector<Fix>>("fixes");
    QTest::addColumn<bool>("hasAlt");

    // The latitudes trkpt() writes for k = 0 to 3.
    const double lat0 = 48.1, lat1 = 48.101, lat2 = 48.102, lat3 = 48.103;
    // The first point has no predecessor and no speed element, so its speed is 0; the second is
    // computed and marked -1 here.
    QTest::newRow("GPX 1.1 segment with elevations")
        << gpx("<trk><name>Drive</name><trkseg>" + trkpt(0, 0, "<ele>545.5</ele>") + trkpt(1, 1, "<ele>546</ele>")
               + "</trkseg></trk>")
        << QVector<Fix>{{kT0, lat0, 11.5, 0.0f, 545.5}, {kT0 + 1, lat1, 11.5, -1, 546.0}} << true;
    // A given speed is turned from m/s into km/h: 10 * 3.6 = 36 and 2.5 * 3.6 = 9. The sat and
    // hdop elements are not stored, which points() checks through the flags.
    QTest::newRow("GPX 1.0 speed in m/s, with sat and hdop after it")
        << QByteArray("<?xml version=\"1.0\"?><gpx version=\"1.0\" "
                      "xmlns=\"http://www.topografix.com/GPX/1/0\"><trk><trkseg>")
               + trkpt(0, 0, "<course>90</course><speed>10</speed><sat>7</sat><hdop>1.2</hdop>")
               + trkpt(1, 1, "<speed>2.5</speed>") + "</trkseg></trk></gpx>"
        << QVector<Fix>{{kT0, lat0, 11.5, 36.0f, 0.0}, {kT0 + 1, lat1, 11.5, 9.0f, 0.0}} << false;
    // The points of both tracks land in one block, and the third speed is computed across the
    // boundary instead of starting at 0.
    QTest::newRow("two named tracks keep all their points")
        << gpx("<trk><name>A</name><trkseg>" + trkpt(0, 0) + trkpt(1, 1)
               + "</trkseg></trk>"
                 "<trk><name>B</name><trkseg>"
               + trkpt(2, 2) + trkpt(3, 3) + "</trkseg></trk>")
        << QVector<Fix>{{kT0, lat0, 11.5, 0.0f, 0},
                        {kT0 + 1, lat1, 11.5, -1, 0},
                        {kT0 + 2, lat2, 11.5, -1, 0},
                        {kT0 + 3, lat3, 11.5, -1, 0}}
        << false;
    QTest::newRow("every segment of a track")
        << gpx("<trk><trkseg>" + trkpt(0, 0) + "</trkseg><trkseg>" + trkpt(1, 1) + trkpt(2, 2) + "</trkseg></trk>")
        << QVector<Fix>{{kT0, lat0, 11.5, 0.0f, 0}, {kT0 + 1, lat1, 11.5, -1, 0}, {kT0 + 2, lat2, 11.5, -1, 0}}
        << false;
    QTest::newRow("a comment between tracks and between points")
        << gpx("<trk><trkseg>" + trkpt(0, 0) + "<!-- pause -->" + trkpt(1, 1)
               + "</trkseg></trk><!-- next -->\n<trk><trkseg>" + trkpt(2, 2) + "</trkseg></trk>")
        << QVector<Fix>{{kT0, lat0, 11.5, 0.0f, 0}, {kT0 + 1, lat1, 11.5, -1, 0}, {kT0 + 2, lat2, 11.5, -1, 0}}
        << false;
    // 13:34:56 less one hour is 12:34:56 UTC, and 07:04:57 plus five and a half hours is 12:34:57.
    // Ignoring the offsets would put the points hours apart.
    QTest::newRow("zone offsets name the instant")
        << gpx("<trk><trkseg><trkpt lat=\"1\" lon=\"2\"><time>2024-03-15T13:34:56+01:00</time>"
               "</trkpt><trkpt lat=\"1\" lon=\"2\"><time>2024-03-15T07:04:57-05:30</time>"
               "</trkpt></trkseg></trk>")
        << QVector<Fix>{{utc("2024-03-15T12:34:56Z"), 1, 2, 0.0f, 0}, {utc("2024-03-15T12:34:57Z"), 1, 2, -1, 0}}
        << false;
    // Zones reach 14 hours east of UTC (Kiribati; New Zealand's summer is 13): such a time
    // names its instant; 15 hours is no zone, and that time is unreadable.
    QTest::newRow("zone offsets up to 14 hours")
        << gpx("<trk><trkseg><trkpt lat=\"1\" lon=\"2\"><time>2024-03-16T03:00:00+15:00</time>"
               "</trkpt><trkpt lat=\"1\" lon=\"2\"><time>2024-03-16T01:34:56+13:00</time>"
               "</trkpt><trkpt lat=\"1\" lon=\"2\"><time>2024-03-16T02:34:57+14:00</time>"
               "</trkpt></trkseg></trk>")
        << QVector<Fix>{{0, 1, 2, 0.0f, 0},
                        {utc("2024-03-15T12:34:56Z"), 1, 2, -1, 0},
                        {utc("2024-03-15T12:34:57Z"), 1, 2, -1, 0}}
        << false;
    // .250 and a fraction of seven digits both leave the whole second, and the blank and line
    // break around the second time do no harm.
    QTest::newRow("fractions of a second are dropped, whatever their length")
        << gpx("<trk><trkseg><trkpt lat=\"1\" lon=\"2\"><time>2024-03-15T12:34:56.250Z</time>"
               "</trkpt><trkpt lat=\"1\" lon=\"2\"><time> 2024-03-15T12:34:57.1234567Z\n</time>"
               "</trkpt><trkpt lat=\"1\" lon=\"2\"><time>2024-03-15T12:34:58Z</time></trkpt>"
               "</trkseg></trk>")
        << QVector<Fix>{{utc("2024-03-15T12:34:56Z"), 1, 2, 0.0f, 0},
                        {utc("2024-03-15T12:34:57Z"), 1, 2, -1, 0},
                        {utc("2024-03-15T12:34:58Z"), 1, 2, -1, 0}}
        << false;
    // The repeat of second 0 and the point without a time are dropped. Second 0 is stored again
    // after second 1, because the comparison is with the last stored time alone.
    QTest::newRow("repeated seconds and points without time are passed over")
        << gpx("<trk><trkseg>" + trkpt(0, 0) + trkpt(1, 0) + "<trkpt lat=\"5\" lon=\"5\"/>" + trkpt(2, 1)
               + trkpt(3, 0) + "</trkseg></trk>")
        << QVector<Fix>{{kT0, lat0, 11.5, 0.0f, 0}, {kT0 + 1, lat2, 11.5, -1, 0}, {kT0, lat3, 11.5, -1, 0}}
        << false;
    // Leading blanks and trailing letters around a number are tolerated. The second point is not
    // stored: 30 February is unreadable and gives time 0, the same as "yesterday" before it, so it
    // counts as a repeated second.
    QTest::newRow("unreadable time is 0; numbers with a tail; a missing lon is 0")
        << gpx("<trk><trkseg><trkpt lat=\"48.5abc\" lon=\" -7.25\"><time>yesterday</time>"
               "</trkpt><trkpt lat=\"-1e1\"><time>2024-02-30T00:00:00Z</time></trkpt>"
               "</trkseg></trk>")
        << QVector<Fix>{{0, 48.5, -7.25, 0.0f, 0}} << false;
    QTest::newRow("only track points: no waypoints, no route points")
        << gpx("<wpt lat=\"1\" lon=\"1\"><time>2024-03-15T11:00:00Z</time></wpt>"
               "<rte><rtept lat=\"2\" lon=\"2\"><time>2024-03-15T11:00:01Z</time></rtept></rte>"
               "<trk><trkseg>"
               + trkpt(0, 0) + "</trkseg></trk>")
        << QVector<Fix>{{kT0, lat0, 11.5, 0.0f, 0}} << false;
    // An overlong name must not be taken for an empty one, which would show in the check that no
    // warning was given.
    QTest::newRow("a name too long to keep is still a name")
        << gpx("<trk><name>" + QByteArray(5000, 'n') + "</name><trkseg>" + trkpt(0, 0) + "</trkseg></trk>")
        << QVector<Fix>{{kT0, lat0, 11.5, 0.0f, 0}} << false;
    // The altitude does not fit a double and reads as 0, but hasAlt is still true: the ele element
    // being there is what counts.
    QTest::newRow("numbers beyond their field read as 0")
        << gpx("<trk><trkseg><trkpt lat=\"1e999\" lon=\"2\"><time>2024-03-15T12:00:00Z</time>"
               "<speed>1e300</speed><ele>-1e999</ele></trkpt></trkseg></trk>")
        << QVector<Fix>{{kT0, 0, 2, 0.0f, 0}} << true;
    // A well-formed file without points is a success with an empty block, not an error.
    QTest::newRow("no track") << gpx("<wpt lat=\"1\" lon=\"1\"/>") << QVector<Fix>{} << false;
    // g:trk is not matched as trk, so the file is read without error and gives no points.
    QTest::newRow("names keep their prefix")
        << QByteArray("<g:gpx xmlns:g=\"http://www.topografix.com/GPX/1/1\"><g:trk><g:trkseg>"
                      "<g:trkpt lat=\"1\" lon=\"1\"><g:time>2024-03-15T12:00:00Z</g:time>"
                      "</g:trkpt></g:trkseg></g:trk></g:gpx>")
        << QVector<Fix>{} << false;
    // The speed and time that count are direct children of the point; taking the nested ones would
    // give 99 m/s or a time one hour later.
    QTest::newRow("speed and time inside extensions are not the point's")
        << gpx("<trk><trkseg><trkpt lat=\"1\" lon=\"1\"><time>2024-03-15T12:00:00Z</time>"
               "<extensions><speed>99</speed><time>2024-03-15T13:00:00Z</time></extensions>"
               "</trkpt></trkseg></trk>")
        << QVector<Fix>{{kT0, 1, 1, 0.0f, 0}} << false;
}

void TestGpxReader::points()
{
    QFETCH(QByteArray, document);
    QFETCH(QVector<Fix>, fixes);
    QFETCH(bool, hasAlt);

    TempTree tree;
    QVERIFY(tree.write("CLIP.gpx", document));
    // The second video is not read, as the count below is 1. Its block sits next in the table and
    // shows any write past the first.
    QVERIFY(load_video_names(tree.dir(), {"CLIP.MP4", "NEXT.MP4"}));
    mark_points(0, kMarker);
    mark_points(1, kMarker);
    // Set beforehand so that the check below proves that the load clears it.
    blocks[0].hasGforce = true;
    ScriptedProgress progress;

    QCOMPARE(load_gpx(progress, tree.dir(), 1), 1);

    const MovieBlock &b = blocks[0];
    QCOMPARE(b.nPoints, fixes.size());
    for (int k = 0; k < fixes.size(); ++k) {
        QCOMPARE(b.time[k], fixes[k].time);
        QVERIFY2(near(b.lat[k], fixes[k].lat), qPrintable(QString::number(b.lat[k], 'f', 8)));
        QVERIFY2(near(b.lon[k], fixes[k].lon), qPrintable(QString::number(b.lon[k], 'f', 8)));
        // Fixes marked with a negative speed have it computed, so there is no value to compare.
        if (fixes[k].speed >= 0)
            QCOMPARE(b.speed[k], fixes[k].speed);
        QCOMPARE(b.alt[k], fixes[k].alt);
    }
    QCOMPARE(b.hasAlt, hasAlt);
    QVERIFY(!b.hasGforce && !b.hasSats && !b.hasHdop);
    // The slot after the last fix keeps its mark; for rows without fixes that is slot 0.
    QCOMPARE(b.time[fixes.size()], int(kMarker));
    QCOMPARE(blocks[1].time[0], int(kMarker));
    QVERIFY(progress.warnings.isEmpty());
    QVERIFY(b.gpsFile.filePath().isEmpty());
}

void TestGpxReader::distancesAndComputedSpeeds()
{
    // Positions 111 m apart northwards, 10 s apart, then the same place 5 s later.
    TempTree tree;
    // The last two points share a position but not a second, so both are stored.
    QVERIFY(tree.write("CLIP.gpx", gpx("<trk><trkseg>" + trkpt(0, 0) + trkpt(1, 10) + trkpt(2, 20) + trkpt(2, 25)
                                       + "</trkseg></trk>")));
    QVERIFY(load_video_names(tree.dir(), {"CLIP.MP4"}));
    ScriptedProgress progress;
    QCOMPARE(load_gpx(progress, tree.dir(), 1), 1);

    const MovieBlock &b = blocks[0];
    QCOMPARE(b.nPoints, 4);
    QCOMPARE(b.dist[0], 0.0);
    QCOMPARE(b.bearing[0], 0.0);
    QCOMPARE(b.speed[0], 0.0f);
    // The expected distance comes from the project's own function, which takes radians.
    const double step = haversine_km(48.1 * kDegToRad, 11.5 * kDegToRad, 48.101 * kDegToRad, 11.5 * kDegToRad);
    // Checked against a known figure, 0.001 degree of latitude being about 0.1113 km, so that the
    // function is not just compared with itself.
    QVERIFY(near(step, 0.1113, 1e-3));
    for (int k = 1; k <= 2; ++k) {
        QVERIFY2(near(b.dist[k], step, 1e-9), qPrintable(QString::number(b.dist[k], 'f', 9)));
        QVERIFY(near(b.bearing[k], 0.0, 1e-6));
        // Distance over ten seconds, scaled to an hour: 0.1113 / 10 * 3600 is about 40 km/h.
        QVERIFY(near(b.speed[k], step / 10.0 * 3600.0, 1e-3));
    }
    // No movement gives distance 0 and speed 0, and the total stays at two steps.
    QCOMPARE(b.dist[3], 0.0);
    QCOMPARE(b.speed[3], 0.0f);
    QVERIFY(near(b.totalDist, 2 * step, 1e-9));
}

// files and fileNames run in parallel and may be longer than videos, which lets a row put two
// candidate files next to one video. points has one entry per video.
void TestGpxReader::videos_data()
{
    QTest::addColumn<QStringList>("videos");
    QTest::addColumn<QStringList>("files");     // per video: its GPX document, "-" for none
    QTest::addColumn<QStringList>("fileNames"); // the name each file is written under
    QTest::addColumn<int>("cancelAt");
    QTest::addColumn<int>("result");
    QTest::addColumn<QVector<int>>("points"); // nPoints afterwards (99: untouched)
    QTest::addColumn<int>("blocksLeft");

    // The three documents cover seconds 0, 10 to 11 and 20 to 22. No file begins on the second the
    // previous one ended on, so the row after next brings that case about on purpose.
    const QString one = gpx("<trk><trkseg>" + trkpt(0, 0) + "</trkseg></trk>");
    const QString two = gpx("<trk><trkseg>" + trkpt(0, 10) + trkpt(1, 11) + "</trkseg></trk>");
    const QString three = gpx("<trk><trkseg>" + trkpt(0, 20) + trkpt(1, 21) + trkpt(2, 22) + "</trkseg></trk>");
    QTest::newRow("every video has its file")
        << QStringList{"A.MP4", "B.MP4", "C.MP4"} << QStringList{one, two, three}
        << QStringList{"A.gpx", "B.gpx", "C.gpx"} << -1 << 1 << QVector<int>{1, 2, 3} << 3;
    // A ends on second 10 and B begins with it, so B's block keeps second 11 alone.
    QTest::newRow("a second that ends one file and starts the next is stored once")
        << QStringList{"A.MP4", "B.MP4"}
        << QStringList{gpx("<trk><trkseg>" + trkpt(0, 10) + "</trkseg></trk>"), two}
        << QStringList{"A.gpx", "B.gpx"} << -1 << 1 << QVector<int>{1, 1} << 2;
    // Reading ends at the missing file: C keeps its 99 although its file is there.
    QTest::newRow("a missing file stops the reading with 0")
        << QStringList{"A.MP4", "B.MP4", "C.MP4"} << QStringList{one, "-", three}
        << QStringList{"A.gpx", "B.gpx", "C.gpx"} << -1 << 0 << QVector<int>{1, 99, 99} << 3;
    // Cutting 20 characters leaves the file ending inside the closing trkseg tag. Both points of B
    // are complete before the cut, yet its block is untouched: a damaged file stores nothing, not
    // the part that could be read.
    QTest::newRow("damaged XML costs only its own video, with 0")
        << QStringList{"A.MP4", "B.MP4", "C.MP4"} << QStringList{one, two.left(two.size() - 20), three}
        << QStringList{"A.gpx", "B.gpx", "C.gpx"} << -1 << 0 << QVector<int>{1, 99, 3} << 3;
    // One file ends with open elements and the other is a single control character. Neither stops
    // the run, but the result stays 0 even though the last file is good.
    QTest::newRow("two damaged files, the last one read")
        << QStringList{"A.MP4", "B.MP4", "C.MP4"} << QStringList{"<gpx><trk>", "\x01", three}
        << QStringList{"A.gpx", "B.gpx", "C.gpx"} << -1 << 0 << QVector<int>{99, 99, 3} << 3;
    // The cancel at index 1 leaves nBlocks at 1, the videos finished before it, and the result is
    // 1, as a cancel is no error.
    QTest::newRow("cancel at the second video")
        << QStringList{"A.MP4", "B.MP4", "C.MP4"} << QStringList{one, two, three}
        << QStringList{"A.gpx", "B.gpx", "C.gpx"} << 1 << 1 << QVector<int>{1, 99, 99} << 1;
    // The video "CLIP" has no extension to replace, and the file found for it bears the very same
    // name.
    QTest::newRow("names in other letter case; a name without a dot")
        << QStringList{"a.mp4", "B.MP4", "CLIP"} << QStringList{one, two, three}
        << QStringList{"A.GPX", "b.Gpx", "CLIP"} << -1 << 1 << QVector<int>{1, 2, 3} << 3;
    // A.GPX holds no points and A.gpx holds one, so a count of 1 shows which of the two was read.
    QTest::newRow("the exact spelling wins") << QStringList{"A.MP4"} << QStringList{"<gpx/>", one}
                                             << QStringList{"A.GPX", "A.gpx"} << -1 << 1 << QVector<int>{1} << 1;
    // The folder is handled like a missing file, so reading stops and B is not reached.
    QTest::newRow("a folder named like the file is no file")
        << QStringList{"A.MP4", "B.MP4"} << QStringList{"/", two} << QStringList{"A.gpx", "B.gpx"} << -1 << 0
        << QVector<int>{99, 99} << 2;
}

void TestGpxReader::videos()
{
    QFETCH(QStringList, videos);
    QFETCH(QStringList, files);
    QFETCH(QStringList, fileNames);
    QFETCH(int, cancelAt);
    QFETCH(int, result);
    QFETCH(QVector<int>, points);
    QFETCH(int, blocksLeft);

    TempTree tree;
    // Runs over files, not videos, because a row may hold more files than videos.
    for (int i = 0; i < files.size(); ++i) {
        // "/" stands for a folder: the trailing slash makes the tree create one under that name.
        if (files[i] == QLatin1String("/"))
            QVERIFY(tree.make({fileNames[i] + '/'}));
        else if (files[i] != QLatin1String("-"))
            QVERIFY(tree.write(fileNames[i], files[i].toUtf8()));
    }
    QVERIFY(load_video_names(tree.dir(), videos));
    // Done after the names are loaded; a block the reader leaves alone still shows 99.
    for (int i = 0; i < videos.size(); ++i)
        blocks[i].nPoints = 99;
    ScriptedProgress progress(cancelAt);

    QCOMPARE(load_gpx(progress, tree.dir(), videos.size()), result);

    QCOMPARE(nBlocks, blocksLeft);
    // The end of the progress is reported once, whether the run completes, is cancelled or stops
    // at a missing file.
    QCOMPARE(progress.ended, 1);
    for (int i = 0; i < videos.size(); ++i)
        QCOMPARE(blocks[i].nPoints, points[i]);
}

void TestGpxReader::emptyNameWarnsOnceAndReadsOn()
{
    TempTree tree;
    // Both spellings of an empty name, in two tracks of one file; the next file has a name of
    // blanks alone.
    const QByteArray unnamed = gpx("<trk><name/><trkseg>" + trkpt(0, 0) + trkpt(1, 1)
                                   + "</trkseg></trk><trk><name></name><trkseg>" + trkpt(2, 2) + "</trkseg></trk>");
    QVERIFY(tree.write("A.gpx", unnamed));
    QVERIFY(tree.write("B.gpx", gpx("<trk><name>  </name><trkseg>" + trkpt(0, 5) + "</trkseg></trk>")));
    QVERIFY(tree.write("C.gpx", gpx("<trk><name>C</name><trkseg>" + trkpt(0, 9) + "</trkseg></trk>")));
    QVERIFY(load_video_names(tree.dir(), {"A.MP4", "B.MP4", "C.MP4"}));
    ScriptedProgress progress;

    QCOMPARE(load_gpx(progress, tree.dir(), 3), 1);

    // Three empty names give one warning for the whole run, and the points of all three files are
    // stored. load_dts differs here: it stops at an empty name.
    QCOMPARE(progress.warnings, QStringList{"Error: Name is empty."});
    QCOMPARE(blocks[0].nPoints, 3);
    QCOMPARE(blocks[1].nPoints, 1);
    QCOMPARE(blocks[2].nPoints, 1);
    QCOMPARE(nBlocks, 3);
}

void TestGpxReader::repeatedSecondAcrossVideos()
{
    // The second video's file starts with the second the first one ended on.
    TempTree tree;
    // A covers seconds 0 and 1, B seconds 1 and 2, so the first point of B is dropped and its
    // second becomes the first stored.
    QVERIFY(tree.write("A.gpx", gpx("<trk><trkseg>" + trkpt(0, 0) + trkpt(1, 1) + "</trkseg></trk>")));
    QVERIFY(tree.write("B.gpx", gpx("<trk><trkseg>" + trkpt(2, 1) + trkpt(3, 2) + "</trkseg></trk>")));
    QVERIFY(load_video_names(tree.dir(), {"A.MP4", "B.MP4"}));
    ScriptedProgress progress;

    QCOMPARE(load_gpx(progress, tree.dir(), 2), 1);

    QCOMPARE(blocks[1].nPoints, 1);
    QCOMPARE(blocks[1].time[0], kT0 + 2);
    // The first stored point of a video starts afresh.
    QCOMPARE(blocks[1].dist[0], 0.0);
    // Neither the dropped point nor the last one of the first video serves as the predecessor from
    // which a speed is computed.
    QCOMPARE(blocks[1].speed[0], 0.0f);
}

void TestGpxReader::hostileXml_data()
{
    QTest::addColumn<QByteArray>("document");

    // Each of the 30 levels refers to the one before it four times, so l30 would expand to 3 *
    // 4^30, about 3.5e18 characters, from a file of a few kilobytes.
    QByteArray laughs = "<?xml version=\"1.0\"?>\n<!DOCTYPE gpx [\n<!ENTITY l0 \"lol\">\n";
    for (int i = 1; i <= 30; ++i)
        laughs += "<!ENTITY l" + QByteArray::number(i) + " \"" + QByteArray("&l") + QByteArray::number(i - 1) + ";"
                  + "&l" + QByteArray::number(i - 1) + ";" + "&l" + QByteArray::number(i - 1) + ";&l"
                  + QByteArray::number(i - 1) + ";\">\n";
    laughs += "]>\n<gpx><trk><name>&l30;</name><trkseg>" + trkpt(0, 0) + "</trkseg></trk></gpx>";
    QTest::newRow("billion laughs") << laughs;
    // The entity points to a file outside the document. The whole GPX file is refused, its good
    // track point included.
    QTest::newRow("external entity") << QByteArray("<?xml version=\"1.0\"?>"
                                                   "<!DOCTYPE gpx [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>"
                                                   "<gpx><trk><name>&x;</name><trkseg>")
                                            + trkpt(0, 0) + "</trkseg></trk></gpx>";
    // Well-formed but for a reference to an entity that nothing declares.
    QTest::newRow("undeclared entity") << gpx("<trk><name>&x;</name><trkseg>" + trkpt(0, 0) + "</trkseg></trk>");
    // The length is given because the data begins with a zero byte, at which a plain C string
    // would end: four bytes and the five characters of the tag make 9.
    QTest::newRow("binary") << QByteArray("\x00\x01\xff\xfe<gpx>", 9);
    // No bytes at all are an error too, unlike a document without tracks, which reads as an empty
    // block.
    QTest::newRow("empty file") << QByteArray();
    // XML allows one root element, so content after the closing gpx tag damages the file.
    QTest::newRow("two roots") << gpx("<trk/>") + "<gpx/>";
}

void TestGpxReader::hostileXml()
{
    QFETCH(QByteArray, document);

    TempTree tree;
    QVERIFY(tree.write("A.gpx", document));
    QVERIFY(load_video_names(tree.dir(), {"A.MP4"}));
    blocks[0].nPoints = 99;
    ScriptedProgress progress;
    CpuClock timer;

    QCOMPARE(load_gpx(progress, tree.dir(), 1), 0);

    // An entity expanded would take hours; refused, the file takes milliseconds.
    QVERIFY2(timer.elapsed() < 20000, qPrintable(QString::number(timer.elapsed())));
    QCOMPARE(blocks[0].nPoints, 99);
    // A refused file makes no progress step.
    QVERIFY(progress.steps.isEmpty());
}

void TestGpxReader::hostileShapesTakeTimeInProportion_data()
{
    QTest::addColumn<HostileShape>("shape");
    QTest::newRow("an element of thousands of attributes") << HostileShape::Attributes;
    QTest::newRow("deep nesting of unclosed elements") << HostileShape::Nesting;
    QTest::newRow("more elements than any track has") << HostileShape::Elements;
    QTest::newRow("overlong text") << HostileShape::LongText;
}

void TestGpxReader::hostileShapesTakeTimeInProportion()
{
    QFETCH(HostileShape, shape);
    TempTree tree;
    // Loaded once, outside the timed runs, because the video's name is the same at each scale; the
    // file behind it is rewritten.
    QVERIFY(load_video_names(tree.dir(), {"A.MP4"}));
    ScriptedProgress progress;
    // Starts at a value load_gpx is not expected to return, so the check for 0 cannot pass without
    // a run.
    int read = -1;
    // The outer function writes the file and resets the block and the progress. Just the returned
    // load is measured, so the cost of building the document does not enter the growth.
    const TimeGrowth growth = time_growth([&](int scale) -> TimedWork {
        tree.write("A.gpx", hostile_shape(shape, scale));
        blocks[0].nPoints = 99;
        progress = ScriptedProgress();
        return [&] { read = load_gpx(progress, tree.dir(), 1); };
    });
    QVERIFY2(growth.proportional(), qPrintable(growth.text()));
    // These three checks describe the last run, as read, the block and the progress are
    // overwritten or reset for each.
    QCOMPARE(read, 0);
    QCOMPARE(blocks[0].nPoints, 99);
    QVERIFY(progress.steps.isEmpty());
}

void TestGpxReader::oversizedFileIsNotRead()
{
    // A valid start, then a hole up to a size no video's track comes near.
    TempTree tree;
    QVERIFY(tree.write("A.gpx", gpx("<trk><trkseg>" + trkpt(0, 0) + "</trkseg></trk>")));
    QFile file(tree.path("A.gpx"));
    // Lengthens the file to one byte above the limit while its valid beginning stays in place, so
    // its size is the reason it is refused.
    QVERIFY(file.resize(kMaxSideXmlBytes + 1));
    QVERIFY(load_video_names(tree.dir(), {"A.MP4"}));
    ScriptedProgress progress;
    CpuClock timer;

    QCOMPARE(load_gpx(progress, tree.dir(), 1), 0);
    QVERIFY2(timer.elapsed() < 10000, qPrintable(QString::number(timer.elapsed())));
}

// A file still being written holds more by the time it is read than its size said: the shape
// check reads it all, in pieces no larger than its buffer, and gives the verdict of the whole.
void TestGpxReader::fileGrownSinceItsSizeWasTaken()
{
    // Stands in for a file that grows: it reports at most 16 bytes, while reading delivers the
    // full contents. Code that trusted size() would see the opening of the document and miss the
    // nesting at the end.
    class GrowingFile : public QBuffer
    {
    public:
        using QBuffer::QBuffer;
        qint64 size() const override { return qMin<qint64>(16, QBuffer::size()); }
    };
    QByteArray points;
    for (int k = 0; k < 200; ++k)
        points += trkpt(k, k);
    // 200 points put the nesting of the other document far behind the 16 bytes that size() admits
    // to.
    const QByteArray fine = gpx("<trk><trkseg>" + points + "</trkseg></trk>");
    // The same track with a run of nesting far past what any track needs at its end.
    const QByteArray deep = gpx("<trk><trkseg>" + points + QByteArray("<e>").repeated(5000) + "</trkseg></trk>");
    QVERIFY(side_xml_shape_ok(fine));
    QVERIFY(!side_xml_shape_ok(deep));
    // A copy rather than a const reference, because QBuffer takes a pointer to a byte array it may
    // change.
    for (QByteArray bytes : {fine, deep}) {
        const bool whole = side_xml_shape_ok(bytes);
        GrowingFile file(&bytes);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(side_xml_shape_ok(file), whole);
        // The check has to leave the device at its start, where a parser reading it next must
        // begin.
        QCOMPARE(file.pos(), 0);
    }
}

void TestGpxReader::largestShapesReadQuickly_data()
{
    QTest::addColumn<QByteArray>("unit"); // repeated up to the most markup that is read
    QTest::addColumn<int>("markup");      // elements and attributes per unit

    QByteArray attributes;
    // Starts at 2 because lat and lon are the first two, which brings the element to exactly
    // kMaxSideXmlAttributes. With the element itself that makes one more unit of markup.
    for (int k = 2; k < kMaxSideXmlAttributes; ++k)
        attributes += " a" + QByteArray::number(k) + "=\"\"";
    QTest::newRow("elements of the most attributes") << "<trkpt lat=\"1\" lon=\"2\"" + attributes + "/>\n"
                                                     << 1 + kMaxSideXmlAttributes;
    // The unit lies inside gpx, trk and trkseg, three levels, so subtracting 4 leaves it one level
    // short of the limit.
    const int levels = kMaxSideXmlDepth - 4;
    QTest::newRow("the deepest nesting")
        << QByteArray("<e>").repeated(levels) + QByteArray("</e>").repeated(levels) + '\n'
        << levels;
    // Four elements, trkpt, time, ele and speed, and the two attributes lat and lon make 6. The
    // last check of the test recognises this row by that number, so the two must change together.
    QTest::newRow("track points") << trkpt(0, 0, "<ele>5</ele><speed>1</speed>") << 6;
}

// Every shape within the limits, up to the largest file read (the most markup, the rest of
// the file in the longest texts), is parsed in time that grows in proportion to the file.
void TestGpxReader::largestShapesReadQuickly()
{
    QFETCH(QByteArray, unit);
    QFETCH(int, markup);

    // An eighth of the most markup and of the largest file, timed against the whole. The
    // reader alone is timed: the document is made, and held in memory, before.
    const auto document = [&](int eighths) {
        const QByteArray head = "<?xml version=\"1.0\"?>\n<gpx version=\"1.1\"><trk><trkseg>\n";
        const QByteArray tail = "</trkseg></trk></gpx>\n";
        // One character short of the longest run of text accepted, so that the run limit is not
        // what decides here.
        const QByteArray text = "<desc>" + QByteArray(int(kMaxSideXmlTextRun) - 1, 't') + "</desc>\n";
        QByteArray d = head;
        d.reserve(int(kMaxSideXmlBytes));
        // Room for the head and the texts: five elements and an attribute, and some 64 texts.
        for (qint64 used = 100; used + markup <= kMaxSideXmlMarkup * eighths / 8; used += markup)
            d += unit;
        // Fills what the markup left free, up to the size limit for this scale, and keeps room for
        // the closing tags so that the document stays well-formed.
        while (d.size() + text.size() + tail.size() <= kMaxSideXmlBytes * eighths / 8)
            d += text;
        return d + tail;
    };
    QVector<bool> read;
    int points = -1;
    // Several runs use the same scale, and a document can be as large as the biggest file
    // accepted, so it is kept instead of being built again.
    QHash<int, QByteArray> documents; // made once for each size
    QBuffer buffer;
    const TimeGrowth growth = time_growth([&](int scale) -> TimedWork {
        if (!documents.contains(scale))
            documents.insert(scale, document(scale));
        // An open QBuffer does not take new data, so it is closed first. Reopening puts the
        // position back at the start.
        buffer.close();
        buffer.setData(documents.value(scale));
        buffer.open(QIODevice::ReadOnly);
        return [&] {
            // A fresh track without a last stored fix; otherwise the second 0 of an earlier run
            // would make this run's points look like repeats.
            SideTrack track{LastStoredFix{}};
            bool emptyName = false;
            read << read_gpx(buffer, track, &emptyName);
            points = track.size();
        };
    });
    QVERIFY2(growth.proportional(), qPrintable(growth.text()));
    qInfo("%s: %s", QTest::currentDataTag(), qPrintable(growth.text()));
    QCOMPARE(read, QVector<bool>(TimeGrowth::kRuns, true));
    // The repeated unit has the same time throughout, so one point is stored, which is enough. The
    // trkpt elements full of attributes have no time and store nothing.
    QCOMPARE(points > 0, markup == 6); // the track points are read, the other shapes hold none
}

void TestGpxReader::fullBlockKeepsFirstFixes()
{
    // A hundred fixes too many, a second apart. The latitude cycles through 50 values, because the
    // time alone decides whether a point is a repeat.
    QByteArray points;
    for (int k = 0; k < kMaxPoints + 100; ++k)
        points += trkpt(k % 50, k);
    // A track of exactly as many fixes as a block holds is whole.
    QByteArray exactly;
    // Begins at second kMaxPoints + 300, after B's single point at kMaxPoints + 200, so that no
    // fix is lost as a repeat of the file before.
    for (int k = 0; k < kMaxPoints; ++k)
        exactly += trkpt(k % 50, kMaxPoints + 300 + k);
    TempTree tree;
    QVERIFY(tree.write("A.gpx", gpx("<trk><trkseg>" + points + "</trkseg></trk>")));
    QVERIFY(tree.write("B.gpx", gpx("<trk><trkseg>" + trkpt(0, kMaxPoints + 200) + "</trkseg></trk>")));
    QVERIFY(tree.write("C.gpx", gpx("<trk><trkseg>" + exactly + "</trkseg></trk>")));
    QVERIFY(load_video_names(tree.dir(), {"A.MP4", "B.MP4", "C.MP4"}));
    ScriptedProgress progress;

    QCOMPARE(load_gpx(progress, tree.dir(), 3), 1);

    QCOMPARE(blocks[0].nPoints, kMaxPoints);
    // Point k is at kT0 + k, so the first fixes were kept and the later ones dropped.
    QCOMPARE(blocks[0].time[kMaxPoints - 1], kT0 + kMaxPoints - 1);
    QVERIFY(blocks[0].cutAtMaxPoints);
    QCOMPARE(blocks[1].nPoints, 1);
    QCOMPARE(blocks[1].time[0], kT0 + kMaxPoints + 200);
    QVERIFY(!blocks[1].cutAtMaxPoints);
    QCOMPARE(blocks[2].nPoints, kMaxPoints);
    // A full block alone does not set the flag: it takes a fix that found no room, as in the first
    // video.
    QVERIFY(!blocks[2].cutAtMaxPoints);
}

void TestGpxReader::fullLoadOfVideosWithCancel()
{
    // A card of kMaxBlocks clips; the user cancels near the end. More videos than the tables
    // hold are never read. The load takes time in proportion to the card's clips: an eighth of
    // the card is timed against the whole one.
    const auto card = [](TempTree &tree, int clips) {
        // Writes one file per clip and returns the video names. The numbers are padded to four
        // digits, and clip i covers seconds 2i and 2i + 1, so that no clip starts on the second
        // the previous one ended on.
        QStringList videos;
        for (int i = 0; i < clips; ++i) {
            videos << QStringLiteral("V%1.MP4").arg(i, 4, 10, QLatin1Char('0'));
            tree.write(QStringLiteral("V%1.gpx").arg(i, 4, 10, QLatin1Char('0')),
                       gpx("<trk><trkseg>" + trkpt(0, 2 * i) + trkpt(1, 2 * i + 1) + "</trkseg></trk>"));
        }
        return videos;
    };
    TempTree eighth, tree;
    const int eighthClips = card(eighth, kMaxBlocks / TimeGrowth::kLargeScale).size();
    // Five clips more than the tables hold, to show that the surplus is left out.
    const QStringList videos = card(tree, kMaxBlocks + 5);
    // The eighth's clips are named as the first of the whole card's, so the names are loaded
    // once: clearing every block's arrays for each run costs far more than the reading timed
    // here, and in a sanitizer build on a busy machine it ran past the test's time limit.
    QVERIFY(load_video_names(tree.dir(), videos));
    ScriptedProgress all;
    QVector<int> results;
    const TimeGrowth growth = time_growth([&](int scale) -> TimedWork {
        TempTree &folder = scale == 1 ? eighth : tree;
        // Passes the full number of clips, above kMaxBlocks, and leaves the limiting to the load.
        const int count = scale == 1 ? eighthClips : videos.size();
        all = ScriptedProgress();
        // folder refers to a tree that outlives the runs and may be captured by reference; count
        // is a local that is gone when the function runs, so it is copied.
        return [&folder, count, &all, &results] { results << load_gpx(all, folder.dir(), count); };
    });
    QVERIFY2(growth.proportional(), qPrintable(growth.text()));
    QCOMPARE(results, QVector<int>(TimeGrowth::kRuns, 1));
    // The progress is renewed for each run, so this is the last run, one over the whole card: the
    // total announced is the table's size, not the number asked for.
    QCOMPARE(all.begun, QVector<int>{kMaxBlocks});
    QCOMPARE(all.steps.size(), kMaxBlocks);
    QCOMPARE(blocks[kMaxBlocks - 1].nPoints, 2);

    ScriptedProgress cancelled(kMaxBlocks - 100);
    QCOMPARE(load_gpx(cancelled, tree.dir(), kMaxBlocks), 1);
    QCOMPARE(nBlocks, kMaxBlocks - 100);
    // Steps 0 to kMaxBlocks - 100 make kMaxBlocks - 99: the step at which the cancel is answered
    // counts, but its video is not read, so nBlocks is one lower.
    QCOMPARE(cancelled.steps.size(), kMaxBlocks - 99);
}

void TestGpxReader::countZeroReadsNothing()
{
    TempTree tree;
    QVERIFY(tree.write("A.gpx", gpx("<trk><trkseg>" + trkpt(0, 0) + "</trkseg></trk>")));
    QVERIFY(load_video_names(tree.dir(), {"A.MP4"}));
    blocks[0].nPoints = 99;
    ScriptedProgress progress;

    // Nothing to do is a success, and the block is not even reset although a matching file is
    // there.
    QCOMPARE(load_gpx(progress, tree.dir(), 0), 1);
    QCOMPARE(blocks[0].nPoints, 99);
    QVERIFY(progress.steps.isEmpty());
}

// Supplies a main() with a core application and no GUI. The moc file after it is needed because
// the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestGpxReader)
#include "tst_gpx_reader.moc"
