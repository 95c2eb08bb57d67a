/*
 * Starts Qt, loads translations, then runs one main window until the event loop ends.
 */
#include "mainwindow.h"
#include "translations.h"

#include <QApplication>
#include <QTranslator>

int main(int argc, char *argv[])
{
    QCoreApplication::setApplicationName(QStringLiteral("Korvane"));
    QCoreApplication::setOrganizationName(QStringLiteral("wendmarksw"));
    // Takes effect only when set before the QApplication is constructed.
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling, true);
    QApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();

    QTranslator qtTranslator;
    QTranslator appTranslator;
    load_translations(qtTranslator, appTranslator);

    {
        // The block destroys the window while app and the translators still exist.
        MainWindow window;
        window.apply_saved_av_settings(&window);
        window.process_command_line(arguments);
        window.show();
        app.exec();
    }
    return 0;
}
