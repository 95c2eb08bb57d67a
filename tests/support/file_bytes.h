#pragma once
// What a test wrote or the program wrote, read back whole.

#include <QByteArray>
#include <QString>

// The whole file; empty when it cannot be read.
QByteArray file_bytes(const QString &path);
