/*
 * Converts between a playback position in milliseconds, the text fields of the clip form and the
 * start and duration in video seconds that an export needs. After initial_clip_fields, an edit
 * goes through stop_from_start or duration_from_stop, which recompute the dependent field from the
 * others. check_clip_times judges start and duration alone and does not read the stop fields, so
 * those must have been brought in line with the duration first.
 */
#include "clip_times.h"

#include "finite_number.h"

#include <QCoreApplication>
#include <QLocale>

#include <cmath>

double field_number(const QString &text)
{
    // A text that is no number gives 0 from the conversion itself.
    return finite_or_zero(QLocale::c().toDouble(text.trimmed()));
}

QString general_number(double value, int digits)
{
    return QString::number(value, 'g', digits);
}

void split_minutes_seconds(qint64 ms, QString *mins, QString *secs)
{
    // 90500 ms gives 1 minute and a rest of 30500 ms, written as "1" and "30.5".
    const qint64 minutes = ms / 60000;
    const qint64 rest = ms - minutes * 60000;
    *mins = QString::number(minutes);
    *secs = general_number(double(rest / 1000) + double(rest % 1000) / 1000.0, 4);
}

ClipFields initial_clip_fields(qint64 positionMs, double clipDuration)
{
    ClipFields f;
    split_minutes_seconds(positionMs, &f.startMins, &f.startSecs);
    split_minutes_seconds(qint64(clipDuration * 1000.0) + positionMs, &f.stopMins, &f.stopSecs);
    f.duration = general_number(clipDuration, 6);
    return f;
}

void stop_from_start(ClipFields *f)
{
    // Start 1 min 50 s with duration 15 gives 125 s, so the stop becomes 2 min 5 s. Seconds of 60
    // or more typed into the start carry over into the stop's minutes.
    const double t = field_number(f->startMins) * 60.0 + field_number(f->startSecs) + field_number(f->duration);
    const double minutes = std::trunc(t / 60.0);
    f->stopMins = QString::number(qint64(minutes));
    f->stopSecs = general_number(t - minutes * 60.0, 4);
}

void duration_from_stop(ClipFields *f)
{
    const double stop = field_number(f->stopMins) * 60.0 + field_number(f->stopSecs);
    const double start = field_number(f->startMins) * 60.0 + field_number(f->startSecs);
    f->duration = general_number(stop - start, 6);
}

QString clip_info_text(int timeLapseFactor, double durationSeconds)
{
    // Written as a negated comparison so that NaN counts as unknown too, along with zero and
    // negative lengths.
    if (!(durationSeconds > 0))
        return QCoreApplication::translate("exportClipDialog", "Movie Duration: unknown");
    if (timeLapseFactor < 2)
        return QStringLiteral("Movie Duration: %1 seconds").arg(general_number(durationSeconds, 6));
    // A factor of 30 and a 120 second video give 60 minutes of real time.
    return QStringLiteral("Timelapse Duration: %1 minutes")
        .arg(general_number(timeLapseFactor * durationSeconds / 60.0, 6));
}

QString check_clip_times(const ClipFields &fields, int timeLapseFactor, double lengthSeconds, double *start,
                         double *duration)
{
    // A factor below 1 would divide by zero or turn the range around.
    const double f = timeLapseFactor < 1 ? 1.0 : double(timeLapseFactor);
    const double L = lengthSeconds;
    // The fields count real time, the video runs shorter by the factor: a start of 10 minutes at
    // factor 30 is second 20 of the video.
    const double s = (field_number(fields.startMins) * 60.0 + field_number(fields.startSecs)) / f;
    const double d = field_number(fields.duration) / f;
    const double m = 0.1 * f;
    auto tr = [](const char *text) { return QCoreApplication::translate("exportClipDialog", text); };
    // A length that the video's header did not give and the player does not know: every
    // range would be refused with a meaningless bound.
    if (!(L > 0))
        return tr("The length of this video is unknown, so no clip can be cut from it.");
    if (s < 0)
        return tr("The start time must be greater than 0 seconds.");
    if (s + d < 0)
        return tr("The stop time must be greater than 0 seconds.");
    if (d < m)
        return tr("Duration must be longer than %1 seconds.").arg(general_number(m, 6));
    if (d > L - m)
        return tr("Duration must be shorter than %1 seconds.").arg(general_number(f * L - m, 6));
    if (s + d > L - m)
        return tr("Start Time plus duration must be shorter than %1 seconds.").arg(general_number(f * L - m, 6));
    *start = s;
    *duration = d;
    // start and duration are written only on this path; after a refusal the caller's values are
    // unchanged.
    return QString();
}

float clamp_pip_size(double percent)
{
    // NaN fails this comparison as well and ends at the lower bound.
    if (!(percent >= 5.0))
        return 5.0f;
    if (percent > 50.0)
        return 50.0f;
    return float(percent);
}
