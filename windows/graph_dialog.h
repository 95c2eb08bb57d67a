#pragma once
// The graph window: speed, distance, bearing, G-forces, altitude, HDOP and satellites.

#include "my_dialog.h"

class graphDialog : public myDialog
{
    Q_OBJECT

public:
    explicit graphDialog(QWidget *parent = nullptr);

    // Enables or disables the audio-event controls together.
    void set_audio_controls_disabled(bool disabled);
};
