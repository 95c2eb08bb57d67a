// The probes of the last bytes over one probe video: size (u8 % 4: the video is at least that
// many times 1,024,000 bytes, sparse, so the "GPS INFORMATION" scan has starts to try), the
// file's last bytes.

#include "fuzz_checks.h"
#include "fuzz_target.h"
#include "shared_tables.h"
#include "static_tables.h"
#include "tail_probes.h"
#include "text_probes.h"

#include <QFileInfo>

void fuzz_one(const QByteArray &input)
{
    FuzzInput in(input);
    const int64_t minSize = int64_t(in.u8() % 4) * 1024000;
    const QByteArray bytes = in.rest();
    const int64_t startAt = qMax<int64_t>(0, minSize - bytes.size());
    probe_index = 0;
    blocks[0].movieFile = QFileInfo(fuzz_file(bytes, startAt, minSize));

    int type = -1;
    const bool drivePro = probe_drivepro(nullptr, type);
    FUZZ_REQUIRE(drivePro ? (type == NOVATEK || type == DRIVEPRO2XX || type == DRIVEPRO55X || type == DRIVEPRO_UNK)
                          : type == UNKNOW);
    FUZZ_REQUIRE(!drivePro || bytes.contains("DrivePro"));
    if (probe_gps_information_tail())
        FUZZ_REQUIRE(bytes.contains("GPS INFORMATION"));
    if (probe_gpgga_tail(nullptr))
        FUZZ_REQUIRE(bytes.contains("$GPGGA,"));
    if (probe_icat6350(nullptr))
        FUZZ_REQUIRE(bytes.contains("ICAT6350"));
    if (probe_aitg_marker(nullptr))
        FUZZ_REQUIRE(bytes.contains("AITG"));
    if (probe_gnrmc_marker(nullptr))
        FUZZ_REQUIRE(bytes.contains("GNRMC"));
}

std::vector<QByteArray> fuzz_seeds()
{
    return {fuzz_u8(0) + QByteArray(20, '.') + "DrivePro55", fuzz_u8(0) + QByteArray(20, '.') + "DrivePro",
            fuzz_u8(1) + "GPS INFORMATION" + QByteArray(185, '\0'),
            fuzz_u8(2) + "$GPGGA,1234\nAITG\nGNRMC\n" + QByteArray(10, '\0') + "ICAT6350"};
}

FUZZ_TARGET_ENTRY
