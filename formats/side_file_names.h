#pragma once
// The names cameras give the GPS and G-sensor logs they write beside a video. Each rule
// builds the candidate names for one video, tests them in a folder and returns the full
// path of the first that exists (in any letter case, spelt as on disk), or "" when none
// does. Nothing is opened or created.

#include <QDir>
#include <QString>
#include <QStringList>

// Index 0 ".gps", index 1 ".3gf".
extern const QStringList sideFileExtensions;
constexpr int kGpsSideFileExtension = 0;
constexpr int kGsensorSideFileExtension = 1;

// name: the video's file name without folder, as the file system spells it.
QString find_side_file_by_ext(const QDir &folder, const QString &name, int extensionIndex);
QString find_side_file_txt(const QDir &folder, const QString &name);
QString find_side_file_log(const QDir &folder, const QString &name);
QString find_side_file_ionx(const QDir &folder, const QString &name);
QString find_side_file_prefix_number(const QDir &folder, const QString &name);
QString find_side_file_nmea_upper(const QDir &folder, const QString &name);
QString find_side_file_datetime_txt(const QDir &folder, const QString &name);
QString find_side_file_dat(const QDir &folder, const QString &name);
QString find_side_file_nmea(const QDir &folder, const QString &name);
QString find_side_file_gpx(const QDir &folder, const QString &name);
// The ".info" record file of one camera family: the name with its extension replaced.
QString find_side_file_info(const QDir &folder, const QString &name);

// name with its part from the last "." on replaced by extension; a name without "." as it is.
QString replace_extension(const QString &name, const QString &extension);
