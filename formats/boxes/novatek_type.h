#pragma once
// Which camera wrote an MP4 of the Novatek family: the files keep one GPS fix per "free" box
// tagged "GPS " and list those boxes in a "gps " table inside "moov". The cameras differ in the
// first word of the box and in what follows it, which tells them apart.

#include <QString>

class MainWindow;

// The camera type of the video at path (UNKNOW: not of this family, or not readable).
int novatek_type_of(const QString &path);
// The same for the probe video of the load.
int get_novatek_type(MainWindow *window);
