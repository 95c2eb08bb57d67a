#pragma once
// What the dashboard shows, worked out without widgets: the speedometer's maximum, the
// position read-outs, the accuracy bars and the vehicle image table.

#include <QString>
#include <QStringList>

// The speedometer's maximum in display units. Automatic: the next multiple of ten above the
// fastest speed (km/h) in display units, or the current maximum when there is no fastest
// speed. Fixed: the user's maximum, held within 10..300 whatever the settings store holds.
int speedometer_maximum(bool autoSpeedo, float fastestKmh, double speedFactor, int maxUserSpeedo,
                        int currentMaximum);

// A coordinate's read-out: its absolute value with six decimals and its hemisphere letter.
struct CoordinateText {
    QString digits;
    QString hemisphere;
};
CoordinateText latitude_text(double latitude);
CoordinateText longitude_text(double longitude);

// The altitude (metres) as the read-out shows it: whole feet (altUnits 0) or metres.
int altitude_display(double metres, int altUnits);

// The accuracy bars image for an HDOP: "no data" below 0, then five bars down to one as the
// HDOP passes the four thresholds (strict comparisons).
QString gps_accuracy_image(float hdop, float hdop0, float hdop1, float hdop2, float hdop3);

// The vehicle images in cycling order, and an index read from the settings brought into it.
extern const QStringList vehicleImages;
int clamp_vehicle_image_index(int index);
int next_vehicle_image_index(int index);
