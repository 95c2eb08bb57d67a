// Running external programs with bounded waits, and the private folder for their files.
// /bin/sh stands in for the programs here, as the program under test. A program killed while
// it starts one leaves nothing behind: neither the program it started nor a copy of itself.

#include "file_bytes.h"
#include "living_processes.h"
#include "private_temp.h"
#include "process_runner.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <cerrno>
#include <cstddef>
#include <cstring>

#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <pthread.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// The child: a program that starts "sleep 60 <marker>" through run_process and says how far it
// got, until the test kills it. The variable says how Qt starts the program there: "clone" (with
// a process handle, as on Linux 5.4 and later), "fork" (as on older kernels, which have no
// handles: Qt forks and holds the child until it has noted it), "fork-held" (forks, and the
// parent stops right after the fork, as a loaded machine may stop it, until it is killed).
const char kStarterChild[] = "KORVANE_TEST_STARTER";

bool holdAfterFork = false;

// Safe between a fork and an exec.
void say(const char *line)
{
    [[maybe_unused]] const ssize_t written = ::write(STDOUT_FILENO, line, std::strlen(line));
}

void after_fork_in_parent()
{
    say("forked\n");
    if (holdAfterFork)
        ::sleep(60);
}

// Makes this process see the kernel as one without process handles: waitid() on a handle fails
// with EINVAL, as before Linux 5.4, so Qt forks. Holds for the programs it starts as well.
bool hide_process_handles()
{
#if defined(__x86_64__)
    const __u32 arch = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
    const __u32 arch = AUDIT_ARCH_AARCH64;
#else
    return false;
#endif
    const __u32 byHandle = 3; // P_PIDFD
    sock_filter code[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, arch, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_waitid, 0, 3),
        // The low half of the first argument (both machines are little-endian).
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[0])),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, byHandle, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EINVAL),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    sock_fprog program{sizeof code / sizeof code[0], code};
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0
           && ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program, 0, 0) == 0;
}

int run_starter_child(const QByteArray &mode, const QString &marker)
{
    if (mode != "clone") {
        if (!hide_process_handles()) {
            say("no seccomp\n");
            return 2;
        }
        holdAfterFork = mode == "fork-held";
        ::pthread_atfork(nullptr, after_fork_in_parent, nullptr);
    }
    bool started = false;
    ProcessRun run;
    run.program = "sleep";
    run.arguments = QStringList{"60", marker};
    run.cancelled = [&] {
        if (!started)
            say("started\n");
        started = true;
        return false;
    };
    run_process(run);
    return 3;
}

} // namespace

class TestProcessRunner : public QObject
{
    Q_OBJECT

private slots:
    void endings_data();
    void endings();
    void streamsToFilesAndMemory();
    void cancelledWhileEventsRun();
    void noProgramOutlivesAKilledStarter_data();
    void noProgramOutlivesAKilledStarter();
    void privateFolder();
};

void TestProcessRunner::endings_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("script");
    QTest::addColumn<int>("timeoutMs");
    QTest::addColumn<bool>("started");
    QTest::addColumn<bool>("finished");
    QTest::addColumn<bool>("crashed");
    QTest::addColumn<bool>("timedOut");
    QTest::addColumn<int>("exitCode");

    QTest::newRow("missing program") << "/nonexistent/korvane-no-such-tool"
                                     << "" << 10000 << false << false << false << false << -1;
    QTest::newRow("success") << "/bin/sh"
                             << "exit 0" << 10000 << true << true << false << false << 0;
    QTest::newRow("non-zero exit") << "/bin/sh"
                                   << "exit 3" << 10000 << true << true << false << false << 3;
    QTest::newRow("crash") << "/bin/sh"
                           << "kill -SEGV $$" << 10000 << true << false << true << false << -1;
    QTest::newRow("killed at the time limit") << "/bin/sh"
                                              << "exec sleep 300" << 300 << true << false << false << true << -1;
}

void TestProcessRunner::endings()
{
    QFETCH(QString, program);
    QFETCH(QString, script);
    QFETCH(int, timeoutMs);
    QFETCH(bool, started);
    QFETCH(bool, finished);
    QFETCH(bool, crashed);
    QFETCH(bool, timedOut);
    QFETCH(int, exitCode);

    ProcessRun run;
    run.program = program;
    run.arguments = QStringList{"-c", script};
    run.timeoutMs = timeoutMs;
    QElapsedTimer clock;
    clock.start();
    const ProcessResult result = run_process(run);

    // However busy the machine, far sooner than the program would end (a wait that lasts
    // until then is the fault this finds).
    QVERIFY2(clock.elapsed() < 100000, "the wait must end well before the program would");
    QCOMPARE(result.started, started);
    QCOMPARE(result.finished, finished);
    QCOMPARE(result.crashed, crashed);
    QCOMPARE(result.timedOut, timedOut);
    QCOMPARE(result.cancelled, false);
    if (finished)
        QCOMPARE(result.exitCode, exitCode);
    QCOMPARE(result.succeeded(), finished && exitCode == 0);
    if (!started || crashed || timedOut)
        QVERIFY(!result.errorText.isEmpty()); // said in the log
}

void TestProcessRunner::streamsToFilesAndMemory()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString out = dir.filePath("stdout.txt");
    {
        QFile stale(out);
        QVERIFY(stale.open(QIODevice::WriteOnly));
        stale.write("a much longer text left by an earlier run\n");
    }
    ProcessRun run;
    run.program = "/bin/sh";
    run.arguments = QStringList{"-c", "echo to-file; echo to-memory >&2; read line; echo \"read:$line\""};
    run.stdoutFile = out;
    const ProcessResult result = run_process(run);

    QVERIFY(result.succeeded());
    // Truncated first; standard input is empty, so the read ends at once.
    QCOMPARE(file_bytes(out), QByteArray("to-file\nread:\n"));
    QVERIFY(result.standardOutput.isEmpty());
    QCOMPARE(result.standardError, QByteArray("to-memory\n"));
}

void TestProcessRunner::cancelledWhileEventsRun()
{
    // The cancel arrives through the event loop, as a press of Cancel would.
    bool pressed = false;
    QTimer::singleShot(200, [&] { pressed = true; });
    ProcessRun run;
    run.program = "/bin/sh";
    run.arguments = QStringList{"-c", "exec sleep 300"};
    run.cancelled = [&] { return pressed; };
    QElapsedTimer clock;
    clock.start();
    const ProcessResult result = run_process(run);

    QVERIFY(clock.elapsed() < 100000);
    QVERIFY(pressed);
    QVERIFY(result.started);
    QVERIFY(result.cancelled);
    QVERIFY(!result.finished);
    QVERIFY(!result.succeeded());
}

void TestProcessRunner::noProgramOutlivesAKilledStarter_data()
{
    QTest::addColumn<QByteArray>("mode");
    QTest::addColumn<QByteArray>("killAt"); // what the child has said when it is killed
    QTest::newRow("killed once the program runs") << QByteArray("clone") << QByteArray("started");
    QTest::newRow("killed once the program runs, forked") << QByteArray("fork") << QByteArray("started");
    QTest::newRow("killed between the fork and the exec") << QByteArray("fork-held") << QByteArray("forked");
}

// A program killed right after it starts one, a hundred times: nothing it forked is left, be it
// the program it started or a copy of itself that had not yet become that program.
void TestProcessRunner::noProgramOutlivesAKilledStarter()
{
    QFETCH(QByteArray, mode);
    QFETCH(QByteArray, killAt);
    // A number, so that sleep takes it, that no other process names.
    static int rows = 0;
    const QByteArray marker = "0.0" + QByteArray::number(::getpid()) + "0" + QByteArray::number(++rows);
    for (int round = 0; round < 100; ++round) {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(kStarterChild, mode);
        child.setProcessEnvironment(env);
        // The marker names the child too, so that a copy of it is found as well.
        child.start(QCoreApplication::applicationFilePath(), QStringList{QString::fromLatin1(marker)});
        QVERIFY(child.waitForStarted(30000));
        QByteArrayList said;
        QElapsedTimer clock;
        clock.start();
        while (!said.contains(killAt) && clock.elapsed() < 60000) {
            if (child.canReadLine())
                said << child.readLine().trimmed();
            else if (child.state() == QProcess::NotRunning)
                break;
            else
                child.waitForReadyRead(100);
        }
        said += child.readAll().trimmed().split('\n');
        if (said.contains("no seccomp"))
            QSKIP("this system does not let a process hide its process handles");
        QVERIFY2(said.contains(killAt), said.join(' ').constData());
        if (mode.startsWith("fork"))
            QCOMPARE(said.first(), QByteArray("forked")); // Qt did fork
        child.kill();
        QVERIFY(child.waitForFinished(30000));
        QVERIFY2(processes_left_naming(marker, 10000).isEmpty(),
                 qPrintable(QStringLiteral("round %1: a process outlived the program that forked it").arg(round)));
    }
}

void TestProcessRunner::privateFolder()
{
    const QString folder = private_temp_path();
    QVERIFY(!folder.isEmpty());
    QCOMPARE(private_temp_path(), folder); // one folder for the whole run
    const QFileInfo info(folder);
    QVERIFY(info.isDir());
    QCOMPARE(info.absolutePath(), QFileInfo(QDir::tempPath()).absoluteFilePath());
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
                                      | QFile::WriteOther | QFile::ExeOther;
    QCOMPARE(info.permissions() & others, QFile::Permissions());
    QVERIFY(info.permissions().testFlag(QFile::WriteOwner));
    QCOMPARE(private_temp_file("export_log.txt"), folder + "/export_log.txt");
}

int main(int argc, char **argv)
{
    const QByteArray mode = qgetenv(kStarterChild);
    QCoreApplication app(argc, argv);
    if (!mode.isEmpty())
        return run_starter_child(mode, argc > 1 ? QString::fromLatin1(argv[1]) : QString());
    TestProcessRunner test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_process_runner.moc"
