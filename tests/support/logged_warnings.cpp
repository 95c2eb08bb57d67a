/*
 * Swaps in a Qt message handler that keeps warnings in one shared list, emptied by each new
 * object, and drops other messages.
 */
#include "logged_warnings.h"

namespace {

QStringList warnings;

void keep_warning(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    if (type == QtWarningMsg)
        warnings << text;
}

} // namespace

LoggedWarnings::LoggedWarnings()
{
    warnings.clear();
    previous_ = qInstallMessageHandler(keep_warning);
}

LoggedWarnings::~LoggedWarnings()
{
    qInstallMessageHandler(previous_);
}

QStringList LoggedWarnings::texts() const
{
    return warnings;
}
