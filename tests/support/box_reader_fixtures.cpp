#include "box_reader_fixtures.h"

#include "binary_fixtures.h"
#include "static_tables.h"

#include <QDateTime>
#include <QVector>

#include <cstring>

namespace {

constexpr int kPayloadBytes = 256;

// The first bytes of the videos made while a FixtureHead lives.
QByteArray gHead;
bool gHasHead = false;

QByteArray head_or(const QByteArray &own)
{
    return gHasHead ? gHead : own;
}

// The latitude step and first speed of the video being made.
float gLatStep = 0.5f;
float gSpeed0 = 10.0f;

float lat_ddmm(int k)
{
    return 4807.5f + gLatStep * float(k);
}

// The speed of fix k: first + k, starting again every 500 fixes so that a video of
// thousands of fixes never records a speed that no vehicle reaches.
float speed_of(float first, int k)
{
    return first + float(k % 500);
}
constexpr float kLonDdmm = 1131.25f;

// The bytes of a box payload (after "free" "GPS ") being filled at offsets counted from the
// payload's first byte (the box's first word, f1).
class Payload
{
public:
    Payload() : bytes_(kPayloadBytes, '\0') { }
    Payload &put(int at, const QByteArray &b)
    {
        bytes_.replace(at, b.size(), b);
        return *this;
    }
    const QByteArray &bytes() const { return bytes_; }

private:
    QByteArray bytes_;
};

struct Layout {
    int eFromPayload; // E - the payload's first byte: -8 (E = the "freeGPS" text) or -12 (E = the box)
    int timeAt;       // T - R, R = E + 12
};

enum class Form { TwoDigitYear, Undated, FloatsYearLast, FourDigitYear, Doubles, SampleGroup, MaskedText };

struct TypeForm {
    CameraType type;
    Form form;
    Layout layout;
    uint32_t f1;
};

// E is the "freeGPS" text for the "stco"/"gps " table and the all-"freeGPS" finders, the box
// itself for the box table and the index tail.
const TypeForm kForms[] = {
    {NOVATEK, Form::TwoDigitYear, {-8, 32}, 0},
    {NOVATEK_ND, Form::TwoDigitYear, {-8, 32}, 0x4C},
    {PX90, Form::Doubles, {-8, 32}, 0},
    {PX90_ND, Form::Doubles, {-8, 32}, 112},
    {A119FW20, Form::TwoDigitYear, {-8, 0}, 0},
    {VANTRUE_N2, Form::Doubles, {-8, 32}, 0},
    {NEXTBASE512G, Form::SampleGroup, {-8, 0}, 0},
    {DRIVEPRO2XX, Form::TwoDigitYear, {-12, 36}, 0},
    {DRIVEPRO55X, Form::TwoDigitYear, {-12, 36}, 0},
    {DRIVEPRO_UNK, Form::Doubles, {-12, 32}, 0},
    {PDG55H, Form::FloatsYearLast, {-8, 32}, 0},
    {WASPCAM, Form::FloatsYearLast, {-8, 32}, 0},
    {REXING_V1P, Form::FourDigitYear, {-8, 32}, 0},
    {INNOVV_K5, Form::Undated, {-8, 0}, 1008},
    {INNOVV_K5V2, Form::Undated, {-8, 0}, 1008},
    {CROSSTOUR_CR750, Form::MaskedText, {-8, 0}, 0x000105},
    {JUNSUN_S100G, Form::FourDigitYear, {-8, 32}, 0},
    {PAPAGO_GS780, Form::TwoDigitYear, {-12, 36}, 100},
    {APEMANC550v2, Form::Doubles, {-8, 32}, 0x98},
    {WHEELWITNESS_HD_PRO_PLUS, Form::Doubles, {-8, 32}, 0x98},
    {REDTIGER_F7N, Form::TwoDigitYear, {-8, 32}, 496},
    {VIOFO_A229, Form::TwoDigitYear, {-8, 32}, 88},
    {TRANSCEND_DP250, Form::TwoDigitYear, {-8, 32}, 1008},
};

const TypeForm *form_of(int type)
{
    for (const TypeForm &f : kForms)
        if (f.type == type)
            return &f;
    return nullptr;
}

QByteArray masked(QByteArray text)
{
    for (char &c : text)
        c = char(uchar(c) ^ 0xAA);
    return text;
}

QByteArray be_i32(int32_t v)
{
    return be32(uint32_t(v));
}

// One 32-byte big-endian sample of the sample-group records (ten to a record): speed
// 500 × 0.036 = 18 km/h, 2023-07-15 08:30, `second` in tenths, N 48.125° + k/120°, E 11.5208333°.
QByteArray sample_group_entry(int k, uint32_t second)
{
    QByteArray one(32, '\0');
    one.replace(0, 2, be16(500));
    one.replace(4, 2, be16(2023));
    one[6] = 7;
    one[7] = 15;
    one[8] = 8;
    one[9] = 30;
    one.replace(10, 2, be16(uint16_t(10 * second)));
    one.replace(13, 4, be_i32(481250000 + 83333 * k));
    one.replace(17, 4, be_i32(115208333));
    return one;
}

// The payload of record k for the type.
QByteArray record_payload(const TypeForm &f, int k)
{
    Payload p;
    p.put(0, le32(f.f1));
    const int r = f.layout.eFromPayload + 12; // R
    const int t = r + f.layout.timeAt;        // T
    const uint32_t second = uint32_t(12 + k);
    const float speed = speed_of(gSpeed0, k);
    switch (f.form) {
    case Form::TwoDigitYear: {
        // NOVATEK_ND writes the year 10, which no other rule of the classifier takes for a
        // year; the others 23.
        const uint32_t year = f.type == NOVATEK_ND ? 10 : 23;
        p.put(t, le32(8) + le32(30) + le32(second) + le32(year) + le32(7) + le32(15) + "ANE" + QByteArray(1, '\0'));
        if (f.type == REDTIGER_F7N)
            p.put(t - 8, lef32(lat_ddmm(k)) + lef32(kLonDdmm)).put(t + 48, lef32(speed));
        else
            p.put(t + 28, lef32(lat_ddmm(k)) + lef32(kLonDdmm) + lef32(speed));
        break;
    }
    case Form::Undated:
        p.put(r, QByteArray("ANE", 3) + QByteArray(1, '\0') + lef32(lat_ddmm(k)) + lef32(kLonDdmm) + lef32(speed));
        break;
    case Form::FloatsYearLast:
        p.put(t, le32(8) + le32(30) + le32(second) + "A" + QByteArray(3, '\0') + lef32(lat_ddmm(k)) + "N"
                     + QByteArray(3, '\0') + lef32(kLonDdmm) + "E" + QByteArray(3, '\0') + lef32(speed)
                     + lef32(0.0f) + le32(23) + le32(7) + le32(15));
        if (f.type == PDG55H) // a day and a month where the classifier looks for them
            p.put(r + 96, le32(1) + le32(1));
        break;
    case Form::FourDigitYear:
        p.put(t, le32(8) + le32(30) + le32(second) + le32(2023) + le32(7) + le32(15) + "ANE" + QByteArray(1, '\0'));
        if (f.type == REXING_V1P) // 1e-7 degrees, speed units of 0.03465 km/h
            p.put(t + 28, le32(uint32_t(481250000 + 83333 * k)) + le32(115208333) + le32(uint32_t(300 + k)));
        else
            p.put(t + 28, lef32(lat_ddmm(k)) + lef32(kLonDdmm) + lef32(speed));
        break;
    case Form::Doubles: {
        double latD = double(lat_ddmm(k));
        double lonD = double(kLonDdmm);
        double speedD = double(speed);
        QByteArray d(8 * 3, '\0');
        std::memcpy(d.data(), &latD, 8);
        std::memcpy(d.data() + 8, &lonD, 8);
        std::memcpy(d.data() + 16, &speedD, 8);
        // Years below 100 are 2000 + year; PX90 writes it in full.
        const uint32_t year = f.type == PX90 ? 2023 : 23;
        p.put(t, le32(8) + le32(30) + le32(second) + "A" + QByteArray(3, '\0') + d.mid(0, 8) + "N"
                     + QByteArray(7, '\0') + d.mid(8, 8) + "E" + QByteArray(7, '\0') + d.mid(16, 8)
                     + QByteArray(8, '\0') + le32(year) + le32(7) + le32(15));
        break;
    }
    case Form::SampleGroup: {
        // Ten big-endian samples of 32 bytes from E + 46: speed 500 × 0.036 = 18 km/h.
        QByteArray samples;
        for (int s = 0; s < 10; ++s)
            samples += sample_group_entry(k, second);
        p.put(f.layout.eFromPayload + 46, samples);
        break;
    }
    case Form::MaskedText: {
        // The 257-byte text record at E, masked: date at 22, N 48°07.5000' at 52, E 011°31.2500'
        // at 61, speed 10 as written at 71.
        QByteArray text(257 - 20, '\0');
        const QString date = QStringLiteral("2023071508%1%2").arg(30).arg(second, 2, 10, QLatin1Char('0'));
        text.replace(0, 14, date.toLatin1());
        const QByteArray lat = QByteArray::number(48075000 + 8333 * k).rightJustified(8, '0');
        text.replace(30, 27 + 0, "N" + lat + "E011312500" + QByteArray::number(10 + k).rightJustified(8, '0'));
        p.put(f.layout.eFromPayload + 22, masked(text).left(kPayloadBytes - (f.layout.eFromPayload + 22)));
        break;
    }
    }
    return p.bytes();
}

} // namespace

int32_t box_fixture_time(int k)
{
    return int32_t(QDateTime(QDate(2023, 7, 15), QTime(8, 30, 12 + k), Qt::UTC).toSecsSinceEpoch());
}

QByteArray freegps_video(int cameraType, int records, float latStepMinutes, float firstSpeed)
{
    gLatStep = latStepMinutes;
    gSpeed0 = firstSpeed;
    const TypeForm *f = form_of(cameraType);
    if (!f)
        return QByteArray();
    QByteArray v = head_or(box("ftyp", "isom0000") + box("mdat", QByteArray(200, '\x11')));
    QVector<uint32_t> offsets, sizes;
    for (int k = 0; k < records; ++k) {
        const QByteArray b = free_gps_box(record_payload(*f, k));
        offsets.append(uint32_t(v.size()));
        sizes.append(uint32_t(b.size()));
        v += b;
    }
    const QByteArray table = box("gps ", be32(0) + offset_table_payload(offsets, sizes));
    const bool novatekListed = cameraType == INNOVV_K5 || cameraType == VIOFO_A229 || cameraType == TRANSCEND_DP250;
    const bool allFreeGps = !novatekListed
                            && (cameraType == PX90_ND || cameraType == A119FW20 || cameraType == REXING_V1P
                                || cameraType == INNOVV_K5V2 || cameraType == CROSSTOUR_CR750
                                || cameraType == APEMANC550v2 || cameraType == REDTIGER_F7N);
    if (novatekListed)
        v += box("moov", box("mvhd", QByteArray(20, '\0')) + table);
    else
        v += box("moov", box("mvhd", QByteArray(20, '\0')));
    if (!novatekListed && !allFreeGps)
        v += table;
    switch (cameraType) {
    case NOVATEK: v += box("free", "DrivePro52"); break;
    case DRIVEPRO2XX: v += box("free", "DrivePro22"); break;
    case DRIVEPRO55X: v += box("free", "DrivePro55"); break;
    case DRIVEPRO_UNK: v += box("free", "DrivePro99"); break;
    case INNOVV_K5: v += box("free", "INNOVV5"); break;
    case JUNSUN_S100G: v += box("free", "ZX06") + "x"; break;
    case WHEELWITNESS_HD_PRO_PLUS: v += box("free", "TURNKEY"); break;
    default: break;
    }
    return v;
}

namespace {

// The masked text record of the Azdome boxes and the LAMAX track: date at 0, N 48°07.5000' +
// 0.5' k at 30, E 011°31.2500' at 39, the speed text at 49, G-sensor +012 -034 +056 at 165.
QByteArray text_record(int k, int bytes, const QByteArray &speedText)
{
    QByteArray text(bytes, '\0');
    text.replace(0, 14, QStringLiteral("2023071508%1%2").arg(30).arg(12 + k, 2, 10, QLatin1Char('0')).toLatin1());
    text.replace(30, 19, "N" + QByteArray::number(48075000 + 8333 * k).rightJustified(8, '0') + "E011312500");
    text.replace(49, 8, speedText.rightJustified(8, '0'));
    text.replace(165, 12, "+012-034+056");
    return masked(text);
}

} // namespace

QByteArray box_camera_video(const QByteArray &camera, int records, bool oldLayout, const QByteArray &hemispheres)
{
    const QByteArray latLetter = hemispheres.left(1), lonLetter = hemispheres.mid(1, 1);
    gLatStep = 0.5f;
    gSpeed0 = 10.0f;
    QByteArray v = head_or(box("ftyp", "isom0000") + box("mdat", QByteArray(200, '\x11')));
    QVector<uint32_t> offsets, sizes;
    for (int k = 0; k < records; ++k) {
        // The payload starts at the box's first word f1 (box + 12).
        QByteArray p(300, '\0');
        const auto put = [&](int boxAt, const QByteArray &b) { p.replace(boxAt - 12, b.size(), b); };
        const uint32_t second = uint32_t(12 + k);
        const float speed = speed_of(10.0f, k);
        if (camera == "junsun") {
            put(12, le32(120));
            put(64, "A" + latLetter + lonLetter + QByteArray(1, '\0') + le32(23) + le32(7) + le32(15) + le32(8)
                        + le32(30) + le32(second) + lef32(kLonDdmm) + lef32(lat_ddmm(k)) + lef32(speed));
        } else if (camera == "dod") {
            put(12, le32(376));
            for (int s = 0; s < 10; ++s)
                put(4 + 46 + 32 * s, sample_group_entry(k, second));
        } else if (camera == "azdome") {
            put(12, le32(261));
            put(26, text_record(k, 257, QByteArray::number(10 + k)));
        } else if (camera == "akaso") {
            put(12, le32(0));
            const QByteArray time = le32(8) + le32(30) + le32(second);
            if (oldLayout)
                put(48, time + le32(0) + lef32(lat_ddmm(k)) + latLetter + QByteArray(3, '\0') + lef32(kLonDdmm)
                            + lonLetter + QByteArray(3, '\0') + lef32(speed) + le32(0) + le32(2023) + le32(7)
                            + le32(15));
            else
                put(48, time + le32(2023) + le32(7) + le32(15) + "A" + latLetter + lonLetter + QByteArray(9, '\0')
                            + lef32(lat_ddmm(k)) + le32(0) + lef32(kLonDdmm) + lef32(speed));
        }
        const QByteArray b = free_gps_box(p);
        offsets.append(uint32_t(v.size()));
        sizes.append(uint32_t(b.size()));
        v += b;
    }
    v += box("moov",
             box("mvhd", QByteArray(20, '\0')) + box("gps ", be32(0) + offset_table_payload(offsets, sizes)));
    if (camera == "dod")
        v += box("free", "DOD-IX");
    return v;
}

namespace {

// "ftyp", "skip", "mdat", "moov" and then the "IDIT" box with the payload.
QByteArray idit_boxes(const QByteArray &payload)
{
    return head_or(box("ftyp", "isom0000") + box("skip", "x") + box("mdat", QByteArray(100, '\x11'))
                   + box("moov", box("mvhd", QByteArray(20, '\0'))))
           + box("IDIT", payload);
}

} // namespace

QByteArray garmin_dc20_video(int records, int64_t junkOffset, int firstSpeed, int stepUnits, double lat, double lon)
{
    // The header is the "JUNK" box that reaches to the track; a "free" box fills the room
    // between "ftyp" and it. Fix k lies stepUnits north of the one before.
    if (gHasHead)
        junkOffset = gHead.size() + 4;
    const int64_t trackAt = junkOffset + 200;
    const QByteArray header = be32(uint32_t(trackAt - junkOffset + 4)) + QByteArray("JUNK") + QByteArray(9, '\0')
                              + le32(uint32_t(trackAt)) + QByteArray(int(trackAt - junkOffset - 17), '\0');
    QByteArray track = le32(0) + le32(uint32_t(38 * records));
    for (int k = 0; k < records; ++k) {
        QByteArray r(38, '\0');
        r.replace(6, 2, le16(uint16_t(speed_of(float(firstSpeed), k))));
        r.replace(8, 4, le32(uint32_t(qRound(lon * 11930464.0))));
        r.replace(12, 4, le32(uint32_t(qRound(lat * 11930464.0) + stepUnits * k)));
        r.replace(16, 4, le32(uint32_t(box_fixture_time(k))));
        track += r;
    }
    const QByteArray ftyp = box("ftyp", "isom0000");
    const QByteArray head = gHasHead ? gHead
                                     : ftyp + box("free", QByteArray(int(junkOffset - 4 - ftyp.size() - 8), '\0'));
    return head + header + track;
}

QByteArray cobra_video(int records)
{
    gLatStep = 0.5f;
    QByteArray payload = QByteArray("2023:07:15 08:30:12").leftJustified(40, '\0');
    for (int k = 0; k < records; ++k) {
        const double lat = double(lat_ddmm(k)), lon = double(kLonDdmm);
        QByteArray r(32, '\0');
        std::memcpy(r.data(), &lat, 8);
        std::memcpy(r.data() + 8, &lon, 8);
        r.replace(20, 2, le16(uint16_t(30 + k)));
        payload += r;
    }
    return idit_boxes(payload) + box("gsea", QByteArray(16, '\0'));
}

QByteArray lamax_video(int records)
{
    gLatStep = 0.5f;
    QByteArray payload = QByteArray(46, '\0') + "TT";
    for (int k = 0; k < records; ++k)
        payload += text_record(k, 311, QByteArray::number(10 + k));
    return idit_boxes(payload);
}

QByteArray icat6350_video(int records)
{
    gLatStep = 0.5f;
    // The track as text lines in "udat" boxes near the end: "$yyMMddhhmmss" any character, the
    // latitude letter and ddmm.mmmm, the longitude letter and dddmm.mmmm, the speed in km/h.
    QByteArray lines;
    for (int k = 0; k < records; ++k)
        lines += QStringLiteral("$2307150830%1AN%2E01131.2500 %3\n")
                     .arg(12 + k, 2, 10, QLatin1Char('0'))
                     .arg(double(lat_ddmm(k)), 0, 'f', 4)
                     .arg(10 + k)
                     .toLatin1();
    return head_or(box("ftyp", "isom0000") + box("mdat", QByteArray(300, '\x11'))) + box("udat", lines)
           + box("free", "ICAT6350");
}

FixtureHead::FixtureHead(const QByteArray &head)
{
    gHead = head;
    gHasHead = true;
}

FixtureHead::~FixtureHead()
{
    gHead.clear();
    gHasHead = false;
}

QByteArray front_rear_gps_video(int records, uint32_t layoutWord, uint32_t year, int prefixSkip,
                                const QByteArray &hemispheres, bool badDay)
{
    QByteArray v = head_or(box("ftyp", "isom0000"));
    QVector<uint32_t> offsets, sizes;
    const bool alternative = year < 11 || year > 80;
    for (int k = 0; k < records; ++k) {
        const auto record = [&](uint32_t y) {
            return le32(8) + le32(30) + le32(uint32_t(12 + k)) + le32(y) + le32(7) + le32(badDay ? 0 : 15) + "A"
                   + hemispheres.left(2) + QByteArray(1, '\0') + lef32(lat_ddmm(k)) + lef32(kLonDdmm)
                   + lef32(speed_of(10.0f, k)) + lef32(0.0f);
        };
        QByteArray body = alternative ? le32(0) + le32(0) + le32(0) + le32(year)
                                            + QByteArray(prefixSkip + 16, '\0') + record(23)
                                      : record(year);
        const QByteArray b = free_gps_box(le32(layoutWord) + body);
        offsets.append(uint32_t(v.size()));
        sizes.append(uint32_t(b.size()));
        v += b;
    }
    v += box("moov",
             box("mvhd", QByteArray(20, '\0')) + box("gps ", be32(0) + offset_table_payload(offsets, sizes)));
    return v;
}
