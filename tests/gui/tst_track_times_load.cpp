// The track a load gives whatever its span, end to end through the main window's command
// line: a 10-s clip made with ffmpeg, its fixes in a side file beside it (NMEA, GPX), in a
// Novatek camera's GPS boxes or in its subtitle stream, analysed and post-processed. A log
// longer than its clip, a time-lapse and a sparse track keep every fix as logged; a run of
// wrong dates (an unset clock, a date that did not roll over at midnight, a stray record) is
// found and mended, whichever side holds more fixes; a gap inside a track adds no filler.

#include "binary_fixtures.h"
#include "gps_postprocess.h"
#include "loaded_window_fixture.h"
#include "mainwindow.h"
#include "nmea_fixtures.h"
#include "shared_tables.h"
#include "test_clips.h"

#include <QLocale>
#include <QtTest>
#include <QtWidgets>

namespace {

constexpr int kClipSeconds = 10;
constexpr qint64 kHalfDay = 12 * 3600;

enum Source { NmeaSideFile, GpxSideFile, NovatekBoxes, SubtitleRmc };

// Fix k of every log: heading north from 48.125 N, 11.5 E at about 80 km/h.
double lat_of(int k)
{
    return 48.125 + 0.0002 * k;
}
constexpr double kLon = 11.5;

const QDateTime kTrueStart(QDate(2023, 7, 15), QTime(8, 30, 12), Qt::UTC);
const QDateTime kUnsetClock(QDate(2016, 1, 1), QTime(0, 0), Qt::UTC);

// count times step seconds apart from start.
QVector<QDateTime> times_from(const QDateTime &start, int count, int step = 1)
{
    QVector<QDateTime> times;
    for (int k = 0; k < count; ++k)
        times.append(start.addSecs(qint64(step) * k));
    return times;
}

QVector<int> identity(int count)
{
    QVector<int> v;
    for (int k = 0; k < count; ++k)
        v.append(k);
    return v;
}

QString text(const QDateTime &t, const char *format)
{
    return QLocale::c().toString(t.toUTC(), QString::fromLatin1(format));
}

// An RMC sentence of fix k at time t, 20 knots; a wrong checksum when damaged.
QByteArray rmc(int k, const QDateTime &t, bool damaged = false)
{
    const double minutes = (lat_of(k) - 48.0) * 60.0;
    QByteArray sentence = nmea_sentence(("GPRMC," + text(t, "HHmmss.000") + ",A,48"
                                         + QString::asprintf("%07.4f", minutes) + ",N,01130.0000,E,20.00,0.0,"
                                         + text(t, "ddMMyy") + ",,,A")
                                            .toLatin1());
    if (damaged)
        sentence.replace(sentence.size() - 2, 2, sentence.endsWith("00") ? "11" : "00");
    return sentence;
}

QByteArray gpx(const QVector<QDateTime> &times)
{
    QByteArray doc = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                     "<gpx version=\"1.1\" creator=\"test\" xmlns=\"http://www.topografix.com/GPX/1/1\">\n"
                     "<trk><trkseg>\n";
    for (int k = 0; k < times.size(); ++k)
        doc += "<trkpt lat=\"" + QByteArray::number(lat_of(k), 'f', 6) + "\" lon=\""
               + QByteArray::number(kLon, 'f', 6) + "\"><time>" + text(times[k], "yyyy-MM-ddTHH:mm:ssZ").toLatin1()
               + "</time></trkpt>\n";
    return doc + "</trkseg></trk>\n</gpx>\n";
}

QVector<NovatekFix> novatek_fixes(const QVector<QDateTime> &times)
{
    QVector<NovatekFix> fixes;
    for (int k = 0; k < times.size(); ++k)
        fixes.append({times[k], float(4800.0 + (lat_of(k) - 48.0) * 60.0), float(1100.0 + (kLon - 11.0) * 60.0)});
    return fixes;
}

bool write_file(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

} // namespace

class TrackTimesLoadTest : public LoadedWindowFixture
{
    Q_OBJECT

private:
    QString clip; // a 10-s clip without GPS, copied for every case
    int folders = 0;

    // A folder with one video whose fixes come from source, the video dated fileDate; its path
    // or "" when it could not be made. Every video has a name of its own, so that no GPS cache
    // file of one case answers for another.
    QString make_case(Source source, const QVector<QDateTime> &times, const QDateTime &fileDate,
                      const QVector<int> &damaged)
    {
        const int n = ++folders;
        const QString folder = root.filePath(QStringLiteral("case%1").arg(n));
        if (!QDir().mkpath(folder))
            return QString();
        const QString stem = source == SubtitleRmc ? text(times.first(), "yyyyMMdd-HHmm")
                                                         + QStringLiteral("_%1").arg(n, 4, 10, QChar('0'))
                                                   : QStringLiteral("FILE%1").arg(n, 4, 10, QChar('0'));
        const QString video = folder + "/" + stem + ".MP4";
        bool made = false;
        switch (source) {
        case NmeaSideFile: {
            QByteArray log;
            for (int k = 0; k < times.size(); ++k)
                log += rmc(k, times[k], damaged.contains(k)) + "\r\n";
            made = QFile::copy(clip, video) && write_file(folder + "/" + stem + ".nmea", log);
            break;
        }
        case GpxSideFile:
            made = QFile::copy(clip, video) && write_file(folder + "/" + stem + ".gpx", gpx(times));
            break;
        case NovatekBoxes:
            made = QFile::copy(clip, video) && add_novatek_fixes(video, novatek_fixes(times));
            break;
        case SubtitleRmc: {
            QStringList lines;
            for (int k = 0; k < times.size(); ++k)
                lines << QString::fromLatin1(rmc(k, times[k]));
            made = make_subtitle_clip(video, kClipSeconds, lines);
            break;
        }
        }
        return made && set_file_time(video, fileDate.toLocalTime()) ? folder : QString();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(prepare_settings());
        clip = root.filePath("clip.mp4");
        QVERIFY(make_test_clip(clip, kClipSeconds, "testsrc", false));
        QVERIFY(open_window(SavedAvSettings::Leave));
    }

    void cleanupTestCase() { close_window(); }

    void trackWhateverItsSpan_data()
    {
        QTest::addColumn<int>("source");
        QTest::addColumn<QVector<QDateTime>>("times"); // of the logged fixes, in the file's order
        QTest::addColumn<QDateTime>("fileDate");       // the video's last-modified time
        QTest::addColumn<QVector<int>>("damaged");     // fixes whose sentence has a wrong checksum
        // Per point of the loaded track, the logged fix it is; -1 for a point whose wrong date
        // was mended from its neighbour.
        QTest::addColumn<QVector<int>>("expected");

        const QVector<QDateTime> second300 = times_from(kTrueStart, 300);
        QTest::newRow("NMEA side file of 300 RMC 1 s apart beside a 10-s clip")
            << int(NmeaSideFile) << second300 << second300[150] << QVector<int>() << identity(300);
        QTest::newRow("300 Novatek records 1 s apart in a 10-s video (one record per real second)")
            << int(NovatekBoxes) << second300 << second300.last() << QVector<int>() << identity(300);
        const QVector<QDateTime> thirty = times_from(kTrueStart, 10, 30);
        QTest::newRow("10 Novatek records 30 s apart, 08:30:12 to 08:34:42")
            << int(NovatekBoxes) << thirty << thirty.last() << QVector<int>() << identity(10);
        // Beyond the arrays' capacity: the reader keeps the first kMaxPoints.
        const QVector<QDateTime> longLog = times_from(kTrueStart, kMaxPoints + 500);
        QTest::newRow("GPX of 4,500 points 1 s apart beside a 10-s clip")
            << int(GpxSideFile) << longLog << longLog[2000] << QVector<int>() << identity(kMaxPoints);

        const QVector<QDateTime> lapse = times_from(kTrueStart, 10, 10);
        QTest::newRow("10 Novatek records 10 s apart, one per second of a time-lapse video")
            << int(NovatekBoxes) << lapse << lapse.last() << QVector<int>() << identity(10);
        // The camera kept logging while the car stood parked.
        const QVector<QDateTime> pause = times_from(kTrueStart, 10) + times_from(kTrueStart.addSecs(3 * 3600), 10);
        QTest::newRow("NMEA side file with a pause of 3 h inside, beside a 10-s clip")
            << int(NmeaSideFile) << pause << pause.last() << QVector<int>() << identity(20);

        const QDateTime fileDate = QDateTime(QDate(2023, 7, 15), QTime(8, 31, 12), Qt::UTC);
        const QVector<QDateTime> fivePlusFive = times_from(kUnsetClock, 5) + times_from(kTrueStart.addSecs(5), 5);
        QTest::newRow("5 Novatek records of an unset clock, then 5 true ones")
            << int(NovatekBoxes) << fivePlusFive << fileDate << QVector<int>()
            << QVector<int>{-1, -1, -1, -1, -1, 5, 6, 7, 8, 9};
        const QVector<QDateTime> sixPlusFour = times_from(kUnsetClock, 6) + times_from(kTrueStart.addSecs(6), 4);
        QTest::newRow("6 Novatek records of an unset clock, then 4 true ones")
            << int(NovatekBoxes) << sixPlusFour << fileDate << QVector<int>()
            << QVector<int>{-1, -1, -1, -1, -1, -1, 6, 7, 8, 9};

        // The date of the sentences after midnight stays that of the day before.
        const QDateTime beforeMidnight(QDate(2021, 5, 13), QTime(23, 59, 55), Qt::UTC);
        const QVector<QDateTime> midnight = times_from(beforeMidnight, 5)
                                            + times_from(beforeMidnight.addSecs(5 - 86400), 5);
        QTest::newRow("subtitle RMC over midnight, the last 5 a day early")
            << int(SubtitleRmc) << midnight << beforeMidnight.addSecs(10) << QVector<int>()
            << QVector<int>{0, 1, 2, 3, 4, -1, -1, -1, -1, -1};

        QVector<QDateTime> stray = times_from(kTrueStart, 10);
        stray[5] = stray[5].addYears(-10);
        QTest::newRow("one Novatek record ten years before the others")
            << int(NovatekBoxes) << stray << stray.last() << QVector<int>()
            << QVector<int>{0, 1, 2, 3, 4, -1, 6, 7, 8, 9};

        // Sentences 6 and 7 dropped for their checksum: the track still starts at the first fix.
        QTest::newRow("NMEA side file of 10 s, two sentences with a wrong checksum: no fillers in front")
            << int(NmeaSideFile) << times_from(kTrueStart, 10) << kTrueStart.addSecs(10) << QVector<int>{5, 6}
            << QVector<int>{0, 1, 2, 3, 4, 7, 8, 9};
    }

    void trackWhateverItsSpan()
    {
        QFETCH(int, source);
        QFETCH(QVector<QDateTime>, times);
        QFETCH(QDateTime, fileDate);
        QFETCH(QVector<int>, damaged);
        QFETCH(QVector<int>, expected);
        boxTexts.clear();
        const QString folder = make_case(Source(source), times, fileDate, damaged);
        QVERIFY(!folder.isEmpty());

        window->process_command_line({"korvane", "--input=" + folder});
        QCOMPARE(nBlocks, 1);
        const MovieBlock &b = blocks[0];
        QVERIFY(qAbs(b.duration - kClipSeconds) < 0.5f);
        QCOMPARE(b.nPoints, expected.size());
        QVERIFY(!(b.integrityFlags & IntegrityFrontFiller));
        QCOMPARE(bool(b.integrityFlags & IntegrityBadTime), expected.contains(-1));

        int firstLogged = 0;
        while (expected[firstLogged] < 0)
            ++firstLogged;
        const qint64 trueTime = times[expected[firstLogged]].toSecsSinceEpoch();
        for (int j = 0; j < expected.size(); ++j) {
            const QString where = QStringLiteral("point %1").arg(j);
            if (j > 0)
                QVERIFY2(b.time[j] >= b.time[j - 1], qPrintable(where));
            const int k = expected[j];
            if (k >= 0) {
                QVERIFY2(b.time[j] == int32_t(times[k].toSecsSinceEpoch()), qPrintable(where));
                QVERIFY2(qAbs(b.lat[j] - lat_of(k)) < 2e-5,
                         qPrintable(where + ": " + QString::number(b.lat[j], 'f', 7)));
                QVERIFY2(qAbs(b.lon[j] - kLon) < 2e-5, qPrintable(where));
                continue;
            }
            // A mended point lies among the true times, where its neighbour stands.
            QVERIFY2(qAbs(b.time[j] - trueTime) < kHalfDay, qPrintable(where));
            // The next point as logged, or after the last one the one before.
            int from = j + 1;
            while (from < expected.size() && expected[from] < 0)
                ++from;
            if (from == expected.size()) {
                from = j - 1;
                while (expected[from] < 0)
                    --from;
            }
            QVERIFY2(b.lat[j] == b.lat[from] && b.lon[j] == b.lon[from], qPrintable(where));
        }
        QVERIFY(window->findChild<QLabel *>("noGpsLoadedLabel")->text().isEmpty());
    }
};

QTEST_MAIN(TrackTimesLoadTest)
#include "tst_track_times_load.moc"
