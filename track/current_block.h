#pragma once
// Checked access to the movie blocks for the main window and the entry points around it.

#include "shared_tables.h"

#include <QtGlobal>

// Whether the block belongs to the current load (0 .. nBlocks - 1).
inline bool is_loaded_block(int block)
{
    return block >= 0 && block < qMin(int(nBlocks), kMaxBlocks);
}

// The block of currentBlock; null when currentBlock lies outside the table.
inline const MovieBlock *current_movie_block()
{
    return currentBlock >= 0 && currentBlock < kMaxBlocks ? &blocks[currentBlock] : nullptr;
}

// Whether the block has a video for each channel.
inline bool has_both_channels(const MovieBlock &b)
{
    return !b.movieFile.fileName().isEmpty() && !b.movieFile2.fileName().isEmpty();
}
