// The two readers of camera lines in a video's text stream ($GPRMC sentences, "A," fix lines
// with G-forces) over the input as the text that ffmpeg copied out; the first byte chooses the
// reader.

#include "fuzz_blocks.h"
#include "fuzz_checks.h"
#include "fuzz_target.h"
#include "reader_progress.h"
#include "shared_tables.h"
#include "subtitle_fix_line_reader.h"
#include "subtitle_rmc_reader.h"

// Runs one of two subtitle readers, picked by the lowest bit of the first byte, over text that is
// already on disk. The extraction callback hands the reader that text's path, so neither ffmpeg
// nor a real video takes part. The results arrive in the shared movie blocks, which are reset
// before the reader runs and checked after it.
void fuzz_one(const QByteArray &input)
{
    if (!fuzz_blocks_ready())
        return;
    FuzzInput in(input);
    const bool rmc = in.u8() & 1;
    const QString text = fuzz_file(in.rest(), 0, 0, QStringLiteral("input.nmea.srt"));
    const auto extract = [&text](const QFileInfo &, int, QString *path) {
        *path = text;
        return true;
    };
    reset_movie_blocks(1.0);
    SilentProgress progress;
    // This video need not exist: the callback ignores the file it is given.
    const QFileInfoList files{QFileInfo(QStringLiteral("/nowhere/20210513-0859_0001.MP4"))};
    if (rmc)
        load_gps_data_subtitle_rmc(progress, files, extract);
    else
        load_gps_data_subtitles(progress, files, extract);
    const MovieBlock &b = blocks[0];
    // One file in the list must leave one block, whatever the text holds.
    FUZZ_REQUIRE(nBlocks == 1);
    fuzz_check_points(b, kFuzzFix | kFuzzGforces);
}

std::vector<QByteArray> fuzz_seeds()
{
    const QByteArray rmc = "$GPRMC,085956.500,A,3723.4567,N,12158.3416,W,25.30,90.0,130521,,,A*4D";
    // The last G-force, 1e39, is beyond the largest float (about 3.4e38).
    const QByteArray fix = "A,130521,085956.500,3723.4567,N,12158.3416,W,25.3,0.01,0.02,1e39";
    QByteArray many, manyFixes, oneLine;
    for (int i = 0; i < 4100; ++i) {
        many += "1\n00:00:01,000 --> 00:00:01,500\n" + rmc + "\n\n";
        manyFixes += fix + "\n";
    }
    // Both kinds of record share one long line, which is given to each reader in turn.
    for (int i = 0; i < 300; ++i)
        oneLine += fix + " " + rmc + " ";
    return {
        fuzz_u8(1) + rmc + "\n" + rmc + " " + rmc + "\n",
        fuzz_u8(0) + fix + "\n" + fix + fix + "\n",
        fuzz_u8(1) + many,
        fuzz_u8(0) + manyFixes,
        fuzz_u8(0) + oneLine,
        fuzz_u8(1) + oneLine,
        fuzz_u8(0) + "A,130521,085956." + QByteArray(5000, '1') + "\n",
        fuzz_u8(1) + "$GPRMC,0859" + QByteArray(5000, '5') + "\n",
        fuzz_u8(0) + fix.left(40),
    };
}

FUZZ_TARGET_ENTRY
