// The ordinary build's runner of a fuzz target: every seed, every regression input of the
// target's folder, then the given number of deterministic mutations of them (bit flips, byte
// values at the edges, cuts, repeats and splices). A count, not a time, so that every run on
// every machine tries the same inputs: a fault is found on each run or on none. A fault shows
// as a crash, or under the sanitizers as their report, and fails the test.

#include "fuzz_target.h"

#include <QDir>
#include <QFile>

#include <cstdio>
#include <cstdlib>
#include <random>

namespace {

QByteArray mutate(const QByteArray &in, std::mt19937 &rng)
{
    QByteArray out = in;
    const auto pick = [&](int n) { return n <= 0 ? 0 : int(rng() % unsigned(n)); };
    const int rounds = 1 + pick(4);
    for (int r = 0; r < rounds; ++r) {
        switch (pick(6)) {
        case 0:
            if (!out.isEmpty())
                out[pick(out.size())] = char(out[pick(out.size())] ^ char(1u << pick(8)));
            break;
        case 1: {
            static const uchar edges[] = {0x00, 0x01, 0x7F, 0x80, 0xFF, 0xFE};
            if (!out.isEmpty())
                out[pick(out.size())] = char(edges[pick(6)]);
            break;
        }
        case 2: out.truncate(pick(out.size() + 1)); break;
        case 3:
            if (!out.isEmpty()) {
                const int at = pick(out.size());
                out.insert(at, out.mid(at, 1 + pick(16)));
            }
            break;
        case 4:
            if (out.size() >= 4) {
                const int at = pick(out.size() - 3);
                for (int i = 0; i < 4; ++i)
                    out[at + i] = char(pick(2) ? 0xFF : 0x00);
            }
            break;
        default:
            if (!out.isEmpty())
                out.remove(pick(out.size()), 1 + pick(8));
            break;
        }
    }
    return out;
}

} // namespace

int main(int argc, char **argv)
{
    const long mutations = argc > 1 ? std::atol(argv[1]) : 10000;
    std::vector<QByteArray> inputs = fuzz_seeds();
    for (int a = 2; a < argc; ++a) {
        const QDir dir(QString::fromLocal8Bit(argv[a]));
        for (const QString &name : dir.entryList(QDir::Files, QDir::Name)) {
            QFile f(dir.filePath(name));
            if (f.open(QIODevice::ReadOnly))
                inputs.push_back(f.readAll());
        }
    }
    for (const QByteArray &in : inputs)
        fuzz_one(in);
    std::mt19937 rng(12345);
    long runs = long(inputs.size());
    for (long m = 0; m < mutations && !inputs.empty(); ++m) {
        QByteArray in = inputs[rng() % inputs.size()];
        if (rng() % 8 == 0) // splice two inputs
            in = in.left(int(rng() % unsigned(in.size() + 1))) + inputs[rng() % inputs.size()].mid(int(rng() % 64));
        fuzz_one(mutate(in, rng));
        ++runs;
    }
    std::printf("runs=%ld seeds=%zu\n", runs, inputs.size());
    return 0;
}
