// The GPS cache folder: where it is, counting and clearing its files.

#include "cache_folder.h"
#include "configuration.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <utime.h>

namespace {

// Runs the cache folder functions on real temporary folders, filled by this helper with one-byte
// files. Two pieces of process-wide state steer them: the XDG_CACHE_HOME variable, from which Qt
// derives the cache location, and the global cacheFolder, which the calls without a folder
// argument work on. Each test sets the one it needs before its first call, and the variable is put
// back after every test, so the tests don't depend on their order.
void touch(const QString &path)
{
    QFile file(path);
    // A failed check here is recorded but leaves just this helper; the calling test runs on to its
    // own checks.
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    file.write("x");
}

} // namespace

class TestCacheFolder : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void createdOnFreshAccount();
    void emptyWhenFolderCannotBeMade();
    void countsAndClearsOnlyCacheFiles();
    void emptyFolderNameTouchesNothing();
    void oldestFileOfKind_data();
    void oldestFileOfKind();

private:
    // The variable as it was before the first test, put back by cleanup().
    QByteArray savedCacheHome_;
};

void TestCacheFolder::initTestCase()
{
    // Qt builds the cache location from both names, so they have to be set before a test asks for
    // it.
    QCoreApplication::setOrganizationName(QString::fromLatin1(kSettingsOrganization));
    QCoreApplication::setApplicationName(QString::fromLatin1(kSettingsApplication));
    savedCacheHome_ = qgetenv("XDG_CACHE_HOME");
}

void TestCacheFolder::cleanup()
{
    // This also runs after a failed test, so a deleted temporary folder does not stay behind as
    // the cache home.
    qputenv("XDG_CACHE_HOME", savedCacheHome_);
}

void TestCacheFolder::createdOnFreshAccount()
{
    // A new user's cache home holds no folder of the program yet.
    QTemporaryDir home;
    QVERIFY(home.isValid());
    qputenv("XDG_CACHE_HOME", QFile::encodeName(home.path()));
    // The location is asked for after the variable is set, since Qt works it out from the
    // environment at the call.
    const QString location = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    // If the variable had no effect, the test would stop here instead of making folders in the
    // user's real cache.
    QVERIFY(location.startsWith(home.path()));
    QVERIFY(!QFileInfo::exists(location));

    const QString folder = make_cache_dir();
    QCOMPARE(folder, location + QStringLiteral("/cache"));
    QVERIFY(QFileInfo(folder).isDir());
    QCOMPARE(gps_cache_dir(), folder);  // the folder every cache operation uses
    QCOMPARE(make_cache_dir(), folder); // an existing folder is simply used
}

void TestCacheFolder::emptyWhenFolderCannotBeMade()
{
    QTemporaryDir home;
    QVERIFY(home.isValid());
    const QString blocker = home.filePath(QStringLiteral("not-a-folder"));
    // A plain file stands where the parent folder should be. Making a folder below it fails even
    // for the superuser, which missing permissions would not ensure.
    touch(blocker);
    qputenv("XDG_CACHE_HOME", QFile::encodeName(blocker));
    // cacheFolder starts with a folder that exists, so the empty answers below can't be an old
    // value that happened to be empty.
    cacheFolder = home.path();
    QCOMPARE(make_cache_dir(), QString());
    QCOMPARE(gps_cache_dir(), QString());
}

void TestCacheFolder::countsAndClearsOnlyCacheFiles()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Suffixes match in any letter case; the ".cache" pattern never takes a ".cacheF" name.
    const QStringList cacheFiles = {"a.cache", "b.cache", "c.cache", "d.CACHE", "a.cacheF", "e.cachef"};
    const QStringList otherFiles = {"f.cache.bak", "g.cacheF.tmp", "cache", "notes.txt"};
    for (const QString &name : cacheFiles + otherFiles)
        touch(dir.filePath(name));
    // A folder with a matching name must be neither counted nor removed.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder.cache")));

    QCOMPARE(count_cache_files(dir.path()), 4); // four ".cache" against two ".cacheF"
    // Without an argument the count goes by the global, so both forms have to agree on the same
    // folder.
    cacheFolder = dir.path();
    QCOMPARE(count_cache_files(), 4);
    clear_cache(dir.path());
    QCOMPARE(count_cache_files(dir.path()), 0);
    for (const QString &name : cacheFiles)
        QVERIFY2(!QFileInfo::exists(dir.filePath(name)), qPrintable(name));
    for (const QString &name : otherFiles)
        QVERIFY2(QFileInfo::exists(dir.filePath(name)), qPrintable(name));
    QVERIFY(QFileInfo(dir.filePath(QStringLiteral("folder.cache"))).isDir());

    QCOMPARE(count_cache_files(dir.filePath(QStringLiteral("missing"))), 0);
}

void TestCacheFolder::emptyFolderNameTouchesNothing()
{
    // "No cache folder" must not mean the current folder.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    touch(dir.filePath(QStringLiteral("mine.cache")));
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir.path()));
    // QDir takes an empty path for the current folder, so with this folder current a missing check
    // would count and delete mine.cache.
    const int counted = count_cache_files(QString());
    clear_cache(QString());
    // The current folder is put back before any comparison, because a failed one returns at once
    // and the temporary folder is then deleted.
    QDir::setCurrent(previous);
    QCOMPARE(counted, 0);
    QVERIFY(QFileInfo::exists(dir.filePath(QStringLiteral("mine.cache"))));
}

void TestCacheFolder::oldestFileOfKind_data()
{
    // Names with their modification times in days after 2020-01-01 (negative: before).
    QTest::addColumn<QStringList>("names");
    // The days run parallel to the names, one for each. Kind 0 stands for ".cache" and kind 1 for
    // ".cacheF".
    QTest::addColumn<QList<int>>("days");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("oldest");

    QTest::newRow("none") << QStringList{"x.txt"} << QList<int>{0} << 0 << 0 << QString();
    QTest::newRow("by time, not by name")
        << QStringList{"a.cache", "z.cache", "m.cache"} << QList<int>{5, -3, 1} << 0 << 3 << "z.cache";
    // Of b at day 2 and c at day 1, c is older; the file at day -100 has the other suffix and must
    // not win or be counted.
    QTest::newRow("older file of the other kind ignored")
        << QStringList{"old.cacheF", "b.cache", "c.cache"} << QList<int>{-100, 2, 1} << 0 << 2 << "c.cache";
    QTest::newRow("info kind") << QStringList{"old.cache", "b.cacheF", "c.CACHEF"} << QList<int>{-100, 2, 1} << 1
                               << 2 << "c.CACHEF";
}

void TestCacheFolder::oldestFileOfKind()
{
    QFETCH(QStringList, names);
    QFETCH(QList<int>, days);
    QFETCH(int, kind);
    QFETCH(int, count);
    QFETCH(QString, oldest);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QDateTime base(QDate(2020, 1, 1), QTime(12, 0), Qt::UTC);
    for (int i = 0; i < names.size(); ++i) {
        QFile file(dir.filePath(names[i]));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // QFile sets times on an open file, so this comes before the file object closes it.
        QVERIFY(file.setFileTime(base.addDays(days[i]), QFileDevice::FileModificationTime));
    }
    // A folder is never a cache file, however old.
    for (const char *folder : {"ancient.cache", "ancient.cacheF"}) {
        QVERIFY(QDir(dir.path()).mkdir(QLatin1String(folder)));
        const struct utimbuf longAgo = {631152000, 631152000}; // 1990
        // utime works by path, which a folder needs: QFile can't open one for writing.
        QCOMPARE(utime(QFile::encodeName(dir.filePath(QLatin1String(folder))).constData(), &longAgo), 0);
    }

    cacheFolder = dir.path();
    // A value left from before must be cleared when no file matches, as the row "none" expects.
    QString found = QStringLiteral("stale");
    QCOMPARE(count_cache_files_oldest(kind, &found), count);
    // The answer is a full path. The empty case is kept apart because filePath() of an empty name
    // gives the folder itself.
    QCOMPARE(found, oldest.isEmpty() ? QString() : dir.filePath(oldest));
}

QTEST_GUILESS_MAIN(TestCacheFolder)
#include "tst_cache_folder.moc"
