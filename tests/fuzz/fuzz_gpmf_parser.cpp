// The GPMF parser over one payload, the input itself as the buffer (an allocation of exactly
// its size): a walk into every nest, the GPS searches both ways, and every item's samples
// copied in host order and scaled into guarded outputs.

#include "fuzz_checks.h"
#include "fuzz_target.h"
#include "gopro_fixtures.h"
#include "gpmf_parser.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Items whose samples are copied (each copy looks back through its nest); outputs larger than
// this are not asked for.
constexpr int kCopiedItems = 64;
constexpr uint64_t kMaxOutputBytes = 1 << 20;

void copy_samples(const GpmfState &s)
{
    const uint32_t repeat = gpmf_repeat(&s);
    const uint32_t structSize = gpmf_struct_size(&s);
    const uint32_t elements = gpmf_elements_in_struct(&s);
    FUZZ_REQUIRE(elements <= 255);
    const uint64_t formattedBytes = uint64_t(repeat) * structSize;
    if (formattedBytes <= kMaxOutputBytes) {
        GuardedTable<uint8_t> out{int(formattedBytes)};
        gpmf_formatted_data(&s, out.data(), size_t(formattedBytes), 0, repeat);
        FUZZ_REQUIRE(out.guard_intact());
    }
    const uint64_t scaledValues = uint64_t(repeat) * elements;
    if (scaledValues * 8 <= kMaxOutputBytes) {
        GuardedTable<double> d{int(scaledValues)};
        if (gpmf_scaled_data(&s, d.data(), size_t(scaledValues * 8), 0, repeat, 'd') == kGpmfOk)
            for (uint64_t k = 0; k < scaledValues; ++k)
                FUZZ_REQUIRE(std::isfinite(d.entries[size_t(k)]));
        FUZZ_REQUIRE(d.guard_intact());
        GuardedTable<int16_t> s16{int(scaledValues)};
        gpmf_scaled_data(&s, s16.data(), size_t(scaledValues * 2), 0, repeat, 's');
        FUZZ_REQUIRE(s16.guard_intact());
    }
    // A few elements of every sample, as the GPS extraction picks them.
    if (elements > 0 && uint64_t(repeat) * 4 * 8 <= kMaxOutputBytes) {
        const uint32_t picked[] = {elements - 1, 0, elements / 2, 0};
        GuardedTable<double> e{int(repeat) * 4};
        if (gpmf_scaled_elements(&s, e.data(), size_t(repeat) * 4, 0, repeat, picked, 4) == kGpmfOk)
            for (uint64_t k = 0; k < uint64_t(repeat) * 4; ++k)
                FUZZ_REQUIRE(std::isfinite(e.entries[size_t(k)]));
        FUZZ_REQUIRE(e.guard_intact());
    }
    // A range past the samples is refused.
    double one = 0.0;
    if (structSize > 0)
        FUZZ_REQUIRE(gpmf_scaled_data(&s, &one, sizeof one, repeat, 1, 'd') != kGpmfOk);
}

} // namespace

void fuzz_one(const QByteArray &input)
{
    const std::vector<uint8_t> buffer(input.begin(), input.end());
    GpmfState start;
    gpmf_init(&start, buffer.data(), buffer.size());

    GpmfState s = start;
    int items = 0;
    while (gpmf_next(&s, true) == kGpmfOk) {
        FUZZ_REQUIRE(s.position < s.bufferWords && s.nestLevel <= uint32_t(kGpmfMaxNestLevel));
        FUZZ_REQUIRE(std::memchr(s.deviceName, 0, sizeof s.deviceName) != nullptr);
        if (const uint8_t *raw = gpmf_raw_data(&s))
            FUZZ_REQUIRE(raw >= buffer.data()
                         && raw + uint64_t(gpmf_repeat(&s)) * gpmf_struct_size(&s) <= buffer.data() + buffer.size());
        if (items++ < kCopiedItems)
            copy_samples(s);
    }

    GpmfState flat = start;
    while (gpmf_next(&flat, false) == kGpmfOk)
        FUZZ_REQUIRE(flat.position < flat.bufferWords);

    for (uint32_t key : {gpmf_fourcc("GPS5"), gpmf_fourcc("GPS9"), gpmf_fourcc("GPRI")}) {
        GpmfState f = start;
        if (gpmf_find_next(&f, key, true) != kGpmfOk) {
            FUZZ_REQUIRE(std::memcmp(&f, &start, sizeof f) == 0);
            continue;
        }
        FUZZ_REQUIRE(gpmf_key(&f) == key);
        copy_samples(f);
        for (uint32_t back : {gpmf_fourcc("SCAL"), gpmf_fourcc("TYPE"), gpmf_fourcc("DVNM")}) {
            GpmfState b = f;
            if (gpmf_find_prev(&b, back, true) == kGpmfOk)
                FUZZ_REQUIRE(gpmf_key(&b) == back);
            else
                FUZZ_REQUIRE(std::memcmp(&b, &f, sizeof b) == 0);
        }
    }
    gpmf_complex_type_size(input.constData(), size_t(input.size()));
}

std::vector<QByteArray> fuzz_seeds()
{
    const QByteArray gps5 = gopro_payload(gps5_stream(gps_fixes(18)));
    const QByteArray mixed = gopro_payload(gps9_stream(gps_fixes(10)) + gps5_stream(gps_fixes(2)))
                             + gopro_payload(gpri_stream(gps_fixes(3)), "Karma");
    QByteArray deep = gpmf_item("GPS5", 'l', 20, 1, QByteArray(20, '\1'));
    for (int level = 0; level < 17; ++level)
        deep = gpmf_nest("STRM", deep);
    // Many repeats, many small items, long filler, long type texts and counts.
    const QByteArray manySamples = gopro_payload(gps5_stream(gps_fixes(3000)));
    QByteArray ticks;
    for (int k = 0; k < 3000; ++k)
        ticks += gpmf_item("TICK", 'L', 4, 1, be32(uint32_t(k)));
    const QByteArray manyItems = gopro_payload(gpmf_nest("STRM", ticks));
    const QByteArray filler = gopro_payload(
        gpmf_nest("STRM", QByteArray(40000, '\0') + gpmf_item("GPS5", 'l', 20, 1, QByteArray(20, '\2'))));
    const QByteArray longType = gopro_payload(
        gpmf_nest("STRM", gpmf_text("TYPE", "l[" + QByteArray(5000, '9') + "]" + QByteArray(3000, '['))
                              + gpmf_item("GPS9", '?', 32, 1, QByteArray(32, '\3'))));
    // A complex item of structure size 0 whose TYPE holds a character of no size.
    const QByteArray typeOfNoSize = QByteArray::fromBase64(
        "REVWQwABACBTVFJNAAEAGFRZUEVjBgABbGxsbGwwAABHUFM5PwAAAQ==");
    std::vector<QByteArray> seeds{gps5,     mixed,       gpmf_nest("DEVC", deep), manySamples, manyItems, filler,
                                  longType, typeOfNoSize};
    for (int cut : {7, 8, 23, 60, 100, 200})
        seeds.push_back(gps5.left(cut));
    return seeds;
}

FUZZ_TARGET_ENTRY
