#include "new_file.h"

#include <QFile>
#include <QFileInfo>

namespace {
// Far more than one folder holds of one name; a bound all the same, so that a folder that
// refuses every new file for another reason never keeps the loop going.
constexpr int kMaxNumber = 100000;
// The longest file name of the usual file systems, in bytes, and the most that numbered_path
// adds to one: " (100000)".
constexpr int kMaxNameBytes = 255;
constexpr int kNumberBytes = 9;
} // namespace

QString numbered_path(const QString &path, int n)
{
    if (n < 2)
        return path;
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    const int dot = path.lastIndexOf(QLatin1Char('.'));
    // A leading dot names a hidden file, not an extension.
    const bool extension = dot > slash + 1;
    const QString number = QStringLiteral(" (%1)").arg(n);
    return extension ? path.left(dot) + number + path.mid(dot) : path + number;
}

QString partial_output_path(const QString &output)
{
    const QFileInfo info(output);
    const QString suffix = info.suffix().isEmpty() ? QString() : QStringLiteral(".") + info.suffix();
    QString base = info.completeBaseName();
    // A name as long as a file system takes (255 bytes) must still leave room for the dot,
    // ".partial" and a number: the base is cut, never in the middle of a character.
    const auto bytes = [&suffix](const QString &b) {
        return 1 + QFile::encodeName(b).size() + int(sizeof ".partial") - 1 + QFile::encodeName(suffix).size();
    };
    while (!base.isEmpty() && bytes(base) > kMaxNameBytes - kNumberBytes) {
        base.chop(1);
        if (!base.isEmpty() && base.at(base.size() - 1).isHighSurrogate())
            base.chop(1);
    }
    return info.absolutePath() + QStringLiteral("/.") + base + QStringLiteral(".partial") + suffix;
}

QString create_new_file(const QString &path, QFile *file)
{
    for (int n = 1; n <= kMaxNumber; ++n) {
        const QString candidate = numbered_path(path, n);
        file->setFileName(candidate);
        // NewOnly is O_EXCL: it fails, rather than opening, when the name exists.
        if (file->open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return candidate;
        if (!QFileInfo::exists(candidate) && !QFileInfo(candidate).isSymLink())
            return QString(); // not a taken name: the folder refuses new files
    }
    return QString();
}
