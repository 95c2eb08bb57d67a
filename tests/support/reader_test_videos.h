#pragma once
// The videos a GPS reader's test reads: a fresh temporary tree whose "cache" folder is the
// cache folder, the caches off, and each load's videos written into a folder of their own and
// set up as the load's blocks, so one test can load as often as it likes.

#include "reader_progress.h"
#include "temp_tree.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

class ReaderTestVideos
{
public:
    // A fresh tree; false when its cache folder cannot be made (then nothing else is set).
    bool reset();
    // Writes videos[i] as <prefix><i + 1 in four digits>.<suffix> into a new folder, each file
    // dated fileTime when that is valid, and makes them the load's blocks in that order; false
    // on a failed write or allocation.
    bool load(const QList<QByteArray> &videos, const QString &prefix = QStringLiteral("FILE"),
              const QString &suffix = QStringLiteral("MP4"), const QDateTime &fileTime = QDateTime());

    const TempTree &tree() const { return *tree_; }

private:
    std::unique_ptr<TempTree> tree_;
    int folders_ = 0;
};

// Reads the one loaded video as a load does: through the whole camera probe chain when chain,
// otherwise with read (the camera's own reader). False when the chain fails.
bool read_one_video(bool chain, const std::function<void(ReaderProgress &)> &read);
