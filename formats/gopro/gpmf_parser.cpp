#include "gpmf_parser.h"

#include "finite_number.h"

#include <QtEndian>

#include <cmath>
#include <cstring>
#include <type_traits>

namespace {

constexpr uint32_t kDevc = gpmf_fourcc("DEVC");
constexpr uint32_t kDvnm = gpmf_fourcc("DVNM");
constexpr uint32_t kDvid = gpmf_fourcc("DVID");
constexpr uint32_t kType = gpmf_fourcc("TYPE");
constexpr uint32_t kScal = gpmf_fourcc("SCAL");

// A type text expands to at most this many element characters.
constexpr uint32_t kMaxTypeChars = 63;
// The bytes that a SCAL's values may take, as a fixed table would hold them.
constexpr uint64_t kScaleTableBytes = 256;
// A payload's size is a 32-bit count of bytes; positions stay far from overflowing 32 bits.
constexpr uint64_t kMaxBufferWords = 0x3FFFFFFF;

struct Item {
    uint32_t key = 0;
    char type = 0;
    uint32_t structSize = 0;
    uint32_t repeat = 0;

    uint64_t data_bytes() const { return uint64_t(structSize) * repeat; }
    // Words of the item with its data rounded up to whole words (the padded size) or down.
    uint64_t words_padded() const { return 2 + (data_bytes() + 3) / 4; }
    uint64_t words_floor() const { return 2 + data_bytes() / 4; }
};

// The header at pos, when both its words lie in the buffer.
bool item_at(const GpmfState &s, uint64_t pos, Item *item)
{
    if (!s.buffer || pos + 2 > s.bufferWords)
        return false;
    const uint8_t *p = s.buffer + pos * 4;
    item->key = qFromBigEndian<quint32>(p);
    item->type = char(p[4]);
    item->structSize = p[5];
    item->repeat = qFromBigEndian<quint16>(p + 6);
    return true;
}

bool current_item(const GpmfState *s, Item *item)
{
    return s && item_at(*s, s->position, item);
}

bool word_is_zero(const GpmfState &s, uint32_t pos)
{
    const uint8_t *p = s.buffer + uint64_t(pos) * 4;
    return (p[0] | p[1] | p[2] | p[3]) == 0;
}

bool key_char(uint8_t c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == ' ';
}

bool valid_key(uint32_t key)
{
    return key_char(uint8_t(key >> 24)) && key_char(uint8_t(key >> 16)) && key_char(uint8_t(key >> 8))
           && key_char(uint8_t(key));
}

// Whether an item of that many words fits the room its nest leaves: the words unread in the
// nest, or the whole buffer at the top level when no DEVC is open.
bool fits_nest(const GpmfState &s, uint64_t words)
{
    uint64_t room = s.nestRemaining[s.nestLevel];
    if (room == 0) {
        if (s.nestLevel > 0)
            return false;
        room = s.bufferWords;
    }
    return words <= room;
}

// Whether the current item's data bytes lie inside the buffer: a nest's own count may claim
// more than the caller handed over.
bool data_in_buffer(const GpmfState &s, const Item &item)
{
    return uint64_t(s.position) * 4 + 8 + item.data_bytes() <= uint64_t(s.bufferWords) * 4;
}

const uint8_t *data_of(const GpmfState &s)
{
    return s.buffer + uint64_t(s.position) * 4 + 8;
}

void skip_filler(GpmfState *s, uint32_t *pos)
{
    uint32_t &remaining = s->nestRemaining[s->nestLevel];
    while (*pos < s->bufferWords && remaining > 0 && word_is_zero(*s, *pos)) {
        ++*pos;
        --remaining;
    }
}

// The device fields that an item passed on the way carries. Only bytes inside the buffer are
// read: a DVNM claiming more takes what is there.
void note_device(GpmfState *s, uint32_t key)
{
    Item item;
    if (!item_at(*s, s->position, &item))
        return;
    const uint64_t start = uint64_t(s->position) * 4 + 8;
    const uint64_t inBuffer = uint64_t(s->bufferWords) * 4 - qMin(start, uint64_t(s->bufferWords) * 4);
    if (key == kDvnm) {
        const uint64_t n = item.data_bytes();
        uint64_t copy = n < 29 ? (n + 3) / 4 * 4 : 31;
        copy = qMin(copy, inBuffer);
        std::memcpy(s->deviceName, s->buffer + start, size_t(copy));
        s->deviceName[copy] = '\0';
    } else if (key == kDvid && item.data_bytes() >= 4 && inBuffer >= 4) {
        s->deviceId = qFromBigEndian<quint32>(s->buffer + start);
    }
}

// Expands the "[n]" repeats of a type text (a NUL ends it): n >= 2 after a character adds
// n - 1 more of it; a '[' without a count is dropped, and so is the ']' after one. False when
// the expansion passes kMaxTypeChars.
bool expand_type_text(const uint8_t *text, uint64_t length, char *out, uint32_t *outLength)
{
    uint32_t n = 0;
    for (uint64_t i = 0; i < length && text[i] != 0; ++i) {
        if (text[i] == '[' && i > 0) {
            uint64_t j = i + 1;
            uint32_t count = 0;
            while (j < length && text[j] >= '0' && text[j] <= '9') {
                count = qMin<uint32_t>(count * 10 + uint32_t(text[j] - '0'), 1000);
                ++j;
            }
            if (j == i + 1)
                continue;
            for (uint32_t k = 1; k < count; ++k) {
                if (n >= kMaxTypeChars)
                    return false;
                out[n++] = char(text[i - 1]);
            }
            i = (j < length && text[j] == ']') ? j : j - 1;
            continue;
        }
        if (n >= kMaxTypeChars)
            return false;
        out[n++] = char(text[i]);
    }
    out[n] = '\0';
    *outLength = n;
    return true;
}

// The expanded TYPE text of the current item's stream: the TYPE item found backwards in its
// nest (and in the enclosing ones when throughEnclosing), whole inside its nest and the buffer.
bool stream_type_text(const GpmfState &s, bool throughEnclosing, char *out, uint32_t *length)
{
    GpmfState f = s;
    if (gpmf_find_prev(&f, kType, throughEnclosing) != kGpmfOk)
        return false;
    Item type;
    if (!item_at(f, f.position, &type) || !fits_nest(f, type.words_floor()) || !data_in_buffer(f, type))
        return false;
    return expand_type_text(data_of(f), type.data_bytes(), out, length);
}

// The element types of one sample of the current item: the item's own type repeated, or the
// characters of its stream's TYPE text for a complex type.
struct SampleLayout {
    char types[256] = {};
    uint32_t sizes[256] = {};
    uint32_t count = 0;
};

int sample_layout(const GpmfState &s, const Item &item, bool fourccAsBytes, SampleLayout *layout)
{
    if (item.type == '?') {
        char text[kMaxTypeChars + 1];
        uint32_t n = 0;
        // Every character must have a size and the sizes must add up to the item's structure
        // size, which must not be 0: otherwise the elements would lie outside the samples.
        if (!stream_type_text(s, true, text, &n) || item.structSize == 0
            || gpmf_complex_type_size(text, n) != item.structSize)
            return kGpmfUnsupportedType;
        for (uint32_t k = 0; k < n; ++k) {
            layout->types[k] = text[k];
            layout->sizes[k] = gpmf_type_size(text[k]);
        }
        layout->count = n;
        return kGpmfOk;
    }
    uint32_t size = gpmf_type_size(item.type);
    if (fourccAsBytes && item.type == 'F')
        size = 1; // a four-character code is four bytes, never swapped
    if (size == 0)
        return kGpmfBadArgument;
    layout->count = item.structSize / size;
    for (uint32_t k = 0; k < layout->count; ++k) {
        layout->types[k] = item.type;
        layout->sizes[k] = size;
    }
    return kGpmfOk;
}

// The checks that every copy of samples starts with: an item with data, whole inside its nest
// and the buffer, and samples first .. first + count - 1 among its samples.
int check_sample_range(const GpmfState *s, Item *item, uint32_t first, uint32_t count, int noDataStatus)
{
    if (!current_item(s, item))
        return kGpmfBadStructure;
    if (item->type == 0)
        return noDataStatus;
    if (!fits_nest(*s, item->words_floor()) || !data_in_buffer(*s, *item))
        return kGpmfBadStructure;
    const int64_t ss = item->structSize;
    if (ss * int64_t(item->repeat) - int64_t(first) * ss < int64_t(count) * ss)
        return kGpmfBadArgument;
    return kGpmfOk;
}

// One element read from its big-endian bytes.
struct Number {
    enum Kind { Signed, Unsigned, Real } kind = Signed;
    int64_t i = 0;
    uint64_t u = 0;
    double r = 0.0;
};

bool readable_element(char type)
{
    return std::strchr("bBsSlLfjJ", type) != nullptr && type != 0;
}

Number read_number(const uint8_t *p, char type)
{
    Number n;
    switch (type) {
    case 'b': n.i = int8_t(p[0]); break;
    case 'B':
        n.kind = Number::Unsigned;
        n.u = p[0];
        break;
    case 's': n.i = qFromBigEndian<qint16>(p); break;
    case 'S':
        n.kind = Number::Unsigned;
        n.u = qFromBigEndian<quint16>(p);
        break;
    case 'l': n.i = qFromBigEndian<qint32>(p); break;
    case 'L':
        n.kind = Number::Unsigned;
        n.u = qFromBigEndian<quint32>(p);
        break;
    case 'j': n.i = qFromBigEndian<qint64>(p); break;
    case 'J':
        n.kind = Number::Unsigned;
        n.u = qFromBigEndian<quint64>(p);
        break;
    case 'f': {
        const quint32 bits = qFromBigEndian<quint32>(p);
        float v;
        std::memcpy(&v, &bits, sizeof v);
        n.kind = Number::Real;
        n.r = double(finite_or_zero(v));
        break;
    }
    default: break;
    }
    return n;
}

double as_double(const Number &n)
{
    return n.kind == Number::Real ? n.r : n.kind == Number::Unsigned ? double(n.u) : double(n.i);
}

float as_float(const Number &n)
{
    return n.kind == Number::Real ? float(n.r) : n.kind == Number::Unsigned ? float(n.u) : float(n.i);
}

// The number in an integer output type: a real truncated toward zero, a wider integer cut to
// the type's width, a negative value 0 for an unsigned type.
template <typename T> T as_integer(const Number &n)
{
    constexpr bool isUnsigned = std::is_unsigned<T>::value;
    switch (n.kind) {
    case Number::Unsigned: return T(n.u);
    case Number::Signed: return (isUnsigned && n.i < 0) ? T(0) : T(uint64_t(n.i));
    case Number::Real:
    default: {
        double x = std::trunc(n.r);
        if (isUnsigned && x < 0.0)
            x = 0.0;
        if (!(x > -9.0e18 && x < 9.0e18))
            return T(0);
        return T(uint64_t(int64_t(x)));
    }
    }
}

// The elements of a sample that a scaled copy writes, in the order written.
struct Picked {
    uint32_t index[256];
    uint32_t count = 0;
};

// The scale of each element: the stream's SCAL (searched in the item's nest only), one value
// per element or one for all; 1 without a SCAL.
int stream_scales(const GpmfState &s, const SampleLayout &layout, Number *scales)
{
    for (uint32_t k = 0; k < layout.count; ++k) {
        scales[k].kind = Number::Unsigned;
        scales[k].u = 1;
    }
    GpmfState f = s;
    if (s.nestLevel == 0 || gpmf_find_prev(&f, kScal, false) != kGpmfOk)
        return kGpmfOk;
    Item scal;
    if (!item_at(f, f.position, &scal))
        return kGpmfBadScale;
    if (scal.type == 0 || !std::strchr("BLSbfls", scal.type))
        return kGpmfUnsupportedType;
    const uint32_t m = scal.repeat & 0xFF;
    const uint32_t size = gpmf_type_size(scal.type);
    // No value at all, a count that is neither one nor one per element, values wider than a
    // scale table holds or not one per sample: no data rather than a guess.
    if (m == 0 || (m >= 2 && m != layout.count) || scal.structSize != size || uint64_t(m) * size > kScaleTableBytes
        || !fits_nest(f, scal.words_floor()) || !data_in_buffer(f, scal))
        return kGpmfBadScale;
    const uint8_t *values = data_of(f);
    for (uint32_t k = 0; k < layout.count; ++k)
        scales[k] = read_number(values + (m >= 2 ? k : 0) * size, scal.type);
    return kGpmfOk;
}

// Scaled values in the output type T: value / scale for each picked element of each sample,
// the picked scales checked to be nonzero in T before anything is written. Only the picked
// elements are read.
template <typename T>
int store_scaled(const uint8_t *data, const Item &item, const SampleLayout &layout, const Picked &picked,
                 uint32_t first, uint32_t count, const Number *scales, uint8_t *out)
{
    T scale[256];
    uint32_t at[256];
    uint32_t offsets[256];
    uint32_t offset = 0;
    for (uint32_t k = 0; k < layout.count; ++k) {
        offsets[k] = offset;
        offset += layout.sizes[k];
    }
    for (uint32_t p = 0; p < picked.count; ++p) {
        const uint32_t k = picked.index[p];
        if constexpr (std::is_same<T, double>::value)
            scale[p] = as_double(scales[k]);
        else if constexpr (std::is_same<T, float>::value)
            scale[p] = as_float(scales[k]);
        else
            scale[p] = as_integer<T>(scales[k]);
        if (scale[p] == T(0))
            return kGpmfBadScale;
        at[p] = offsets[k];
    }
    uint8_t *o = out;
    for (uint64_t j = first; j < uint64_t(first) + count; ++j) {
        const uint8_t *sample = data + j * item.structSize;
        for (uint32_t p = 0; p < picked.count; ++p) {
            const Number v = read_number(sample + at[p], layout.types[picked.index[p]]);
            T q;
            if constexpr (std::is_same<T, double>::value)
                q = finite_or_zero(as_double(v) / scale[p]);
            else if constexpr (std::is_same<T, float>::value)
                q = finite_or_zero(as_float(v) / scale[p]);
            else
                q = T(uint64_t(int64_t(as_integer<T>(v)) / int64_t(scale[p])));
            std::memcpy(o, &q, sizeof q);
            o += sizeof q;
        }
    }
    return kGpmfOk;
}

// What a scaled copy checks before it reads: a state, a buffer and an output, the item and the
// sample range, and the element layout.
int scaled_layout(const GpmfState *s, const void *out, uint32_t first, uint32_t count, Item *item,
                  SampleLayout *layout)
{
    if (!s || !s->buffer || !out)
        return kGpmfBadArgument;
    const int range = check_sample_range(s, item, first, count, kGpmfBadArgument);
    if (range != kGpmfOk)
        return range;
    return sample_layout(*s, *item, false, layout);
}

// The scales of a copy of the picked elements, once each of them is known to be readable:
// 0, or the status that refuses the copy.
int picked_scales(const GpmfState &s, const SampleLayout &layout, const Picked &picked, Number *scales)
{
    for (uint32_t p = 0; p < picked.count; ++p)
        if (!readable_element(layout.types[picked.index[p]]))
            return kGpmfUnsupportedType;
    return stream_scales(s, layout, scales);
}

} // namespace

int gpmf_init(GpmfState *state, const void *buffer, size_t size)
{
    if (!state)
        return kGpmfBadArgument;
    *state = GpmfState();
    state->buffer = static_cast<const uint8_t *>(buffer);
    state->bufferWords = buffer ? uint32_t(qMin<uint64_t>(size / 4, kMaxBufferWords)) : 0;
    return kGpmfOk;
}

int gpmf_reset_state(GpmfState *state)
{
    if (!state)
        return kGpmfBadArgument;
    const uint8_t *buffer = state->buffer;
    const uint32_t words = state->bufferWords;
    *state = GpmfState();
    state->buffer = buffer;
    state->bufferWords = words;
    return kGpmfOk;
}

int gpmf_copy_state(const GpmfState *source, GpmfState *destination)
{
    if (!source || !destination)
        return kGpmfBadArgument;
    *destination = *source;
    return kGpmfOk;
}

int gpmf_next(GpmfState *s, bool recurse)
{
    if (!s || !s->buffer)
        return kGpmfBadArgument;
    Item item;
    if (!item_at(*s, s->position, &item))
        return kGpmfBufferEnd;
    const uint64_t w = item.words_padded();
    const uint32_t d = uint32_t(w - 2);
    if (!fits_nest(*s, w))
        return kGpmfBadStructure;

    uint32_t pos = s->position;
    uint32_t &level = s->nestLevel;
    if (item.key == kDevc && item.type == 0 && level == 0) {
        // A device's items become the top-level items while it is open.
        s->nestStart[0] = pos;
        s->nestRemaining[0] = d;
        pos = recurse ? pos + 2 : pos + uint32_t(w);
    } else {
        const uint32_t r = s->nestRemaining[level];
        if (r < w)
            return kGpmfBadStructure;
        if (recurse && item.type == 0) {
            if (level + 1 > uint32_t(kGpmfMaxNestLevel))
                return kGpmfBadStructure;
            s->nestStart[level] = pos;
            s->nestRemaining[level] = r - uint32_t(w);
            ++level;
            s->nestRemaining[level] = d;
            pos += 2;
        } else {
            if (!recurse && r == w)
                return kGpmfLastItem;
            pos += uint32_t(w);
            s->nestRemaining[level] = r - uint32_t(w);
        }
    }

    skip_filler(s, &pos);
    while (level > 0 && s->nestRemaining[level] == 0)
        --level;
    s->position = pos;
    if (pos >= s->bufferWords)
        return kGpmfBufferEnd;
    skip_filler(s, &pos);
    s->position = pos;
    if (pos >= s->bufferWords)
        return kGpmfBufferEnd;

    const uint32_t key = gpmf_key(s);
    if (!valid_key(key))
        return kGpmfBadStructure;
    if (key == kDvnm || key == kDvid)
        note_device(s, key);
    return kGpmfOk;
}

int gpmf_find_next(GpmfState *s, uint32_t key, bool recurse)
{
    if (!s || s->position >= s->bufferWords)
        return kGpmfNotFound;
    const GpmfState saved = *s;
    // Every step moves forward by at least two words, so this ends within the buffer.
    while (gpmf_next(s, recurse) == kGpmfOk) {
        if (gpmf_key(s) == key)
            return kGpmfOk;
    }
    *s = saved;
    return kGpmfNotFound;
}

int gpmf_find_prev(GpmfState *s, uint32_t key, bool recurse)
{
    if (!s || s->nestLevel == 0 || s->nestLevel > uint32_t(kGpmfMaxNestLevel) || s->position >= s->bufferWords)
        return kGpmfNotFound;
    const GpmfState saved = *s;
    uint32_t level = s->nestLevel;
    // The item the search stops before, and the words from it to the end of its nest.
    uint32_t end = s->position;
    uint64_t remainingAtEnd = saved.nestRemaining[level];
    for (;;) {
        const uint32_t firstChild = saved.nestStart[level - 1] + 2;
        if (firstChild <= end && remainingAtEnd + (end - firstChild) <= UINT32_MAX) {
            s->nestLevel = level;
            s->searchEnd[level] = end;
            s->nestRemaining[level] = uint32_t(remainingAtEnd + (end - firstChild));
            s->position = firstChild;
            while (s->position < end && s->nestLevel == level) {
                if (gpmf_key(s) == key)
                    return kGpmfOk;
                if (gpmf_next(s, false) != kGpmfOk)
                    break;
            }
        }
        if (!recurse || level - 1 == 0)
            break;
        // The enclosing nest, up to the item that opened this one.
        end = saved.nestStart[level - 1];
        Item opener;
        if (!item_at(saved, end, &opener))
            break;
        remainingAtEnd = uint64_t(saved.nestRemaining[level - 1]) + opener.words_padded();
        --level;
    }
    *s = saved;
    return kGpmfNotFound;
}

uint32_t gpmf_key(const GpmfState *s)
{
    if (!s || !s->buffer || s->position >= s->bufferWords)
        return 0;
    return qFromBigEndian<quint32>(s->buffer + uint64_t(s->position) * 4);
}

char gpmf_type(const GpmfState *s)
{
    Item item;
    return current_item(s, &item) ? item.type : char(0);
}

uint32_t gpmf_repeat(const GpmfState *s)
{
    Item item;
    return current_item(s, &item) ? item.repeat : 0;
}

uint32_t gpmf_struct_size(const GpmfState *s)
{
    Item item;
    if (!current_item(s, &item) || !fits_nest(*s, item.words_padded()))
        return 0;
    return item.structSize;
}

uint32_t gpmf_elements_in_struct(const GpmfState *s)
{
    Item item;
    if (!current_item(s, &item) || item.type == 0)
        return 0;
    if (item.type == '?') {
        char text[kMaxTypeChars + 1];
        uint32_t n = 0;
        return stream_type_text(*s, false, text, &n) ? n : 0;
    }
    const uint32_t size = gpmf_type_size(item.type);
    const uint32_t structSize = fits_nest(*s, item.words_padded()) ? item.structSize : 0;
    return size ? structSize / size : 0;
}

const uint8_t *gpmf_raw_data(const GpmfState *s)
{
    Item item;
    if (!current_item(s, &item) || !data_in_buffer(*s, item))
        return nullptr;
    return data_of(*s);
}

uint32_t gpmf_type_size(char type)
{
    switch (type) {
    case 'b':
    case 'B':
    case 'c': return 1;
    case 's':
    case 'S': return 2;
    case 'f':
    case 'F':
    case 'l':
    case 'L':
    case 'q': return 4;
    case 'd':
    case 'j':
    case 'J':
    case 'Q': return 8;
    case 'G':
    case 'U': return 16;
    default: return 0;
    }
}

uint32_t gpmf_complex_type_size(const char *text, size_t length)
{
    if (!text)
        return 0;
    char expanded[kMaxTypeChars + 1];
    const char *chars = text;
    uint64_t n = length;
    if (std::memchr(text, '[', length)) {
        uint32_t m = 0;
        if (!expand_type_text(reinterpret_cast<const uint8_t *>(text), length, expanded, &m))
            return 0;
        chars = expanded;
        n = m;
    }
    uint64_t size = 0;
    for (uint64_t i = 0; i < n; ++i) {
        const uint32_t s = gpmf_type_size(chars[i]);
        if (s == 0)
            return 0;
        size += s;
    }
    return size > UINT32_MAX ? 0 : uint32_t(size);
}

int gpmf_formatted_data(const GpmfState *s, void *out, size_t outBytes, uint32_t first, uint32_t count)
{
    if (!s || !s->buffer || !out)
        return kGpmfBadArgument;
    Item item;
    const int range = check_sample_range(s, &item, first, count, kGpmfBadStructure);
    if (range != kGpmfOk)
        return range;
    if (uint64_t(count) * item.structSize > outBytes)
        return kGpmfBadArgument;
    SampleLayout layout;
    const int status = sample_layout(*s, item, true, &layout);
    if (status != kGpmfOk)
        return status;
    if (count == 0)
        return kGpmfOk;

    uint8_t *o = static_cast<uint8_t *>(out);
    const uint64_t bytes = uint64_t(count) * item.structSize;
    std::memcpy(o, data_of(*s) + uint64_t(first) * item.structSize, size_t(bytes));
    for (uint64_t j = 0; j < count; ++j) {
        uint8_t *sample = o + j * item.structSize;
        uint32_t offset = 0;
        for (uint32_t k = 0; k < layout.count; ++k) {
            const uint32_t size = layout.sizes[k];
            uint8_t *e = sample + offset;
            if (layout.types[k] != 'F') {
                if (size == 2)
                    qToUnaligned(qFromBigEndian<quint16>(e), e);
                else if (size == 4)
                    qToUnaligned(qFromBigEndian<quint32>(e), e);
                else if (size == 8)
                    qToUnaligned(qFromBigEndian<quint64>(e), e);
            }
            offset += size;
        }
    }
    return kGpmfOk;
}

int gpmf_scaled_data(const GpmfState *s, void *out, size_t outBytes, uint32_t first, uint32_t count, char outputType)
{
    Item item;
    SampleLayout layout;
    const int status = scaled_layout(s, out, first, count, &item, &layout);
    if (status != kGpmfOk)
        return status;
    const uint32_t outSize = gpmf_type_size(outputType);
    if (uint64_t(outSize) * count * layout.count > outBytes)
        return kGpmfBadArgument;
    if (outputType == 0 || !std::strchr("BLSbdfls", outputType))
        return kGpmfUnsupportedType;
    Picked all;
    for (uint32_t k = 0; k < layout.count; ++k)
        all.index[all.count++] = k;
    Number scales[256];
    const int scaled = picked_scales(*s, layout, all, scales);
    if (scaled != kGpmfOk)
        return scaled;

    const uint8_t *data = data_of(*s);
    uint8_t *o = static_cast<uint8_t *>(out);
    switch (outputType) {
    case 'd': return store_scaled<double>(data, item, layout, all, first, count, scales, o);
    case 'f': return store_scaled<float>(data, item, layout, all, first, count, scales, o);
    case 'b': return store_scaled<int8_t>(data, item, layout, all, first, count, scales, o);
    case 'B': return store_scaled<uint8_t>(data, item, layout, all, first, count, scales, o);
    case 's': return store_scaled<int16_t>(data, item, layout, all, first, count, scales, o);
    case 'S': return store_scaled<uint16_t>(data, item, layout, all, first, count, scales, o);
    case 'l': return store_scaled<int32_t>(data, item, layout, all, first, count, scales, o);
    case 'L': return store_scaled<uint32_t>(data, item, layout, all, first, count, scales, o);
    default: return kGpmfUnsupportedType;
    }
}

int gpmf_scaled_elements(const GpmfState *s, double *out, size_t outValues, uint32_t first, uint32_t count,
                         const uint32_t *elements, uint32_t n)
{
    Item item;
    SampleLayout layout;
    const int status = scaled_layout(s, out, first, count, &item, &layout);
    if (status != kGpmfOk)
        return status;
    if (!elements || n > 256 || uint64_t(count) * n > outValues)
        return kGpmfBadArgument;
    Picked picked;
    for (uint32_t p = 0; p < n; ++p) {
        if (elements[p] >= layout.count)
            return kGpmfBadArgument;
        picked.index[picked.count++] = elements[p];
    }
    Number scales[256];
    const int scaled = picked_scales(*s, layout, picked, scales);
    if (scaled != kGpmfOk)
        return scaled;
    return store_scaled<double>(data_of(*s), item, layout, picked, first, count, scales,
                                reinterpret_cast<uint8_t *>(out));
}
