#include "control_center_dialog.h"

controlCenterDialog::controlCenterDialog(QWidget *parent)
    : myDialog(parent)
{
    setObjectName(QStringLiteral("controlCenterDialog"));
    setWindowTitle(tr("Control Center"));
    resize(331, 493);
}

void controlCenterDialog::set_controls_disabled(bool) {}
