#include "scrambled_nmea.h"

#include "text_probes.h"

#include <QFile>

namespace {

constexpr qint64 kMinFileBytes = 15000000;
constexpr qint64 kWindowStart = 5000000;
constexpr qint64 kWindowBytes = 10000000;
constexpr int kShiftsTried = 210;
constexpr int kShiftBias = 36;

QByteArray raised(QByteArray bytes, int by)
{
    for (char &c : bytes)
        c = char(uchar(c) + by);
    return bytes;
}

// The first shift k (0 .. 209) at which marker + k occurs in window, or -1. The differences
// between a variant's bytes do not depend on k, so one pass finds every candidate: at each
// position the first byte fixes k and the rest must follow the marker's differences.
int first_shift_found(const QByteArray &window, const QByteArray &marker)
{
    const auto *w = reinterpret_cast<const uchar *>(window.constData());
    const auto *m = reinterpret_cast<const uchar *>(marker.constData());
    const int len = marker.size();
    int best = -1;
    for (int i = 0; i + len <= window.size(); ++i) {
        const int k = uchar(w[i] - m[0]);
        if (k >= kShiftsTried || (best >= 0 && k >= best))
            continue;
        int j = 1;
        while (j < len && uchar(w[i + j] - m[j]) == k)
            ++j;
        if (j == len) {
            best = k;
            if (best == 0)
                break;
        }
    }
    return best;
}

} // namespace

QByteArray scrambled_nmea_marker(int shift)
{
    return raised(QByteArray::fromHex(kScrambledNmeaMarkerHex), shift + kShiftBias);
}

int detect_scrambled_nmea(const QFileInfo &video)
{
    QFile file(video.absoluteFilePath());
    if (!file.open(QIODevice::ReadOnly))
        return kNoScrambledNmea;
    if (file.size() < kMinFileBytes || !file.seek(kWindowStart))
        return kNoScrambledNmea;
    // The bytes as they are: a shifted text may hold 0x0D, which a text-mode read would drop.
    const QByteArray window = file.read(kWindowBytes);
    file.close();
    if (window.isEmpty())
        return kNoScrambledNmea;
    return scrambled_nmea_shift(window);
}

int scrambled_nmea_shift(const QByteArray &window)
{
    const int k = first_shift_found(window, QByteArray::fromHex(kScrambledNmeaMarkerHex));
    return k >= 0 ? k - kShiftBias : kNoScrambledNmea;
}

bool probe_scrambled_nmea_mov(MainWindow *)
{
    const QString path = probe_video_path();
    return path.endsWith(QLatin1String(".MOV")) && detect_scrambled_nmea(QFileInfo(path)) != kNoScrambledNmea;
}
