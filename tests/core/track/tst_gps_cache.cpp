// The per-video GPS cache (".cache") and video-info cache (".cacheF"): file names, the exact
// big-endian layout, round trips, status codes, damaged files, failed writes, eviction and
// the useCache switch.

#include "cache_file_io.h"
#include "cache_folder.h"
#include "configuration.h"
#include "cpu_clock.h"
#include "file_bytes.h"
#include "gps_cache.h"
#include "gps_points.h"
#include "logged_warnings.h"
#include "shared_tables.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstring>
#include <ctime>
#include <limits>
#include <memory>
#include <thread>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

// The version of the points' files: raised when each file came to hold what its video alone
// gives (2), then when the header came to tell a track cut at the point limit and readers came to
// give other points (3). The video info's files are still of version 1.
constexpr qint16 kGpsFileVersion = 3;
// Both versions are spelled out here instead of being taken from the program, so a changed file
// format fails the layout tests until this side is changed on purpose too.
constexpr qint16 kVideoInfoFileVersion = 1;
// Version, four presence flags, end-stamped, cut, count.
constexpr int kHeaderBytes = 2 + 6 + 4;

// The six flags of a block, in the order of the file's header.
struct Flags {
    // The rows list these values by position, so a new or moved flag changes the meaning of each
    // Flags{...} below. The last one has a default, which lets most rows give just five.
    bool alt, sats, hdop, gforce, endStamped;
    bool cut = false;
};
// Needed to carry Flags in a QtTest column. The macro specialises a Qt template and so must stand
// outside the unnamed namespace.
Q_DECLARE_METATYPE(Flags)

namespace {

// Hand-made big-endian fields, independent of QDataStream.
QByteArray be_bytes(quint64 value, int size)
{
    // The highest byte goes first: for the value 3 in 2 bytes, shift 8 gives 00 and shift 0 gives
    // 03.
    QByteArray out;
    for (int shift = 8 * (size - 1); shift >= 0; shift -= 8)
        out.append(char((value >> shift) & 0xff));
    return out;
}
QByteArray be_i16(qint16 v)
{
    return be_bytes(quint16(v), 2);
}
QByteArray be_i32(qint32 v)
{
    return be_bytes(quint32(v), 4);
}
QByteArray be_f64(double v)
{
    quint64 bits;
    // Copying the bytes keeps the exact bit pattern, where a cast to an integer would convert the
    // number: 12.5 becomes 4029000000000000.
    std::memcpy(&bits, &v, sizeof bits);
    return be_bytes(bits, 8);
}
QByteArray be_bool(bool v)
{
    return QByteArray(1, v ? '\1' : '\0');
}


// Distinct values for every field of point i; floats are exact in float.
GpsPoint sample_point(int i)
{
    GpsPoint p;
    // Point 1 has the time -1, so that a negative number passes through the signed 32-bit field as
    // well.
    p.time = i == 1 ? -1 : 1622542830 + i;
    p.lat = 45.123456789012 + i * 0.001;
    p.lon = -73.987654321098 - i * 0.002;
    p.speed = 12.5f + float(i) * 0.1f;
    p.dist = 0.0125 * i;
    p.cumDist = 0.0375 * i;
    p.bearing = -170.25 + i;
    p.gforceX = 0.015625f * float(i + 1);
    p.gforceY = -0.25f * float(i + 1);
    p.gforceZ = 1.03f;
    p.alt = 123.456 + i;
    p.geoidCorrection = -32.75 - i;
    p.hdop = 0.9f + float(i);
    p.sats = 7 + i;
    return p;
}

// A point whose every field differs from any sample_point.
GpsPoint sentinel_point()
{
    GpsPoint p;
    p.time = 777;
    p.lat = p.lon = p.dist = p.cumDist = p.bearing = p.alt = p.geoidCorrection = 777.0;
    p.speed = p.gforceX = p.gforceY = p.gforceZ = p.hdop = 777.0f;
    p.sats = 777;
    return p;
}

// Sets the flags, the count and the points, and leaves duration, frame rate and frame size as they
// were; tests of the video info set those themselves. The points carry values for every optional
// group, even where its flag is off, so a save that ignored a flag would write bytes the layout
// test does not expect.
void fill_block(int block, int count, const Flags &f)
{
    MovieBlock &b = blocks[block];
    b.hasAlt = f.alt;
    b.hasSats = f.sats;
    b.hasHdop = f.hdop;
    b.hasGforce = f.gforce;
    b.endStamped = f.endStamped;
    b.cutAtMaxPoints = f.cut;
    b.nPoints = count;
    for (int i = 0; i < count; ++i)
        write_point(b, i, sample_point(i));
}

// Puts the block into a state no cache file describes, to see what a load changes.
void clobber_block(int block, int count)
{
    MovieBlock &b = blocks[block];
    b.hasAlt = b.hasSats = b.hasHdop = b.hasGforce = b.endStamped = b.cutAtMaxPoints = false;
    // The count goes to 0 although points are written below. After a refused load, 0 points and
    // untouched sentinels together show that neither the count nor the arrays were changed.
    b.nPoints = 0;
    for (int i = 0; i < count; ++i)
        write_point(b, i, sentinel_point());
    b.duration = 777.0f;
    b.frameRate = 777.0f;
    b.frameWidth = b.frameHeight = 777;
}

// Builds the whole points file by hand, as a second description of the format to compare the
// program's output with. The order inside a record is not that of the flags in the header:
// g-force, altitude, hdop, satellites, and last the geoid correction, which has no flag. A record
// without optional groups takes 4 + 6 * 8 + 8 = 60 bytes; g-force adds 24, altitude and hdop 8
// each and satellites 4, which makes 104 with everything.
QByteArray expected_gps_file(int count, const Flags &f)
{
    QByteArray out = be_i16(kGpsFileVersion) + be_bool(f.alt) + be_bool(f.sats) + be_bool(f.hdop)
                     + be_bool(f.gforce) + be_bool(f.endStamped) + be_bool(f.cut) + be_i32(count);
    for (int i = 0; i < count; ++i) {
        const GpsPoint p = sample_point(i);
        // Speed is a float in memory but takes 8 bytes in the file, as g-force and hdop do.
        // Widening a float to a double is exact, so nothing is lost on the way back.
        out += be_i32(p.time) + be_f64(p.lat) + be_f64(p.lon) + be_f64(p.speed) + be_f64(p.dist)
               + be_f64(p.cumDist) + be_f64(p.bearing);
        if (f.gforce)
            out += be_f64(p.gforceX) + be_f64(p.gforceY) + be_f64(p.gforceZ);
        if (f.alt)
            out += be_f64(p.alt);
        if (f.hdop)
            out += be_f64(p.hdop);
        if (f.sats)
            out += be_i32(p.sats);
        out += be_f64(p.geoidCorrection);
    }
    return out;
}

bool same_bits(double a, double b)
{
    // Comparing bits makes a NaN equal to itself and tells 0.0 from -0.0, both of which == would
    // get the other way round.
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Field-by-field exact comparison with the first difference named.
QString point_difference(const GpsPoint &got, const GpsPoint &want)
{
    // All values are widened to double, which is exact for float and for 32-bit integers, so one
    // loop can compare them. A field added to GpsPoint needs a line here, or a difference in it
    // goes unnoticed.
    const struct {
        const char *name;
        double got, want;
    } fields[] = {
        {"time", double(got.time), double(want.time)},
        {"lat", got.lat, want.lat},
        {"lon", got.lon, want.lon},
        {"speed", got.speed, want.speed},
        {"dist", got.dist, want.dist},
        {"cumDist", got.cumDist, want.cumDist},
        {"bearing", got.bearing, want.bearing},
        {"gforceX", got.gforceX, want.gforceX},
        {"gforceY", got.gforceY, want.gforceY},
        {"gforceZ", got.gforceZ, want.gforceZ},
        {"alt", got.alt, want.alt},
        {"geoidCorrection", got.geoidCorrection, want.geoidCorrection},
        {"hdop", got.hdop, want.hdop},
        {"sats", double(got.sats), double(want.sats)},
    };
    // An empty answer means the points are equal. 17 significant digits are enough to tell any two
    // doubles apart, so a difference in the last bit shows in the message too.
    for (const auto &f : fields)
        if (!same_bits(f.got, f.want))
            return QStringLiteral("%1: got %2, want %3")
                .arg(QLatin1String(f.name))
                .arg(f.got, 0, 'g', 17)
                .arg(f.want, 0, 'g', 17);
    return QString();
}

// Answers true when the file could be opened and took all the bytes. An existing file is replaced,
// which the tests use to put a changed copy in place of a saved one.
bool write_bytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

void set_modified(const QString &path, const QDateTime &when)
{
    QFile file(path);
    // ReadWrite keeps the content, where WriteOnly alone would empty the file. The file has to be
    // open for its time to be set.
    QVERIFY2(file.open(QIODevice::ReadWrite), qPrintable(path));
    QVERIFY(file.setFileTime(when, QFileDevice::FileModificationTime));
}

QDateTime utc(int y, int mo, int d, int h, int mi, int s)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::UTC);
}

// Counts one kind by itself, for checks where the two kinds must be told apart; the path of the
// oldest file is not wanted here.
int cache_files_of_kind(int kind)
{
    QString ignored;
    return count_cache_files_oldest(kind, &ignored);
}

// Everything in the cache folder, hidden files included.
QStringList folder_entries()
{
    // Left-over temporary files, pipes and broken links would show up here as well, so an empty
    // list means that nothing at all was left.
    return QDir(cacheFolder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// What stands in the way of a load. The rows carry these as int, so that the columns need no
// further registered type.
enum LoadSetup {
    NoFolder,
    EmptyFolderName,
    NoFile,
    OlderVersion,
    NewerVersion,
    Version0,
    NamedPipe,
    FolderInPlace
};
// The state of the block or of the cache folder before a save. The two folder cases have names of
// their own because both enums share one scope.
enum SaveSetup { NoPoints, AllNullSum, OneRealPosition, AlreadySaved, SaveNoFolder, SaveEmptyFolderName };

} // namespace

// Drives the cache through the shared blocks array, the global cacheFolder and config. The usual
// path is fill_block(), a save, clobber_block(), a load and a look at the block: the overwriting
// in between proves that what is found afterwards came from the file. init() runs before every row
// and gives it a fresh folder and three blocks with videos, so no row sees files of another. A
// save does not replace an existing file, which the tests use as well: a second save that succeeds
// proves that the file was gone.
class TestGpsCache : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void fileNameFromVideoData_data();
    void fileNameFromVideoData();
    void fileNameOfRealVideoUsesUtc();

    void gpsLayout_data();
    void gpsLayout();
    void gpsRoundTrip_data();
    void gpsRoundTrip();
    void fullTrackRoundTrip();
    void videoInfoLayoutAndRoundTrip_data();
    void videoInfoLayoutAndRoundTrip();

    void loadStatuses_data();
    void loadStatuses();
    void saveStatuses_data();
    void saveStatuses();
    void cacheSwitchOffTouchesNothing();

    void oldVersionFileIsReadAgain();
    void damagedFileRefused_data();
    void damagedFileRefused();
    void impossibleVideoInfoRefused_data();
    void impossibleVideoInfoRefused();
    void failedWriteLeavesNoFile_data();
    void failedWriteLeavesNoFile();

    void evictsOldestOfKindAtLimit();
    void firstFailedWriteOfALoadIsLogged();
    void writesIntoALargeFolderStayCheap();

private:
    // The rows shared by the layout and the round trip tests. It is a plain private method and not
    // a slot, so QtTest does not run it as a test.
    void flagCombos();
    // Gives the path of the new video, or an empty string if it could not be written.
    QString make_video(const QString &name, const QByteArray &content, const QDateTime &modified);

    // Holds the folders "cache" and "videos" of the current row; replacing it in init() deletes
    // those of the row before.
    std::unique_ptr<QTemporaryDir> root_;
    // The current folder at the start, to which cleanup() returns.
    QString startFolder_;
};

void TestGpsCache::initTestCase()
{
    // Local time away from UTC, so a name built from local time would show.
    qputenv("TZ", "KVT-5:30");
    // Makes the C library read the changed zone. In the POSIX form a minus sign means east of
    // Greenwich, so local time is 5:30 ahead of UTC.
    tzset();
    // The answer -1 stands for success. The arrays must exist before init() runs for the first
    // time, as it already writes points into the blocks.
    QCOMPARE(allocate_all_point_arrays(), -1);
    startFolder_ = QDir::currentPath();
}

void TestGpsCache::init()
{
    root_ = std::make_unique<QTemporaryDir>();
    QVERIFY(root_->isValid());
    QVERIFY(QDir(root_->path()).mkdir(QStringLiteral("cache")));
    QVERIFY(QDir(root_->path()).mkdir(QStringLiteral("videos")));
    // Set again for each row, since several tests point it at a missing folder or empty it.
    cacheFolder = root_->filePath(QStringLiteral("cache"));
    // One test turns the switch off, and it must not stay off for the next.
    config.useCache = true;
    reset_movie_blocks(1.0);
    for (int b = 0; b < 3; ++b) {
        // The videos differ in name, size (100, 101, 102 bytes) and modification second, which are
        // the parts a cache file's name is made of, so the blocks can't share a file.
        blocks[b].movieFile = QFileInfo(make_video(QStringLiteral("FILE000%1.MOV").arg(b + 1),
                                                   QByteArray(100 + b, 'v'), utc(2021, 6, 1, 10, 20, 30 + b)));
        // Every test starts with recognisable values in eight points and in the video info, so an
        // unexpected change shows even where the test fills nothing.
        clobber_block(b, 8);
    }
}

void TestGpsCache::cleanup()
{
    // Some rows make the cache folder the current one, and init() is about to delete it for the
    // next row.
    QDir::setCurrent(startFolder_);
}

QString TestGpsCache::make_video(const QString &name, const QByteArray &content, const QDateTime &modified)
{
    const QString path = root_->filePath(QStringLiteral("videos/") + name);
    if (!write_bytes(path, content))
        return QString();
    // The time is set last, after the content is written and the file closed, because writing
    // would change it again.
    set_modified(path, modified);
    return path;
}

void TestGpsCache::fileNameFromVideoData_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QDateTime>("modified");
    QTest::addColumn<qint64>("size");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("expected");

    // The name is the modification time in UTC, the size padded to 12 digits and the file name,
    // followed by the suffix of the kind.
    QTest::newRow("points") << 0 << utc(2021, 6, 1, 10, 20, 30) << qint64(123456789) << "FILE0001.MOV"
                            << "20210601-102030_000123456789_FILE0001.MOV.cache";
    QTest::newRow("video info") << 1 << utc(2021, 6, 1, 10, 20, 30) << qint64(123456789) << "FILE0001.MOV"
                                << "20210601-102030_000123456789_FILE0001.MOV.cacheF";
    QTest::newRow("7 bytes") << 0 << utc(1999, 12, 31, 23, 59, 59) << qint64(7) << "a.mp4"
                             << "19991231-235959_000000000007_a.mp4.cache";
    // Twelve digits are a minimum width: a longer size must not be cut, or two videos could get
    // the same name.
    QTest::newRow("13 digits kept whole") << 0 << utc(2030, 1, 2, 3, 4, 5) << qint64(1234567890123) << "big.ts"
                                          << "20300102-030405_1234567890123_big.ts.cache";
    // 15:50:30 at an offset of 19800 seconds, 5:30 hours, is 10:20:30 in UTC, so the same moment
    // gives the same name in every time zone.
    QTest::newRow("local time given") << 0
                                      << QDateTime(QDate(2021, 6, 1), QTime(15, 50, 30), Qt::OffsetFromUTC, 19800)
                                      << qint64(0) << "x y.MP4"
                                      << "20210601-102030_000000000000_x y.MP4.cache";
}

void TestGpsCache::fileNameFromVideoData()
{
    QFETCH(int, kind);
    QFETCH(QDateTime, modified);
    QFETCH(qint64, size);
    QFETCH(QString, fileName);
    QFETCH(QString, expected);
    QCOMPARE(cache_base_name(kind, modified, size, fileName), expected);
}

void TestGpsCache::fileNameOfRealVideoUsesUtc()
{
    const QFileInfo video(make_video(QStringLiteral("FILE0009.MOV"), "12345", utc(2021, 6, 1, 10, 20, 30)));
    // The size in the name is that of the five bytes written above. With the process at UTC+5:30,
    // a name made from local time would read 155030.
    QCOMPARE(cache_file_name(0, video), cacheFolder + "/20210601-102030_000000000005_FILE0009.MOV.cache");
    QCOMPARE(cache_file_name(1, video), cacheFolder + "/20210601-102030_000000000005_FILE0009.MOV.cacheF");
}

void TestGpsCache::flagCombos()
{
    QTest::addColumn<Flags>("flags");
    // The bytes one point takes with these flags, starting from 60 with no optional group.
    QTest::addColumn<int>("recordBytes");
    // Two bytes of version, one byte for each of the six flags and four for the count. For "alt
    // and sats" that is 0003, 01 01 00 00 00 00 and 00000003.
    QTest::addColumn<QByteArray>("header"); // for 3 points

    QTest::newRow("no optional group") << Flags{false, false, false, false, false} << 60
                                       << QByteArray::fromHex("000300000000000000000003");
    QTest::newRow("alt and sats") << Flags{true, true, false, false, false} << 72
                                  << QByteArray::fromHex("000301010000000000000003");
    QTest::newRow("gforce only") << Flags{false, false, false, true, false} << 84
                                 << QByteArray::fromHex("000300000001000000000003");
    QTest::newRow("hdop, end-stamped") << Flags{false, false, true, false, true} << 68
                                       << QByteArray::fromHex("000300000100010000000003");
    QTest::newRow("cut at the point limit")
        << Flags{false, false, false, false, false, true} << 60 << QByteArray::fromHex("000300000000000100000003");
    QTest::newRow("everything") << Flags{true, true, true, true, true, true} << 104
                                << QByteArray::fromHex("000301010101010100000003");
}

void TestGpsCache::gpsLayout_data()
{
    flagCombos();
}

void TestGpsCache::gpsLayout()
{
    QFETCH(Flags, flags);
    QFETCH(int, recordBytes);
    QFETCH(QByteArray, header);

    fill_block(0, 3, flags);
    QCOMPARE(save_gps_cache(0), kCacheDone);
    const QByteArray written = file_bytes(cache_file_name(0, blocks[0].movieFile));
    // The total length catches a group that is written without its flag or left out in spite of
    // it: "alt and sats" gives 12 + 3 * 72 = 228 bytes.
    QCOMPARE(written.size(), kHeaderBytes + 3 * recordBytes);
    // The program's own constant has to agree with the size counted here.
    QCOMPARE(kGpsCacheHeaderBytes, kHeaderBytes);
    QCOMPARE(written.left(kHeaderBytes).toHex(), header.toHex());
    // The first record's speed, a float 12.5, as the 8-byte double 12.5.
    QCOMPARE(written.mid(kHeaderBytes + 4 + 8 + 8, 8).toHex(), QByteArray("4029000000000000"));
    // The whole file comes last, since the checks above tell more exactly what is wrong. Hex text
    // keeps a failure readable.
    QCOMPARE(written.toHex(), expected_gps_file(3, flags).toHex());
}

void TestGpsCache::gpsRoundTrip_data()
{
    flagCombos();
}

void TestGpsCache::gpsRoundTrip()
{
    QFETCH(Flags, flags);

    fill_block(0, 5, flags);
    QCOMPARE(save_gps_cache(0), kCacheDone);
    // Six points are overwritten although five were saved. The sixth must still be a sentinel
    // after the load, which proves that the load writes no further than the file's count.
    clobber_block(0, 6);
    QCOMPARE(load_gps_cache(0), kCacheDone);

    const MovieBlock &b = blocks[0];
    QCOMPARE(b.nPoints, 5);
    QCOMPARE(b.hasAlt, flags.alt);
    QCOMPARE(b.hasSats, flags.sats);
    QCOMPARE(b.hasHdop, flags.hdop);
    QCOMPARE(b.hasGforce, flags.gforce);
    QCOMPARE(b.endStamped, flags.endStamped);
    QCOMPARE(b.cutAtMaxPoints, flags.cut);
    const GpsPoint untouched = sentinel_point();
    for (int i = 0; i < 6; ++i) {
        // Starts from what the file should give for this point; the lines below then put the
        // sentinel back for each group the file does not hold.
        GpsPoint want = i < 5 ? sample_point(i) : untouched;
        // The arrays of a group the file lacks keep what they held.
        if (!flags.gforce)
            want.gforceX = want.gforceY = want.gforceZ = untouched.gforceX;
        if (!flags.alt)
            want.alt = untouched.alt;
        if (!flags.hdop)
            want.hdop = untouched.hdop;
        if (!flags.sats)
            want.sats = untouched.sats;
        const QString difference = point_difference(read_point(b, i), want);
        QVERIFY2(difference.isEmpty(), qPrintable(QStringLiteral("point %1: ").arg(i) + difference));
    }
}

void TestGpsCache::fullTrackRoundTrip()
{
    const Flags all{true, true, true, true, false};
    // Fills the arrays up to their last element, so an index or size that is one off shows here
    // and not in the small tests.
    fill_block(0, kMaxPoints, all);
    QCOMPARE(save_gps_cache(0), kCacheDone);
    // Worked out as qint64 like the size QFileInfo gives, since QCOMPARE wants both sides of one
    // type.
    QCOMPARE(QFileInfo(cache_file_name(0, blocks[0].movieFile)).size(), qint64(kHeaderBytes + kMaxPoints * 104));
    clobber_block(0, kMaxPoints);
    QCOMPARE(load_gps_cache(0), kCacheDone);
    QCOMPARE(blocks[0].nPoints, kMaxPoints);
    // The last point is the one a buffer cut short would lose.
    QCOMPARE(point_difference(read_point(blocks[0], kMaxPoints - 1), sample_point(kMaxPoints - 1)), QString());
}

void TestGpsCache::videoInfoLayoutAndRoundTrip_data()
{
    QTest::addColumn<float>("duration");
    QTest::addColumn<float>("frameRate");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");

    QTest::newRow("analysed") << 180.04f << 29.97f << 1920 << 1080;
    // A duration of -1 is a result like any other and has to be stored, so the video is not
    // analysed again each time.
    QTest::newRow("no duration found") << -1.0f << 30.0f << 0 << 0;
    // 65536 would become 0 in a 16-bit field, and -1 would come back as a large number from an
    // unsigned one; both sizes need the full signed 32 bits.
    QTest::newRow("odd sizes") << 0.5f << 59.94f << 65536 << -1;
}

void TestGpsCache::videoInfoLayoutAndRoundTrip()
{
    QFETCH(float, duration);
    QFETCH(float, frameRate);
    QFETCH(int, width);
    QFETCH(int, height);

    MovieBlock &b = blocks[1];
    b.duration = duration;
    b.frameRate = frameRate;
    b.frameWidth = width;
    b.frameHeight = height;
    QCOMPARE(save_video_info_cache(1), kCacheDone);
    const QByteArray written = file_bytes(cache_file_name(1, b.movieFile));
    // 2 + 8 + 8 + 4 + 4 = 26 bytes. Unlike the points' file, this one has no flags and no count.
    QCOMPARE(written.toHex(),
             (be_i16(kVideoInfoFileVersion) + be_f64(duration) + be_f64(frameRate) + be_i32(width) + be_i32(height))
                 .toHex());

    clobber_block(1, 0);
    QCOMPARE(load_video_info_cache(1), kCacheDone);
    // Float to double and back must give the same bits, so an exact comparison is right here, even
    // for 29.97.
    QVERIFY(same_bits(b.duration, duration));
    QVERIFY(same_bits(b.frameRate, frameRate));
    QCOMPARE(b.frameWidth, width);
    QCOMPARE(b.frameHeight, height);
    // The points' file is a different one.
    QCOMPARE(load_gps_cache(1), kCacheNoFile);
}

void TestGpsCache::loadStatuses_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("setup");
    QTest::addColumn<int>("status");

    for (int kind : {0, 1}) {
        const char *k = kind == 0 ? "points: " : "video info: ";
        QTest::addRow("%sno cache folder", k) << kind << int(NoFolder) << kCacheNoFile;
        QTest::addRow("%sempty folder name", k) << kind << int(EmptyFolderName) << kCacheNoFile;
        QTest::addRow("%sno file", k) << kind << int(NoFile) << kCacheNoFile;
        // The video info is still at version 1, so its version before would be 0, and that has a
        // row of its own below.
        if (kind == 0)
            QTest::addRow("%sthe version before, without the cut flag", k)
                << kind << int(OlderVersion) << kCacheBadVersion;
        QTest::addRow("%sa newer version", k) << kind << int(NewerVersion) << kCacheBadVersion;
        QTest::addRow("%sversion 0", k) << kind << int(Version0) << kCacheBadVersion;
        // Opening a pipe for reading waits until somebody opens it for writing, so a load has to
        // notice that this is no regular file.
        QTest::addRow("%snamed pipe in its place", k) << kind << int(NamedPipe) << kCacheNoFile;
        QTest::addRow("%sfolder in its place", k) << kind << int(FolderInPlace) << kCacheNoFile;
    }
}

void TestGpsCache::loadStatuses()
{
    QFETCH(int, kind);
    QFETCH(int, setup);
    QFETCH(int, status);

    // A valid file in every way but the one the row breaks.
    fill_block(0, 3, Flags{true, true, true, true, true});
    // Differs from the 777 of clobber_block(), so a load that took the file in spite of its fault
    // would show in the duration.
    blocks[0].duration = 12.0f;
    QCOMPARE(kind == 0 ? save_gps_cache(0) : save_video_info_cache(0), kCacheDone);
    // The path is kept now, because some cases change cacheFolder, from which it is built.
    const QString file = cache_file_name(kind, blocks[0].movieFile);
    QByteArray bytes = file_bytes(file);
    switch (setup) {
    case NoFolder: cacheFolder = root_->filePath(QStringLiteral("gone")); break;
    case EmptyFolderName:
        // Not the current folder either.
        QVERIFY(QDir::setCurrent(root_->filePath(QStringLiteral("cache"))));
        cacheFolder.clear();
        break;
    case NoFile: QVERIFY(QFile::remove(file)); break;
    case OlderVersion:
    case NewerVersion:
    case Version0: {
        const qint16 current = kind == 0 ? kGpsFileVersion : kVideoInfoFileVersion;
        const qint16 version = setup == OlderVersion ? current - 1 : setup == NewerVersion ? current + 1 : 0;
        // Just the two version bytes change. The rest still has the right length for the current
        // form, so the answer can come from the version alone.
        bytes.replace(0, 2, be_i16(version));
        QVERIFY(write_bytes(file, bytes));
        break;
    }
    case NamedPipe:
        QVERIFY(QFile::remove(file) && ::mkfifo(QFile::encodeName(file).constData(), 0600) == 0);
        break;
    case FolderInPlace: QVERIFY(QFile::remove(file) && QDir().mkdir(file)); break;
    }
    clobber_block(0, 4);
    // A load that waits on the pipe is let go after a while, so that it fails instead of
    // hanging: opening the pipe for writing ends the wait.
    std::atomic<bool> loaded{false};
    std::thread release([&] {
        // The wait lasts up to 100 * 50 ms, five seconds, and ends early once the load is back.
        for (int i = 0; i < 100 && !loaded; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (!loaded && setup == NamedPipe) {
            // On Linux, opening a pipe with O_RDWR does not wait for another side, so this thread
            // can't get stuck itself if the load returns at this very moment.
            const int fd = ::open(QFile::encodeName(file).constData(), O_RDWR);
            if (fd >= 0)
                ::close(fd);
        }
    });
    const int loadedStatus = kind == 0 ? load_gps_cache(0) : load_video_info_cache(0);
    loaded = true;
    // The join comes before the checks: a failed one returns, and destroying a thread that is
    // still joinable ends the whole program.
    release.join();
    QCOMPARE(loadedStatus, status);
    // A refused load leaves the block as it was, down to the values in the arrays.
    QCOMPARE(blocks[0].nPoints, 0);
    QCOMPARE(blocks[0].hasAlt, false);
    QCOMPARE(blocks[0].duration, 777.0f);
    QCOMPARE(point_difference(read_point(blocks[0], 0), sentinel_point()), QString());
    // A file of an older version goes, so that the video's file is written anew; a newer
    // program's file stays for it.
    if (setup == OlderVersion || setup == Version0)
        QVERIFY(!QFileInfo::exists(file));
    if (setup == NewerVersion)
        QVERIFY(QFileInfo::exists(file));
}

void TestGpsCache::oldVersionFileIsReadAgain()
{
    // A file of version 1 as the program wrote it before: 50 points from 12:01:00, where the
    // video alone gives 60 from 12:00:50.
    const QDateTime start = utc(2024, 5, 1, 12, 0, 50);
    // The header of version 1 has five flags and no cut flag, so it is 11 bytes long.
    QByteArray old = be_i16(1) + be_bool(false) + be_bool(false) + be_bool(false) + be_bool(false) + be_bool(false)
                     + be_i32(50);
    for (int i = 0; i < 50; ++i)
        old += be_i32(qint32(start.toSecsSinceEpoch()) + 10 + i) + be_f64(48.0) + be_f64(11.0) + be_f64(20.0)
               + be_f64(0.0) + be_f64(0.0) + be_f64(90.0) + be_f64(47.0);
    const QString file = cache_file_name(0, blocks[0].movieFile);
    QVERIFY(write_bytes(file, old));

    // The length of this file does not fit the current form either. The answer is still "bad
    // version" and not "damaged", so the version has to be judged before the size.
    QCOMPARE(load_gps_cache(0), kCacheBadVersion);
    QCOMPARE(blocks[0].nPoints, 0);
    QCOMPARE(point_difference(read_point(blocks[0], 0), sentinel_point()), QString());

    // The reader reads the video again and its points are kept in the current form.
    fill_block(0, 60, Flags{false, false, false, false, false});
    for (int i = 0; i < 60; ++i)
        blocks[0].time[i] = qint32(start.toSecsSinceEpoch()) + i;
    // A done save, where an existing file would give kCacheExists, shows that the load removed the
    // old file.
    QCOMPARE(save_gps_cache(0), kCacheDone);
    clobber_block(0, 8);
    QCOMPARE(load_gps_cache(0), kCacheDone);
    QCOMPARE(blocks[0].nPoints, 60);
    // The first time is now 12:00:50, ten seconds before the first point of the old file.
    QCOMPARE(blocks[0].time[0], qint32(start.toSecsSinceEpoch()));
}

void TestGpsCache::saveStatuses_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("setup");
    QTest::addColumn<int>("status");

    QTest::newRow("points: none") << 0 << int(NoPoints) << kCacheNothingToSave;
    // A position whose latitude and longitude add up to 0 counts as no position, and a track of
    // nothing else is not worth a file. One other point is enough to have all of them saved.
    QTest::newRow("points: every lat = -lon") << 0 << int(AllNullSum) << kCacheNothingToSave;
    QTest::newRow("points: one real among null") << 0 << int(OneRealPosition) << kCacheDone;
    QTest::newRow("points: saved before") << 0 << int(AlreadySaved) << kCacheExists;
    QTest::newRow("points: no cache folder") << 0 << int(SaveNoFolder) << kCacheWriteFailed;
    QTest::newRow("points: empty folder name") << 0 << int(SaveEmptyFolderName) << kCacheWriteFailed;
    // The video info does not depend on the points, so an empty track is no reason to refuse it.
    QTest::newRow("video info: no analysis yet") << 1 << int(NoPoints) << kCacheDone;
    QTest::newRow("video info: saved before") << 1 << int(AlreadySaved) << kCacheExists;
    QTest::newRow("video info: no cache folder") << 1 << int(SaveNoFolder) << kCacheWriteFailed;
    QTest::newRow("video info: empty folder name") << 1 << int(SaveEmptyFolderName) << kCacheWriteFailed;
}

void TestGpsCache::saveStatuses()
{
    QFETCH(int, kind);
    QFETCH(int, setup);
    QFETCH(int, status);

    // Kept as a function because the row "saved before" has to save twice.
    auto save = [kind] { return kind == 0 ? save_gps_cache(0) : save_video_info_cache(0); };
    fill_block(0, 4, Flags{true, false, false, false, false});
    blocks[0].duration = 5.0f;
    QByteArray before;
    switch (setup) {
    case NoPoints: blocks[0].nPoints = 0; break;
    case AllNullSum:
    case OneRealPosition:
        for (int i = 0; i < 4; ++i) {
            // This gives the pairs (0, 0), (10.5, -10.5), (21, -21) and (31.5, -31.5), each with
            // the sum 0. Setting the last longitude to 1.0 makes its sum 32.5, the one real
            // position.
            blocks[0].lat[i] = i == 0 ? 0.0 : 10.5 * i;
            blocks[0].lon[i] = -blocks[0].lat[i];
        }
        if (setup == OneRealPosition)
            blocks[0].lon[3] = 1.0;
        break;
    case AlreadySaved:
        QCOMPARE(save(), kCacheDone);
        // The bytes are read before the block changes, to be compared with the file after the
        // second save.
        before = file_bytes(cache_file_name(kind, blocks[0].movieFile));
        // Different data must not replace what is stored.
        blocks[0].lat[0] += 1.0;
        blocks[0].duration = 6.0f;
        break;
    case SaveNoFolder: cacheFolder = root_->filePath(QStringLiteral("gone")); break;
    case SaveEmptyFolderName:
        // With the cache folder as the current one, a save that took the empty name for "here"
        // would leave its file where the listing below finds it.
        QVERIFY(QDir::setCurrent(root_->filePath(QStringLiteral("cache"))));
        cacheFolder.clear();
        break;
    }
    QCOMPARE(save(), status);

    const QString cacheDir = root_->filePath(QStringLiteral("cache"));
    // This lists the real cache folder by its path, as cacheFolder may be empty or point elsewhere
    // by now. Hidden files are included so that a left-over temporary one counts.
    const QStringList written = QDir(cacheDir).entryList(QDir::Files | QDir::Hidden);
    if (status == kCacheDone || setup == AlreadySaved) {
        QCOMPARE(written.size(), 1);
        QVERIFY(written.first().endsWith(kind == 0 ? ".cache" : ".cacheF"));
    } else {
        QCOMPARE(written, QStringList());
    }
    if (setup == AlreadySaved)
        QCOMPARE(file_bytes(cacheDir + '/' + written.first()), before);
    // A save must not make a missing cache folder itself.
    QVERIFY(!QFileInfo::exists(root_->filePath(QStringLiteral("gone"))));
    // An empty folder name is no folder at all, not the file system's root.
    QVERIFY(!QFileInfo::exists(QLatin1Char('/') + QFileInfo(cache_file_name(kind, blocks[0].movieFile)).fileName()));
}

void TestGpsCache::cacheSwitchOffTouchesNothing()
{
    fill_block(0, 3, Flags{false, false, false, false, false});
    blocks[0].duration = 5.0f;
    QCOMPARE(save_gps_cache(0), kCacheDone);
    QCOMPARE(save_video_info_cache(0), kCacheDone);

    // Turned off after both files exist, so the loads below have something they could find and
    // must leave alone.
    config.useCache = false;
    clobber_block(0, 3);
    QCOMPARE(load_gps_cache(0), kCacheOff);
    QCOMPARE(load_video_info_cache(0), kCacheOff);
    QCOMPARE(blocks[0].nPoints, 0);
    QCOMPARE(blocks[0].duration, 777.0f);

    fill_block(1, 3, Flags{false, false, false, false, false});
    QCOMPARE(save_gps_cache(1), kCacheOff);
    QCOMPARE(save_video_info_cache(1), kCacheOff);
    // Still the two files of block 0; nothing was written for block 1.
    QCOMPARE(folder_entries().size(), 2);

    // Counting and clearing do not depend on the switch.
    QCOMPARE(count_cache_files(), 1);
    // Both kinds go, although the switch is still off.
    clear_cache();
    QCOMPARE(folder_entries(), QStringList());

    config.useCache = true;
    // The same save that was refused above now works, so the switch was the sole reason.
    QCOMPARE(save_gps_cache(1), kCacheDone);
}

void TestGpsCache::damagedFileRefused_data()
{
    QTest::addColumn<int>("kind");
    // The three columns are applied in this order: cut the file, write the count, append bytes.
    QTest::addColumn<int>("keepBytes"); // -1: the whole file
    QTest::addColumn<QByteArray>("append");
    QTest::addColumn<int>("count"); // patched into the header unless 0

    // 12 + 3 * 104 = 324 bytes, the size of the points file with every group.
    const int whole = kHeaderBytes + 3 * 104;
    QTest::newRow("points: empty file") << 0 << 0 << QByteArray() << 0;
    QTest::newRow("points: one byte") << 0 << 1 << QByteArray() << 0;
    QTest::newRow("points: header cut") << 0 << kHeaderBytes - 1 << QByteArray() << 0;
    // A complete header that promises three records, with none following.
    QTest::newRow("points: header only") << 0 << kHeaderBytes << QByteArray() << 0;
    QTest::newRow("points: last byte missing") << 0 << whole - 1 << QByteArray() << 0;
    QTest::newRow("points: last record missing") << 0 << whole - 104 << QByteArray() << 0;
    QTest::newRow("points: a byte too many") << 0 << -1 << QByteArray(1, '\0') << 0;
    // Here the file is 104 bytes too long for its count, and in the next row 104 too short. The
    // length has to fit exactly, not just be sufficient.
    QTest::newRow("points: count 2 of 3 records") << 0 << -1 << QByteArray() << 2;
    QTest::newRow("points: count 4 of 3 records") << 0 << -1 << QByteArray() << 4;
    QTest::newRow("points: count -1") << 0 << -1 << QByteArray() << -1;
    // Three records and 3998 more make 4001, so the length fits the count and the limit of the
    // arrays is what must refuse it.
    QTest::newRow("points: count beyond capacity") << 0 << -1 << QByteArray(3998 * 104, '\0') << 4001;
    // This count times 104 does not fit in 32 bits. The size must be worked out in a wider type or
    // the count checked first, or the product could wrap to a plausible length.
    QTest::newRow("points: huge count") << 0 << -1 << QByteArray() << 0x7fffffff;
    QTest::newRow("points: negative huge count") << 0 << -1 << QByteArray() << int(0x80000000);
    QTest::newRow("video info: one byte") << 1 << 1 << QByteArray() << 0;
    QTest::newRow("video info: version only") << 1 << 2 << QByteArray() << 0;
    // One short of the 26 bytes a video info file has.
    QTest::newRow("video info: last byte missing") << 1 << 25 << QByteArray() << 0;
    QTest::newRow("video info: a byte too many") << 1 << -1 << QByteArray(1, '\0') << 0;
}

void TestGpsCache::damagedFileRefused()
{
    QFETCH(int, kind);
    QFETCH(int, keepBytes);
    QFETCH(QByteArray, append);
    QFETCH(int, count);

    fill_block(0, 3, Flags{true, true, true, true, true});
    blocks[0].duration = 5.0f;
    QCOMPARE(kind == 0 ? save_gps_cache(0) : save_video_info_cache(0), kCacheDone);
    const QString file = cache_file_name(kind, blocks[0].movieFile);
    QByteArray bytes = file_bytes(file);
    if (keepBytes >= 0)
        bytes.truncate(keepBytes);
    // The count is the last field of the header, at bytes 8 to 11. Rows with a count keep the
    // whole file, so the field is there to be replaced.
    if (count != 0)
        bytes.replace(kHeaderBytes - 4, 4, be_i32(count));
    bytes += append;
    QVERIFY(write_bytes(file, bytes));

    clobber_block(0, 4);
    // Answered as damaged and not as a bad version, even for a file too short to hold a version.
    QCOMPARE(kind == 0 ? load_gps_cache(0) : load_video_info_cache(0), kCacheDamaged);
    QCOMPARE(blocks[0].nPoints, 0);
    QCOMPARE(blocks[0].hasGforce, false);
    QCOMPARE(blocks[0].endStamped, false);
    QCOMPARE(blocks[0].duration, 777.0f);
    QCOMPARE(blocks[0].frameWidth, 777);
    // With just the last byte missing, the first two records are complete, yet none of them may
    // reach the arrays: the file is taken whole or not at all.
    for (int i = 0; i < 4; ++i)
        QCOMPARE(point_difference(read_point(blocks[0], i), sentinel_point()), QString());

    // The damaged file goes, so the video's cache can be written afresh.
    QVERIFY(!QFileInfo::exists(file));
    fill_block(0, 3, Flags{true, true, true, true, true});
    // kCacheDone instead of kCacheExists: nothing is left in the way.
    QCOMPARE(kind == 0 ? save_gps_cache(0) : save_video_info_cache(0), kCacheDone);
}

void TestGpsCache::impossibleVideoInfoRefused_data()
{
    // The columns are double, as in the file, because 1e300 would not fit in the block's float.
    QTest::addColumn<double>("duration");
    QTest::addColumn<double>("frameRate");

    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    QTest::newRow("duration not a number") << nan << 30.0;
    QTest::newRow("infinite duration") << inf << 30.0;
    QTest::newRow("duration past the 32-bit range") << 1e300 << 30.0;
    // Exactly -1 is allowed, as a video without a duration is stored that way.
    QTest::newRow("duration below -1") << -1e300 << 30.0;
    QTest::newRow("frame rate not a number") << 60.0 << nan;
    QTest::newRow("frame rate past float") << 60.0 << 1e300;
}

// A file of the right size whose numbers no save writes is damaged too: left in the block,
// such a duration would overflow every conversion to milliseconds.
void TestGpsCache::impossibleVideoInfoRefused()
{
    QFETCH(double, duration);
    QFETCH(double, frameRate);

    const QString file = cache_file_name(1, blocks[0].movieFile);
    // The file is written by hand, with good version, size and frame size, so one number alone is
    // at fault in each row.
    QVERIFY(write_bytes(file, be_i16(kVideoInfoFileVersion) + be_f64(duration) + be_f64(frameRate) + be_i32(1920)
                                  + be_i32(1080)));
    QCOMPARE(load_video_info_cache(0), kCacheDamaged);
    // In each row one of the two numbers is good, and it must not be taken over without the other.
    QCOMPARE(blocks[0].duration, 777.0f);
    QCOMPARE(blocks[0].frameRate, 777.0f);
    QCOMPARE(blocks[0].frameWidth, 777);
    QVERIFY(!QFileInfo::exists(file));
}

void TestGpsCache::failedWriteLeavesNoFile_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("fileSizeLimit");

    QTest::newRow("points: nothing fits") << 0 << 0;
    // 100 bytes hold the header of 12 but not a first full record, which ends at byte 116.
    QTest::newRow("points: the header fits") << 0 << 100;
    QTest::newRow("video info: nothing fits") << 1 << 0;
    // 20 of the 26 bytes fit, so the write fails inside the frame size.
    QTest::newRow("video info: most fits") << 1 << 20;
}

void TestGpsCache::failedWriteLeavesNoFile()
{
    QFETCH(int, kind);
    QFETCH(int, fileSizeLimit);

    // Ten points with all groups make 1052 bytes, far above both limits used for this kind.
    fill_block(0, 10, Flags{true, true, true, true, false});
    blocks[0].duration = 5.0f;
    auto save = [kind] { return kind == 0 ? save_gps_cache(0) : save_video_info_cache(0); };

    // A file size limit makes the write fail part way, as a full disk would.
    struct rlimit saved;
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default this signal ends the process when a file grows past the limit. Ignored, it lets
    // the write fail with an error that the save can report.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limited = saved;
    // Lowering just the soft limit allows the old value to be set again without special rights.
    limited.rlim_cur = rlim_t(fileSizeLimit);
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &limited), 0);
    // No check stands between here and the restored limit: it holds for the whole process, and a
    // failed check would return with it still in force.
    const int status = save();
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    QCOMPARE(status, kCacheWriteFailed);
    // Neither the file itself nor a temporary one under another name may remain.
    QCOMPARE(folder_entries(), QStringList());
    // Nothing half-written stands in the way of the next, complete, write.
    QCOMPARE(save(), kCacheDone);
    clobber_block(0, 10);
    // The load proves that the second write is complete, not merely that it reported success.
    QCOMPARE(kind == 0 ? load_gps_cache(0) : load_video_info_cache(0), kCacheDone);
}

void TestGpsCache::evictsOldestOfKindAtLimit()
{
    // Empty files are enough: eviction looks only at names and modification times.
    const QDir dir(cacheFolder);
    auto make = [&dir](const QString &name, const QDateTime &modified) {
        QFile file(dir.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.setFileTime(modified, QFileDevice::FileModificationTime));
    };
    // The oldest file has the last name, so an eviction that went by name would take another one.
    make(QStringLiteral("zz-oldest.cache"), utc(2001, 1, 1, 0, 0, 0));
    // Numbers 1 to kMaxCacheFiles - 2, with zz-oldest.cache before them, make one less than the
    // limit. Each is a second younger than the one before, so "00001" is the next oldest.
    for (int i = 1; i < kMaxCacheFiles - 1; ++i)
        make(QStringLiteral("%1.cache").arg(i, 5, 10, QLatin1Char('0')), utc(2020, 1, 1, 0, 0, 0).addSecs(i));
    // Older still, but of the other kind or no kind at all.
    make(QStringLiteral("old-info.cacheF"), utc(1990, 1, 1, 0, 0, 0));
    make(QStringLiteral("notes.txt"), utc(1980, 1, 1, 0, 0, 0));
    QString oldest;
    QCOMPARE(count_cache_files_oldest(0, &oldest), kMaxCacheFiles - 1);
    QCOMPARE(oldest, dir.filePath(QStringLiteral("zz-oldest.cache")));

    // One below the limit: the new file simply joins.
    fill_block(0, 2, Flags{false, false, false, false, false});
    QCOMPARE(save_gps_cache(0), kCacheDone);
    // The new file brings the count exactly to the limit, and that is still allowed.
    QCOMPARE(cache_files_of_kind(0), kMaxCacheFiles);
    QVERIFY(QFileInfo::exists(dir.filePath(QStringLiteral("zz-oldest.cache"))));

    // At the limit: the oldest of the kind goes first, one file per write.
    fill_block(1, 2, Flags{false, false, false, false, false});
    QCOMPARE(save_gps_cache(1), kCacheDone);
    // One went and one came, so the count stays at the limit.
    QCOMPARE(cache_files_of_kind(0), kMaxCacheFiles);
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("zz-oldest.cache"))));
    // The next oldest is still there, so no more was removed than the new file needed.
    QVERIFY(QFileInfo::exists(dir.filePath(QStringLiteral("00001.cache"))));
    QVERIFY(QFileInfo::exists(cache_file_name(0, blocks[0].movieFile)));
    QVERIFY(QFileInfo::exists(cache_file_name(0, blocks[1].movieFile)));
    QVERIFY(QFileInfo::exists(dir.filePath(QStringLiteral("old-info.cacheF"))));
    QVERIFY(QFileInfo::exists(dir.filePath(QStringLiteral("notes.txt"))));

    // The other kind is far from its own limit and loses nothing.
    QCOMPARE(save_video_info_cache(2), kCacheDone);
    // The new file and old-info.cacheF, which stays although it dates from 1990.
    QCOMPARE(cache_files_of_kind(1), 2);
    QCOMPARE(cache_files_of_kind(0), kMaxCacheFiles);
}

void TestGpsCache::firstFailedWriteOfALoadIsLogged()
{
    fill_block(0, 2, Flags{false, false, false, false, false});
    fill_block(1, 2, Flags{false, false, false, false, false});
    blocks[0].duration = 5.0f;
    // A cache folder that went away (an unplugged disk) fails every write, as a full one does.
    const QString gone = root_->filePath(QStringLiteral("gone"));
    cacheFolder = gone;
    auto warnings = std::make_unique<LoggedWarnings>();
    // Marks the start of a load; from here one failed write is reported and the rest stay quiet.
    begin_cache_writes_of_load();
    // Three failures across both kinds and two videos, to show that the single message holds for
    // the load as a whole and not for each kind or video.
    const int first = save_gps_cache(0);
    const int second = save_video_info_cache(0);
    const int third = save_gps_cache(1);
    // Taken before the next load starts, so that its message is not counted here.
    const QStringList ofFirstLoad = warnings->texts();
    // The next load says it again, once; a write that succeeds says nothing.
    begin_cache_writes_of_load();
    save_gps_cache(0);
    save_gps_cache(1);
    cacheFolder = root_->filePath(QStringLiteral("cache"));
    // Without this new start the silence of the good save would prove nothing, as the load before
    // has already given its one message.
    begin_cache_writes_of_load();
    const int written = save_gps_cache(0);
    const QStringList ofAllLoads = warnings->texts();
    // The collecting ends before the checks, which therefore work on the copies made above.
    warnings.reset();

    QCOMPARE(first, kCacheWriteFailed);
    QCOMPARE(second, kCacheWriteFailed);
    QCOMPARE(third, kCacheWriteFailed);
    QCOMPARE(written, kCacheDone);
    QCOMPARE(ofFirstLoad.size(), 1);
    QVERIFY2(ofFirstLoad[0].contains(QDir::toNativeSeparators(gone)), qPrintable(ofFirstLoad[0]));
    // One message from each of the two failing loads and none from the third.
    QCOMPARE(ofAllLoads.size(), 2);
}

void TestGpsCache::writesIntoALargeFolderStayCheap()
{
    // A cache near its limit, and a first load writing both files of 300 videos. Listing the
    // folder before every write (to count it) made the load's time grow with the folder
    // times its videos: about 25 s of CPU, where 600 writes take well under a second. An
    // eighth of the folder and of the videos, each in a fresh folder filled before the clock
    // starts, is timed against the whole; the whole comes last and stays for the checks after it.
    constexpr int kOld = 9000;
    // Has to be divisible by kPart, because the large run handles kVideos / kPart * scale videos
    // and is expected to reach exactly kVideos. With an eighth, that is 38 videos in the small run
    // and 304 in the large one.
    constexpr int kVideos = 304;
    constexpr int kPart = TimeGrowth::kLargeScale;
    // Numbers the folders, so each run gets one that no earlier run has filled.
    int run = 0;
    QVector<int> written;
    // The outer function prepares a folder of the given scale and hands back the work to be timed,
    // which keeps the making of thousands of files out of the measurement.
    const TimeGrowth growth = time_growth([&](int scale) -> TimedWork {
        const QDir dir(root_->filePath(QStringLiteral("cache%1").arg(run++)));
        dir.mkpath(QStringLiteral("."));
        cacheFolder = dir.path();
        for (int i = 0; i < kOld / kPart * scale; ++i)
            QFile(dir.filePath(QStringLiteral("old%1.cache").arg(i))).open(QIODevice::WriteOnly);
        // The scale is copied because it is a parameter of the outer function, which has returned
        // by the time this runs. The names taken by reference belong to the test and outlive it.
        return [&, scale] {
            int done = 0;
            for (int i = 0; i < kVideos / kPart * scale; ++i) {
                // These videos do not exist on disk. Their names differ, and that is enough for
                // each to get cache files of its own.
                const QFileInfo video(root_->filePath(QStringLiteral("videos/V%1.MP4").arg(i)));
                done += write_cache_file(kGpsCacheKind, video, "g") == kCacheDone;
                done += write_cache_file(kVideoInfoCacheKind, video, "v") == kCacheDone;
            }
            // The number of good writes is kept for later, so a run that was fast because its
            // writes failed is found out.
            written << done;
        };
    });
    // The time may grow with the number of videos, but not also with the number of files already
    // in the folder.
    QVERIFY2(growth.proportional(), qPrintable(growth.text()));
    QVector<int> expected;
    // For every repetition a small run and then a large one, with two files written for each
    // video.
    for (int r = 0; r < TimeGrowth::kRunsPerSize; ++r)
        expected << 2 * kVideos / kPart << 2 * kVideos;
    QCOMPARE(written, expected);
    // cacheFolder still points to the folder of the last run, which was a large one.
    const QDir dir(cacheFolder);
    QCOMPARE(cache_files_of_kind(kGpsCacheKind), kOld + kVideos);
    QCOMPARE(cache_files_of_kind(kVideoInfoCacheKind), kVideos);

    // Files that come and go behind the program's back still count: at the limit the oldest
    // of the kind goes.
    for (int i = kOld + kVideos; i < kMaxCacheFiles; ++i) {
        QFile file(dir.filePath(QStringLiteral("new%1.cache").arg(i)));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    // This leaves one free place under the limit.
    QVERIFY(QFile::remove(dir.filePath(QStringLiteral("old7.cache"))));
    // Now the oldest file of all, though the program did not see the change.
    set_modified(dir.filePath(QStringLiteral("old8.cache")), utc(1999, 1, 1, 0, 0, 0));
    const QFileInfo last(root_->filePath(QStringLiteral("videos/LAST.MP4")));
    QCOMPARE(write_cache_file(kGpsCacheKind, last, "g"), int(kCacheDone));
    // LAST.MP4 took the free place, so nothing had to go.
    QCOMPARE(cache_files_of_kind(kGpsCacheKind), kMaxCacheFiles);
    const QFileInfo after(root_->filePath(QStringLiteral("videos/AFTER.MP4")));
    QCOMPARE(write_cache_file(kGpsCacheKind, after, "g"), int(kCacheDone));
    // AFTER.MP4 met a full folder. A count remembered from the timed writes would have missed the
    // files added since and let the folder grow past the limit.
    QCOMPARE(cache_files_of_kind(kGpsCacheKind), kMaxCacheFiles);
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("old8.cache"))));
}

// Runs without a display, and all the tests share one process, which is why init() has to set the
// global state anew each time.
QTEST_GUILESS_MAIN(TestGpsCache)
#include "tst_gps_cache.moc"
