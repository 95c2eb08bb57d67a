#include "load_camera.h"

#include "held_file_bytes.h"
#include "probe_video.h"
#include "shared_tables.h"

#include <vector>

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
    camera.probeIndex = readable_probe_index(n);
    if (n < 1)
        return camera;
    // The others are looked for only when the probe video is no camera's.
    std::vector<int> videos{camera.probeIndex};
    for (size_t k = 0; k < videos.size(); ++k) {
        probe_index = videos[k];
        auto bytes = std::make_shared<HeldFileBytes>(video_path(probe_index));
        const ChainAnswer answer = ask_probe_chain(chain, window);
        if (answer.row >= 0) {
            camera.probeIndex = probe_index;
            camera.answer = answer;
            camera.bytes = bytes;
            break;
        }
        if (k == 0) {
            const std::vector<int> candidates = readable_probe_candidates(n, kVideosAsked);
            for (int c : candidates)
                if (c != videos.front())
                    videos.push_back(c);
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
