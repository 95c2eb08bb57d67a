/*
 * Collects each connection's bytes until a blank line ends the request head, then replies from the
 * registered responses or parks the socket in the waiting list until answer_waiting brings a reply
 * for its path. The work happens in Qt signal handlers, so the owning thread must run an event
 * loop.
 */
#include "canned_http_server.h"

#include <QPointer>
#include <QTcpSocket>

#include <memory>

QByteArray http_response(int status, const QByteArray &reason, const QByteArray &body)
{
    return "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason
           + "\r\n"
             "Content-Type: text/html\r\n"
             "Content-Length: "
           + QByteArray::number(body.size())
           + "\r\n"
             "Connection: close\r\n\r\n"
           + body;
}

CannedHttpServer::CannedHttpServer()
{
    server.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&server, &QTcpServer::newConnection, [this] {
        while (QTcpSocket *socket = server.nextPendingConnection())
            serve(socket);
    });
}

QUrl CannedHttpServer::url(const QString &pathAndQuery) const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(server.serverPort()).arg(pathAndQuery));
}

void CannedHttpServer::answer_waiting(const QByteArray &path, const QByteArray &response)
{
    answer(path, response);
    // Looping over a copy lets entries for other paths go back into the emptied list in their old
    // order.
    const auto pending = waiting;
    waiting.clear();
    for (const auto &entry : pending) {
        if (entry.first != path) {
            waiting.append(entry);
            continue;
        }
        entry.second->write(response);
        entry.second->disconnectFromHost();
    }
}

void CannedHttpServer::serve(QTcpSocket *socket)
{
    QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    // The server as context: its sockets die with it, after this connection is gone.
    QObject::connect(socket, &QObject::destroyed, &server, [this, socket] {
        // Backwards, so that a removal does not shift entries still to be checked. The socket is
        // already being destroyed, so its pointer is only compared.
        for (int i = waiting.size() - 1; i >= 0; --i)
            if (waiting.at(i).second == socket)
                waiting.removeAt(i);
    });
    if (closeAtOnce) {
        socket->disconnectFromHost();
        return;
    }
    // Shared with the handler below because a request head may arrive in several reads.
    auto received = std::make_shared<QByteArray>();
    QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, received] {
        *received += socket->readAll();
        const int headEnd = received->indexOf("\r\n\r\n");
        if (headEnd < 0)
            return;
        const QByteArray requestLine = received->left(received->indexOf("\r\n"));
        received->clear();
        requestLines << requestLine;
        // "GET /a?x=1 HTTP/1.1" gives "/a"; value() turns a missing part into an empty path.
        const QByteArray path = requestLine.split(' ').value(1).split('?').value(0);
        if (responses.contains(path)) {
            socket->write(responses.value(path));
            // Qt sends the bytes still queued by write before it closes the connection.
            socket->disconnectFromHost();
        } else {
            waiting.append(qMakePair(path, socket));
        }
    });
}
