#pragma once
// The dashboard: speedometer, vehicle image and position read-outs.

#include "my_dialog.h"

#include <QDateTime>

class dataDialog : public myDialog
{
    Q_OBJECT

public:
    explicit dataDialog(QWidget *parent = nullptr);

    // The next speed and heading update jumps to its value instead of easing towards it.
    void reset_heading();
    void show_vehicle();
    void set_fields_visible(bool hasAlt, bool hasHdop, bool hasSats);
    // Gauge scale and items in the current speed unit.
    void setup_speedometer();

    // Per playback tick. Speeds in the display unit, distance in the display's large unit.
    void update_speed_heading(const QDateTime &playbackTime, float speed, double bearing);
    void update_position(const QDateTime &displayedTime, bool hasAlt, bool hasHdop, bool hasSats,
                         int satellites, double latitude, double longitude, float speed,
                         double distance, double bearing, float hdop, double altitude);
};
