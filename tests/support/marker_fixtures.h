#pragma once
// Camera records of the marker, metadata-track, GPSDATA and PNDM formats, built field by field
// for the readers' tests, the probe chain's test, the fuzz seeds and the loads through the
// main window. Values are given as the camera writes them (ddmm.mmmm, raw units).

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVector>

#include <cstdint>

// --- "DashCam MetaData" track (Vantrue N2S) ---
struct MetadataRecord {
    QDateTime time; // UTC
    char latLetter = 'N';
    int latDeg = 0, latMin = 0, latHundredths = 0; // hundredths of a second of arc
    char lonLetter = 'E';
    int lonDeg = 0, lonMin = 0, lonHundredths = 0;
    int speedKmh = 0;
};
// The 133 bytes a chunk starts with, padded to chunkBytes.
QByteArray metadata_record(const MetadataRecord &r, int chunkBytes = 160);
// Bytes to append to a video (or to stand alone): the probe's text, the track's name twice, the
// records as chunks and the "stco" table that lists them; base is the offset at which these
// bytes will start in the file.
QByteArray metadata_track(const QVector<MetadataRecord> &records, int64_t base);

// --- Nextbase 302G: 68 bytes from "JUNK" ---
QByteArray nextbase302g_record(const QDateTime &time, float latDdmm, char latLetter, float lonDdmm, char lonLetter,
                               float mph, bool twoDigitYear = true, const QByteArray &tag = QByteArray("GPS"));

// --- 70mai Dash Cam Pro: "GPS ", 5 header bytes, 36-byte records ---
struct SeventyMaiRecord {
    uint32_t seconds = 0;
    uint32_t speedMilliKmh = 0;
    char latLetter = 'N';
    uint32_t lat = 0; // degrees × 100000 + minutes × 1000
    char lonLetter = 'E';
    uint32_t lon = 0;
};
QByteArray seventymai_run(const QVector<SeventyMaiRecord> &records);

// --- AITG: 36 bytes from "AITG" ---
QByteArray aitg_record(const QDateTime &time, double latDdmm, double lonDdmm, int16_t knots, uint8_t eastWest = 1,
                       uint8_t flags = 0);

// --- KingSlim D4: the 76 bytes before "&&&&LIGOGPSINFO", and the marker ---
QByteArray kingslim_record(const QDateTime &time, char latLetter, float latDdmm, char lonLetter, float lonDdmm,
                           float knots);

// --- GPSDATA records listed by the box 01 F0 "gps " 00 00 (Miofive S1) ---
// The text of one record: "GPSDATA,yyyyMMdd,hhmmss,N,ddmm.mmmm,E,dddmm.mmmm,knots,0,0".
QByteArray gpsdata_text(const QDateTime &time, char ns, double latDdmm, char ew, double lonDdmm, double knots);
// The box (marker, count, (offset, 0) pairs, then "skip") at base, followed by one record per
// text (each text 18 bytes after its listed offset, the record padded to recordBytes).
QByteArray gpsdata_box_and_records(const QVector<QByteArray> &texts, int64_t base, int recordBytes = 128);

// --- PNDM packets (Garmin) ---
// The 22 bytes of a packet up to the longitude: length word, "PNDM", four zero bytes, speed,
// two bytes, latitude and longitude in units of 180 / 2^31 degree.
QByteArray pndm_packet(int16_t speed, int32_t latRaw, int32_t lonRaw);
int32_t semicircles(double degrees);
struct PndmSample {
    double start = 0.0; // seconds of the subtitle's presentation
    int16_t speed = 0;
    double lat = 0.0;
    double lon = 0.0;
};
// An MP4 (H.264 video, a mov_text subtitle stream) made with ffmpeg, one subtitle sample per
// entry with the packet's fix written into its bytes, and padded with a "free" box to padTo
// bytes (the camera probe looks at the first 10,000,000). False when ffmpeg fails.
bool make_pndm_video(const QString &path, int seconds, const QVector<PndmSample> &samples, int64_t padTo = 0);

// Appends bytes to a file (false when it cannot).
bool append_to_file(const QString &path, const QByteArray &bytes);
