#pragma once
// One HTTP GET whose reply body is kept for the caller. Every web request of the program goes
// through here: the update check, the street address of a geotag and the dashboard's weather.

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QObject>
#include <QString>
#include <QUrl>

class QNetworkReply;

class FileDownloader : public QObject
{
    Q_OBJECT

public:
    // Starts the request at once; downloaded() follows when the reply has finished.
    explicit FileDownloader(QUrl url, QObject *parent = nullptr);
    ~FileDownloader() override;

    // The reply body; empty until downloaded() (and after an error without a body).
    QByteArray downloaded_bytes() const;

signals:
    // Emitted once, after the body has been stored, whether or not the request succeeded.
    void downloaded();

private slots:
    void fileDownloaded(QNetworkReply *pReply);

private:
    QNetworkAccessManager networkManager;
    QByteArray replyBytes;
};

// The text with the values of secret query parameters (key, apiKey, api_key, appid, token...)
// in any URL it contains replaced, so that URLs and error texts that quote them can be logged.
QString without_url_secrets(const QString &text);
