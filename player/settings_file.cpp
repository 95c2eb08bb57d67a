#include "settings_file.h"

#include "configuration.h"

#include <QDir>
#include <QStandardPaths>

const QString settingsFileSuffix = QStringLiteral("_settings.kvx");

const QStringList settingsFileKeys = {"revision",   "aspectMaintain", "invertMouseZoomDir",
                                      "mapType",    "sync_windows",   "speedUnits",
                                      "altUnits",   "tempUnits",      "timeZoneOffset",
                                      "clockBias",  "timeFormat",     "speedMin",
                                      "speedMax",   "speedTicks",     "distMin",
                                      "distMax",    "distTicks",      "bearingMin",
                                      "bearingMax", "bearingTicks",   "gforcesMin",
                                      "gforcesMax", "gforcesTicks",   "altMin",
                                      "altMax",     "altTicks",       "hdopMin",
                                      "hdopMax",    "hdopTicks",      "satsMin",
                                      "satsMax",    "satsTicks",      "muted",
                                      "volume",     "brightness",     "contrast"};

QString video_settings_file_path(bool useDefault, const QFileInfo &video)
{
    if (useDefault)
        return QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
            .filePath(QStringLiteral("default") + settingsFileSuffix);
    return QDir(video.absolutePath()).filePath(video.completeBaseName() + settingsFileSuffix);
}

QByteArray video_settings_text(const Configuration &c)
{
    QString text;
    const auto line = [&text](int key, const QString &value) {
        text += settingsFileKeys.at(key) + QLatin1Char(' ') + value + QLatin1Char('\n');
    };
    const auto number = [](double v) { return QString::number(v, 'f', 1); };
    line(0, QStringLiteral("1"));
    line(1, boolNames.value(c.aspectMaintain ? 1 : 0));
    line(2, boolNames.value(c.invertMouseZoomDir ? 1 : 0));
    line(5, speedUnitNames.value(c.outUnits));
    line(6, smallUnitNames.value(c.altUnits));
    line(7, tempUnitNames.value(c.tempUnits));
    line(8, QString::number(c.timeBias));
    line(9, QString::number(c.clockBias));
    line(10, timeFormatNames.value(c.timeFormat));
    for (int kind = 0; kind < kGraphKindCount; ++kind) {
        const int key = 11 + 3 * kind;
        line(key, number(c.graphMin[kind]));
        line(key + 1, number(c.graphMax[kind]));
        line(key + 2, QString::number(c.graphTicks[kind]));
    }
    line(32, boolNames.value(c.muted ? 1 : 0));
    line(33, number(c.volume));
    return text.toUtf8();
}
