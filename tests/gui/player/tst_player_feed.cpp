// The feed between a playlist and a player that is not bound to it: a playlist filled anew while
// the player is still loading its entry puts that entry in afresh once the player has loaded,
// even when it names the very file the player holds (the file may have been written again
// since); a position given while a paused player still sets up its video is not lost. The clip
// is made with ffmpeg when the test starts.

#include "player_feed.h"
#include "test_clips.h"

#include <QMediaPlayer>
#include <QMediaPlaylist>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

class TestPlayerFeed : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void refilledWithTheSameFileItGoesInAfresh();
    void positionGivenWhileSettingUpIsTaken_data();
    void positionGivenWhileSettingUpIsTaken();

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
    QTRY_VERIFY_WITH_TIMEOUT(loadedAgain(), 20000);
    QTRY_COMPARE_WITH_TIMEOUT(player.mediaStatus(), QMediaPlayer::LoadedMedia, 20000);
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
    QTRY_COMPARE_WITH_TIMEOUT(statusWhenGiven, QMediaPlayer::LoadingMedia, 20000);
    QTRY_COMPARE_WITH_TIMEOUT(player.position(), qint64(1500), 20000);
    QCOMPARE(player.state(), QMediaPlayer::PausedState);
}

QTEST_MAIN(TestPlayerFeed)
#include "tst_player_feed.moc"
