// The private folders of runs: which folders left behind by earlier runs a start-up removes, and
// that it never follows a link out of the temporary folder or touches what is not its own
// (a folder without the mark of a run, a name that only begins like a run's, a folder others may
// write to, a mark that is a second name of someone's file, a folder swapped for a link while it
// is being removed).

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

bool set_mode(const QString &path, mode_t mode)
{
    return ::chmod(QFile::encodeName(path).constData(), mode) == 0;
}

// A folder as a run of the program leaves it: owner-only, holding the mark.
bool make_run_folder(const TempTree &tree, const QString &rel)
{
    return tree.make({rel + "/sub/"}) && set_mode(tree.path(rel), 0700)
           && tree.write(QStringLiteral("%1/%2").arg(rel, kPrivateFolderMark), QByteArray());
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
    // Made as the start-up's removal takes it once the run has ended.
    struct stat info;
    QVERIFY(::stat(QFile::encodeName(folder).constData(), &info) == 0);
    QCOMPARE(info.st_mode & 07777, mode_t(0700));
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
    // A file of the user's that anyone may write to, and so link to.
    QVERIFY(tree.write("outside/notes.txt", "notes") && set_mode(tree.path("outside/notes.txt"), 0666));
    const qint64 day = kStalePrivateFolderSecs;
    enum Mark { NoMark, OwnMark, SecondLink };
    struct Case {
        const char *name;
        qint64 age;
        mode_t mode;
        Mark mark;
        bool removed;
    };
    const QVector<Case> folders{
        {"korvane-Ab12Cd", day + 60, 0700, OwnMark, true},    // a crashed run's, left for more than a day
        {"korvane-Fresh1", day - 60, 0700, OwnMark, false},   // a run of today may still come back to it
        {"korvane-toolong1", 2 * day, 0700, OwnMark, false},  // not a name a run makes
        {"other-Ab12Cd", 2 * day, 0700, OwnMark, false},      // not ours
        {"korvane-Held01", 2 * day, 0700, OwnMark, false},    // held by a run that is still going
        {"korvane-videos", 2 * day, 0700, NoMark, false},     // the user's own, named like ours
        {"korvane-abcdef\n", 2 * day, 0700, OwnMark, false},  // one character more than a run's name
        {"korvane-hlink1", 2 * day, 01777, OwnMark, false},   // the user's drop folder: anyone may plant a mark
        {"korvane-hlink2", 2 * day, 0700, SecondLink, false}, // the mark is a second name of the user's notes
    };
    for (const Case &c : folders) {
        QVERIFY(tree.make({QStringLiteral("tmp/%1/sub/").arg(c.name)}));
        QVERIFY(set_mode(tree.path(QStringLiteral("tmp/%1").arg(c.name)), c.mode));
        const QString mark = QStringLiteral("tmp/%1/%2").arg(c.name, kPrivateFolderMark);
        if (c.mark == OwnMark)
            QVERIFY(tree.write(mark, QByteArray()));
        else if (c.mark == SecondLink)
            QVERIFY(::link(QFile::encodeName(tree.path("outside/notes.txt")).constData(),
                           QFile::encodeName(tree.path(mark)).constData())
                    == 0);
    }
    QVERIFY(tree.write("tmp/korvane-hlink1/diary.txt", "the user's diary"));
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
        QVERIFY(make_run_folder(tree, "tmp/korvane-Other1")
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
    QCOMPARE(QFile(tree.path("tmp/korvane-hlink1/diary.txt")).size(), qint64(16));
    QCOMPARE(QFile(tree.path("outside/notes.txt")).size(), qint64(5));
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
        QVERIFY(make_run_folder(tree, "tmp/korvane-Swap01"));
        QVERIFY(tree.make({"tmp/korvane-Swap01/one.srt", "tmp/korvane-Swap01/sub/two.srt"}));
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
    QVERIFY(make_run_folder(tree, "tmp/korvane-Swap01"));
    QVERIFY(set_age(tree.path("tmp/korvane-Swap01"), 2 * kStalePrivateFolderSecs));
    QCOMPARE(remove_stale_private_folders(tree.path("tmp"), kNow), 1);
    QVERIFY(!QFileInfo::exists(tree.path("tmp/korvane-Swap01")));
}

QTEST_GUILESS_MAIN(TestPrivateTemp)
#include "tst_private_temp.moc"
