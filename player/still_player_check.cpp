#include "still_player_check.h"

namespace {

constexpr int kStillLooks = 3;

} // namespace

StillPlayerCheck::Action StillPlayerCheck::look(bool playing, bool loaded, qint64 position)
{
    if (!playing || !loaded) {
        restart_counting();
        return Action::None;
    }
    if (position != lastPosition) {
        // Moved between two looks at a loaded player (the first look after a fresh start only
        // finds where it stands).
        if (lastPosition >= 0)
            reloadedSinceMove = false;
        lastPosition = position;
        stillLooks = 0;
        return Action::None;
    }
    // Counted up to one look past a fresh start held back, then the count waits for a move.
    if (stillLooks <= 2 * kStillLooks)
        ++stillLooks;
    if (stillLooks == kStillLooks)
        return Action::Restart;
    if (stillLooks != 2 * kStillLooks)
        return Action::None;
    if (reloadedSinceMove)
        return Action::HeldBack;
    restart_counting();
    reloadedSinceMove = true;
    return Action::Reload;
}

void StillPlayerCheck::restart_counting()
{
    lastPosition = -1;
    stillLooks = 0;
}
