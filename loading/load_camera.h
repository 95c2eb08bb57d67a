#pragma once
// The camera of a load, as the probe chain finds it. The chain is asked about the probe video
// (the readable video nearest the middle, probe_video.h); when no probe knows that video (a
// clip without any GPS, say), the next two readable videos in the same order (middle + 1,
// middle - 1, ...) are asked before the last resort runs: one odd clip does not leave the whole
// trip without GPS, and a folder of videos without GPS costs three askings, no more.
//
// A load asks once: the route check (camera_routes.h), which must know whether any probe
// answers, hands its finding on to the ordinary route. The bytes of the video that a probe
// answered for stay held in memory with the finding (held_file_bytes.h): its reader does not
// read again what the probes read.

#include "probe_chain.h"

#include <QString>

#include <memory>

class HeldFileBytes;

struct LoadCamera {
    bool asked = false; // the chain was asked
    int n = 0;          // about blocks 0 .. n - 1
    int probeIndex = 0; // the video a probe answered for; the first one asked when none did
    QString video;      // that video's path
    ChainAnswer answer;
    std::shared_ptr<HeldFileBytes> bytes; // the answered video's bytes while the finding lives
};

// Asks the chain about blocks 0 .. n - 1 as above, handing its probes the window; probe_index
// is left at the finding's video.
LoadCamera find_load_camera(const ProbeChain &chain, MainWindow *window, int n);

// The finding was made for blocks 0 .. n - 1 as they now stand: the same number of videos and
// the same video at its index.
bool load_camera_holds(const LoadCamera &camera, int n);
