#include "feed_player.h"

MediaFeedPlayer::MediaFeedPlayer(QMediaPlayer *player, QObject *parent) : FeedPlayer(parent), player_(player)
{
    connect(player, &QMediaPlayer::mediaStatusChanged, this, &FeedPlayer::mediaStatusChanged);
    connect(player, &QMediaPlayer::stateChanged, this, &FeedPlayer::stateChanged);
}
