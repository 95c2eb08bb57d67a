#pragma once
// The names and the pairing of the cameras that mark their front videos "...A.MP4"/"...A.MOV"
// and their rear videos "...B.MP4"/"...B.MOV" after a date-time and a sequence number; their
// GPS boxes are read by front_rear_gps_boxes.

#include <QFileInfoList>
#include <QString>

#include <functional>

class ReaderProgress;

// The names of this family. A rear: "YYYY_MMDD_HHMMSS_NNNB.MP4" or "YYYYMMDDHHMMSS_NNNNNNB.MP4"
// (or .MOV) anywhere in the file name; a front the same with "A", anywhere in its path.
bool is_front_rear_rear_name(const QString &fileName);
bool is_front_rear_front_path(const QString &absolutePath);

// Turns the chosen files into blocks of front videos (list order, rears skipped, at most
// kMaxBlocks), gives each its rear video when block 0's name carries "A.MOV"/"A.MP4", fills
// the players through setPlaylists(number of fronts), sets nBlocks and probe_index and reads
// the GPS data (the box reader, or the freeGPS reader for Novatek when the probe video has no
// boxes). False, with nothing changed, when there is no front video.
bool pair_front_rear_files(ReaderProgress &progress, const QFileInfoList &files,
                           const std::function<void(int fronts)> &setPlaylists);
