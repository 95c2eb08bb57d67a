#include "load_camera.h"

#include "held_file_bytes.h"
#include "probe_video.h"
#include "shared_tables.h"

namespace {

// The probe video and the two after it in the probe video's order.
constexpr int kVideosAsked = 3;

QString video_path(int block)
{
    return blocks[block].movieFile.absoluteFilePath();
}

} // namespace

LoadCamera find_load_camera(const ProbeChain &chain, MainWindow *window, int n)
{
    LoadCamera camera;
    camera.asked = true;
    camera.n = n;
    if (n < 1)
        return camera;
    ProbeCandidates candidates(n);
    int video = candidates.next();
    // No video is readable: the middle one is asked all the same (its name may tell the camera).
    camera.probeIndex = video >= 0 ? video : qMin(n, int(kMaxBlocks)) / 2;
    if (video < 0)
        video = camera.probeIndex;
    for (int asked = 0; video >= 0 && asked < kVideosAsked; ++asked, video = candidates.next()) {
        probe_index = video;
        auto bytes = std::make_shared<HeldFileBytes>(video_path(video));
        const ChainAnswer answer = ask_probe_chain(chain, window);
        if (answer.row >= 0) {
            camera.probeIndex = video;
            camera.answer = answer;
            camera.bytes = bytes;
            break;
        }
    }
    probe_index = camera.probeIndex;
    camera.video = video_path(camera.probeIndex);
    return camera;
}

bool load_camera_holds(const LoadCamera &camera, int n)
{
    return camera.asked && camera.n == n && camera.probeIndex >= 0 && camera.probeIndex < qMin(n, int(kMaxBlocks))
           && video_path(camera.probeIndex) == camera.video;
}
