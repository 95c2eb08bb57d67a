#pragma once
// Runs an external program from an argument list (never through a shell) and waits for it
// while the event loop keeps running, so windows stay responsive and a progress dialog can
// be cancelled. The wait always ends: when the program cannot start, crashes, exits, runs
// past the time limit or the caller's cancel test says so. The program never outlives this
// one: it is killed when this process ends in any way, and so is the copy of this process that
// is about to become the program.

#include <QString>
#include <QStringList>

#include <functional>

struct ProcessRun {
    QString program;
    QStringList arguments;
    // Files that receive the program's standard output and error, truncated first.
    // Empty: the stream is read into ProcessResult instead.
    QString stdoutFile;
    QString stderrFile;
    // Milliseconds before the program is killed; 0 or less means no limit other than cancel.
    int timeoutMs = 600000;
    // Asked between rounds of event processing; true kills the program. The program is also
    // killed (as cancelled) once the main window's close routine has run (closingDown).
    std::function<bool()> cancelled;
};

struct ProcessResult {
    bool started = false;
    bool finished = false; // ended on its own (not killed, not crashed)
    bool crashed = false;
    bool timedOut = false;
    bool cancelled = false;
    int exitCode = -1;
    QByteArray standardOutput; // only when stdoutFile was empty
    QByteArray standardError;  // only when stderrFile was empty
    QString errorText;         // why it did not start or finish, for the log

    // Ended by itself with exit code 0.
    bool succeeded() const { return finished && exitCode == 0; }
};

ProcessResult run_process(const ProcessRun &run);
