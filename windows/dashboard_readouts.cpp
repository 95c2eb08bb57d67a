/*
 * Computes the dashboard's speedometer scale, position texts, accuracy picture and vehicle picture
 * index from plain values. The dialog passes in its configuration and shows the results; the only
 * data held here is the constant image table. An index from the settings has to pass
 * clamp_vehicle_image_index before it is used on that table, and next_vehicle_image_index does so
 * itself.
 */
#include "dashboard_readouts.h"

#include <QtGlobal>
#include <cmath>

namespace {

constexpr int kMinUserSpeedo = 10;
constexpr int kMaxUserSpeedo = 300;
// A damaged track can claim any speed; the scale stays a number that fits the dial's maths.
constexpr double kHighestAutoSpeedo = 100000.0;

} // namespace

int speedometer_maximum(bool autoSpeedo, float fastestKmh, double speedFactor, int maxUserSpeedo, int currentMaximum)
{
    if (!autoSpeedo)
        return qBound(kMinUserSpeedo, maxUserSpeedo, kMaxUserSpeedo);
    // Negated so that a NaN speed also leaves the scale as it is.
    if (!(fastestKmh > 0.0f))
        return currentMaximum;
    // The cap comes before the conversion to int, which a larger value could overflow.
    const double shown = qMin(double(fastestKmh) * speedFactor, kHighestAutoSpeedo);
    // 87.3 gives 90, while exactly 90 gives 100, so the fastest speed always stays below the end
    // of the scale.
    return int(std::trunc(shown / 10.0)) * 10 + 10;
}

CoordinateText latitude_text(double latitude)
{
    // The sign moves into the letter: -33.5 reads "33.500000" and "S". Zero counts as north.
    return {QString::asprintf("%7.6f", std::fabs(latitude)),
            latitude < 0 ? QStringLiteral("S") : QStringLiteral("N")};
}

CoordinateText longitude_text(double longitude)
{
    return {QString::asprintf("%7.6f", std::fabs(longitude)),
            longitude < 0 ? QStringLiteral("W") : QStringLiteral("E")};
}

int altitude_display(double metres, int altUnits)
{
    // The conversion below drops the fraction towards zero: 100 m is 328.084 ft and shows 328.
    const double value = metres * (altUnits == 0 ? 3.28084 : 1.0);
    // A damaged altitude must not overflow the conversion.
    return int(qBound(-1.0e9, value, 1.0e9));
}

QString gps_accuracy_image(float hdop, float hdop0, float hdop1, float hdop2, float hdop3)
{
    if (hdop < 0.0f)
        return QStringLiteral(":/images/meter-0.png");
    // The first match wins, so the thresholds must ascend. With 1, 2, 5 and 10, an HDOP of exactly
    // 2 fails the second test and gets meter-3.
    if (hdop < hdop0)
        return QStringLiteral(":/images/meter-5.png");
    if (hdop < hdop1)
        return QStringLiteral(":/images/meter-4.png");
    if (hdop < hdop2)
        return QStringLiteral(":/images/meter-3.png");
    if (hdop < hdop3)
        return QStringLiteral(":/images/meter-2.png");
    return QStringLiteral(":/images/meter-1.png");
}

// The position in this list is what the settings store, so reordering or inserting entries changes
// the picture a user has already chosen.
const QStringList vehicleImages = {
    QStringLiteral(":/images/car4.png"),
    QStringLiteral(":/images/sedan-silver2.png"),
    QStringLiteral(":/images/sedan-yellow.png"),
    QStringLiteral(":/images/sedan-silver.png"),
    QStringLiteral(":/images/miata.png"),
    QStringLiteral(":/images/pickup-truck-white.png"),
    QStringLiteral(":/images/van-white.png"),
    QStringLiteral(":/images/truck-green.png"),
    QStringLiteral(":/images/semi-white.png"),
    QStringLiteral(":/images/semi-blue.png"),
    QStringLiteral(":/images/bike-red.png"),
    QStringLiteral(":/images/motorcycle-red.png"),
    QStringLiteral(":/images/motorcycle-blue.png"),
    QStringLiteral(":/images/motorcycle-green.png"),
    QStringLiteral(":/images/motorcycle-yellow.png"),
    QStringLiteral(":/images/moped-red.png"),
    QStringLiteral(":/images/moped-blue.png"),
    QStringLiteral(":/images/vespa.png"),
    QStringLiteral(":/images/scooter-blue.png"),
    QStringLiteral(":/images/airplane-white2.png"),
    QStringLiteral(":/images/airplane-white.png"),
    QStringLiteral(":/images/boat.png"),
    QStringLiteral(":/images/phantom.png"),
    QStringLiteral(":/images/arrow.png"),
};

int clamp_vehicle_image_index(int index)
{
    // A hand-edited store may hold anything; the first image stands in for an unknown one.
    return index >= 0 && index < vehicleImages.size() ? index : 0;
}

int next_vehicle_image_index(int index)
{
    // Clamping first means an unknown index steps to 1, as if the first image had been showing;
    // the last image wraps to 0.
    const int next = clamp_vehicle_image_index(index) + 1;
    return next >= vehicleImages.size() ? 0 : next;
}
