#include "player_feed.h"

#include <QLoggingCategory>
#include <QMediaPlaylist>

namespace {

Q_LOGGING_CATEGORY(lcFeed, "korvane.player.feed", QtInfoMsg)

constexpr int kLoadWaitMs = 10000;
constexpr int kMovingCheckMs = 500;
// How far a loading player may have moved by itself before a held position counts as taken.
constexpr qint64 kLostSeekSlackMs = 250;

// The player has finished with its media: played to the end or refused it.
bool done_with_media(QMediaPlayer::MediaStatus status)
{
    return status == QMediaPlayer::EndOfMedia || status == QMediaPlayer::InvalidMedia;
}

} // namespace

PlayerFeed::PlayerFeed(QMediaPlayer *mediaPlayer, QMediaPlaylist *playlist, QObject *parent)
    : PlayerFeed(new MediaFeedPlayer(mediaPlayer), playlist, parent)
{
    player->setParent(this);
}

PlayerFeed::PlayerFeed(FeedPlayer *player, QMediaPlaylist *playlist, QObject *parent)
    : QObject(parent), player(player), playlist(playlist)
{
    for (auto changed :
         {&QMediaPlaylist::mediaInserted, &QMediaPlaylist::mediaRemoved, &QMediaPlaylist::mediaChanged})
        connect(playlist, changed, this, [this](int, int) { refilled = true; });
    connect(playlist, &QMediaPlaylist::currentIndexChanged, this, [this](int) { feed(); });
    connect(player, &FeedPlayer::mediaStatusChanged, this, &PlayerFeed::status_changed);
    movingCheck.setInterval(kMovingCheckMs);
    connect(&movingCheck, &QTimer::timeout, this, &PlayerFeed::check_moving);
    connect(player, &FeedPlayer::stateChanged, this, [this](QMediaPlayer::State state) {
        if (nudging)
            return;
        stillCheck.restart_counting();
        if (state == QMediaPlayer::PlayingState)
            movingCheck.start();
        else
            movingCheck.stop();
    });
    giveUp.setSingleShot(true);
    giveUp.setInterval(kLoadWaitMs);
    connect(&giveUp, &QTimer::timeout, this, [this] {
        if (!waiting)
            return;
        forced = true;
        feed();
        forced = false;
    });
}

void PlayerFeed::set_keep_playing(std::function<bool()> keep)
{
    keepPlaying = std::move(keep);
}

void PlayerFeed::feed()
{
    if (player->mediaStatus() == QMediaPlayer::LoadingMedia && !forced) {
        if (!waiting)
            giveUp.start();
        waiting = true;
        return;
    }
    waiting = false;
    giveUp.stop();
    const QMediaContent wanted = playlist->currentMedia();
    const QMediaContent held = player->currentMedia();
    const qint64 position = waitingPosition;
    const bool fresh = refilled;
    refilled = false;
    const bool paused = !pausedEntry.isNull() && wanted == pausedEntry;
    pausedEntry = QMediaContent();
    if (wanted == held && (wanted.isNull() || (!fresh && !done_with_media(player->mediaStatus())))) {
        waitingPosition = -1;
        if (position >= 0)
            seek(position);
        return;
    }
    heldPosition = -1;
    const QMediaPlayer::State before = player->state();
    const bool play = !paused && (before == QMediaPlayer::PlayingState || (keepPlaying && keepPlaying()));
    inSwitch = true;
    stillCheck.new_video();
    // The position stays known while the new video goes in (position_waiting).
    player->setMedia(wanted);
    waitingPosition = -1;
    if (!wanted.isNull()) {
        // A position given to a player that is loading is taken once it has loaded.
        if (position >= 0)
            player->setPosition(position);
        if (play)
            player->play();
        else if (paused || before == QMediaPlayer::PausedState)
            player->pause();
    }
    inSwitch = false;
}

void PlayerFeed::feed_paused()
{
    // A player that still plays or stands in the wanted video shows a picture once paused: it
    // is spared a change of media, each one a chance of a crash (player_feed.h).
    const QMediaContent wanted = playlist->currentMedia();
    const QMediaPlayer::MediaStatus status = player->mediaStatus();
    const bool holdsItLoaded = status == QMediaPlayer::LoadedMedia || status == QMediaPlayer::BufferingMedia
                               || status == QMediaPlayer::BufferedMedia;
    if (!waiting && !inSwitch && !refilled && !wanted.isNull() && wanted == player->currentMedia() && holdsItLoaded
        && player->state() != QMediaPlayer::StoppedState) {
        pausedEntry = QMediaContent();
        player->pause();
        return;
    }
    pausedEntry = wanted;
    refilled = true;
    feed();
}

void PlayerFeed::set_position(qint64 position)
{
    if (waiting)
        waitingPosition = position;
    else
        seek(position);
}

void PlayerFeed::seek(qint64 position)
{
    // Given at once as well, so that the player reports it while it loads. A stopped player
    // keeps it itself until it pauses or plays.
    const bool loading = player->mediaStatus() == QMediaPlayer::LoadingMedia
                         && player->state() != QMediaPlayer::StoppedState;
    heldPosition = loading ? position : -1;
    heldFrom = player->position();
    player->setPosition(position);
}

void PlayerFeed::status_changed(QMediaPlayer::MediaStatus status)
{
    if (status == QMediaPlayer::LoadingMedia)
        return;
    if (heldPosition >= 0) {
        const qint64 position = heldPosition;
        heldPosition = -1;
        if (!done_with_media(status) && status != QMediaPlayer::NoMedia
            && qAbs(player->position() - heldFrom) < kLostSeekSlackMs)
            player->setPosition(position);
    }
    if (!waiting)
        return;
    retry_later();
}

void PlayerFeed::retry_later()
{
    if (retryQueued)
        return;
    // The player is still inside its own change (a refused video is stopped right after this
    // signal): the waiting entry goes in from the event loop.
    retryQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            retryQueued = false;
            if (waiting)
                feed();
        },
        Qt::QueuedConnection);
}

void PlayerFeed::check_moving()
{
    const QMediaPlayer::MediaStatus status = player->mediaStatus();
    const bool loaded = (status == QMediaPlayer::LoadedMedia || status == QMediaPlayer::BufferedMedia)
                        && !switching();
    const qint64 position = player->position();
    switch (stillCheck.look(player->state() == QMediaPlayer::PlayingState, loaded, position)) {
    case StillPlayerCheck::Action::None: return;
    case StillPlayerCheck::Action::HeldBack:
        qCWarning(lcFeed) << "Player still stands at" << position << "ms in"
                          << player->currentMedia().request().url().fileName()
                          << "after taking it afresh; left as it is until it moves";
        return;
    case StillPlayerCheck::Action::Restart:
        nudging = true;
        player->pause();
        player->play();
        nudging = false;
        return;
    case StillPlayerCheck::Action::Reload: break;
    }
    // Started again, it still stands: the video goes in afresh where it stood.
    const QMediaContent media = player->currentMedia();
    qCInfo(lcFeed) << "Player stands at" << position << "ms in" << media.request().url().fileName()
                   << "although started again; taking it afresh";
    waitingPosition = position;
    inSwitch = true;
    player->setMedia(media);
    player->setPosition(position);
    waitingPosition = -1;
    player->play();
    inSwitch = false;
}
