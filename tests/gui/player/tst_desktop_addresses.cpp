// Addresses handed to the desktop: the file manager's URI of a video, which addresses
// open_url lets through to the desktop's handlers, and the warning naming a file that no file
// manager could show.

#include "reveal_in_finder.h"
#include "user_notice.h"
#include "window_forwarders.h"

#include <QDesktopServices>
#include <QtTest>

// Checks what leaves the program for the desktop without starting another program. The two
// table-driven tests take their rows from the functions ending in _data: one compares the encoded
// address of a file, the other puts a catcher in place of the desktop's handlers and counts what
// arrives. The last test collects warnings through a replaced handler. Both replacements are
// global to the program and point at local objects, so each is undone before the checks, which may
// return early.
class AddressCatcher : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    // Qt calls the handler by its name, so this must stay a slot that takes one QUrl.
    void open(const QUrl &url) { urls << url; }
};

class DesktopAddressesTest : public QObject
{
    Q_OBJECT

private slots:
    void file_manager_uri_is_encoded_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("uri");
        QTest::newRow("plain") << "/videos/FILE0001.MP4"
                               << "file:///videos/FILE0001.MP4";
        QTest::newRow("space") << "/my videos/a b.mp4"
                               << "file:///my%20videos/a%20b.mp4";
        // A bare # would start a fragment and cut the name short, and a bare % would be read as
        // the start of an escape, so they become %23 and %25.
        QTest::newRow("percent and hash") << "/v/100%#2.mp4"
                                          << "file:///v/100%25%232.mp4";
        // Each byte of the UTF-8 form is escaped by itself: the two bytes of é become %C3%A9.
        QTest::newRow("non-ASCII") << QString::fromUtf8("/v/\xc3\xa9t\xc3\xa9.mp4") << "file:///v/%C3%A9t%C3%A9.mp4";
    }
    void file_manager_uri_is_encoded()
    {
        QFETCH(QString, path);
        QFETCH(QString, uri);
        QCOMPARE(file_manager_item_uri(path), uri);
    }

    void open_url_lets_only_web_and_local_files_through_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("opened");
        QTest::newRow("https") << "https://example.com/release notes" << true;
        QTest::newRow("http") << "http://example.com/" << true;
        // Schemes are not case-sensitive, so this must be let through like the lower-case form.
        QTest::newRow("upper-case scheme") << "HTTPS://example.com/" << true;
        QTest::newRow("local file") << "file:///usr/share/doc/manual.pdf" << true;
        QTest::newRow("ftp") << "ftp://example.com/x" << false;
        QTest::newRow("smb") << "smb://server/share" << false;
        QTest::newRow("javascript") << "javascript:alert(1)" << false;
        QTest::newRow("own scheme of an application") << "vnc://host" << false;
        QTest::newRow("no scheme") << "example.com" << false;
    }
    void open_url_lets_only_web_and_local_files_through()
    {
        QFETCH(QString, url);
        QFETCH(bool, opened);
        AddressCatcher catcher;
        // The refused schemes are caught as well: one let through by mistake is then counted here
        // and does not open anything on the desktop.
        const QStringList schemes{"http", "https", "file", "ftp", "smb", "javascript", "vnc"};
        for (const QString &scheme : schemes)
            QDesktopServices::setUrlHandler(scheme, &catcher, "open");
        open_url(url);
        // The catcher is destroyed at the end of each row, so no handler may still point to it.
        for (const QString &scheme : schemes)
            QDesktopServices::unsetUrlHandler(scheme);
        QCOMPARE(catcher.urls.size(), opened ? 1 : 0);
    }

    // Without a file manager (none on the session bus, and a desktop that opens no folder: the
    // offscreen platform) the user is told which file to look for by hand.
    void reveal_without_file_manager_names_the_file()
    {
        if (QGuiApplication::platformName() != QLatin1String("offscreen"))
            QSKIP("Needs a desktop without a file manager: the offscreen platform");
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        // The space in the name shows that the warning gives the plain path, not the encoded
        // address.
        const QString path = folder.filePath(QStringLiteral("clip 1.mov"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        QStringList warnings;
        const WarningHandler previous = set_warning_handler([&warnings](const QString &text) { warnings << text; });
        reveal_in_finder(path);
        // The handler refers to the local list, so the previous one has to be back before a
        // failing check can leave the function.
        set_warning_handler(previous);
        QCOMPARE(warnings.size(), 1);
        // The path must stand alone on the last line, where it can be read and copied whole.
        QVERIFY2(warnings[0].endsWith(QLatin1Char('\n') + path), qPrintable(warnings[0]));
    }
};

QTEST_MAIN(DesktopAddressesTest)
#include "tst_desktop_addresses.moc"
