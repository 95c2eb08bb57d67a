// How export files and video outputs reach their place: the edges of a target (a long name, a
// read-only file, a folder that takes no new file, a chain of links), with and without unnamed
// files, and a program killed while it writes an export or runs a clip pass: it leaves no
// partial file and no ffmpeg behind.

#include "export_services.h"
#include "living_processes.h"
#include "new_file.h"
#include "output_file.h"
#include "process_runner.h"
#include "program_paths.h"
#include "text_out.h"
#include "video_pass.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// The child runs: KORVANE_TEST_KILLED_CHILD names what it does ("export" or "clip"),
// KORVANE_TEST_TARGET the file it makes. It says "writing" once its output is on the way and
// then waits to be killed.
const char kChildMode[] = "KORVANE_TEST_KILLED_CHILD";
const char kChildTarget[] = "KORVANE_TEST_TARGET";

[[noreturn]] void said_and_wait(const char *text)
{
    std::printf("%s\n", text);
    std::fflush(stdout);
    for (;;)
        ::pause();
}

int run_child(const QByteArray &mode)
{
    const QString target = QString::fromLocal8Bit(qgetenv(kChildTarget));
    if (mode == "export") {
        save_export_file(target, [](TextOut &out) {
            // More than one block, so that bytes reach the file before the kill.
            out.put(QByteArray(3 << 20, 'x'));
            out.finish();
            said_and_wait("writing");
        });
        return 1;
    }
    QString ffmpeg;
    if (!find_ffmpeg(&ffmpeg))
        return 2;
    std::printf("writing\n");
    std::fflush(stdout);
    // A pass that runs for a minute in real time.
    run_video_pass(ffmpeg,
                   {"-nostdin", "-re", "-f", "lavfi", "-i", "testsrc=duration=60:size=160x120:rate=10", target},
                   QDir::temp().filePath("log.txt"), false, [] { return false; });
    return 3;
}

// While it lives, this process acts as an ordinary user: root may write any file in any
// folder, so the edges of permissions show only to another user.
class AsOrdinaryUser
{
public:
    AsOrdinaryUser()
    {
        if (::geteuid() == 0)
            switched_ = ::setegid(65534) == 0 && ::seteuid(65534) == 0;
    }
    ~AsOrdinaryUser()
    {
        if (switched_) {
            (void)::seteuid(0);
            (void)::setegid(0);
        }
    }
    bool ordinary() const { return ::geteuid() != 0; }

private:
    bool switched_ = false;
};

enum Target { LongName, ReadOnlyFile, ClosedFolder, ClosedFolderNoFile, LinkChain, LinkChainToNothing, LinkLoop };

} // namespace

class OutputFilesTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { OutputFile::set_unnamed_files_allowed(true); }

    void partial_names_fit_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("short") << "clip_000.mov";
        QTest::newRow("252 bytes") << QString(248, 'a') + ".csv";
        QTest::newRow("255 bytes, no extension") << QString(255, 'b');
        // Two bytes a character: the cut never splits one.
        QTest::newRow("two-byte letters") << QString(125, QChar(0xE9)) + ".gpx";
        QTest::newRow("four-byte letters") << QString::fromUtf8("\xF0\x9F\x9A\x97").repeated(62) + ".kml";
    }
    void partial_names_fit()
    {
        QFETCH(QString, name);
        const QString partial = partial_output_path("/some/folder/" + name);
        const QString file = QFileInfo(partial).fileName();
        QVERIFY(file.startsWith(".") && file.contains(".partial"));
        QVERIFY2(QFile::encodeName(numbered_path(file, 100000)).size() <= 255, qPrintable(file));
        if (!QFileInfo(name).suffix().isEmpty())
            QCOMPARE(QFileInfo(partial).suffix(), QFileInfo(name).suffix());
        QCOMPARE(QString::fromUtf8(QFile::encodeName(file)), file); // whole characters
        QCOMPARE(QFileInfo(partial).absolutePath(), QStringLiteral("/some/folder"));
    }

    // Each edge of a target, written as an ordinary user would, through an unnamed file and
    // through the hidden named one.
    void export_targets_data()
    {
        QTest::addColumn<int>("target");
        QTest::addColumn<bool>("unnamed");
        QTest::addColumn<bool>("written");
        QTest::addColumn<bool>("readOnlyText");
        for (const bool unnamed : {true, false}) {
            const char *way = unnamed ? "unnamed" : "named";
            QTest::addRow("%s: a name of 252 bytes", way) << int(LongName) << unnamed << true << false;
            QTest::addRow("%s: a read-only file", way) << int(ReadOnlyFile) << unnamed << false << true;
            QTest::addRow("%s: a writable file in a closed folder", way)
                << int(ClosedFolder) << unnamed << true << false;
            QTest::addRow("%s: no file in a closed folder", way)
                << int(ClosedFolderNoFile) << unnamed << false << false;
            QTest::addRow("%s: a -> b -> c", way) << int(LinkChain) << unnamed << true << false;
            QTest::addRow("%s: a -> b -> nothing yet", way) << int(LinkChainToNothing) << unnamed << true << false;
            QTest::addRow("%s: a -> b -> a", way) << int(LinkLoop) << unnamed << false << false;
        }
    }
    void export_targets()
    {
        QFETCH(int, target);
        QFETCH(bool, unnamed);
        QFETCH(bool, written);
        QFETCH(bool, readOnlyText);
        QTemporaryDir root;
        QVERIFY(root.isValid());
        // Reachable by the ordinary user.
        QVERIFY(::chmod(QFile::encodeName(root.path()).constData(), 0777) == 0);
        OutputFile::set_unnamed_files_allowed(unnamed);
        QDir dir;
        QString path, holder, before;
        QFile::Permissions mode;
        bool linksStay = false;
        {
            AsOrdinaryUser user;
            if (!user.ordinary() || !QDir(root.path()).mkdir("f"))
                QSKIP("no ordinary user can reach the temporary folder");
            dir = QDir(root.filePath("f"));
            const auto make = [&dir](const QString &name, const QByteArray &bytes) {
                QFile f(dir.filePath(name));
                return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
            };
            switch (target) {
            case LongName: path = holder = dir.filePath(QString(248, 'n') + ".csv"); break;
            case ReadOnlyFile:
                path = holder = dir.filePath("r.csv");
                QVERIFY(make("r.csv", "old"));
                QVERIFY(QFile::setPermissions(holder, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
                break;
            case ClosedFolder:
            case ClosedFolderNoFile:
                path = holder = dir.filePath("w.csv");
                if (target == ClosedFolder)
                    QVERIFY(make("w.csv", "old"));
                QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
                break;
            case LinkChain:
            case LinkChainToNothing:
                path = dir.filePath("a.csv");
                holder = dir.filePath("c.csv");
                if (target == LinkChain)
                    QVERIFY(make("c.csv", "old"));
                QVERIFY(QFile::link("b.csv", path) && QFile::link("c.csv", dir.filePath("b.csv")));
                linksStay = true;
                break;
            case LinkLoop:
                path = dir.filePath("a.csv");
                QVERIFY(QFile::link("b.csv", path) && QFile::link("a.csv", dir.filePath("b.csv")));
                linksStay = true;
                break;
            }
            before = holder.isEmpty() || !QFileInfo::exists(holder) ? QString() : holder;
            mode = before.isEmpty() ? QFile::Permissions() : QFile::permissions(before);

            QCOMPARE(save_export_file(path, "new"), written);
            QCOMPARE(export_file_error_text(path).contains("read-only"), readOnlyText);
            QVERIFY(export_file_error_text(path).startsWith("File error. Could not write to: " + path));
        }
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        if (!holder.isEmpty()) {
            QFile f(holder);
            if (written) {
                QVERIFY(f.open(QIODevice::ReadOnly));
                QCOMPARE(f.readAll(), QByteArray("new"));
            } else if (!before.isEmpty()) {
                QVERIFY(f.open(QIODevice::ReadOnly));
                QCOMPARE(f.readAll(), QByteArray("old"));
            } else {
                QVERIFY(!f.exists());
            }
            QVERIFY(!QFileInfo(holder).isSymLink());
            if (!before.isEmpty())
                QCOMPARE(QFile::permissions(holder), mode);
        }
        if (linksStay) {
            QVERIFY(QFileInfo(path).isSymLink());
            QVERIFY(QFileInfo(dir.filePath("b.csv")).isSymLink());
        }
        // Nothing else is left in the folder.
        for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
            QVERIFY2(dir.filePath(name) == holder || (linksStay && (name == "a.csv" || name == "b.csv")),
                     qPrintable(name));
    }

    // A program killed while it writes an export, or while ffmpeg writes a clip for it,
    // leaves no partial file, an earlier file whole, and no ffmpeg running.
    void killed_while_writing_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::newRow("export") << "export";
        QTest::newRow("clip pass") << "clip";
    }
    void killed_while_writing()
    {
        QFETCH(QString, mode);
        QString ffmpeg;
        if (mode == "clip" && !find_ffmpeg(&ffmpeg))
            QSKIP("no ffmpeg");
        QTemporaryDir root;
        QVERIFY(root.isValid());
        QVERIFY(QDir(root.path()).mkdir("out") && QDir(root.path()).mkdir("tmp"));
        const QString target = root.filePath(mode == "clip" ? "out/clip_000.mov" : "out/track.csv");
        if (mode == "export") {
            QFile old(target);
            QVERIFY(old.open(QIODevice::WriteOnly) && old.write("old") == 3);
        }
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(kChildMode, mode);
        env.insert(kChildTarget, target);
        // The child's private folder lies in the test's folder, so its ffmpeg names the folder.
        env.insert("TMPDIR", root.filePath("tmp"));
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), QStringList());
        QVERIFY(child.waitForStarted(30000));
        QElapsedTimer clock;
        clock.start();
        while (!child.canReadLine() && clock.elapsed() < 60000 && child.state() == QProcess::Running)
            child.waitForReadyRead(100);
        QCOMPARE(child.readLine().trimmed(), QByteArray("writing"));
        const QByteArray folder = QFile::encodeName(root.path());
        if (mode == "clip") {
            // ffmpeg has started and written for a while.
            while (processes_naming(folder).isEmpty() && clock.elapsed() < 60000)
                QTest::qWait(50);
            QVERIFY(!processes_naming(folder).isEmpty());
            QTest::qWait(1000);
        }
        child.kill();
        QVERIFY(child.waitForFinished(30000));
        QVERIFY2(processes_left_naming(folder, 10000).isEmpty(), "ffmpeg outlived the program that started it");
        const QStringList files = QDir(root.filePath("out")).entryList(QDir::Files | QDir::Hidden | QDir::System);
        if (mode == "export") {
            QCOMPARE(files, QStringList{"track.csv"});
            QFile old(target);
            QVERIFY(old.open(QIODevice::ReadOnly));
            QCOMPARE(old.readAll(), QByteArray("old"));
        } else {
            QCOMPARE(files, QStringList{});
        }
    }
};

int main(int argc, char **argv)
{
    const QByteArray mode = qgetenv(kChildMode);
    if (!mode.isEmpty()) {
        QCoreApplication app(argc, argv);
        return run_child(mode);
    }
    QCoreApplication app(argc, argv);
    OutputFilesTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_output_files.moc"
