#pragma once
// The ordered list of videos that each door into a load (command line, open folder, open
// files, a drop) hands to the load: which files count as videos, how a folder is listed
// and how the list is ordered.

#include <QDir>
#include <QFileInfoList>
#include <QStringList>

// a was last modified before b.
bool compare_last_modified(const QFileInfo &a, const QFileInfo &b);
// a's file name sorts before b's by character codes (capitals before small letters).
bool compare_file_name(const QFileInfo &a, const QFileInfo &b);
// Oldest first when dateSort is set, else by file name.
void sort_videos(QFileInfoList &videos, bool dateSort);

// The folder's files matching the name patterns, letter case ignored, ordered as sort_videos;
// hidden names left out. The names of such files that cannot be opened because of the
// characters in them (undecodable_folder_names) are added to *undecodable when it is given.
QFileInfoList list_folder_videos(const QDir &folder, const QStringList &patterns, bool dateSort,
                                 QStringList *undecodable = nullptr);

// The folder's files matching the name patterns (letter case ignored, hidden names left out)
// whose names are not text in the file-name encoding (bytes that are no UTF-8): the folder's
// listing passes over them, and no path the program can form opens them. As shown, each such
// byte a replacement character; in order.
QStringList undecodable_folder_names(const QDir &folder, const QStringList &patterns);

// The extensions that make a file a video at every door (command line, open folder, open
// files, drops): ".mov", ".mp4", ".avi", ".ts", in any letter case; and the folder name
// patterns made of them ("*.mov", ...).
extern const QStringList videoExtensions;
extern const QStringList videoFolderPatterns;

// Names beginning with "." are never videos of a load: macOS leaves such files ("._NAME.MP4",
// its copies of a file's extended attributes) beside every video it touched on a card.
bool is_hidden_name(const QString &fileName);

// The path names a video by its extension (".mov", ".mp4", ".avi", ".ts", any letter case).
bool has_video_extension(const QString &path);

struct VideoSelection {
    QFileInfoList videos;
    QDir folder;
    // Files of the listed folder left out for the characters in their names.
    QStringList undecodable;
};

// What a drop of these local paths loads, in drop order: video files accumulate (the
// folder becomes the last one's; hidden names are passed over); a folder replaces everything before it with its videos.
// Any dropped folder may be a memory-card root: its "DCIM/100MEDIA", else "DCIM/100_NOML",
// is used when it exists (found whatever its letter case). The list comes back ordered by dateSort.
VideoSelection videos_from_drop(const QStringList &paths, bool dateSort);
