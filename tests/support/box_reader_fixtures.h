#pragma once
// Small videos of the cameras whose GPS records sit in boxes, made the way each camera lays
// them out, for the reader tests, the probe chain test and the end-to-end loads. Every video
// holds `records` fixes, fix k at 2023-07-15 08:30:(12 + k) UTC (where the record has a date),
// latitude ddmm 4807.5 + 0.5 k north (48.125° for k = 0), longitude ddmm 1131.25 east
// (11.5208333°) and the speed 10 + (k mod 500) in the record's own unit, unless a type's note
// says otherwise.

#include <QByteArray>
#include <QString>

#include <cstdint>

// A video of the freeGPS camera type: its boxes, the table its reader's finder looks for, and
// the marks that the probe chain recognises it by (a "DrivePro" tail, a Novatek "gps " table
// in "moov", "TURNKEY", "ZX06", "INNOVV5"). The cameras that the chain finds through the
// Novatek classifier (INNOVV_K5, VIOFO_A229, TRANSCEND_DP250) get its table in "moov"; the others get none there.
// latStepMinutes and firstSpeed change the steps of the float and double layouts.
QByteArray freegps_video(int cameraType, int records = 3, float latStepMinutes = 0.5f, float firstSpeed = 10.0f);

// The point that fix k of these videos gives when its record is dated.
int32_t box_fixture_time(int k);
constexpr double kBoxFixtureLat = 48.125;
const double kBoxFixtureLon = 11.0 + 31.25 / 60.0;

// A video of one of the other box cameras: "junsun" (JUNSUN_S590, f1 120), "dod" (DOD_RC500S:
// sample groups, "DOD-IX" at its end; a .MOV name), "akaso" (old layout when oldLayout), "azdome"
// (masked text records, f1 261, G-sensor 12, -34, 56), each listed by a "gps " table in "moov".
// The JUNSUN and AKASO records carry the hemisphere letters given (latitude's, then longitude's).
QByteArray box_camera_video(const QByteArray &camera, int records = 3, bool oldLayout = false,
                            const QByteArray &hemispheres = "NE");

// A video whose tail holds the "udat" text lines of an ICAT6350 camera and "ICAT6350" in its last
// 50 bytes.
QByteArray icat6350_video(int records = 3);
// The JUNK header at junkOffset pointing to the track of 38-byte records of a Garmin DC20 ("VDO_"
// names); position in 1/11930464 degree (fix k stepUnits north of the one before: 894 is about
// 30 km/h), times as seconds since 1970, speed firstSpeed + (k mod 500).
QByteArray garmin_dc20_video(int records = 3, int64_t junkOffset = 100, int firstSpeed = 30, int stepUnits = 894,
                             double lat = 48.125, double lon = 11.0 + 31.25 / 60.0);
// "ftyp", "skip", "mdat", "moov", then "IDIT" with its date text and the 32-byte records up to
// a "gsea" box (Cobra CDR855BT), or the masked 311-byte text records (lamax: "TT" 46 bytes after
// the IDIT type).
QByteArray cobra_video(int records = 3);
QByteArray lamax_video(int records = 3);

// While one lives, the videos above begin with head (a real clip, say) in place of their own
// first boxes: the GPS parts follow it at the offsets they then have. An IDIT video's head must
// be "ftyp", "skip", "mdat", "moov"; a DC20 video's JUNK header follows the head.
class FixtureHead
{
public:
    explicit FixtureHead(const QByteArray &head);
    ~FixtureHead();
    FixtureHead(const FixtureHead &) = delete;
    FixtureHead &operator=(const FixtureHead &) = delete;
};

// A front video of the A/B front-and-rear cameras: one "free" box tagged "GPS " per fix, each
// with layoutWord after the tag and then the 44-byte record (year field `year`, a day outside
// 1..31 when badDay). A year outside 11..80 puts the record proper in the alternative layout:
// the 16-byte prefix holds the year, and the record (year 23) follows prefixSkip + 16 bytes
// after it. Hemisphere letters as given. Listed by a "gps " table in "moov".
QByteArray front_rear_gps_video(int records, uint32_t layoutWord = 0, uint32_t year = 23, int prefixSkip = 0,
                                const QByteArray &hemispheres = "NE", bool badDay = false);
