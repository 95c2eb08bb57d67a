// The line parse of the scrambled subtitle reader: unscrambling the marked part of a line with
// its checksum and reading it with the RMC expression; also the RMC reading of the raw bytes, as if unscrambled.

#include "fuzz_checks.h"
#include "fuzz_target.h"
#include "nmea_sentences.h"
#include "scrambled_subtitle_reader.h"

#include <cmath>
#include <cstring>

namespace {

void check_fixes(const QVector<GpsPoint> &fixes, const QByteArray &text)
{
    // Matches do not overlap, and each takes at least "$GPRMC,hhmmss,A,d,N,d,E,d.d,ddmmyy" (34
    // characters).
    FUZZ_REQUIRE(fixes.size() <= text.size() / 34);
    for (const GpsPoint &fix : fixes)
        FUZZ_REQUIRE(std::isfinite(fix.lat) && std::isfinite(fix.lon) && std::isfinite(fix.speed));
}

QByteArray scramble(const QByteArray &plain)
{
    QByteArray out = plain;
    for (char &c : out) {
        const char *at = c ? std::strchr(kScrambledSubtitleAlphabet, c) : nullptr;
        if (at)
            c = char(kScrambledSubtitleFirstCode + (at - kScrambledSubtitleAlphabet));
    }
    return out;
}

} // namespace

void fuzz_one(const QByteArray &input)
{
    const QByteArray line = input.left(kMaxScrambledLineBytes);
    const QByteArray plain = unscramble_marked_text(line);
    if (!plain.isNull()) {
        FUZZ_REQUIRE(plain.startsWith("$GPRMC,"));
        // The sentence's one "*" begins the checksum that ends the text.
        const int star = plain.indexOf('*');
        FUZZ_REQUIRE(star > 0 && plain.size() - star <= kNmeaChecksumBytes);
        FUZZ_REQUIRE(plain.size() <= line.size());
        check_fixes(parse_unscrambled_line(plain), plain);
    }
    check_fixes(parse_unscrambled_line(line), line);
}

std::vector<QByteArray> fuzz_seeds()
{
    const QByteArray sentence = "$GPRMC,100033.50,A,5359.4172,N,00106.4700,W,001.7,332.73,220314,000.0,A";
    return {".+;;;D=;-;6;;;;D;JP;4;;;=D;P?;O;;;=D=L;-HO71G>F=;;;JJF:FNJNBDL=R?F3F;;=;PDLR;;F0F;;=DRFJJ?DRJF??;J=L"
            "F;;;D;F:*59~",
            scramble(sentence + sentence) + "*00~", sentence + "*59", QByteArray(kScrambledSubtitleMarker) + "*"};
}

FUZZ_TARGET_ENTRY
