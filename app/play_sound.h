#pragma once
// The short sounds of the geotag commands, from the resource folder.

#include <QString>

// Plays resources_path()/name without waiting; a missing file stays silent.
void play_sound(const QString &name);
