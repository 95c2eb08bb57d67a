// The feed between a playlist and a player that is not bound to it: a playlist filled anew while
// the player is still loading its entry puts that entry in afresh once the player has loaded,
// even when it names the very file the player holds (the file may have been written again
// since); a position given while a paused player still sets up its video is not lost, and not
// given again over a later seek; a player that plays but stands takes its video afresh once in
// a row. The clip is made with ffmpeg when the test starts; a scripted
// player stands in for the media player where the order of events must not depend on its pipeline.

#include "feed_player.h"
#include "loaded_window_fixture.h"
#include "logged_warnings.h"
#include "player_feed.h"
#include "test_clips.h"

#include <QMediaPlayer>
#include <QMediaPlaylist>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Holds what it is given and changes its media status only when the test says so, with the
// signals a media player sends. Like a media player, it reports a position given while it
// loads; whether its pipeline kept it shows in where the test has it stand once loaded.
class ScriptedPlayer : public FeedPlayer
{
public:
    QMediaPlayer::MediaStatus mediaStatus() const override { return status_; }
    QMediaPlayer::State state() const override { return state_; }
    qint64 position() const override { return position_; }
    QMediaContent currentMedia() const override { return media_; }
    void setMedia(const QMediaContent &media) override
    {
        if (status_ == QMediaPlayer::LoadingMedia)
            ++mediaWhileLoading;
        ++mediaSets;
        media_ = media;
        position_ = 0;
        set_state(QMediaPlayer::StoppedState);
        set_status(media.isNull() ? QMediaPlayer::NoMedia : QMediaPlayer::LoadingMedia);
    }
    void setPosition(qint64 position) override
    {
        position_ = position;
        seeks << position;
    }
    void play() override { set_state(QMediaPlayer::PlayingState); }
    void pause() override { set_state(QMediaPlayer::PausedState); }

    // The media has loaded, with the player standing at `at`.
    void finish_loading(qint64 at)
    {
        position_ = at;
        set_status(QMediaPlayer::LoadedMedia);
    }

    // Played to the end of its media.
    void finish_playing()
    {
        set_state(QMediaPlayer::StoppedState);
        set_status(QMediaPlayer::EndOfMedia);
    }

    QVector<qint64> seeks; // every position given, in order
    int mediaSets = 0;
    int mediaWhileLoading = 0; // media given while it was still loading the media before

private:
    void set_status(QMediaPlayer::MediaStatus status)
    {
        if (status_ != status)
            emit mediaStatusChanged(status_ = status);
    }
    void set_state(QMediaPlayer::State state)
    {
        if (state_ != state)
            emit stateChanged(state_ = state);
    }

    QMediaPlayer::MediaStatus status_ = QMediaPlayer::NoMedia;
    QMediaPlayer::State state_ = QMediaPlayer::StoppedState;
    QMediaContent media_;
    qint64 position_ = 0;
};

} // namespace

class TestPlayerFeed : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void refilledWithTheSameFileItGoesInAfresh();
    void positionGivenWhileSettingUpIsTaken_data();
    void positionGivenWhileSettingUpIsTaken();
    void heldPositionAndLaterSeeks_data();
    void heldPositionAndLaterSeeks();
    void pausedAfreshOnceLoaded_data();
    void pausedAfreshOnceLoaded();
    void standingPlayerTakenAfreshOnce();

private:
    QTemporaryDir dir;
    QString clip;
};

void TestPlayerFeed::initTestCase()
{
    qRegisterMetaType<QMediaPlayer::MediaStatus>();
    QVERIFY(dir.isValid());
    clip = dir.filePath(QStringLiteral("clip.mp4"));
    QVERIFY(make_test_clip(clip, 2, QStringLiteral("testsrc"), false));
}

void TestPlayerFeed::refilledWithTheSameFileItGoesInAfresh()
{
    QMediaPlayer player;
    QMediaPlaylist playlist;
    PlayerFeed feed(&player, &playlist);
    playlist.addMedia(QUrl::fromLocalFile(clip));
    playlist.setCurrentIndex(0);
    QCOMPARE(player.mediaStatus(), QMediaPlayer::LoadingMedia);

    // While the player loads, the playlist is emptied and filled with the same file.
    QSignalSpy statuses(&player, &QMediaPlayer::mediaStatusChanged);
    playlist.clear();
    playlist.addMedia(QUrl::fromLocalFile(clip));
    playlist.setCurrentIndex(0);
    QVERIFY(feed.switching());

    // Once the first load ends, the refilled entry is loaded once more, then stays loaded.
    const auto loadedAgain = [&] {
        bool loaded = false;
        for (const QList<QVariant> &s : statuses) {
            const auto status = s.at(0).value<QMediaPlayer::MediaStatus>();
            if (status == QMediaPlayer::LoadedMedia)
                loaded = true;
            else if (loaded && status == QMediaPlayer::LoadingMedia)
                return true;
        }
        return false;
    };
    QTRY_VERIFY_WITH_TIMEOUT(loadedAgain(), kPlayerPatienceMs);
    QTRY_COMPARE_WITH_TIMEOUT(player.mediaStatus(), QMediaPlayer::LoadedMedia, kPlayerPatienceMs);
    QVERIFY(!feed.switching());
    QCOMPARE(player.currentMedia().canonicalUrl(), QUrl::fromLocalFile(clip));
}

// A window pauses both players right after a change of video and then jumps to a moment. The
// player reports that it can seek as soon as the video's length is known, before its pipeline
// has paused on a picture and while it still refuses a seek: a position given then must not be
// lost, nor one given before.
void TestPlayerFeed::positionGivenWhileSettingUpIsTaken_data()
{
    QTest::addColumn<bool>("whenSeekable");
    QTest::newRow("before it can seek") << false;
    QTest::newRow("as soon as it reports it can seek") << true;
}

void TestPlayerFeed::positionGivenWhileSettingUpIsTaken()
{
    QFETCH(bool, whenSeekable);
    QMediaPlayer player;
    QMediaPlaylist playlist;
    PlayerFeed feed(&player, &playlist);
    playlist.addMedia(QUrl::fromLocalFile(clip));
    playlist.setCurrentIndex(0);
    player.pause();
    QVERIFY(!player.isSeekable());
    QMediaPlayer::MediaStatus statusWhenGiven = QMediaPlayer::UnknownMediaStatus;
    const auto give = [&] {
        statusWhenGiven = player.mediaStatus();
        feed.set_position(1500);
    };
    // The pipeline sets up in its own threads; with the event loop held back its messages wait,
    // and the one that makes the length known comes before the one that says it has paused.
    if (whenSeekable)
        QThread::msleep(1000);
    if (whenSeekable)
        connect(&player, &QMediaPlayer::seekableChanged, &feed, [&](bool seekable) {
            if (seekable && statusWhenGiven == QMediaPlayer::UnknownMediaStatus)
                give();
        });
    else
        give();
    QTRY_COMPARE_WITH_TIMEOUT(statusWhenGiven, QMediaPlayer::LoadingMedia, kPlayerPatienceMs);
    QTRY_COMPARE_WITH_TIMEOUT(player.position(), qint64(1500), kPlayerPatienceMs);
    QCOMPARE(player.state(), QMediaPlayer::PausedState);
}

// A position given while the paused player loads its video is held, to be given again once it
// has loaded: GStreamer forgets a seek given before its pipeline has paused on a picture. A
// player that stands elsewhere by then took it, or was moved since (a direct seek of the
// window's): giving it again would take the picture back.
void TestPlayerFeed::heldPositionAndLaterSeeks_data()
{
    QTest::addColumn<qint64>("directSeek"); // -1: none
    QTest::addColumn<qint64>("loadedAt");
    QTest::addColumn<QVector<qint64>>("seeks");

    QTest::newRow("held position lost while loading") << qint64(-1) << qint64(0) << QVector<qint64>{1500, 1500};
    QTest::newRow("held position taken while loading") << qint64(-1) << qint64(1500) << QVector<qint64>{1500};
    QTest::newRow("held position, direct seek, status change")
        << qint64(3000) << qint64(3000) << QVector<qint64>{1500, 3000};
}

void TestPlayerFeed::heldPositionAndLaterSeeks()
{
    QFETCH(qint64, directSeek);
    QFETCH(qint64, loadedAt);
    QFETCH(QVector<qint64>, seeks);
    ScriptedPlayer player;
    QMediaPlaylist playlist;
    PlayerFeed feed(&player, &playlist);
    playlist.addMedia(QUrl::fromLocalFile(clip));
    playlist.setCurrentIndex(0);
    QCOMPARE(player.mediaStatus(), QMediaPlayer::LoadingMedia);
    player.pause();

    feed.set_position(1500);
    if (directSeek >= 0)
        player.setPosition(directSeek);
    player.finish_loading(loadedAt);

    QCOMPARE(player.seeks, seeks);
    QCOMPARE(player.position(), seeks.last());
    QVERIFY(!feed.switching());
}

// At the end of the last video both players stand paused on its last picture. One that played
// to its end takes the video afresh (a pipeline paused after its end fails); the rear player may
// still be loading then: it takes the video only once it has loaded, and pauses on it even
// though playback was going on. One still playing its video is only paused: no change of media.
void TestPlayerFeed::pausedAfreshOnceLoaded_data()
{
    QTest::addColumn<QString>("before"); // "ended", "loading" (while playing) or "playing"
    QTest::addColumn<int>("setsAtOnce"); // media given by the call itself

    QTest::newRow("played to its end") << "ended" << 1;
    QTest::newRow("still playing") << "playing" << 0;
    QTest::newRow("still loading while playing") << "loading" << 0;
}

void TestPlayerFeed::pausedAfreshOnceLoaded()
{
    QFETCH(QString, before);
    QFETCH(int, setsAtOnce);
    ScriptedPlayer player;
    QMediaPlaylist playlist;
    PlayerFeed feed(&player, &playlist);
    feed.set_keep_playing([] { return true; });
    playlist.addMedia(QUrl::fromLocalFile(clip));
    playlist.setCurrentIndex(0);
    QCOMPARE(player.state(), QMediaPlayer::PlayingState);
    if (before != QLatin1String("loading"))
        player.finish_loading(0);
    if (before == QLatin1String("ended"))
        player.finish_playing();
    const int sets = player.mediaSets;

    feed.feed_paused();
    QCOMPARE(player.mediaSets - sets, setsAtOnce);
    QCOMPARE(player.mediaWhileLoading, 0);
    if (before == QLatin1String("loading")) {
        QVERIFY(feed.switching());
        player.finish_loading(0);
        QTRY_COMPARE(player.mediaSets - sets, 1);
        QCOMPARE(player.mediaWhileLoading, 0);
    }
    QCOMPARE(player.currentMedia().canonicalUrl(), QUrl::fromLocalFile(clip));
    const bool stillPlaying = before == QLatin1String("playing");
    QCOMPARE(player.mediaStatus(), stillPlaying ? QMediaPlayer::LoadedMedia : QMediaPlayer::LoadingMedia);
    QCOMPARE(player.state(), QMediaPlayer::PausedState);
    QVERIFY(!feed.switching());

    // Taken in, the entry is an ordinary one again: the next change of media plays on.
    playlist.addMedia(QUrl::fromLocalFile(clip));
    player.finish_loading(0);
    player.play();
    playlist.setCurrentIndex(1);
    QCOMPARE(player.state(), QMediaPlayer::PlayingState);
}

// A player that plays but stands is started again, then takes its video afresh where it stood.
// Every change of media is a chance for GStreamer to crash the program (player_feed.h): when it
// has loaded the video again and still stands, it is left as it is.
void TestPlayerFeed::standingPlayerTakenAfreshOnce()
{
    ScriptedPlayer player;
    QMediaPlaylist playlist;
    PlayerFeed feed(&player, &playlist);
    feed.set_keep_playing([] { return true; });
    playlist.addMedia(QUrl::fromLocalFile(clip));
    playlist.setCurrentIndex(0);
    player.finish_loading(1200);
    const int sets = player.mediaSets;
    LoggedWarnings warnings;

    QTRY_COMPARE_WITH_TIMEOUT(player.mediaSets, sets + 1, kPlayerPatienceMs);
    QCOMPARE(player.mediaWhileLoading, 0);
    QCOMPARE(player.seeks.last(), qint64(1200));
    QCOMPARE(player.state(), QMediaPlayer::PlayingState);

    // Loaded again where it stood, it does not move: the feed says so when it would take the
    // video afresh again, and does not.
    player.finish_loading(1200);
    QTRY_VERIFY_WITH_TIMEOUT(!warnings.texts().isEmpty() || player.mediaSets > sets + 1, kPlayerPatienceMs);
    QCOMPARE(player.mediaSets, sets + 1);
    QVERIFY2(warnings.texts().join('\n').contains(QStringLiteral("still stands at 1200 ms")),
             qPrintable(warnings.texts().join('\n')));
}

QTEST_MAIN(TestPlayerFeed)
#include "tst_player_feed.moc"
