// Commands of the main window whose behaviour arrives with playback, loading, the companion
// windows, the exports and the preferences. They are connected from the start so that the
// form is complete; until then they do nothing.

#include "mainwindow.h"
#include "window_forwarders.h"


void MainWindow::reset_windows_slot() {}
void MainWindow::cleanup_windows_slot() {}
void MainWindow::dashboard_vert_slot() {}
void MainWindow::dashboard_horiz_slot() {}
void MainWindow::show_users_manual_slot() {}
