/*
 * Builds NMEA sentences for tests: nmea_sentence frames a body and appends its checksum, and
 * with_nmea_checksum strips an existing sentence down to its body and frames it again the same
 * way.
 */
#include "nmea_fixtures.h"

#include <QDateTime>
#include <QLocale>

QByteArray nmea_sentence(const QByteArray &body)
{
    quint8 sum = 0;
    for (char c : body)
        sum ^= quint8(c);
    return '$' + body + '*' + QByteArray::number(sum, 16).rightJustified(2, '0').toUpper();
}

QByteArray with_nmea_checksum(const QByteArray &sentence)
{
    const int from = sentence.startsWith('$') ? 1 : 0;
    const int star = sentence.indexOf('*');
    if (star < 0)
        return nmea_sentence(sentence.mid(from));
    // Skips the star and two old digits, so a trailing line end survives.
    return nmea_sentence(sentence.mid(from, star - from)) + sentence.mid(star + 3);
}

QByteArray rmc_body_at(const QDateTime &utc)
{
    const QLocale c = QLocale::c();
    return "GPRMC," + c.toString(utc, QStringLiteral("hhmmss")).toLatin1() + ".00,A,4807.038,N,01131.000,W,022.4,,"
           + c.toString(utc, QStringLiteral("ddMMyy")).toLatin1() + ",,";
}
