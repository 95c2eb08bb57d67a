#pragma once
// Probes that recognise a camera by a text inside the probe video (the first-channel video of
// block probe_index), searched from the start of the file, or by every occurrence of one. A
// video that cannot be opened answers no. The window argument is the program's main window;
// these tests read only the file, so it may be null.

#include <QString>

#include <cstdint>

class MainWindow;

// The absolute path of the probe video; empty when probe_index names no block.
QString probe_video_path();
// find_string_in_file over the probe video (0 when there is none).
uint64_t find_in_probe_video(const char *text, int64_t offset, int whence, uint64_t limit);

// The text occurs, searched from the start with the byte limit (a match at the first byte
// counts as none).
bool probe_string_in_file(MainWindow *window, const char *text, uint64_t limit);
// "JUNK" near the start.
bool probe_junk(MainWindow *window);
// "&&&&LIGOGPSINFO" in the first 5,000,000 bytes.
bool probe_ligogpsinfo_marker(MainWindow *window);
// "GNRMC" occurs in the last 30,000,000 bytes (the whole file when shorter).
bool probe_gnrmc_marker(MainWindow *window);
