/*
 * Passes warning texts to one process-wide handler, shared by the two public functions.
 */
#include "user_notice.h"

#include <QDebug>

namespace {
WarningHandler &current_handler()
{
    // Built at first use, so a global's initialiser may already install or call it.
    static WarningHandler handler;
    return handler;
}
} // namespace

WarningHandler set_warning_handler(WarningHandler handler)
{
    WarningHandler previous = std::move(current_handler());
    current_handler() = std::move(handler);
    return previous;
}

void warn_user(const QString &text)
{
    if (current_handler())
        current_handler()(text);
    else
        qWarning().noquote() << text;
}
