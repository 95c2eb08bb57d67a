// FileDownloader against a local HTTP server that answers with canned replies.

#include "canned_http_server.h"
#include "file_downloader.h"

#include <QHash>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QPointer>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

#include <memory>

namespace {

// Everything the code under test logs while a test function runs.
QStringList logged;
// The handler that was active before init(). capture_messages() forwards to it and cleanup() puts
// it back; it is null before the first init() and after each cleanup().
QtMessageHandler previousHandler = nullptr;

// Records the text first and then hands the message on, so a test can search it while it still
// shows up in the normal test output. It is a plain function because qInstallMessageHandler()
// takes a function pointer, which is why the list and the previous handler live at namespace
// level.
void capture_messages(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    logged << message;
    if (previousHandler)
        previousHandler(type, context, message);
}

// An address on this machine where nothing listens.
QUrl unused_port_url(const QString &path)
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    // The port has to be read before close(), since a server that is not listening reports port 0.
    // Listening on port 0 above let the system pick a free one.
    const quint16 port = probe.serverPort();
    probe.close();
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(port).arg(path));
}

// The downloader's reply while it is pending; null once it has been taken and deleted.
QNetworkReply *pending_reply(const FileDownloader &downloader)
{
    // findChild() searches the whole object tree below the downloader, so the reply is found even
    // as a child of a network manager that the downloader owns.
    return downloader.findChild<QNetworkReply *>();
}

// Waits for the signal, then until the reply is deleted: after that nothing is left that could
// emit a second time.
bool downloaded_once(QSignalSpy &spy, const FileDownloader &downloader)
{
    // wait() succeeds only for a signal that arrives during the call, so the spy must not have
    // received it earlier. Callers get here without running the event loop, or after checking that
    // the count is still 0.
    if (!spy.wait(10000))
        return false;
    // The wait keeps the event loop turning, which a deferred deletion of the reply needs in order
    // to happen.
    if (!QTest::qWaitFor([&downloader] { return !pending_reply(downloader); }, 10000))
        return false;
    return spy.count() == 1;
}

} // namespace

// Qt Test runs each private slot as a test, with init() before and cleanup() after every data row.
// A slot whose name ends in _data fills the table for the slot of the same name without that
// ending.
class TstFileDownloader : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void signalsOnceWithReplyBody_data();
    void signalsOnceWithReplyBody();
    void errorLogHidesServiceKeys_data();
    void errorLogHidesServiceKeys();
    void bodyOnlyAfterWholeReply();
    void withoutUrlSecrets_data();
    void withoutUrlSecrets();
    void twoDownloadersSignalTheirOwnReplies();
    void destroyingPendingDownloaderIsQuiet();
};

void TstFileDownloader::initTestCase()
{
    // A proxy from the test machine's environment must not stand between client and server.
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
}

void TstFileDownloader::init()
{
    // Cleared before the capture starts, so a row sees only its own messages and an error logged
    // by an earlier row cannot satisfy its checks.
    logged.clear();
    previousHandler = qInstallMessageHandler(capture_messages);
}

void TstFileDownloader::cleanup()
{
    // Restored after every row, failed ones included, because Qt Test calls cleanup() either way.
    qInstallMessageHandler(previousHandler);
    previousHandler = nullptr;
}

// How the other end behaves: it sends the canned response, closes the connection without one, or
// is a port where nobody listens. The last two give the downloader a network error with no HTTP
// status.
enum class Server { Answers, HangsUp, Refuses };
// Needed to carry the enum through the data table, which stores its values by meta type. It must
// stand at global scope, after the enum.
Q_DECLARE_METATYPE(Server)

void TstFileDownloader::signalsOnceWithReplyBody_data()
{
    QTest::addColumn<Server>("server");
    QTest::addColumn<QByteArray>("response");
    QTest::addColumn<QByteArray>("expectedBody");
    QTest::addColumn<bool>("expectError");

    const QByteArray xml = "<?xml version=\"1.0\"?><version>4.0.7</version>";
    const QByteArray errorPage = "<html><body>Not Found</body></html>";
    QTest::newRow("200 with body") << Server::Answers << http_response(200, "OK", xml) << xml << false;
    // An empty body is also what a failed download leaves, so here only the absence of an error in
    // the log marks success.
    QTest::newRow("200 empty body") << Server::Answers << http_response(200, "OK", "") << QByteArray() << false;
    // An HTTP error still delivers its body: the test expects both the logged error and the page
    // the server sent.
    QTest::newRow("404 keeps error page")
        << Server::Answers << http_response(404, "Not Found", errorPage) << errorPage << true;
    QTest::newRow("500 without body") << Server::Answers << http_response(500, "Internal Server Error", "")
                                      << QByteArray() << true;
    QTest::newRow("server hangs up") << Server::HangsUp << QByteArray() << QByteArray() << true;
    QTest::newRow("connection refused") << Server::Refuses << QByteArray() << QByteArray() << true;
}

void TstFileDownloader::signalsOnceWithReplyBody()
{
    QFETCH(Server, server);
    QFETCH(QByteArray, response);
    QFETCH(QByteArray, expectedBody);
    QFETCH(bool, expectError);

    CannedHttpServer http;
    QVERIFY(http.listening());
    http.answer("/korvane_version.xml", response);
    http.setCloseAtOnce(server == Server::HangsUp);
    // When the connection is to be refused, the canned server still runs but is not addressed; the
    // URL points to a different port.
    const QUrl url = server == Server::Refuses ? unused_port_url(QStringLiteral("/korvane_version.xml"))
                                               : http.url(QStringLiteral("/korvane_version.xml"));

    // Declared after the server, so it is destroyed first and takes the downloader with it while
    // the server still exists.
    QObject owner;
    FileDownloader *downloader = new FileDownloader(url, &owner);
    QCOMPARE(downloader->parent(), &owner);
    // A marker unlike every expected body. If the lambda below never ran, the rows that expect an
    // empty body would otherwise pass.
    QByteArray bytesAtSignal = "unset";
    QObject::connect(downloader, &FileDownloader::downloaded, downloader,
                     [&] { bytesAtSignal = downloader->downloaded_bytes(); });
    QSignalSpy spy(downloader, &FileDownloader::downloaded);
    // The request cannot have finished yet, because the event loop has not run since the
    // constructor.
    QVERIFY(downloader->downloaded_bytes().isEmpty());

    QVERIFY(downloaded_once(spy, *downloader));
    // The body is in place when the signal arrives, and stays.
    QCOMPARE(bytesAtSignal, expectedBody);
    QCOMPARE(downloader->downloaded_bytes(), expectedBody);

    // Looks for a log entry that is exactly this word, and gives -1 when there is none. The
    // comparison below therefore also fails when a successful download logs an error.
    const int errorLine = logged.indexOf(QStringLiteral("ERROR!"));
    QVERIFY2((errorLine >= 0) == expectError, qPrintable(logged.join('\n')));
    if (expectError) {
        // The reason follows on its own line.
        QVERIFY2(errorLine + 1 < logged.size() && !logged.at(errorLine + 1).trimmed().isEmpty()
                     && logged.at(errorLine + 1) != QStringLiteral("ERROR!"),
                 qPrintable(logged.join('\n')));
    }
    // value(0) gives an empty array when no request was recorded, so the comparison fails instead
    // of reading past the end. The other two modes are left out because a request line need not
    // reach the server there.
    if (server == Server::Answers)
        QCOMPARE(http.requestLines.value(0), QByteArray("GET /korvane_version.xml HTTP/1.1"));
}

void TstFileDownloader::bodyOnlyAfterWholeReply()
{
    // The server sends the head and half the body, then waits.
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    QTcpSocket *socket = nullptr;
    bool headSent = false;
    QObject::connect(&server, &QTcpServer::newConnection, [&] {
        socket = server.nextPendingConnection();
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [&] {
            socket->readAll();
            if (headSent)
                return;
            // readyRead can fire more than once for one request, when it arrives in pieces. The
            // flag keeps the head from being sent twice, and the test body also waits on it.
            headSent = true;
            // The head promises 10 bytes and 5 follow, so the client has to treat the reply as
            // unfinished.
            socket->write("HTTP/1.1 200 OK\r\nContent-Length: 10\r\nConnection: close\r\n\r\n12345");
        });
    });
    FileDownloader downloader(QUrl(QStringLiteral("http://127.0.0.1:%1/partial").arg(server.serverPort())));
    QSignalSpy spy(&downloader, &FileDownloader::downloaded);
    // The first half has reached the reply: still no signal.
    QTRY_VERIFY_WITH_TIMEOUT(
        headSent && pending_reply(downloader) && pending_reply(downloader)->bytesAvailable() == 5, 5000);
    QCOMPARE(spy.count(), 0);
    QVERIFY(downloader.downloaded_bytes().isEmpty());

    // These 5 bytes complete the promised 10. disconnectFromHost() lets pending data go out before
    // it closes the connection.
    socket->write("67890");
    socket->disconnectFromHost();
    QVERIFY(downloaded_once(spy, downloader));
    QCOMPARE(downloader.downloaded_bytes(), QByteArray("1234567890"));
}

void TstFileDownloader::errorLogHidesServiceKeys_data()
{
    // The rows vary the parameter's spelling, letter case and position. Each uses the same value,
    // so the test can search the log for a single word.
    QTest::addColumn<QString>("query");

    QTest::newRow("apiKey") << QStringLiteral("lat=47.5&lon=8.2&apiKey=SECRET");
    QTest::newRow("key first") << QStringLiteral("key=SECRET&latlng=47.5,8.2");
    QTest::newRow("upper case") << QStringLiteral("q=x&KEY=SECRET");
    QTest::newRow("api_key") << QStringLiteral("api_key=SECRET");
    QTest::newRow("api-key") << QStringLiteral("format=json&api-key=SECRET");
    QTest::newRow("appid") << QStringLiteral("lat=1&lon=2&appid=SECRET&units=metric");
}

void TstFileDownloader::errorLogHidesServiceKeys()
{
    QFETCH(QString, query);

    CannedHttpServer http;
    QVERIFY(http.listening());
    // The 404 is what makes the downloader log an error; a successful reply would leave nothing to
    // search for the key.
    http.answer("/weather", http_response(404, "Not Found", "<html>no such place</html>"));

    FileDownloader downloader(http.url(QStringLiteral("/weather?") + query));
    QSignalSpy spy(&downloader, &FileDownloader::downloaded);
    QVERIFY(downloaded_once(spy, downloader));

    const QString log = logged.join('\n');
    // This check and the next prove that the error and its address were really logged. Without
    // them an empty log would pass the search for the key.
    QVERIFY2(logged.contains(QStringLiteral("ERROR!")), qPrintable(log));
    // The error text does quote the address; only the key has gone from it.
    QVERIFY2(log.contains(QStringLiteral("/weather?")), qPrintable(log));
    QVERIFY2(!log.contains(QStringLiteral("SECRET")), qPrintable(log));
}

void TstFileDownloader::withoutUrlSecrets_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    QTest::newRow("only parameter") << "https://maps.example.com/geocode/json?key=abc123"
                                    << "https://maps.example.com/geocode/json?key=REMOVED";
    // The whole value up to the next & is replaced, percent escape included, and the parameters on
    // both sides stay as they are.
    QTest::newRow("middle parameter, others kept") << "https://w.example.com/data?lat=47.5&apikey=a%2Bb&lon=8.2"
                                                   << "https://w.example.com/data?lat=47.5&apikey=REMOVED&lon=8.2";
    QTest::newRow("inside an error text")
        << "Error transferring https://w.example.com/x?access_token=t0k - server replied: Forbidden"
        << "Error transferring https://w.example.com/x?access_token=REMOVED - server replied: Forbidden";
    // Each address in a text is handled. A value ends at a space or at the #, so the words between
    // the addresses and the fragment survive.
    QTest::newRow("two addresses") << "http://a/?key=1 then http://b/?q=2&token=3#top"
                                   << "http://a/?key=REMOVED then http://b/?q=2&token=REMOVED#top";
    // A parameter counts only by its full name: monkey and donkey_key end in a listed word and
    // keyboard begins with one, yet all keep their values.
    QTest::newRow("names that only contain a secret word") << "http://a/?monkey=1&keyboard=2&donkey_key=3"
                                                           << "http://a/?monkey=1&keyboard=2&donkey_key=3";
    QTest::newRow("no address") << "Connection refused"
                                << "Connection refused";
}

void TstFileDownloader::withoutUrlSecrets()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(without_url_secrets(text), expected);
}

void TstFileDownloader::twoDownloadersSignalTheirOwnReplies()
{
    CannedHttpServer http;
    QVERIFY(http.listening());
    http.answer("/first", http_response(200, "OK", "first body"));
    http.answer("/second", http_response(200, "OK", "second body"));

    // Both downloaders share one parent, so a reply looked up through the parent instead of the
    // downloader could be mixed up with the other.
    QObject window;
    FileDownloader *first = new FileDownloader(http.url(QStringLiteral("/first")), &window);
    FileDownloader *second = new FileDownloader(http.url(QStringLiteral("/second")), &window);
    QSignalSpy firstSpy(first, &FileDownloader::downloaded);
    QSignalSpy secondSpy(second, &FileDownloader::downloaded);

    // Waits for at least one signal each, and then for both replies to be gone. Only after that
    // are the exact counts compared, so a repeated signal shows up as a count of 2.
    QTRY_VERIFY_WITH_TIMEOUT(firstSpy.count() >= 1 && secondSpy.count() >= 1, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(!pending_reply(*first) && !pending_reply(*second), 10000);
    QCOMPARE(firstSpy.count(), 1);
    QCOMPARE(secondSpy.count(), 1);
    QCOMPARE(first->downloaded_bytes(), QByteArray("first body"));
    QCOMPARE(second->downloaded_bytes(), QByteArray("second body"));
}

void TstFileDownloader::destroyingPendingDownloaderIsQuiet()
{
    CannedHttpServer http; // knows no path, so it never answers
    QVERIFY(http.listening());

    bool signalled = false;
    // Created without a parent because the test deletes it by hand below.
    auto *downloader = new FileDownloader(http.url(QStringLiteral("/slow")));
    QObject::connect(downloader, &FileDownloader::downloaded, [&] { signalled = true; });
    // Once the server has seen the request line, the download is truly under way when the
    // downloader is deleted.
    QTRY_COMPARE_WITH_TIMEOUT(http.requestLines.size(), 1, 5000);

    // Deleting aborts the reply with the manager, at once; whatever the abort posted is
    // delivered before the check.
    QPointer<QNetworkReply> reply = pending_reply(*downloader);
    // The reply must exist here, or the check after the deletion would hold for a pointer that was
    // null from the start.
    QVERIFY(reply);
    delete downloader;
    QVERIFY(!reply);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    QVERIFY(!signalled);
}

// Networking needs an event loop but no windows, so a QCoreApplication is enough and no display is
// required.
QTEST_GUILESS_MAIN(TstFileDownloader)
#include "tst_file_downloader.moc"
