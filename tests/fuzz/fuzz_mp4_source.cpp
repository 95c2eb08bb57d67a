// The metadata-track index, the track list and the GoPro GPS extraction over one file: the index
// must keep its payloads inside the file and its counts within its tables; the track list within
// the file's handler boxes; the track within kMaxPoints.

#include "fuzz_blocks.h"
#include "fuzz_checks.h"
#include "fuzz_target.h"
#include "gopro_fixtures.h"
#include "gopro_gps.h"
#include "mp4_source.h"
#include "shared_tables.h"

#include <cmath>
#include <memory>

namespace {

constexpr uint32_t kPayloadsRead = 2000;

} // namespace

void fuzz_one(const QByteArray &input)
{
    const QString path = fuzz_file(input);
    std::unique_ptr<Mp4Source> source = open_mp4_source(path, mp4_fourcc("meta"), mp4_fourcc("gpmd"));
    FUZZ_REQUIRE(source != nullptr);
    const uint32_t count = mp4_payload_count(source.get());
    FUZZ_REQUIRE(count <= source->offsets.size());
    FUZZ_REQUIRE(std::isfinite(source->metaDuration) && std::isfinite(source->meanSampleTicks));
    std::vector<uint8_t> buffer;
    for (uint32_t i = 0; i < count && i < kPayloadsRead; ++i) {
        if (mp4_get_payload(source.get(), buffer, i)) {
            FUZZ_REQUIRE(buffer.size() == mp4_payload_size(source.get(), i));
            FUZZ_REQUIRE(source->offsets[i] + buffer.size() <= uint64_t(input.size()));
        }
        float start = 0.0f, end = 0.0f;
        if (mp4_payload_time(source.get(), i, &start, &end) == 0)
            FUZZ_REQUIRE(std::isfinite(start) && std::isfinite(end));
    }
    FUZZ_REQUIRE(!mp4_get_payload(source.get(), buffer, count));
    mp4_close_source(source);

    // Every listed track has a handler box of its own: 8 header and 12 payload bytes at least.
    std::vector<Mp4Track> tracks;
    if (mp4_tracks(path, &tracks))
        FUZZ_REQUIRE(tracks.size() <= size_t(input.size()) / 20);

    if (!fuzz_blocks_ready())
        return;
    MovieBlock &track = blocks[0];
    load_gopro_gps(path, track);
    fuzz_check_points(track, track.nPoints, kFuzzFix);
    for (int k = 0; k < track.nPoints; ++k)
        FUZZ_REQUIRE(std::isfinite(track.alt[k]));
}

std::vector<QByteArray> fuzz_seeds()
{
    QVector<QByteArray> payloads;
    for (int i = 0; i < 6; ++i)
        payloads.append(gopro_payload(i % 2 ? gps9_stream(gps_fixes(3, i)) : gps5_stream(gps_fixes(4, i))));
    GpmdLayout runs;
    runs.samplesPerChunk = {2, 2, 1, 1};
    GpmdLayout wide = runs;
    wide.co64 = true;
    wide.largeMdat = true;
    GpmdLayout ntsc;
    ntsc.timescale = 60000;
    ntsc.sampleDelta = 1001;
    const QByteArray good = gopro_file(payloads).bytes();
    std::vector<QByteArray> seeds{good, gopro_file(payloads, runs).bytes(), gopro_file(payloads, wide).bytes(),
                                  gopro_file(payloads, ntsc).bytes()};
    // Two metadata tracks listing the same payloads; a video track giving the length where the
    // movie gives none.
    GpmdLayout twoTracks;
    twoTracks.metadataTracks = 2;
    seeds.push_back(gopro_file(payloads, twoTracks).bytes());
    GpmdLayout videoLength;
    videoLength.movieTicks = 0;
    videoLength.videoTicks = 540000;
    seeds.push_back(gopro_file(payloads, videoLength).bytes());
    // A long track of small payloads, the same with every payload at one place of a movie that
    // says it lasts a day, a run of tiny boxes, a deep tree, and cuts of a good file.
    const QVector<QByteArray> small(3000, gopro_payload(gps5_stream(gps_fixes(1))));
    seeds.push_back(gopro_file(small).bytes());
    GpmdLayout stacked;
    stacked.movieTicks = 86400000;
    stacked.onePayloadStored = true;
    seeds.push_back(gopro_file(small, stacked).bytes());
    QByteArray tiny;
    for (int k = 0; k < 5000; ++k)
        tiny += box("free");
    seeds.push_back(tiny + good);
    QByteArray deep = box("stbl");
    for (int k = 0; k < 30; ++k)
        deep = box(k % 2 ? "trak" : "moov", deep);
    seeds.push_back(deep + good);
    // One size for a great many samples in one chunk.
    GpmdLayout oneChunk;
    oneChunk.samplesPerChunk = {6};
    QByteArray sameSize = gopro_file(payloads, oneChunk).bytes();
    sameSize.replace(sameSize.lastIndexOf("stsz") + 8, 8, be32(1) + be32(0x7FFFFFFF));
    sameSize.replace(sameSize.lastIndexOf("stsc") + 16, 4, be32(0x7FFFFFFF));
    seeds.push_back(sameSize);
    for (int cut : {8, 40, 200, good.size() / 2, good.size() - 40, good.size() - 1})
        seeds.push_back(good.left(cut));
    return seeds;
}

FUZZ_TARGET_ENTRY
