// Scrambled RMC sentences in the video's subtitle stream: the two published frames, the line
// rules (marker, "*", the two time forms, the year rule, hemispheres), repeated seconds within
// and across videos, the limits, the cache, the probe's window, and a real MP4 with three
// streams made by ffmpeg, read directly and through the program's probe chain.

#include "cache_folder.h"
#include "cached_loads.h"
#include "configuration.h"
#include "loaded_videos.h"
#include "private_temp.h"
#include "probe_chain.h"
#include "scrambled_subtitle_reader.h"
#include "scripted_progress.h"
#include "shared_tables.h"
#include "subtitle_extraction.h"
#include "temp_tree.h"
#include "test_clips.h"

#include <QtTest>

#include <cstring>

#include <memory>

namespace {

// Seconds since 1970 in UTC, narrowed to int32_t so that QCOMPARE sees the same type on both sides
// when it is held against a point's time.
int32_t utc(int y, int mo, int d, int h, int mi, int s)
{
    return int32_t(QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::UTC).toSecsSinceEpoch());
}

// The tests' own conversion of an NMEA degrees-and-minutes number: 5359.4172 is 53 degrees and
// 59.4172 minutes, 53 + 59.4172 / 60 = 53.990286667. The hemisphere is the caller's to apply, by
// negating the result.
double ddmm(double v)
{
    // Truncates, since 53.594172 must give 53 degrees; rounding would give 54 and negative
    // minutes.
    const int d = int(v / 100);
    return d + (v - 100 * d) / 60.0;
}

// The camera's side of the substitution: each character that the alphabet holds becomes the
// code of its entry; any other ("*", digits after it, "~") is written as it is.
QByteArray scramble(const QByteArray &plain)
{
    QByteArray out = plain;
    for (char &c : out) {
        // strchr also finds the terminating NUL of the alphabet, so a NUL byte would be taken for
        // an entry one past the last; the test on c in the next line keeps it unchanged.
        const char *at = std::strchr(kScrambledSubtitleAlphabet, c);
        if (c != '\0' && at)
            c = char(kScrambledSubtitleFirstCode + (at - kScrambledSubtitleAlphabet));
    }
    return out;
}

// The NMEA checksum: XOR of the bytes after "$", as two upper-case hex digits. The sentence must
// come without its "*", because the loop runs to the end. kQuestionSentence gives "59".
QByteArray checksum(const QByteArray &sentence)
{
    char x = 0;
    for (int i = 1; i < sentence.size(); ++i)
        x ^= sentence[i];
    // The pad keeps a value below 16 at two digits, 7 becoming "07"; uchar keeps a byte above 127
    // from turning into a negative number.
    return QByteArray::number(uchar(x), 16).toUpper().rightJustified(2, '0');
}

// A subtitle line as the camera writes it: G-sensor text and the sentence scrambled, then the
// checksum of `written` and "~".
QByteArray frame(const QByteArray &sentence, const QByteArray &written)
{
    // `sentence` and `written` differ only where a test wants a checksum that does not match. The
    // star, the digits and "~" are added after scrambling, so they stay readable.
    return scramble("X0000.2340Y-000.0720Z0000.9900G0001.0400" + sentence) + '*' + checksum(written) + '~';
}

QByteArray frame(const QByteArray &sentence)
{
    return frame(sentence, sentence);
}

// The frame of a sentence one digit of which changed after its checksum was written: the
// latitude 53 degrees becomes 58, five degrees (555 km) further north.
QByteArray changed_digit_frame(const QByteArray &sentence)
{
    // Works only on a sentence that holds "5359.", as rmc() gives by default. With another
    // latitude nothing is replaced and the frame comes out valid.
    QByteArray changed = sentence;
    changed.replace("5359.", "5859.");
    return frame(changed, sentence);
}

// Returns the sentence without "*" and checksum, which frame() adds. `lat` and `lon` each carry
// their hemisphere letter, so one argument fills two fields. The speed is fixed at 001.7 knots,
// which is why the tests can expect 1.7 * 1.852 for every sentence made here.
QByteArray rmc(const QByteArray &time, const QByteArray &date = "220314", const QByteArray &lat = "5359.4172,N",
               const QByteArray &lon = "00106.4700,W", const char *status = "A")
{
    return "$GPRMC," + time + "," + status + "," + lat + "," + lon + ",001.7,332.73," + date + ",000.0,A";
}

// A SubRip entry as the extraction writes it.
QByteArray entry(int number, const QByteArray &text)
{
    // The remainder keeps the seconds to one digit so that the time line stays well formed: entry
    // 12 runs from 00:00:02,000 to 00:00:02,900. Entry times therefore repeat every ten entries,
    // which does no harm because the expected times are those of the sentences.
    return QByteArray::number(number) + "\r\n00:00:0" + QByteArray::number(number % 10) + ",000 --> 00:00:0"
           + QByteArray::number(number % 10) + ",900\r\n" + text + "\r\n\r\n";
}

// Entries are numbered from 1. An empty list returns a null array, which load() takes as a video
// without a text file.
QByteArray srt(const QList<QByteArray> &lines)
{
    QByteArray out;
    for (int i = 0; i < lines.size(); ++i)
        out += entry(i + 1, lines[i]);
    return out;
}

// The frame of reverseengineering.stackexchange.com question 11582 and the one in ExifTool's
// notes, with the sentences they stand for.
const QByteArray kQuestionFrame = ".+;;;D=;-;6;;;;D;JP;4;;;=D;P?;O;;;=D=L;-HO71G>F=;;;JJF:FNJNBDL=R?F3F;;=;"
                                  "PDLR;;F0F;;=DRFJJ?DRJF??;J=LF;;;D;F:*59~";
// Kept without its checksum, so that checksum() can be run over it and compared with the digits in
// the frame. rmc("100033") builds this same sentence.
const QByteArray kQuestionSentence = "$GPRMC,100033,A,5359.4172,N,00106.4700,W,001.7,332.73,220314,000.0,A";
const QByteArray kExifToolFrame = ".;;;;D?JL;6+;;;D;R?;4;;;;DBB;;O;;;=D;L;;HO71G>F;-?=J-F:FNJJ;DPP-JF3F;;PL=D"
                                  "BRLBF0F;=?DNF-RD-PF;N;?=JF;;?D=F:*6F~";
// Its course, 87.86, is a character shorter than the 332.73 of the other sentence, so the pair
// also shows that fields are not found at fixed offsets.
const QByteArray kExifToolSentence = "$GPRMC,082138,A,5330.6683,N,00641.9749,W,012.5,87.86,050213,002.1,A";

} // namespace

// The tests share global state with the reader: `blocks` holds the loaded videos and their points,
// `config` and `cacheFolder` steer the cache, and `probe_index` picks the video to probe. init()
// resets the cache settings and the folder; load() or load_video_names() must fill the blocks
// before a test reads them.
class TestScrambledSubtitleReader : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void publishedFrames_data();
    void publishedFrames();
    void lines_data();
    void lines();
    void repeatedSecondsStoreOnePoint_data();
    void repeatedSecondsStoreOnePoint();
    void changedDigitsGiveNoPoints();
    void lineLimits_data();
    void lineLimits();
    void blockHoldsAtMostMaxPoints();
    void writesOnlyTimePositionAndSpeed();
    void missingTextLeavesNoPoints();
    void cacheOnlyForBlocksRead();
    void cacheHoldsWhatEachVideoAloneGives();
    void probeWindow_data();
    void probeWindow();
    void realMp4WithThreeStreams();

private:
    // Video "V<i>.MP4"'s extraction gives texts[i] (a null text: no file); the blocks are those
    // videos in order, or the ones named in `only`. Returns the streams asked for.
    QVector<int> load(const QList<QByteArray> &texts, int n = -1, QStringList only = {})
    {
        // Index i of `names` belongs to texts[i]. The videos of all texts are created even when
        // `only` loads some of them. A failed setup returns {-1}, a stream number that no test
        // expects.
        QStringList names;
        for (int i = 0; i < texts.size(); ++i) {
            names << QStringLiteral("V%1.MP4").arg(i);
            // A video of its own size and date, which its cache file is named after.
            const QString video = "v/" + names.last();
            // An existing video is left alone: a second load() in one test must find the same size
            // and date, or the cache file of the first load would no longer match.
            if (!QFile::exists(tree_->path(video)) && !tree_->write(video, names.last().toLatin1()))
                return {-1};
        }
        if (!only.isEmpty())
            names = only;
        if (!load_video_names(tree_->dir("v"), names))
            return {-1};
        // Fills the point arrays with a value no reader would produce, before the reader runs.
        // Whatever still holds -555 afterwards was not written by it.
        for (int i = 0; i < names.size(); ++i)
            mark_points(i, -555.0);
        QVector<int> asked;
        // A plain pointer, since the lambda captures by value and a unique_ptr cannot be copied.
        // It stays valid because tree_ is not replaced while the load runs.
        TempTree *tree = tree_.get();
        // Takes the place of the extraction from the video: it notes the stream asked for and
        // leaves the prepared text at the path it hands back.
        const auto extract = [&texts, &asked, tree](const QFileInfo &video, int stream, QString *path) {
            asked.append(stream);
            // The number comes from the file name, "V12.MP4" giving 12, because with `only` a
            // video's place in the load differs from its index in `texts`.
            const int i = video.fileName().mid(1, video.fileName().indexOf('.') - 1).toInt();
            *path = tree->path(QStringLiteral("srt/") + subtitle_file_name(video.fileName()));
            // Without this, a text written by an earlier load would still be there for a video
            // that should have none.
            QFile::remove(*path);
            if (!texts[i].isNull())
                tree->write(QStringLiteral("srt/") + subtitle_file_name(video.fileName()), texts[i]);
            // Reports success even when no file was written, so the reader has to cope with a
            // missing text itself.
            return true;
        };
        ScriptedProgress progress;
        // A negative n means every named video; 0 is passed on as it is, for the test that loads
        // none.
        load_gps_data_scrambled_nmea(progress, n < 0 ? names.size() : n, extract);
        // One entry per extraction, so its length also tells how many videos were not taken from
        // the cache.
        return asked;
    }

    std::unique_ptr<TempTree> tree_;
};

// Qt Test runs this before each test function and before each data row, so no row sees the videos,
// texts or cache files of another.
void TestScrambledSubtitleReader::init()
{
    tree_ = std::make_unique<TempTree>();
    QVERIFY(tree_->make({"cache/", "srt/"}));
    cacheFolder = tree_->path("cache");
    // `config` is global and cacheOnlyForBlocksRead() switches the cache on; without this reset
    // the tests after it could be answered from cache files.
    config.useCache = false;
}

void TestScrambledSubtitleReader::publishedFrames_data()
{
    QTest::addColumn<QByteArray>("scrambled");
    QTest::addColumn<QByteArray>("sentence");
    QTest::addColumn<int>("time");
    QTest::addColumn<double>("lat");
    QTest::addColumn<double>("lon");
    QTest::addColumn<float>("speed");
    // 5359.4172 N is 53 + 59.4172 / 60, and 00106.4700 W is -(1 + 6.47 / 60). The speed goes from
    // 1.7 knots to 3.1484 km/h, multiplied in double and then rounded to float.
    QTest::newRow("question 11582") << kQuestionFrame << kQuestionSentence << utc(2014, 3, 22, 10, 0, 33)
                                    << 53.990286667 << -1.107833333 << float(1.7f * 1.852);
    // 5330.6683 N is 53 + 30.6683 / 60 and 00641.9749 W is -(6 + 41.9749 / 60); 12.5 knots are
    // 23.15 km/h.
    QTest::newRow("ExifTool") << kExifToolFrame << kExifToolSentence << utc(2013, 2, 5, 8, 21, 38) << 53.511138333
                              << -6.699581667 << float(12.5f * 1.852);
}

void TestScrambledSubtitleReader::publishedFrames()
{
    QFETCH(QByteArray, scrambled);
    QFETCH(QByteArray, sentence);
    QFETCH(int, time);
    QFETCH(double, lat);
    QFETCH(double, lon);
    QFETCH(float, speed);

    const QByteArray plain = unscramble_marked_text(scrambled);
    // The sentence comes with the camera's checksum as written, which agrees with the sentence
    // the alphabet gives.
    QCOMPARE(plain, sentence + scrambled.mid(scrambled.indexOf('*'), 3));
    // Ties the tests' own checksum() to the published digits, "59" and "6F", before other tests
    // build frames with it.
    QCOMPARE(checksum(sentence), scrambled.mid(scrambled.indexOf('*') + 1, 2));
    // Compared from the marker on, because frame() puts its own fixed G-sensor text in front.
    // Agreement here shows that the frames made for the other tests are written as the published
    // ones are.
    QCOMPARE(frame(sentence).mid(frame(sentence).indexOf(kScrambledSubtitleMarker)),
             scrambled.mid(scrambled.indexOf(kScrambledSubtitleMarker)));

    const QVector<GpsPoint> fixes = parse_unscrambled_line(plain);
    // QCOMPARE leaves the function on failure, so fixes[0] is not read from an empty vector.
    QCOMPARE(fixes.size(), 1);
    QCOMPARE(fixes[0].time, time);
    QVERIFY2(qAbs(fixes[0].lat - lat) < 1e-8, qPrintable(QString::number(fixes[0].lat, 'f', 10)));
    QVERIFY2(qAbs(fixes[0].lon - lon) < 1e-8, qPrintable(QString::number(fixes[0].lon, 'f', 10)));
    QCOMPARE(fixes[0].speed, speed);

    // The same frame once more through the whole reader, as the only entry of a video's text, to
    // show that the block stores what parsing the line gave.
    load({srt({scrambled})});
    QCOMPARE(blocks[0].nPoints, 1);
    QCOMPARE(blocks[0].time[0], time);
    QCOMPARE(blocks[0].lat[0], fixes[0].lat);
    QCOMPARE(blocks[0].speed[0], speed);
}

// One subtitle line through unscrambling and the RMC expression.
void TestScrambledSubtitleReader::lines_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QVector<int>>("times"); // one per point
    QTest::addColumn<double>("lat");         // of the first point
    QTest::addColumn<double>("lon");

    const int t = utc(2014, 3, 22, 10, 0, 33);
    // The same day and time in another year, for the rows that try the two-digit year.
    const auto year = [](int y) { return QVector<int>{utc(y, 3, 22, 10, 0, 33)}; };
    const double lat = ddmm(5359.4172), lon = -ddmm(106.47);
    QTest::newRow("whole second") << frame(rmc("100033")) << QVector<int>{t} << lat << lon;
    QTest::newRow("fraction of a second") << frame(rmc("100033.50")) << QVector<int>{t} << lat << lon;
    // The fraction is cut off, not rounded: 33.999 stays second 33.
    QTest::newRow("three-digit fraction") << frame(rmc("100033.999")) << QVector<int>{t} << lat << lon;
    QTest::newRow("year 37") << frame(rmc("100033", "220337")) << year(2037) << lat << lon;
    // The century changes between 37 and 38. A time in March 2038 would not fit int32_t, which
    // ends on 19 January 2038.
    QTest::newRow("year 38") << frame(rmc("100033", "220338")) << year(1938) << lat << lon;
    QTest::newRow("year 99") << frame(rmc("100033", "220399")) << year(1999) << lat << lon;
    // An impossible date does not cost the point: it keeps its position and gets time 0.
    QTest::newRow("month 13 keeps the position, time 0")
        << frame(rmc("100033", "221314")) << QVector<int>{0} << lat << lon;
    // 4717.11437 S is -(47 + 17.11437 / 60) = -47.2852395. East and the five-digit minutes differ
    // from the other rows.
    QTest::newRow("south and east") << frame(rmc("083559", "091202", "4717.11437,S", "00833.91522,E"))
                                    << QVector<int>{utc(2002, 12, 9, 8, 35, 59)} << -47.2852395 << ddmm(833.91522);
    QTest::newRow("the marker twice: read to the first star")
        << frame(rmc("100033")) + frame(rmc("100034")) << QVector<int>{t} << lat << lon;
    // The checksum covers the second sentence only, the one next to the star, and still both
    // sentences give a point, a second apart.
    QTest::newRow("two sentences before the star: both")
        << scramble(rmc("100033") + rmc("100034")) + "*" + checksum(rmc("100034")) + "~" << QVector<int>{t, t + 1}
        << lat << lon;
    QTest::newRow("a changed digit in the latitude")
        << changed_digit_frame(rmc("100033")) << QVector<int>{} << 0.0 << 0.0;
    // The checksum belongs to second 33 and the sentence says 34. The position is intact, yet the
    // line is refused whole.
    QTest::newRow("a changed digit in the time")
        << frame(rmc("100034"), rmc("100033")) << QVector<int>{} << 0.0 << 0.0;
    // Cut right after the star. A missing checksum is no mismatch, so the sentence counts.
    QTest::newRow("no checksum after the star: read")
        << frame(rmc("100033")).left(frame(rmc("100033")).indexOf('*') + 1) << QVector<int>{t} << lat << lon;
    QTest::newRow("text before the marker ignored")
        << "<font>" + frame(rmc("100033")) << QVector<int>{t} << lat << lon;
    // "59" is the right checksum of this sentence, so it is the missing marker alone that leaves
    // it unread.
    QTest::newRow("no marker: a plain sentence") << rmc("100033") + "*59" << QVector<int>{} << 0.0 << 0.0;
    QTest::newRow("no marker: subtitle time line")
        << QByteArray("00:00:01,000 --> 00:00:01,900") << QVector<int>{} << 0.0 << 0.0;
    QTest::newRow("no star") << frame(rmc("100033")).replace('*', '#') << QVector<int>{} << 0.0 << 0.0;
    // The star has to be looked for after the marker; one before it does not end the sentence.
    QTest::newRow("star before the marker only")
        << "*" + frame(rmc("100033")).replace('*', '#') << QVector<int>{} << 0.0 << 0.0;
    QTest::newRow("status V") << frame(rmc("100033", "220314", "5359.4172,N", "00106.4700,W", "V"))
                              << QVector<int>{} << 0.0 << 0.0;
    // frame() takes the checksum after the hemisphere letter is gone, so the checksum agrees and
    // it is the form of the sentence that rules it out.
    QTest::newRow("damaged sentence") << frame(rmc("100033").replace(",N,", ",,")) << QVector<int>{} << 0.0 << 0.0;
    // 400 nines exceed the range of a double. The latitude becomes 0 while time and longitude are
    // kept.
    QTest::newRow("position too long to hold reads 0")
        << frame(rmc("100033", "220314", QByteArray(400, '9') + ",N")) << QVector<int>{t} << 0.0 << lon;
}

void TestScrambledSubtitleReader::lines()
{
    QFETCH(QByteArray, line);
    QFETCH(QVector<int>, times);
    QFETCH(double, lat);
    QFETCH(double, lon);

    // Calls the two steps directly, without the reader, so the rule on repeated seconds and the
    // line limit play no part here.
    const QVector<GpsPoint> fixes = parse_unscrambled_line(unscramble_marked_text(line));
    QCOMPARE(fixes.size(), times.size());
    for (int k = 0; k < fixes.size(); ++k)
        QCOMPARE(fixes[k].time, times[k]);
    // Rows that expect no point carry 0.0 as filler for the position, which is not looked at.
    if (!fixes.isEmpty()) {
        QVERIFY2(qAbs(fixes[0].lat - lat) < 1e-7, qPrintable(QString::number(fixes[0].lat, 'f', 9)));
        QVERIFY2(qAbs(fixes[0].lon - lon) < 1e-7, qPrintable(QString::number(fixes[0].lon, 'f', 9)));
        QCOMPARE(fixes[0].speed, float(1.7f * 1.852));
    }
}

// Lines in the videos of one load (one list per video) and the seconds stored per video.
void TestScrambledSubtitleReader::repeatedSecondsStoreOnePoint_data()
{
    QTest::addColumn<QList<QList<QByteArray>>>("videos");
    QTest::addColumn<QList<QList<int>>>("seconds");

    // Two-digit seconds of one minute: at(1) holds 100001. The sentences of different seconds
    // share one position, so only the time can tell them apart.
    const auto at = [](int s) { return frame(rmc("1000" + QByteArray::number(s).rightJustified(2, '0'))); };
    const auto at_fraction = [](int s) {
        return frame(rmc("1000" + QByteArray::number(s).rightJustified(2, '0') + ".50"));
    };
    QTest::newRow("two entries of one sentence")
        << QList<QList<QByteArray>>{{at(1), at(1), at(2)}} << QList<QList<int>>{{1, 2}};
    // 100001.50 is read as second 1, the same as 100001, and is dropped as a repeat.
    QTest::newRow("whole and fractional second alike")
        << QList<QList<QByteArray>>{{at(1), at_fraction(1), at_fraction(2)}} << QList<QList<int>>{{1, 2}};
    // A second is compared with the last one kept, not with all earlier ones, so a return to 1
    // after 2 is stored again.
    QTest::newRow("only the last kept counts")
        << QList<QList<QByteArray>>{{at(1), at(2), at(1)}} << QList<QList<int>>{{1, 2, 1}};
    // Neither plain text nor a sentence of status V stores a point or resets the last kept second.
    QTest::newRow("unmarked lines between repeats change nothing")
        << QList<QList<QByteArray>>{{at(1), "hello",
                                     frame(rmc("100001", "220314", "5359.4172,N", "00106.4700,W", "V")), at(1)}}
        << QList<QList<int>>{{1}};
    QTest::newRow("runs on into the next video")
        << QList<QList<QByteArray>>{{at(1), at(2)}, {at(2), at(3)}} << QList<QList<int>>{{1, 2}, {3}};
    // The empty list becomes a video without a text file. The last kept second, 2, passes over it
    // and still suppresses the 2 that opens the third video.
    QTest::newRow("over a video without text")
        << QList<QList<QByteArray>>{{at(1), at(2)}, {}, {at(2), at(3)}} << QList<QList<int>>{{1, 2}, {}, {3}};
    // The second line ends on 2, the second last kept, so it is dropped whole, its 1 included. The
    // third line ends on 3, so it is stored whole, its 2 included, which gives 2, 2, 3.
    QTest::newRow("a line of two sentences compares its last")
        << QList<QList<QByteArray>>{{at(2), scramble(rmc("100001") + rmc("100002")) + "*" + checksum(rmc("100002")),
                                     scramble(rmc("100002") + rmc("100003")) + "*" + checksum(rmc("100003"))}}
        << QList<QList<int>>{{2, 2, 3}};
}

void TestScrambledSubtitleReader::repeatedSecondsStoreOnePoint()
{
    QFETCH(QList<QList<QByteArray>>, videos);
    QFETCH(QList<QList<int>>, seconds);

    QList<QByteArray> texts;
    for (const QList<QByteArray> &lines : videos)
        texts << (lines.isEmpty() ? QByteArray() : srt(lines));
    load(texts);
    for (int i = 0; i < seconds.size(); ++i) {
        // The count comes first, so the loop below reads only points that were stored.
        QCOMPARE(blocks[i].nPoints, seconds[i].size());
        for (int k = 0; k < seconds[i].size(); ++k)
            QCOMPARE(blocks[i].time[k], utc(2014, 3, 22, 10, 0, seconds[i][k]));
    }
}

// Two sentences among five had a digit changed after their checksums were written: the track
// holds the other three, none of them 555 km off.
void TestScrambledSubtitleReader::changedDigitsGiveNoPoints()
{
    // Gives the bare sentence, unlike the helpers of the same name elsewhere, because some of them
    // go through changed_digit_frame().
    const auto at = [](int s) { return rmc("1000" + QByteArray::number(s).rightJustified(2, '0')); };
    load({srt({frame(at(1)), changed_digit_frame(at(2)), frame(at(3)), changed_digit_frame(at(4)), frame(at(5))})});
    const MovieBlock &b = blocks[0];
    QCOMPARE(b.nPoints, 3);
    for (int k = 0; k < 3; ++k) {
        // Seconds 2 and 4 are the changed ones, so k = 0, 1, 2 must give 1, 3, 5.
        QCOMPARE(b.time[k], utc(2014, 3, 22, 10, 0, 1 + 2 * k));
        QVERIFY2(qAbs(b.lat[k] - ddmm(5359.4172)) < 1e-7, qPrintable(QString::number(b.lat[k], 'f', 7)));
    }
}

// How much of a line is read: up to its first NUL byte and at most 2,047 bytes; the rest of a
// longer line is no line of its own.
void TestScrambledSubtitleReader::lineLimits_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<int>("points");

    const QByteArray f = frame(rmc("100033"));
    const int sentenceEnd = f.indexOf('*');
    // sentenceEnd is the star's index within the frame. This many spaces move it to index 2,046,
    // the last byte read. The checksum falls outside, and a line without one still counts.
    QTest::newRow("star is byte 2,047") << QByteArray(kMaxScrambledLineBytes - sentenceEnd - 1, ' ') + f << 1;
    // One more space puts the star on the first byte not read, so the sentence has no end.
    QTest::newRow("star is byte 2,048") << QByteArray(kMaxScrambledLineBytes - sentenceEnd, ' ') + f << 0;
    QTest::newRow("sentence after 2,047 bytes") << QByteArray(5000, ' ') + f << 0;
    QTest::newRow("CR LF ends") << f + "\r" << 1;
    QByteArray cut = f;
    // The NUL falls between the marker and the star: the marker is read, but the line stops before
    // its star.
    cut[f.indexOf(kScrambledSubtitleMarker) + 10] = '\0';
    QTest::newRow("NUL inside the sentence") << cut << 0;
    // The length is given because a "\0" literal alone would make an empty array. The text after
    // the NUL is ignored, and the sentence before it is complete.
    QTest::newRow("NUL after the star") << f + QByteArray("\0", 1) + "x" << 1;
}

void TestScrambledSubtitleReader::lineLimits()
{
    QFETCH(QByteArray, line);
    QFETCH(int, points);
    // Written by hand with bare line feeds instead of through entry(), so that a CR is present
    // only where the row brings its own.
    load({"1\n00:00:01,000 --> 00:00:01,900\n" + line + "\n\n"});
    QCOMPARE(blocks[0].nPoints, points);
}

void TestScrambledSubtitleReader::blockHoldsAtMostMaxPoints()
{
    QList<QByteArray> lines;
    // Each line is one second later than the one before, so the repeat rule drops none and only
    // the limit can shorten the track.
    for (int k = 0; k < kMaxPoints + 5; ++k) {
        const QTime t = QTime(0, 0).addSecs(k);
        lines << frame(rmc(QLocale::c().toString(t, QStringLiteral("hhmmss")).toLatin1()));
    }
    // The second video goes on from the first one's last point.
    load({srt(lines), srt({frame(rmc("235959"))})});
    QCOMPARE(blocks[0].nPoints, kMaxPoints);
    // Counting from 00:00:00, 01:06:39 is second 3,999: the last point kept is the 4,000th, and
    // the five extra lines are gone.
    QCOMPARE(blocks[0].time[kMaxPoints - 1], utc(2014, 3, 22, 1, 6, 39));
    QVERIFY(blocks[0].cutAtMaxPoints);
    // The limit is per video: a full first block neither stops the second one nor passes its flag
    // on.
    QCOMPARE(blocks[1].nPoints, 1);
    QVERIFY(!blocks[1].cutAtMaxPoints);
}

void TestScrambledSubtitleReader::writesOnlyTimePositionAndSpeed()
{
    load({srt({frame(rmc("100033")), frame(rmc("100034"))})});
    const MovieBlock &b = blocks[0];
    QCOMPARE(b.nPoints, 2);
    // Still the mark that load() set, which proves that the reader left distance, bearing,
    // altitude and G-force alone.
    QCOMPARE(b.dist[1], -555.0);
    QCOMPARE(b.bearing[1], -555.0);
    QCOMPARE(b.alt[0], -555.0);
    QCOMPARE(b.gforceX[0], -555.0f);
    QCOMPARE(b.totalDist, 0.0);
    QVERIFY(!b.hasAlt && !b.hasSats && !b.hasHdop && !b.hasGforce);
    QCOMPARE(b.gpsFile.fileName(), QStringLiteral("V0.nmea.srt"));
}

void TestScrambledSubtitleReader::missingTextLeavesNoPoints()
{
    const QVector<int> asked = load({QByteArray(), srt({frame(rmc("100033"))})});
    // Stream 2 is asked for in both videos; the first one yielding no text does not stop the load.
    QCOMPARE(asked, (QVector<int>{2, 2}));
    QCOMPARE(blocks[0].nPoints, 0);
    // The block names its text file even though none was written.
    QCOMPARE(blocks[0].gpsFile.fileName(), QStringLiteral("V0.nmea.srt"));
    QCOMPARE(blocks[1].nPoints, 1);
}

void TestScrambledSubtitleReader::cacheOnlyForBlocksRead()
{
    // Has to be set before the loads below. The three texts are the cases that matter: a valid
    // point, no file at all, and a file without a sentence.
    config.useCache = true;
    const QList<QByteArray> texts{srt({frame(rmc("100033"))}), QByteArray(), srt({"no sentence"})};
    // No video: nothing is extracted, nothing cached.
    QCOMPARE(load(texts, 0), QVector<int>{});
    QVERIFY(QDir(cacheFolder).entryList(QDir::Files).isEmpty());

    QCOMPARE(load(texts), (QVector<int>{2, 2, 2}));
    const QString cached = QFileInfo(cache_file_name(kGpsCacheKind, blocks[0].movieFile)).fileName();
    // Exactly one file, the first video's: neither the missing text nor the one without a sentence
    // leaves an empty result in the cache.
    QCOMPARE(QDir(cacheFolder).entryList(QDir::Files), QStringList{cached});

    // The next load takes that video from its cache and extracts the others only.
    QCOMPARE(load(texts), (QVector<int>{2, 2}));
    QCOMPARE(blocks[0].nPoints, 1);
    QCOMPARE(blocks[0].time[0], utc(2014, 3, 22, 10, 0, 33));
}

void TestScrambledSubtitleReader::cacheHoldsWhatEachVideoAloneGives()
{
    const auto at = [](int s) { return frame(rmc("1000" + QByteArray::number(s).rightJustified(2, '0'))); };
    // V1 begins with the second V0 ended on: with V0 before it, V1 does not store it again.
    const QList<QByteArray> texts{srt({at(1), at(2)}), srt({at(2), at(3)})};
    // The same videos are loaded together and alone, in varying order, because a cached result
    // must not depend on which video came before it.
    const QStringList pair{"V0.MP4", "V1.MP4"};
    // One load of the given videos, reduced to the times stored for each of them. `texts` is found
    // by file name, so V1 alone still gets its own text.
    const TimedLoad timed = [&](const QStringList &videos) {
        load(texts, -1, videos);
        return loaded_times(videos.size());
    };
    QString differs = cached_loads_differ(timed, {pair, {"V0.MP4"}, {"V1.MP4"}, pair});
    QVERIFY2(differs.isEmpty(), qPrintable(differs));
    // V1 alone gives seconds 2 and 3, but after V0 only 3. Its cache must hold both, with the
    // repeat removed again when the pair is loaded.
    differs = cached_loads_differ(timed, {{"V1.MP4"}, pair});
    QVERIFY2(differs.isEmpty(), qPrintable(differs));
    // One file per video, whatever combination it was loaded in.
    QCOMPARE(QDir(cacheFolder).entryList({"*.cache"}, QDir::Files).size(), 2);
    QCOMPARE(blocks[1].nPoints, 1);
    QCOMPARE(blocks[1].time[0], utc(2014, 3, 22, 10, 0, 3));
}

void TestScrambledSubtitleReader::probeWindow_data()
{
    QTest::addColumn<qint64>("markerAt"); // -1: no marker
    QTest::addColumn<qint64>("size");
    QTest::addColumn<bool>("found");
    QTest::newRow("empty file") << qint64(-1) << qint64(0) << false;
    QTest::newRow("no marker") << qint64(-1) << qint64(5000) << false;
    // Only a position above 0 counts as found, so a marker on the first byte does not.
    QTest::newRow("at byte 0 counts as none") << qint64(0) << qint64(5000) << false;
    QTest::newRow("at byte 1") << qint64(1) << qint64(5000) << true;
    // 2,090,000 is past 2,000,000 and still found, while 2,097,152 in the next row is not.
    // Together they fix where the last stretch read ends.
    QTest::newRow("in the stretch that crosses 2,000,000") << qint64(2090000) << qint64(3000000) << true;
    QTest::newRow("beyond that stretch") << qint64(2097152) << qint64(3000000) << false;
}

void TestScrambledSubtitleReader::probeWindow()
{
    QFETCH(qint64, markerAt);
    QFETCH(qint64, size);
    QFETCH(bool, found);
    {
        // The inner braces close the file before the probe opens it; otherwise the marker could
        // still sit in the write buffer.
        QFile f(tree_->path("v/P.MP4"));
        QVERIFY(tree_->make({"v/"}));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Gives the file its full length without writing it, so the marker is the only text put
        // into it.
        QVERIFY(f.resize(size));
        if (markerAt >= 0) {
            QVERIFY(f.seek(markerAt));
            f.write(kScrambledSubtitleMarker);
        }
    }
    QVERIFY(load_video_names(tree_->dir("v"), {"P.MP4"}));
    probe_index = 0;
    QCOMPARE(probe_scrambled_marker(nullptr), found);
    // The block still names the video after it is deleted, so the probe meets a path that does not
    // open and must answer false.
    QVERIFY(QFile::remove(tree_->path("v/P.MP4")));
    QVERIFY(!probe_scrambled_marker(nullptr)); // a video that cannot be opened
}

void TestScrambledSubtitleReader::realMp4WithThreeStreams()
{
    QVERIFY(tree_->make({"v/"}));
    // The first two frames both stand for 10:00:33 and give one point; with 34.50 read as 34, and
    // 36, four lines make three points.
    const QList<QByteArray> frames{kQuestionFrame, frame(rmc("100033")), frame(rmc("100034.50")),
                                   frame(rmc("100036", "220314", "4717.11437,S", "00833.91522,E"))};
    QStringList lines;
    for (const QByteArray &f : frames)
        lines << QString::fromLatin1(f);
    QVERIFY2(make_subtitle_clip(tree_->path("v/FILE0001.MP4"), 6, lines), "ffmpeg is needed to make the test video");
    QVERIFY(make_test_clip(tree_->path("v/FILE0002.MP4"), 6));
    // Keeps the whole file inside the stretch the probe reads, wherever ffmpeg placed the subtitle
    // text.
    QVERIFY(QFileInfo(tree_->path("v/FILE0001.MP4")).size() < 2000000);
    // Shared by the direct reading and the one through the chain. A failed comparison leaves only
    // this lambda, but Qt Test still records the test as failed.
    const auto check = [&]() {
        QCOMPARE(blocks[0].nPoints, 3);
        QCOMPARE(blocks[0].time[0], utc(2014, 3, 22, 10, 0, 33));
        QCOMPARE(blocks[0].time[1], utc(2014, 3, 22, 10, 0, 34));
        QVERIFY(qAbs(blocks[0].lat[2] + 47.2852395) < 1e-7);
        QVERIFY(qAbs(blocks[0].lon[2] - ddmm(833.91522)) < 1e-9);
        QCOMPARE(blocks[0].speed[2], float(1.7f * 1.852));
        QCOMPARE(blocks[0].gpsFile.fileName(), QStringLiteral("FILE0001.nmea.srt"));
        // A text left by an earlier run for a video of that name is not this video's.
        QCOMPARE(blocks[1].nPoints, 0);
    };
    // Puts a valid sentence where the extracted text of FILE0002 would lie. That video has no
    // subtitle stream, so a point in its block could only come from this leftover. It is planted
    // before each of the two readings.
    const auto plant_stale_text = [&]() {
        QFile f(private_temp_file(subtitle_file_name("FILE0002.MP4")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(srt({frame(rmc("100040"))}));
    };

    plant_stale_text();
    QVERIFY(load_video_names(tree_->dir("v"), {"FILE0001.MP4", "FILE0002.MP4"}));
    ScriptedProgress progress;
    load_gps_data_scrambled_nmea(progress, 2);
    check();
    // A video without a subtitle stream is passed over without a warning.
    QVERIFY(progress.warnings.isEmpty());

    // The program's chain: the probe video is the first (the second has no subtitle stream).
    plant_stale_text();
    QVERIFY(load_video_names(tree_->dir("v"), {"FILE0001.MP4", "FILE0002.MP4"}));
    probe_index = 0;
    QVERIFY(probe_scrambled_marker(nullptr));
    ScriptedProgress chainProgress;
    // The chain's own row for this camera answers, and its reader reads the scrambled lines.
    const ProbeChain &chain = camera_probe_chain();
    const int row = run_probe_chain(chain, nullptr, chainProgress, 2);
    // Checked before the row is used as an index below, where a value outside the chain would read
    // past its rows.
    QVERIFY(row >= 0 && row < int(chain.rows.size()));
    // Identifies the row by its probe function instead of its number, so adding or moving rows in
    // the chain does not break the test.
    QVERIFY(chain.rows[size_t(row)].probe == &answer_of<probe_scrambled_marker>);
    check();
}

// Supplies a main() that runs the slots without a GUI. The .moc include has to follow because the
// Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestScrambledSubtitleReader)
#include "tst_scrambled_subtitle_reader.moc"
