// The Help menu's dialogs: About and Shortcuts as built, the version history as filled, and
// the update check from start to end against a feed served on this machine.

#include "about_dialog.h"
#include "canned_http_server.h"
#include "configuration.h"
#include "fake_credential_backend.h"
#include "mainwindow.h"
#include "private_temp.h"
#include "program_paths.h"
#include "settings_sandbox.h"
#include "shortcuts_dialog.h"
#include "static_tables.h"
#include "version_feed.h"
#include "version_history_dialog.h"
#include "web_services.h"

#include "ui_about_dialog.h"
#include "ui_shortcuts_dialog.h"
#include "ui_version_history_dialog.h"

#include <QtWidgets>
#include <QDesktopServices>
#include <QNetworkProxy>
#include <QtTest>

#include <cstring>
#include <functional>
#include <memory>

// QDesktopServices finds open() by its name at run time, so renaming the slot or dropping Q_OBJECT
// would leave `urls` empty without a build error. Addresses are kept in the order they were
// opened, repeats included.
class AddressCatcher : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl &url) { urls << url; }
};

namespace {

// Plain http and file are caught too, so an address that should have been refused shows up in a
// test and not on the real desktop.
const QStringList kSchemes{"http", "https", "file"};

// While it lives, addresses handed to the desktop land in `urls` instead of a browser.
struct CatchAddresses {
    AddressCatcher catcher;
    // A scheme has one handler at a time and the destructor does not bring back an earlier one, so
    // two of these must not be alive together.
    CatchAddresses()
    {
        for (const QString &scheme : kSchemes)
            QDesktopServices::setUrlHandler(scheme, &catcher, "open");
    }
    // This body runs before the catcher member is destroyed, so no handler is left pointing at a
    // dead object.
    ~CatchAddresses()
    {
        for (const QString &scheme : kSchemes)
            QDesktopServices::unsetUrlHandler(scheme);
    }
};

VersionEntry entry(qint32 major, qint32 minor, qint32 subminor, const QString &text, const QString &url)
{
    VersionEntry e;
    e.major = major;
    e.minor = minor;
    e.subminor = subminor;
    e.number = version_number(major, minor, subminor);
    e.text = text;
    e.url = url;
    return e;
}

// Builds a feed from versions such as "4.1.0"; each needs three parts separated by dots, as p[0]
// to p[2] are all read. The notes are escaped HTML, so a reader gets the markup as text and not as
// child elements of the feed. The given order is kept, and the tests list the newest release
// first.
QByteArray feed_of(const QList<QByteArray> &versions)
{
    QByteArray xml = "<?xml version=\"1.0\"?><korvane><changes>";
    for (const QByteArray &v : versions) {
        const QList<QByteArray> p = v.split('.');
        xml += "<version><major>" + p[0] + "</major><minor>" + p[1] + "</minor><subminor>" + p[2]
               + "</subminor><url>https://example.com/korvane-" + v + "</url><text>&lt;ul&gt;&lt;li&gt;Notes of "
               + v + "&lt;/li&gt;&lt;/ul&gt;</text></version>";
    }
    return xml + "</changes></korvane>";
}

// Every modal window that comes up while `action` runs, with what it showed; each is closed.
struct SeenModal {
    QString className;
    QString title;
    // The text of a message box, or the title, group title and button text of a version history
    // joined by "|"; empty for other windows.
    QString text;
};

// A modal dialog blocks `action` in an event loop of its own, so a timer does the looking: it
// keeps firing inside that loop, notes the active modal window and closes it, which lets `action`
// go on. After `action` returns, `done` is awaited for up to 5 s, then settleMs more for late
// dialogs. With a `done` that is true from the start, that last wait alone catches what comes
// after the return.
QList<SeenModal> modals_during(const std::function<void()> &action, const std::function<bool()> &done,
                               int settleMs = 300)
{
    QList<SeenModal> seen;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&seen] {
        QWidget *w = QApplication::activeModalWidget();
        if (!w)
            return;
        // Read before the window is closed, as closing may delete it.
        SeenModal m{QString::fromLatin1(w->metaObject()->className()), w->windowTitle(), QString()};
        if (auto *box = qobject_cast<QMessageBox *>(w)) {
            m.text = box->text();
            box->accept();
        } else if (auto *history = qobject_cast<versionHistoryDialog *>(w)) {
            m.text = history->ui->title_label->text() + QLatin1Char('|') + history->ui->textBrowserGroup->title()
                     + QLatin1Char('|') + history->ui->downloadButton->text();
            // Left through the Close button, so that no download is opened.
            history->ui->closeButton->click();
        } else {
            w->close();
        }
        seen << m;
    });
    // Started first: if `action` stops in a modal dialog, it is this timer that has to end it.
    poll.start(20);
    action();
    // A step that never finishes fails the test (the caller's checks then report what was seen).
    if (!QTest::qWaitFor(done, 5000))
        QTest::qFail("the step under test did not finish within 5 s", __FILE__, __LINE__);
    // A dialog that follows the last step still comes up within this time.
    QTest::qWait(settleMs);
    return seen;
}

} // namespace

// The dialogs are built for real and read through their `ui` members. Most texts are compared word
// for word, so a changed label in a form needs the same change here.
class HelpDialogsTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<SettingsSandbox> sandbox;

private slots:
    void initTestCase()
    {
        // Standard locations then point to test folders instead of the user's own.
        QStandardPaths::setTestModeEnabled(true);
        // Requests go straight to the local server even where the system has a proxy set.
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    }

    void init()
    {
        sandbox = std::make_unique<SettingsSandbox>();
        install_fake_credential_backend();
        config = Configuration();
    }

    void about_shows_version_build_and_runtime()
    {
        aboutDialog about;
        QCOMPARE(about.windowTitle(), QStringLiteral("About"));
        QCOMPARE(about.ui->titleLabel->text(), QStringLiteral("Korvane"));
        // The running version is spelled out here and in the expected texts of the update check,
        // so a new release changes both.
        QCOMPARE(about.ui->versionLabel->text(), QStringLiteral("Version 4.0.6"));
        QCOMPARE(about.ui->cpuLabel->text(), QStringLiteral("Built for ") + QSysInfo::buildCpuArchitecture());
        // The run-time library, not the headers the program was compiled against.
        QCOMPARE(about.ui->qtLabel->text(), QStringLiteral("Built with Qt v") + QString::fromLatin1(qVersion()));
        QCOMPARE(about.ui->qtLabel_3->text(),
                 QStringLiteral("            the FFmpeg project under the LGPLv2.1            "));
        QVERIFY(about.ui->groupBox_2->toolTip().startsWith(
            QStringLiteral("Historical weather brought to you by https://")));
        QCOMPARE(about.ui->speedoButton->size(), QSize(132, 132));
        // findChildren() searches at any depth, so a label or button added anywhere in the form
        // changes these counts.
        QCOMPARE(about.findChildren<QLabel *>().size(), 6);
        QCOMPARE(about.findChildren<QAbstractButton *>().size(), 2);
        QVERIFY(QString::fromLatin1(about.resourcesPath).endsWith(QStringLiteral("/Resources")));
        // The images the style sheets name are in the program.
        for (const char *image : {":/images/korvane_128x128.png", ":/images/visualcrossing_logo.png"})
            QVERIFY2(QFile::exists(QString::fromLatin1(image)), image);
    }

    void speedometer_without_horn_still_opens_the_page()
    {
        CatchAddresses addresses;
        auto *about = new aboutDialog;
        // No sound file there: no sound, no crash.
        std::strcpy(about->resourcesPath, "/nonexistent/Resources");
        about->ui->speedoButton->click();
        QVERIFY(addresses.catcher.urls.isEmpty()); // no product page set yet
        set_product_web_page(QStringLiteral("https://korvane.example.org/"));
        about->ui->speedoButton->click();
        QCOMPARE(addresses.catcher.urls, QList<QUrl>{QUrl(QStringLiteral("https://korvane.example.org/"))});
        // The real resource folder may hold the horn; a click there must not crash either.
        myDialog::get_resources_path(about->resourcesPath);
        about->ui->speedoButton->click();
        QTest::qWait(50);
        delete about;
        // Lets events still queued after the delete run, so that a late use of the dialog or its
        // sound would show here.
        QTest::qWait(50);
    }

    void horn_is_a_sound_in_the_resource_folder()
    {
        char path[myDialog::kResourcesPathBufferSize];
        myDialog::get_resources_path(path);
        QFile horn(QString::fromLatin1(path) + QStringLiteral("/horn.wav"));
        QVERIFY2(horn.open(QIODevice::ReadOnly), qPrintable(horn.fileName()));
        const QByteArray head = horn.read(44);
        // A WAV file starts with "RIFF", a four-byte size, then "WAVE" and the "fmt " chunk.
        // Comparing from offset 8 skips the size, which varies with the sound.
        QVERIFY(head.startsWith("RIFF") && head.mid(8, 8) == "WAVEfmt ");
        // Far more than the 44 bytes of header, so a file with hardly any sound data fails.
        QVERIFY(horn.size() > 10000);
    }

    void about_and_shortcuts_run_at_a_fixed_size_and_go_when_closed()
    {
        for (int which = 0; which < 2; ++which) {
            // The casts give both branches of the conditional one type. The QPointer later tells
            // whether the dialog was deleted.
            QPointer<myDialog> dialog = which == 0 ? static_cast<myDialog *>(new aboutDialog)
                                                   : static_cast<myDialog *>(new shortcutsDialog);
            bool fixed = false;
            bool escapeIgnored = false;
            // Runs inside the modal loop. A size is fixed when minimum and maximum agree. The
            // results go into locals and are checked after the run, because a failing QVERIFY in
            // here would return from the lambda alone and leave the dialog open.
            QTimer::singleShot(0, [&] {
                fixed = dialog->minimumSize() == dialog->maximumSize();
                QTest::keyClick(dialog, Qt::Key_Escape);
                escapeIgnored = dialog->isVisible();
                dialog->close();
            });
            dialog->exec_and_delete(true);
            QVERIFY(fixed);
            QVERIFY(escapeIgnored);
            QVERIFY(dialog.isNull());
        }
    }

    void shortcuts_show_each_key_with_its_text()
    {
        shortcutsDialog dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Shortcuts"));
        // Ties each key picture to its text as the user sees them. The widget names do not always
        // agree with that: forward10Widget shows the Down key and "Back 1 video file".
        const struct {
            const char *widget;
            const char *image;
            int width;
            const char *label;
        } keys[] = {
            {"forward1Widget", "key_right", 51, "Forward 1 frame"},
            {"forward10Widget", "key_down", 51, "Back 1 video file"},
            {"back1Widget", "key_left", 51, "Back 1 frame"},
            {"back10Widget", "key_up", 51, "Forward 1 video file"},
            {"resetViewWidget", "key_0", 51, "Reset View"},
            {"snapshotWidget", "key_p", 51, "Take Snapshot"},
            {"geotagWidget", "key_g", 51, "Create Geotag"},
            {"spacebarWidget", "key_spacebar", 71, "Pause/Resume"},
            {"translateWidget", "key_asdw", 71, "Translate"},
            {"zoomWidget", "key_qe", 71, "Zoom"},
            {"oneWidget", "key_1", 51, "Decrease Max Y"},
            {"threeWidget", "key_3", 51, "Decrease Y ticks"},
            {"twoWidget", "key_2", 51, "Increase Max Y"},
            {"fourWidget", "key_4", 51, "Increase Y ticks"},
        };
        for (const auto &k : keys) {
            auto *w = dialog.findChild<QWidget *>(QString::fromLatin1(k.widget));
            QVERIFY2(w, k.widget);
            const QString image = QStringLiteral(":/images/%1.png").arg(QString::fromLatin1(k.image));
            // Compared as exact text, so key_0 has to read "image: url(:/images/key_0.png);" with
            // no other rule beside it. A missing picture would leave the widget blank without
            // failing this comparison, hence the check that the file exists.
            QCOMPARE(w->styleSheet(), QStringLiteral("image: url(%1);").arg(image));
            QVERIFY2(QFile::exists(image), k.image);
            QCOMPARE(w->minimumSize(), QSize(k.width, 51));
            QCOMPARE(w->maximumSize(), QSize(k.width, 51));
            auto *label = dialog.findChild<QLabel *>(QString::fromLatin1(k.widget).replace("Widget", "Label"));
            QVERIFY2(label, k.widget);
            QCOMPARE(label->text(), QString::fromLatin1(k.label));
        }
        QCOMPARE(dialog.ui->playerWindowGroupBox->title(), QStringLiteral("Player Window"));
        QCOMPARE(dialog.ui->graphWindowGroupBox->title(), QStringLiteral("Graph Windows"));
        QCOMPARE(dialog.ui->groupBox->title(), QStringLiteral("Other shortcuts"));
        const QList<QLabel *> others = dialog.ui->groupBox->findChildren<QLabel *>();
        QCOMPARE(others.size(), 9);
        QCOMPARE(others.first()->text(),
                 QStringLiteral("• Double-click in Player window to reset zoom/translation"));
        QCOMPARE(others.at(7)->text(),
                 QStringLiteral("• In Graph window, the keys \"m\", \",\", \".\", and \"/\" shift the"));
        // 14 labels for the keys and 9 for the other lines; one more anywhere in the dialog fails
        // here.
        QCOMPARE(dialog.findChildren<QLabel *>().size(), 14 + 9);
    }

    void history_lists_releases_down_to_the_running_one_data()
    {
        QTest::addColumn<QString>("latest");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("up to date") << "4.0.6" << 1 << "Changes in version 4.0.6"
                                    << "You are up to date!" << false;
        // The running release is listed too, so three newer ones make a count of 4.
        QTest::newRow("three newer") << "4.2.0" << 4 << "Changes since version 4.0.6"
                                     << "Download 4.2.0" << true;
    }
    void history_lists_releases_down_to_the_running_one()
    {
        QFETCH(QString, latest);
        QFETCH(int, count);
        QFETCH(QString, group);
        QFETCH(QString, button);
        QFETCH(bool, enabled);
        versionTable = {entry(4, 2, 0, "<ul><li>Maps</li></ul>", "https://example.com/4.2.0"),
                        entry(4, 1, 1, "Graphs", "https://example.com/4.1.1"),
                        entry(4, 1, 0, "Sounds", "https://example.com/4.1.0"),
                        entry(4, 0, 6, "First", "https://example.com/4.0.6")};
        // The table runs from newest to oldest, so this leaves 4.0.6 as both the newest and the
        // running release.
        if (count == 1)
            versionTable = {versionTable.last()};

        CatchAddresses addresses;
        versionHistoryDialog dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Korvane -  Version History"));
        dialog.show_history(latest, QStringLiteral("4.0.6"), count);
        QCOMPARE(dialog.ui->title_label->text(),
                 QStringLiteral("The latest version is %1. You are running version 4.0.6.").arg(latest));
        QCOMPARE(dialog.ui->textBrowserGroup->title(), group);
        QCOMPARE(dialog.ui->downloadButton->text(), button);
        QCOMPARE(dialog.ui->downloadButton->isEnabled(), enabled);
        const QString shown = dialog.ui->textBrowser->toPlainText();
        QCOMPARE(shown.count(QStringLiteral("Version ")), count);
        QVERIFY(shown.startsWith(QStringLiteral("Version ") + latest));
        if (enabled) {
            dialog.ui->downloadButton->click();
            // The button leads to the newest release, the first row, whichever other rows are
            // listed.
            QCOMPARE(addresses.catcher.urls, QList<QUrl>{QUrl(QStringLiteral("https://example.com/4.2.0"))});
            QVERIFY(shown.contains(QStringLiteral("Maps")));
        }
    }

    void history_download_opens_only_https()
    {
        CatchAddresses addresses;
        // A local file, an unencrypted page and no address at all: the address comes from the
        // feed, and the button must pass none of these on.
        for (const QString &url :
             {QStringLiteral("file:///etc/passwd"), QStringLiteral("http://example.com/"), QString()}) {
            versionTable = {entry(4, 2, 0, "x", url)};
            versionHistoryDialog dialog;
            dialog.show_history(QStringLiteral("4.2.0"), QStringLiteral("4.0.6"), 1);
            dialog.ui->downloadButton->click();
        }
        QVERIFY(addresses.catcher.urls.isEmpty());
    }

    void history_holds_long_texts_within_bounds()
    {
        // Texts past the budget keep their headings and are left out; a count beyond the table
        // reads no row past its end.
        versionTable.clear();
        // Three texts of 400,000 characters are 1,200,000 in all. What is shown has to stay under
        // 2 * 400,000 + 1,000 = 801,000, so at least one text is left out while its heading
        // remains.
        const QString text(400 * 1000, QLatin1Char('t'));
        for (int i = 0; i < 3; ++i)
            versionTable << entry(5, 0, 3 - i, text, QStringLiteral("https://example.com/"));
        versionHistoryDialog dialog;
        dialog.show_history(QStringLiteral("5.0.3"), QStringLiteral("4.0.6"), 200);
        const QString shown = dialog.ui->textBrowser->toPlainText();
        QCOMPARE(shown.count(QStringLiteral("Version 5.0.")), 3);
        QVERIFY(shown.size() < 2 * text.size() + 1000);
    }

    // The manual opens from the resource folder through the desktop, addressed as a local
    // file; when it is not there, the notice names the full path that was looked up.
    void users_manual_opens_from_the_resource_folder()
    {
        CatchAddresses addresses;
        // Set before the window is built, so that no update check adds a dialog to those recorded.
        config.newVersionCheck = false;
        MainWindow window;
        QAction *manual = window.findChild<QAction *>("manualAction");
        // A resource folder of the test's own, so that the build's folder is never written.
        QTemporaryDir resources;
        QVERIFY(resources.isValid());
        window.resourcesDir = resources.path();
        const QString path = resources.path() + QLatin1Char('/') + userManualFileName;
        QFile file(path);

        // The file does not exist yet, so the notice has to come up and there is nothing further
        // to wait for. The file is written only after this, and the same command is then tried
        // again.
        QList<SeenModal> seen = modals_during([&] { manual->trigger(); }, [&seen] { return true; });
        QCOMPARE(seen.size(), 1);
        QCOMPARE(seen[0].title, appTitle);
        QCOMPARE(seen[0].text, QStringLiteral("Could not find User's Manual PDF file: ") + path);
        QVERIFY(addresses.catcher.urls.isEmpty());

        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("a stand-in manual");
        file.close();
        seen = modals_during([&] { manual->trigger(); }, [&addresses] { return !addresses.catcher.urls.isEmpty(); });
        QVERIFY(seen.isEmpty());
        QCOMPARE(addresses.catcher.urls, QList<QUrl>{QUrl::fromLocalFile(path)});
        window.close();
    }

    // A desktop that cannot show the manual (no PDF viewer: the offscreen platform opens no
    // document) says so and names the file, for the user to open by hand.
    void users_manual_that_cannot_be_shown_is_named()
    {
        if (QGuiApplication::platformName() != QLatin1String("offscreen"))
            QSKIP("Needs a desktop without a document viewer: the offscreen platform");
        config.newVersionCheck = false;
        // No CatchAddresses here: it would take the file address, the open would count as done and
        // the notice would not appear.
        MainWindow window;
        QTemporaryDir resources;
        QVERIFY(resources.isValid());
        window.resourcesDir = resources.path();
        const QString path = resources.path() + QLatin1Char('/') + userManualFileName;
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("a stand-in manual");
        file.close();

        const QList<SeenModal> seen = modals_during([&] { window.findChild<QAction *>("manualAction")->trigger(); },
                                                    [] { return true; });
        QCOMPARE(seen.size(), 1);
        QCOMPARE(seen[0].title, appTitle);
        // Checks just that the path is the message's last line; the wording above it is left free
        // and is printed on failure.
        QVERIFY2(seen[0].text.endsWith(QLatin1Char('\n') + path), qPrintable(seen[0].text));
        window.close();
    }

    // The build typesets the manual into the program's own resource folder: Help > User
    // Manual opens it there, a real PDF of some pages, without a notice.
    void built_manual_opens_without_a_notice()
    {
        CatchAddresses addresses;
        config.newVersionCheck = false;
        MainWindow window;
        // resourcesDir keeps its default here, unlike in the two tests above, as the point is the
        // folder the program itself uses.
        QCOMPARE(window.resourcesDir, resources_path());
        const QString path = resources_path() + QLatin1Char('/') + userManualFileName;
        QFile file(path);
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
        // peek() leaves the read position alone, so readAll() below still returns the file from
        // its first byte.
        QVERIFY(file.peek(5) == "%PDF-");
        QVERIFY2(file.size() > 20 * 1024, qPrintable(QString::number(file.size())));
        // Several pages, and the text's fonts embedded.
        const QByteArray bytes = file.readAll();
        // "/Type /Page" also matches the "/Type /Pages" nodes of the page tree, so these are taken
        // off: 5 hits with 1 tree node make 4 pages. The count works only while the page objects
        // are stored uncompressed; a PDF writer that packs them into object streams would make it
        // fail.
        QVERIFY(bytes.count("/Type /Page") - bytes.count("/Type /Pages") >= 3);
        QVERIFY(bytes.contains("/FontFile"));

        QList<SeenModal> seen = modals_during([&] { window.findChild<QAction *>("manualAction")->trigger(); },
                                              [&addresses] { return !addresses.catcher.urls.isEmpty(); });
        QVERIFY2(seen.isEmpty(), qPrintable(seen.value(0).text));
        QCOMPARE(addresses.catcher.urls, QList<QUrl>{QUrl::fromLocalFile(path)});
        window.close();
    }

    void update_check_end_to_end()
    {
        // Declared before the window, so the server outlives whatever the window still has under
        // way. The steps below share both and depend on their order: a step may rely on the
        // address or the feed an earlier one has set.
        CannedHttpServer server;
        QVERIFY(server.listening());
        CatchAddresses addresses;
        config.newVersionCheck = false;
        MainWindow window;
        int served = 0;
        // True once a request has come in since `served` was last set. A step that waits for this
        // has to set `served` to the present count first, or an earlier request would end the wait
        // at once.
        const auto answered = [&server, &served] { return server.requestLines.size() > served; };

        // The Help menu's commands open their dialogs, which go when closed.
        for (const char *action : {"aboutAction", "shortcutsAction"}) {
            QList<SeenModal> seen = modals_during([&] { window.findChild<QAction *>(action)->trigger(); },
                                                  [] { return true; });
            QCOMPARE(seen.size(), 1);
            QCOMPARE(seen[0].className, QString::fromLatin1(action).replace("Action", "Dialog"));
        }
        // Closed dialogs have to be deleted, not just hidden, or they would pile up as children of
        // the window.
        QVERIFY(!window.findChild<aboutDialog *>());
        QVERIFY(!window.findChild<shortcutsDialog *>());

        // No address: the manual check says so, the automatic one says nothing.
        QList<SeenModal> seen = modals_during([&] { window.get_newest_version(true); }, [] { return true; });
        // The automatic check (true) says nothing without an address, while the user's own command
        // just below has to answer.
        QVERIFY(seen.isEmpty());
        seen = modals_during([&] { window.get_newest_version_slot(); }, [] { return true; });
        QCOMPARE(seen.size(), 1);
        QVERIFY(seen[0].text.startsWith(QStringLiteral("No update address is set.")));

        // The address names a folder; the check adds the file name, as the request line compared
        // below shows.
        set_update_feed_address(server.url(QStringLiteral("/feeds")).toString());
        server.answer("/feeds/korvane_version.xml", http_response(200, "OK", feed_of({"4.0.6", "4.0.5"})));

        // Up to date: the automatic check stays silent, the manual one shows the history.
        seen = modals_during([&] { window.get_newest_version(true); }, answered);
        QVERIFY2(seen.isEmpty(), qPrintable(seen.value(0).className));
        QCOMPARE(server.requestLines.last(), QByteArray("GET /feeds/korvane_version.xml HTTP/1.1"));
        served = server.requestLines.size();
        seen = modals_during([&] { window.get_newest_version_slot(); }, answered);
        QCOMPARE(seen.size(), 1);
        QCOMPARE(seen[0].className, QStringLiteral("versionHistoryDialog"));
        QCOMPARE(seen[0].text, QStringLiteral("The latest version is 4.0.6. You are running version 4.0.6.|"
                                              "Changes in version 4.0.6|You are up to date!"));

        // A newer release: the automatic check shows it too.
        served = server.requestLines.size();
        server.answer("/feeds/korvane_version.xml", http_response(200, "OK", feed_of({"4.1.0", "4.0.7", "4.0.6"})));
        seen = modals_during([&] { window.get_newest_version(true); }, answered);
        QCOMPARE(seen.size(), 1);
        QCOMPARE(seen[0].text, QStringLiteral("The latest version is 4.1.0. You are running version 4.0.6.|"
                                              "Changes since version 4.0.6|Download 4.1.0"));
        // The feed went through the private temporary folder.
        QVERIFY(QFile::exists(private_temp_file(QStringLiteral("history.xml"))));

        // A feed that is not there: the manual check says it could not read it, and no row of
        // the earlier feed is reported.
        served = server.requestLines.size();
        server.answer("/feeds/korvane_version.xml", http_response(404, "Not Found", QByteArray()));
        seen = modals_during([&] { window.get_newest_version_slot(); }, answered);
        QCOMPARE(seen.size(), 1);
        QVERIFY(seen[0].text.startsWith(QStringLiteral("Could not read the list of releases.")));
        // Emptied by the failed read, so the rows of the good feed just before cannot be shown as
        // current.
        QVERIFY(versionTable.isEmpty());
        served = server.requestLines.size();
        seen = modals_during([&] { window.get_newest_version(true); }, answered);
        QVERIFY(seen.isEmpty());

        // A feed without a complete release does not claim "newer than (0.0.0)".
        served = server.requestLines.size();
        // Well-formed XML with no version in it: an answer did arrive, so the message differs from
        // the one for a feed that could not be read.
        server.answer("/feeds/korvane_version.xml", http_response(200, "OK", "<korvane><changes/></korvane>"));
        seen = modals_during([&] { window.get_newest_version_slot(); }, answered);
        QCOMPARE(seen.size(), 1);
        QCOMPARE(seen[0].text, QStringLiteral("The list of releases names no release."));

        // A server that never answers: the manual check still answers once the wait is over.
        const int savedTimeout = versionCheckTimeoutMs;
        versionCheckTimeoutMs = 300;
        set_update_feed_address(server.url(QStringLiteral("/silent")).toString());
        served = server.requestLines.size();
        // `answered` turns true as soon as the request arrives, before the check gives up. The
        // longer settling time of 1500 ms leaves room for the 300 ms wait to run out and the
        // message to appear.
        seen = modals_during([&] { window.get_newest_version_slot(); }, answered, 1500);
        // Put back before the checks, because a failing QCOMPARE leaves the function and the short
        // limit would stay for later tests.
        versionCheckTimeoutMs = savedTimeout;
        QCOMPARE(seen.size(), 1);
        QVERIFY(seen[0].text.startsWith(QStringLiteral("Could not read the list of releases.")));
        QVERIFY(addresses.catcher.urls.isEmpty());
    }
};

// The test class and AddressCatcher are declared in this .cpp file, so their moc output has to be
// included below or the program does not link.
QTEST_MAIN(HelpDialogsTest)
#include "tst_help_dialogs.moc"
