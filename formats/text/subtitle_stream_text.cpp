/*
 * Gives subtitle readers the text stream of a video line by line. SubtitleStreamText runs the
 * extractor for one block, records the copy's path there and opens it; read_subtitle_stream_points
 * adds the progress step, resets the block's points and passes lines to the caller's callback. An
 * extractor wrapped by extract_once reuses earlier copies.
 */
#include "subtitle_stream_text.h"

#include "reader_progress.h"
#include "shared_tables.h"
#include "side_file_lines.h"
#include "subtitle_line_forms.h"

#include <QDebug>
#include <QHash>
#include <QPair>

SubtitleExtractor extract_once(const SubtitleExtractor &extract)
{
    using Stream = QPair<QString, int>;
    // Held by shared pointer, so copies of the returned function use one table. Failed extractions
    // are not remembered and are tried again.
    auto copies = std::make_shared<QHash<Stream, QString>>();
    return [extract, copies](const QFileInfo &video, int stream, QString *path) {
        const Stream key(video.absoluteFilePath(), stream);
        const auto kept = copies->constFind(key);
        if (kept != copies->constEnd()) {
            *path = *kept;
            return true;
        }
        if (!extract(video, stream, path))
            return false;
        // A new copy may overwrite an earlier one at the same path. If videos A and B both yield
        // one path, A's entry is dropped here, and the next request for A extracts again instead
        // of returning B's text.
        auto it = copies->begin();
        while (it != copies->end()) {
            if (it.value() == *path)
                it = copies->erase(it);
            else
                ++it;
        }
        copies->insert(key, *path);
        return true;
    };
}

SubtitleStreamText::SubtitleStreamText(int block, const SubtitleExtractor &extract, int maxLineBytes)
{
    MovieBlock &b = blocks[block];
    QString path;
    if (!extract(b.movieFile, kCameraTextStream, &path)) {
        extractorMissing_ = true;
        return;
    }
    b.gpsFile = QFileInfo(path);
    if (path.isEmpty())
        return;
    file_.setFileName(path);
    if (file_.exists() && file_.open(QIODevice::ReadOnly))
        lines_ = std::make_unique<SideFileLineReader>(file_, maxLineBytes);
}

SubtitleStreamText::~SubtitleStreamText() = default;

bool SubtitleStreamText::next(QByteArray *line)
{
    return lines_ && lines_->next(line);
}

// False ends the caller's loop over the videos; true goes on to the next one, even when this video
// gave no points.
bool read_subtitle_stream_points(ReaderProgress &progress, int i, int n, const SubtitleExtractor &extract,
                                 const SubtitleLinePoints &readLine)
{
    if (!reader_next_video(progress, i, n))
        return false;
    SubtitleStreamText text(i, extract, kMaxSubtitleLineBytes);
    // Without ffmpeg no later video can be read either; its warning is shown once.
    if (text.extractorMissing())
        return false;
    if (!text.isOpen()) {
        qWarning().noquote() << "No subtitle text could be copied out of stream 2 of"
                             << blocks[i].movieFile.absoluteFilePath() << "- the video has no points.";
        return true;
    }
    MovieBlock &b = blocks[i];
    b.nPoints = 0;
    // A flag left set by an earlier load would end the loop below before its first line.
    b.cutAtMaxPoints = false;
    QByteArray bytes;
    while (!b.cutAtMaxPoints && text.next(&bytes)) {
        const QString line = QString::fromUtf8(bytes);
        if (has_long_number_run(line))
            continue;
        readLine(line, b);
    }
    return true;
}
