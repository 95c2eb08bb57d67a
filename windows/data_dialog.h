#pragma once
// The dashboard: speedometer, vehicle image and position read-outs.

#include "my_dialog.h"

class dataDialog : public myDialog
{
    Q_OBJECT

public:
    explicit dataDialog(QWidget *parent = nullptr);

    // The next speed and heading update jumps to its value instead of easing towards it.
    void reset_heading();
    void show_vehicle();
};
