// The Preferences command.

#include "mainwindow.h"

#include "preferences_dialog.h"

void MainWindow::preferences_slot()
{
    // Modal through its form, without a local event loop; released once closed.
    auto *preferences = new preferencesDialog(this);
    preferences->setAttribute(Qt::WA_DeleteOnClose);
    preferences->show();
}
