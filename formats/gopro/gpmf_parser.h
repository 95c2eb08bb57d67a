#pragma once
// A stepping parser of GoPro's GPMF telemetry (the key-length-value format that GoPro
// publishes in its gpmf-parser repository) over one payload in the caller's buffer. It never
// allocates or copies the payload: a GpmfState holds the position and the nest bookkeeping and
// may be copied freely to remember and restore a place.
//
// An item: a four-character key, a type character (0 for a nest of items), a structure size
// (bytes per sample, u8) and a repeat (samples, big-endian u16), then structure size x repeat
// bytes of big-endian data padded to a multiple of four. Positions count 32-bit words from the
// start of the buffer. Every operation checks the item's size against its nest and the buffer
// before it reads a byte of it, so a payload cut anywhere or sized to lie gives a status, never
// a read outside the buffer.

#include <cstddef>
#include <cstdint>

// Operation results.
enum GpmfStatus : int {
    kGpmfOk = 0,
    kGpmfBadArgument = 1,     // no state or buffer, a range or output that does not fit
    kGpmfBadStructure = 2,    // an item overruns its nest, a bad key, nests too deep
    kGpmfBufferEnd = 3,       // no item after this one in the buffer
    kGpmfNotFound = 4,        // a search failed (the state is as it was)
    kGpmfLastItem = 5,        // stepping over the last item of its nest without recursion
    kGpmfUnsupportedType = 6, // a type that cannot be read, or a missing or inconsistent TYPE
    kGpmfBadScale = 8,        // SCAL does not give one usable value per element (or one for all)
};

constexpr int kGpmfMaxNestLevel = 16;

// A four-character code as one number, first character in the high byte.
constexpr uint32_t gpmf_fourcc(const char (&key)[5])
{
    return (uint32_t(uint8_t(key[0])) << 24) | (uint32_t(uint8_t(key[1])) << 16) | (uint32_t(uint8_t(key[2])) << 8)
           | uint32_t(uint8_t(key[3]));
}

struct GpmfState {
    const uint8_t *buffer = nullptr;
    uint32_t bufferWords = 0; // the byte size / 4, any remainder dropped
    uint32_t position = 0;    // word index of the current item
    uint32_t nestStart[kGpmfMaxNestLevel + 1] = {};
    // Words still unread in the nest at each level; 0 at level 0 means no DEVC is open.
    uint32_t nestRemaining[kGpmfMaxNestLevel + 1] = {};
    uint32_t searchEnd[kGpmfMaxNestLevel + 1] = {};
    uint32_t nestLevel = 0;
    uint32_t deviceCount = 0;
    uint32_t deviceId = 0;    // first word of the last DVID passed
    char deviceName[32] = {}; // text of the last DVNM passed, NUL-terminated
};

// Binds the state to size bytes at buffer, at its first item.
int gpmf_init(GpmfState *state, const void *buffer, size_t size);
int gpmf_reset_state(GpmfState *state);
int gpmf_copy_state(const GpmfState *source, GpmfState *destination);

// Steps to the next item: into nests when recurse is set, else over them. 0, or the status
// that stopped it (2, 3, 5); a failed step may leave the state advanced.
int gpmf_next(GpmfState *state, bool recurse);
// Steps on until an item with the key; 0 with the state on it, else 4 and the state unchanged.
int gpmf_find_next(GpmfState *state, uint32_t key, bool recurse);
// Looks back from the current item to the start of its nest (and with recurse through the
// enclosing nests) for the key: 0 with the state on it, else 4 and the state unchanged.
int gpmf_find_prev(GpmfState *state, uint32_t key, bool recurse);

// The current item's fields; 0 without a state or beyond the buffer.
uint32_t gpmf_key(const GpmfState *state);
char gpmf_type(const GpmfState *state);
uint32_t gpmf_repeat(const GpmfState *state);
// Bytes per sample; 0 when the item overruns its nest.
uint32_t gpmf_struct_size(const GpmfState *state);
// Elements per sample (from the TYPE item of its stream for a complex type '?'); 0 when they
// cannot be determined.
uint32_t gpmf_elements_in_struct(const GpmfState *state);
// The current item's payload (two words after its header); null when it lies outside the buffer.
const uint8_t *gpmf_raw_data(const GpmfState *state);

// Bytes of one element of the type character; 0 for a nest, a complex type or an unknown one.
uint32_t gpmf_type_size(char type);
// Bytes per sample of a complex type text after its "[n]" repeats are expanded; 0 when a
// character has no size or the expansion exceeds 63 characters.
uint32_t gpmf_complex_type_size(const char *text, size_t length);

// Copies count samples from sample first of the current item into out (outBytes long), each
// element in host byte order.
int gpmf_formatted_data(const GpmfState *state, void *out, size_t outBytes, uint32_t first, uint32_t count);
// Copies count samples from sample first, every element converted to outputType (one of
// b B s S l L f d) and divided by its scale from the stream's SCAL item (1 without one).
// Non-finite quotients are stored as 0.
int gpmf_scaled_data(const GpmfState *state, void *out, size_t outBytes, uint32_t first, uint32_t count,
                     char outputType);
// The same as doubles for only the n elements listed (indices within a sample, in the order
// wanted): count samples from sample first, n values each, into out (outValues long). Only
// those elements are read and converted, so a reader that needs five elements of a wide
// sample pays for five. 1 also when an element index is not below the elements per sample.
int gpmf_scaled_elements(const GpmfState *state, double *out, size_t outValues, uint32_t first, uint32_t count,
                         const uint32_t *elements, uint32_t n);
