/*
 * Builds the slow lines by stretching sentence heads with the digit 1, then fills a log with short
 * ones up to a byte limit.
 */
#include "hostile_nmea.h"

#include "side_file_lines.h"

namespace {

QByteArray padded(QByteArray head, int length)
{
    // A head already longer than length is kept whole.
    if (head.size() < length)
        head.append(QByteArray(length - head.size(), '1'));
    return head;
}

} // namespace

QVector<QByteArray> hostile_nmea_lines(int length)
{
    return {
        padded("$GNRMC,123456.00,A,4807.038,N,01131.000,W,022.4,", length),
        padded("$GPRMC,123456.00,A,", length),
        padded("$GSENSOR,", length),
        padded("$GPGGA,123456.00,4807.038,N,01131.000,W,1,08,0.9,", length),
    };
}

QByteArray hostile_nmea_log(int bytes, int lineBytes)
{
    QByteArray log;
    for (const QByteArray &line : hostile_nmea_lines(lineBytes < 0 ? kMaxSideFileLineBytes : lineBytes))
        log += line + '\n';
    const QByteArray shortLine = "$GPRMC,123456.00,A,4807.038,N,01131.000,W,022.4," + QByteArray(40, '1') + "x\n";
    // Only the short lines obey the limit; the long ones are in the log even when they exceed
    // bytes.
    while (log.size() + shortLine.size() <= bytes)
        log += shortLine;
    return log;
}
