// The screenshot command: from the keyboard it writes into the stored folder without asking,
// names the file after the video, position and time, and a JPEG carries the position and
// the comment in its EXIF data (read back with exiv2); a PNG is saved as it is; an existing
// file of the name is kept and the picture takes a numbered name; a folder that is not there is
// asked for. The clip exporter refuses without videos.

#include "configuration.h"
#include "loaded_window_fixture.h"
#include "mainwindow.h"
#include "process_runner.h"
#include "program_paths.h"
#include "shared_tables.h"
#include "window_pointers.h"

#include <QtTest>
#include <QtWidgets>

#include <memory>

class ScreenshotTest : public LoadedWindowFixture
{
    Q_OBJECT

    QTemporaryDir folder;

private slots:
    void initTestCase()
    {
        QVERIFY(prepare_settings());
        QVERIFY(folder.isValid());
        QVERIFY(show_window(SavedAvSettings::Leave));
    }

    void cleanupTestCase()
    {
        window->close();
        window.reset();
        mainWin = nullptr;
    }

    void keyboard_screenshot_data()
    {
        QTest::addColumn<int>("imageType");
        QTest::addColumn<QString>("name");
        QTest::newRow("jpeg") << 1 << "_0.000000,0.000000@0m0.00s.jpg";
        QTest::newRow("png") << 0 << "_0.000000,0.000000@0m0.00s.png";
    }
    void keyboard_screenshot()
    {
        QFETCH(int, imageType);
        QFETCH(QString, name);
        config.imageType = imageType;
        // The folder is stored without a separator at the end; one is added.
        open_settings()->setValue("imageExportDirectory", folder.path());
        window->export_screenshot(true);
        const QString path = folder.filePath(name);
        QImage image(path);
        QVERIFY2(!image.isNull(), qPrintable(path));
        QCOMPARE(open_settings()->value("imageExportDirectory").toString(), folder.path());

        QString exiv2;
        if (!find_program("exiv2", &exiv2))
            QSKIP("exiv2 (Debian package exiv2) is needed to read the tags back");
        ProcessRun read;
        read.program = exiv2;
        read.arguments = QStringList{"-pa", path};
        const QByteArray tags = run_process(read).standardOutput;
        QCOMPARE(tags.contains("Created by Korvane"), imageType == 1);
        QCOMPARE(tags.contains("GPSLatitudeRef"), imageType == 1);
    }

    // A file of the name is never replaced (nor tagged by addexif): P pressed twice at one
    // moment, or two videos whose names both become "?" outside Latin-1, give numbered names.
    void existing_name_is_kept()
    {
        config.imageType = 1;
        QTemporaryDir own;
        QVERIFY(own.isValid());
        open_settings()->setValue("imageExportDirectory", own.path());
        const QString first = own.filePath("_0.000000,0.000000@0m0.00s.jpg");
        QFile user(first);
        QVERIFY(user.open(QIODevice::WriteOnly));
        user.write("the user's own file");
        user.close();

        window->export_screenshot(true);
        window->export_screenshot(true);

        QFile kept(first);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("the user's own file"));
        for (const char *name : {"_0.000000,0.000000@0m0.00s (2).jpg", "_0.000000,0.000000@0m0.00s (3).jpg"})
            QVERIFY2(!QImage(own.filePath(name)).isNull(), name);
        QCOMPARE(QDir(own.path()).entryList(QDir::Files | QDir::Hidden).size(), 3);
    }

    // A folder that is not there is asked for with the toolbar's chooser (opened in the nearest
    // folder that is there) and the answer kept:
    // a new account's home without the desktop folder the platform names, or a stored folder
    // removed since. P then writes into the folder chosen; a chooser closed writes nothing.
    void missing_folder_is_asked_for_data()
    {
        QTest::addColumn<bool>("storedFolderRemoved");
        QTest::addColumn<bool>("answered");
        QTest::newRow("new account without a desktop folder") << false << true;
        QTest::newRow("stored folder removed since") << true << true;
        QTest::newRow("chooser closed") << false << false;
    }
    void missing_folder_is_asked_for()
    {
        QFETCH(bool, storedFolderRemoved);
        QFETCH(bool, answered);
        config.imageType = 0;
        QTemporaryDir home;
        QTemporaryDir chosen;
        QVERIFY(home.isValid() && chosen.isValid());
        const QByteArray ownHome = qgetenv("HOME");
        qputenv("HOME", QFile::encodeName(home.path()));
        const auto homeBack = qScopeGuard([&ownHome] { qputenv("HOME", ownHome); });
        const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
        QVERIFY2(desktop.startsWith(home.path()) && !QFileInfo::exists(desktop), qPrintable(desktop));
        const QString removed = home.filePath("Pictures/dashcam");
        if (storedFolderRemoved)
            open_settings()->setValue("imageExportDirectory", removed);
        else
            open_settings()->remove("imageExportDirectory");

        QStringList choosers;
        QStringList boxes;
        QTimer answerer;
        connect(&answerer, &QTimer::timeout, [&] {
            QWidget *modal = QApplication::activeModalWidget();
            if (auto *box = qobject_cast<QMessageBox *>(modal)) {
                boxes << box->text();
                box->accept();
            } else if (auto *files = qobject_cast<QFileDialog *>(modal)) {
                choosers << files->windowTitle() + QLatin1Char('|') + files->directory().absolutePath();
                auto *name = files->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
                if (!answered || !name) {
                    files->reject();
                    return;
                }
                // Typed into the name field, as a user would.
                name->setText(chosen.path());
                QMetaObject::invokeMethod(files, "accept");
            }
        });
        answerer.start(20);
        window->export_screenshot(true);
        answerer.stop();

        // Opened in the nearest folder that is there.
        QCOMPARE(choosers, QStringList{"Image Export Destination Directory|" + home.path()});
        QCOMPARE(boxes, QStringList());
        QCOMPARE(QDir(chosen.path()).entryList(QDir::Files).size(), answered ? 1 : 0);
        const QString kept = open_settings()->value("imageExportDirectory").toString();
        QCOMPARE(kept, answered ? chosen.path() : storedFolderRemoved ? removed : QString());
        QVERIFY(!QFileInfo::exists(desktop));
    }

    void clip_export_needs_videos()
    {
        nBlocks = 0;
        QStringList seen;
        QTimer closer;
        connect(&closer, &QTimer::timeout, [&seen] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                seen << box->text();
                box->accept();
            }
        });
        closer.start(20);
        QVERIFY(QMetaObject::invokeMethod(window.get(), "export_movie_slot"));
        QCOMPARE(seen, QStringList{"Can not export. No videos loaded."});
    }
};

QTEST_MAIN(ScreenshotTest)
#include "tst_screenshot.moc"
