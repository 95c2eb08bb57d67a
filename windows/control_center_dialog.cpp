#include "control_center_dialog.h"

#include <QListWidget>

controlCenterDialog::controlCenterDialog(QWidget *parent)
    : myDialog(parent)
{
    setObjectName(QStringLiteral("controlCenterDialog"));
    setWindowTitle(tr("Control Center"));
    resize(331, 493);
    tripsListWidget = new QListWidget(this);
    tripsListWidget->hide(); // placed by the trips tab of the form
}

void controlCenterDialog::set_controls_disabled(bool) {}

void controlCenterDialog::highlight_movie_row(int) {}

void controlCenterDialog::build_video_list() {}

void controlCenterDialog::build_trip_list() {}

void controlCenterDialog::show_trips_tab() {}

void controlCenterDialog::update_geotag_distances(bool, int, int, double, double, double) {}
