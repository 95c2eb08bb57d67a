#include "subtitle_stream_text.h"

#include "shared_tables.h"
#include "side_file_lines.h"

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
