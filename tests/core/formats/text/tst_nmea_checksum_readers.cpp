// Every reader of RMC and GGA sentences, each with its own kind of file: a sentence whose
// "*hh" checksum matches gives its point (or, for GGA, its altitude), the same sentence with
// one digit changed and the checksum left as it was gives nothing, and a sentence written
// without a checksum is read.

#include "binary_fixtures.h"
#include "cache_folder.h"
#include "configuration.h"
#include "gpgga_tail_reader.h"
#include "gps_tag_reader.h"
#include "loaded_videos.h"
#include "nmea_fixtures.h"
#include "nmea_reader.h"
#include "scripted_progress.h"
#include "shared_tables.h"
#include "shifted_rmc_reader.h"
#include "subtitle_extraction.h"
#include "subtitle_rmc_reader.h"
#include "temp_tree.h"

#include <QtTest>

#include <memory>

namespace {

enum class Reader {
    TagGprmc,      // RMC text inside the video, "GPRMC" searched through the file
    TagGnrmc,      // the same, "GNRMC"
    ShiftedRmc,    // RMC text with every byte raised, in a .MOV
    SubtitleRmc,   // RMC sentences in the text stream of "YYYYMMDD-HHMM_NNNN" videos
    SideFileRmc,   // an NMEA log beside the video
    SideFileGnrmc, // the same with "$GNRMC"
    SideFileGga,   // the log's GGA sentence before its RMC sentence
    TailRmc,       // the NMEA text at a video's end
    TailGga,       // its GGA sentence
};

enum class Form { Whole, Changed, NoChecksum };

const QByteArray kGpBody = "GPRMC,083012.000,A,4807.5000,N,01131.2500,E,20.0,90.0,150723,,,A";
const QByteArray kGnBody = "GNRMC,083012.000,A,4807.5000,N,01131.2500,E,20.0,90.0,150723,,,A";
const QByteArray kGgaBody = "GPGGA,083012.000,4807.5000,N,01131.2500,E,1,08,0.9,545.4,M,46.9,M,,";
constexpr double kAlt = 545.4;
const double kLat = 48.0 + 7.5 / 60.0;

// The sentence of body in the form asked: with its checksum, with 4807 changed to 4307 and
// the checksum of the unchanged body, or without a checksum.
QByteArray sentence(const QByteArray &body, Form form)
{
    switch (form) {
    case Form::Whole: return nmea_sentence(body);
    case Form::Changed: {
        const QByteArray whole = nmea_sentence(body);
        return QByteArray(whole).replace("4807", "4307");
    }
    case Form::NoChecksum: return '$' + body;
    }
    return QByteArray();
}

QByteArray raised(const QByteArray &plain, int shift)
{
    QByteArray out = plain;
    for (char &c : out)
        c = char(uchar(uchar(c) + uchar(shift)));
    return out;
}

int no_packets(const QFileInfo &, uint64_t *)
{
    return 0;
}

} // namespace

Q_DECLARE_METATYPE(Reader)
Q_DECLARE_METATYPE(Form)

class TestNmeaChecksumReaders : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(allocate_all_point_arrays() < 0); }
    void init()
    {
        tree_ = std::make_unique<TempTree>();
        QVERIFY(tree_->make({"cache/", "v/"}));
        cacheFolder = tree_->path("cache");
        config.useCache = false;
    }

    void damagedSentenceGivesNothing_data();
    void damagedSentenceGivesNothing();

private:
    // Writes the reader's file around the sentence in the form asked (for the GGA readers the
    // GGA sentence; their RMC sentence is whole) and reads it as a load does.
    void read(Reader reader, Form form);

    std::unique_ptr<TempTree> tree_;
};

void TestNmeaChecksumReaders::read(Reader reader, Form form)
{
    const QByteArray junk(2000, 'x');
    const QByteArray gp = sentence(kGpBody,
                                   reader == Reader::SideFileGga || reader == Reader::TailGga ? Form::Whole : form);
    const QByteArray gga = sentence(
        kGgaBody, reader == Reader::SideFileGga || reader == Reader::TailGga ? form : Form::Whole);
    ScriptedProgress progress;
    switch (reader) {
    case Reader::TagGprmc:
    case Reader::TagGnrmc: {
        const bool gn = reader == Reader::TagGnrmc;
        const QByteArray text = gn ? sentence(kGnBody, form) : gp;
        QVERIFY(tree_->write("v/FILE0001.MP4", box("ftyp", "isom0000") + junk + text + "\r\n" + junk));
        QVERIFY(load_video_names(tree_->dir("v"), {"FILE0001.MP4"}));
        QVERIFY(load_gps_data_tag(progress, gn ? e_GNRMC : e_GPRMC, 1, no_packets));
        break;
    }
    case Reader::ShiftedRmc: {
        SparseFile f(16000000);
        f.at(6000000, raised(gp + "\r\n", 3));
        QVERIFY(f.write(tree_->path("v/FILE0001.MOV")));
        QVERIFY(load_video_names(tree_->dir("v"), {"FILE0001.MOV"}));
        load_gps_data_gprmc_mov(progress, 1);
        break;
    }
    case Reader::SubtitleRmc: {
        const QString name = "20230715-0830_0001.MP4";
        QVERIFY(tree_->write("v/" + name, box("ftyp", "isom0000")));
        const SubtitleExtractor extract = [&](const QFileInfo &video, int, QString *path) {
            *path = tree_->path("text/" + subtitle_file_name(video.fileName()));
            return tree_->write("text/" + subtitle_file_name(video.fileName()),
                                "1\n00:00:00,000 --> 00:00:00,500\n" + gp + "\n\n");
        };
        load_gps_data_subtitle_rmc(progress, {QFileInfo(tree_->path("v/" + name))}, extract);
        break;
    }
    case Reader::SideFileRmc:
    case Reader::SideFileGnrmc:
    case Reader::SideFileGga: {
        const QByteArray log = reader == Reader::SideFileGnrmc ? sentence(kGnBody, form) + "\r\n"
                               : reader == Reader::SideFileGga ? gga + "\r\n" + gp + "\r\n"
                                                               : gp + "\r\n";
        QVERIFY(tree_->write("v/CLIP0001.MP4", box("ftyp", "isom0000")));
        QVERIFY(tree_->write("v/CLIP0001.nmea", log));
        QVERIFY(load_video_names(tree_->dir("v"), {"CLIP0001.MP4"}));
        QCOMPARE(load_gps_data_nmea(progress, tree_->dir("v"), 1), 0);
        break;
    }
    case Reader::TailRmc:
    case Reader::TailGga:
        // The tail begins at its first GGA sentence, whose second the RMC sentence after it has.
        QVERIFY(tree_->write("v/FILE0001.MP4", box("ftyp", "isom0000") + junk + gga + "\r\n" + gp + "\r\n"));
        QVERIFY(load_video_names(tree_->dir("v"), {"FILE0001.MP4"}));
        load_gps_data_gpgga_tail(progress, 1);
        break;
    }
}

void TestNmeaChecksumReaders::damagedSentenceGivesNothing_data()
{
    QTest::addColumn<Reader>("reader");
    QTest::addColumn<Form>("form");
    QTest::addColumn<int>("points");
    QTest::addColumn<double>("alt"); // of the point, for the GGA readers

    const struct {
        const char *name;
        Reader reader;
    } readers[] = {
        {"tag reader, GPRMC", Reader::TagGprmc},
        {"tag reader, GNRMC", Reader::TagGnrmc},
        {"shifted RMC", Reader::ShiftedRmc},
        {"subtitle RMC", Reader::SubtitleRmc},
        {"NMEA side file, GPRMC", Reader::SideFileRmc},
        {"NMEA side file, GNRMC", Reader::SideFileGnrmc},
        {"NMEA side file, GGA", Reader::SideFileGga},
        {"GGA tail, RMC", Reader::TailRmc},
        {"GGA tail, GGA", Reader::TailGga},
    };
    for (const auto &r : readers) {
        const bool gga = r.reader == Reader::SideFileGga || r.reader == Reader::TailGga;
        QTest::addRow("%s: checksum matches", r.name) << r.reader << Form::Whole << 1 << kAlt;
        // A GGA sentence of a changed digit gives its fix no altitude; an RMC one gives no fix.
        QTest::addRow("%s: 4807 changed to 4307", r.name) << r.reader << Form::Changed << (gga ? 1 : 0) << 0.0;
        QTest::addRow("%s: no checksum", r.name) << r.reader << Form::NoChecksum << 1 << kAlt;
    }
}

void TestNmeaChecksumReaders::damagedSentenceGivesNothing()
{
    QFETCH(Reader, reader);
    QFETCH(Form, form);
    QFETCH(int, points);
    QFETCH(double, alt);
    read(reader, form);
    QCOMPARE(nBlocks, 1);
    const MovieBlock &b = blocks[0];
    QCOMPARE(b.nPoints, points);
    if (points > 0) {
        QCOMPARE(b.time[0], int32_t(QDateTime(QDate(2023, 7, 15), QTime(8, 30, 12), Qt::UTC).toSecsSinceEpoch()));
        QVERIFY2(qAbs(b.lat[0] - kLat) < 1e-5, qPrintable(QString::number(b.lat[0], 'f', 7)));
    }
    if (reader == Reader::SideFileGga || reader == Reader::TailGga)
        QCOMPARE(b.alt[0], alt);
}

QTEST_GUILESS_MAIN(TestNmeaChecksumReaders)
#include "tst_nmea_checksum_readers.moc"
