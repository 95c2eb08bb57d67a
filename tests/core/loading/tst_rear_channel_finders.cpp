// Finding a front video's rear video by the camera's naming scheme, in folders of empty files.

#include "rear_channel_finders.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <time.h>

namespace {

using Finder = bool (*)(const QString &, const QString &, QString *);

// Lets the data tables name a finder by a string, which keeps the rows readable. A name that is
// not in the table gives a null pointer, and findsRearVideo checks for that before calling.
Finder finder_named(const QString &name)
{
    static const QHash<QString, Finder> finders{
        {"y4_md_hms_seq", find_rear_video_y4_md_hms_seq},   {"ymd_hms_suffix", find_rear_video_ymd_hms_suffix},
        {"y4_md_hms_fk", find_rear_video_y4_md_hms_fk},     {"ymd_hms_seq", find_rear_video_ymd_hms_seq},
        {"ymdhms_seq", find_rear_video_ymdhms_seq},         {"y4_md_hms_fr", find_rear_video_y4_md_hms_fr},
        {"y4_md_hms_f", find_rear_video_y4_md_hms_f},       {"ymd_hms_seq6", find_rear_video_ymd_hms_seq6},
        {"yy_hms_seq3", find_rear_video_yy_hms_seq3},       {"y_m_d_hms_a", find_rear_video_y_m_d_hms_a},
        {"ymd_hms_seq4_a", find_rear_video_ymd_hms_seq4_a}, {"yy_hms_seq6_a", find_rear_video_yy_hms_seq6_a},
    };
    return finders.value(name);
}

// Creates an empty file, which is enough because the finders are tested on names alone. The file
// is closed when the local object goes out of scope.
bool touch(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly);
}

} // namespace

class TestRearChannelFinders : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void findsRearVideo_data();
    void findsRearVideo();
    void outputPathWhenNothingFound_data();
    void outputPathWhenNothingFound();
    void wholePathServesAsFrontText();
    void foldersAndResolvedLinksCount();
};

void TestRearChannelFinders::initTestCase()
{
    // Camera clocks do not change for daylight saving: in a zone that does, a shift across
    // the change must neither skip nor repeat an hour.
    qputenv("TZ", "Europe/Berlin");
    // The C library keeps the zone it has already read, so changing the variable is not enough;
    // tzset makes it read TZ again before any finder does date arithmetic.
    tzset();
}

void TestRearChannelFinders::findsRearVideo_data()
{
    QTest::addColumn<QString>("finder");
    QTest::addColumn<QString>("front");
    QTest::addColumn<QStringList>("files"); // the front's folder (the front itself is irrelevant)
    QTest::addColumn<QString>("expected");  // rear file name, empty when none is found

    // The conversions to QString make the streamed types match the columns. An empty expected text
    // becomes the sign for "no rear video".
    auto row = [](const char *tag, const char *finder, const char *front, QStringList files, const char *expected) {
        QTest::newRow(tag) << QString(finder) << QString(front) << files << QString(expected);
    };

    // Year_MonthDay_Time_Sequence with channel letter.
    const char *seq = "y4_md_hms_seq";
    // Most rows of this scheme start from this front: 14:25:30, number 12. The edge rows below fix
    // the search window as 14:25:24 to 14:25:36 and numbers 8 to 16.
    const char *f = "2021_0315_142530_0012A.MP4";
    row("seq: next number at own second", seq, f, {"2021_0315_142530_0013B.MP4"}, "2021_0315_142530_0013B.MP4");
    // The name at the front's own second with number 13 is tried before the window is searched, so
    // it wins over a file at the very first place of the window.
    row("seq: unshifted beats the earliest shift", seq, f,
        {"2021_0315_142524_0008B.MP4", "2021_0315_142530_0013B.MP4"}, "2021_0315_142530_0013B.MP4");
    // Number 12 at the own second is not the name tried first, which would be 13. It is reached
    // only during the window search, and that begins six seconds earlier.
    row("seq: earliest second beats own number", seq, f,
        {"2021_0315_142530_0012B.MP4", "2021_0315_142524_0008B.MP4"}, "2021_0315_142524_0008B.MP4");
    row("seq: lower number first in a second", seq, f,
        {"2021_0315_142527_0015B.MP4", "2021_0315_142527_0010B.MP4"}, "2021_0315_142527_0010B.MP4");
    // Seconds form the outer loop and numbers the inner one: 14:25:27 with the highest number, 16,
    // comes before 14:25:28 with the lowest, 8.
    row("seq: second before number", seq, f, {"2021_0315_142528_0008B.MP4", "2021_0315_142527_0016B.MP4"},
        "2021_0315_142527_0016B.MP4");
    // This is the last candidate of the window, 30 + 6 seconds and 12 + 4. The four rows after it
    // each go one step outside in one direction and must find nothing.
    row("seq: window edge +6 s n+4", seq, f, {"2021_0315_142536_0016B.MP4"}, "2021_0315_142536_0016B.MP4");
    row("seq: -7 s is outside", seq, f, {"2021_0315_142523_0012B.MP4"}, "");
    row("seq: +7 s is outside", seq, f, {"2021_0315_142537_0012B.MP4"}, "");
    row("seq: n+5 is outside", seq, f, {"2021_0315_142530_0017B.MP4"}, "");
    row("seq: n-5 is outside", seq, f, {"2021_0315_142530_0007B.MP4"}, "");
    // Letter case does not count; of two spellings the first in name order is taken.
    row("seq: letters in any case", seq, f, {"2021_0315_142530_0013b.MP4", "2021_0315_142530_0013B.mp4"},
        "2021_0315_142530_0013B.mp4");
    row("seq: PF to PR, extension kept", seq, "2021_0315_142530_0012PF.mp4", {"2021_0315_142530_0013PR.mp4"},
        "2021_0315_142530_0013PR.mp4");
    row("seq: F to R", seq, "2021_0315_142530_0012F.MOV", {"2021_0315_142530_0013R.MOV"},
        "2021_0315_142530_0013R.MOV");
    // The new number is padded to the width of the front's number, so 0099 becomes 0100. In the
    // next row the two-digit 99 has to grow to 100 instead of being cut.
    row("seq: 0099 gives 0100", seq, "2021_0315_142530_0099F.MOV", {"2021_0315_142530_0100R.MOV"},
        "2021_0315_142530_0100R.MOV");
    row("seq: 99 gives 100", seq, "2021_0315_142530_99F.MOV", {"2021_0315_142530_100R.MOV"},
        "2021_0315_142530_100R.MOV");
    // Six seconds back the lowest number is 2 - 4 = -2. It is written with its sign and tried like
    // any other number.
    row("seq: numbers below zero keep their sign", seq, "2021_0315_142530_2A.MP4", {"2021_0315_142524_-2B.MP4"},
        "2021_0315_142524_-2B.MP4");
    // The front is accepted with an underscore where the dot should be, but the rear name is built
    // with a real dot.
    row("seq: any character before the extension", seq, "2021_0315_142530_0012A_MP4",
        {"2021_0315_142530_0013B.MP4"}, "2021_0315_142530_0013B.MP4");
    // The scheme is looked for anywhere in the text. The leading X and the trailing .part are
    // ignored and do not appear in the rear name.
    row("seq: text around the name is not carried", seq, "X2021_0315_142530_0012A.MP4.part",
        {"2021_0315_142530_0013B.MP4"}, "2021_0315_142530_0013B.MP4");
    // 23:59:58 plus three seconds carries through day, month and year, so the date part of the
    // name has to be rebuilt along with the time.
    row("seq: year roll-over", seq, "2021_1231_235958_0005A.MP4", {"2022_0101_000001_0005B.MP4"},
        "2022_0101_000001_0005B.MP4");
    // In Berlin the clock jumps from 02:00 to 03:00 on this night, so 02:00:01 does not exist as
    // local time. Arithmetic in local time would look for 03:00:01 and miss the file.
    row("seq: across the spring change", seq, "2024_0331_015958_0005A.MP4", {"2024_0331_020001_0005B.MP4"},
        "2024_0331_020001_0005B.MP4");
    row("seq: in the hour the zone skips", seq, "2024_0331_023000_0005A.MP4", {"2024_0331_022957_0005B.MP4"},
        "2024_0331_022957_0005B.MP4");
    // The hour from 02:00 to 03:00 occurs twice on this night. Plain clock arithmetic gives
    // 03:00:02 four seconds later, while local time could fall back to 02:00:02.
    row("seq: across the autumn change", seq, "2024_1027_025958_0005A.MP4", {"2024_1027_030002_0005B.MP4"},
        "2024_1027_030002_0005B.MP4");
    // Three seconds before 00:00:02 on 1 March 2020 is still 29 February, because 2020 is a leap
    // year.
    row("seq: leap day", seq, "2020_0301_000002_0005A.MP4", {"2020_0229_235959_0005B.MP4"},
        "2020_0229_235959_0005B.MP4");
    // Both possible readings exist as files here, so the row shows which one is chosen and not
    // merely that something is found.
    row("seq: the camera's clock does not spring forward", seq, "2021_0328_015958_0005A.MP4",
        {"2021_0328_020001_0005B.MP4", "2021_0328_030001_0005B.MP4"}, "2021_0328_020001_0005B.MP4");
    // The unshifted name reuses the digits of the front as text and needs no valid date. Shifting
    // does need one, so the next two rows find nothing even one second away.
    row("seq: 30 February, unshifted found", seq, "2021_0230_142530_0012A.MP4", {"2021_0230_142530_0013B.MP4"},
        "2021_0230_142530_0013B.MP4");
    row("seq: 30 February has no shifts", seq, "2021_0230_142530_0012A.MP4", {"2021_0230_142531_0012B.MP4"}, "");
    row("seq: month 13 has no shifts", seq, "2021_1315_142530_0012A.MP4", {"2021_1315_142531_0012B.MP4"}, "");
    row("seq: other letter does not fit", seq, "2021_0315_142530_0012R.MP4", {"2021_0315_142530_0013B.MP4"}, "");

    // YearMonthDay_Time with a channel suffix and no sequence number.
    const char *sfx = "ymd_hms_suffix";
    row("suffix: _EVT_F", sfx, "20210315_142530_EVT_F.TS", {"20210315_142530_EVT_R.TS"}, "20210315_142530_EVT_R.TS");
    row("suffix: A", sfx, "20210315_142530A.MOV", {"20210315_142530B.MOV"}, "20210315_142530B.MOV");
    // The letter A is known only when it follows the time directly, as in the row above. Both
    // likely rear names are present to show that neither is guessed.
    row("suffix: _A has no rear", sfx, "20210315_142530_A.MP4", {"20210315_142530_B.MP4", "20210315_142530B.MP4"},
        "");
    row("suffix: _FK", sfx, "20210315_142530_FK.MP4", {"20210315_142530_RK.MP4"}, "20210315_142530_RK.MP4");
    // The reverse of the A case: FK has a rear partner only with the underscore before it.
    row("suffix: FK without _ has no rear", sfx, "20210315_142530FK.MP4", {"20210315_142530RK.MP4"}, "");
    row("suffix: _PAKG_F", sfx, "20210315_142530_PAKG_F.MP4", {"20210315_142530_PAKG_R.MP4"},
        "20210315_142530_PAKG_R.MP4");
    row("suffix: earliest second wins", sfx, "20210315_142530F.MP4",
        {"20210315_142532R.MP4", "20210315_142529R.MP4"}, "20210315_142529R.MP4");
    // Six seconds after 23:59:57 is 00:00:03 of the next day, so the last second of the window
    // also has to carry the date.
    row("suffix: midnight", sfx, "20210315_235957_F.MP4", {"20210316_000003_R.MP4"}, "20210316_000003_R.MP4");

    const char *fk = "y4_md_hms_fk";
    row("fk: _FK", fk, "2021_0315_142530_FK.ts", {"2021_0315_142530_RK.ts"}, "2021_0315_142530_RK.ts");
    row("fk: F at +6 s", fk, "2021_0315_142530F.TS", {"2021_0315_142536R.TS"}, "2021_0315_142536R.TS");
    row("fk: _PF has no rear", fk, "2021_0315_142530_PF.mp4", {"2021_0315_142530_PR.mp4"}, "");

    // Sequence number written with five digits unshifted, 4/5/6 digits shifted.
    const char *ys = "ymd_hms_seq";
    // The first name tried has number 12 + 1 in five digits, 00013, whatever width the front used.
    // It wins over a file at the start of the window.
    row("ymdseq: unshifted has five digits", ys, "20210315_142530_0012F.MP4",
        {"20210315_142530_00013R.MP4", "20210315_142524_0008R.MP4"}, "20210315_142530_00013R.MP4");
    // Within a second, number 8 is tried in all its widths before number 9, so the six-digit 8
    // beats the four-digit 9.
    row("ymdseq: widths before next number", ys, "20210315_142530_0012F.MP4",
        {"20210315_142524_0009R.MP4", "20210315_142524_000008R.MP4"}, "20210315_142524_000008R.MP4");
    row("ymdseq: five digits before six", ys, "20210315_142530_0012F.MP4",
        {"20210315_142524_000008R.MP4", "20210315_142524_00008R.MP4"}, "20210315_142524_00008R.MP4");
    row("ymdseq: short front number", ys, "20210315_142530_12A.MOV", {"20210315_142530_00013B.MOV"},
        "20210315_142530_00013B.MOV");

    const char *yc = "ymdhms_seq";
    row("ymdhms: PA", yc, "20210315142530_000012_PA.MP4", {"20210315142530_000013_PB.MP4"},
        "20210315142530_000013_PB.MP4");
    row("ymdhms: no underscore", yc, "20210315142530_12F.TS", {"20210315142530_13R.TS"}, "20210315142530_13R.TS");
    // Three seconds back with number 12 - 2 = 10. The underscore before the channel letter has to
    // be carried into shifted names as well.
    row("ymdhms: underscore kept in shifts", yc, "20210315142530_12_F.MP4", {"20210315142527_10_R.MP4"},
        "20210315142527_10_R.MP4");
    row("ymdhms: 0099 gives 0100", yc, "20210315142530_0099A.MOV", {"20210315142530_0100B.MOV"},
        "20210315142530_0100B.MOV");
    // The rear file is there, but this scheme does not accept a lower-case extension, so the
    // search never starts.
    row("ymdhms: lower-case extension", yc, "20210315142530_12F.mp4", {"20210315142530_13R.mp4"}, "");

    const char *fr = "y4_md_hms_fr";
    row("fr: _FR", fr, "2021_0315_142530_FR.MP4", {"2021_0315_142530_RE.MP4"}, "2021_0315_142530_RE.MP4");
    // The rear two seconds earlier wins over the one a single second later: the window is walked
    // from its start, not outwards from the front's time.
    row("fr: earliest not nearest", fr, "2021_0315_142530_PF.MP4",
        {"2021_0315_142531_PR.MP4", "2021_0315_142528_PR.MP4"}, "2021_0315_142528_PR.MP4");
    row("fr: MOV does not fit", fr, "2021_0315_142530_FR.MOV", {"2021_0315_142530_RE.MOV"}, "");

    const char *ff = "y4_md_hms_f";
    row("f: F", ff, "2021_0315_142530F.MP4", {"2021_0315_142530R.MP4"}, "2021_0315_142530R.MP4");
    row("f: PF", ff, "2021_0315_142530PF.MP4", {"2021_0315_142530PR.MP4"}, "2021_0315_142530PR.MP4");
    row("f: FR", ff, "2021_0315_142530FR.MP4", {"2021_0315_142530RE.MP4"}, "2021_0315_142530RE.MP4");
    // Rear files for both likely letters are present, so the empty result comes from the front's
    // letter and not from a lack of files.
    row("f: A does not fit", ff, "2021_0315_142530A.MP4", {"2021_0315_142530R.MP4", "2021_0315_142530B.MP4"}, "");
    row("f: mp4 does not fit", ff, "2021_0315_142530F.mp4", {"2021_0315_142530R.mp4"}, "");

    // Six-digit sequence, the unshifted name keeps the front's own number.
    const char *s6 = "ymd_hms_seq6";
    // Unlike the first scheme, the unshifted name keeps number 123, so a file numbered 124 at the
    // same second comes second.
    row("seq6: own number beats next", s6, "20210315_142530_000123_FK.TS",
        {"20210315_142530_000124_RK.TS", "20210315_142530_000123_RK.TS"}, "20210315_142530_000123_RK.TS");
    row("seq6: -6 s n-4", s6, "20210315_142530_000123_FK.TS", {"20210315_142524_000119_RK.TS"},
        "20210315_142524_000119_RK.TS");
    // 2 - 4 = -2 is padded to six characters with the sign counted among them, which gives -00002.
    row("seq6: below zero", s6, "20210315_142530_000002F.mp4", {"20210315_142524_-00002R.mp4"},
        "20210315_142524_-00002R.mp4");
    row("seq6: _PF has no rear", s6, "20210315_142530_000123_PF.MP4", {"20210315_142530_000123_PR.MP4"}, "");

    // Two-digit years read as 19yy.
    const char *s3 = "yy_hms_seq3";
    row("seq3: FH", s3, "210315_142530_012_FH.MOV", {"210315_142530_012_RH.MOV"}, "210315_142530_012_RH.MOV");
    row("seq3: FR shifted", s3, "210315_142530_012_FR.mp4", {"210315_142524_008_RE.mp4"},
        "210315_142524_008_RE.mp4");
    row("seq3: FA does not fit", s3, "210315_142530_012_FA.MOV", {"210315_142530_012_RA.MOV"}, "");
    // The year 99 is taken as 1999, and three seconds later it is 2000, written again with two
    // digits as 00.
    row("seq3: year 99 rolls to 00", s3, "991231_235958_010_FH.MP4", {"000101_000001_010_RH.MP4"},
        "000101_000001_010_RH.MP4");
    // Year 00 is taken as 1900, which was not a leap year, so 29 February is an invalid date. The
    // unshifted name is still found because it is copied as text; the next row shows that the
    // shifts are gone.
    row("seq3: 29 Feb 1900, unshifted found", s3, "000229_120000_012_FH.MP4", {"000229_120000_012_RH.MP4"},
        "000229_120000_012_RH.MP4");
    row("seq3: 29 Feb 1900 has no shifts", s3, "000229_120000_012_FH.MP4", {"000229_120001_012_RH.MP4"}, "");

    const char *ya = "y_m_d_hms_a";
    row("a: letter copied", ya, "2021_03_15_142530_N_A.MP4", {"2021_03_15_142530_N_B.MP4"},
        "2021_03_15_142530_N_B.MP4");
    row("a: digit copied", ya, "2021_03_15_142530_7_A.MP4", {"2021_03_15_142530_7_B.MP4"},
        "2021_03_15_142530_7_B.MP4");
    row("a: shifted", ya, "2021_03_15_142530_N_A.MP4", {"2021_03_15_142535_N_B.MP4"}, "2021_03_15_142535_N_B.MP4");

    const char *s4 = "ymd_hms_seq4_a";
    row("seq4a: unshifted", s4, "20210315_142530_0042_E_A.MP4",
        {"20210315_142530_0043_E_B.MP4", "20210315_142530_0042_E_B.MP4"}, "20210315_142530_0042_E_B.MP4");
    // Six seconds back and 42 - 4 = 38, the first place of the window. The middle letter E is
    // copied unchanged.
    row("seq4a: shifted", s4, "20210315_142530_0042_E_A.MP4", {"20210315_142524_0038_E_B.MP4"},
        "20210315_142524_0038_E_B.MP4");

    // MonthDayYear; no unshifted name first.
    const char *s6a = "yy_hms_seq6_a";
    // This scheme goes straight into the window, so 123 - 4 = 119 at the earliest second beats the
    // file with the front's own time and number.
    row("seq6a: earliest shift beats own name", s6a, "031521_142530_000123A.MP4",
        {"031521_142530_000123B.MP4", "031521_142524_000119B.MP4"}, "031521_142524_000119B.MP4");
    row("seq6a: own name", s6a, "031521_142530_000123A.MP4", {"031521_142530_000123B.MP4"},
        "031521_142530_000123B.MP4");
    row("seq6a: second before number", s6a, "031521_142530_000123A.MP4",
        {"031521_142525_000119B.MP4", "031521_142524_000127B.MP4"}, "031521_142524_000127B.MP4");
    // Month and day come first here: 12 31 99 at 23:59:58 plus two seconds gives 01 01 00 at
    // midnight.
    row("seq6a: year 99 rolls to 00", s6a, "123199_235958_000010A.MP4", {"010100_000000_000010B.MP4"},
        "010100_000000_000010B.MP4");
    // The rear has exactly the front's date, time and number and is still not found: without a
    // separate unshifted try, an invalid date leaves no candidate at all.
    row("seq6a: 29 Feb 1900 finds nothing", s6a, "022900_120000_000010A.MP4", {"022900_120000_000010B.MP4"}, "");

    // Every channel group of every table gives its own rear letters, and the groups that the
    // patterns admit but the tables leave out give none.
    row("pair: suffix PF", sfx, "20210315_142530PF.MP4", {"20210315_142530PR.MP4"}, "20210315_142530PR.MP4");
    row("pair: suffix _PF", sfx, "20210315_142530_PF.MP4", {"20210315_142530_PR.MP4"}, "20210315_142530_PR.MP4");
    row("pair: suffix _FP", sfx, "20210315_142530_FP.MOV", {"20210315_142530_RP.MOV"}, "20210315_142530_RP.MOV");
    row("pair: suffix _FG", sfx, "20210315_142530_FG.TS", {"20210315_142530_RG.TS"}, "20210315_142530_RG.TS");
    row("pair: suffix _REC_F", sfx, "20210315_142530_REC_F.MP4", {"20210315_142530_REC_R.MP4"},
        "20210315_142530_REC_R.MP4");
    row("pair: suffix _MAN_F", sfx, "20210315_142530_MAN_F.MP4", {"20210315_142530_MAN_R.MP4"},
        "20210315_142530_MAN_R.MP4");
    row("pair: fk PF", fk, "2021_0315_142530PF.mp4", {"2021_0315_142530PR.mp4"}, "2021_0315_142530PR.mp4");
    row("pair: fk _F", fk, "2021_0315_142530_F.TS", {"2021_0315_142530_R.TS"}, "2021_0315_142530_R.TS");
    row("pair: ymdseq PF", ys, "20210315_142530_0012PF.MP4", {"20210315_142530_00013PR.MP4"},
        "20210315_142530_00013PR.MP4");
    row("pair: ymdhms PF", yc, "20210315142530_12PF.MOV", {"20210315142530_13PR.MOV"}, "20210315142530_13PR.MOV");
    row("pair: seq6 PF", s6, "20210315_142530_000123PF.MP4", {"20210315_142530_000123PR.MP4"},
        "20210315_142530_000123PR.MP4");
    row("pair: seq6 _F", s6, "20210315_142530_000123_F.ts", {"20210315_142530_000123_R.ts"},
        "20210315_142530_000123_R.ts");
    // These groups are known only with an underscore before them. For EVT_F the front ends in
    // 142530EVT_F.MP4 and the replacements give 142530EVT_R.MP4; for FP they give RP. A plain R
    // file is added so that falling back to the bare letter would show up as well.
    for (const char *group : {"FP", "FG", "EVT_F", "REC_F", "PAKG_F", "MAN_F"}) {
        const QString front = QStringLiteral("20210315_142530%1.MP4").arg(QLatin1String(group));
        QString rear = front;
        rear.replace(QLatin1String("F.MP4"), QLatin1String("R.MP4"))
            .replace(QLatin1String("FP"), QLatin1String("RP"))
            .replace(QLatin1String("FG"), QLatin1String("RG"));
        // newRow copies the tag, so the temporary text built here may be destroyed afterwards.
        QTest::newRow(qPrintable(QStringLiteral("pair: suffix %1 without _ has no rear").arg(QLatin1String(group))))
            << QString(sfx) << front << QStringList{rear, QStringLiteral("20210315_142530R.MP4")} << QString();
    }
    row("pair: fk FK without _ has no rear", fk, "2021_0315_142530FK.ts", {"2021_0315_142530RK.ts"}, "");
}

void TestRearChannelFinders::findsRearVideo()
{
    QFETCH(QString, finder);
    QFETCH(QString, front);
    QFETCH(QStringList, files);
    QFETCH(QString, expected);

    // A new folder for each row keeps files of earlier rows from being found; it is deleted at the
    // end of the row.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    for (const QString &name : files)
        QVERIFY2(touch(dir.filePath(name)), qPrintable(name));

    const Finder find = finder_named(finder);
    // Catches a misspelt finder name in a row before the null pointer is called.
    QVERIFY(find);
    QString output = QStringLiteral("left over from the previous block");
    const bool found = find(dir.path(), front, &output);
    if (expected.isEmpty()) {
        // Prints the output text on failure, which names the file that was found against
        // expectation.
        QVERIFY2(!found, qPrintable(output));
    } else {
        QVERIFY(found);
        QCOMPARE(output, dir.path() + QLatin1Char('/') + expected);
    }
}

void TestRearChannelFinders::outputPathWhenNothingFound_data()
{
    QTest::addColumn<QString>("finder");
    QTest::addColumn<QString>("front");
    QTest::addColumn<QString>("expected"); // "{dir}/" stands for the folder

    // When the front does not fit the scheme, the output is the front text itself, without the
    // folder, and the old content is gone.
    QTest::newRow("no match: the front text") << "ymdhms_seq"
                                              << "20210315142530_12F.mp4"
                                              << "20210315142530_12F.mp4";
    QTest::newRow("unknown letter: the front text") << "ymd_hms_suffix"
                                                    << "20210315_142530_A.MP4"
                                                    << "20210315_142530_A.MP4";
    // After a full search without success, the output still holds the last candidate: 14:25:36
    // with number 12 + 4 = 16.
    QTest::newRow("last name probed") << "y4_md_hms_seq"
                                      << "2021_0315_142530_0012A.MP4"
                                      << "{dir}/2021_0315_142536_0016B.MP4";
    // Six digits is the last width tried, so the final candidate ends in 000016 and not in 0016.
    QTest::newRow("last of three widths") << "ymd_hms_seq"
                                          << "20210315_142530_0012F.MP4"
                                          << "{dir}/20210315_142536_000016R.MP4";
    // An invalid date allows no shifts, so the unshifted name is both the first and the last one
    // tried.
    QTest::newRow("invalid date: the unshifted name") << "y4_md_hms_f"
                                                      << "2021_0230_142530F.MP4"
                                                      << "{dir}/2021_0230_142530R.MP4";
}

void TestRearChannelFinders::outputPathWhenNothingFound()
{
    QFETCH(QString, finder);
    QFETCH(QString, front);
    QFETCH(QString, expected);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QString output = QStringLiteral("stale");
    QVERIFY(!finder_named(finder)(dir.path(), front, &output));
    // The placeholder is replaced here because the temporary folder gets its name only when the
    // test runs.
    QCOMPARE(output, QString(expected).replace(QLatin1String("{dir}"), dir.path()));
}

void TestRearChannelFinders::wholePathServesAsFrontText()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(touch(dir.filePath("2021_0315_142527_0011B.MP4")));
    // The front is passed with its folder included. The match starts inside the text, so the
    // folder must not appear twice in the result; the rear lies three seconds back with number 11.
    const QString front = dir.filePath("2021_0315_142530_0012A.MP4");
    QString output;
    QVERIFY(find_rear_video_y4_md_hms_seq(dir.path(), front, &output));
    QCOMPARE(output, dir.filePath("2021_0315_142527_0011B.MP4"));
}

void TestRearChannelFinders::foldersAndResolvedLinksCount()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString front = QStringLiteral("2021_0315_142530F.MP4");
    QString output;

    // A dangling link is no file; the next candidate (one second later) is a link that resolves.
    QVERIFY(QFile::link(dir.filePath("nowhere.MP4"), dir.filePath("2021_0315_142524R.MP4")));
    QVERIFY(touch(dir.filePath("target.MP4")));
    QVERIFY(QFile::link(dir.filePath("target.MP4"), dir.filePath("2021_0315_142525R.MP4")));
    // The own second has no file yet, so the window search runs: the broken link at 14:25:24 is
    // passed over and the one at 14:25:25 is taken.
    QVERIFY(find_rear_video_y4_md_hms_f(dir.path(), front, &output));
    QCOMPARE(output, dir.filePath("2021_0315_142525R.MP4"));

    // A folder of that name counts as well.
    QVERIFY(QDir(dir.path()).mkdir("2021_0315_142530R.MP4"));
    // The link found before is still there. The folder wins because it carries the unshifted name,
    // which is tried before the window.
    QVERIFY(find_rear_video_y4_md_hms_f(dir.path(), front, &output));
    QCOMPARE(output, dir.filePath("2021_0315_142530R.MP4"));
}

QTEST_GUILESS_MAIN(TestRearChannelFinders)
#include "tst_rear_channel_finders.moc"
