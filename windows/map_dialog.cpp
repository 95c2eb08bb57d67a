#include "map_dialog.h"

#include "network_proxy.h"
#include "static_tables.h"

mapDialog::mapDialog(QWidget *parent)
    : myDialog(parent)
{
    // A saved proxy must be in force before the first web request of the program.
    apply_network_proxy();
    setObjectName(QStringLiteral("mapDialog"));
    setWindowTitle(mapWindowTitle);
    resize(624, 395);
}

void mapDialog::update_map_position(double, double, double, double) {}

void mapDialog::draw_route_polylines() {}

void mapDialog::add_start_markers() {}

void mapDialog::recreate_position_marker() {}

void mapDialog::show_geotags() {}

void mapDialog::add_poi_marker(const QString &, const QString &, bool, double, double) {}
