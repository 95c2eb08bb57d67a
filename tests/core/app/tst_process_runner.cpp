// Running external programs with bounded waits, and the private folder for their files.
// /bin/sh stands in for the programs here, as the program under test.

#include "file_bytes.h"
#include "private_temp.h"
#include "process_runner.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

class TestProcessRunner : public QObject
{
    Q_OBJECT

private slots:
    void endings_data();
    void endings();
    void streamsToFilesAndMemory();
    void cancelledWhileEventsRun();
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

QTEST_GUILESS_MAIN(TestProcessRunner)
#include "tst_process_runner.moc"
