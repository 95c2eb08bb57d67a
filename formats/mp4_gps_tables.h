#pragma once
// The tables that tell camera readers where their GPS records lie inside a video: the "gps "
// table of "moov" that lists "free" boxes tagged "GPS ", the "gps " and "stco" offset tables
// near the end of the file, the box marked 01 F0 "gps " 00 00, the chunk offsets of the
// "DashCam MetaData" track, and the top-level "IDIT" box. Counts, sizes and offsets in the
// files are big-endian; 32-bit offsets are unsigned.
//
// Every table reader stores at most capacity entries and returns the number stored: 0 when
// the file cannot be opened, the table is not found, its count is below 1 or a read comes
// short. A damaged file thus gives "no records", never a negative count or a read beyond the
// caller's array.

#include <QString>
#include <QVector>

#include <cstdint>

class QFile;

struct BoxHeader {
    int64_t size = 0;   // the whole box, header included; 0: "to the end of the file"
    int64_t header = 8; // 16 for the 64-bit form
    char type[4] = {};
};

enum class HeaderRead { Ok, Short, Bad };

// A box header: big-endian u32 size and the type; a size word of 1 is followed by the 64-bit
// size (every "mdat" over 4 GiB has that form). A header cut short by the end of the file is
// Short; a size below the header's own length (other than 0) or beyond the 64-bit offsets a
// file can have is Bad.
HeaderRead read_box_header(QFile &file, int64_t pos, BoxHeader *box);
// The same from the bytes of a header already read: available of them (8, or 16 for the 64-bit
// form) from the box at pos.
HeaderRead parse_box_header(const unsigned char *bytes, int64_t available, int64_t pos, BoxHeader *box);

// The file's first box has the MP4 layout: a header that reads and one of the types that open
// an MP4 or QuickTime file ("ftyp", "moov", "mdat", "free", "skip", "wide", "pnot"). Another
// container (a RIFF/AVI file, a transport stream) has none.
bool begins_with_mp4_box(QFile &file);

// The top-level boxes, walked from the start of the file, all end inside it: false when one of
// them (or its header) runs past the end, as the movie data of a recording cut off by a power
// loss does. A size of 0 ("to the end of the file") or a damaged header ends the walk: the
// boxes before it fit.
bool top_level_boxes_fit(QFile &file);

// The first type found by find_string_in_file from the start with limit, taken only when it is
// the type of an MP4 box: the big-endian size just before it (the 64-bit form read too; never
// 0) leaves at least bytesFromType bytes from the type on inside the box, the box ends inside
// the file, and the file begins with an MP4 box. The offset of the type's first character; 0
// otherwise, so an AVI's "JUNK" chunk (its size follows its type, little-endian) is none.
uint64_t find_mp4_box_near_start(const QString &path, const QByteArray &type, uint64_t limit, int64_t bytesFromType);

// Walks the top-level boxes to "moov" and its children to each "gps " table, whose 8-byte
// entries (offset, size) start 16 bytes into it; appends to list every listed offset whose
// box is "free" with the tag "GPS ", in table order (list is never cleared). With firstOnly
// it returns 1 at the first such box; otherwise the number appended, at most
// kMaxGatheredRecords (one more than a block holds, to tell a reader that a video holds more).
// 0 when the file cannot be opened. Sizes in the 64-bit form (size word 1) are read. Stray bytes
// after the last box, a box that runs past the end of the file, a size of 0 or one below the
// box's header end the walk at its level; the boxes listed until then stand.
int index_mp4_gps_boxes(const QString &path, QVector<int64_t> &list, bool firstOnly);

// The "gps" index in the last 5000 bytes: count at +8, then (offset, unused) pairs.
int read_gps_index_tail(const QString &path, uint64_t *table, int capacity);
// The "stco" table in the last 3000 bytes (each offset + 65,540), else the "gps " table in the
// last 7800 bytes (each offset + 4; the sizes dropped).
int read_stco_or_gps_table(const QString &path, uint64_t *table, int capacity);
// The "gps " table in the last 300,000 bytes: (offset, size) pairs, the offsets stored.
int read_gps_box_table(const QString &path, uint64_t *table, int capacity);
// The box marked by 01 F0 "gps " 00 00 in the first 1,000,000 bytes of the first-channel
// video of block blockIndex: count at +10, then (offset, unused) pairs.
int read_gpsdata_box(int blockIndex, uint64_t *table, int capacity);
// The chunk offsets of the "stco" that follows the second "DashCam MetaData" of the file.
int read_metadata_stco_table(const QString &path, uint32_t *table, int capacity);

// When the top-level boxes begin "ftyp", "skip", "mdat", "moov" and the next one is "IDIT",
// the offset just after that type (the start of its payload); 0 otherwise. Sizes in the 64-bit
// form are read.
uint64_t find_idit_box(const QString &path);
// The same whatever the types of the first four boxes.
uint64_t find_idit_after_any_four_boxes(const QString &path);
