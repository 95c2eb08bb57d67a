// The marker-located record readers over one video: reader (u8: Nextbase 302G, 70mai, AITG,
// KingSlim D4), the video's bytes.

#include "fuzz_blocks.h"
#include "fuzz_checks.h"
#include "fuzz_target.h"
#include "marker_fixtures.h"
#include "marker_record_readers.h"
#include "shared_tables.h"

// The first byte selects one of four readers that share a signature, and the remaining bytes are
// loaded as one video through it. The same fix check then applies to whatever the chosen reader
// stored.
void fuzz_one(const QByteArray &input)
{
    if (!fuzz_blocks_ready())
        return;
    // The order here gives the seeds their first byte: 0 to 3 pick the readers from left to right.
    // Moving an entry would send the seeds to the wrong reader, and a new one also needs a larger
    // modulo below.
    static void (*const readers[])(ReaderProgress &, int) = {
        load_gps_data_nextbase302g, load_gps_data_70mai_dashcam_pro, load_gps_data_aitg, load_gps_data_KingSlimD4};
    FuzzInput in(input);
    const auto reader = readers[in.u8() % 4];
    fuzz_read_one_video(fuzz_file(in.rest()), reader);
    fuzz_check_points(blocks[0], kFuzzFix);
}

std::vector<QByteArray> fuzz_seeds()
{
    const QDateTime t(QDate(2023, 4, 15), QTime(8, 30, 0), Qt::UTC);
    const QByteArray junk = nextbase302g_record(t, 4807.038f, 'S', 1131.5f, 'W', 25.0f);
    QVector<SeventyMaiRecord> run;
    // The 120 records differ only in their first field, which runs from 0 to 119.
    for (uint32_t s = 0; s < 120; ++s)
        run.append({s, 36500, 's', 4830500, 'W', 11731500});
    const QByteArray aitg = aitg_record(t, 3723.4567, 12158.3416, 10, 2, 0x80);
    const QByteArray king = kingslim_record(t, 'S', 3723.4567f, 'W', 12158.3416f, 10.0f);
    QByteArray manyJunk, manyKing;
    // These runs repeat one identical record 300 times, so time and position never change between
    // neighbours.
    for (int i = 0; i < 300; ++i) {
        manyJunk += junk;
        manyKing += king;
    }
    // Besides whole records, the seeds hold cut ones and markers with no record behind them.
    return {
        fuzz_u8(0) + QByteArray(20, 'x') + junk + junk,
        fuzz_u8(0) + manyJunk,
        fuzz_u8(0) + QByteArray(3000, 'J') + "JUNKJUNKJUNK",
        fuzz_u8(1) + QByteArray(100, 'x') + seventymai_run(run),
        fuzz_u8(1) + seventymai_run(run).left(500),
        fuzz_u8(2) + QByteArray(100, 'x') + aitg + aitg + aitg.left(20),
        fuzz_u8(2) + QByteArray(10000, 'A') + "AITGAITGAITG",
        fuzz_u8(3) + QByteArray("&&&&LIGOGPSINFO") + king,
        fuzz_u8(3) + manyKing,
        // Markers back to back: every record is made of markers.
        fuzz_u8(2) + QByteArray("AITG").repeated(1000),
        fuzz_u8(3) + QByteArray("&&&&LIGOGPSINFO").repeated(300),
        fuzz_u8(0) + (QByteArray("JUNK") + QByteArray(4, '\0') + "GPS" + QByteArray(57, '\0')).repeated(300),
    };
}

FUZZ_TARGET_ENTRY
