/*
 * Builds the sound's path at each call and hands existing files to QSound.
 */
#include "play_sound.h"

#include "program_paths.h"

#include <QFileInfo>
#include <QSound>

void play_sound(const QString &name)
{
    const QString path = resources_path() + QLatin1Char('/') + name;
    if (QFileInfo::exists(path))
        QSound::play(path);
}
