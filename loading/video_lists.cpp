/*
 * Decides which files a load takes as videos and in what order. A drop is walked path by path:
 * single files are appended, while a folder is listed and replaces what came before, and the
 * result is sorted once at the end. A folder listing has two halves, since Qt's own listing passes
 * over names that do not survive decoding: these are searched for separately with the system's
 * directory calls and only reported by name.
 */
#include "video_lists.h"

#include "folder_listing.h"

#include <QDateTime>
#include <QFile>

#include <algorithm>

#include <dirent.h>
#include <sys/stat.h>

const QStringList videoExtensions{QStringLiteral(".mov"), QStringLiteral(".mp4"), QStringLiteral(".avi"),
                                  QStringLiteral(".ts")};

namespace {

QStringList patterns_of(const QStringList &extensions)
{
    QStringList patterns;
    for (const QString &extension : extensions)
        patterns << QLatin1Char('*') + extension;
    return patterns;
}

} // namespace

// Must stay below videoExtensions: the two are initialised in the order they stand here, and
// patterns built from a list not yet filled would be empty.
const QStringList videoFolderPatterns = patterns_of(videoExtensions);

bool compare_last_modified(const QFileInfo &a, const QFileInfo &b)
{
    return a.lastModified() < b.lastModified();
}

bool compare_file_name(const QFileInfo &a, const QFileInfo &b)
{
    return a.fileName() < b.fileName();
}

// The sort is stable, so videos with equal keys keep their incoming order: files of one folder
// with the same modification time stay in name order.
void sort_videos(QFileInfoList &videos, bool dateSort)
{
    // Each QFileInfo keeps what it read of its file: a comparison reads no file.
    std::stable_sort(videos.begin(), videos.end(), dateSort ? compare_last_modified : compare_file_name);
}

QStringList undecodable_folder_names(const QDir &folder, const QStringList &patterns)
{
    QStringList names;
    // The system calls need the path as bytes. A folder that cannot be opened gives an empty list,
    // not an error.
    const QByteArray path = QFile::encodeName(folder.absolutePath());
    DIR *dir = ::opendir(path.constData());
    if (!dir)
        return names;
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArray raw(entry->d_name);
        const QString name = QFile::decodeName(raw);
        // Names that come back from their text unchanged are listed by the folder itself.
        if (QFile::encodeName(name) == raw || is_hidden_name(name) || !QDir::match(patterns, name))
            continue;
        struct stat info;
        // Asks with the raw bytes, as the decoded text would name another file. stat() follows
        // links, so a link to a regular file counts and a folder named like a video does not.
        if (::stat((path + '/' + raw).constData(), &info) == 0 && S_ISREG(info.st_mode))
            names << name;
    }
    ::closedir(dir);
    names.sort();
    return names;
}

QFileInfoList list_folder_videos(const QDir &folder, const QStringList &patterns, bool dateSort,
                                 QStringList *undecodable)
{
    if (undecodable)
        *undecodable += undecodable_folder_names(folder, patterns);
    QDir dir(folder);
    dir.setNameFilters(patterns);
    // Name filters ignore letter case unless told otherwise; folders named like videos are
    // not videos.
    dir.setFilter(QDir::Files | QDir::Hidden);
    dir.setSorting(QDir::Name);
    QFileInfoList videos;
    for (const QFileInfo &file : dir.entryInfoList())
        if (!is_hidden_name(file.fileName()))
            videos.append(file);
    sort_videos(videos, dateSort);
    return videos;
}

bool is_hidden_name(const QString &fileName)
{
    return fileName.startsWith(QLatin1Char('.'));
}

bool has_video_extension(const QString &path)
{
    for (const QString &extension : videoExtensions)
        if (path.endsWith(extension, Qt::CaseInsensitive))
            return true;
    return false;
}

namespace {

// Tries 100MEDIA first and gives back the path itself when neither folder exists, so an ordinary
// folder passes through unchanged.
QString card_folder(const QString &path)
{
    const QDir root(path);
    for (const char *sub : {"DCIM/100MEDIA", "DCIM/100_NOML"}) {
        const QString found = existing_folder_any_case(root.filePath(QLatin1String(sub)));
        if (!found.isEmpty())
            return found;
    }
    return path;
}

} // namespace

// Dropping a.mp4, then folder D, then b.mp4 gives D's videos and b.mp4, with b.mp4's folder as the
// selection's folder.
VideoSelection videos_from_drop(const QStringList &paths, bool dateSort)
{
    VideoSelection selection;
    selection.folder = QDir(QDir::currentPath());
    for (const QString &path : paths) {
        // The isDir() test sends a folder named like "trip.mp4" to the folder branch below.
        if (has_video_extension(path) && !QFileInfo(path).isDir()) {
            const QFileInfo file(path);
            if (is_hidden_name(file.fileName()))
                continue;
            selection.videos.append(file);
            selection.folder = QDir(file.absolutePath());
            continue;
        }
        // A folder (file managers drop them without a trailing separator) or a file of
        // another kind, which lists nothing.
        const QString used = QFileInfo(path).isDir() ? card_folder(path) : path;
        selection.folder = QDir(used);
        // The names belong to the folder listed last, so those of an earlier folder go along with
        // its videos.
        selection.undecodable.clear();
        selection.videos = QFileInfo(used).isDir() ? list_folder_videos(selection.folder, videoFolderPatterns,
                                                                        false, &selection.undecodable)
                                                   : QFileInfoList();
    }
    sort_videos(selection.videos, dateSort);
    return selection;
}
