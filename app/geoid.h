#pragma once
// Geoid separation from the EGM96 15-minute grid in the resource folder, for cameras that
// record heights above the WGS84 ellipsoid instead of above mean sea level.

#include <QString>

extern const QString geoidModelName; // "egm96-15"
extern const QString geoidFileName;  // "egm96-15.pgm"
// Folder of the grid, ending in a separator; empty until init_geoid runs.
extern QString geoidDir;
// Whether geoidDir + geoidFileName existed when init_geoid ran.
extern bool geoidAvailable;

// Fills geoidDir and geoidAvailable. resourcesDir replaces the program's resource folder
// (tests point it at a folder of their own); empty means resources_path().
void init_geoid(const QString &resourcesDir = QString());

// The grid's folder inside the given resource folder (resources_path() when empty),
// ending in a separator.
QString geoid_data_path(const QString &resourcesDir = QString());

// Returns 1 and sets *correction to minus the geoid height N (metres) at the position in
// degrees, so that ellipsoid height + correction = height above mean sea level. Returns 0 and
// sets *correction to 0 when the grid is unavailable or unreadable or the position invalid.
int geoid_separation(double *correction, double lat, double lon);
