#include "scrambled_subtitle_reader.h"

#include "camera_reader_frame.h"
#include "finite_number.h"
#include "nmea_sentences.h"
#include "shared_tables.h"
#include "static_tables.h"
#include "subtitle_extraction.h"
#include "text_probes.h"

#include <QRegExp>
#include <QString>

namespace {

// Two-digit years from 38 on are the 1900s: a 32-bit time ends in January 2038.
constexpr int kFirstYearOf1900s = 38;

char unscrambled(char c)
{
    const int index = int(static_cast<unsigned char>(c)) - kScrambledSubtitleFirstCode;
    // Outside the substitution's codes a character is kept: "*" ends the sentence anyway,
    // and nothing else outside them can form part of one.
    return index >= 0 && index < kScrambledSubtitleCodes ? kScrambledSubtitleAlphabet[index] : c;
}

GpsPoint fix_of(const QRegExp &m)
{
    GpsPoint fix;
    const QString yy = m.cap(13);
    const QString century = yy.toInt() < kFirstYearOf1900s ? QStringLiteral("20") : QStringLiteral("19");
    // "yyyyMMddhhmmss", or with a fraction of a second ("yyyyMMddhhmmss.z"), read as UTC.
    fix.time = compact_fix_time(century + yy + m.cap(12) + m.cap(11) + m.cap(1) + m.cap(2) + m.cap(3));
    fix.lat = nmea_to_degrees(m.cap(5));
    if (m.cap(6) == QLatin1String("S"))
        fix.lat = -fix.lat;
    fix.lon = nmea_to_degrees(m.cap(7));
    if (m.cap(8) == QLatin1String("W"))
        fix.lon = -fix.lon;
    fix.speed = knots_to_kmh(float_or_zero(m.cap(9)));
    return fix;
}

} // namespace

QByteArray unscramble_marked_text(const QByteArray &line)
{
    const int start = line.indexOf(kScrambledSubtitleMarker);
    if (start < 0)
        return QByteArray();
    const int end = line.indexOf('*', start + int(sizeof(kScrambledSubtitleMarker)) - 1);
    if (end < 0)
        return QByteArray();
    QByteArray plain = line.mid(start, end - start);
    for (char &c : plain)
        c = unscrambled(c);
    // The checksum goes with the sentence, so that a damaged sentence is known as one.
    return plain + line.mid(end, kNmeaChecksumBytes);
}

QVector<GpsPoint> parse_unscrambled_line(const QByteArray &plain)
{
    QVector<GpsPoint> fixes;
    // Each byte one character, so that no byte sequence becomes a digit of another script.
    const QString text = QString::fromLatin1(plain);
    for_each_sentence_match(gprmcRegExp, text, [&](const QRegExp &m) { fixes.append(fix_of(m)); });
    return fixes;
}

void load_gps_data_scrambled_nmea(ReaderProgress &progress, int n)
{
    load_gps_data_scrambled_nmea(progress, n, extract_subtitles);
}

void load_gps_data_scrambled_nmea(ReaderProgress &progress, int n, const SubtitleExtractor &extract)
{
    // The frame writes the cache right after each block. A block whose text could not be read
    // has no points, and a cache of no points is never written.
    const CameraReaderRun run;
    const auto readBlock = [&](int i) {
        SubtitleStreamText text(i, extract, kMaxScrambledLineBytes);
        // Without ffmpeg no later video can be read either; its warning is shown once.
        if (text.extractorMissing())
            return BlockRead::Stop;
        if (!text.isOpen())
            return BlockRead::Next;
        MovieBlock &b = blocks[i];
        b.nPoints = 0;
        bool haveKept = false;
        int32_t lastKept = 0;
        QByteArray line;
        while (!b.cutAtMaxPoints && text.next(&line)) {
            const QByteArray plain = unscramble_marked_text(line);
            if (plain.isNull())
                continue;
            const QVector<GpsPoint> fixes = parse_unscrambled_line(plain);
            // The camera repeats a subtitle entry while its fix stays the same: one point.
            if (fixes.isEmpty() || (haveKept && fixes.last().time == lastKept))
                continue;
            for (const GpsPoint &fix : fixes)
                if (!append_point(b, fix, kPointFix))
                    break;
            haveKept = true;
            lastKept = fixes.last().time;
        }
        return BlockRead::Next;
    };
    run_camera_reader(progress, n, run, readBlock);
    // A video that begins with the second the previous one ended on does not store it twice;
    // trimmed after the cache writes, as are the blocks restored from them.
    drop_repeats_of_earlier_videos(n, [](int32_t time, int32_t lastTime) { return time == lastTime; });
}

bool probe_scrambled_marker(MainWindow *window)
{
    return probe_string_in_file(window, kScrambledSubtitleMarker, 2000000);
}
