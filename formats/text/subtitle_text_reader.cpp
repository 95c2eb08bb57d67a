#include "subtitle_text_reader.h"

#include "camera_reader_frame.h"
#include "finite_number.h"
#include "geodesy.h"
#include "gps_points.h"
#include "nmea_sentences.h"
#include "reader_progress.h"
#include "shared_tables.h"
#include "speed_unit.h"
#include "subtitle_extraction.h"
#include "subtitle_line_forms.h"
#include "subtitle_stream_text.h"

#include <QElapsedTimer>
#include <QRegularExpression>

#include <vector>

namespace {

// The other line forms, exactly as the cameras' lines are matched; an unescaped "." stands for
// any character, and "[N|S]" admits "|" as well as the letters.
const QRegularExpression &form_a2()
{
    static const QRegularExpression re(QStringLiteral(
        R"(A,(\d\d)(\d\d)(\d\d),(\d\d)(\d\d)(\d\d),(\d\d)(\d+.\d+),([N|S]),(\d\d\d)(\d+.\d+),([E|W]),(\d+.\d+),([-+]?[0-9]*\.?[0-9]+),([-+]?[0-9]*\.?[0-9]+),([-+]?[0-9]*\.?[0-9]+))"));
    return re;
}
const QRegularExpression &form_a3()
{
    static const QRegularExpression re(QStringLiteral(
        R"(A,(\d\d)(\d\d)(\d\d),(\d\d)(\d\d)(\d+.\d+),(\d\d)(\d+.\d+),([N|S]),(\d\d\d)(\d+.\d+),([E|W]),\s*([-+]?[0-9]*\.?[0-9]+))"));
    return re;
}
const QRegularExpression &form_g()
{
    static const QRegularExpression re(QStringLiteral(
        R"((\$GS:([-+]?[0-9]*\.?[0-9]+),([-+]?[0-9]*\.?[0-9]+),([-+]?[0-9]*\.?[0-9]+)\s*)?\$G:(\d\d\d\d)-(\d\d)-(\d\d)\s+(\d\d):(\d\d):(\d\d)-([N|S])([-+]?[0-9]*\.?[0-9]+)-([E|W])([-+]?[0-9]*\.?[0-9]+))"));
    return re;
}
const QRegularExpression &form_a4()
{
    static const QRegularExpression re(QStringLiteral(
        R"(A,(\d\d)(\d\d)(\d\d),(\d\d)(\d\d)(\d\d),([-+]?[0-9]*\.?[0-9]+),([N|S]),([-+]?[0-9]*\.?[0-9]+),([E|W]),(\d+.\d+),([-+]?[0-9]*\.?[0-9]+),([-+]?[0-9]*\.?[0-9]+),([-+]?[0-9]*\.?[0-9]+),([-+]?[0-9]*\.?[0-9]+))"));
    return re;
}

double signed_degrees(const QRegularExpressionMatch &m, int degrees, int hemisphere, const char *negative)
{
    const double value = number_or_zero(m.captured(degrees));
    return m.captured(hemisphere) == QLatin1String(negative) ? -value : value;
}

// What one call of the reader carries from line to line and from video to video.
struct TextPass {
    bool readA1 = false;       // an A1 line was read: A3 is no longer tried, the speed pass runs
    bool havePrevious = false; // the last stored A3-or-G point
    int32_t previousTime = 0;
    double previousLat = 0.0;
    double previousLon = 0.0;
};

class BlockWriter
{
public:
    BlockWriter(int block, TextPass &pass) : b_(blocks[block]), pass_(pass) { }

    double distanceSum() const { return distanceSum_; }

    // A point whose speed was recorded; G values in X, Z, Y order as the camera writes them.
    // False, storing nothing, when the block is full.
    bool recorded(int32_t time, double lat, double lon, float speed, float x, float z, float y)
    {
        GpsPoint p = fix_point(time, lat, lon, speed);
        p.gforceX = x;
        p.gforceY = y;
        p.gforceZ = z;
        if (!append_point(b_, p, kPointFix | kPointGforce))
            return false;
        b_.hasGforce = true;
        return true;
    }

    // A point whose speed, distance and bearing come from the last such point of the pass; its
    // index, or -1 (nothing stored) when the block is full.
    int computed(int32_t time, double lat, double lon)
    {
        GpsPoint p = fix_point(time, lat, lon, 0.0f);
        double speed = 0.0;
        if (pass_.havePrevious)
            compute_distance_speed_bearing(uint32_t(pass_.previousTime), uint32_t(time), &p.dist, &p.bearing,
                                           &speed, pass_.previousLat, pass_.previousLon, lat, lon);
        p.speed = float(speed);
        if (!append_point(b_, p, kPointFix | kPointDist | kPointBearing))
            return -1;
        const int k = b_.nPoints - 1;
        distanceSum_ += p.dist;
        pass_.havePrevious = true;
        pass_.previousTime = time;
        pass_.previousLat = lat;
        pass_.previousLon = lon;
        return k;
    }

    MovieBlock &block() { return b_; }

private:
    MovieBlock &b_;
    TextPass &pass_;
    double distanceSum_ = 0.0;
};

// Whether a line's A3 or G matches repeat the last stored point: the time of the last match
// equals that point's.
bool repeats_last_point(const TextPass &pass, int32_t lastTime)
{
    return pass.havePrevious && lastTime == pass.previousTime;
}

// An A1 or A2 record: the speed as recorded, the G values in the camera's X, Z, Y order. False
// when the block is full.
bool record_with_speed(BlockWriter &w, const QRegularExpressionMatch &m)
{
    return w.recorded(a_form_time(m), degrees_minutes(m, 7, 9, "S"), degrees_minutes(m, 10, 12, "W"),
                      float_or_zero(m.captured(13)), float_or_zero(m.captured(14)), float_or_zero(m.captured(15)),
                      float_or_zero(m.captured(16)));
}

// Reads one line's points; false once a point finds the block full.
bool read_line(const QString &line, BlockWriter &w, TextPass &pass)
{
    for (const QRegularExpressionMatch &m : all_matches(fix_line_form(), line)) {
        if (!record_with_speed(w, m))
            return false;
        pass.readA1 = true;
    }
    bool lineHasA2 = false;
    for (const QRegularExpressionMatch &m : all_matches(form_a2(), line)) {
        if (!record_with_speed(w, m))
            return false;
        lineHasA2 = true;
    }
    if (!pass.readA1) {
        const std::vector<QRegularExpressionMatch> a3 = all_matches(form_a3(), line);
        if (!a3.empty()) {
            // A camera that repeats a subtitle entry repeats its line: one point for it.
            if (repeats_last_point(pass, a_form_time(a3.back())))
                return true;
            for (const QRegularExpressionMatch &m : a3)
                if (w.computed(a_form_time(m), degrees_minutes(m, 7, 9, "S"), degrees_minutes(m, 10, 12, "W")) < 0)
                    return false;
        }
    }
    const std::vector<QRegularExpressionMatch> g = all_matches(form_g(), line);
    if (!g.empty()) {
        const auto g_time = [](const QRegularExpressionMatch &m) {
            return compact_fix_time(m.captured(5) + m.captured(6) + m.captured(7) + m.captured(8) + m.captured(9)
                                    + m.captured(10));
        };
        if (repeats_last_point(pass, g_time(g.back())))
            return true;
        for (const QRegularExpressionMatch &m : g) {
            const int k = w.computed(g_time(m), signed_degrees(m, 12, 11, "S"), signed_degrees(m, 14, 13, "W"));
            if (k < 0)
                return false;
            MovieBlock &b = w.block();
            b.gforceX[k] = float_or_zero(m.captured(2));
            b.gforceZ[k] = float_or_zero(m.captured(3));
            b.gforceY[k] = float_or_zero(m.captured(4));
            b.hasGforce = m.capturedStart(1) >= 0;
        }
    }
    if (!lineHasA2) {
        for (const QRegularExpressionMatch &m : all_matches(form_a4(), line))
            if (!w.recorded(a_form_time(m), signed_degrees(m, 7, 8, "S"), signed_degrees(m, 9, 10, "W"),
                            knots_to_kmh(float_or_zero(m.captured(11))), float_or_zero(m.captured(13)),
                            float_or_zero(m.captured(14)), float_or_zero(m.captured(15))))
                return false;
    }
    return true;
}

} // namespace

void load_gps_data_text(ReaderProgress &progress, int n)
{
    load_gps_data_text(progress, n, extract_subtitles);
}

void load_gps_data_text(ReaderProgress &progress, int n, const SubtitleExtractor &extract)
{
    TextPass pass;
    QVector<int> readNow;
    CameraReaderRun run;
    run.speedUnitPass = false; // only after an A1 line: done in afterLoop
    run.saveAfterEachBlock = false;

    const auto readBlock = [&](int i) {
        readNow.append(i);
        SubtitleStreamText text(i, extract, kMaxSubtitleLineBytes);
        // Without ffmpeg no later video can be read either; its warning is shown once.
        if (text.extractorMissing())
            return BlockRead::Stop;
        if (!text.isOpen())
            return BlockRead::Next;
        MovieBlock &b = blocks[i];
        b.nPoints = 0;
        b.totalDist = 0.0;
        BlockWriter writer(i, pass);
        QByteArray bytes;
        // A stream of tens of megabytes takes seconds: Cancel is heard while it is read.
        QElapsedTimer sinceEvents;
        sinceEvents.start();
        while (text.next(&bytes)) {
            if (sinceEvents.elapsed() >= kReaderEventIntervalMs) {
                if (!reader_keep_going(progress, i)) {
                    // The video is dropped with the load's end: none of it stays or is cached.
                    b.nPoints = 0;
                    return BlockRead::Stop;
                }
                sinceEvents.restart();
            }
            const QString line = QString::fromUtf8(bytes);
            // The number groups of the line forms take time that grows with the square of a
            // run of digits and points, so one crafted run of many kilobytes would stall the
            // load. No field of a record is that long: such a line holds no point.
            if (has_long_number_run(line))
                continue;
            if (!read_line(line, writer, pass))
                break;
        }
        b.totalDist = writer.distanceSum();
        return BlockRead::Next;
    };
    const auto afterLoop = [&]() {
        if (pass.readA1)
            apply_speed_unit_factor(readNow, detect_speed_unit_factor(readNow));
    };
    run_camera_reader(progress, n, run, readBlock, afterLoop);
}
