/*
 * Turns RMC sentences stored with shifted bytes into the points of the shared blocks. For each
 * video the loader detects the shift, gathers the offsets of the raised marker and reads a short
 * window at each one; the window is lowered to plain text, matched, and its fixes appended. A
 * video without a shift is left with no points.
 */
#include "shifted_rmc_reader.h"

#include "byte_search.h"
#include "camera_reader_frame.h"
#include "finite_number.h"
#include "nmea_sentences.h"
#include "scrambled_nmea.h"
#include "shared_tables.h"
#include "static_tables.h"

#include <QFile>
#include <QRegExp>

#include <vector>

namespace {

// The checksum's "*" and its two characters end the sentence.
constexpr int kAfterStar = 3;
constexpr int kWithoutStar = kShiftedRmcWindowBytes - 1;

} // namespace

QByteArray shifted_rmc_text(const QByteArray &window, int shift)
{
    QByteArray text = window.left(kShiftedRmcWindowBytes);
    // The subtraction wraps at 256, so negative shifts work too: -36 masks to 220, and a stored 0
    // becomes 0 - 220 = 36 modulo 256, the "$".
    for (char &c : text)
        c = char(uchar(uchar(c) - uchar(shift & 0xFF)));
    const int star = text.indexOf('*');
    text.truncate(star >= 0 ? star + kAfterStar : kWithoutStar);
    return text;
}

QVector<GpsPoint> shifted_rmc_fixes(const QByteArray &window, int shift)
{
    QVector<GpsPoint> fixes;
    // Each byte one character, so that no byte sequence becomes a digit of another script.
    const QString text = QString::fromLatin1(shifted_rmc_text(window, shift));
    for_each_sentence_match(gprmcRegExp, text, [&](const QRegExp &m) {
        const RmcFix fix = gprmc_match_fix(m);
        GpsPoint f;
        f.time = fix.time;
        f.lat = double(float_or_zero(fix.lat));
        f.lon = double(float_or_zero(fix.lon));
        f.speed = finite_or_zero(knots_to_kmh(double(fix.knots)));
        fixes.append(f);
    });
    return fixes;
}

void load_gps_data_gprmc_mov(ReaderProgress &progress, int n)
{
    // One buffer serves all videos and caps the occurrences taken from each. Entries from found
    // onward may be left over from an earlier video, so the loop below must stop at found.
    std::vector<uint64_t> offsets(kMaxGatheredRecords);
    const auto readBlock = [&](int i) {
        MovieBlock &b = blocks[i];
        b.nPoints = 0;
        const int shift = detect_scrambled_nmea(b.movieFile);
        if (shift == kNoScrambledNmea)
            return BlockRead::Next;
        const QString path = b.movieFile.absoluteFilePath();
        const uint64_t found = find_all_strings_in_file(path, 0, kFromStart, scrambled_nmea_marker(shift),
                                                        offsets.data(), offsets.size());
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return BlockRead::Next;
        char window[kShiftedRmcWindowBytes];
        // The inner break leaves only the current window; the test of cutAtMaxPoints here is what
        // ends the video.
        for (uint64_t k = 0; k < found && !b.cutAtMaxPoints; ++k) {
            // A window that reaches past the end of the file holds the bytes up to it.
            const qint64 got = file.seek(qint64(offsets[k])) ? file.read(window, kShiftedRmcWindowBytes) : -1;
            // A failed seek or read gives -1 and the end of the file 0; only that occurrence is
            // skipped.
            if (got <= 0)
                continue;
            for (const GpsPoint &fix : shifted_rmc_fixes(QByteArray(window, int(got)), shift))
                if (!append_point(b, fix, kPointFix))
                    break;
        }
        b.hasAlt = b.hasSats = b.hasHdop = b.hasGforce = false;
        return BlockRead::Next;
    };
    run_camera_reader(progress, n, CameraReaderRun{}, readBlock);
}
