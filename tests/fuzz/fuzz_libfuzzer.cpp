// libFuzzer side of a fuzz target: with KORVANE_FUZZ_WRITE_SEEDS set to a folder, the target
// writes its seeds there as a starting corpus and ends.

#include "fuzz_target.h"

#include <QDir>
#include <QFile>

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    const QByteArray out = qgetenv("KORVANE_FUZZ_WRITE_SEEDS");
    if (out.isEmpty())
        return 0;
    const QDir dir(QString::fromLocal8Bit(out));
    QDir().mkpath(dir.path());
    int i = 0;
    for (const QByteArray &seed : fuzz_seeds()) {
        QFile f(dir.filePath(QStringLiteral("seed%1").arg(++i, 3, 10, QLatin1Char('0'))));
        if (f.open(QIODevice::WriteOnly))
            f.write(seed);
    }
    std::exit(0);
}
