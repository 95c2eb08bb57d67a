#include "screenshot_name.h"

#include "playback_clock.h"

#include <QDir>


QString screenshot_file_name(const QString &videoFileName, double lat, double lon, qint64 recordingMs, bool jpeg)
{
    const qint64 minutes = recordingMs / 60000;
    const double seconds = double(recordingMs - minutes * 60000) / 1000.0;
    // QString::number writes a point whatever the locale: the name is read back.
    const QString numbersText = QStringLiteral("_%1,%2@%3m%4s.%5")
                                    .arg(QString::number(lat, 'f', 6), QString::number(lon, 'f', 6),
                                         QString::number(minutes), QString::number(seconds, 'f', 2),
                                         jpeg ? QStringLiteral("jpg") : QStringLiteral("png"));
    return QString::fromLatin1(videoFileName.toLatin1()) + numbersText;
}

QString join_folder(const QString &folder, const QString &name)
{
    if (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QDir::separator()))
        return folder + name;
    return folder + QDir::separator() + name;
}

void screenshot_position(int block, const QDateTime &moment, double *lat, double *lon)
{
    const SampleLookup found = find_gps_sample(block, gps_search_key(moment), GpsSample());
    *lat = found.found ? found.sample.lat : 0.0;
    *lon = found.found ? found.sample.lon : 0.0;
}
