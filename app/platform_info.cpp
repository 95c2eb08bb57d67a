/*
 * Answers screen-scale and processor queries, keeping no state between calls.
 */
#include "platform_info.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSysInfo>

float max_screen_scale_factor()
{
    // Screens exist only once a QGuiApplication does; a console run has none.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return 1.0f;
    // The 1.0 start is the floor: ratios 1.25 and 2.0 give 2.0.
    qreal largest = 1.0;
    for (const QScreen *screen : QGuiApplication::screens())
        largest = qMax(largest, screen->devicePixelRatio());
    return float(largest);
}

bool is_arm64_build()
{
    // The architecture Qt was compiled for, not the one it runs on.
    const QString arch = QSysInfo::buildCpuArchitecture();
    return arch.contains(QLatin1String("arm64")) || arch == QLatin1String("aarch64");
}

int is_translated_process()
{
    return 0;
}
