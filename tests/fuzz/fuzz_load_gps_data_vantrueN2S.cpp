// load_gps_data_vantrueN2S over one video: the video's bytes.

#include "fuzz_blocks.h"
#include "fuzz_checks.h"
#include "fuzz_target.h"
#include "marker_fixtures.h"
#include "metadata_track_reader.h"
#include "shared_tables.h"

// The whole input is the video, with no leading selector byte; it is read as a single block and
// only the positions are named in the check.
void fuzz_one(const QByteArray &input)
{
    if (!fuzz_blocks_ready())
        return;
    fuzz_read_one_video(fuzz_file(input), load_gps_data_vantrueN2S);
    fuzz_check_points(blocks[0], kFuzzPosition);
}

// The 64 given to metadata_track equals the filler in front of the track; one seed passes 100000
// instead, far beyond its filler. The last seed has the marker text twice but no track behind it.
std::vector<QByteArray> fuzz_seeds()
{
    MetadataRecord r;
    r.time = QDateTime(QDate(2023, 4, 15), QTime(8, 30, 0), Qt::UTC);
    r.latDeg = 48, r.latMin = 30, r.latHundredths = 3000, r.lonLetter = 'W', r.lonDeg = 122;
    QVector<MetadataRecord> many(200, r);
    const QByteArray track = metadata_track({r, r}, 64);
    return {
        QByteArray(64, 'm') + track,
        QByteArray(64, 'm') + metadata_track(many, 64),
        QByteArray(64, 'm') + track.left(track.size() - 3),
        QByteArray(64, 'm') + metadata_track({r}, 100000),
        QByteArray(3000, 'D') + "DashCam MetaDataDashCam MetaData" + QByteArray(5000, 's') + "stco",
    };
}

FUZZ_TARGET_ENTRY
