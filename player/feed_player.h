#pragma once
// What a player feed (player_feed.h) asks of its player and hears from it: the media player
// in the program, a scripted player in the feed's tests, where the order of a seek and a
// change of media status must be the same on every run.

#include <QMediaContent>
#include <QMediaPlayer>
#include <QObject>

class FeedPlayer : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    virtual QMediaPlayer::MediaStatus mediaStatus() const = 0;
    virtual QMediaPlayer::State state() const = 0;
    virtual qint64 position() const = 0;
    virtual QMediaContent currentMedia() const = 0;
    virtual void setMedia(const QMediaContent &media) = 0;
    virtual void setPosition(qint64 position) = 0;
    virtual void play() = 0;
    virtual void pause() = 0;

signals:
    // Sent as the player sends them, at once, from inside the call that caused them.
    void mediaStatusChanged(QMediaPlayer::MediaStatus status);
    void stateChanged(QMediaPlayer::State state);
};

// A media player as a feed's player: every call and signal passed straight through.
class MediaFeedPlayer : public FeedPlayer
{
    Q_OBJECT

public:
    MediaFeedPlayer(QMediaPlayer *player, QObject *parent = nullptr);

    QMediaPlayer::MediaStatus mediaStatus() const override { return player_->mediaStatus(); }
    QMediaPlayer::State state() const override { return player_->state(); }
    qint64 position() const override { return player_->position(); }
    QMediaContent currentMedia() const override { return player_->currentMedia(); }
    void setMedia(const QMediaContent &media) override { player_->setMedia(media); }
    void setPosition(qint64 position) override { player_->setPosition(position); }
    void play() override { player_->play(); }
    void pause() override { player_->pause(); }

private:
    QMediaPlayer *player_;
};
