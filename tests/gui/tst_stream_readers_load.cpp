// Folders of the text-tail, side-file, shifted-text and transport-stream cameras load end to end
// through the main window: ffmpeg-made clips carrying the camera's GPS data (appended packets,
// a trailing box, a side file), recognised by the probe chain and played with their points.

#include "binary_fixtures.h"
#include "cache_folder.h"
#include "configuration.h"
#include "loaded_window_fixture.h"
#include "mainwindow.h"
#include "nmea_fixtures.h"
#include "shared_tables.h"
#include "static_tables.h"
#include "test_clips.h"
#include "ts_fixtures.h"
#include "window_pointers.h"

#include <QMediaPlayer>
#include <QtEndian>
#include <QtTest>
#include <QtWidgets>

#include <memory>

namespace {

// Each test makes a clip, adds GPS data in one camera's form, sets the file's time and passes the
// folder to load_and_check. That helper loads it and checks the resulting block and the playback.
// rmc and gga supply the NMEA text, while append and append_free_box put bytes behind the clip.
// The window, the block arrays and boxTexts are shared by the tests, so init clears the recorded
// boxes before each one.
constexpr int kClipSeconds = 4;
const QDateTime kStart(QDate(2021, 5, 13), QTime(8, 59, 56), Qt::UTC);

// A clip of kClipSeconds in the given container ("mp4", "mov", "mpegts").
bool make_clip(const QString &path, const QString &format)
{
    return make_test_clip(path, kClipSeconds, QStringLiteral("testsrc"), false, format);
}

bool append(const QString &path, const QByteArray &bytes)
{
    // A short write counts as failure. The file is closed when f goes out of scope, before the
    // caller goes on to load the clip.
    QFile f(path);
    return f.open(QIODevice::Append) && f.write(bytes) == bytes.size();
}

// Appends a top-level "free" box of size bytes whose payload holds the pieces (offsets counted
// from the box's start); the rest stays a hole.
bool append_free_box(const QString &path, int64_t size, const QVector<FilePiece> &pieces)
{
    // ReadWrite keeps the clip's bytes, where WriteOnly alone would truncate them. The file is
    // first extended to the box's full size, and the pieces are then written into the hole, which
    // reads as zeros. Offsets below 8 would overwrite the header, and a piece must end within size
    // or the file would outgrow its box.
    QFile f(path);
    if (!f.open(QIODevice::ReadWrite))
        return false;
    const int64_t at = f.size();
    if (!f.resize(at + size) || !f.seek(at) || f.write(be32(uint32_t(size)) + "free") != 8)
        return false;
    for (const FilePiece &p : pieces)
        if (!f.seek(at + p.offset) || f.write(p.bytes) != p.bytes.size())
            return false;
    return true;
}

// The second serves as time offset and as a latitude digit: 3 gives 4807.030. It must stay a
// single digit, because 10 would give 4807.0100, which lies south of second 9. The checksum helper
// replaces the 00 placeholder.
QByteArray rmc(int second)
{
    const QDateTime t = kStart.addSecs(second);
    return with_nmea_checksum("$GPRMC," + QLocale::c().toString(t, "HHmmss").toLatin1() + ".00,A,4807.0"
                              + QByteArray::number(second) + "0,N,01131.000,E,022.4,084.4,"
                              + QLocale::c().toString(t, "ddMMyy").toLatin1() + ",003.1,W*00\r\n");
}

// The latitude here is deliberately not that of rmc: 4807.038 against 4807.000 at second 0, about
// 0.0006 degrees apart. With the tolerance of 0.00001 in load_and_check, a test can tell which
// sentence gave the position.
QByteArray gga(int second)
{
    return with_nmea_checksum("$GPGGA," + QLocale::c().toString(kStart.addSecs(second), "HHmmss").toLatin1()
                              + ".00,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*00\r\n");
}

const double kLat = 48.0 + 7.0 / 60.0;

} // namespace

class StreamReadersLoadTest : public LoadedWindowFixture
{
    Q_OBJECT

private:
    // Held as a member so that the time zone set in initTestCase, before the window opens, stays
    // in force through all the tests.
    std::unique_ptr<TimeZoneOverride> zone;

    QString folder(const QString &name)
    {
        const QString f = root.filePath(name);
        return QDir().mkpath(f) ? f : QString();
    }

    // Loads the folder and checks its one video: its points, the first latitude, playback.
    void load_and_check(const QString &path, int points, double firstLat)
    {
        window->load_folder(path);
        QCOMPARE(nBlocks, 1);
        QCOMPARE(blocks[0].nPoints, points);
        QVERIFY2(qAbs(blocks[0].lat[0] - firstLat) < 1e-5, qPrintable(QString::number(blocks[0].lat[0], 'f', 7)));
        QVERIFY(window->findChild<QLabel *>("noGpsLoadedLabel")->text().isEmpty());
        // The player changes state asynchronously. These macros run the event loop until the
        // condition holds or the timeout expires, and a position past 500 ms shows that playback
        // really advances.
        QTRY_VERIFY_WITH_TIMEOUT(window->front_player()->state() == QMediaPlayer::PlayingState, kPlayerPatienceMs);
        QTRY_VERIFY_WITH_TIMEOUT(window->front_player()->position() > 500, kPlayerPatienceMs);
        QVERIFY2(boxes_besides_player_wait().isEmpty(), qPrintable(boxes_besides_player_wait().join('\n')));
    }

private slots:
    void initTestCase()
    {
        zone = std::make_unique<TimeZoneOverride>("UTC0");
        QVERIFY(prepare_settings());
        QVERIFY(open_window(SavedAvSettings::Leave));
    }

    void cleanupTestCase() { close_window(); }

    void init() { boxTexts.clear(); }

    void transport_stream_with_gps_packets()
    {
        const QString f = folder("ts");
        const QString clip = f + "/20210513085956_000001.TS";
        QVERIFY(make_clip(clip, "mpegts"));
        // Transport stream packets are 188 bytes long. The clip must end on a packet boundary, or
        // the packets appended next would be out of step with the ones before them.
        QCOMPARE(QFileInfo(clip).size() % 188, qint64(0));
        QVERIFY(append(clip, ts_stream(VIOFO_A119G_V3_TS, ts_records(kStart, kClipSeconds + 1))));
        // Set after the append, because writing changes the modification time. The clip then ends
        // at 09:00:00, four seconds after its first fix.
        QVERIFY(set_file_time(clip, kStart.addSecs(kClipSeconds)));
        load_and_check(f, kClipSeconds + 1, kLat);
        QCOMPARE(blocks[0].time[0], int32_t(kStart.toSecsSinceEpoch()));
    }

    void info_side_file()
    {
        const QString f = folder("sidecar");
        const QString clip = f + "/FILE0001.MP4";
        QVERIFY(make_clip(clip, "mp4"));
        QByteArray text;
        for (int k = 0; k <= kClipSeconds; ++k)
            text += QLocale::c().toString(kStart.addSecs(k), "yyyyMMdd_HH:mm:ss").toLatin1() + ".000,48.1"
                    + QByteArray::number(k) + ", 11.5, 520, 9, 0, 63.2, 0, 0.01, 0.98, -0.02\r\n";
        // The name differs from FILE0001.MP4 in case, so the load must pair the two without regard
        // to it.
        QFile info(f + "/file0001.INFO");
        QVERIFY(info.open(QIODevice::WriteOnly) && info.write(text) == text.size());
        // Closing flushes the buffered text to disk before the window reads the file.
        info.close();
        QVERIFY(set_file_time(clip, kStart.addSecs(kClipSeconds)));
        load_and_check(f, kClipSeconds + 1, 48.10);
        QVERIFY(blocks[0].hasGforce && blocks[0].hasSats);
    }

    void gpgga_tail()
    {
        // The tail beyond the first 30,000,000 bytes, as in a camera's long recording.
        const QString f = folder("gpgga");
        const QString clip = f + "/FILE0001.MP4";
        QVERIFY(make_clip(clip, "mp4"));
        QByteArray tail;
        // Each second has a GGA and an RMC sentence but must become one point. The altitude of
        // 545.4 can come from GGA alone, and kLat matches the RMC position.
        for (int k = 0; k <= kClipSeconds; ++k)
            tail += gga(k) + rmc(k);
        tail += "\r\n";
        const int64_t box = 32000000;
        // Offset box - tail.size() makes the text end on the last byte of the box, and so of the
        // file.
        QVERIFY(append_free_box(clip, box, {{box - tail.size(), tail}}));
        QVERIFY(set_file_time(clip, kStart.addSecs(kClipSeconds)));
        load_and_check(f, kClipSeconds + 1, kLat);
        QCOMPARE(blocks[0].alt[0], 545.4);
    }

    void gps_information_tail()
    {
        const QString f = folder("information");
        const QString clip = f + "/FILE0001.MP4";
        QVERIFY(make_clip(clip, "mp4"));
        QVector<FilePiece> pieces;
        const int64_t box = 3100000; // 300 title starts per 1,024,000 bytes: up to 899 from the end
        const int64_t title = box - 700;
        pieces.append({title, "GPS INFORMATION"});
        // Each record is 75 bytes in a slot of 132, and the rest of the slot stays zero. The last
        // one starts 24 + 4 * 132 = 552 bytes after the title and ends at 627, inside the 700
        // bytes left in the box.
        for (int k = 0; k <= kClipSeconds; ++k)
            pieces.append({title + 24 + 132 * k,
                           QLocale::c().toString(kStart.addSecs(k), "yyyy/MM/dd HH:mm:ss").toLatin1() + " N:37.12345"
                               + QByteArray::number(k) + " W:122.123456 45 km/h x:0.01 y:-0.02 z:1.01\n"});
        QVERIFY(append_free_box(clip, box, pieces));
        QVERIFY(set_file_time(clip, kStart.addSecs(kClipSeconds)));
        load_and_check(f, kClipSeconds + 1, 37.123450);
    }

    void shifted_rmc_mov()
    {
        const QString f = folder("shifted");
        const QString clip = f + "/CLIP0001.MOV";
        QVERIFY(make_clip(clip, "mov"));
        QVector<FilePiece> pieces;
        for (int k = 0; k <= kClipSeconds; ++k) {
            QByteArray s = rmc(k);
            // The shift is applied after the checksum was computed, so the text verifies once
            // shifted back. It covers the line end too: '$' (36) becomes '9' (57).
            for (char &c : s)
                c = char(uchar(c) + 21);
            // The sentences lie 1000 bytes apart from offset 6,000,000 of the box, with zeros
            // between them.
            pieces.append({6000000 + 1000 * k, s});
        }
        QVERIFY(append_free_box(clip, 16000000, pieces));
        QVERIFY(set_file_time(clip, kStart.addSecs(kClipSeconds)));
        load_and_check(f, kClipSeconds + 1, kLat);
    }
};

QTEST_MAIN(StreamReadersLoadTest)
#include "tst_stream_readers_load.moc"
