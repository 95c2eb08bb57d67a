#pragma once
// What a transport stream's own program tables say about its PIDs: the program association
// table (PID 0) names the PIDs of the program map tables, and each program map table lists
// the elementary streams with their stream types. A dashcam's GPS PID carries no audio or
// video; a stream whose tables declare that PID audio or video (any video remuxed with its
// streams from PID 0x0300 on) holds frames there, not records.

#include <bitset>
#include <cstdint>

class TsProgramTables
{
public:
    // Learns from one 188-byte packet: a table section that begins in this packet and ends in
    // it, with a matching CRC. Every other packet, and a section that runs on into the next
    // packet, teaches nothing.
    void read_packet(const char *packet);
    // The PID is declared as an audio or video stream by a program map table read so far.
    bool is_media_pid(uint16_t pid) const;

private:
    void read_association(const unsigned char *section, int length);
    void read_program_map(const unsigned char *section, int length);

    std::bitset<8192> mapPids_;
    std::bitset<8192> mediaPids_;
};

// The stream types of ISO/IEC 13818-1 (and its amendments) that carry audio or video.
bool is_media_stream_type(uint8_t streamType);
// The CRC-32 of MPEG-2 tables (polynomial 0x04C11DB7, start 0xFFFFFFFF, no reflection, no
// final inversion); a whole section including its CRC gives 0.
uint32_t mpeg_crc32(const unsigned char *bytes, int length);
