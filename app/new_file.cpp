#include "new_file.h"

#include <QFile>
#include <QFileInfo>

namespace {
// Far more than one folder holds of one name; a bound all the same, so that a folder that
// refuses every new file for another reason never keeps the loop going.
constexpr int kMaxNumber = 100000;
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
    const QString suffix = info.suffix();
    return info.absolutePath() + QStringLiteral("/.") + info.completeBaseName()
           + QStringLiteral(".partial") + (suffix.isEmpty() ? QString() : QStringLiteral(".") + suffix);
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
