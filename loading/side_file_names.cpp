/*
 * Holds the side-file extension list and a set of lookups by folder and name, each of which
 * ignores its arguments and returns a null QString, for which isEmpty() is true.
 */
#include "side_file_names.h"

// Each entry keeps its leading dot, while QFileInfo::suffix() gives "gps" without one, so the two
// never compare equal directly.
const QStringList sideFileExtensions = {QStringLiteral(".gps"), QStringLiteral(".3gf")};

// The rules themselves are being written; until then none finds a file.
QString find_side_file_by_ext(const QDir &, const QString &, int) { return QString(); }
QString find_side_file_txt(const QDir &, const QString &) { return QString(); }
QString find_side_file_log(const QDir &, const QString &) { return QString(); }
QString find_side_file_ionx(const QDir &, const QString &) { return QString(); }
QString find_side_file_prefix_number(const QDir &, const QString &) { return QString(); }
QString find_side_file_nmea_upper(const QDir &, const QString &) { return QString(); }
QString find_side_file_datetime_txt(const QDir &, const QString &) { return QString(); }
QString find_side_file_dat(const QDir &, const QString &) { return QString(); }
QString find_side_file_nmea(const QDir &, const QString &) { return QString(); }
QString find_side_file_gpx(const QDir &, const QString &) { return QString(); }
