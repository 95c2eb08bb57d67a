// The private folders of runs: which folders left behind by earlier runs a start-up removes, and
// that it never follows a link out of the temporary folder or touches what is not its own.

#include "private_temp.h"
#include "temp_tree.h"

#include <QtTest>

#include <memory>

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

class TestPrivateTemp : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void folderOfARunStillGoingStays();
    void removesOnlyOwnStaleFolders();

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
        bool removed;
    };
    const QVector<Case> folders{
        {"korvane-Ab12Cd", day + 60, true},   // a crashed run's, left for more than a day
        {"korvane-Fresh1", day - 60, false},  // a run of today may still come back to it
        {"korvane-toolong1", 2 * day, false}, // not a name a run makes
        {"other-Ab12Cd", 2 * day, false},     // not ours
        {"korvane-Held01", 2 * day, false},   // held by a run that is still going
    };
    for (const Case &c : folders)
        QVERIFY(tree.make({QStringLiteral("tmp/%1/sub/").arg(c.name)}));
    QVERIFY(tree.write("tmp/korvane-Ab12Cd/sub/file.srt", "text"));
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
        QVERIFY(tree.make({"tmp/korvane-Other1/"}) && ::chown(QFile::encodeName(tree.path("tmp/korvane-Other1")).constData(), 65534, 65534) == 0);
    for (const Case &c : folders)
        QVERIFY(set_age(tree.path(QStringLiteral("tmp/%1").arg(c.name)), c.age));
    for (const char *old : {"outside", "tmp/korvane-File01", "tmp/korvane-Other1"})
        if (QFileInfo::exists(tree.path(old)))
            QVERIFY(set_age(tree.path(old), 2 * day));

    QCOMPARE(remove_stale_private_folders(tree.path("tmp"), kNow), 1);
    for (const Case &c : folders)
        QVERIFY2(QFileInfo::exists(tree.path(QStringLiteral("tmp/%1").arg(c.name))) != c.removed, c.name);
    QCOMPARE(QFile(tree.path("outside/keep.txt")).size(), qint64(8));
    QVERIFY(QFileInfo(tree.path("tmp/korvane-Link01")).isSymLink());
    QVERIFY(QFileInfo(tree.path("tmp/korvane-File01")).isFile());
    if (root)
        QVERIFY(QFileInfo(tree.path("tmp/korvane-Other1")).isDir());
}

QTEST_GUILESS_MAIN(TestPrivateTemp)
#include "tst_private_temp.moc"
