#pragma once
// Puts the current entry of a playlist into a player that is never bound to the playlist.
//
// GStreamer's playbin must not be sent back to its null state (which every change of media
// does) while it is still setting up the media before: its playsink then reconfigures in the
// middle of the teardown, keeps stream pads that the stream synchronizer forgets, and a later
// start aborts the program ("gstplaysink.c ... gst_play_sink_do_reconfigure: assertion failed:
// (it)"). A player bound to a playlist changes media by itself, twice in a row for a video it
// cannot play (once for the state, once for the error), so the change cannot be held back.
// Here an entry asked for while the player loads goes in once the player has loaded or given
// up, always from the event loop, never from inside the player's own signals.
//
// A seek that meets the pipeline while it is still on its way to playing can leave it paused
// for good while the player reports that it plays (the picture and the position stand still);
// a player that plays but has not moved for a second and a half is paused and started again,
// and one that still stands a second and a half later takes its video afresh at that position
// (still_player_check.h), once: it has to move before it can get another fresh start.
//
// Every change of media is a small risk that is not ours to remove. Qt Multimedia asks the
// playbin for the tags of its streams from the event loop whenever a stream comes or goes,
// while GStreamer's own threads build the new pipeline; the playbin hands those lists over
// under another lock than it fills them with, and it counts a new stream before it stores it,
// in the place where the stream of the torn-down pipeline stood. Met in that moment (more
// likely on a busy machine), Qt reads the freed stream and the program dies in
// getStreamsInfo. So the feed changes media no more often than it must: not while the
// player is still setting up (unless it never finishes), and a standing player is taken
// afresh only once in a row.
//
// A player told to pause or play while its video is still being set up reports that it can
// seek as soon as the video's length is known, but its pipeline refuses a seek until it has
// paused on a first picture, and the player then forgets the position. A position given while
// such a player loads is given again once the video has loaded.

#include "feed_player.h"
#include "still_player_check.h"

#include <QMediaPlayer>
#include <QObject>
#include <QTimer>

#include <functional>

class QMediaPlaylist;

class PlayerFeed : public QObject
{
    Q_OBJECT

public:
    PlayerFeed(QMediaPlayer *player, QMediaPlaylist *playlist, QObject *parent = nullptr);
    // The same for any player that stands in for a media player; the feed does not own it.
    PlayerFeed(FeedPlayer *player, QMediaPlaylist *playlist, QObject *parent = nullptr);

    // Asked at each change of media: whether the new entry plays (a player that was playing
    // always goes on playing).
    void set_keep_playing(std::function<bool()> keepPlaying);
    // Puts the playlist's current entry into the player, now or once the player has loaded.
    // A video the player already holds stays where it is (two entries of the rear playlist
    // can name one file), unless it ended or failed, or the playlist was filled anew since.
    void feed();
    // The playlist's current entry goes in afresh and pauses on its first picture, now or once
    // the player has loaded what it is loading, whether or not playback goes on. A player that
    // holds that entry loaded and has not played it to its end is only paused.
    void feed_paused();
    // A position for the entry the player holds, or for the one waiting to go in.
    void set_position(qint64 position);
    // A position was given for the entry now going in: it does not start at its beginning.
    bool position_waiting() const { return waitingPosition >= 0; }
    // A change of media waits for the player or is being made: the player's Stopped state
    // then means no end of playback.
    bool switching() const { return waiting || inSwitch; }

private:
    void status_changed(QMediaPlayer::MediaStatus status);
    void retry_later();
    void check_moving();
    void seek(qint64 position);

    FeedPlayer *player;
    QMediaPlaylist *playlist;
    std::function<bool()> keepPlaying;
    bool waiting = false;
    bool retryQueued = false;
    bool inSwitch = false;
    // The playlist's entries changed since the player last took one: the next entry goes in
    // afresh even when the player holds the same file.
    bool refilled = false;
    qint64 waitingPosition = -1;
    // The entry that goes in paused (feed_paused), as long as it is still the one wanted.
    QMediaContent pausedEntry;
    // A position given while the player still loads its entry, to give again once it has (seek).
    qint64 heldPosition = -1;
    // Where the player stood when that position was given: still there once it has loaded, the
    // position was lost; anywhere else, something has moved it since and it is left there.
    qint64 heldFrom = -1;
    // A player that never finishes loading must not hold the next entry back for good.
    QTimer giveUp;
    bool forced = false;
    // A look every half second at a player that plays, whether it has moved.
    QTimer movingCheck;
    StillPlayerCheck stillCheck;
    bool nudging = false;
};
