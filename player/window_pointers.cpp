/*
 * Defines the shared window and playlist pointers, each null until other code assigns it.
 */
#include "window_pointers.h"

MainWindow *mainWin = nullptr;
dataDialog *dataWin = nullptr;
mapDialog *mapWin = nullptr;
graphDialog *graphWin = nullptr;
controlCenterDialog *controlCenterWin = nullptr;
QMediaPlaylist *frontPlaylist = nullptr;
QMediaPlaylist *rearPlaylist = nullptr;
