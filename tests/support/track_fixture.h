#pragma once
// A small loaded track for the export tests: two videos of three points (the first with
// altitude), names and geotag titles that need escaping ("&", "<", quotes, a comma, "é"),
// metric units and a local time 7.5 hours behind UTC. Video 0 is current.

#include "export_geotag.h"

#include <QVector>

// False when the point arrays cannot be allocated.
bool load_track_fixture();
// Two geotags: "Fish & Chips" (video loaded) and "Café "Le Coin" <2>" (video not loaded).
QVector<ExportGeotag> fixture_geotags();
