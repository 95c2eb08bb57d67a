// What the control center's rows show: trips and their colours, the texts of video and trip
// rows, and the distances of the geotag rows (straight line and along the route).

#include "control_center_rows.h"
#include "geotags.h"
#include "shared_tables.h"
#include "static_tables.h"

#include <QtTest>

#include <vector>

// Compares the row texts and numbers with fixed expectations, one helper function at a time and
// without a window. Trips are grouped from a table the test builds itself, while route distances
// and geotag removal work on the shared blocks and geotags, which those tests fill first. The
// shared point arrays are allocated once at the start, because the route test writes distances
// into them.
class TstControlCenterRows : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QCOMPARE(allocate_all_point_arrays(), -1); }

    void trips_data();
    void trips();
    void bands_data();
    void bands();
    void video_row_texts();
    void integrity_tooltip_lists_findings_in_order();
    void count_texts();
    void route_distance_between_points_data();
    void route_distance_between_points();
    void line_of_sight();
    void distance_texts();
    void removing_a_geotag_moves_the_later_ones_down();
};

// Each video: its first and last point time (no points when first > last), its duration.
struct VideoSpan {
    int first;
    int last;
    float duration;
};
// Lets the list of videos be stored in a QVariant, which the test table needs for its columns.
Q_DECLARE_METATYPE(QVector<VideoSpan>)

void TstControlCenterRows::trips_data()
{
    QTest::addColumn<QVector<VideoSpan>>("videos");
    QTest::addColumn<int>("gap");
    QTest::addColumn<QString>("expected"); // "first+count:seconds" per trip

    // The gap runs from the last point of one video to the first point of the next. Here 119 - 59
    // = 60 still joins, and 120 - 59 = 61 starts a new trip.
    QTest::newRow("single video") << QVector<VideoSpan>{{0, 59, 60}} << 60 << "0+1:60";
    QTest::newRow("gap equal to the trip gap joins")
        << QVector<VideoSpan>{{0, 59, 60}, {119, 178, 60}} << 60 << "0+2:120";
    QTest::newRow("one second more splits")
        << QVector<VideoSpan>{{0, 59, 60}, {120, 179, 60}} << 60 << "0+1:60 1+1:60";
    // The middle video has no times to compare, so the third joins as well although it starts 4941
    // seconds after the first one ends. All three durations count: 60 + 30 + 60 = 150.
    QTest::newRow("video without points stays in the running trip")
        << QVector<VideoSpan>{{0, 59, 60}, {1, 0, 30}, {5000, 5059, 60}} << 60 << "0+3:150";
    // The duration of -1 adds 0 rather than lowering the sum, and 10.9 seconds are cut to 10.
    QTest::newRow("three trips, unknown duration counts as none")
        << QVector<VideoSpan>{{0, 59, 60}, {1000, 1059, -1}, {1060, 1119, 60}, {9000, 9009, 10.9f}} << 60
        << "0+1:60 1+2:60 3+1:10";
}

void TstControlCenterRows::trips()
{
    QFETCH(QVector<VideoSpan>, videos);
    QFETCH(int, gap);
    QFETCH(QString, expected);
    std::vector<MovieBlock> table(size_t(videos.size()));
    // Owns the time arrays that the blocks point to. It has its full size from the start and must
    // outlive the call to group_trips.
    std::vector<std::vector<int32_t>> times(size_t(videos.size()));
    for (int i = 0; i < videos.size(); ++i) {
        const VideoSpan &v = videos[i];
        MovieBlock &b = table[size_t(i)];
        b.duration = v.duration;
        b.totalDist = 1.5;
        if (v.first <= v.last) {
            times[size_t(i)] = {v.first, (v.first + v.last) / 2, v.last};
            b.time = times[size_t(i)].data();
            b.nPoints = 3;
        } else {
            // A block with no points whose array is there: its entry -1 must never be read.
            times[size_t(i)] = {v.first};
            b.time = times[size_t(i)].data();
            b.nPoints = 0;
        }
    }
    QStringList got;
    for (const TripRow &t : group_trips(table.data(), int(table.size()), gap)) {
        got << QStringLiteral("%1+%2:%3").arg(t.first).arg(t.count).arg(t.seconds);
        // Every video adds its 1.5 km, also one without points.
        QCOMPARE(t.distanceKm, 1.5 * t.count);
        // The first trip has no video before it. In these rows the video before each later trip
        // has points, so its last time can be read.
        if (t.first > 0)
            QCOMPARE(t.gapSeconds, table[size_t(t.first)].time[0]
                                       - table[size_t(t.first - 1)].time[table[size_t(t.first - 1)].nPoints - 1]);
    }
    QCOMPARE(got.join(QLatin1Char(' ')), expected);
    QVERIFY(group_trips(table.data(), 0, gap).isEmpty());
}

// Six bands of equal width lie between the shortest and the longest trip. For 60 to 660 seconds
// each is 100 wide and includes its upper end, so 160 is still band 0 and 400 lies in band 3. When
// all trips are equally long the width is 0 and the band must be 0.
void TstControlCenterRows::bands_data()
{
    QTest::addColumn<double>("seconds");
    QTest::addColumn<double>("shortest");
    QTest::addColumn<double>("longest");
    QTest::addColumn<int>("band");
    QTest::newRow("all equal") << 300.0 << 300.0 << 300.0 << 0;
    QTest::newRow("shortest") << 60.0 << 60.0 << 660.0 << 0;
    QTest::newRow("on the first boundary takes the lower band") << 160.0 << 60.0 << 660.0 << 0;
    QTest::newRow("just above it") << 160.5 << 60.0 << 660.0 << 1;
    QTest::newRow("middle") << 400.0 << 60.0 << 660.0 << 3;
    QTest::newRow("longest") << 660.0 << 60.0 << 660.0 << 5;
    // shortest + 6 * step rounds below longest here.
    QTest::newRow("longest past the rounded top")
        << 121.44124491189123 << 21.183221555842735 << 121.44124491189123 << 5;
}

void TstControlCenterRows::bands()
{
    QFETCH(double, seconds);
    QFETCH(double, shortest);
    QFETCH(double, longest);
    QFETCH(int, band);
    QCOMPARE(trip_band(seconds, shortest, longest), band);
}

void TstControlCenterRows::video_row_texts()
{
    // The size is divided by 1024 and then by 1000: 1024000 bytes give exactly 1.00.
    QCOMPARE(video_size_text(1024000), QStringLiteral("1.00 MB "));
    QCOMPARE(video_size_text(1536000000), QStringLiteral("1500.00 MB "));
    // The number fills three characters from the left, so 100 touches the unit and 65 is followed
    // by a space. A negative speed shows dashes in the same width.
    QCOMPARE(top_speed_text(100.0, 1.0, 1), QStringLiteral("100km/h"));
    QCOMPARE(top_speed_text(65.0 / 0.621371, 0.621371, 0), QStringLiteral("65 mph"));
    QCOMPARE(top_speed_text(-1000.0, 0.621371, 0), QStringLiteral("---mph"));
    // 3725.9 seconds are 1 hour, 2 minutes and 5.9 seconds, and the fraction is dropped.
    QCOMPARE(hms_text(3725.9f), QStringLiteral("01:02:05"));
    QCOMPARE(hms_text(0.0f), QStringLiteral("00:00:00"));
    QCOMPARE(trip_video_count_text(1), QStringLiteral("1 video  "));
    QCOMPARE(trip_video_count_text(4), QStringLiteral("4 videos"));
}

void TstControlCenterRows::integrity_tooltip_lists_findings_in_order()
{
    // Bit 0 selects message 1 and bit 2 message 3, so 0x5 lists these two and leaves out message
    // 2.
    const QString html = integrity_tooltip_html(0x5);
    QVERIFY(html.startsWith(QStringLiteral("<html><head/><body><li> \u2022 ")));
    QVERIFY(html.endsWith(QStringLiteral("<br></body></html>")));
    // The messages are searched for in escaped form, as they must appear inside HTML. A missing
    // one gives -1 and fails the order checks below.
    const int first = html.indexOf(integrity_message(1).toHtmlEscaped());
    const int third = html.indexOf(integrity_message(3).toHtmlEscaped());
    QVERIFY(first > 0);
    QVERIFY(third > first);
    QVERIFY(!html.contains(integrity_message(2).toHtmlEscaped()));
    QCOMPARE(html.count(QStringLiteral("<li>")), 2);
    QCOMPARE(integrity_tooltip_html(0), QStringLiteral("<html><head/><body></body></html>"));
}

void TstControlCenterRows::count_texts()
{
    QCOMPARE(video_count_text(1), QStringLiteral("1 Video"));
    QCOMPARE(video_count_text(0), QStringLiteral("0 Videos"));
    QCOMPARE(trip_count_text(1), QStringLiteral("1 Trip"));
    QCOMPARE(trip_count_text(3), QStringLiteral("3 Trips"));
    QCOMPARE(geotag_count_text(0), QStringLiteral("0 Geotags"));
    QCOMPARE(geotag_count_text(1), QStringLiteral("1 Geotag"));
    QCOMPARE(geotag_count_text(2), QStringLiteral("2 Geotags"));
}

void TstControlCenterRows::route_distance_between_points_data()
{
    QTest::addColumn<int>("blockA");
    QTest::addColumn<int>("pointA");
    QTest::addColumn<int>("blockB");
    QTest::addColumn<int>("pointB");
    QTest::addColumn<double>("km");
    // Four blocks of 10 points, 0.5 km apart (4.5 km each); block 2 is disabled.
    QTest::newRow("same block") << 1 << 2 << 1 << 8 << 3.0;
    QTest::newRow("same block, other order") << 1 << 8 << 1 << 2 << 3.0;
    QTest::newRow("same point") << 0 << 4 << 0 << 4 << 0.0;
    // From point 8 to the end of block 1 is 0.5 km, block 2 is skipped, and point 2 of block 3 is
    // 1.0 km in.
    QTest::newRow("across a disabled block") << 1 << 8 << 3 << 2 << 0.5 + 1.0;
    // The ends are given in reverse order. Nothing is left of block 0 after point 9, block 1
    // counts in full with 4.5 km, and block 3 adds 1.0.
    QTest::newRow("across an enabled block") << 3 << 2 << 0 << 9 << 0.0 + 4.5 + 1.0;
    // Being disabled only removes a block that lies between the two ends. As an end itself, block
    // 2 adds its whole 4.5 km.
    QTest::newRow("disabled end block counts") << 2 << 0 << 3 << 0 << 4.5;
    QTest::newRow("no track point (imported)") << 1 << 2 << -1 << -1 << -1.0;
    QTest::newRow("point beyond the block") << 1 << 10 << 1 << 2 << -1.0;
    QTest::newRow("block beyond the load") << 4 << 0 << 1 << 2 << -1.0;
}

void TstControlCenterRows::route_distance_between_points()
{
    QFETCH(int, blockA);
    QFETCH(int, pointA);
    QFETCH(int, blockB);
    QFETCH(int, pointB);
    QFETCH(double, km);
    reset_movie_blocks(1.0);
    nBlocks = 4;
    for (int b = 0; b < 4; ++b) {
        blocks[b].nPoints = 10;
        for (int p = 0; p < 10; ++p)
            blocks[b].cumDist[p] = 0.5 * p;
        blocks[b].totalDist = 4.5;
    }
    blocks[2].enabled = false;
    // Gives block 4 valid points, so only the check against nBlocks can reject it.
    blocks[4].nPoints = 10; // outside the load all the same
    QCOMPARE(route_distance(blockA, pointA, blockB, pointB), km);
}

void TstControlCenterRows::line_of_sight()
{
    QCOMPARE(line_of_sight_km(48.1, 11.5, 48.1, 11.5, false, 0, 0), 0.0);
    // The place is the same, so the whole kilometre comes from the 1000 m difference in altitude.
    QCOMPARE(line_of_sight_km(48.1, 11.5, 48.1, 11.5, true, 500.0, 1500.0), 1.0);
    // One degree of longitude on the equator.
    QVERIFY(qAbs(line_of_sight_km(0, 0, 0, 1, false, 0, 0) - 6378.137 * M_PI / 180.0) < 1e-9);
}

void TstControlCenterRows::distance_texts()
{
    QCOMPARE(geotag_distance_text(QStringLiteral("LOS"), 0.0, 1.0, 1), QStringLiteral("LOS: 0.000 km"));
    QCOMPARE(geotag_distance_text(QStringLiteral("Route"), 10.0, 0.621371, 0), QStringLiteral("Route: 6.214 mi"));
    // The -1 that route_distance returns for "no route" must show as dashes, not as a negative
    // length.
    QCOMPARE(geotag_distance_text(QStringLiteral("Route"), -1.0, 1.0, 1), QStringLiteral("Route: --- km"));
}

// The index counts from 0, so removing 2 takes out the title "3". Removing 4 then takes out the
// last one, "6", after which index 4 equals the count and must be ignored.
void TstControlCenterRows::removing_a_geotag_moves_the_later_ones_down()
{
    nGeotags = 6;
    for (int i = 0; i < 6; ++i)
        geotags[i].title = QString::number(i + 1);
    remove_geotag(2);
    QCOMPARE(nGeotags, 5);
    QStringList titles;
    for (int i = 0; i < nGeotags; ++i)
        titles << geotags[i].title;
    QCOMPARE(titles.join(QLatin1Char(',')), QStringLiteral("1,2,4,5,6"));
    remove_geotag(4);
    remove_geotag(4); // no longer in use: nothing happens
    QCOMPARE(nGeotags, 4);
    QCOMPARE(geotags[3].title, QStringLiteral("5"));
}

QTEST_GUILESS_MAIN(TstControlCenterRows)
#include "tst_control_center_rows.moc"
