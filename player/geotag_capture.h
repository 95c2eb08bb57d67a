#pragma once
// The widget-free side of making a geotag: the moment and GPS sample at a playback
// position, and the street-address request and reply.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QUrl>

struct GeotagMoment {
    QDateTime dateTime; // the moment plus clockBias: the time the geotag keeps
    bool hasAlt = false;
    int pointBlock = -1; // the sample's block and index; -1 (unknown) when none lies at
    int pointIndex = -1; // the moment

    bool found = false;
    double lat = 0.0, lon = 0.0, alt = 0.0, speed = 0.0; // speed in km/h
};

// The moment positionMs (recording time) into the block's video, whose recording of
// lengthMs ended at videoEndTime, and the block's first sample at or after that moment
// plus timeOffset seconds. When none lies there (the video's last seconds), the video's last
// sample with its track point unknown; zeros when the video has no points.
GeotagMoment geotag_moment(int block, qint64 positionMs, qint64 lengthMs, const QDateTime &videoEndTime,
                           int timeOffset, int clockBias);

// The reverse-geocoding request: base + "/v1/revgeocode?at=<lat>%2C<lon>&lang=en-US&apiKey=".
QUrl address_request_url(const QString &base, double lat, double lon, const QString &key);
// The title of items[0] of the reply; false (address untouched) when the reply is not JSON.
// JSON without an address gives true and an empty address.
bool parse_address_reply(const QByteArray &bytes, QString *address);
