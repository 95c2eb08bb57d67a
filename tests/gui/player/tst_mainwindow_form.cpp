// The main window's form: actions, menus, toolbar, texts, stacking of the video area, keyboard
// focus and the images it names. The window's behaviour is connected by MainWindow, not by the form.

#include <QtTest>

#include <QAction>
#include <QDirIterator>
#include <QIcon>
#include <QImage>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QToolBar>

// The form lives with the main window; this path lets AUTOUIC of the test find player/mainwindow.ui.
#include "compiled_resources.h"
#include "ui_mainwindow.h"

class TestMainWindowForm : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void actions_data();
    void actions();
    void noShortcutIsAmbiguous();
    void syncTwinsDiffer();

    void menus_data();
    void menus();
    void menuBarOrder();
    void toolBarOrder();

    void widgetTexts_data();
    void widgetTexts();

    void videoAreaStacking();
    void keyboardFocus();

    void namedImagesLoad_data();
    void namedImagesLoad();
    void buttonImages();
    void everyResourceImageLoads();
    void styleSheetsParseCleanly();

private:
    template <typename T> T *child(const QString &name) const { return window->findChild<T *>(name); }
    // The entries of a menu or toolbar: object names, "-" for a separator, "menu:<name>" for a submenu.
    static QStringList entries(const QWidget *container);

    QMainWindow *window = nullptr;
    Ui_MainWindow ui;
};

namespace {

QStringList styleWarnings;

void collect_style_warnings(QtMsgType, const QMessageLogContext &, const QString &text)
{
    styleWarnings << text;
}

} // namespace

void TestMainWindowForm::initTestCase()
{
    register_compiled_resources();
    const QtMessageHandler previous = qInstallMessageHandler(collect_style_warnings);
    window = new QMainWindow;
    ui.setupUi(window);
    window->show();
    const bool exposed = QTest::qWaitForWindowExposed(window);
    for (QWidget *w : window->findChildren<QWidget *>())
        w->ensurePolished();
    qInstallMessageHandler(previous);
    QVERIFY(exposed);
    QCOMPARE(window->objectName(), QStringLiteral("MainWindow"));
    QCOMPARE(window->windowTitle(), QStringLiteral("Wendmark Software - Korvane"));
}

void TestMainWindowForm::cleanupTestCase()
{
    delete window;
}

QStringList TestMainWindowForm::entries(const QWidget *container)
{
    QStringList out;
    for (QAction *a : container->actions()) {
        if (a->isSeparator())
            out << QStringLiteral("-");
        else if (a->menu())
            out << QStringLiteral("menu:") + a->menu()->objectName();
        else
            out << a->objectName();
    }
    return out;
}

void TestMainWindowForm::actions_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shortcut");
    QTest::addColumn<QString>("icon");
    QTest::addColumn<QString>("toolTip"); // empty: none set, Qt derives one from the text
    QTest::addColumn<bool>("checkable");

    struct Row {
        const char *name, *text, *shortcut, *icon, *toolTip;
        bool checkable;
    };
    const Row rows[] = {
        {"openFolderAction", "Open Video Folder...", "Ctrl+O", "folder24.png", "", false},
        {"openFilesAction", "Open Video Files...", "Ctrl+Shift+O", "open_movies24.png", "", false},
        {"exportDataAction", "Data Browser...", "", "export_data24.png", "Data Browser", false},
        {"quitAction", "Quit", "", "", "", false},
        {"graphWindowAction", "Graph Window", "Ctrl+3", "", "", false},
        {"mapWindowAction", "Map Window", "Ctrl+4", "", "", false},
        {"controlCenterWindowAction", "Control Center Window", "Ctrl+5", "", "", false},
        {"bringToFrontAction", "Bring All To Front", "Ctrl+6", "", "", false},
        {"resetWindowsAction", "Reset All Window Positions", "Ctrl+7", "", "", false},
        {"cleanUpWindowsAction", "Clean Up", "Ctrl+8", "", "", false},
        {"toggleFullscreenAction", "Toggle Fullscreen", "Ctrl+F", "", "", false},
        {"arrangeWindowsAction", "Sync Window Movement", "Ctrl+0", "sync_unlock24.png", "", true},
        {"dashboardVerticalAction", "Vertical", "Ctrl+1", "", "", true},
        {"dashboardHorizontalAction", "Horizontal", "Ctrl+2", "", "", true},
        {"aboutAction", "About Korvane...", "", "", "", false},
        {"preferencesAction", "Preferences...", "", "settings24.png", "", false},
        {"manualAction", "User Manual...", "", "", "", false},
        {"shortcutsAction", "Shortcuts...", "", "", "", false},
        {"newVersionAction", "Check For New Version...", "", "", "", false},
        {"openFolderToolbarAction", "Open Video Folder", "", "folder24.png", "Open Video Folder", false},
        // Ctrl+O belongs to openFolderAction alone, so the key is never ambiguous.
        {"openMovieFilesToolbarAction", "Open Video Files", "", "open_movies24.png", "Open Video Files", false},
        {"exportDataToolbarAction", "exportData", "", "export_data24_2.png", "Data Browser...", false},
        {"exportImageToolbarAction", "exportImageToolbarAction", "", "export_jpg24_2.png", "Export to JPG File",
         false},
        {"exportMovToolbarAction", "exportMovToolbarAction", "", "export_mov24_2.png",
         "<html><head/><body><p>Export Clip to Video</p></body></html>", false},
        {"switchToolbarAction", "switchToolbarAction", "", "front24.png", "Switch Video Channel", false},
        {"mergeMoviesToolbarAction", "mergeMovies", "", "merge24.png", "Merge Multiple Videos into One Video", false},
        {"arrangeWindowsToolbarAction", "Sync Window Movement", "", "sync_unlock24.png",
         "Toggle \"Sync Window Movement\" option", false},
        {"audioEventsToolbarAction", "Audio Event Detection", "", "audio24_2.png", "Audio Event Detection", false},
        {"preferencesToolbarAction", "preferences", "", "preferences24.png", "Preferences", false},
        {"resetViewToolbarAction", "resetViewToolbarAction", "Ctrl+R", "expand24_2.png", "Recenter Movie", false},
        {"zoomIn_1_ToolbarAction", "zoomIn_1_ToolbarAction", "", "magnifying-glass-pos.png", "Zoom In Main Video",
         false},
        {"zoomOut_1_ToolbarAction", "zoomOut_1_ToolbarAction", "", "magnifying-glass-neg.png",
         "Zoom Out Main Video", false},
        {"zoomIn_2_ToolbarAction", "zoomIn_2_ToolbarAction", "", "magnifying-glass-2-pos.png", "Zoom In PiP Video",
         false},
        {"zoomOut_2_ToolbarAction", "zoomOut_2_ToolbarAction", "", "magnifying-glass-2-neg.png",
         "Zoom Out PiP Video", false},
    };
    for (const Row &r : rows) {
        QTest::newRow(r.name) << QString::fromUtf8(r.text) << QString::fromUtf8(r.shortcut)
                              << (*r.icon ? QStringLiteral(":/images/") + QString::fromUtf8(r.icon) : QString())
                              << QString::fromUtf8(r.toolTip) << r.checkable;
    }
}

void TestMainWindowForm::actions()
{
    QFETCH(QString, text);
    QFETCH(QString, shortcut);
    QFETCH(QString, icon);
    QFETCH(QString, toolTip);
    QFETCH(bool, checkable);

    QAction *action = child<QAction>(QString::fromUtf8(QTest::currentDataTag()));
    QVERIFY(action);
    QCOMPARE(action->parent(), window);
    QCOMPARE(action->text(), text);
    QCOMPARE(action->shortcut().toString(QKeySequence::PortableText), shortcut);
    if (!toolTip.isEmpty())
        QCOMPARE(action->toolTip(), toolTip);
    QCOMPARE(action->isCheckable(), checkable);
    if (icon.isEmpty()) {
        QVERIFY(action->icon().isNull());
    } else {
        // The action shows exactly the image it names: compare pixels at the image's own size.
        const QImage expected(icon);
        QVERIFY2(!expected.isNull(), qPrintable(icon));
        // Compared premultiplied, as a pixmap holds it: taking the alpha back out rounds
        // differently with the processor's vector instructions.
        QCOMPARE(
            action->icon().pixmap(expected.size()).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
            expected.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    }
}

void TestMainWindowForm::noShortcutIsAmbiguous()
{
    // Two enabled actions with one key sequence make Qt ignore the key altogether.
    QHash<QString, QString> owner;
    for (QAction *a : window->findChildren<QAction *>()) {
        const QString key = a->shortcut().toString(QKeySequence::PortableText);
        if (key.isEmpty())
            continue;
        QVERIFY2(!owner.contains(key), qPrintable(key + " on " + owner.value(key) + " and " + a->objectName()));
        owner.insert(key, a->objectName());
    }
    QCOMPARE(owner.value(QStringLiteral("Ctrl+O")), QStringLiteral("openFolderAction"));
}

void TestMainWindowForm::syncTwinsDiffer()
{
    QVERIFY(ui.arrangeWindowsAction->isCheckable());
    QVERIFY(!ui.arrangeWindowsToolbarAction->isCheckable());
    QVERIFY(ui.toolBar->actions().contains(ui.arrangeWindowsToolbarAction));
    QVERIFY(!ui.toolBar->actions().contains(ui.arrangeWindowsAction));
    QVERIFY(ui.menuWindow->actions().contains(ui.arrangeWindowsAction));
}

void TestMainWindowForm::menus_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("menuFile") << "File"
                              << QStringList{"openFolderAction", "openFilesAction", "-", "exportDataAction", "-",
                                             "quitAction"};
    QTest::newRow("menuEdit") << "Edit" << QStringList{};
    QTest::newRow("menuWindow") << "Window"
                                << QStringList{"menu:menuDashboard_Window", "graphWindowAction",
                                               "mapWindowAction",           "controlCenterWindowAction",
                                               "bringToFrontAction",        "resetWindowsAction",
                                               "cleanUpWindowsAction",      "-",
                                               "toggleFullscreenAction",    "-",
                                               "arrangeWindowsAction"};
    QTest::newRow("menuDashboard_Window")
        << "Dashboard Window" << QStringList{"dashboardVerticalAction", "dashboardHorizontalAction"};
    QTest::newRow("menuHelp") << "Help"
                              << QStringList{"aboutAction", "preferencesAction", "manualAction", "shortcutsAction",
                                             "-",           "newVersionAction"};
}

void TestMainWindowForm::menus()
{
    QFETCH(QString, title);
    QFETCH(QStringList, expected);
    QMenu *menu = child<QMenu>(QString::fromUtf8(QTest::currentDataTag()));
    QVERIFY(menu);
    QCOMPARE(menu->title(), title);
    QCOMPARE(entries(menu), expected);
}

void TestMainWindowForm::menuBarOrder()
{
    QCOMPARE(window->menuBar(), ui.menubar);
    // The Edit menu is there even though it has no entries.
    QCOMPARE(entries(ui.menubar),
             (QStringList{"menu:menuFile", "menu:menuEdit", "menu:menuWindow", "menu:menuHelp"}));
}

void TestMainWindowForm::toolBarOrder()
{
    QCOMPARE(window->toolBarArea(ui.toolBar), Qt::TopToolBarArea);
    QCOMPARE(ui.toolBar->windowTitle(), QStringLiteral("toolBar"));
    QCOMPARE(entries(ui.toolBar),
             (QStringList{"openFolderToolbarAction", "openMovieFilesToolbarAction", "exportDataToolbarAction",
                          "exportImageToolbarAction", "exportMovToolbarAction", "switchToolbarAction",
                          "mergeMoviesToolbarAction", "arrangeWindowsToolbarAction", "audioEventsToolbarAction",
                          "preferencesToolbarAction", "-", "resetViewToolbarAction", "zoomIn_1_ToolbarAction",
                          "zoomOut_1_ToolbarAction", "zoomIn_2_ToolbarAction", "zoomOut_2_ToolbarAction"}));
}

void TestMainWindowForm::widgetTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("toolTip");

    const char *rows[][3] = {
        {"dateLabel", "Korvane", ""},
        {"noGpsLoadedLabel", "NO GPS DATA LOADED", ""},
        {"jumpToLabelWin", "Jump To:", ""},
        {"jumpToLabelMac", "Jump To:", ""},
        {"resizeLabel", "Resizing...", ""},
        {"durationLabel", "1 min", ""},
        {"trackNumberLabel", "1 of 10", ""},
        {"fileNameLabel", "Movie name", ""},
        {"fileSizeLabel", "Movie info", ""},
        {"speedLabel", "", ""},
        {"backYFilesButton", "<< 10 files", ""},
        {"backXFilesButton", "< Previous", ""},
        {"instantReplayButton", "...", ""},
        {"pauseButton", "", ""},
        {"rate", "1x", "Playback rate"},
        {"forwardXFilesButton", "Next >", ""},
        {"forwardYFilesButton", "10 files >>", ""},
        {"geotagButton", "", "Create geotag at current position"},
        {"muteButtonMac", "", "Mute"},
        {"muteButtonWin", "", "Mute"},
        {"volumeSliderMac", "", "Volume"},
        {"volumeSliderWin", "", "Volume"},
        {"brightnessLabel", "B:", ""},
        {"brightnessSlider", "", "Brightness"},
        {"brightnessResetButton", "o", ""},
        {"contrastLabel", "C:", ""},
        {"contrastSlider", "", "Contrast"},
        {"contrastResetButton", "o", ""},
    };
    for (const auto &r : rows)
        QTest::newRow(r[0]) << QString::fromUtf8(r[1]) << QString::fromUtf8(r[2]);
}

void TestMainWindowForm::widgetTexts()
{
    QFETCH(QString, text);
    QFETCH(QString, toolTip);
    QWidget *w = child<QWidget>(QString::fromUtf8(QTest::currentDataTag()));
    QVERIFY(w);
    QCOMPARE(w->property("text").toString(), text);
    QCOMPARE(w->toolTip(), toolTip);
}

void TestMainWindowForm::videoAreaStacking()
{
    // Children are stacked in the order of the parent's child list, the last one on top.
    QList<QWidget *> stack;
    for (QObject *o : ui.widget->children()) {
        if (auto *w = qobject_cast<QWidget *>(o))
            stack << w;
    }
    QCOMPARE(stack, (QList<QWidget *>{ui.resizeLabel, ui.videoWidget, ui.videoWidget2}));
    QVERIFY(!ui.widget->layout());

    // Where all three overlap, the picture-in-picture video is the one that is hit.
    const QPoint overlap = ui.resizeLabel->geometry().center();
    QVERIFY(ui.videoWidget2->geometry().contains(overlap));
    QVERIFY(ui.videoWidget->geometry().contains(overlap));
    QCOMPARE(ui.widget->childAt(overlap), ui.videoWidget2);
    // Below it, the main video lies above the resize notice.
    ui.videoWidget2->hide();
    QCOMPARE(ui.widget->childAt(overlap), ui.videoWidget);
    ui.videoWidget2->show();
}

void TestMainWindowForm::keyboardFocus()
{
    // The main window handles the arrow and other keys itself: no slider or list may take the
    // focus away from it. The pause button is the one transport control that takes focus.
    // (The form's tab order lists the other transport buttons and masterSlider too, but Qt
    // ignores tab-order entries for widgets without focus, so only this is observable.)
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (qobject_cast<QSlider *>(w) || qobject_cast<QComboBox *>(w))
            QVERIFY2(w->focusPolicy() == Qt::NoFocus, qPrintable(w->objectName()));
    }
    QCOMPARE(ui.pauseButton->focusPolicy(), Qt::StrongFocus);
    const QList<QWidget *> noFocus{ui.backYFilesButton,    ui.backXFilesButton, ui.forwardXFilesButton,
                                   ui.forwardYFilesButton, ui.fasterButton,     ui.slowerButton,
                                   ui.movieToolButton,     ui.muteButtonMac};
    for (QWidget *w : noFocus)
        QVERIFY2(w->focusPolicy() == Qt::NoFocus, qPrintable(w->objectName()));
}

void TestMainWindowForm::namedImagesLoad_data()
{
    QTest::addColumn<QString>("path");

    QSet<QString> paths;
    // Images named by style sheets ...
    const QRegularExpression url(QStringLiteral("url\\((:/[^)]+)\\)"));
    QList<QWidget *> widgets = window->findChildren<QWidget *>();
    widgets << window;
    for (QWidget *w : widgets) {
        auto it = url.globalMatch(w->styleSheet());
        while (it.hasNext())
            paths.insert(it.next().captured(1));
    }
    // ... and the images the main window swaps in at run time.
    for (const char *name : {"play.png", "pause.png", "sync_lock24.png", "sync_unlock24.png", "front24.png",
                             "rear24.png", "front_rear24.png", "rear_front24.png", "disc_blue.png",
                             "disc_green.png", "export_jpg24_2.png", "export_png24_2.png"})
        paths.insert(QStringLiteral(":/images/") + QString::fromUtf8(name));

    QVERIFY(paths.contains(QStringLiteral(":/images/korvane_splash.png")));
    QStringList sorted = paths.values();
    sorted.sort();
    for (const QString &p : sorted)
        QTest::newRow(qPrintable(p)) << p;
}

void TestMainWindowForm::namedImagesLoad()
{
    QFETCH(QString, path);
    QVERIFY(!QImage(path).isNull());
}

void TestMainWindowForm::buttonImages()
{
    // A style-sheet background image is neither scaled nor clipped to fit: it must be no larger
    // than the largest size its button can take, or part of it is cut off.
    const QRegularExpression background(QStringLiteral("background-image:\\s*url\\((:/[^)]+)\\)"));
    int checked = 0;
    for (QWidget *w : window->findChildren<QWidget *>()) {
        const auto m = background.match(w->styleSheet());
        if (!m.hasMatch())
            continue;
        const QImage image(m.captured(1));
        QVERIFY2(!image.isNull(), qPrintable(m.captured(1)));
        QVERIFY2(image.width() <= w->maximumWidth() && image.height() <= w->maximumHeight(),
                 qPrintable(w->objectName()));
        ++checked;
    }
    QVERIFY(checked >= 3); // the pause button and the two rate arrows
    // The buttons that show an icon get one that loads. The movie button needs its icon: with the
    // native border its style sheet keeps, the style sheet's own image is not drawn.
    for (QToolButton *b : {ui.instantReplayButton, ui.saveSettingsButton, ui.movieToolButton})
        QVERIFY2(!b->icon().pixmap(b->iconSize()).isNull(), qPrintable(b->objectName()));
}

void TestMainWindowForm::everyResourceImageLoads()
{
    int count = 0;
    QDirIterator it(QStringLiteral(":/images"));
    while (it.hasNext()) {
        const QString path = it.next();
        QVERIFY2(!QImage(path).isNull(), qPrintable(path));
        ++count;
    }
    QVERIFY(count > 0);
}


// Qt's style-sheet parser warns about every colour it cannot read ("Specified color without
// alpha value but alpha given" for an rgb() with four numbers) and drops that colour.
// The form's style sheets are parsed when the window of initTestCase is first shown (Qt keeps
// them parsed afterwards), so the warnings are collected there.
void TestMainWindowForm::styleSheetsParseCleanly()
{
    QVERIFY2(styleWarnings.filter(QStringLiteral("color")).isEmpty(), qPrintable(styleWarnings.join('\n')));
}

QTEST_MAIN(TestMainWindowForm)
#include "tst_mainwindow_form.moc"
