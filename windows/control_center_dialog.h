#pragma once
// The control center: videos, trips and geotags.

#include "my_dialog.h"

class controlCenterDialog : public myDialog
{
    Q_OBJECT

public:
    explicit controlCenterDialog(QWidget *parent = nullptr);

    // Enables or disables the buttons that need loaded videos, all together.
    void set_controls_disabled(bool disabled);
};
