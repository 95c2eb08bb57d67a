#include "process_runner.h"

#include "shared_tables.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>

#include <csignal>

#include <sys/prctl.h>
#include <unistd.h>

namespace {

// A program we start ends when we end, however we end (a crash, a kill): left running it would
// write its output to the end for no one, holding the file open.
class ChildProcess : public QProcess
{
protected:
    void setupChildProcess() override
    {
        // Runs in the child between fork and exec. The signal follows the thread that started
        // the child; run_process waits on that same thread, so it outlives the child.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        // The parent may have gone before the line above took effect.
        if (::getppid() != parent_)
            ::_exit(127);
    }

private:
    const pid_t parent_ = ::getpid();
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

    process.start(QIODevice::ReadOnly);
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
