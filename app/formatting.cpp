/*
 * Turns times, durations, distances and speeds into display text or colour literals. The unit, the
 * number of colour levels and the top of the speed scale are read from config and GlobalStats at
 * each call, so a changed setting shows in the next result. The functions keep no state of their
 * own.
 */
#include "formatting.h"

#include "configuration.h"
#include "shared_tables.h"
#include "static_tables.h"

#include <QDateTime>
#include <QLocale>
#include <QStringList>

float local_utc_offset_hours()
{
    // The same clock reading is taken once as local time and once as UTC; the gap between the two
    // instants is the offset. At UTC+2, 12:00 local is 10:00 UTC, 7200 seconds before 12:00 UTC,
    // which gives 2.0.
    const QDateTime local = QDateTime::currentDateTime();
    QDateTime sameClockInUtc = local;
    sameClockInUtc.setTimeSpec(Qt::UTC);
    return float(local.secsTo(sameClockInUtc) / 3600.0);
}

void format_duration(int64_t seconds, QString *out)
{
    const auto two = [](int64_t v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
    if (seconds >= 86400) {
        // 90061 seconds leave a rest of 3661 and read "01d01h01m01s".
        const int64_t rest = seconds % 86400;
        *out = two(seconds / 86400) + QLatin1Char('d') + two(rest / 3600) + QLatin1Char('h')
               + two(rest % 3600 / 60) + QLatin1Char('m') + two(rest % 60) + QLatin1Char('s');
    } else if (seconds < 3600) {
        *out = two(seconds / 60) + QLatin1Char('m') + two(seconds % 60) + QLatin1Char('s');
    } else {
        *out = two(seconds / 3600) + QLatin1Char('h') + two(seconds % 3600 / 60) + QLatin1Char('m')
               + two(seconds % 60) + QLatin1Char('s');
    }
}

void format_distance(QString *out, double distance)
{
    const int units = config.outUnits;
    if (distance < 1.0) {
        const double factor = (units == 0 || units == 1) ? smallUnitFactors[units] : 0.0;
        *out = QString::number(factor * distance, 'f', 1) + QLatin1Char(' ') + smallUnitNames.value(units);
        return;
    }
    // The decimals follow the unrounded value: 9.5 reads "9.500" and 42.5 reads "42.50", but
    // 9.9999 reads "10.000".
    const int decimals = distance < 10.0 ? 3 : distance < 100.0 ? 2 : 1;
    *out = QString::number(distance, 'f', decimals) + QLatin1Char(' ') + distUnitShortNames.value(units);
}

void speed_band_color(QString *out, float speedKmh)
{
    const int n = config.colorLevels;
    if (n == 1) {
        *out = routeColor1;
        return;
    }
    const QStringList *scale = n == 5    ? &routeColors5
                               : n == 10 ? &routeColors10
                               : n == 14 ? &routeColors14
                                         : nullptr;
    // Without a scale for this number of levels, *out keeps what the caller put there.
    if (!scale)
        return;

    // Band i ends just below i/n of the top speed: with 5 levels and a top of 100, 30 km/h passes
    // the bound 20, stays under 40 and gets the second colour. Speeds from the top upwards get the
    // last.
    const float top = config.autoScaleRoute ? GlobalStats.fastestSpeed : float(config.vmaxFixed);
    for (int i = 1; i <= n; ++i) {
        if (float(i) / float(n) * top > speedKmh) {
            *out = scale->at(i - 1);
            return;
        }
    }
    *out = scale->last();
}

QString date_label_text(const QDateTime &displayedTime)
{
    // The day's name leads the label. Most locales' long format already starts with it;
    // naming the day twice would push the time of day out of the fixed-width label.
    const QLocale locale;
    const QString longText = locale.toString(displayedTime, QLocale::LongFormat);
    if (locale.dateTimeFormat(QLocale::LongFormat).contains(QLatin1String("dddd")))
        return longText;
    return displayedTime.toString(QStringLiteral("dddd")) + QStringLiteral(", ") + longText;
}

QStringList date_label_samples()
{
    // Seven consecutive days meet each weekday once, and 22 to 28 exist in every month with two
    // digits.
    QStringList samples;
    for (int month = 1; month <= 12; ++month)
        for (int day = 22; day <= 28; ++day)
            samples << date_label_text(QDateTime(QDate(2026, month, day), QTime(23, 59, 59), Qt::UTC));
    return samples;
}
