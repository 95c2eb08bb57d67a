#pragma once
// Whether a player that reports that it plays has really moved, from a look at it every half
// second, and what its feed does about one that stands (player_feed.h).
//
// A seek that meets the pipeline on its way to playing can leave it paused for good while the
// player reports that it plays. A player that stands for three looks is paused and started
// again; one that still stands three looks later takes its video afresh where it stood.
//
// Taking a video afresh tears the pipeline down and builds it again, and GStreamer can hand Qt
// Multimedia a stream of the torn-down pipeline while the new one is being built (player_feed.h
// says how): each fresh start is a chance of a crash. So a player that is still setting up its
// video is never one that stands (it may take as long as it likes), and a video goes in afresh
// only once in a row: after a fresh start the player has to move before it can get another.

#include <QtGlobal>

class StillPlayerCheck
{
public:
    enum class Action {
        None,
        Restart,  // pause and play the player again
        Reload,   // the video goes in afresh where the player stands
        HeldBack, // it would go in afresh, but it did already and the player has not moved since
    };

    // One look: whether the player reports that it plays, whether its media is loaded or
    // buffered (and no other video is going in), and where it stands.
    Action look(bool playing, bool loaded, qint64 position);
    // The player's state changed by itself or by a command: the looks count from here.
    void restart_counting();
    // Another video, or the same one for another reason, went in: it may be taken afresh once.
    void new_video() { reloadedSinceMove = false; }

private:
    qint64 lastPosition = -1;
    int stillLooks = 0;
    // Taken afresh by this check, and not seen moving since.
    bool reloadedSinceMove = false;
};
