// load_gps_data_vantrueN2S over one video: the video's bytes.

#include "configuration.h"
#include "fuzz_checks.h"
#include "fuzz_target.h"
#include "marker_fixtures.h"
#include "metadata_track_reader.h"
#include "reader_progress.h"
#include "shared_tables.h"

#include <cmath>

void fuzz_one(const QByteArray &input)
{
    static const bool ready = allocate_all_point_arrays() == -1;
    if (!ready)
        return;
    config.useCache = false;
    reset_movie_blocks(1.0);
    blocks[0].movieFile = QFileInfo(fuzz_file(input));
    nBlocks = 1;
    SilentProgress progress;
    load_gps_data_vantrueN2S(progress, 1);
    FUZZ_REQUIRE(blocks[0].nPoints >= 0 && blocks[0].nPoints <= kMaxPoints);
    for (int k = 0; k < blocks[0].nPoints; ++k)
        FUZZ_REQUIRE(std::isfinite(blocks[0].lat[k]) && std::isfinite(blocks[0].lon[k]));
}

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
