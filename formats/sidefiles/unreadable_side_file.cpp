/*
 * Writes a block's verdict on its side file, replacing whatever an earlier call left there.
 */
#include "unreadable_side_file.h"

#include "shared_tables.h"

#include <QFile>

void note_side_file_outcome(MovieBlock &block, const QFile &file, int records)
{
    const bool unreadable = !file.isOpen() || (records == 0 && file.size() > 0);
    block.unreadableSideFile = unreadable ? file.fileName() : QString();
}
