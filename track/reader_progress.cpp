#include "reader_progress.h"

#include "shared_tables.h"
#include "user_notice.h"

bool reader_next_video(ReaderProgress &progress, int index, int count)
{
    // The progress dialog runs pending events: the window may have been closed meanwhile, and
    // then the load ends here like a cancel.
    if (progress.next_video(index, count) && !closingDown)
        return true;
    nBlocks = index;
    return false;
}

bool reader_keep_going(ReaderProgress &progress, int index)
{
    if (progress.keep_going() && !closingDown)
        return true;
    nBlocks = index;
    return false;
}

QString reader_progress_label(int index, int count)
{
    return QStringLiteral("Processing %1 of %2...").arg(index + 1).arg(count);
}

void ReaderProgress::warning(const QString &, const QString &text)
{
    warn_user(text);
}
