#include "geoid.h"

#include "program_paths.h"

#include <GeographicLib/Geoid.hpp>

#include <QDir>
#include <QFile>
#include <QMutex>
#include <QMutexLocker>

#include <cmath>
#include <exception>
#include <memory>

const QString geoidModelName = QStringLiteral("egm96-15");
const QString geoidFileName = geoidModelName + QStringLiteral(".pgm");
QString geoidDir;
bool geoidAvailable = false;

namespace {

// Opening the grid reads and checks its header, so one object serves the whole run instead of
// one per point. GeographicLib's non-thread-safe Geoid keeps a file position and a cell cache,
// hence the lock: readers may run on worker threads.
QMutex geoidMutex;
std::unique_ptr<GeographicLib::Geoid> geoidModel;

} // namespace

QString geoid_data_path(const QString &resourcesDir)
{
    const QString base = resourcesDir.isEmpty() ? resources_path() : resourcesDir;
    return base + QDir::separator() + QStringLiteral("geoid") + QDir::separator();
}

void init_geoid(const QString &resourcesDir)
{
    QMutexLocker lock(&geoidMutex);
    geoidDir = geoid_data_path(resourcesDir);
    geoidAvailable = file_exists(geoidDir + geoidFileName);
    geoidModel.reset(); // the folder may have changed
}

int geoid_separation(double *correction, double lat, double lon)
{
    *correction = 0.0;
    if (!std::isfinite(lat) || !std::isfinite(lon) || std::fabs(lat) > 90.0)
        return 0;

    QMutexLocker lock(&geoidMutex);
    if (!geoidAvailable)
        return 0;
    try {
        if (!geoidModel)
            geoidModel = std::make_unique<GeographicLib::Geoid>(geoidModelName.toStdString(),
                                                                QFile::encodeName(geoidDir).toStdString(),
                                                                /*cubic=*/true, /*threadsafe=*/false);
        const double n = (*geoidModel)(lat, lon);
        if (!std::isfinite(n))
            return 0;
        *correction = 0.0 - n;
        return 1;
    } catch (const std::exception &) {
        // A failed read leaves the stream in an error state; start afresh next time.
        geoidModel.reset();
        return 0;
    }
}
