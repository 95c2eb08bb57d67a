#include "window_forwarders.h"

#include "configuration.h"

#include <QWidget>

void dialog_key_pressed(QKeyEvent *)
{
    // Keys are deliberately without effect in dialogs: Escape must not close a companion
    // window, Return must not press a button through the dialog.
}

void set_dialog_window_flags(QWidget *dialog)
{
    if (config.windowsStayOnTop)
        dialog->setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint);
}

void apply_graph_ranges()
{
    // Each graph kind gets its frame from config.graphTicks/graphMin/graphMax and its curve
    // once the graph window draws graphs; until then there is nothing to redraw.
}
