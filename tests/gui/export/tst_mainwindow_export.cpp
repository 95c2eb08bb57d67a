// The main window's export commands: the Data Browser refuses without videos, and the three
// direct exports, called by name, write what their writers give to the file chosen, with the
// extension added.

#include "configuration.h"
#include "csv_text.h"
#include "data_browser_dialog.h"
#include "export_services.h"
#include "file_bytes.h"
#include "fresh_window_fixture.h"
#include "gpx_text.h"
#include "mainwindow.h"
#include "shared_tables.h"
#include "track_fixture.h"
#include "window_pointers.h"

#include <QtWidgets>
#include <QtTest>

#include <memory>

namespace {

// Answers the modal dialogs as they come: message boxes with the button named, file
// dialogs with the path given. Each seen text is recorded.
class Answerer
{
public:
    QStringList seen;
    QString button = QStringLiteral("&Yes");
    QString noTo; // message boxes holding this text are answered No
    QString path;

    Answerer()
    {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            QWidget *modal = QApplication::activeModalWidget();
            if (auto *box = qobject_cast<QMessageBox *>(modal)) {
                seen << box->text();
                const QString wanted = !noTo.isEmpty() && box->text().contains(noTo) ? QStringLiteral("&No")
                                                                                     : button;
                for (QAbstractButton *b : box->buttons())
                    if (b->text() == wanted) {
                        b->click();
                        return;
                    }
                box->accept();
            } else if (auto *files = qobject_cast<QFileDialog *>(modal)) {
                seen << files->windowTitle();
                if (path.isEmpty()) {
                    files->reject();
                    return;
                }
                // Typed into the name field, as a user would: the field takes a whole path.
                auto *name = files->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
                if (!name)
                    return;
                name->setText(path);
                QMetaObject::invokeMethod(files, "accept");
            } else if (auto *browser = qobject_cast<dataBrowserDialog *>(modal)) {
                seen << browser->windowTitle();
                browser->close();
            }
        });
        timer_.start(20);
    }

private:
    QTimer timer_;
};

} // namespace

class MainWindowExportTest : public FreshWindowFixture
{
    Q_OBJECT


private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void init() { open_fresh_window(); }

    void cleanup() { close_fresh_window(); }

    void data_browser_needs_videos()
    {
        Answerer answer;
        nBlocks = 0;
        QVERIFY(QMetaObject::invokeMethod(window.get(), "export_data_slot"));
        QCOMPARE(answer.seen, QStringList{QStringLiteral("Can not export. No videos loaded.")});

        QVERIFY(load_track_fixture());
        answer.seen.clear();
        QVERIFY(QMetaObject::invokeMethod(window.get(), "export_data_slot"));
        QCOMPARE(answer.seen, QStringList{QStringLiteral("Data Browser")});
    }

    void direct_exports_by_name()
    {
        QVERIFY(load_track_fixture());
        blocks[1].enabled = false;
        QTemporaryDir dir;
        Answerer answer;

        answer.path = dir.filePath(QStringLiteral("track"));
        QVERIFY(QMetaObject::invokeMethod(window.get(), "export_csv_slot"));
        QCOMPARE(file_bytes(dir.filePath(QStringLiteral("track.csv"))), make_plain_csv());

        // Names of their own: the file dialog would complete "track" to an existing file.
        answer.seen.clear();
        answer.path = dir.filePath(QStringLiteral("combined"));
        QVERIFY(QMetaObject::invokeMethod(window.get(), "export_gpx_slot"));
        QVERIFY(answer.seen.value(0).startsWith(QStringLiteral("Do you want to export individual GPX files")));
        QCOMPARE(answer.seen.value(1), QStringLiteral("Export GPX"));
        QCOMPARE(file_bytes(dir.filePath(QStringLiteral("combined.gpx"))), make_gpx_file({0}));
        QCOMPARE(file_bytes(dir.filePath(QStringLiteral("clip&one.gpx"))), make_gpx_file({0}));
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("café, \"two\".gpx"))));

        answer.path = dir.filePath(QStringLiteral("route"));
        QVERIFY(QMetaObject::invokeMethod(window.get(), "export_kml_slot"));
        const QByteArray kml = file_bytes(dir.filePath(QStringLiteral("route.kml")));
        QVERIFY(kml.contains("\t<Document>\n"));
        QCOMPARE(kml.count("<Placemark>"), 1);

        // A cancelled dialog writes nothing.
        answer.path.clear();
        const QStringList before = QDir(dir.path()).entryList(QDir::Files);
        QVERIFY(QMetaObject::invokeMethod(window.get(), "export_csv_slot"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), before);
    }

    // The name completed with its extension and the per-video files are checked before
    // writing: No leaves the user's files as they were.
    void asks_before_replacing()
    {
        QVERIFY(load_track_fixture());
        QTemporaryDir dir;
        const QString csv = dir.filePath(QStringLiteral("track.csv"));
        const QString own = dir.filePath(QStringLiteral("clip&one.gpx"));
        for (const QString &path : {csv, own}) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("mine");
        }
        Answerer answer;
        answer.noTo = QStringLiteral("already exist");
        answer.path = dir.filePath(QStringLiteral("track"));
        QVERIFY(QMetaObject::invokeMethod(window.get(), "export_csv_slot"));
        QCOMPARE(answer.seen.value(1), replace_question_text({csv}));
        QCOMPARE(file_bytes(csv), QByteArray("mine"));

        answer.seen.clear();
        answer.path = dir.filePath(QStringLiteral("combined"));
        QVERIFY(QMetaObject::invokeMethod(window.get(), "export_gpx_slot"));
        QCOMPARE(answer.seen.value(2), replace_question_text({own}));
        QCOMPARE(file_bytes(own), QByteArray("mine"));
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("combined.gpx"))));

        answer.noTo.clear();
        answer.path = dir.filePath(QStringLiteral("track"));
        QVERIFY(QMetaObject::invokeMethod(window.get(), "export_csv_slot"));
        QCOMPARE(file_bytes(csv), make_plain_csv());
    }
};

QTEST_MAIN(MainWindowExportTest)
#include "tst_mainwindow_export.moc"
