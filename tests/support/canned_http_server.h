#pragma once
// A local HTTP server for tests: answers each GET with the reply registered for its path,
// keeps connections to other paths open without answering, or (closeAtOnce) hangs up on
// every connection. Listens on 127.0.0.1 at a free port.

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QTcpServer>
#include <QUrl>

class QTcpSocket;

// A complete HTTP/1.1 response with the body and a "Connection: close" header.
QByteArray http_response(int status, const QByteArray &reason, const QByteArray &body);

class CannedHttpServer
{
public:
    CannedHttpServer();

    bool listening() const { return server.isListening(); }
    void answer(const QByteArray &path, const QByteArray &response) { responses.insert(path, response); }
    // Answers the connections that wait for this path now, and later ones at once.
    void answer_waiting(const QByteArray &path, const QByteArray &response);
    void setCloseAtOnce(bool close) { closeAtOnce = close; }
    QUrl url(const QString &pathAndQuery) const;

    // The request line of every GET, in arrival order.
    QList<QByteArray> requestLines;

private:
    void serve(QTcpSocket *socket);

    QTcpServer server;
    QHash<QByteArray, QByteArray> responses;
    QList<QPair<QByteArray, QTcpSocket *>> waiting;
    bool closeAtOnce = false;
};
