#include "file_downloader.h"

#include <QDebug>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#ifndef QT_NO_SSL
#include <QSslConfiguration>
#include <QSslSocket>
#endif

FileDownloader::FileDownloader(QUrl url, QObject *parent) : QObject(parent)
{
    // The manager and its reply are this downloader's children, so that the reply can be found
    // while it is pending and is known to be gone once it has been taken.
    networkManager.setParent(this);
    connect(&networkManager, &QNetworkAccessManager::finished, this, &FileDownloader::fileDownloaded);

    QNetworkRequest request(url);
#ifndef QT_NO_SSL
    QSslConfiguration tls = request.sslConfiguration();
    tls.setProtocol(QSsl::TlsV1_2OrLater);
    tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    request.setSslConfiguration(tls);
#endif
    networkManager.get(request);
}

FileDownloader::~FileDownloader()
{
    // Destroying the manager aborts a pending reply; its finished signal must not reach a
    // half-destroyed downloader.
    networkManager.disconnect(this);
}

QByteArray FileDownloader::downloaded_bytes() const
{
    return replyBytes;
}

void FileDownloader::fileDownloaded(QNetworkReply *pReply)
{
    if (pReply->error() != QNetworkReply::NoError) {
        qDebug() << "ERROR!";
        // The error text often quotes the address, which may carry a service key.
        qDebug().noquote() << without_url_secrets(pReply->errorString());
    }
    replyBytes = pReply->readAll();
    pReply->deleteLater();
    emit downloaded();
}

QString without_url_secrets(const QString &text)
{
    // A query parameter is a name after '?', '&' or ';' up to '='; its value runs to the next
    // separator, fragment or white space.
    static const QRegularExpression secretParameter(
        QStringLiteral("([?&;](?:key|api[-_]?key|app[-_]?id|access[-_]?token|token|secret"
                       "|password|passwd)=)[^&;#\\s\"'<>]*"),
        QRegularExpression::CaseInsensitiveOption);
    QString result = text;
    result.replace(secretParameter, QStringLiteral("\\1REMOVED"));
    return result;
}
