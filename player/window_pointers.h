#pragma once
// The main window and its companion windows, reached from every window through these
// pointers; a companion window that does not exist (or is closed at exit) is null.

class MainWindow;
class dataDialog;
class mapDialog;
class graphDialog;
class controlCenterDialog;
class QMediaPlaylist;

extern MainWindow *mainWin;
extern dataDialog *dataWin;
extern mapDialog *mapWin;
extern graphDialog *graphWin;
extern controlCenterDialog *controlCenterWin;

// Entry k of both playlists is video mBlock[k]: front channel and rear channel.
extern QMediaPlaylist *frontPlaylist;
extern QMediaPlaylist *rearPlaylist;
