/*
 * Reads a file whole; a failed open gives an empty array.
 */
#include "file_bytes.h"

#include <QFile>

QByteArray file_bytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
