/*
 * Groups a table of video blocks into trips and turns durations, sizes, speeds and distances into
 * row texts. Each function works from its arguments, with unit names and finding texts looked up
 * in shared tables, and keeps nothing between calls. Unusable input such as an empty table, a
 * negative speed or a non-finite duration gets a fixed fallback instead of an error.
 */
#include "control_center_rows.h"

#include "geodesy.h"
#include "shared_tables.h"
#include "static_tables.h"

#include <QCoreApplication>
#include <algorithm>
#include <cmath>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("controlCenterDialog", text);
}

// Guards the reads of time[0] and time[nPoints - 1] in group_trips; a point count above kMaxPoints
// is treated as no points at all.
bool has_points(const MovieBlock &b)
{
    return b.time && b.nPoints > 0 && b.nPoints <= kMaxPoints;
}

} // namespace

QVector<TripRow> group_trips(const MovieBlock *blocks, int n, int gapSeconds)
{
    QVector<TripRow> trips;
    n = std::clamp(n, 0, kMaxBlocks);
    if (n == 0)
        return trips;
    TripRow trip;
    // An unknown duration (-1) counts as none.
    float duration = std::max(blocks[0].duration, 0.0f);
    trip.distanceKm = blocks[0].totalDist;
    trip.count = 1;
    for (int i = 1; i < n; ++i) {
        const MovieBlock &before = blocks[i - 1], &b = blocks[i];
        if (has_points(before) && has_points(b)) {
            // The cast makes the subtraction run in 64 bits, so times far apart cannot overflow
            // before the comparison.
            const int64_t gap = int64_t(b.time[0]) - before.time[before.nPoints - 1];
            if (gap > gapSeconds) {
                // Closes the running trip before the reset. Block i is added below the branch,
                // which is why the new trip starts with count 0.
                trip.seconds = int64_t(duration);
                trips.append(trip);
                trip = TripRow();
                trip.first = i;
                trip.gapSeconds = int32_t(std::clamp<int64_t>(gap, INT32_MIN, INT32_MAX));
                duration = 0.0f;
            }
        }
        duration += std::max(b.duration, 0.0f);
        trip.distanceKm += b.totalDist;
        ++trip.count;
    }
    // The last trip has no later gap to close it. Truncating only the sum keeps fractions: two
    // videos of 10.6 s give 21, not 20.
    trip.seconds = int64_t(duration);
    trips.append(trip);
    return trips;
}

int trip_band(double seconds, double shortest, double longest)
{
    // Written negated so that a NaN bound also ends in band 0.
    if (!(longest > shortest))
        return 0;
    // With 60 and 660 the step is 100: 160 is still band 0, 161 is band 1, and anything above 560
    // is band 5.
    const double step = (longest - shortest) / 6.0;
    // The top of the last band is closed whatever rounding makes of shortest + 6 step.
    for (int k = 0; k < 5; ++k)
        if (seconds <= shortest + (k + 1) * step)
            return k;
    return 5;
}

QString video_size_text(qint64 bytes)
{
    return QString::asprintf("%.2f MB ", double(bytes) / 1024000.0);
}

QString top_speed_text(double maxSpeedKmh, double speedFactor, int outUnits)
{
    const QString unit = speedUnitNames.value(outUnits);
    if (maxSpeedKmh < 0.0)
        return QStringLiteral("---") + unit;
    return QString::asprintf("%-3.0f", maxSpeedKmh * speedFactor) + unit;
}

QString integrity_tooltip_html(uint32_t integrityFlags)
{
    QString html = QStringLiteral("<html><head/><body>");
    // The limit of 32 keeps the shift within the width of the flags. Flags 5 list findings 1 and
    // 3.
    for (int k = 0; k < kIntegrityCheckCount && k < 32; ++k)
        if (integrityFlags & (uint32_t(1) << k))
            html += QStringLiteral("<li> \u2022 ") + integrity_message(k + 1).toHtmlEscaped()
                    + QStringLiteral("<br>");
    return html + QStringLiteral("</body></html>");
}

QString hms_text(float seconds)
{
    // Converting NaN, infinity or a huge value to an integer is undefined, so non-finite durations
    // become 0 here, as do negative ones.
    const int64_t t = std::isfinite(seconds) && seconds > 0.0f ? int64_t(seconds) : 0;
    // 3725 s gives h 1, r 125, m 2 and 5 s left: "01:02:05".
    const int64_t h = t / 3600, r = t - 3600 * h, m = r / 60;
    return QString::asprintf("%02lld:%02lld:%02lld", (long long)h, (long long)m, (long long)(r - 60 * m));
}

QString video_count_text(int n)
{
    return n == 1 ? QStringLiteral("1 ") + tr("Video") : QString::number(n) + QLatin1Char(' ') + tr("Videos");
}

QString trip_count_text(int n)
{
    return n == 1 ? QStringLiteral("1 Trip") : QString::number(n) + QStringLiteral(" Trips");
}

QString geotag_count_text(int n)
{
    return QString::number(n) + (n == 1 ? QStringLiteral(" Geotag") : QStringLiteral(" Geotags"));
}

QString unexported_geotags_text(int n)
{
    return n == 1 ? tr("1 geotag has not been exported. Discard it?")
                  : tr("%1 geotags have not been exported. Discard them?").arg(n);
}

QString trip_video_count_text(int n)
{
    // The blanks are part of the translation keys; changing them here alone loses the translation.
    return n == 1 ? QStringLiteral("1") + tr(" video  ") : QString::number(n) + tr(" videos");
}

double line_of_sight_km(double lat1, double lon1, double lat2, double lon2, bool threeD, double alt1, double alt2)
{
    const double p1 = lat1 * kDegToRad, l1 = lon1 * kDegToRad;
    const double p2 = lat2 * kDegToRad, l2 = lon2 * kDegToRad;
    // Cosine of the angle between the two positions seen from the sphere's centre; acos times the
    // radius makes it a ground distance.
    const double c = std::cos(p1) * std::cos(p2) * std::cos(l2 - l1) + std::sin(p1) * std::sin(p2);
    // Rounding can push c just past either end of acos's domain.
    double d = std::acos(std::clamp(c, -1.0, 1.0)) * kEarthRadiusKm;
    if (threeD) {
        // The climb is the second leg of a right triangle: 3 km apart and 4000 m higher gives 5
        // km.
        const double up = alt2 / 1000.0 - alt1 / 1000.0;
        d = std::sqrt(d * d + up * up);
    }
    return d;
}

QString geotag_distance_text(const QString &prefix, double km, double speedFactor, int outUnits)
{
    const QString unit = distUnitShortNames.value(outUnits);
    if (km < 0.0 || !std::isfinite(km))
        return prefix + QStringLiteral(": --- ") + unit;
    // The speed factor also fits distances, since km/h to mph is the same ratio as km to miles.
    return prefix + QString::asprintf(": %.3f ", km * speedFactor) + unit;
}
