/*
 * Writes the loaded GPS points as CSV in two layouts: an aligned table with numbered rows for a
 * selection of videos, and a compact one for every enabled video. Both take their optional
 * columns, unit names and conversions from csv_columns, then walk the shared blocks array and
 * append each point to a TextOut, stopping once it is full. The make_ functions run a writer on a
 * fresh TextOut and return its bytes. Settings and blocks are read while writing, so neither may
 * change during a call.
 */
#include "csv_text.h"

#include "configuration.h"
#include "export_services.h"
#include "shared_tables.h"
#include "static_tables.h"
#include "text_out.h"

namespace {

// Settled once per table, so that the heading and all rows agree on which optional columns exist
// and in which unit they are written.
struct CsvColumns {
    bool gforce = false, alt = false, hdop = false, sats = false;
    QString speedUnit, distUnit, altUnit;
    double altFactor = 1.0;
    int64_t localShift = 0;
};

CsvColumns csv_columns()
{
    CsvColumns c;
    // The four flags hold for the table as a whole, not for one video, so a row may have to fill a
    // column that its own video has no data for.
    get_data_presence_flags(&c.gforce, &c.alt, &c.hdop, &c.sats);
    c.speedUnit = speedUnitNames.value(config.outUnits);
    c.distUnit = distUnitNames.value(config.outUnits);
    c.altUnit = smallUnitNames.value(config.altUnits);
    c.altFactor = config.altUnits == 0 ? altFactorTable[0] : 1.0;
    // An offset of 5.75 hours becomes 20700 seconds and one of -3.5 hours becomes -12600.
    c.localShift = int64_t(double(config.localTimeOffset) * 3600.0); // truncated toward zero
    return c;
}

// The altitude column of a point: 0 for a video without altitude, whose array may still hold
// the values of an earlier load's video.
double altitude_cell(const CsvColumns &c, const MovieBlock &m, int i)
{
    return m.hasAlt ? m.alt[i] * c.altFactor : 0.0;
}

// The point's UTC moment: its time read as an unsigned count of seconds.
int64_t utc_seconds(int32_t time)
{
    // Going through uint32_t keeps moments after January 2038 right: the stored value -2147483648
    // becomes 2147483648 instead of a date in 1901.
    return int64_t(uint32_t(time));
}

// The file-name cell of the aligned table, width characters wide. A quoted name is padded
// inside its quotes: text between the closing quote and the comma makes the file invalid
// for a strict CSV reader.
QString aligned_name_cell(const QString &fileName, int width)
{
    const QString cell = csv_field(fileName);
    // A name wider than the column gets no padding and is not cut; its row is just longer.
    const QString padding(qMax(0, width - cell.size()), QLatin1Char(' '));
    // An unchanged length means that csv_field added no quotes, so the spaces can simply follow.
    // Otherwise the closing quote is taken off and put back after them: a 9 character quoted cell
    // in a column of 12 gets 3 spaces before its last quote.
    if (cell.size() == fileName.size())
        return cell + padding;
    return cell.left(cell.size() - 1) + padding + QLatin1Char('"');
}

} // namespace

void write_csv_text(TextOut &out, const TrackSelection &selection, int nameWidth, bool columnMarks)
{
    const CsvColumns c = csv_columns();
    // The marks line the columns up in the view; a file or a copy has plain commas.
    const char *const end = columnMarks ? ",|" : ",";
    // Must match the length of the text in end, since put is given the two separately.
    const int endLength = columnMarks ? 2 : 1;
    out.right(QStringLiteral("Point"), 6);
    out.put(end, endLength);
    out.left(QStringLiteral("Filename"), nameWidth);
    out.put(end, endLength);
    // Each width in this heading is repeated by the matching cell in the row loop below; change
    // both together, and the row size estimate too.
    for (const char *name : {"DateLocal", "TimeLocal", "DateUTC", "TimeUTC"}) {
        out.right(QLatin1String(name), 10);
        out.put(end, endLength);
    }
    out.right(QStringLiteral("Latitude(Deg)"), 14);
    out.put(end, endLength);
    out.right(QStringLiteral("Longitude(Deg)"), 15);
    out.put(end, endLength);
    out.right(QStringLiteral("Speed(%1)").arg(c.speedUnit), 12);
    out.put(end, endLength);
    out.right(QStringLiteral("DistanceComputed(%1)").arg(c.distUnit), 24);
    out.put(end, endLength);
    out.right(QStringLiteral("Bearing(Deg)"), 12);
    out.put(end, endLength);
    if (c.gforce)
        for (const char *name : {"GForceX", "GForceY", "GForceZ"}) {
            out.right(QLatin1String(name), 10);
            out.put(end, endLength);
        }
    if (c.alt) {
        out.right(QStringLiteral("Altitude(%1)").arg(c.altUnit), 13);
        out.put(end, endLength);
    }
    if (c.hdop) {
        out.right(QStringLiteral("HDOP"), 6);
        out.put(end, endLength);
    }
    if (c.sats) {
        out.right(QStringLiteral("SatCount"), 9);
        out.put(end, endLength);
    }
    out.put('\n');

    // Every row has the same width, short of numbers wider than their fields.
    const int rowBytes = 8 + nameWidth + 2 + 4 * 12 + 16 + 17 + 14 + 26 + 14 + (c.gforce ? 36 : 0)
                         + (c.alt ? 15 : 0) + (c.hdop ? 8 : 0) + (c.sats ? 11 : 0) + 1;
    // Each term of rowBytes is a field width plus two for the separator, for example 6 + 2 for the
    // point number. A name width of 20 without optional columns gives 166 bytes, so with the 4
    // spare bytes 1000 points reserve 170000 at once instead of growing step by step.
    out.reserve(out.size() + qint64(rowBytes + 4) * written_point_count(selection));
    long long row = 0;
    // Declared outside the video loop, as row is: distance and numbering run on from one video to
    // the next and cover only the videos written.
    double distance = 0.0;
    const double speedFactor = config.speedFactor;
    // Written some twenty times a point: a copy of a length known here, not a call.
    const auto separator = [&out, columnMarks] {
        if (columnMarks)
            out.put(",|", 2);
        else
            out.put(',');
    };
    for (int b = selection_begin(selection); b < selection_end(selection) && !out.full(); ++b) {
        if (!selection_writes(selection, b))
            continue;
        const MovieBlock &m = blocks[b];
        const int n = point_count(b);
        if (n == 0)
            continue;
        // The name is the same for all points of a video, so its padded UTF-8 cell is built once.
        // It already ends with the separator, which is why none follows it in the row.
        TextOut name;
        name.put(aligned_name_cell(m.movieFile.fileName(), nameWidth).toUtf8());
        name.put(end, endLength);
        const QByteArray nameCell = name.take();
        for (int i = 0; i < n && !out.full(); ++i) {
            const int64_t utc = utc_seconds(m.time[i]);
            const int64_t local = utc + c.localShift;
            // Each point adds its own stretch, converted with the same factor as the speed:
            // stretches of 1.5 and 2 at a factor of 2 show as 3 and then 7.
            distance += m.dist[i] * speedFactor;
            out.integer(++row, 6);
            separator();
            out.put(nameCell);
            out.date(local); // ten characters: "%10s" needs no padding
            separator();
            // The two spaces fill the clock text up to the ten characters of its heading.
            out.put("  ");
            out.clock(local);
            separator();
            out.date(utc);
            separator();
            out.put("  ");
            out.clock(utc);
            separator();
            out.fixed(m.lat[i], 6, 14);
            separator();
            out.fixed(m.lon[i], 6, 15);
            separator();
            out.fixed(m.speed[i] * speedFactor, 1, 12);
            separator();
            out.fixed(distance, 1, 24);
            separator();
            out.fixed(m.bearing[i], 1, 12);
            separator();
            // The optional cells follow the heading's conditions and order; a difference would
            // shift every later value under the wrong name.
            if (c.gforce) {
                out.fixed(m.gforceX[i], 4, 10, true);
                separator();
                out.fixed(m.gforceY[i], 4, 10, true);
                separator();
                out.fixed(m.gforceZ[i], 4, 10, true);
                separator();
            }
            if (c.alt) {
                out.fixed(altitude_cell(c, m, i), 1, 13);
                separator();
            }
            if (c.hdop) {
                out.fixed(m.hdop[i], 1, 6);
                separator();
            }
            if (c.sats) {
                out.integer(m.sats[i], 9);
                separator();
            }
            out.put('\n');
        }
    }
}

QByteArray make_csv(const TrackSelection &selection, int nameWidth)
{
    TextOut out;
    // The marks are on, so this result is the text for the view.
    write_csv_text(out, selection, nameWidth, true);
    return out.take();
}

void write_plain_csv_text(TextOut &out)
{
    const CsvColumns c = csv_columns();
    out.put(QStringLiteral("Filename,DateLocal,TimeLocal,DateUTC,TimeUTC,Latitude(Deg),"
                           "Longitude(Deg),Speed(%1),DistanceComputed(%2),Bearing(Deg)")
                .arg(c.speedUnit, c.distUnit)
                .toUtf8());
    // Here an optional name brings its own comma in front, because the fixed names end without
    // one. The rows do the same, so no line ends in a comma, unlike in the aligned table.
    if (c.gforce)
        out.put(",GForceX,GForceY,GForceZ");
    if (c.alt)
        out.put(QStringLiteral(",Altitude(%1)").arg(c.altUnit).toUtf8());
    if (c.hdop)
        out.put(",HDOP");
    if (c.sats)
        out.put(",SatCount");
    out.put('\n');

    double distance = 0.0;
    const double speedFactor = config.speedFactor;
    // No selection applies here: the enabled flag alone decides. The second bound keeps the index
    // inside the fixed array.
    for (int b = 0; b < nBlocks && b < kMaxBlocks; ++b) {
        const MovieBlock &m = blocks[b];
        const int n = point_count(b);
        if (!m.enabled || n == 0)
            continue;
        // The separator is part of the prepared name, so the date follows it directly in each row.
        const QByteArray name = csv_field(m.movieFile.fileName()).toUtf8() + ", ";
        for (int i = 0; i < n && !out.full(); ++i) {
            const int64_t utc = utc_seconds(m.time[i]);
            const int64_t local = utc + c.localShift;
            // The sum runs on across videos, and a disabled one adds nothing to it.
            distance += m.dist[i] * speedFactor;
            out.put(name);
            out.date(local);
            out.put(", ");
            out.clock(local);
            out.put(", ");
            out.date(utc);
            out.put(", ");
            out.clock(utc);
            out.put(", ");
            // The widths from here on are smaller than in the aligned table and have no heading to
            // line up with.
            out.fixed(m.lat[i], 6, 12);
            out.put(',');
            out.fixed(m.lon[i], 6, 12);
            out.put(',');
            out.fixed(m.speed[i] * speedFactor, 1, 5);
            out.put(',');
            out.fixed(distance, 1, 6);
            out.put(',');
            out.fixed(m.bearing[i], 1, 7);
            if (c.gforce) {
                out.put(',');
                out.fixed(m.gforceX[i], 4, 5, true);
                out.put(',');
                out.fixed(m.gforceY[i], 4, 5, true);
                out.put(',');
                out.fixed(m.gforceZ[i], 4, 5, true);
            }
            if (c.alt) {
                out.put(',');
                out.fixed(altitude_cell(c, m, i), 1, 7);
            }
            if (c.hdop) {
                out.put(',');
                out.fixed(m.hdop[i], 1, 4);
            }
            if (c.sats) {
                out.put(',');
                out.integer(m.sats[i]);
            }
            out.put('\n');
        }
    }
}

QByteArray make_plain_csv()
{
    TextOut out;
    write_plain_csv_text(out);
    return out.take();
}
