#pragma once
// The files of one folder, listed once, for finding side files whatever the letter case of
// their names: cameras and their makers' software write to FAT cards, where "GPS0042.LOG" and
// "gps0042.log" are one file, and copies of those cards keep either spelling.

#include <QDir>
#include <QHash>
#include <QSet>
#include <QString>

class FolderEntries {
public:
    // Lists the folder's files now; a folder that cannot be read has none.
    explicit FolderEntries(const QDir &folder);

    // The absolute path of the file called name: the exact spelling when that file exists,
    // else one spelled with other letter case; "" when there is none (a folder of that name
    // does not count). name has no folder part.
    QString file_path_of(const QString &name) const;

private:
    QDir folder_;
    QSet<QString> names_;
    QHash<QString, QString> folded_; // case-folded name -> the first name listed with it
};
