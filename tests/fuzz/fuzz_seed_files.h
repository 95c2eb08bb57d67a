#pragma once
// Seeds kept as files under seeds/<target>/ (hand-written documents are easier to read and
// edit as files than as strings in the target).

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <vector>

inline std::vector<QByteArray> fuzz_seed_files(const char *target)
{
    std::vector<QByteArray> seeds;
    const QDir folder(QStringLiteral(KORVANE_FUZZ_SEEDS_DIR "/") + QLatin1String(target));
    for (const QString &name : folder.entryList(QDir::Files, QDir::Name)) {
        QFile file(folder.filePath(name));
        if (file.open(QIODevice::ReadOnly))
            seeds.push_back(file.readAll());
    }
    return seeds;
}
