#pragma once
// The geotags as the exports write them: every geotag of the table, whatever the selection.

#include <QDateTime>
#include <QString>
#include <QVector>

struct ExportGeotag {
    int id = 0; // slot + 1
    QString title;
    QString fileName;   // file name of the tagged video, without folder
    QDateTime dateTime; // the tagged moment
    double lat = 0.0;
    double lon = 0.0;
    bool available = false; // the tagged video is loaded
};

// The geotag table in table order.
QVector<ExportGeotag> export_geotags();
