#include "command_line.h"

#include <QRegularExpression>
#include <QTextStream>

namespace {

// A value decoded from bytes that are not text in the system's encoding: each such byte became
// a replacement character, and no path formed from the value reaches the file or folder.
bool unreadable_name(const QString &value)
{
    return value.contains(QChar::ReplacementCharacter) && !QFileInfo::exists(value);
}

QString shown_name(const QString &value)
{
    return QString::fromLatin1(value.toLatin1());
}

} // namespace

QStringList command_line_inputs(const QStringList &arguments)
{
    static const QRegularExpression input(QStringLiteral(R"--(--input=([^"\\]*(?:\\.[^"\\]*)*))--"));
    QStringList values;
    for (int i = 1; i < arguments.size(); ++i) {
        const QRegularExpressionMatch m = input.match(arguments.at(i));
        if (m.hasMatch())
            values << m.captured(1);
    }
    return values;
}

VideoSelection videos_from_command_line(const QStringList &arguments, bool dateSort, QTextStream &out)
{
    VideoSelection selection;
    const QStringList inputs = command_line_inputs(arguments);
    if (inputs.isEmpty())
        return selection;
    bool folderGiven = false;
    for (const QString &value : inputs) {
        // The extensions of every other door; a folder named like a video is still a folder.
        if (has_video_extension(value) && !QFileInfo(value).isDir()) {
            const QFileInfo file(value);
            if (is_hidden_name(file.fileName()))
                continue;
            if (file.exists()) {
                selection.videos.append(file);
                selection.folder = QDir(file.absolutePath());
            } else if (unreadable_name(value)) {
                out << "The name of the video " << shown_name(value)
                    << " cannot be read: it is not text in the system's character encoding.\n";
            } else {
                out << shown_name(value) << " does not exist!\n";
            }
            continue;
        }
        if (unreadable_name(value))
            out << "The name of the folder " << shown_name(value)
                << " cannot be read: it is not text in the system's character encoding.\n";
        selection.folder = QDir(value);
        selection.undecodable.clear();
        selection.videos = list_folder_videos(selection.folder, videoFolderPatterns, dateSort,
                                              &selection.undecodable);
        folderGiven = true;
    }
    if (selection.videos.isEmpty()) {
        out << "No *.mov, *.mp4, or *.avi videos found!\n";
        out.flush();
        return selection;
    }
    if (!folderGiven)
        sort_videos(selection.videos, dateSort);
    out.flush();
    return selection;
}
