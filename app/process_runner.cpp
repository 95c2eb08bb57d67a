#include "process_runner.h"

#include "shared_tables.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>

#include <csignal>

#include <pthread.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

// A program we start ends when we end, however we end (a crash, a kill): left running it would
// write its output to the end for no one, holding the file open. Nor may a child that has not
// yet become that program outlive us: it is a copy of this whole program, holding our files
// (the run's lock among them) for as long as it lives.
//
// The parent's pid while this thread starts a program, else 0. Read in the child, which is a
// copy of this thread.
thread_local pid_t startingParent = 0;

// Runs in the child, first thing after the fork. The signal follows the thread that started the
// child; run_process waits on that same thread, so it outlives the child.
void die_with_parent()
{
    if (startingParent == 0)
        return; // a fork that is not a start of ours
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The parent may have gone before the line above took effect.
    if (::getppid() != startingParent)
        ::_exit(127);
}

// Where Qt forks (Linux before 5.4, which has no process handles), the child waits for the
// parent's word before it goes on; a parent killed before it gives the word would leave the
// child waiting for ever, long before Qt's own hook below runs. A fork's child handler runs
// inside fork() itself, ahead of that wait.
[[maybe_unused]] const bool forkHandlerInstalled = [] {
    // Called once here, so the child calls them through links already bound: the dynamic
    // linker is not entered in the child before the signal is set.
    int signal = 0;
    ::prctl(PR_GET_PDEATHSIG, &signal);
    ::getppid();
    return ::pthread_atfork(nullptr, nullptr, die_with_parent) == 0;
}();

// Where Qt clones the child with a process handle, nothing runs in the child before this hook
// but the setting up of its standard streams.
class ChildProcess : public QProcess
{
protected:
    void setupChildProcess() override { die_with_parent(); }
};

// Marks this thread as starting a program for as long as it lives.
class Starting
{
public:
    Starting() { startingParent = ::getpid(); }
    ~Starting() { startingParent = 0; }
    Starting(const Starting &) = delete;
    Starting &operator=(const Starting &) = delete;
};

} // namespace

ProcessResult run_process(const ProcessRun &run)
{
    ProcessResult result;
    ChildProcess process;
    process.setProgram(run.program);
    process.setArguments(run.arguments);
    if (!run.stdoutFile.isEmpty())
        process.setStandardOutputFile(run.stdoutFile, QIODevice::Truncate);
    if (!run.stderrFile.isEmpty())
        process.setStandardErrorFile(run.stderrFile, QIODevice::Truncate);
    // The programs we run never read their input; an open pipe could make one wait forever.
    process.setStandardInputFile(QProcess::nullDevice());

    {
        const Starting starting;
        process.start(QIODevice::ReadOnly);
    }
    if (!process.waitForStarted(30000)) {
        result.errorText = process.errorString();
        return result;
    }
    result.started = true;

    QElapsedTimer clock;
    clock.start();
    while (process.state() != QProcess::NotRunning) {
        // Short waits interleaved with event processing: the GUI stays alive, and a program
        // that ends is noticed within a few milliseconds.
        if (process.waitForFinished(10))
            break;
        if (QCoreApplication::instance())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // Closing the program ends every wait: nothing may load once the window is gone.
        if (closingDown || (run.cancelled && run.cancelled())) {
            result.cancelled = true;
            break;
        }
        if (run.timeoutMs > 0 && clock.elapsed() > run.timeoutMs) {
            result.timedOut = true;
            break;
        }
    }
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished(5000);
        result.errorText = result.cancelled ? QStringLiteral("cancelled")
                                            : QStringLiteral("timed out after %1 ms").arg(run.timeoutMs);
    } else if (process.exitStatus() == QProcess::CrashExit) {
        result.crashed = true;
        result.errorText = process.errorString();
    } else {
        result.finished = true;
        result.exitCode = process.exitCode();
    }
    if (run.stdoutFile.isEmpty())
        result.standardOutput = process.readAllStandardOutput();
    if (run.stderrFile.isEmpty())
        result.standardError = process.readAllStandardError();
    return result;
}
