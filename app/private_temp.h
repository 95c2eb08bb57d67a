#pragma once
// One private folder per run for the fixed-name files that external programs write
// ("stdout.txt", "<video>.nmea.srt", "export_log.txt", ...). It is created with mode 0700
// inside the system temporary folder and removed when the program ends, so another user
// cannot plant or read those files and a stale file of an earlier run is never read back.

#include <QString>

// Absolute path of this run's private folder, created on first use. Empty when it cannot
// be created (then every caller treats its output as missing).
QString private_temp_path();
// private_temp_path() + "/" + name, or empty when there is no private folder.
QString private_temp_file(const QString &name);
