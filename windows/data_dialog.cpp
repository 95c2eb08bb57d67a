#include "data_dialog.h"

#include "configuration.h"

dataDialog::dataDialog(QWidget *parent)
    : myDialog(parent)
{
    setObjectName(QStringLiteral("dataDialogVert"));
    // The vertical title carries a trailing space so that each orientation keeps its own
    // geometry group in the settings.
    setWindowTitle(config.dashboardVertical ? tr("Dashboard ") : tr("Dashboard"));
    resize(config.dashboardVertical ? QSize(300, 560) : QSize(620, 300));
}

void dataDialog::reset_heading() {}

void dataDialog::show_vehicle() {}

void dataDialog::set_fields_visible(bool, bool, bool) {}

void dataDialog::setup_speedometer() {}

void dataDialog::update_speed_heading(const QDateTime &, float, double) {}

void dataDialog::update_position(const QDateTime &, bool, bool, bool, int, double, double, float,
                                 double, double, float, double)
{
}
