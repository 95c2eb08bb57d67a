#pragma once
// The graph window: speed, distance, bearing, G-forces, altitude, HDOP and satellites.

#include "my_dialog.h"

#include <QDateTime>

class graphDialog : public myDialog
{
    Q_OBJECT

public:
    explicit graphDialog(QWidget *parent = nullptr);

    // Enables or disables the audio-event controls together.
    void set_audio_controls_disabled(bool disabled);
    // Keeps only the optional tabs whose data the current video has.
    void set_graph_tabs(bool hasAlt, bool hasHdop, bool hasSats, bool hasGforce);

    // Graph kinds 0..6: speed, distance, bearing, G-forces, altitude, HDOP, satellites.
    void clear_graph(int kind);
    void draw_graph_frame(int kind, int ticks, double minimum, double maximum);
    void draw_graph_curve(int kind);
    void redraw_speed_graph();

    // Per playback tick, once per graph kind; block and point -1 (kNoSample) when no sample
    // was found: no point is marked then.
    void update_graph_cursor(int kind, int block, int point, const QDateTime &displayedTime,
                             int satellites, double altitude, double distance, double bearing,
                             double speed, float hdop, float gX, float gY, float gZ);
};
