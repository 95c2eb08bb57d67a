#pragma once
// Names of files beside the videos, looked up whatever their letter case. Cameras and their
// makers' software write to file systems that ignore letter case, so a side file or rear
// video named "FILE0001.NMEA" belongs to "file0001.mp4" even on a file system that keeps
// case. While a FolderListingScope lives (one load), each folder is listed once and every
// later lookup in it is answered from that listing; without a scope each lookup lists anew.

#include <QDir>
#include <QString>
#include <QStringList>

class FolderListingScope
{
public:
    FolderListingScope();
    ~FolderListingScope();
    FolderListingScope(const FolderListingScope &) = delete;
    FolderListingScope &operator=(const FolderListingScope &) = delete;

private:
    FolderListingScope *outer_;
};

// The path of the entry (file or folder) that the path names, as the folder spells it: the
// exact name when it exists, else a name that differs only in letter case (the first in
// name order when several do); "" when there is none.
QString existing_path_any_case(const QString &path);

// The name of the entry called name in the folder, as the folder spells it (the exact name
// when it exists, else one that differs only in letter case); "" when there is none. For
// many names in one folder: nothing is built or split per name.
QString existing_name_any_case(const QString &folderPath, const QString &name);

// The folder's entry names that begin with prefix, letter case ignored, case-folded and in
// order. A search of many names that share a beginning can skip them all at once when there
// are none, and test them against these few otherwise.
QStringList folded_names_beginning_with(const QString &folderPath, const QString &prefix);

// The folder that the path names, each component found whatever its letter case ("..", as
// QDir::cleanPath takes it, goes up); "" when some component is missing or not a folder.
QString existing_folder_any_case(const QString &path);

// The folder's entry names that match any of the wildcard patterns ("*.nmea", "?"),
// letter case ignored, in name order. Files and folders alike.
QStringList matching_entries(const QString &folderPath, const QStringList &patterns);

// The absolute path of the file called name (no folder part) in folder, found as
// existing_path_any_case finds it; "" when there is none or the entry is a folder.
QString existing_file_in(const QDir &folder, const QString &name);
