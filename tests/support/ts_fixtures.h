#pragma once
// MPEG transport streams as the dashcams of the TS reader write them: 188-byte packets of a
// video and a table PID, with one GPS record per packet of PID 0x0300 in the layout of the
// camera type (BLUESKYSEA_B4K_TS .. INNOVV_K2_TS; BLUESKYSEA_B4K_TS spreads its record over the
// GPS packet and the next).

#include <QByteArray>
#include <QDateTime>
#include <QPair>
#include <QVector>

#include <cstdint>

// One fix as the camera writes it.
struct TsRecord {
    QDateTime utc;        // the record's date and time (INNOVV_K5_TS writes none)
    float latDdmm = 0.0f; // ddmm.mmmm
    char latLetter = 'N';
    float lonDdmm = 0.0f; // dddmm.mmmm
    char lonLetter = 'E';
    float knots = 0.0f;
};

// A packet: sync byte, the flags and PID (payload unit start and priority as given), header
// byte 3 (adaptation field control in bits 4-5, the continuity counter below), then body from
// byte 4 on, padded with 0xFF to 188 bytes (cut there when longer).
QByteArray ts_packet(uint16_t pid, bool unitStart, uint8_t byte3, const QByteArray &body, bool priority = false);
// A packet of the video PID whose payload holds sync bytes (0x47) and the GPS PID's header
// bytes, so a reader that searched for them instead of walking would go wrong.
QByteArray ts_video_packet(int k);
// A packet of the video PID (no unit start) whose payload is coded picture data: bytes that
// look random, the same for the same k.
QByteArray ts_coded_frame_packet(int k);
// The GPS packet of the camera type with the record (payload only, counter 0); for
// BLUESKYSEA_B4K_TS the GPS packet and the packet after it, 376 bytes.
QByteArray ts_gps_packets(int cameraType, const TsRecord &record);
// The program tables of a stream, each section in a packet of its own with its CRC: the
// association table (PID 0) naming program 1's map at mapPid, and that map listing streams as
// (stream type, PID) pairs (0x1B H.264, 0x0F AAC, 0x06 private data, ...).
using TsStreams = QVector<QPair<uint8_t, uint16_t>>;
// The descriptor loops of a map, written as given: the program's, after the PCR PID, and each
// stream's, after its PID (none by default).
struct TsDescriptors {
    QByteArray program;
    QByteArray stream;
};
QByteArray ts_program_tables(uint16_t mapPid, const TsStreams &streams, const TsDescriptors &descriptors = {});
// A stream: per record, `between` video packets (and a table packet now and then), then the
// record's packets; ends with `between` video packets.
QByteArray ts_stream(int cameraType, const QVector<TsRecord> &records, int between = 3);
// count records one second apart from start, latitude 4807.0 + 0.01 k "N", longitude 1131.0
// "W", 10 + (k mod 500) knots (no record faster than any vehicle).
QVector<TsRecord> ts_records(const QDateTime &start, int count);
