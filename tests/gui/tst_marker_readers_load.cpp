// Folders of the PNDM, DashCam MetaData, marker-record and GPSDATA cameras load end to end
// through the main window: a clip made with ffmpeg carrying the camera's records, no side
// file, the probe chain picks the reader, the points reach the blocks and the GPS cache.

#include "binary_fixtures.h"
#include "cache_folder.h"
#include "configuration.h"
#include "loaded_window_fixture.h"
#include "mainwindow.h"
#include "marker_fixtures.h"
#include "shared_tables.h"
#include "test_clips.h"

#include <QtTest>
#include <QtWidgets>

#include <cmath>
#include <memory>

namespace {

// Builds one folder per camera format and loads it through the window's command-line entry.
// make_folder writes the clip and its records and hands back the point count and the latitude
// expected for point 1. folderLoads then compares these with the shared blocks, the GPS cache and
// the message boxes recorded in boxTexts. The one window serves all rows, so each row has a folder
// of its own and clears boxTexts before loading.
constexpr int kClipSeconds = 4;
// Fixes stand at both ends of the clip: seconds 0 to 4 of a 4-second video make five.
constexpr int kFixes = 5;
const QDateTime kStart(QDate(2023, 4, 15), QTime(8, 30, 0), Qt::UTC);

qint64 file_size(const QString &path)
{
    return QFileInfo(path).size();
}

// Appends the camera's bytes as a "free" box after the clip's last box; payload(base) gets the
// offset at which it will start.
bool append_box(const QString &path, const std::function<QByteArray(int64_t base)> &payload)
{
    // The 8 bytes are the box header, a 4-byte size and a 4-byte type. A file of 1000 bytes gives
    // base 1008. The size must be read before appending, since payloads with absolute offsets are
    // built from it.
    const int64_t base = file_size(path) + 8;
    return append_to_file(path, box("free", payload(base)));
}

} // namespace

class MarkerReadersLoadTest : public LoadedWindowFixture
{
    Q_OBJECT

private:
    // One clip in a folder of its own, with the camera's records added by make; the latitude
    // that point 1 must have.
    bool make_folder(const QString &reader, QString *folder, double *lat1, int *points)
    {
        *folder = root.filePath(reader);
        const QString clip = *folder + "/CLIP0001.MP4";
        if (!QDir().mkpath(*folder))
            return false;
        *points = kFixes;
        // This format's helper writes the whole video itself, so the branch returns before
        // make_test_clip. Its samples sit at 0.5, 1.5, 2.5 and 3.5 s, hence four points instead of
        // five.
        if (reader == "garmin") {
            *points = kClipSeconds;
            QVector<PndmSample> samples;
            for (int k = 0; k < kClipSeconds; ++k)
                samples.append({0.5 + k, 25, 48.0 + 0.0001 * k, 11.0});
            *lat1 = 48.0001;
            return make_pndm_video(clip, kClipSeconds, samples, 10000001);
        }
        if (!make_test_clip(clip, kClipSeconds, "testsrc", false))
            return false;
        if (reader == "vantrue") {
            QVector<MetadataRecord> records;
            for (int k = 0; k < kFixes; ++k) {
                MetadataRecord r;
                r.time = kStart.addSecs(k);
                // The last field counts hundredths of an arc second. For k = 1, 100 / 6000 adds
                // 0.016667 minutes, so the latitude is 48 + 30.016667 / 60 = 48.500278.
                r.latDeg = 48, r.latMin = 30, r.latHundredths = 100 * k;
                r.lonDeg = 11, r.lonMin = 30;
                r.speedKmh = 100;
                records.append(r);
            }
            *lat1 = 48.0 + (30.0 + 100 / 6000.0) / 60.0;
            return append_box(clip, [&](int64_t base) { return metadata_track(records, base); });
        }
        if (reader == "nextbase") {
            QByteArray junk;
            for (int k = 0; k < kFixes; ++k)
                junk += nextbase302g_record(kStart.addSecs(k), 4807.0f + 0.01f * k, 'N', 1131.5f, 'E', 40.0f);
            *lat1 = 48.0 + double(4807.0f + 0.01f - 4800.0f) / 60.0;
            return append_box(clip, [&](int64_t) { return junk; });
        }
        if (reader == "70mai") {
            QVector<SeventyMaiRecord> run;
            // Degrees and minutes are packed as an integer with three decimals of a minute:
            // 4830010 is 48 degrees 30.010 minutes, or 48.500167 degrees.
            for (uint32_t k = 0; k < uint32_t(kFixes); ++k)
                run.append({k, 60000, 'N', 4830000 + 10 * k, 'E', 1130000});
            *lat1 = 48.0 + 30.01 / 60.0;
            return append_box(clip, [&](int64_t) { return seventymai_run(run); });
        }
        if (reader == "aitg") {
            QByteArray records;
            for (int k = 0; k < kFixes; ++k)
                records += aitg_record(kStart.addSecs(k), 4807.0 + 0.01 * k, 1131.5, 20);
            *lat1 = 48.0 + 7.01 / 60.0;
            return append_box(clip, [&](int64_t) { return records; });
        }
        if (reader == "miofive") {
            QVector<QByteArray> texts;
            for (int k = 0; k < kFixes; ++k)
                texts.append(gpsdata_text(kStart.addSecs(k), 'N', 4807.0 + 0.01 * k, 'E', 1131.5, 20.0));
            *lat1 = 48.0 + 7.01 / 60.0;
            // The camera's table lies in the first 1,000,000 bytes of a longer file.
            return append_box(clip, [&](int64_t base) { return gpsdata_box_and_records(texts, base); })
                   && append_to_file(clip, box("free", QByteArray(1000000, '\0')));
        }
        if (reader == "kingslim") {
            QByteArray records;
            for (int k = 0; k < kFixes; ++k)
                records += kingslim_record(kStart.addSecs(k), 'N', 4807.0f + 0.01f * k, 'E', 1131.5f, 20.0f);
            *lat1 = 48.0 + double(4807.0f + 0.01f - 4800.0f) / 60.0;
            return append_box(clip, [&](int64_t) { return records; });
        }
        // A reader name without a branch ends here, so a row added to folderLoads_data without its
        // fixture fails at once.
        return false;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(prepare_settings());
        QVERIFY(open_window(SavedAvSettings::Apply));
    }

    void cleanupTestCase() { close_window(); }

    void folderLoads_data()
    {
        QTest::addColumn<QString>("reader");
        for (const char *reader : {"garmin", "vantrue", "nextbase", "70mai", "aitg", "miofive", "kingslim"})
            QTest::newRow(reader) << QString(reader);
    }

    void folderLoads()
    {
        QFETCH(QString, reader);
        QString folder;
        double lat1 = 0.0;
        int points = 0;
        QVERIFY2(make_folder(reader, &folder, &lat1, &points), "the clip could not be made");
        boxTexts.clear();
        window->process_command_line({"korvane", "--input=" + folder});
        QCOMPARE(nBlocks, 1);
        const MovieBlock &b = blocks[0];
        // The count is checked first: a failed QCOMPARE leaves the test, so lat[1] is not read
        // from a track that is too short.
        QCOMPARE(b.nPoints, points);
        // Point 1 is compared because its latitude has a fractional step, which shows a wrong
        // scale or unit that the round value of point 0 could hide.
        QVERIFY2(std::fabs(b.lat[1] - lat1) < 1e-6, qPrintable(QString::number(b.lat[1], 'f', 9)));
        QVERIFY(b.lon[0] > 11.0 && b.lon[0] < 11.6);
        QVERIFY(QFile::exists(cache_file_name(kGpsCacheKind, b.movieFile)));
        QVERIFY(window->findChild<QLabel *>("noGpsLoadedLabel")->text().isEmpty());
        QVERIFY2(boxes_besides_player_wait().isEmpty(), qPrintable(boxes_besides_player_wait().join('\n')));
    }
};

QTEST_MAIN(MarkerReadersLoadTest)
#include "tst_marker_readers_load.moc"
