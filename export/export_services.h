#pragma once
// Small services the exports share: the presence flags of the optional columns, the UTC
// text of a point time, a text as UTF-8 bytes, the extension rule of a chosen export path
// and writing an export file so that a failure is noticed.

#include "replace_question.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <string>

class TextOut;

// Export kinds, indexing exportKindNames and exportExtensions (static_tables.h).
enum ExportKind : int { ExportCsv = 0, ExportGpx = 1, ExportKml = 2, ExportJson = 3, ExportTxt = 4 };

// Whether any loaded video (enabled or not) has G-forces, altitude, HDOP, satellite counts.
void get_data_presence_flags(bool *gforce, bool *alt, bool *hdop, bool *sats);
// "yyyy-MM-ddThh:mm:ssZ" of the unsigned seconds since 1970 UTC.
void format_iso_datetime(uint32_t seconds, QString *out);
// The text's UTF-8 bytes.
std::string qstring_to_std_string(const QString &text);
// The chosen path with the kind's extension appended when the path does not hold it
// anywhere (exact case): track -> track.gpx, track.GPX -> track.GPX.gpx, my.gpx.old stays.
QString export_path_with_extension(const QString &path, int kind);
// Writes the bytes to the path through a file beside it (without a name while it is written,
// where the file system allows) that replaces the path only once everything is written, so an
// unwritable folder or a full disk gives false and leaves any earlier file as it was (and no
// file behind, even when the program is killed). A symbolic link, or a chain of them, is
// written through to its final target; a replaced file keeps its permissions. A file that this
// process may not write is refused (false); a file it may write in a folder that takes no new
// file is written in place.
bool save_export_file(const QString &path, const QByteArray &bytes);
// The same with the text written straight into the file as the writer makes it, so that
// memory stays small whatever the size of the text.
bool save_export_file(const QString &path, const std::function<void(TextOut &)> &write);
// "File error. Could not write to: %1", the one message of a failed export file, with a
// line saying that the file is read-only when it is.
QString export_file_error_text(const QString &path);
