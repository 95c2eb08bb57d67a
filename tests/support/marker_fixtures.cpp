/*
 * Lays out the GPS records of several dashcam formats byte by byte, each with its own byte order,
 * padding and marker text. metadata_track() and gpsdata_box_and_records() also write tables of
 * absolute file offsets, so they need base, the position at which their bytes will start in the
 * finished file. make_pndm_video() instead lets ffmpeg write a subtitle track of placeholders and
 * then overwrites them in the file.
 */
#include "marker_fixtures.h"

#include "binary_fixtures.h"
#include "process_runner.h"
#include "program_paths.h"

#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <cmath>
#include <cstring>

namespace {

QByteArray u8(int v)
{
    return QByteArray(1, char(uint8_t(v)));
}

QByteArray letter(char c)
{
    return QByteArray(1, c);
}

QString srt_time(double seconds)
{
    // Rounded to whole milliseconds first, so 61.5 gives 61500 and then 00:01:01,500.
    const int ms = int(std::lround(seconds * 1000.0));
    return QString::asprintf("%02d:%02d:%02d,%03d", ms / 3600000, ms / 60000 % 60, ms / 1000 % 60, ms % 1000);
}

} // namespace

QByteArray metadata_record(const MetadataRecord &r, int chunkBytes)
{
    const QDate d = r.time.date();
    const QTime t = r.time.time();
    // 96 filler bytes, 7 of date and time, then filler up to 121, so the two letters start at byte
    // 121 whatever the values.
    QByteArray b(96, '\x11');
    b += le16(uint16_t(d.year())) + u8(d.month()) + u8(d.day()) + u8(t.hour()) + u8(t.minute()) + u8(t.second());
    b += QByteArray(121 - b.size(), '\x22');
    b += letter(r.lonLetter) + letter(r.latLetter) + u8(r.lonDeg) + u8(r.lonMin) + u8(0x33)
         + le16(uint16_t(r.lonHundredths)) + u8(r.latDeg) + u8(r.latMin) + le16(uint16_t(r.latHundredths))
         + u8(r.speedKmh);
    // A chunkBytes below the record's 133 bytes adds nothing and cuts nothing.
    return b + QByteArray(qMax(0, chunkBytes - b.size()), '\0');
}

QByteArray metadata_track(const QVector<MetadataRecord> &records, int64_t base)
{
    QByteArray out = "OFNIMMASSAMM...." + QByteArray("DashCam MetaData") + QByteArray(16, '\0');
    QVector<uint32_t> offsets;
    for (const MetadataRecord &r : records) {
        // The opening texts take 48 bytes, so with base 1000 the first record is listed at 1048.
        offsets.append(uint32_t(base + out.size()));
        out += metadata_record(r);
    }
    out += QByteArray("hdlr....DashCam MetaData") + QByteArray(40, '\0');
    return out + full_box("stco", offset_table_payload(offsets));
}

QByteArray nextbase302g_record(const QDateTime &time, float latDdmm, char latLetter, float lonDdmm, char lonLetter,
                               float mph, bool twoDigitYear, const QByteArray &tag)
{
    const QDate d = time.date();
    const QTime t = time.time();
    // The tag is cut or filled to three bytes so that the fields after it keep their positions.
    QByteArray b = "JUNK" + le32(0) + tag.left(3).leftJustified(3, '\0') + QByteArray(5, '\0');
    b += le32(uint32_t(t.hour())) + le32(uint32_t(t.minute())) + le32(uint32_t(t.second())) + le32(0);
    b += lef32(latDdmm) + letter(latLetter) + QByteArray(3, '\0');
    b += lef32(lonDdmm) + letter(lonLetter) + QByteArray(3, '\0');
    b += lef32(mph) + le32(0);
    // 2021 is stored as 21 or 2021; the short form needs a year from 2000 on, as the value is
    // unsigned.
    b += le32(uint32_t(twoDigitYear ? d.year() - 2000 : d.year())) + le32(uint32_t(d.month()))
         + le32(uint32_t(d.day()));
    return b;
}

QByteArray seventymai_run(const QVector<SeventyMaiRecord> &records)
{
    QByteArray b = "GPS " + QByteArray("\x00\x00\x8d\x04\x01", 5);
    for (const SeventyMaiRecord &r : records) {
        // Each record is 36 bytes; the seconds are big-endian, the other numbers little-endian.
        b += be32(r.seconds) + QByteArray(3, '\0') + le32(r.speedMilliKmh) + letter(r.latLetter) + le32(r.lat)
             + letter(r.lonLetter) + le32(r.lon) + QByteArray(15, '\0');
    }
    return b;
}

QByteArray aitg_record(const QDateTime &time, double latDdmm, double lonDdmm, int16_t knots, uint8_t eastWest,
                       uint8_t flags)
{
    const QDate d = time.date();
    const QTime t = time.time();
    const auto bits = [](double v) {
        uint64_t raw;
        // Copies the double's bit pattern, as a cast would convert the value to an integer.
        std::memcpy(&raw, &v, sizeof raw);
        return le64(raw);
    };
    QByteArray b = "AITG" + bits(latDdmm) + bits(lonDdmm);
    b += QByteArray("\xff\xff\0\0", 4) + le16(uint16_t(knots));
    b += u8(d.year() - 1900) + u8(d.month()) + u8(d.day()) + u8(t.hour()) + u8(t.minute()) + u8(t.second());
    b += u8(0x8d) + u8(1) + u8(eastWest) + u8(flags);
    return b;
}

QByteArray kingslim_record(const QDateTime &time, char latLetter, float latDdmm, char lonLetter, float lonDdmm,
                           float knots)
{
    const QDate d = time.date();
    const QTime t = time.time();
    QByteArray b = le32(uint32_t(t.hour())) + le32(uint32_t(t.minute())) + le32(uint32_t(t.second()))
                   + le32(uint32_t(d.year() - 2000)) + le32(uint32_t(d.month())) + le32(uint32_t(d.day()));
    b += QByteArray("A", 1) + letter(latLetter) + letter(lonLetter) + QByteArray(1, '\0');
    b += lef32(latDdmm) + lef32(lonDdmm) + lef32(knots);
    // 40 bytes are written so far; the padding puts the closing marker at byte 76.
    b += QByteArray(76 - b.size(), '\0');
    return b + "&&&&LIGOGPSINFO";
}

QByteArray gpsdata_text(const QDateTime &time, char ns, double latDdmm, char ew, double lonDdmm, double knots)
{
    // The C locale keeps the decimal point whatever the system's language: 4807.038 becomes
    // 4807.0380.
    const QLocale c = QLocale::c();
    return ("GPSDATA," + c.toString(time, QStringLiteral("yyyyMMdd,HHmmss")) + "," + QString(QLatin1Char(ns)) + ","
            + c.toString(latDdmm, 'f', 4) + "," + QString(QLatin1Char(ew)) + "," + c.toString(lonDdmm, 'f', 4)
            + "," + c.toString(knots, 'f', 1) + ",0,0")
        .toLatin1();
}

QByteArray gpsdata_box_and_records(const QVector<QByteArray> &texts, int64_t base, int recordBytes)
{
    // The 14 covers the 10 bytes before the offset table and 4 more ahead of its 8-byte entries.
    // Two texts with base 1000 make 30, so the first record starts at 1038, and with recordBytes
    // 100 the second at 1138.
    const int tableBytes = 14 + 8 * texts.size();
    const int64_t first = base + tableBytes + 8; // after the "skip" box's header
    QVector<uint32_t> offsets;
    for (int k = 0; k < texts.size(); ++k)
        offsets.append(uint32_t(first + int64_t(k) * recordBytes));
    QByteArray b = QByteArray("\x01\xF0gps \0\0", 8) + QByteArray(2, '\0') + offset_table_payload(offsets, {}, true);
    QByteArray records;
    for (const QByteArray &text : texts) {
        QByteArray r = QByteArray(18, '\x05') + text;
        // Text too long for the record is cut, since the offsets above count on a constant stride.
        records += r.leftJustified(recordBytes, '\0', true);
    }
    return b + be32(uint32_t(8 + records.size())) + "skip" + records;
}

int32_t semicircles(double degrees)
{
    // The divisor is 180 / 2^31, so 45 degrees gives 536870912. 180 itself would be one past the
    // largest int32_t, so inputs must stay below it.
    return int32_t(std::llround(degrees / 8.381903171539307e-8));
}

QByteArray pndm_packet(int16_t speed, int32_t latRaw, int32_t lonRaw)
{
    // The length 20 does not count its own two bytes; the packet is 22 long.
    return be16(20) + "PNDM" + QByteArray(4, '\0') + be16(uint16_t(speed)) + QByteArray(2, '\0')
           + be32(uint32_t(latRaw)) + be32(uint32_t(lonRaw));
}

bool append_to_file(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::Append) && file.write(bytes) == bytes.size();
}

bool make_pndm_video(const QString &path, int seconds, const QVector<PndmSample> &samples, int64_t padTo)
{
    QString ffmpeg;
    QTemporaryDir work;
    if (!find_ffmpeg(&ffmpeg) || !work.isValid())
        return false;
    // Each sample's text is "PNDM" and a numbered placeholder of the fix's length, found again
    // in the file afterwards and overwritten with the fix's bytes.
    QString srt;
    QVector<QByteArray> placeholders;
    for (int k = 0; k < samples.size(); ++k) {
        // Four letters and 16 digits make 20 bytes, the same as a packet without its length word.
        const QByteArray text = QString::asprintf("PNDM%016d", 1000 + k).toLatin1();
        placeholders.append(text);
        srt += QString::number(k + 1) + "\n" + srt_time(samples[k].start) + " --> "
               + srt_time(samples[k].start + 0.01) + "\n" + QString::fromLatin1(text) + "\n\n";
    }
    const QString srtPath = work.filePath("packets.srt");
    QFile srtFile(srtPath);
    if (!srtFile.open(QIODevice::WriteOnly) || srtFile.write(srt.toLatin1()) < 0)
        return false;
    // Closing flushes the text before ffmpeg opens the file.
    srtFile.close();
    ProcessRun run;
    run.program = ffmpeg;
    run.arguments = QStringList{
        "-nostdin", "-y",      "-loglevel", "error",
        "-f",       "lavfi",   "-i",        QString("testsrc=duration=%1:size=160x120:rate=10").arg(seconds),
        "-i",       srtPath,   "-map",      "0",
        "-map",     "1",       "-c:v",      "libx264",
        "-pix_fmt", "yuv420p", "-c:s",      "mov_text",
        "-f",       "mp4",     path};
    run.timeoutMs = 60000;
    if (!run_process(run).succeeded())
        return false;

    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    QByteArray bytes = file.readAll();
    for (int k = 0; k < samples.size(); ++k) {
        const int at = bytes.indexOf(placeholders[k]);
        // A placeholder that is missing or found twice leaves the right place unknown, so the call
        // fails before the file is rewritten.
        if (at < 2 || bytes.indexOf(placeholders[k], at + 1) >= 0)
            return false;
        const PndmSample &s = samples[k];
        // The packet starts with the sample's length word, two bytes before the text.
        const QByteArray fix = pndm_packet(s.speed, semicircles(s.lat), semicircles(s.lon)).mid(2);
        // Equal lengths keep every offset in the MP4 valid.
        bytes.replace(at, fix.size(), fix);
    }
    if (!file.seek(0) || file.write(bytes) != bytes.size())
        return false;
    // The box needs 8 bytes for its own header. For 50000 bytes and padTo 60000 its size is 10000,
    // and resize() supplies the last 9992.
    if (padTo > bytes.size() + 8) {
        // A "free" box of zeros up to the size asked for; the file system keeps it sparse.
        const int64_t size = padTo - bytes.size();
        if (file.write(be32(uint32_t(size)) + "free") != 8 || !file.resize(padTo))
            return false;
    }
    return true;
}
