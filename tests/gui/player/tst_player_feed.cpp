// The feed between a playlist and a player that is not bound to it: a playlist filled anew while
// the player is still loading its entry puts that entry in afresh once the player has loaded,
// even when it names the very file the player holds (the file may have been written again
// since). The clip is made with ffmpeg when the test starts.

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
    void refilledWithTheSameFileItGoesInAfresh();
};

void TestPlayerFeed::refilledWithTheSameFileItGoesInAfresh()
{
    qRegisterMetaType<QMediaPlayer::MediaStatus>();
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString clip = dir.filePath(QStringLiteral("clip.mp4"));
    QVERIFY(make_test_clip(clip, 1, QStringLiteral("testsrc"), false));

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

QTEST_MAIN(TestPlayerFeed)
#include "tst_player_feed.moc"
