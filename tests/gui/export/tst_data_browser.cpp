// The Data Browser over the export fixture: only the view shown is written, copy and save
// give the view's text (CSV without its column marks), the per-video question comes when it
// should, and a save that fails never reports success.

#include "configuration.h"
#include "csv_text.h"
#include "play_order.h"
#include "data_browser_dialog.h"
#include "export_services.h"
#include "file_bytes.h"
#include "settings_sandbox.h"
#include "shared_tables.h"
#include "text_out.h"
#include "track_fixture.h"
#include "ui_data_browser_dialog.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// The browser with its questions answered from a script and recorded.
struct ScriptedBrowser {
    std::unique_ptr<dataBrowserDialog> dialog;
    QStringList events; // "ask:<text>", "save:<path>", "warn:<text>", "reveal:<path>"
    QString chosenPath;
    bool answer = false;
    QString refuseTo; // questions holding this text are answered No whatever `answer` says

    ScriptedBrowser()
    {
        dialog = std::make_unique<dataBrowserDialog>();
        dialog->prompts.savePath = [this](const QString &caption, const QString &path, const QString &filter) {
            events << QStringLiteral("save:%1|%2|%3").arg(caption, path, filter);
            return chosenPath;
        };
        dialog->prompts.askYesNo = [this](const QString &text) {
            events << QStringLiteral("ask:") + text;
            return answer && (refuseTo.isEmpty() || !text.contains(refuseTo));
        };
        dialog->prompts.warn = [this](const QString &text) { events << QStringLiteral("warn:") + text; };
        dialog->prompts.reveal = [this](const QString &path) { events << QStringLiteral("reveal:") + path; };
    }
    Ui_dataBrowserDialog *ui() const { return dialog->ui; }
};

} // namespace

class DataBrowserTest : public QObject
{
    Q_OBJECT

    SettingsSandbox sandbox;

private slots:
    void initTestCase() { QVERIFY(sandbox.isValid()); }

    void init()
    {
        open_settings()->clear();
        currentMBlock = 0;
        QVERIFY(load_track_fixture());
    }

    // Opening writes the CSV of the current video only; a new selection rewrites the view
    // shown and leaves the others until their tab is shown.
    void writes_only_the_view_shown()
    {
        ScriptedBrowser b;
        QCOMPARE(b.ui()->infoPlainTextEdit->toPlainText(), QStringLiteral("1 video, 3 points"));
        QCOMPARE(b.ui()->csvPlainTextEdit->toPlainText().count(QLatin1Char('\n')), 4);
        QVERIFY(b.ui()->gpxPlainTextEdit->toPlainText().isEmpty());
        QVERIFY(b.ui()->currentVideoRadio->isChecked());

        b.ui()->allVideosRadio->click();
        QCOMPARE(b.ui()->infoPlainTextEdit->toPlainText(), QStringLiteral("2 videos, 6 points"));
        QCOMPARE(b.ui()->csvPlainTextEdit->toPlainText().count(QLatin1Char('\n')), 7);
        QVERIFY(b.ui()->gpxPlainTextEdit->toPlainText().isEmpty());

        b.ui()->tabWidget->setCurrentIndex(1);
        QCOMPARE(b.ui()->gpxPlainTextEdit->toPlainText().count(QStringLiteral("<trkpt ")), 6);
        QVERIFY(b.ui()->kmlPlainTextEdit->toPlainText().isEmpty());

        QSignalSpy csvChanges(b.ui()->csvPlainTextEdit, &QPlainTextEdit::textChanged);
        QSignalSpy gpxChanges(b.ui()->gpxPlainTextEdit, &QPlainTextEdit::textChanged);
        b.ui()->tabWidget->setCurrentIndex(0);
        b.ui()->tabWidget->setCurrentIndex(1);
        b.ui()->tabWidget->setCurrentIndex(0);
        QCOMPARE(csvChanges.count(), 0);
        QCOMPARE(gpxChanges.count(), 0);

        b.ui()->tabWidget->setCurrentIndex(3);
        QVERIFY(b.ui()->geoJsonPlainTextEdit->toPlainText().contains(QStringLiteral("FeatureCollection")));
        QVERIFY(b.ui()->kmlPlainTextEdit->toPlainText().isEmpty());
    }

    // Without a control center the trip is every loaded video, disabled ones included.
    void trip_without_control_center()
    {
        blocks[1].enabled = false;
        ScriptedBrowser b;
        b.ui()->tripVideosRadio->click();
        QCOMPARE(b.ui()->infoPlainTextEdit->toPlainText(), QStringLiteral("2 videos, 6 points"));
        b.ui()->enabledVideosRadio->click();
        QCOMPARE(b.ui()->infoPlainTextEdit->toPlainText(), QStringLiteral("1 videos, 3 points"));
    }

    // The version radio rewrites the GPX view and is kept; the version already chosen
    // changes nothing.
    void gpx_version()
    {
        ScriptedBrowser b;
        QVERIFY(b.ui()->gpxVersion11Radio->isChecked());
        b.ui()->tabWidget->setCurrentIndex(1);
        QVERIFY(b.ui()->gpxPlainTextEdit->toPlainText().contains(QStringLiteral("version=\"1.1\"")));
        b.ui()->gpxVersion10Radio->click();
        QVERIFY(b.ui()->gpxPlainTextEdit->toPlainText().contains(QStringLiteral("version=\"1.0\"")));
        QCOMPARE(open_settings()->value(QStringLiteral("Data Browser/gpxVersion1")), QVariant(true));

        open_settings()->remove(QStringLiteral("Data Browser/gpxVersion1"));
        QSignalSpy gpxChanges(b.ui()->gpxPlainTextEdit, &QPlainTextEdit::textChanged);
        b.ui()->gpxVersion10Radio->click();
        QCOMPARE(gpxChanges.count(), 0);
        QVERIFY(!open_settings()->contains(QStringLiteral("Data Browser/gpxVersion1")));

        open_settings()->setValue(QStringLiteral("Data Browser/gpxVersion1"), true);
        ScriptedBrowser reopened;
        QVERIFY(reopened.ui()->gpxVersion10Radio->isChecked());
    }

    // Copy gives the CSV without its column marks; a "|" inside a quoted name stays.
    void copy_strips_column_marks()
    {
        blocks[0].movieFile = QFileInfo(QStringLiteral("/v/a|b.MP4"));
        ScriptedBrowser b;
        b.ui()->copyButton->click();
        const QString copied = QApplication::clipboard()->text();
        QCOMPARE(copied, strip_csv_column_marks(b.ui()->csvPlainTextEdit->toPlainText()));
        QVERIFY(copied.contains(QStringLiteral("\"a|b.MP4\",")));
        QVERIFY(!copied.contains(QStringLiteral(",|")));
        QVERIFY(copied.startsWith(QStringLiteral(" Point,Filename")));

        b.ui()->tabWidget->setCurrentIndex(2);
        b.ui()->copyButton->click();
        QCOMPARE(QApplication::clipboard()->text(), b.ui()->kmlPlainTextEdit->toPlainText());
    }

    // Save writes the view's text in UTF-8 with the extension rule, then offers to reveal
    // the file; the next save proposes its folder.
    void save_writes_the_view()
    {
        QTemporaryDir dir;
        ScriptedBrowser b;
        b.chosenPath = dir.filePath(QStringLiteral("track"));
        b.answer = true;
        b.ui()->saveButton->click();
        const QString saved = dir.filePath(QStringLiteral("track.csv"));
        QCOMPARE(QString::fromUtf8(file_bytes(saved)),
                 strip_csv_column_marks(b.ui()->csvPlainTextEdit->toPlainText()));
        QCOMPARE(b.events.size(), 3);
        QVERIFY(b.events.at(0).startsWith(QStringLiteral("save:Export CSV|")));
        QVERIFY(b.events.at(0).endsWith(QStringLiteral("/export.csv|CSV Text Files (*.csv)")));
        QCOMPARE(b.events.at(1), QStringLiteral("ask:Export Complete! track.csv created. Reveal in File Manager?"));
        QCOMPARE(b.events.at(2), QStringLiteral("reveal:") + saved);

        b.events.clear();
        b.ui()->tabWidget->setCurrentIndex(2);
        b.chosenPath = dir.filePath(QStringLiteral("track.KML"));
        b.answer = false;
        b.ui()->saveButton->click();
        QCOMPARE(b.events.at(0), QStringLiteral("save:Export KML|%1|KML Text Files (*.kml)")
                                     .arg(dir.filePath(QStringLiteral("export.kml"))));
        QCOMPARE(file_bytes(dir.filePath(QStringLiteral("track.KML.kml"))),
                 b.ui()->kmlPlainTextEdit->toPlainText().toUtf8());
        QCOMPARE(b.events.size(), 2); // no reveal after No
    }

    // The current video moving on while the save dialog is open (or before a copy) changes
    // nothing: the file and the clipboard hold the videos the view shows.
    void save_and_copy_keep_the_selection_viewed()
    {
        QTemporaryDir dir;
        ScriptedBrowser b;
        const QString viewed = strip_csv_column_marks(b.ui()->csvPlainTextEdit->toPlainText());
        QVERIFY(viewed.contains(QStringLiteral("clip&one.MP4")));
        b.dialog->prompts.savePath = [&](const QString &, const QString &, const QString &) {
            currentBlock = 1;
            currentMBlock = 1;
            return dir.filePath(QStringLiteral("track.csv"));
        };
        b.ui()->saveButton->click();
        QCOMPARE(QString::fromUtf8(file_bytes(dir.filePath(QStringLiteral("track.csv")))), viewed);
        b.ui()->copyButton->click();
        QCOMPARE(QApplication::clipboard()->text(), viewed);
        // A new choice of videos is made from the video current now.
        b.ui()->currentVideoRadio->click();
        QVERIFY(!b.ui()->csvPlainTextEdit->toPlainText().contains(QStringLiteral("clip&one.MP4")));
    }

    // A save that cannot be written is reported and never called complete.
    void failed_save_is_reported()
    {
        QTemporaryDir dir;
        ScriptedBrowser b;
        b.chosenPath = dir.filePath(QStringLiteral("missing/track.csv"));
        b.answer = true;
        b.ui()->saveButton->click();
        QCOMPARE(b.events.size(), 2);
        QCOMPARE(b.events.at(1), QStringLiteral("warn:File error. Could not write to: ") + b.chosenPath);
    }

    // Per-video files are offered for a selection of several videos, before the save dialog;
    // they land beside the saved file. A cancelled save writes nothing.
    void per_video_files()
    {
        QTemporaryDir dir;
        ScriptedBrowser b;
        b.ui()->tabWidget->setCurrentIndex(1);
        b.chosenPath.clear();
        b.ui()->saveButton->click();
        QCOMPARE(b.events.size(), 1); // current video: no question; cancelled: nothing else
        QVERIFY(b.events.at(0).startsWith(QStringLiteral("save:Export GPX|")));

        b.events.clear();
        b.ui()->enabledVideosRadio->click();
        b.chosenPath = dir.filePath(QStringLiteral("all.gpx"));
        b.answer = true;
        b.ui()->saveButton->click();
        QVERIFY(b.events.at(0).startsWith(QStringLiteral("ask:Do you want to export individual GPX files")));
        QVERIFY(b.events.at(1).startsWith(QStringLiteral("save:")));
        QVERIFY(b.events.at(2).startsWith(QStringLiteral("ask:Export Complete! all.gpx created.")));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files),
                 QStringList({QStringLiteral("all.gpx"), QStringLiteral("café, \"two\".gpx"),
                              QStringLiteral("clip&one.gpx")}));
    }

    // A name completed with its extension, and per-video files named like a camera's own GPX
    // files, are never replaced unasked: one question for the lot, and No writes nothing.
    void asks_before_replacing()
    {
        QTemporaryDir dir;
        const QString saved = dir.filePath(QStringLiteral("track.gpx"));
        const QString own = dir.filePath(QStringLiteral("clip&one.gpx"));
        for (const QString &path : {saved, own}) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("mine");
        }
        ScriptedBrowser b;
        b.ui()->tabWidget->setCurrentIndex(1);
        b.ui()->enabledVideosRadio->click();
        b.chosenPath = dir.filePath(QStringLiteral("track"));
        b.answer = true;
        b.refuseTo = QStringLiteral("replace");
        b.ui()->saveButton->click();
        QCOMPARE(b.events.size(), 3);
        QVERIFY(b.events.at(1).startsWith(QStringLiteral("save:")));
        QCOMPARE(b.events.at(2), QStringLiteral("ask:") + replace_question_text({saved, own}));
        QVERIFY(b.events.at(2).contains(QStringLiteral("2 files already exist")));
        QCOMPARE(file_bytes(saved), QByteArray("mine"));
        QCOMPARE(file_bytes(own), QByteArray("mine"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 2);

        // Yes replaces both and writes the rest.
        b.events.clear();
        b.refuseTo.clear();
        b.ui()->saveButton->click();
        QVERIFY(file_bytes(saved).contains("<gpx"));
        QVERIFY(file_bytes(own).contains("<gpx"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 3);

        // The name as chosen was the save dialog's own question: not asked again.
        b.events.clear();
        b.ui()->currentVideoRadio->click();
        b.chosenPath = saved;
        b.ui()->saveButton->click();
        QCOMPARE(b.events.size(), 3);
        QVERIFY(b.events.at(1).startsWith(QStringLiteral("ask:Export Complete!")));
    }

    // Names holding a line separator, a paragraph separator and a no-break space: Copy and
    // Save give the writer's bytes, so the CSV keeps one line per point and the GeoJSON
    // reads back with the name unchanged.
    void copy_and_save_keep_every_character()
    {
        const QString name = QStringLiteral("a\u2028b\u2029c\u00a0d.MP4");
        blocks[0].movieFile = QFileInfo(QStringLiteral("/v/") + name);
        QTemporaryDir dir;
        ScriptedBrowser b;
        b.ui()->copyButton->click();
        const TrackSelection current = b.dialog->selection_for(currentVideo);
        const QString csv = strip_csv_column_marks(QString::fromUtf8(make_csv(current, name.size())));
        QCOMPARE(QApplication::clipboard()->text(), csv);
        QCOMPARE(QApplication::clipboard()->text().count(QLatin1Char('\n')), 4);

        b.ui()->tabWidget->setCurrentIndex(3);
        b.chosenPath = dir.filePath(QStringLiteral("track.geojson"));
        b.ui()->saveButton->click();
        QJsonParseError error;
        const QJsonDocument json = QJsonDocument::fromJson(file_bytes(b.chosenPath), &error);
        QVERIFY2(!json.isNull(), qPrintable(error.errorString()));
        const QJsonObject properties = json.object()
                                           .value(QStringLiteral("features"))
                                           .toArray()
                                           .at(0)
                                           .toObject()
                                           .value(QStringLiteral("properties"))
                                           .toObject();
        QCOMPARE(properties.value(QStringLiteral("filename")).toString(), name);
        b.ui()->copyButton->click();
        QCOMPARE(QApplication::clipboard()->text().toUtf8(), file_bytes(b.chosenPath));
    }

    // A selection of many points: the view holds its beginning in whole lines and says so;
    // Save and Copy give the whole text.
    void large_selection_is_previewed()
    {
        constexpr int kVideos = 60;
        for (int v = 0; v < kVideos; ++v) {
            MovieBlock &m = blocks[v];
            m.enabled = true;
            m.movieFile = QFileInfo(QStringLiteral("/v/clip%1.MP4").arg(v, 3, 10, QLatin1Char('0')));
            m.nPoints = kMaxPoints;
            for (int i = 0; i < kMaxPoints; ++i) {
                m.time[i] = 1700000000 + v * kMaxPoints + i;
                m.lat[i] = 37.0 + 1e-5 * i;
                m.lon[i] = -122.0 - 1e-5 * i;
            }
        }
        nBlocks = kVideos;
        rebuild_play_order();
        ScriptedBrowser b;
        b.ui()->allVideosRadio->click();
        const QString view = b.ui()->csvPlainTextEdit->toPlainText();
        QVERIFY2(view.size() < 2 << 20, qPrintable(QString::number(view.size())));
        const int lines = view.count(QLatin1Char('\n'));
        QVERIFY(view.endsWith(QLatin1Char('\n')));
        QVERIFY(lines > 1000 && lines < kVideos * kMaxPoints);
        QCOMPARE(b.ui()->infoPlainTextEdit->toPlainText(),
                 QStringLiteral("60 videos, 240000 points (the view shows the first %1 lines; Copy "
                                "and Save give the whole text)")
                     .arg(lines));

        QTemporaryDir dir;
        b.chosenPath = dir.filePath(QStringLiteral("all.csv"));
        b.ui()->saveButton->click();
        const QByteArray saved = file_bytes(b.chosenPath);
        QCOMPARE(saved.count('\n'), kVideos * kMaxPoints + 1);
        QVERIFY(saved.endsWith("\n"));
        b.ui()->copyButton->click();
        QCOMPARE(QApplication::clipboard()->text().toUtf8(), saved);

        // Another tab shows its own note; a small selection none.
        b.ui()->tabWidget->setCurrentIndex(1);
        QVERIFY(b.ui()->gpxPlainTextEdit->toPlainText().size() < 2 << 20);
        QVERIFY(b.ui()->infoPlainTextEdit->toPlainText().contains(QStringLiteral("the view shows")));
        b.ui()->tabWidget->setCurrentIndex(0);
        b.ui()->currentVideoRadio->click();
        QCOMPARE(b.ui()->infoPlainTextEdit->toPlainText(), QStringLiteral("1 video, 4000 points"));
        QCOMPARE(b.ui()->csvPlainTextEdit->toPlainText().count(QLatin1Char('\n')), kMaxPoints + 1);
    }
};

QTEST_MAIN(DataBrowserTest)
#include "tst_data_browser.moc"
