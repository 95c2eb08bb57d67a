#include "novatek_type.h"

#include "byte_search.h"
#include "file_reads.h"
#include "mp4_gps_tables.h"
#include "static_tables.h"
#include "text_probes.h"

#include <QFile>
#include <QVector>
#include <QtEndian>

namespace {

// The first word of the box (f1 at box + 12) names the layout of most cameras.
struct FirstWordRule {
    uint32_t firstWord;
    CameraType type;
};
constexpr FirstWordRule kFirstWordRules[] = {
    {44, VIOFO_A119MINI2}, {76, NOVATEK},     {100, INNOVV_K2},  {120, JUNSUN_S590},   {252, YANTU},
    {261, AZDOME_G63H},    {264, VANTRUE_N2}, {376, DOD_RC500S}, {424, CROSSTOURC900}, {15344, NOVATEK},
};

constexpr uint64_t kWholeFileSearch = 30000000;

// The boxes of first word 1008, told apart by their record (hour, minute, second, year,
// month and day in f2 .. f7) and the sentence text at box + 105.
int type_of_1008(const QString &path, const uint32_t f[8], const QByteArray &words, const QByteArray &text)
{
    if (text == "$GPRMC")
        return BLUESKYSEA_B1M;
    if (text == "$GNRMC")
        return VANTRUE_N4;
    if (f[2] == 0xAAAA0301u)
        return AZDOME_BT07;
    if (words.mid(8, 4) == "RV-A")
        return KENWOOD_A510W;
    if (f[2] == 17)
        return find_string_in_file(path, 0, kFromStart, "GNRMC", kWholeFileSearch) != 0 ? YEECORE_4K : VIOFO_T130;
    if (find_string_in_file(path, 20000, kFromEnd, "INNOVV5", 20000) != 0)
        return INNOVV_K5;
    if (f[2] == 0 && f[3] == 0 && f[4] == 0)
        return TRANSCEND_DP250;
    if (f[2] < 24 && f[3] < 61 && f[4] < 61 && f[5] < 61 && f[6] < 13 && f[7] < 32)
        return VIOFO_A139PRO;
    return f[2] != 0 ? DELVO_QUISO : VANTRUE_X4S;
}

} // namespace

int novatek_type_of(const QString &path)
{
    if (!path.endsWith(QLatin1String(".mp4"), Qt::CaseInsensitive))
        return UNKNOW;
    QVector<int64_t> boxes;
    if (index_mp4_gps_boxes(path, boxes, true) < 1 || boxes.isEmpty())
        return UNKNOW;
    const int64_t b = boxes.first();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return UNKNOW;
    // f1 .. f7 at b + 12 .. b + 36 (f[1] .. f[7]; f[0] unused so the numbers read as named).
    QByteArray words(28, '\0');
    if (!read_exact(file, b + 12, words.data(), words.size()))
        return UNKNOW;
    uint32_t f[8] = {};
    for (int k = 1; k <= 7; ++k)
        f[k] = qFromLittleEndian<uint32_t>(words.constData() + 4 * (k - 1));

    if (f[1] == 1008) {
        QByteArray text(6, '\0');
        if (!read_exact(file, b + 105, text.data(), text.size()))
            return UNKNOW;
        return type_of_1008(path, f, words, text);
    }
    if (f[1] == 88)
        return f[2] == 0 ? VIOFO_A229 : UNKNOW;
    if (f[1] == 496)
        return words.mid(4, 4) == "G600" ? BOTSLAB_G980H : UNKNOW;
    for (const FirstWordRule &rule : kFirstWordRules)
        if (rule.firstWord == f[1])
            return rule.type;
    return UNKNOW;
}

int get_novatek_type(MainWindow *)
{
    return novatek_type_of(probe_video_path());
}
