#include "graph_dialog.h"

graphDialog::graphDialog(QWidget *parent)
    : myDialog(parent)
{
    setObjectName(QStringLiteral("graphDialog"));
    setWindowTitle(tr("Graph"));
    resize(624, 395);
}

void graphDialog::set_audio_controls_disabled(bool) {}
