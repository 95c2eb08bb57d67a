/*
 * Takes parameters off the front of an input, encodes them for seeds in the same byte order, and
 * writes the remaining bytes to the process's input file.
 */
#include "fuzz_target.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

uint8_t FuzzInput::u8()
{
    // Past the end this gives 0 and the position stays, so short inputs still yield parameters.
    return pos_ < bytes_.size() ? uint8_t(bytes_.at(pos_++)) : 0;
}

uint32_t FuzzInput::u32()
{
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v = (v << 8) | u8();
    return v;
}

QByteArray FuzzInput::short_text()
{
    const int len = 1 + u8() % 16;
    const QByteArray text = bytes_.mid(pos_, len);
    pos_ += text.size();
    return text;
}

QByteArray fuzz_u8(uint8_t v)
{
    return QByteArray(1, char(v));
}

QByteArray fuzz_u32(uint32_t v)
{
    char b[4];
    qToBigEndian<quint32>(v, b);
    return QByteArray(b, 4);
}

QString fuzz_file(const QByteArray &bytes, int64_t startAt, int64_t minSize, const QString &name)
{
    static QTemporaryDir dir;
    const QString path = dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return path;
    // Sized before writing: 10 bytes with minSize 1000000 still give a 1000000-byte file.
    f.resize(qMax<int64_t>(minSize, startAt + bytes.size()));
    f.seek(startAt);
    f.write(bytes);
    return path;
}
