// A folder of GoPro videos loads end to end through the command line: two ffmpeg clips, each
// with a GPMF telemetry track added as a GoPro camera writes it, recognised by the probe chain
// and read into per-second points anchored to the file dates, heights corrected by the geoid,
// kept in the GPS cache, and played.

#include "binary_fixtures.h"
#include "cache_folder.h"
#include "configuration.h"
#include "geoid.h"
#include "gopro_fixtures.h"
#include "gps_cache.h"
#include "loaded_window_fixture.h"
#include "mainwindow.h"
#include "shared_tables.h"
#include "test_clips.h"

#include <QtTest>
#include <QtWidgets>

#include <cmath>
#include <memory>

namespace {

constexpr int kClipSeconds = 4;
constexpr int kSamplesPerSecond = 18;
const QDateTime firstClipEnd(QDate(2022, 9, 17), QTime(16, 30, 4), Qt::UTC);

// Fix k of clip i: latitude 46.5 + (i * 10 + k) / 10000, longitude 7.25, 1500 m above the
// ellipsoid plus k, 12.5 m/s.
GpsFix fix_of(int clip, int second)
{
    return GpsFix{46.5 + (clip * 10 + second) / 10000.0, 7.25, 1500.0 + second, 12.0, 12.5};
}

// One payload a second, each with a second's GPS5 samples (all at the second's fix).
QVector<QByteArray> telemetry(int clip)
{
    QVector<QByteArray> payloads;
    for (int s = 0; s < kClipSeconds; ++s)
        payloads.append(gopro_payload(gps5_stream(QVector<GpsFix>(kSamplesPerSecond, fix_of(clip, s)))));
    return payloads;
}

} // namespace

class GoProLoadTest : public LoadedWindowFixture
{
    Q_OBJECT

private:
private slots:
    void initTestCase()
    {
        QVERIFY(prepare_settings());
        QVERIFY(open_window(SavedAvSettings::Apply));
    }

    void cleanupTestCase() { close_window(); }

    void gopro_folder_loads_through_the_chain()
    {
        const QString folder = root.filePath("gopro");
        QVERIFY(QDir().mkpath(folder));
        for (int i = 0; i < 2; ++i) {
            const QString path = QString("%1/GX01000%2.MP4").arg(folder).arg(i + 1);
            QVERIFY(make_test_clip(path, kClipSeconds, "testsrc", false));
            QVERIFY(add_gpmd_track(path, telemetry(i), 1000, 1000));
            // The camera closes the file when the last second has been written.
            QVERIFY(set_file_time(path, firstClipEnd.addSecs(kClipSeconds * i).toLocalTime()));
        }
        QVERIFY(geoidAvailable);
        window->process_command_line({"korvane", "--input=" + folder});
        QCOMPARE(nBlocks, 2);
        for (int i = 0; i < 2; ++i) {
            const MovieBlock &b = blocks[i];
            QCOMPARE(b.movieFile.fileName(), QString("GX01000%1.MP4").arg(i + 1));
            QCOMPARE(b.nPoints, kClipSeconds);
            QVERIFY(b.hasAlt);
            // The last second falls on the file date.
            const QDateTime end = firstClipEnd.addSecs(kClipSeconds * i);
            QCOMPARE(b.time[kClipSeconds - 1], int32_t(end.toSecsSinceEpoch()));
            QCOMPARE(b.time[0], int32_t(end.addSecs(1 - kClipSeconds).toSecsSinceEpoch()));
            for (int k = 0; k < kClipSeconds; ++k) {
                const GpsFix f = fix_of(i, k);
                QVERIFY(std::fabs(b.lat[k] - f.lat) < 1e-7);
                QVERIFY(std::fabs(b.lon[k] - f.lon) < 1e-7);
                QVERIFY(std::fabs(b.speed[k] - 45.0f) < 0.01f);
                double correction = 0.0;
                QCOMPARE(geoid_separation(&correction, b.lat[k], b.lon[k]), 1);
                // Above Switzerland the geoid lies some 50 m above the ellipsoid.
                QVERIFY(correction < -40.0 && correction > -60.0);
                QVERIFY(std::fabs(b.geoidCorrection[k] - correction) < 1e-9);
                QVERIFY(std::fabs(b.alt[k] - (f.alt + correction)) < 1e-6);
            }
            QVERIFY(QFile::exists(cache_file_name(kGpsCacheKind, b.movieFile)));
        }
        QTRY_VERIFY_WITH_TIMEOUT(playing_first(), kPlayerPatienceMs);
        QVERIFY2(boxes_besides_player_wait().isEmpty(), qPrintable(boxes_besides_player_wait().join(" / ")));
    }
};

QTEST_MAIN(GoProLoadTest)
#include "tst_gopro_load.moc"
