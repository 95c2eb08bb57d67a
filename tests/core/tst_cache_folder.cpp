// The GPS cache folder: where it is, counting and clearing its files.

#include "cache_folder.h"
#include "configuration.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Checks the cache folder functions in temporary folders. The tests that create the folder point
// XDG_CACHE_HOME at a place of their own, which cleanup puts back after each test; the counting
// and clearing tests pass a path directly. The files come from touch, whose failed check marks the
// test as failed but returns only from touch, so the calling test runs on.
void touch(const QString &path)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    file.write("x");
}

} // namespace

class TestCacheFolder : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void createdOnFreshAccount();
    void emptyWhenFolderCannotBeMade();
    void countsAndClearsOnlyCacheFiles();
    void emptyFolderNameTouchesNothing();

private:
    QByteArray savedCacheHome_;
};

// Qt builds the cache location from these two names, so they must be set before any test asks for
// it.
void TestCacheFolder::initTestCase()
{
    QCoreApplication::setOrganizationName(QString::fromLatin1(kSettingsOrganization));
    QCoreApplication::setApplicationName(QString::fromLatin1(kSettingsApplication));
    savedCacheHome_ = qgetenv("XDG_CACHE_HOME");
}

void TestCacheFolder::cleanup()
{
    qputenv("XDG_CACHE_HOME", savedCacheHome_);
}

void TestCacheFolder::createdOnFreshAccount()
{
    // A new user's cache home holds no folder of the program yet.
    QTemporaryDir home;
    QVERIFY(home.isValid());
    qputenv("XDG_CACHE_HOME", QFile::encodeName(home.path()));
    const QString location = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    // Stops the test before make_cache_dir runs if the location is not inside the temporary home,
    // so no folder is made in the user's real cache.
    QVERIFY(location.startsWith(home.path()));
    QVERIFY(!QFileInfo::exists(location));

    const QString folder = make_cache_dir();
    QCOMPARE(folder, location + QStringLiteral("/cache"));
    QVERIFY(QFileInfo(folder).isDir());
    QCOMPARE(make_cache_dir(), folder); // an existing folder is simply used
}

void TestCacheFolder::emptyWhenFolderCannotBeMade()
{
    QTemporaryDir home;
    QVERIFY(home.isValid());
    // No folder can be created below a regular file, whatever rights the user running the test
    // has.
    const QString blocker = home.filePath(QStringLiteral("not-a-folder"));
    touch(blocker);
    qputenv("XDG_CACHE_HOME", QFile::encodeName(blocker));
    QCOMPARE(make_cache_dir(), QString());
}

void TestCacheFolder::countsAndClearsOnlyCacheFiles()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QStringList cacheFiles = {"a.cache", "b.cache", "c.cache", "a.cacheF"};
    // Near misses: another case, a longer suffix and a suffix that is not last. None may be
    // deleted.
    const QStringList otherFiles = {"d.CACHE", "e.cachef", "f.cache.bak", "notes.txt"};
    for (const QString &name : cacheFiles + otherFiles)
        touch(dir.filePath(name));
    // A folder whose name matches must be neither counted nor removed.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder.cache")));

    QCOMPARE(count_cache_files(dir.path()), 3); // three ".cache" against one ".cacheF"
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
    const int counted = count_cache_files(QString());
    clear_cache(QString());
    // The old current folder is restored before the checks, since a failing check returns at once.
    QDir::setCurrent(previous);
    QCOMPARE(counted, 0);
    QVERIFY(QFileInfo::exists(dir.filePath(QStringLiteral("mine.cache"))));
}

QTEST_GUILESS_MAIN(TestCacheFolder)
#include "tst_cache_folder.moc"
