// The box and window probes over one probe video: layout (u8: bit 0 names the video ".mov"
// rather than ".mp4", bit 1 makes it a sparse 10,000,000-byte file so that the windows read
// from the start fit, bit 2 gives it a Garmin DC20's "VDO_" name), the file's first bytes.

#include "binary_fixtures.h"
#include "box_probes.h"
#include "box_reader_fixtures.h"
#include "fuzz_checks.h"
#include "fuzz_target.h"
#include "gopro_fixtures.h"
#include "shared_tables.h"
#include "static_tables.h"

#include <QFileInfo>

void fuzz_one(const QByteArray &input)
{
    FuzzInput in(input);
    const uint8_t layout = in.u8();
    const QByteArray bytes = in.rest();
    const QString path = fuzz_file(bytes, 0, (layout & 2) ? 10000000 : 0,
                                   QString((layout & 4) ? "VDO_" : "") + ((layout & 1) ? "input.mov" : "input.mp4"));
    probe_index = 0;
    blocks[0].movieFile = QFileInfo(path);

    const int idit = probe_idit_box();
    FUZZ_REQUIRE(idit == UNKNOW || idit == LAMAX_S9 || idit == IDIT20_OTHERS);
    const int dod = probe_dod(nullptr);
    FUZZ_REQUIRE(dod == UNKNOW || dod == DOD_RC500S || dod == AKASO);
    FUZZ_REQUIRE(dod == UNKNOW || (layout & 1));
    // The window signatures lie in the bytes given, or end in the zeros of the padding.
    const QByteArray padded = bytes + QByteArray(8, '\0');
    if (probe_pndm(nullptr))
        FUZZ_REQUIRE(padded.contains(QByteArray("PNDM\0\0\0\0", 8)));
    if (probe_miofive_gps_box(nullptr))
        FUZZ_REQUIRE(padded.contains(QByteArray("\x01\xF0gps \0\0", 8)) && bytes.contains("skip"));
    if (probe_70mai_gps_box(nullptr))
        FUZZ_REQUIRE(bytes.contains("GPS "));
    probe_papago(nullptr);
    // The DC20's header only as an MP4 box: its type at the offset, its size word before it.
    uint64_t junk = 0;
    if (probe_vdo_junk(nullptr, junk))
        FUZZ_REQUIRE((layout & 4) && junk >= 4 && bytes.mid(int(junk), 4) == "JUNK" && bytes.size() > 8);
    else
        FUZZ_REQUIRE(junk == 0);
    // A GoPro by its name near the start, or by a "gpmd" track that its boxes must name.
    if (probe_hero_marker(nullptr))
        FUZZ_REQUIRE(bytes.contains("HERO") || bytes.contains("GoPro") || bytes.contains("gpmd"));
}

std::vector<QByteArray> fuzz_seeds()
{
    const QByteArray head = box("ftyp", "isom0000");
    const QByteArray gps = free_gps_box(le32(76) + QByteArray(40, '\0'));
    const QByteArray gpsVideo =
        head + gps
        + box("moov", box("gps ", be32(0) + offset_table_payload({uint32_t(head.size())}, {uint32_t(gps.size())})));
    const QByteArray idit = box("ftyp", "isom0000") + box("skip") + box("mdat") + box("moov")
                            + box("IDIT", QByteArray(46, '\0') + "TT");
    QByteArray mai = QByteArray(100, '\0') + "GPS " + QByteArray(200, '\0');
    for (int k = 1; k < 5; ++k)
        mai[100 + 12 + 36 * k] = char(k);
    const QByteArray miofive = QByteArray(100, '\0') + QByteArray("\x01\xF0gps \0\0", 8) + QByteArray(2, '\0')
                               + be32(1) + QByteArray(12, '\0') + "skip";
    const QByteArray papago = QByteArray(112, '\0') + le32(100) + "gps " + be32(0) + be32(1) + be32(100) + be32(0);
    const QByteArray drone = gopro_file({gopro_payload(gpri_stream(gps_fixes(3)), "Karma")}).bytes();
    return {fuzz_u8(1) + gpsVideo + "DOD-IX",
            fuzz_u8(0) + idit,
            fuzz_u8(0) + mai,
            fuzz_u8(2) + miofive,
            fuzz_u8(2) + QByteArray(50, '\0') + QByteArray("PNDM\0\0\0\0", 8),
            fuzz_u8(0) + papago,
            fuzz_u8(0) + drone,
            fuzz_u8(4) + garmin_dc20_video(),
            fuzz_u8(4) + garmin_dc20_video(3, 4000),
            fuzz_u8(4) + QByteArray("RIFF\0\0\0\0AVI LIST").leftJustified(212, '\0') + "JUNK" + le32(40)};
}

FUZZ_TARGET_ENTRY
