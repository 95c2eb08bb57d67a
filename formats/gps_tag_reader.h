#pragma once
// Cameras that keep their track as short text records inside the video file: RMC sentences
// ("GPRMC", "GNRMC") or their own "CarDV," and "iON Adventure," lines with altitude and
// G-forces. The records are found through the file's "gps " box table, through the subtitle
// packets marked "PNDM", or by searching the whole file for the tag's text.

#include <QFileInfo>

#include <cstdint>
#include <functional>

class ReaderProgress;

enum GpsTag {
    e_GPRMC = 0,
    e_GNRMC = 1,
    e_CarDV = 2,
    e_IonAdventure = 3,
};

// The byte positions in the video of its subtitle packets that carry "PNDM", in packet order,
// into positions (kMaxGatheredRecords entries); returns how many. The program asks ffprobe.
using SubtitlePacketLister = std::function<int(const QFileInfo &video, uint64_t *positions)>;

// Reads blocks 0 .. n - 1 under the reader frame (progress, Cancel, the GPS cache first and
// written after each block). Each record's window (200 bytes, 90 for GNRMC) is matched with the
// tag's form: of RMC sentences only those later than the last kept one are stored, of camera
// lines the window's first. A video that cannot be opened keeps what it had, and the later ones
// are read. A GNRMC block, or one whose records came from the whole-file search, is cut at its
// first step back in time. A block's cache holds what its video alone gives; after the cache
// writes, each RMC block drops the fixes not later than the last one kept for the videos before
// it. Always true.
bool load_gps_data_tag(ReaderProgress &progress, GpsTag tag, int n);
bool load_gps_data_tag(ReaderProgress &progress, GpsTag tag, int n, const SubtitlePacketLister &listPackets);
