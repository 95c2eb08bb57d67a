#include "private_temp.h"

#include <QDir>
#include <QTemporaryDir>

#include <memory>

namespace {
std::unique_ptr<QTemporaryDir> &private_dir()
{
    // Destroyed at exit, which removes the folder and everything in it.
    static std::unique_ptr<QTemporaryDir> dir;
    return dir;
}
} // namespace

QString private_temp_path()
{
    auto &dir = private_dir();
    if (!dir) {
        // QTemporaryDir creates the folder with owner-only permissions.
        dir = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/korvane-XXXXXX"));
    }
    if (!dir->isValid())
        return QString();
    return dir->path();
}

QString private_temp_file(const QString &name)
{
    const QString folder = private_temp_path();
    if (folder.isEmpty())
        return QString();
    return folder + QLatin1Char('/') + name;
}
