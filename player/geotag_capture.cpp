#include "geotag_capture.h"

#include "geotags.h"
#include "gps_points.h"
#include "shared_tables.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

GeotagMoment geotag_moment(int block, qint64 positionMs, qint64 lengthMs, const QDateTime &videoEndTime,
                           int timeOffset, int clockBias)
{
    GeotagMoment m;
    const QDateTime moment = videoEndTime.addMSecs(positionMs - lengthMs);
    m.dateTime = moment.addSecs(clockBias);
    const qint64 second = moment.toSecsSinceEpoch() + timeOffset;
    int i = second >= INT32_MIN && second <= INT32_MAX ? first_point_at_or_after(block, int32_t(second)) : -1;
    if (i >= 0) {
        m.found = true;
        m.pointBlock = block;
        m.pointIndex = i;
    } else {
        // The GPS time offset carries the last seconds of every video past its last sample.
        // The geotag then stands where the video's track ends, not at 0, 0; its track point
        // stays unknown, so no route distance is measured to it.
        if (block < 0 || block >= kMaxBlocks)
            return m;
        i = point_count(blocks[block]) - 1;
        if (i < 0)
            return m;
    }
    const MovieBlock &b = blocks[block];
    m.hasAlt = b.hasAlt;
    m.lat = b.lat[i];
    m.lon = b.lon[i];
    m.alt = b.alt[i];
    m.speed = double(b.speed[i]);
    return m;
}

QUrl address_request_url(const QString &base, double lat, double lon, const QString &key)
{
    QString url = base;
    while (url.endsWith(QLatin1Char('/')))
        url.chop(1);
    url += QString::asprintf("/v1/revgeocode?at=%f%%2C%f&lang=en-US&apiKey=", lat, lon)
           + QString::fromLatin1(QUrl::toPercentEncoding(key));
    return QUrl(url, QUrl::StrictMode);
}

bool parse_address_reply(const QByteArray &bytes, QString *address)
{
    const QJsonDocument doc = QJsonDocument::fromJson(bytes);
    if (doc.isNull())
        return false;
    const QJsonValue title =
        doc.object().value(QStringLiteral("items")).toArray().at(0).toObject().value(QStringLiteral("title"));
    *address = title.isString() ? title.toString() : QString();
    return true;
}
