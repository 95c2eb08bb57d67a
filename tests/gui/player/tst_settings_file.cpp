// The settings button of the main window: a press writes the video's settings file, the
// next one deletes it after a question; failures leave file and button as they were.

#include "configuration.h"
#include "fresh_window_fixture.h"
#include "mainwindow.h"
#include "settings_file.h"
#include "shared_tables.h"
#include "ui_mainwindow.h"
#include "window_pointers.h"

#include <QtTest>
#include <QtWidgets>

#include <memory>

// Presses the real button and checks the file on disk, the tooltip and the text of each message
// box. A message box holds up the click that opened it, so a repeating timer started once for the
// whole run records its text and closes it from the box's own event loop. Each test starts with a
// new window and a single video in the shared tables, and the button set to save.
class TstSettingsFile : public FreshWindowFixture
{
    Q_OBJECT

    QTemporaryDir folder;
    QStringList boxTexts;
    // Given only to boxes that offer it; a box with just OK is closed with OK.
    QMessageBox::StandardButton answer = QMessageBox::Yes;
    QTimer answerer;

    // Looked up at each call, since the window is replaced between tests.
    QToolButton *button() const { return window->form()->saveSettingsButton; }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        connect(&answerer, &QTimer::timeout, this, [this] {
            if (auto *b = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                boxTexts << b->text();
                b->done(b->standardButtons() & answer ? answer : QMessageBox::Ok);
            }
        });
        answerer.start(20);
    }

    void init()
    {
        open_fresh_window();
        window->apply_saved_av_settings(window.get());
        reset_movie_blocks(1.0);
        nBlocks = 1;
        currentBlock = 0;
        // Only the name matters: the settings file goes beside it, FILE0001.MP4 giving
        // FILE0001_settings.kvx.
        blocks[0].movieFile = QFileInfo(folder.filePath(QStringLiteral("FILE0001.MP4")));
        window->update_settings_button(false);
        boxTexts.clear();
        answer = QMessageBox::Yes;
    }

    void cleanup()
    {
        window.reset();
        mainWin = nullptr;
        nBlocks = 0;
    }

    void write_then_delete()
    {
        const QString path = folder.filePath(QStringLiteral("FILE0001_settings.kvx"));
        config.outUnits = 1;
        QCOMPARE(button()->toolTip(), QStringLiteral("Save settings for this movie"));
        button()->click();
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), video_settings_text(config));
        QCOMPARE(button()->toolTip(), QStringLiteral("Delete settings for this movie"));

        // Declined first, so the file must survive before the same press with Yes removes it.
        answer = QMessageBox::No;
        button()->click();
        QVERIFY(QFile::exists(path));
        QCOMPARE(boxTexts.last(),
                 QStringLiteral("Are you sure you want to delete the settings file for this movie?"));
        answer = QMessageBox::Yes;
        button()->click();
        QVERIFY(!QFile::exists(path));
        QCOMPARE(button()->toolTip(), QStringLiteral("Save settings for this movie"));
    }

    void failures_change_nothing()
    {
        const QString path = folder.filePath(QStringLiteral("FILE0001_settings.kvx"));
        button()->click();
        QVERIFY(QFile::remove(path)); // removed behind the program's back
        // The button still offers deletion, so this press looks for a file that is gone.
        button()->click();
        QCOMPARE(boxTexts.last(), QStringLiteral("The settings file \"%1\" could not be found.").arg(path));
        QCOMPARE(button()->toolTip(), QStringLiteral("Delete settings for this movie"));

        // The failed deletion left the button on delete; without this the next press would not try
        // to write.
        window->update_settings_button(false);
        // The folder does not exist, so the file cannot be created.
        blocks[0].movieFile = QFileInfo(folder.filePath(QStringLiteral("no/such/dir/v.MP4")));
        button()->click();
        QVERIFY(boxTexts.last().startsWith(QStringLiteral("File error. Could not write to: ")));
        QVERIFY(boxTexts.last().endsWith(QStringLiteral(". Is this location write-protected?")));
        QCOMPARE(button()->toolTip(), QStringLiteral("Save settings for this movie"));
    }
};

QTEST_MAIN(TstSettingsFile)
#include "tst_settings_file.moc"
