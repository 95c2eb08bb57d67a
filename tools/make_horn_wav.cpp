// Writes the About box's horn sound: a two-tone car horn, 16-bit mono PCM WAV at 22,050 Hz.
// Built and run while the project builds, so the resource folder needs no recorded sound.
//   make_horn_wav OUTPUT.wav

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

constexpr int kRate = 22050;
constexpr double kSeconds = 0.7;
constexpr double kPi = 3.14159265358979323846;

void put16(std::vector<unsigned char> &out, uint32_t v)
{
    out.push_back(v & 0xff);
    out.push_back((v >> 8) & 0xff);
}

void put32(std::vector<unsigned char> &out, uint32_t v)
{
    put16(out, v & 0xffff);
    put16(out, v >> 16);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.wav\n", argv[0]);
        return 2;
    }
    const int samples = int(kRate * kSeconds);
    std::vector<int16_t> pcm(samples);
    for (int i = 0; i < samples; ++i) {
        const double t = double(i) / kRate;
        // Two horn notes a major third apart, each rich in odd harmonics like a trumpet horn.
        double v = 0;
        for (const double f : {415.0, 523.0})
            for (int h = 1; h <= 7; h += 2)
                v += std::sin(2 * kPi * f * h * t) / h;
        // Quick attack and release, no click at either end.
        const double attack = std::fmin(1.0, t / 0.02);
        const double release = std::fmin(1.0, (kSeconds - t) / 0.06);
        v *= 0.3 * attack * release;
        pcm[i] = int16_t(std::lround(std::fmax(-1.0, std::fmin(1.0, v)) * 32767));
    }
    std::vector<unsigned char> out;
    const uint32_t dataBytes = uint32_t(samples) * 2;
    for (const char c : {'R', 'I', 'F', 'F'})
        out.push_back(c);
    put32(out, 36 + dataBytes);
    for (const char c : {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '})
        out.push_back(c);
    put32(out, 16);
    put16(out, 1); // PCM
    put16(out, 1); // mono
    put32(out, kRate);
    put32(out, kRate * 2);
    put16(out, 2);
    put16(out, 16);
    for (const char c : {'d', 'a', 't', 'a'})
        out.push_back(c);
    put32(out, dataBytes);
    for (const int16_t s : pcm)
        put16(out, uint16_t(s));

    std::FILE *f = std::fopen(argv[1], "wb");
    if (!f || std::fwrite(out.data(), 1, out.size(), f) != out.size() || std::fclose(f) != 0) {
        std::fprintf(stderr, "could not write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
