#include "graph_dialog.h"

graphDialog::graphDialog(QWidget *parent)
    : myDialog(parent)
{
    setObjectName(QStringLiteral("graphDialog"));
    setWindowTitle(tr("Graph"));
    resize(624, 395);
}

void graphDialog::set_audio_controls_disabled(bool) {}

void graphDialog::set_graph_tabs(bool, bool, bool, bool) {}

void graphDialog::clear_graph(int) {}

void graphDialog::draw_graph_frame(int, int, double, double) {}

void graphDialog::draw_graph_curve(int) {}

void graphDialog::redraw_speed_graph() {}

void graphDialog::update_graph_cursor(int, int, int, const QDateTime &, int, double, double, double,
                                      double, float, float, float, float)
{
}
