#pragma once
// Probes that recognise a camera by a text inside the probe video (the first-channel video of
// block probe_index). A video that cannot be opened answers no.

#include <QByteArray>
#include <QString>

#include <cstdint>

class MainWindow;

// The absolute path of the probe video; empty when probe_index names no block.
QString probe_video_path();

// The text occurs, searched from the start with the byte limit (a match at the first byte
// counts as none).
bool probe_string_in_file(const QByteArray &text, uint64_t limit);
// "GNRMC" occurs in the last 30,000,000 bytes (the whole file when shorter).
bool probe_gnrmc_marker();
// The marker of the scrambled RMC sentences in a subtitle stream ("$GPRMC," substituted)
// occurs, searched from the start with the limit 2,000,000. The window is not used.
bool probe_scrambled_marker(MainWindow *window);
