// The private folders of runs: which folders left behind by earlier runs a start-up removes, and
// that it never follows a link out of the temporary folder or touches what is not its own
// (a folder without the mark of a run, a name that only begins like a run's, a folder swapped
// for a link while it is being removed).

#include "private_temp.h"
#include "temp_tree.h"

#include <QtTest>

#include <atomic>
#include <memory>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

namespace {

const QDateTime kNow = QDateTime(QDate(2026, 5, 1), QTime(12, 0), Qt::UTC);

bool set_age(const QString &path, qint64 secs)
{
    struct utimbuf times;
    times.actime = times.modtime = time_t(kNow.toSecsSinceEpoch() - secs);
    return ::utime(QFile::encodeName(path).constData(), &times) == 0;
}

} // namespace

class TestPrivateTemp : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void folderOfARunStillGoingStays();
    void removesOnlyOwnStaleFolders();
    void folderSwappedForALinkLeadsNowhere();

private:
    TempTree tmp_;
};

void TestPrivateTemp::initTestCase()
{
    // The run's folder goes into a temporary folder of the test's own.
    QVERIFY(tmp_.isValid());
    qputenv("TMPDIR", QFile::encodeName(tmp_.path()));
}

void TestPrivateTemp::folderOfARunStillGoingStays()
{
    const QString folder = private_temp_path();
    QVERIFY(!folder.isEmpty());
    QCOMPARE(QFileInfo(folder).absolutePath(), QFileInfo(tmp_.path()).absoluteFilePath());
    QVERIFY(QFileInfo(folder).fileName().startsWith("korvane-"));
    QVERIFY(QFileInfo(folder + "/" + kPrivateFolderMark).isFile());
    // A start-up a day later leaves a run that is still going alone.
    QVERIFY(set_age(folder, 2 * kStalePrivateFolderSecs));
    remove_stale_private_folders(QFileInfo(folder).absolutePath(), kNow);
    QVERIFY(QFileInfo(folder).isDir());
}

void TestPrivateTemp::removesOnlyOwnStaleFolders()
{
    TempTree tree;
    QVERIFY(tree.make({"tmp/", "outside/"}));
    QVERIFY(tree.write("outside/keep.txt", "precious"));
    const qint64 day = kStalePrivateFolderSecs;
    struct Case {
        const char *name;
        qint64 age;
        bool marked;
        bool removed;
    };
    const QVector<Case> folders{
        {"korvane-Ab12Cd", day + 60, true, true},   // a crashed run's, left for more than a day
        {"korvane-Fresh1", day - 60, true, false},  // a run of today may still come back to it
        {"korvane-toolong1", 2 * day, true, false}, // not a name a run makes
        {"other-Ab12Cd", 2 * day, true, false},     // not ours
        {"korvane-Held01", 2 * day, true, false},   // held by a run that is still going
        {"korvane-videos", 2 * day, false, false},  // the user's own, named like ours
        {"korvane-abcdef\n", 2 * day, true, false}, // one character more than a run's name
    };
    for (const Case &c : folders) {
        QVERIFY(tree.make({QStringLiteral("tmp/%1/sub/").arg(c.name)}));
        if (c.marked)
            QVERIFY(tree.write(QStringLiteral("tmp/%1/%2").arg(c.name, kPrivateFolderMark), QByteArray()));
    }
    QVERIFY(tree.write("tmp/korvane-Ab12Cd/sub/file.srt", "text"));
    QVERIFY(tree.write("tmp/korvane-videos/sub/clip.mp4", "the user's clip"));
    // A link inside a stale folder goes, what it leads to stays.
    QVERIFY(QFile::link(tree.path("outside"), tree.path("tmp/korvane-Ab12Cd/sub/out")));
    // A link named like a folder of ours, leading to an old folder: neither is touched.
    QVERIFY(QFile::link(tree.path("outside"), tree.path("tmp/korvane-Link01")));
    QVERIFY(tree.write("tmp/korvane-File01", "a file, not a folder"));
    QLockFile held(tree.path("tmp/korvane-Held01/run.lock"));
    held.setStaleLockTime(0);
    QVERIFY(held.tryLock(0));
    const bool root = ::geteuid() == 0;
    if (root) // another user's folder, which root could remove
        QVERIFY(tree.make({"tmp/korvane-Other1/"})
                && tree.write(QStringLiteral("tmp/korvane-Other1/%1").arg(kPrivateFolderMark), QByteArray())
                && ::chown(QFile::encodeName(tree.path("tmp/korvane-Other1")).constData(), 65534, 65534) == 0);
    for (const Case &c : folders)
        QVERIFY(set_age(tree.path(QStringLiteral("tmp/%1").arg(c.name)), c.age));
    for (const char *old : {"outside", "tmp/korvane-File01", "tmp/korvane-Other1"})
        if (QFileInfo::exists(tree.path(old)))
            QVERIFY(set_age(tree.path(old), 2 * day));

    QCOMPARE(remove_stale_private_folders(tree.path("tmp"), kNow), 1);
    for (const Case &c : folders)
        QVERIFY2(QFileInfo::exists(tree.path(QStringLiteral("tmp/%1").arg(c.name))) != c.removed, c.name);
    QCOMPARE(QFile(tree.path("outside/keep.txt")).size(), qint64(8));
    QCOMPARE(QFile(tree.path("tmp/korvane-videos/sub/clip.mp4")).size(), qint64(15));
    QVERIFY(QFileInfo(tree.path("tmp/korvane-Link01")).isSymLink());
    QVERIFY(QFileInfo(tree.path("tmp/korvane-File01")).isFile());
    if (root)
        QVERIFY(QFileInfo(tree.path("tmp/korvane-Other1")).isDir());
}

// A stale folder of ours that another process keeps swapping for a link to a user's folder:
// the removal may take the stale folder or leave it, but never reaches through the link.
void TestPrivateTemp::folderSwappedForALinkLeadsNowhere()
{
    TempTree tree;
    QVERIFY(tree.make({"tmp/", "victim/sub/"}));
    const QStringList victimFiles{"victim/a.mp4", "victim/sub/b.mp4"};
    for (const QString &f : victimFiles)
        QVERIFY(tree.write(f, "the user's video"));
    const QByteArray stale = QFile::encodeName(tree.path("tmp/korvane-Swap01"));
    const QByteArray aside = QFile::encodeName(tree.path("tmp/aside"));
    const QByteArray victim = QFile::encodeName(tree.path("victim"));
    for (int trial = 0; trial < 40; ++trial) {
        QVERIFY(QDir(tree.path("tmp/korvane-Swap01")).removeRecursively());
        QVERIFY(
            tree.make({"tmp/korvane-Swap01/sub/", "tmp/korvane-Swap01/one.srt", "tmp/korvane-Swap01/sub/two.srt"}));
        QVERIFY(tree.write(QStringLiteral("tmp/korvane-Swap01/%1").arg(kPrivateFolderMark), QByteArray()));
        QVERIFY(set_age(tree.path("tmp/korvane-Swap01"), 2 * kStalePrivateFolderSecs));
        std::atomic<bool> stop{false};
        std::thread swapper([&] {
            while (!stop) {
                if (::rename(stale.constData(), aside.constData()) != 0)
                    continue; // removed, or not back yet
                ::symlink(victim.constData(), stale.constData());
                std::this_thread::yield();
                ::unlink(stale.constData());
                ::rename(aside.constData(), stale.constData());
            }
        });
        for (int round = 0; round < 20; ++round)
            remove_stale_private_folders(tree.path("tmp"), kNow);
        stop = true;
        swapper.join();
        for (const QString &f : victimFiles)
            QVERIFY2(QFile(tree.path(f)).size() == 16, qPrintable(QStringLiteral("trial %1: %2").arg(trial).arg(f)));
        QVERIFY(QFileInfo(tree.path("victim")).isDir() && !QFileInfo(tree.path("victim")).isSymLink());
        if (QFileInfo(aside).exists()) // the swapper stopped half-way
            QVERIFY(::unlink(stale.constData()) == 0 && ::rename(aside.constData(), stale.constData()) == 0);
    }
    // Left alone, the stale folder goes.
    QVERIFY(QDir(tree.path("tmp/korvane-Swap01")).removeRecursively());
    QVERIFY(tree.make({"tmp/korvane-Swap01/sub/"}));
    QVERIFY(tree.write(QStringLiteral("tmp/korvane-Swap01/%1").arg(kPrivateFolderMark), QByteArray()));
    QVERIFY(set_age(tree.path("tmp/korvane-Swap01"), 2 * kStalePrivateFolderSecs));
    QCOMPARE(remove_stale_private_folders(tree.path("tmp"), kNow), 1);
    QVERIFY(!QFileInfo::exists(tree.path("tmp/korvane-Swap01")));
}

QTEST_GUILESS_MAIN(TestPrivateTemp)
#include "tst_private_temp.moc"
