#pragma once
// The map window: the route and the vehicle's position on a web map.

#include "my_dialog.h"

class mapDialog : public myDialog
{
    Q_OBJECT

public:
    explicit mapDialog(QWidget *parent = nullptr);

    // Per playback tick: the vehicle's position, speed in the display unit and heading.
    void update_map_position(double latitude, double longitude, double speed, double bearing);

    // The route of every enabled video, one polyline per track segment.
    void draw_route_polylines();
    // One start marker at the first point of every enabled video.
    void add_start_markers();
    void recreate_position_marker();
    // One numbered marker per geotag.
    void show_geotags();
    // A numbered geotag marker, blue when the video is available, grey otherwise.
    void add_poi_marker(const QString &label, const QString &tooltip, bool available,
                        double latitude, double longitude);
};
