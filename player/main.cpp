#include "configuration.h"
#include "mainwindow.h"
#include "private_temp.h"
#include "startup_environment.h"
#include "translations.h"

#include <QApplication>
#include <QTranslator>

#include <unistd.h>

int main(int argc, char *argv[])
{
    // These names select the settings store and the per-user cache folder.
    QCoreApplication::setApplicationName(QString::fromLatin1(kSettingsApplication));
    QCoreApplication::setOrganizationName(QString::fromLatin1(kSettingsOrganization));
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling, true);
    // The map's web engine refuses to start its sandbox for root and would end the program;
    // run as root (a kiosk, a container), the map runs without it.
    if (geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    prefer_software_rendering();
    QApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    // Runs that crashed or were killed left their private folders behind.
    remove_stale_private_folders();

    QTranslator qtTranslator;
    QTranslator appTranslator;
    load_translations(qtTranslator, appTranslator);

    {
        MainWindow window;
        window.apply_saved_av_settings(&window);
        window.process_command_line(arguments);
        window.show();
        app.exec();
    }
    return 0;
}
