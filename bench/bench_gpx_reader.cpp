// The GPX reader's time at one, four and sixteen times a base document, for the shapes a file
// can take within the reader's limits: track points as loggers write them, elements of the
// most attributes, the deepest nesting, and the longest texts. The time of a reader that
// grows in proportion to its input grows sixteenfold at sixteen times the input. Only the
// reader is timed (the document is made and held in memory before); each figure is the
// fastest of three runs, in milliseconds of this process's CPU.

#include "cpu_clock.h"
#include "gpx_reader.h"
#include "side_track.h"
#include "side_xml.h"
#include "side_xml_shape.h"

#include <QBuffer>
#include <QByteArray>
#include <QDateTime>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kScales[] = {1, 4, 16};
constexpr int kRuns = 3;

const QByteArray kHead = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                         "<gpx version=\"1.1\" creator=\"bench\" xmlns=\"http://www.topografix.com/GPX/1/1\">\n"
                         "<trk><name>Drive</name><trkseg>\n";
const QByteArray kTail = "</trkseg></trk></gpx>\n";

// A logger's track point a second after the one before.
QByteArray track_point(int k)
{
    const QDateTime t = QDateTime(QDate(2024, 3, 15), QTime(12, 0), Qt::UTC).addSecs(k);
    return "<trkpt lat=\"" + QByteArray::number(48.1 + (k % 1000) * 1e-5, 'f', 6) + "\" lon=\""
           + QByteArray::number(11.5 + (k % 700) * 1e-5, 'f', 6) + "\"><ele>" + QByteArray::number(500 + k % 50)
           + "</ele><time>" + t.toString(Qt::ISODate).toLatin1() + "</time><speed>"
           + QByteArray::number(10 + k % 20) + "</speed></trkpt>\n";
}

// The base documents are a sixteenth of the limits, so that sixteen times each stays within them.
QByteArray points_document(int scale)
{
    QByteArray d = kHead;
    // Six elements and attributes a point.
    for (int k = 0; k < int(kMaxSideXmlMarkup / 16 / 6 - 10) * scale; ++k)
        d += track_point(k);
    return d + kTail;
}

QByteArray attributes_document(int scale)
{
    QByteArray attributes;
    for (int k = 2; k < kMaxSideXmlAttributes; ++k)
        attributes += " a" + QByteArray::number(k) + "=\"" + QByteArray::number(k) + "\"";
    const QByteArray unit = "<trkpt lat=\"1\" lon=\"2\"" + attributes + "/>\n";
    QByteArray d = kHead;
    for (int k = 0; k < int(kMaxSideXmlMarkup / 16 / (1 + kMaxSideXmlAttributes)) * scale; ++k)
        d += unit;
    return d + kTail;
}

QByteArray nesting_document(int scale)
{
    const int levels = kMaxSideXmlDepth - 4;
    const QByteArray unit = QByteArray("<e>").repeated(levels) + QByteArray("</e>").repeated(levels) + '\n';
    QByteArray d = kHead;
    for (int k = 0; k < int(kMaxSideXmlMarkup / 16 / levels) * scale; ++k)
        d += unit;
    return d + kTail;
}

QByteArray texts_document(int scale)
{
    const QByteArray text = "<desc>" + QByteArray(int(kMaxSideXmlTextRun) - 1, 't') + "</desc>\n";
    QByteArray d = kHead;
    for (int k = 0; k < int(kMaxSideXmlBytes / 16 / text.size() - 1) * scale; ++k)
        d += text;
    return d + kTail;
}

// The fastest of kRuns reads of the document; -1 when it was not read.
qint64 read_ms(const QByteArray &document)
{
    qint64 best = -1;
    for (int r = 0; r < kRuns; ++r) {
        QByteArray bytes = document;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        SideTrack track{LastStoredFix{}};
        bool emptyName = false;
        CpuClock clock;
        const bool read = read_gpx(buffer, track, &emptyName);
        const qint64 ms = clock.elapsed();
        if (!read)
            return -1;
        best = best < 0 ? ms : std::min(best, ms);
    }
    return best;
}

} // namespace

int main()
{
    const struct {
        const char *name;
        QByteArray (*document)(int);
    } shapes[] = {
        {"points", points_document},
        {"attributes", attributes_document},
        {"nesting", nesting_document},
        {"texts", texts_document},
    };
    int status = 0;
    for (const auto &shape : shapes) {
        qint64 base = -1;
        for (int scale : kScales) {
            const QByteArray document = shape.document(scale);
            const qint64 ms = read_ms(document);
            if (ms < 0) {
                std::fprintf(stderr, "%s at %dx was not read\n", shape.name, scale);
                status = 1;
                continue;
            }
            if (scale == 1)
                base = ms;
            std::printf("gpx_%s_%dx_bytes=%d\n", shape.name, scale, int(document.size()));
            std::printf("gpx_%s_%dx_ms=%lld\n", shape.name, scale, static_cast<long long>(ms));
            if (scale > 1 && base > 0)
                std::printf("gpx_%s_%dx_growth=%.1f\n", shape.name, scale, double(ms) / double(base));
        }
    }
    return status;
}
