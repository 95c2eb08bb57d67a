// Camera probes: which probe of the chain answers first for one small file per camera, and
// with what; the freeGPS classifier's rules and record search; the box, window and tail
// tests at their limits; and every probe answering no for a file it cannot read.

#include "binary_fixtures.h"
#include "box_reader_fixtures.h"
#include "box_probes.h"
#include "configuration.h"
#include "loaded_videos.h"
#include "marker_fixtures.h"
#include "scripted_progress.h"
#include "freegps_type.h"
#include "gopro_fixtures.h"
#include "name_probes.h"
#include "novatek_type.h"
#include "probe_chain.h"
#include "scrambled_nmea.h"
#include "scrambled_subtitle_reader.h"
#include "shared_tables.h"
#include "static_tables.h"
#include "tail_probes.h"
#include "temp_tree.h"
#include "text_probes.h"
#include "ts_fixtures.h"

#include <QtTest>

#include <vector>

using Placements = QVector<FilePiece>;
// Qt keeps the cells of a test data table as meta types, so the addColumn<Placements>() and
// QFETCH(Placements, ...) calls below need this declaration. It stands outside the namespace
// because the macro specialises a template of Qt's own.
Q_DECLARE_METATYPE(Placements)

namespace {

// The camera probe chain in the order the program tries it, each answer as a number: 0 for no, 1 for a plain yes, else the probe's value. The
// probes without out-arguments are called as the program's chain calls them.
struct ChainStep {
    // The text the data tables give as the expected step, and the message QVERIFY2 prints when
    // this probe answers wrongly. The names must stay unique, since tests tell the steps apart by
    // them.
    const char *name;
    // Also the key by which a row of the program's chain is recognised: step_name() compares
    // function pointers, so this must be the very function the chain's row holds, not a wrapper
    // that does the same.
    CameraProbe probe;
};

// The tests' own copy of the order. Loops over it ask each probe in turn, including those after
// the first that answers, while first_answer() runs the program's chain. The numbers that open row
// names in firstAnswer_data() are positions in this list counted from 1: "vdo_junk" is 1, "junk"
// 13, "gnrmc_marker" 31. A step put in the middle shifts the numbers after it.
const std::vector<ChainStep> &chain_order()
{
    // Built on the first call and kept until the program ends, which the returned reference relies
    // on.
    static const std::vector<ChainStep> steps{
        {"vdo_junk", chain_probe_vdo_junk},
        {"idit_box", answer_of<probe_idit_box>},
        {"novatek_type", chain_probe_novatek},
        {"pndm", answer_of<probe_pndm>},
        {"drivepro", chain_probe_drivepro},
        {"GPRMC", chain_probe_gprmc_text},
        {"GNRMC", chain_probe_gnrmc_text},
        {"iON", chain_probe_ion_text},
        {"CarDV", chain_probe_cardv_text},
        {"vantrue", chain_probe_vantrue_text},
        {"dod", answer_of<probe_dod>},
        {"scrambled_marker", answer_of<probe_scrambled_marker>},
        {"junk", answer_of<probe_junk>},
        {"70mai", answer_of<probe_70mai_gps_box>},
        {"gps_information", answer_of<probe_gps_information_tail>},
        {"gpgga", answer_of<probe_gpgga_tail>},
        {"icat6350", answer_of<probe_icat6350>},
        {"papago", answer_of<probe_papago>},
        {"hero", answer_of<probe_hero_marker>},
        {"freegps_type", answer_of<get_freegps_type>},
        {"info_sidecar", answer_of<probe_info_sidecar>},
        {"aitg", answer_of<probe_aitg_marker>},
        {"miofive", answer_of<probe_miofive_gps_box>},
        {"scrambled_mov", answer_of<probe_scrambled_nmea_mov>},
        {"ts_viofo", answer_of<probe_ts_viofo>},
        {"ts_innovv_k5", answer_of<probe_ts_innovv_k5>},
        {"ts_innovv_k3", answer_of<probe_ts_innovv_k3>},
        {"ts_innovv_k2", answer_of<probe_ts_innovv_k2>},
        {"ts_blueskysea", answer_of<probe_ts_blueskysea>},
        {"ligogpsinfo", answer_of<probe_ligogpsinfo_marker>},
        {"gnrmc_marker", answer_of<probe_gnrmc_marker>},
    };
    return steps;
}

// The step whose probe a row of the program's chain runs.
QString step_name(CameraProbe probe)
{
    for (const ChainStep &step : chain_order())
        if (step.probe == probe)
            return QString::fromLatin1(step.name);
    // No step bears this text, so an unknown row makes the comparison of the two name lists fail
    // at its position instead of dropping out of the list.
    return QStringLiteral("a row of no step");
}

// The row of the program's chain that answers for the probe video (given no video to load, the
// chain answers without loading), named by its step, and its answer ("none", 0 when none).
QPair<QString, qint64> first_answer()
{
    // Runs the chain to learn the row, then asks that row's probe once more, because the chain
    // returns an index and not the probe's value. The probe video must be set before the call.
    const ProbeChain &chain = camera_probe_chain();
    ScriptedProgress progress;
    const int row = run_probe_chain(chain, nullptr, progress, 0);
    // A result outside the rows, on either side, means that no row took the video.
    if (row < 0 || row >= int(chain.rows.size()))
        return {QStringLiteral("none"), 0};
    const CameraProbe probe = chain.rows[size_t(row)].probe;
    return {step_name(probe), probe(nullptr)};
}

void use_as_probe_video(const QString &path)
{
    // The probes are called with a null argument, so these globals are what tells them which file
    // to look at. Only the file is replaced: whatever an earlier test left in the other fields of
    // blocks[0] stays there.
    probe_index = 0;
    blocks[0].movieFile = QFileInfo(path);
}

// An MP4 whose "moov" holds a "gps " table listing one "free" box tagged "GPS " with the
// payload, then the tail.
QByteArray gps_box_video(const QByteArray &payload, const QByteArray &tail = QByteArray())
{
    // The "gps " table holds absolute file offsets. The "free" box follows "ftyp" directly, so the
    // size of "ftyp" is its offset: 8 bytes of header and 8 of "isom0000" give 16. Anything
    // inserted between the two must be added to the table entry as well.
    const QByteArray head = box("ftyp", "isom0000");
    const QByteArray gps = free_gps_box(payload);
    return head + gps
           + box("moov",
                 box("gps ", be32(0) + offset_table_payload({uint32_t(head.size())}, {uint32_t(gps.size())})))
           + tail;
}

// Top-level boxes of the given types, then a box of type next whose payload is given.
QByteArray idit_video(const QList<QByteArray> &types, const QByteArray &next, const QByteArray &payload)
{
    // "ftyp" gets an 8-byte body and the other boxes are bare headers, so what the rows vary is
    // the sequence of types and the last box.
    QByteArray f;
    for (const QByteArray &type : types)
        f += box(type, type == "ftyp" ? QByteArray("isom0000") : QByteArray());
    return f + box(next, payload);
}

// A 14-byte table head: 8 fixed bytes, 2 zeros and the big-endian count. The length 8 is given
// because the literal holds zero bytes, at which a plain conversion would stop. Tests put "skip"
// 18 + 8 * count bytes after the table's start: with count 2 at 100 it goes to 134, with count 0
// at 2000 to 2018.
QByteArray miofive_table(uint32_t count)
{
    return QByteArray("\x01\xF0gps \0\0", 8) + QByteArray(2, '\0') + be32(count);
}

} // namespace

// Qt Test runs each private slot once per row of the slot of the same name ending in _data. Rows
// share one object and the globals probe_index, blocks and config, so each test first makes its
// own file the probe video, then asks the probes, and loads points last, because loading sets up
// the video list anew.
class TestCameraProbes : public QObject
{
    Q_OBJECT

private slots:
    void programChainFollowsTheSteps();
    void firstAnswer_data();
    void firstAnswer();
    void boxCameraVideos_data();
    void boxCameraVideos();
    void freegpsRules_data();
    void freegpsRules();
    void freegpsRecordSearch_data();
    void freegpsRecordSearch();
    void iditBox_data();
    void iditBox();
    void driveproModel_data();
    void driveproModel();
    void informationTailStarts_data();
    void informationTailStarts();
    void windowsAndTailNeedTheirSize_data();
    void windowsAndTailNeedTheirSize();
    void noProbeAnswersWithoutContent_data();
    void noProbeAnswersWithoutContent();
    void readerFixturesThroughTheChain_data();
    void readerFixturesThroughTheChain();
    void readerFixturesLoadThroughTheChain_data();
    void readerFixturesLoadThroughTheChain();
    void pndmVideoLoadsThroughTheChain();

private:
    // The probe video as the only video of a load, run through the program's chain; the
    // number of points its reader gave.
    int chain_points(const QString &path)
    {
        // Unlike first_answer(), this lets the chain's row hand the video to its reader. The list
        // of videos is loaded afresh from the folder, naming this one file, so blocks[0] is the
        // video afterwards.
        const QFileInfo video(path);
        // -1 cannot be mistaken for a number of points, so a failed load shows as such in the
        // caller's comparison.
        if (!load_video_names(video.dir(), {video.fileName()}))
            return -1;
        probe_index = 0;
        // Points must come from the reader, not from a cache of an earlier load. The setting is
        // not put back, so it holds for the tests that follow too.
        config.useCache = false;
        ScriptedProgress progress;
        // The last argument is the number of videos to load. first_answer() passes 0 here and so
        // gets the row without any loading.
        run_probe_chain(camera_probe_chain(), nullptr, progress, 1);
        return blocks[0].nPoints;
    }

    // Writes the file (sparse: size, then the pieces) under a folder of its own and makes it
    // the probe video; the extra names are written empty beside it.
    QString make(const QString &name, qint64 size, const Placements &pieces, const QStringList &extra = {})
    {
        // A new folder per call keeps rows apart. Many rows reuse the name FILE0001.MP4, and a
        // FILE0001.info left by one of them would otherwise make the side file probe answer for
        // the next.
        const QString folder = QStringLiteral("f%1/").arg(++files_);
        // Rows pass 0 where the pieces alone decide the file's length. Pieces are put in the order
        // given, which freegpsRules() uses to lay a field over the record text.
        SparseFile file(size);
        for (const FilePiece &p : pieces)
            file.at(p.offset, p.bytes);
        // On failure the result is an empty path and the probe video is still the previous one, so
        // a caller that goes on without a check would be testing the wrong file.
        if (!QDir().mkpath(tree_.path(folder)) || !file.write(tree_.path(folder + name)))
            return QString();
        for (const QString &e : extra)
            if (!tree_.write(folder + e, QByteArray()))
                return QString();
        const QString path = tree_.path(folder + name);
        // Done last, when the video and the files beside it are all on the disk.
        use_as_probe_video(path);
        return path;
    }

    // A member, so that the files of all rows live in one tree for as long as the test object
    // does.
    TempTree tree_;
    // Raised before use and never reset: the first folder is f1, and no two rows of any test share
    // one.
    int files_ = 0;
};

// The program's chain holds one row for every step, in the steps' order: a row moved, lost or
// added shows here, and the fixtures below show which row answers.
void TestCameraProbes::programChainFollowsTheSteps()
{
    // Two lists of names are compared rather than the pointers, so that a failure tells which step
    // stands where.
    const ProbeChain &chain = camera_probe_chain();
    QStringList rows, steps;
    for (const ProbeChainRow &row : chain.rows)
        rows << step_name(row.probe);
    for (const ChainStep &step : chain_order())
        steps << QString::fromLatin1(step.name);
    QCOMPARE(rows, steps);
    // The last resort is held apart from the rows, so the comparison of names would not notice its
    // absence.
    QVERIFY(chain.lastResort);
}

void TestCameraProbes::firstAnswer_data()
{
    // The columns: the file name, its size with zeros between the pieces, the pieces, empty files
    // to put beside it, then the expected step and the value its probe returns. Names matter as
    // much as content, since several steps decide by the extension or the whole name.
    QTest::addColumn<QString>("name");
    QTest::addColumn<qint64>("size");
    QTest::addColumn<Placements>("pieces");
    QTest::addColumn<QStringList>("extra");
    QTest::addColumn<QString>("step");
    QTest::addColumn<qint64>("answer");

    const QString mp4 = QStringLiteral("FILE0001.MP4");
    const qint64 small = 4096;
    // The payload's first little-endian word is what the row names call f1, the second f2, here 76
    // and 0. The DOD and AKASO rows use the same bytes under a MOV name, so the name is what takes
    // them past step 3.
    const QByteArray novatek76 = gps_box_video(le32(76) + QByteArray(40, '\0'));
    const QByteArray pndm("PNDM\0\0\0\0", 8);

    // The DC20's header is an MP4 box: its size word before its type, in a file of MP4 boxes.
    const QByteArray ftyp = box("ftyp", "isom0000");
    // The answer is where the type text stands, not where the box begins: the size word is at 96
    // and "JUNK" at 100. The box ends at 96 + 64 = 160, well inside the 4096 bytes.
    QTest::newRow("1 VDO_ with a JUNK box: its offset")
        << "VDO_0001.MP4" << small << Placements{{0, ftyp}, {96, be32(64) + "JUNK"}} << QStringList() << "vdo_junk"
        << qint64(100);
    // "JUNK" is at 100 as in the row above, but the four bytes before it are zero and give no box
    // size. Step 13 asks for less and takes the file.
    QTest::newRow("1 VDO_ with JUNK, no box before it: not the DC20")
        << "VDO_0001.MP4" << small << Placements{{0, ftyp}, {100, "JUNK"}} << QStringList() << "junk" << qint64(1);
    // A size of 4096 counted from 96 ends at 4192, which is 96 bytes past the end of the file.
    QTest::newRow("1 VDO_ with a JUNK box that runs past the file: not the DC20")
        << "VDO_0001.MP4" << small << Placements{{0, ftyp}, {96, be32(uint32_t(small)) + "JUNK"}} << QStringList()
        << "junk" << qint64(1);
    // The word before "JUNK", at 208, would be a fitting box size, so it is the file being an AVI
    // that has to make step 1 refuse.
    QTest::newRow("1 VDO_ AVI, its JUNK chunk: not the DC20")
        << "VDO_0001.AVI" << small
        << Placements{{0, QByteArray("RIFF") + le32(uint32_t(small - 8)) + "AVI LIST"}, {208, be32(64) + "JUNK"}}
        << QStringList() << "junk" << qint64(1);
    // Step 13 does not reach 2,000,000 either, so nothing in the chain answers.
    QTest::newRow("1 VDO_ whose JUNK lies beyond the first pass")
        << "VDO_0001.MP4" << qint64(3000000) << Placements{{2000000, "JUNK"}} << QStringList() << "none"
        << qint64(0);
    // Zero stands for "no" throughout the chain, so text found at offset 0 cannot be told from
    // text not found.
    QTest::newRow("1, 13 JUNK only at byte 0")
        << "VDO_0001.MP4" << small << Placements{{0, "JUNK"}} << QStringList() << "none" << qint64(0);
    // The two bytes after the first 46 of the "IDIT" payload choose between the answers. The
    // filler is there to bring "TT" to that place.
    QTest::newRow("2 IDIT of a LAMAX") << mp4 << small
                                       << Placements{{0, idit_video({"ftyp", "skip", "mdat", "moov"}, "IDIT",
                                                                    QByteArray(46, 'x') + "TT")}}
                                       << QStringList() << "idit_box" << qint64(LAMAX_S9);
    QTest::newRow("3 Novatek f1 76") << mp4 << small << Placements{{0, novatek76}} << QStringList()
                                     << "novatek_type" << qint64(NOVATEK);
    // With f1 88 and f2 5 step 3 says no and the chain goes on. The size of 10,000,000 bytes is
    // for step 4, which finds nothing in a file too small for its search.
    QTest::newRow("3 Novatek f1 88, f2 5 goes on to PNDM")
        << mp4 << qint64(10000000)
        << Placements{{0, gps_box_video(le32(88) + le32(5) + QByteArray(40, '\0'))}, {5000000, pndm}}
        << QStringList() << "pndm" << qint64(1);
    {
        // A Novatek recording over 4 GiB: its "mdat" has the 64-bit size form, the GPS box sits
        // inside it and "moov" follows it. Each box's record reads "freeGPS " at +4, with the
        // year at +24: read past the 64-bit box it is a Novatek file, not a freeGPS one.
        const qint64 mdatSize = (qint64(9) << 29) - 16; // "moov" at 4.5 GiB
        // The text "freeGPS " begins 4 bytes into the box and the year 23 lies 28 bytes in, so 24
        // after the text. That is where the freeGPS rules take 11 to 80 for A119FW20, so a chain
        // that missed the Novatek table would give a wrong camera rather than none.
        const QByteArray record = le32(76) + le32(8) + le32(30) + le32(1) + le32(23) + le32(5) + le32(13) + "ANE"
                                  + QByteArray(1, '\0') + lef32(4807.038f) + lef32(1131.0f) + lef32(10.0f)
                                  + lef32(0.0f);
        const QByteArray gps = free_gps_box(record);
        // The table entry is 32: 16 bytes of "ftyp" and 16 of the large "mdat" header come before
        // the GPS box. "moov" itself starts at 16 + mdatSize = 9 * 2^29, beyond what a 32-bit size
        // could skip.
        const QByteArray moov = box("moov",
                                    box("gps ", be32(0) + offset_table_payload({32}, {uint32_t(gps.size())})));
        QTest::newRow("3 Novatek over 4 GiB, not a freeGPS camera")
            << mp4 << qint64(0)
            << Placements{{0, box("ftyp", "isom0000") + large_box_header("mdat", uint64_t(mdatSize)) + gps},
                          {16 + mdatSize, moov}}
            << QStringList() << "novatek_type" << qint64(NOVATEK);
    }
    QTest::newRow("4 PNDM") << mp4 << qint64(10000000) << Placements{{5000, pndm}} << QStringList() << "pndm"
                            << qint64(1);
    // The two characters after "DrivePro" choose the model; driveproModel_data() goes through
    // them.
    QTest::newRow("5 DrivePro 55") << mp4 << small << Placements{{4000, "DrivePro55"}} << QStringList()
                                   << "drivepro" << qint64(DRIVEPRO55X);
    // The file ends right after the name, so there is no model to read, and the probe still
    // answers with the unknown DrivePro.
    QTest::newRow("5 DrivePro as the last 8 bytes") << mp4 << small << Placements{{small - 8, "DrivePro"}}
                                                    << QStringList() << "drivepro" << qint64(DRIVEPRO_UNK);
    QTest::newRow("6 GPRMC") << mp4 << small << Placements{{100, "GPRMC"}} << QStringList() << "GPRMC" << qint64(1);
    QTest::newRow("7 GNRMC near the start")
        << mp4 << small << Placements{{100, "GNRMC"}} << QStringList() << "GNRMC" << qint64(1);
    // Two cameras' signatures in one video: the earlier step of the chain takes it.
    QTest::newRow("6 before 7: GNRMC first in the file, GPRMC after it")
        << mp4 << small << Placements{{100, "GNRMC"}, {2000, "GPRMC"}} << QStringList() << "GPRMC" << qint64(1);
    QTest::newRow("6 before 31: GPRMC near the start, GNRMC in the tail")
        << mp4 << qint64(40000000) << Placements{{100, "GPRMC"}, {35000000, "GNRMC"}} << QStringList() << "GPRMC"
        << qint64(1);
    QTest::newRow("8 iON") << mp4 << small << Placements{{100, "iON Adventure,"}} << QStringList() << "iON"
                           << qint64(1);
    QTest::newRow("9 CarDV") << mp4 << small << Placements{{100, "CarDV,"}} << QStringList() << "CarDV" << qint64(1);
    QTest::newRow("10 Vantrue") << mp4 << small << Placements{{100, "OFNIMMASSAMM"}} << QStringList() << "vantrue"
                                << qint64(1);
    // Steps 3 and 11 both meet this GPS box. "DOD-IX" near the end tells this camera from AKASO in
    // the next row, which has the same box and no such text.
    QTest::newRow("11 DOD") << "clip.MOV" << small << Placements{{0, novatek76}, {small - 100, "DOD-IX"}}
                            << QStringList() << "dod" << qint64(DOD_RC500S);
    // The lower-case extension must be accepted like the upper-case one in the row above.
    QTest::newRow("11 AKASO") << "clip.mov" << small << Placements{{0, novatek76}} << QStringList() << "dod"
                              << qint64(AKASO);
    QTest::newRow("12 scrambled subtitle marker") << mp4 << small << Placements{{100, kScrambledSubtitleMarker}}
                                                  << QStringList() << "scrambled_marker" << qint64(1);
    QTest::newRow("13 JUNK") << mp4 << small << Placements{{100, "JUNK"}} << QStringList() << "junk" << qint64(1);
    // The text alone is not enough: four numbered bytes follow, the first 48 bytes after it and
    // the others 36 apart, at 148, 184, 220 and 256.
    QTest::newRow("14 70mai") << mp4 << small
                              << Placements{{100, "GPS "}, {148, "\x01"}, {184, "\x02"}, {220, "\x03"}, {256, "\x04"}}
                              << QStringList() << "70mai" << qint64(1);
    // 1,024,000 is the smallest size at which this tail search tries any start, and 200 bytes from
    // the end is among those starts.
    QTest::newRow("15 GPS INFORMATION") << mp4 << qint64(1024000) << Placements{{1024000 - 200, "GPS INFORMATION"}}
                                        << QStringList() << "gps_information" << qint64(1);
    QTest::newRow("16 GPGGA") << mp4 << small << Placements{{2000, "$GPGGA,"}} << QStringList() << "gpgga"
                              << qint64(1);
    QTest::newRow("17 ICAT6350") << mp4 << small << Placements{{small - 20, "ICAT6350"}} << QStringList()
                                 << "icat6350" << qint64(1);
    // The two values of 100 are different things. The one in the "gps " table is the big-endian
    // offset of a box; the one at 112 is a little-endian word 12 bytes into that box, where the
    // payload of a GPS box begins.
    QTest::newRow("18 PAPAGO") << mp4 << small
                               << Placements{{112, le32(100)},
                                             {3000, "gps " + be32(0) + be32(1) + be32(100) + be32(0)}}
                               << QStringList() << "papago" << qint64(1);
    QTest::newRow("19 HERO") << mp4 << small << Placements{{100, "HERO"}} << QStringList() << "hero" << qint64(1);
    {
        // A GoPro video: the camera's name in its GPMF telemetry, whose streams name "GPS ".
        const GoProFile gopro = gopro_file(
            {gopro_payload(gps5_stream(gps_fixes(18))), gopro_payload(gps9_stream(gps_fixes(10)))});
        // Step 14 looks for "GPS " as well and comes earlier, so this row also shows that it
        // leaves a GoPro file alone.
        QTest::newRow("19 GoPro video")
            << "GX010001.MP4" << qint64(gopro.size) << gopro.pieces << QStringList() << "hero" << qint64(1);
        // A GoPro MAX names no HERO: its first chunk names "GoPro MAX".
        const GoProFile max = gopro_file({gopro_payload(gps5_stream(gps_fixes(18)), "GoPro MAX")});
        QTest::newRow("19 GoPro MAX") << "GS010001.360" << qint64(max.size) << max.pieces << QStringList()
                                      << "hero" << qint64(1);
        // Neither name near the start: the "gpmd" track of its box index tells.
        GpmdLayout far;
        // The hole moves the names out of reach of the search near the start, leaving the box
        // index as the one sign.
        far.holeBytes = 3000000;
        const GoProFile drone = gopro_file({gopro_payload(gpri_stream(gps_fixes(5)), "Karma")}, far);
        QTest::newRow("19 telemetry track only")
            << "GX010001.MP4" << qint64(drone.size) << drone.pieces << QStringList() << "hero" << qint64(1);
    }
    // The record starts at 100 and the word 496 stands 8 bytes after that start, which is the
    // REDTIGER rule of freegpsRules_data().
    QTest::newRow("20 freeGPS") << mp4 << small << Placements{{100, "freeGPS " + le32(496)}} << QStringList()
                                << "freegps_type" << qint64(REDTIGER_F7N);
    // The video is all zeros, so the answer rests on the side file having the same base name.
    QTest::newRow("21 .info beside the video")
        << mp4 << small << Placements() << QStringList{"FILE0001.info"} << "info_sidecar" << qint64(1);
    QTest::newRow("22 AITG") << mp4 << small << Placements{{3000, "AITG"}} << QStringList() << "aitg" << qint64(1);
    // Two entries of 8 bytes follow the table's 14-byte head, then the size word of the next box,
    // so its type "skip" is due at 100 + 14 + 16 + 4 = 134.
    QTest::newRow("23 Miofive") << mp4 << qint64(1000000) << Placements{{100, miofive_table(2)}, {134, "skip"}}
                                << QStringList() << "miofive" << qint64(1);
    // The marker is made with a shift of 12, the same amount by which
    // readerFixturesThroughTheChain_data() moves its RMC sentence.
    QTest::newRow("24 scrambled NMEA") << "clip.MOV" << qint64(15000000)
                                       << Placements{{6000000, scrambled_nmea_marker(12)}} << QStringList()
                                       << "scrambled_mov" << qint64(1);
    // The file is all zeros: this step goes by the name alone, unlike the INNOVV ones below, which
    // want a text inside too.
    QTest::newRow("25 VIOFO TS") << "20230101120000_000123.TS" << small << Placements() << QStringList()
                                 << "ts_viofo" << qint64(1);
    // An underscore stands where the other row's name has the dot before TS, and the name still
    // matches.
    QTest::newRow("25 its '.' is any character")
        << "20230101120000_000123_TS.mp4" << small << Placements() << QStringList() << "ts_viofo" << qint64(1);
    // Name and text are both needed. The next row keeps the name, drops the text and gets no
    // answer from any step.
    QTest::newRow("26 INNOVV K5 TS") << "2023_0101_120000_F.TS" << small << Placements{{10, "INNOVV5"}}
                                     << QStringList() << "ts_innovv_k5" << qint64(1);
    QTest::newRow("26 the K5 name alone")
        << "2023_0101_120000_F.TS" << small << Placements() << QStringList() << "none" << qint64(0);
    QTest::newRow("27 INNOVV K3 TS") << "20230101_120000_FK.TS" << small << Placements{{10, "INNOVV"}}
                                     << QStringList() << "ts_innovv_k3" << qint64(1);
    QTest::newRow("28 INNOVV K2 TS") << "20230101_120000_F.TS" << small << Placements{{10, "NOVATEK"}}
                                     << QStringList() << "ts_innovv_k2" << qint64(1);
    // The letter after the six digits is what separates this name from the VIOFO one, whose step
    // comes earlier.
    QTest::newRow("29 BlueSkySea TS") << "20230101120000_000123A.TS" << small << Placements() << QStringList()
                                      << "ts_blueskysea" << qint64(1);
    QTest::newRow("30 LIGOGPSINFO") << mp4 << small << Placements{{100, "&&&&LIGOGPSINFO"}} << QStringList()
                                    << "ligogpsinfo" << qint64(1);
    // The last 30,000,000 bytes of this file begin at 10,000,000, so 35,000,000 lies within them.
    QTest::newRow("31 GNRMC beyond the tag search, in the last 30 MB")
        << mp4 << qint64(40000000) << Placements{{35000000, "GNRMC"}} << QStringList() << "gnrmc_marker"
        << qint64(1);
    QTest::newRow("none") << mp4 << small << Placements() << QStringList() << "none" << qint64(0);
}

void TestCameraProbes::firstAnswer()
{
    // The step and its value are compared separately, so a failure tells whether the wrong camera
    // answered or the right one gave a wrong value.
    QFETCH(QString, name);
    QFETCH(qint64, size);
    QFETCH(Placements, pieces);
    QFETCH(QStringList, extra);
    QFETCH(QString, step);
    QFETCH(qint64, answer);
    QVERIFY(!make(name, size, pieces, extra).isEmpty());
    const QPair<QString, qint64> first = first_answer();
    QCOMPARE(first.first, step);
    QCOMPARE(first.second, answer);
}

void TestCameraProbes::boxCameraVideos_data()
{
    // The videos of the box readers' tests: each answered first by the step that sends it to
    // its reader, whose points the chain then loads. A later step may answer too where the
    // chain's order exists for it: every video with "freeGPS" boxes also satisfies the freeGPS
    // classifier, and a DC20 video's "JUNK" the Nextbase probe.
    QTest::addColumn<QString>("name");
    // The whole file as bytes, so make() gets size 0 and one piece at offset 0.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("step");
    QTest::addColumn<qint64>("answer");
    QTest::addColumn<QStringList>("later");

    const QString mp4 = QStringLiteral("FILE0001.MP4");
    const QStringList none, freegps{"freegps_type"};
    // Names a row after its camera type. The return type is written out because a test row cannot
    // be copied: it has to come back as a reference for the cells to be streamed into.
    const auto freegpsRow = [](int type) -> QTestData & {
        return QTest::newRow(qPrintable(QStringLiteral("freeGPS %1").arg(cameraTypeNames.value(type))));
    };
    // For these types no earlier step answers, and the classifier's value is the type itself.
    for (int type :
         {NOVATEK_ND, PX90, PX90_ND, A119FW20, VANTRUE_N2, NEXTBASE512G, PDG55H, WASPCAM, REXING_V1P, INNOVV_K5V2,
          CROSSTOUR_CR750, JUNSUN_S100G, APEMANC550v2, WHEELWITNESS_HD_PRO_PLUS, REDTIGER_F7N})
        freegpsRow(type) << mp4 << freegps_video(type) << "freegps_type" << qint64(type) << none;
    // NOVATEK is among them because "DrivePro52" gives that type. DRIVEPRO_UNK is the one here
    // whose records the freeGPS classifier does not know, so nothing answers after step 5.
    for (int type : {NOVATEK, DRIVEPRO2XX, DRIVEPRO55X, DRIVEPRO_UNK})
        freegpsRow(type) << mp4 << freegps_video(type) << "drivepro" << qint64(type)
                         << (type == DRIVEPRO_UNK ? none : freegps);
    for (int type : {INNOVV_K5, VIOFO_A229, TRANSCEND_DP250})
        freegpsRow(type) << mp4 << freegps_video(type) << "novatek_type" << qint64(type) << freegps;
    // Step 18 gives a plain yes, so 1 is expected here and not the camera type.
    QTest::newRow("freeGPS PAPAGO_GS780") << mp4 << freegps_video(PAPAGO_GS780) << "papago" << qint64(1) << freegps;
    QTest::newRow("JUNSUN_S590") << mp4 << box_camera_video("junsun") << "novatek_type" << qint64(JUNSUN_S590)
                                 << none;
    QTest::newRow("AZDOME_G63H") << mp4 << box_camera_video("azdome") << "novatek_type" << qint64(AZDOME_G63H)
                                 << freegps;
    QTest::newRow("DOD_RC500S") << "FILE0001.MOV" << box_camera_video("dod") << "dod" << qint64(DOD_RC500S)
                                << freegps;
    QTest::newRow("AKASO") << "FILE0001.MOV" << box_camera_video("akaso") << "dod" << qint64(AKASO) << freegps;
    // The old layout is still recognised by step 11, but its records do not satisfy the freeGPS
    // classifier, hence no later step.
    QTest::newRow("AKASO, old layout") << "FILE0001.MOV" << box_camera_video("akaso", 3, true) << "dod"
                                       << qint64(AKASO) << none;
    // 100 is the offset of the "JUNK" type again, as in the first row of firstAnswer_data().
    QTest::newRow("Garmin DC20") << "VDO_0001.MP4" << garmin_dc20_video() << "vdo_junk" << qint64(100)
                                 << QStringList{"junk"};
    QTest::newRow("Cobra CDR855BT") << mp4 << cobra_video() << "idit_box" << qint64(IDIT20_OTHERS) << none;
    QTest::newRow("LAMAX") << mp4 << lamax_video() << "idit_box" << qint64(LAMAX_S9) << none;
    QTest::newRow("ICAT6350") << mp4 << icat6350_video() << "icat6350" << qint64(1) << none;
}

void TestCameraProbes::boxCameraVideos()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, step);
    QFETCH(qint64, answer);
    QFETCH(QStringList, later);
    const QString path = make(name, 0, {{0, bytes}});
    QVERIFY(!path.isEmpty());
    const QPair<QString, qint64> first = first_answer();
    QCOMPARE(first.first, step);
    QCOMPARE(first.second, answer);
    // Every probe is asked, not just those up to the first answer. An unexpected yes further down
    // fails as well, since it would take the video if the order changed.
    for (const ChainStep &s : chain_order()) {
        const QString n = QString::fromLatin1(s.name);
        QVERIFY2((s.probe(nullptr) != 0) == (n == step || later.contains(n)), s.name);
    }
    // The fixtures hold three points each. This comes after the probes have been asked, as it
    // loads the video list anew.
    QCOMPARE(chain_points(path), 3);
}

void TestCameraProbes::freegpsRules_data()
{
    // A record at P = 1000 of a 4096-byte file; the pieces at P + their offset, the tail as
    // the file's last bytes.
    QTest::addColumn<qint64>("size");
    // Offsets in this column count from the record's "freeGPS", not from the start of the file.
    // The rows stand on both sides of each limit, and some meet two rules at once to fix which
    // comes first.
    QTest::addColumn<Placements>("fields");
    QTest::addColumn<QByteArray>("tail");
    QTest::addColumn<int>("type");

    const qint64 s = 4096;
    const QByteArray none;
    QTest::newRow("no fields") << s << Placements() << none << int(UNKNOW);
    // The piece at offset 0 overwrites the record text written before it. The word 496 alone would
    // give REDTIGER, so the refusal is due to the text.
    QTest::newRow("no record text") << s << Placements{{0, "freeGPX"}, {8, le32(496)}} << none << int(UNKNOW);
    // 1115 bytes leave 115 for a record at 1000, one short of the end of the four-byte field at
    // 112, which takes bytes 112 to 115.
    QTest::newRow("record cut short") << qint64(1115) << Placements{{8, le32(496)}} << none << int(UNKNOW);
    QTest::newRow("PX90 2001") << s << Placements{{108, le32(2001)}} << none << int(PX90);
    // Both rules fit this record, and the year at 108 is looked at before the word at 8.
    QTest::newRow("PX90 2099 before REDTIGER")
        << s << Placements{{108, le32(2099)}, {8, le32(496)}} << none << int(PX90);
    QTest::newRow("2000 is no year") << s << Placements{{108, le32(2000)}} << none << int(UNKNOW);
    QTest::newRow("2100 is no year") << s << Placements{{108, le32(2100)}} << none << int(UNKNOW);
    QTest::newRow("REDTIGER") << s << Placements{{8, le32(496)}} << none << int(REDTIGER_F7N);
    QTest::newRow("PX90_ND") << s << Placements{{8, le32(112)}} << none << int(PX90_ND);
    QTest::newRow("PAPAGO 11") << s << Placements{{56, le32(11)}} << none << int(PAPAGO_GS780);
    QTest::newRow("PAPAGO 80") << s << Placements{{56, le32(80)}} << none << int(PAPAGO_GS780);
    // 65 is refused although it lies between 11 and 80, which the two rows above show to be
    // accepted.
    QTest::newRow("65 is not PAPAGO") << s << Placements{{56, le32(65)}} << none << int(UNKNOW);
    QTest::newRow("81 is not PAPAGO") << s << Placements{{56, le32(81)}} << none << int(UNKNOW);
    QTest::newRow("10 is not PAPAGO") << s << Placements{{56, le32(10)}} << none << int(UNKNOW);
    QTest::newRow("A119FW20 11") << s << Placements{{24, le32(11)}} << none << int(A119FW20);
    QTest::newRow("A119FW20 80") << s << Placements{{24, le32(80)}} << none << int(A119FW20);
    QTest::newRow("81 is not A119FW20") << s << Placements{{24, le32(81)}} << none << int(UNKNOW);
    // Day 31 and month 12, the largest values that pass as a date. Several cameras share this
    // date, and the rows below tell them apart by the word at 8, the float at 60 and the tail.
    const Placements dated{{108, le32(31)}, {112, le32(12)}};
    // The space at 7 completes "freeGPS " and 0x98 is the low byte of the word at 8. Without
    // "TURNKEY" at the end of the file the same record is the APEMAN of the next row.
    QTest::newRow("WHEELWITNESS") << s << (dated + Placements{{7, " \x98"}}) << QByteArray("TURNKEY")
                                  << int(WHEELWITNESS_HD_PRO_PLUS);
    QTest::newRow("APEMAN") << s << (dated + Placements{{7, " \x98"}}) << none << int(APEMANC550v2);
    // 9000 itself still belongs to PDG55H, and anything above it to VANTRUE_N2. Zero goes to
    // VANTRUE_N2 too, as the row "at 0" shows, where the field is left unwritten.
    QTest::newRow("PDG55H 9000") << s << Placements{{108, le32(1)}, {112, le32(1)}, {60, lef32(9000.0f)}} << none
                                 << int(PDG55H);
    QTest::newRow("VANTRUE_N2 above 9000")
        << s << Placements{{108, le32(1)}, {112, le32(1)}, {60, lef32(9000.5f)}} << none << int(VANTRUE_N2);
    QTest::newRow("VANTRUE_N2 at 0") << s << dated << none << int(VANTRUE_N2);
    QTest::newRow("day 32 is no date") << s << Placements{{108, le32(32)}, {112, le32(1)}} << none << int(UNKNOW);
    QTest::newRow("month 13 is no date") << s << Placements{{108, le32(1)}, {112, le32(13)}} << none << int(UNKNOW);
    // A big-endian 16-bit year, unlike the little-endian words of the other rules. Both ends of
    // its range, 2011 and 2029, are accepted.
    QTest::newRow("NEXTBASE 2011") << s << Placements{{50, be16(2011)}} << none << int(NEXTBASE512G);
    QTest::newRow("NEXTBASE 2029") << s << Placements{{50, be16(2029)}} << none << int(NEXTBASE512G);
    QTest::newRow("2030 is not NEXTBASE") << s << Placements{{50, be16(2030)}} << none << int(UNKNOW);
    // The word is 65536 + 2011 = 67547, which is no year; cut to its low 16 bits it is 2011.
    QTest::newRow("REXING by the low 16 bits")
        << s << Placements{{56, le32(0x10000 + 2011)}} << none << int(REXING_V1P);
    // The year field is the one of the REXING row, and "ZX06." as the last bytes of the file
    // changes the answer.
    QTest::newRow("JUNSUN") << s << Placements{{56, le32(2029)}} << QByteArray("ZX06.") << int(JUNSUN_S100G);
    QTest::newRow("NOVATEK_ND") << s << Placements{{7, " \x4C"}} << none << int(NOVATEK_ND);
    QTest::newRow("WASPCAM") << s << Placements{{84, le32(31)}, {88, le32(12)}} << none << int(WASPCAM);
    QTest::newRow("month 13 is no WASPCAM") << s << Placements{{84, le32(1)}, {88, le32(13)}} << none << int(UNKNOW);
    QTest::newRow("INNOVV_K5V2") << s << Placements{{8, le32(1008)}} << none << int(INNOVV_K5V2);
    // The length is given so that the last zero byte is kept. With the space at 7, the word at 8
    // reads 0x105, or 261.
    QTest::newRow("CROSSTOUR") << s << Placements{{7, QByteArray(" \x05\x01\x00", 4)}} << none
                               << int(CROSSTOUR_CR750);
}

void TestCameraProbes::freegpsRules()
{
    QFETCH(qint64, size);
    QFETCH(Placements, fields);
    QFETCH(QByteArray, tail);
    QFETCH(int, type);
    // The text goes in first so that a field at offset 0 can replace it.
    Placements pieces{{1000, "freeGPS"}};
    for (const FilePiece &f : fields)
        pieces.append({1000 + f.offset, f.bytes});
    // With an empty tail this piece has no bytes and stands at the end of the file.
    pieces.append({size - tail.size(), tail});
    const QString path = make(QStringLiteral("FILE0001.MP4"), size, pieces);
    // The classifier is asked by path and then through the probe, which takes the file from the
    // probe video; both must agree.
    QCOMPARE(freegps_type_of(path), type);
    QCOMPARE(get_freegps_type(nullptr), type);
}

void TestCameraProbes::freegpsRecordSearch_data()
{
    // The search reads the file in stretches and counts the first occurrence in each, up to two.
    // The second one counted is the result, or the first when there is no other. Zero means none.
    QTest::addColumn<qint64>("size");
    QTest::addColumn<QVector<qint64>>("occurrences");
    QTest::addColumn<qint64>("record");

    QTest::newRow("single") << qint64(4096) << QVector<qint64>{3000} << qint64(3000);
    QTest::newRow("two in the first stretch: the first counts")
        << qint64(3000000) << QVector<qint64>{100, 200} << qint64(100);
    // 200 is passed over because its stretch has already given 100, and 1,600,000 because two have
    // been counted by then.
    QTest::newRow("the second counted is the first of a later stretch")
        << qint64(3000000) << QVector<qint64>{100, 200, 1500000, 1600000} << qint64(1500000);
    QTest::newRow("no third stretch after two")
        << qint64(3000000) << QVector<qint64>{100, 1500000, 2500000} << qint64(1500000);
    // Within the first stretch 100 would be the one that counts, so getting 1,015,802 back shows
    // that the later text was found by the next stretch and not lost between the two.
    QTest::newRow("across the seam: in the second stretch")
        << qint64(3000000) << QVector<qint64>{100, 1015802} << qint64(1015802);
    // Offset 0 is also the value for "none", so a record there cannot be reported. In the next row
    // it does not use up one of the two counts either.
    QTest::newRow("at byte 0 counts as none") << qint64(3000000) << QVector<qint64>{0} << qint64(0);
    QTest::newRow("at byte 0, then a later stretch")
        << qint64(3000000) << QVector<qint64>{0, 2000000} << qint64(2000000);
    // The seven letters end at 10,158,008, the last point the search covers. One byte further on,
    // in the next row, they are no longer found although the file goes on.
    QTest::newRow("the last stretch read") << qint64(10300000) << QVector<qint64>{10158001} << qint64(10158001);
    QTest::newRow("beyond the last stretch read") << qint64(10300000) << QVector<qint64>{10158002} << qint64(0);
}

void TestCameraProbes::freegpsRecordSearch()
{
    QFETCH(qint64, size);
    QFETCH(QVector<qint64>, occurrences);
    QFETCH(qint64, record);
    Placements pieces;
    for (qint64 at : occurrences)
        pieces.append({at, "freeGPS"});
    QCOMPARE(qint64(freegps_record_offset(make(QStringLiteral("f.mp4"), size, pieces))), record);
}

void TestCameraProbes::iditBox_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("answer");

    // The sequence of boxes the probe insists on before "IDIT". Swapping "skip" and "mdat", as one
    // row does, is enough for a no.
    const QList<QByteArray> order{"ftyp", "skip", "mdat", "moov"};
    QTest::newRow("TT: LAMAX") << idit_video(order, "IDIT", QByteArray(46, '\0') + "TT") << int(LAMAX_S9);
    QTest::newRow("other bytes") << idit_video(order, "IDIT", QByteArray(46, '\0') + "T0") << int(IDIT20_OTHERS);
    // 47 bytes hold one of the two bytes that decide, so the probe must refuse rather than choose
    // a camera by half of them.
    QTest::newRow("the two bytes cut short") << idit_video(order, "IDIT", QByteArray(47, '\0')) << int(UNKNOW);
    QTest::newRow("boxes out of order")
        << idit_video({"ftyp", "mdat", "skip", "moov"}, "IDIT", QByteArray(46, '\0') + "TT") << int(UNKNOW);
    QTest::newRow("no IDIT next") << idit_video(order, "IDIX", QByteArray(46, '\0') + "TT") << int(UNKNOW);
}

void TestCameraProbes::iditBox()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, answer);
    QVERIFY(!make(QStringLiteral("FILE0001.MP4"), 0, {{0, bytes}}).isEmpty());
    QCOMPARE(probe_idit_box(), answer);
}

void TestCameraProbes::driveproModel_data()
{
    QTest::addColumn<qint64>("size");
    // Where the text starts. The rows near the end of the file leave one character or none after
    // "DrivePro".
    QTest::addColumn<qint64>("at");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("type"); // UNKNOW: the probe answers no

    QTest::newRow("2xx") << qint64(4096) << qint64(100) << QByteArray("DrivePro2X") << int(DRIVEPRO2XX);
    // This model answers with the Novatek type, not with a DrivePro one.
    QTest::newRow("52") << qint64(4096) << qint64(100) << QByteArray("DrivePro52") << int(NOVATEK);
    QTest::newRow("55") << qint64(4096) << qint64(100) << QByteArray("DrivePro55") << int(DRIVEPRO55X);
    QTest::newRow("other") << qint64(4096) << qint64(100) << QByteArray("DrivePro53") << int(DRIVEPRO_UNK);
    // "DrivePro5" fills the last 9 bytes: the first character of the model is there and the second
    // is not, so the model stays unknown.
    QTest::newRow("one byte left") << qint64(4096) << qint64(4096 - 9) << QByteArray("DrivePro5")
                                   << int(DRIVEPRO_UNK);
    QTest::newRow("none left") << qint64(4096) << qint64(4096 - 8) << QByteArray("DrivePro") << int(DRIVEPRO_UNK);
    // The last 300,000 of 400,000 bytes begin at 100,000, so text at 50,000 is not seen.
    QTest::newRow("before the last 300,000 bytes")
        << qint64(400000) << qint64(50000) << QByteArray("DrivePro55") << int(UNKNOW);
}

void TestCameraProbes::driveproModel()
{
    QFETCH(qint64, size);
    QFETCH(qint64, at);
    QFETCH(QByteArray, text);
    QFETCH(int, type);
    QVERIFY(!make(QStringLiteral("FILE0001.MP4"), size, {{at, text}}).isEmpty());
    // Starts at a value no row expects, so the comparison below also proves that the probe writes
    // UNKNOW when it answers no.
    int cameraType = -1;
    QCOMPARE(probe_drivepro(nullptr, cameraType), type != UNKNOW);
    QCOMPARE(cameraType, type);
}

void TestCameraProbes::informationTailStarts_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<qint64>("fromEnd"); // where the title starts, counted from the end
    QTest::addColumn<bool>("answers");

    // 300 starts per 1,024,000 bytes: 147 .. 299 before the end of a file of that size.
    QTest::newRow("nearest start") << qint64(1024000) << qint64(147) << true;
    // The title would start one byte after the last place tried, although its 15 characters still
    // fit before the end.
    QTest::newRow("nearer than the nearest") << qint64(1024000) << qint64(146) << false;
    QTest::newRow("farthest start") << qint64(1024000) << qint64(299) << true;
    QTest::newRow("beyond the farthest") << qint64(1024000) << qint64(300) << false;
    // Twice the size gives 600 starts, the farthest at 599. In the smaller file even 300 is out of
    // reach.
    QTest::newRow("farther in a file twice the size") << qint64(2048000) << qint64(599) << true;
    // The size is divided in whole numbers: 1,023,999 / 1,024,000 is 0, so no start is tried, not
    // even 200, which works in a file one byte longer.
    QTest::newRow("one byte short of 1,024,000") << qint64(1023999) << qint64(200) << false;
}

void TestCameraProbes::informationTailStarts()
{
    QFETCH(qint64, size);
    QFETCH(qint64, fromEnd);
    QFETCH(bool, answers);
    QVERIFY(!make(QStringLiteral("FILE0001.MP4"), size, {{size - fromEnd, "GPS INFORMATION"}}).isEmpty());
    QCOMPARE(probe_gps_information_tail(), answers);
}

void TestCameraProbes::windowsAndTailNeedTheirSize_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<bool>("answers");

    // The content is the same as in the larger file, so only the size can account for the three
    // refusals.
    QTest::newRow("900,000 bytes: no window fits, no tail start") << qint64(900000) << false;
    QTest::newRow("10,000,000 bytes") << qint64(10000000) << true;
}

void TestCameraProbes::windowsAndTailNeedTheirSize()
{
    QFETCH(qint64, size);
    QFETCH(bool, answers);
    // The signatures of steps 4, 23 and 15 where each would be found in a large enough file.
    QVERIFY(!make(QStringLiteral("FILE0001.MP4"), size,
                  {{1000, QByteArray("PNDM\0\0\0\0", 8)},
                   {2000, miofive_table(0)},
                   {2018, "skip"},
                   {size - 200, "GPS INFORMATION"}})
                 .isEmpty());
    // Each probe is called directly, without the chain, so that an earlier one that answers cannot
    // hide a later one.
    QCOMPARE(probe_pndm(nullptr), answers);
    QCOMPARE(probe_miofive_gps_box(nullptr), answers);
    QCOMPARE(probe_gps_information_tail(), answers);
}

void TestCameraProbes::noProbeAnswersWithoutContent_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("bytes"); // -1: no file

    // Names that let every name test pass, so only the content can refuse.
    const QStringList names{"VDO_0001.mp4", "VDO_0002.MOV", "2023_0101_120000_F.TS", "20230101_120000_FK.TS"};
    // Three bytes are fewer than the shortest signature in these tests, so a probe that reads a
    // tag must cope with getting less than it asked for.
    for (const QString &name : names) {
        QTest::newRow(qPrintable(name + " missing")) << name << -1;
        QTest::newRow(qPrintable(name + " empty")) << name << 0;
        QTest::newRow(qPrintable(name + " 3 bytes")) << name << 3;
    }
}

void TestCameraProbes::noProbeAnswersWithoutContent()
{
    QFETCH(QString, name);
    QFETCH(int, bytes);
    // A missing file is written empty first and removed below, because make() has to set the probe
    // video. The probes are then left with a path at which nothing exists.
    const QString path = make(name, qMax(bytes, 0), {{0, QByteArray("GPS").left(qMax(bytes, 0))}});
    QVERIFY(!path.isEmpty());
    if (bytes < 0)
        QVERIFY(QFile::remove(path));
    // One loop covers the whole chain, so a step added to chain_order() is tested here without
    // further work.
    for (const ChainStep &step : chain_order())
        QVERIFY2(step.probe(nullptr) == 0, step.name);
}

void TestCameraProbes::readerFixturesThroughTheChain_data()
{
    // A small video of each camera whose reader reads text tails, side files, shifted text or
    // transport streams: exactly one probe answers, and the program's chain loads its points.
    QTest::addColumn<QString>("name");
    QTest::addColumn<qint64>("size");
    QTest::addColumn<Placements>("pieces");
    QTest::addColumn<QByteArray>("infoText"); // written as the ".info" file beside the video
    QTest::addColumn<QString>("step");
    QTest::addColumn<int>("points");
    QTest::addColumn<double>("firstLat");

    // NMEA packs degrees and minutes together: 4807.038 is 48 degrees and 7.038 minutes, about
    // 48.1173 degrees.
    const double lat4807 = 48.0 + 7.038 / 60.0;
    {
        // The first line goes 24 bytes after the title and the second 132 bytes after the first.
        // Two points are expected, so the line without a position counts as one too.
        const QByteArray fix = "2021/05/13 08:59:56 N:37.123456 W:122.123456 45 km/h x:0.01 y:-0.02 z:1.01\n";
        const QByteArray noFix = "2021/05/13 08:59:57 -:-- -:-- km/h x:0.01 y:-0.02 z:1.01\n";
        const qint64 size = 3000000;
        QTest::newRow("GPS INFORMATION tail")
            << "FILE0001.MP4" << size
            << Placements{{size - 500, "GPS INFORMATION"}, {size - 476, fix}, {size - 344, noFix}} << QByteArray()
            << "gps_information" << 2 << 37.123456;
    }
    {
        // Beyond the first 30,000,000 bytes, where the RMC tag search does not look.
        const QByteArray gga = "$GPGGA,085956.00,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*63\r\n";
        // The RMC sentence stands between two GGA sentences of the same second, and the three
        // together make one point.
        const QByteArray rmc = "$GPRMC,085956.00,A,4807.038,N,01131.000,E,022.4,084.4,130521,003.1,W*45\r\n";
        const qint64 size = 31000000;
        QTest::newRow("GPGGA tail") << "FILE0001.MP4" << size << Placements{{size - 2000, gga + rmc + gga}}
                                    << QByteArray() << "gpgga" << 1 << lat4807;
    }
    QTest::newRow(".info beside the video")
        << "FILE0001.MP4" << qint64(4096) << Placements()
        << QByteArray("20230512_10:15:05.250,48.1, 11.5, 520, 9, 0, 63.2, 0, 0.01, 0.98, -0.02\r\n")
        << "info_sidecar" << 1 << 48.1;
    {
        // Each byte is moved up by 12, so "$GPRMC" no longer stands in the file as plain text and
        // step 6 passes it by. The highest character, 'W', becomes 99, so nothing wraps.
        QByteArray shifted = "$GPRMC,085956.00,A,4807.038,N,01131.000,E,022.4,084.4,130521,003.1,W*45\r\n";
        for (char &c : shifted)
            c = char(uchar(c) + 12);
        QTest::newRow("byte-shifted RMC") << "clip.MOV" << qint64(16000000) << Placements{{6000000, shifted}}
                                          << QByteArray() << "scrambled_mov" << 1 << lat4807;
    }
    const QDateTime start(QDate(2023, 5, 13), QTime(8, 30, 0), Qt::UTC);
    const double tsLat = 48.0 + 7.0 / 60.0;
    // Builds a transport stream of 20 records. VIOFO and BlueSkySea are known by their names and
    // get no camera text; the INNOVV steps want theirs near the start, so it goes into a packet
    // ahead of the stream.
    const auto ts = [&](int type, const QByteArray &camera = QByteArray()) {
        // The camera's name in the first packet.
        const QByteArray first = camera.isEmpty() ? QByteArray() : ts_packet(0x0011, true, 0x10, camera);
        return Placements{{0, first + ts_stream(type, ts_records(start, 20))}};
    };
    QTest::newRow("VIOFO TS") << "20230513083000_000001.TS" << qint64(0) << ts(VIOFO_A119G_V3_TS) << QByteArray()
                              << "ts_viofo" << 20 << tsLat;
    QTest::newRow("INNOVV K5 TS") << "2023_0513_083000_F.TS" << qint64(0) << ts(INNOVV_K5_TS, "INNOVV5")
                                  << QByteArray() << "ts_innovv_k5" << 20 << tsLat;
    QTest::newRow("INNOVV K3 TS") << "20230513_083000_FK.TS" << qint64(0) << ts(INNOVV_K3_TS, "INNOVV")
                                  << QByteArray() << "ts_innovv_k3" << 20 << tsLat;
    QTest::newRow("INNOVV K2 TS") << "20230513_083000_F.TS" << qint64(0) << ts(INNOVV_K2_TS, "NOVATEK")
                                  << QByteArray() << "ts_innovv_k2" << 20 << tsLat;
    QTest::newRow("BlueSkySea TS") << "20230513083000_000001A.TS" << qint64(0) << ts(BLUESKYSEA_B4K_TS)
                                   << QByteArray() << "ts_blueskysea" << 20 << tsLat;
}

void TestCameraProbes::readerFixturesThroughTheChain()
{
    QFETCH(QString, name);
    QFETCH(qint64, size);
    QFETCH(Placements, pieces);
    QFETCH(QByteArray, infoText);
    QFETCH(QString, step);
    QFETCH(int, points);
    QFETCH(double, firstLat);
    const QString path = make(name, size, pieces);
    QVERIFY(!path.isEmpty());
    // A null array means no side file, which is different from an empty one. The file object ends
    // with this block, which closes the file and gets the text to the disk before any probe looks
    // for it.
    if (!infoText.isNull()) {
        QFile info(QFileInfo(path).absolutePath() + "/" + QFileInfo(path).completeBaseName() + ".info");
        QVERIFY(info.open(QIODevice::WriteOnly));
        info.write(infoText);
    }
    QStringList answered;
    for (const ChainStep &step : chain_order())
        if (step.probe(nullptr) != 0)
            answered << step.name;
    // Comparing whole lists rejects a second answering step as well as a missing one, and a
    // failure prints the names.
    QCOMPARE(answered, QStringList{step});
    QCOMPARE(chain_points(path), points);
    // Read after chain_points(), which fills blocks[0]. The margin of 1e-5 degrees is about a
    // metre on the ground and leaves room for rounding in the readers.
    QVERIFY2(qAbs(blocks[0].lat[0] - firstLat) < 1e-5, qPrintable(QString::number(blocks[0].lat[0], 'f', 8)));
}

void TestCameraProbes::readerFixturesLoadThroughTheChain_data()
{
    // Each reader's own fixture: the intended step answers first (no earlier probe claims
    // it) and the chain's row for it hands the load to the reader that gives its points.
    QTest::addColumn<qint64>("size");
    QTest::addColumn<Placements>("pieces");
    QTest::addColumn<QString>("step");
    QTest::addColumn<int>("points");

    const QDateTime t(QDate(2023, 4, 15), QTime(8, 30, 0), Qt::UTC);
    const qint64 small = 8192;
    MetadataRecord record;
    record.time = t;
    record.latDeg = 48;
    // The fixture is told the offset at which it will lie, so the two values of 1000 have to
    // change together. The same goes for the 300 of the Miofive row.
    QTest::newRow("10 DashCam MetaData track")
        << small << Placements{{1000, metadata_track({record, record}, 1000)}} << "vantrue" << 2;
    const QByteArray junk = nextbase302g_record(t, 4807.038f, 'N', 1131.5f, 'E', 25.0f);
    QTest::newRow("13 Nextbase 302G") << small << Placements{{100, junk}, {300, junk}} << "junk" << 2;
    QVector<SeventyMaiRecord> run;
    // Six records with seconds 0 to 5. The 70mai probe wants a run of consecutive numbers, so a
    // single record would not do.
    for (uint32_t s = 0; s < 6; ++s)
        run.append({s, 36500, 'N', 4830500, 'E', 11731500});
    QTest::newRow("14 70mai") << small << Placements{{2000, seventymai_run(run)}} << "70mai" << 6;
    QVector<QByteArray> telemetry;
    // The second argument carries the fixes on from one payload to the next: 0, 18, 36, 54. Each
    // payload gives one point however many fixes it holds, so 72 fixes become 4 points.
    for (int second = 0; second < 4; ++second)
        telemetry.append(gopro_payload(gps5_stream(gps_fixes(18, 18 * second))));
    const GoProFile gopro = gopro_file(telemetry);
    QTest::newRow("19 GoPro") << qint64(gopro.size) << gopro.pieces << "hero" << 4;
    // A GoPro MAX ("GoPro MAX" in its first chunk, "moov" at the end) and a video whose only
    // sign is its "gpmd" track, far from the start.
    QVector<QByteArray> maxTelemetry;
    for (int second = 0; second < 5; ++second)
        maxTelemetry.append(gopro_payload(gps5_stream(gps_fixes(18, 18 * second)), "GoPro MAX"));
    const GoProFile max = gopro_file(maxTelemetry);
    QTest::newRow("19 GoPro MAX") << qint64(max.size) << max.pieces << "hero" << 5;
    GpmdLayout far;
    far.holeBytes = 3000000;
    QVector<QByteArray> droneTelemetry;
    // The same rule with 10 fixes to a payload: three payloads, three points.
    for (int second = 0; second < 3; ++second)
        droneTelemetry.append(gopro_payload(gpri_stream(gps_fixes(10, 10 * second)), "Karma"));
    const GoProFile drone = gopro_file(droneTelemetry, far);
    QTest::newRow("19 telemetry track only") << qint64(drone.size) << drone.pieces << "hero" << 3;
    const QByteArray aitg = aitg_record(t, 3723.4567, 12158.3416, 10);
    QTest::newRow("22 AITG") << small << Placements{{5000, aitg}, {6000, aitg}} << "aitg" << 2;
    const QByteArray text = gpsdata_text(t, 'N', 3723.4567, 'W', 12158.3416, 10.0);
    QTest::newRow("23 Miofive GPSDATA")
        << qint64(1000000) << Placements{{300, gpsdata_box_and_records({text, text}, 300)}} << "miofive" << 2;
    QTest::newRow("30 KingSlim D4") << small
                                    << Placements{{1000, kingslim_record(t, 'N', 100.0f, 'E', 200.0f, 1.0f)}}
                                    << "ligogpsinfo" << 1;
}

void TestCameraProbes::readerFixturesLoadThroughTheChain()
{
    QFETCH(qint64, size);
    QFETCH(Placements, pieces);
    QFETCH(QString, step);
    QFETCH(int, points);
    // All these fixtures get the same MP4 name, so it is their content that separates them.
    const QString path = make("FILE0001.MP4", size, pieces);
    QVERIFY(!path.isEmpty());
    // Only its own step answers: no other camera's probe claims the fixture either.
    for (const ChainStep &s : chain_order())
        QVERIFY2((s.probe(nullptr) != 0) == (step == s.name), s.name);
    // The number of points shows that the row's own reader ran and understood the fixture, which a
    // matching probe alone would not prove.
    QCOMPARE(chain_points(path), points);
}

void TestCameraProbes::pndmVideoLoadsThroughTheChain()
{
    // make() is not used because the fixture writes its file itself. The folder is therefore
    // created here, under a name that cannot meet the numbered ones.
    const QString folder = tree_.path("pndm");
    QVERIFY(QDir().mkpath(folder));
    const QString path = folder + "/GRMN0001.MP4";
    // The probe looks at the first 10,000,000 bytes: the video is padded beyond them.
    QVERIFY(make_pndm_video(path, 3, {{0.5, 25, 48.0, 11.0}, {1.5, 25, 48.0001, 11.0}}, 10000001));
    use_as_probe_video(path);
    for (const ChainStep &s : chain_order())
        QVERIFY2((s.probe(nullptr) != 0) == (QLatin1String("pndm") == s.name), s.name);
    // Two fixes were written, and both must come back as points.
    QCOMPARE(chain_points(path), 2);
}

// Runs without a display, as nothing here opens a window. The include after it brings in the code
// that moc makes for the Q_OBJECT class in this source file, and it has to follow the class
// definition.
QTEST_GUILESS_MAIN(TestCameraProbes)
#include "tst_camera_probes.moc"
