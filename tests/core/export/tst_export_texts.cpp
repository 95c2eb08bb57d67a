// The four track texts (CSV, GPX, KML, GeoJSON) on a small fixture: golden texts per writer
// and selection, validity checked by xmllint against the official GPX schemas, GPSBabel
// reading the files back, and the rules that keep every file readable.

#include "configuration.h"
#include "csv_text.h"
#include "export_services.h"
#include "geojson_text.h"
#include "gpx_text.h"
#include "kml_text.h"
#include "play_order.h"
#include "process_runner.h"
#include "shared_tables.h"
#include "test_paths.h"
#include "text_out.h"
#include "track_fixture.h"
#include "track_selection.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <climits>
#include <cmath>
#include <csignal>
#include <locale.h>
#include <sys/resource.h>

namespace {

// KORVANE_TEST_DATA_DIR has to expand to a string literal, because the compiler joins it with the
// folder name. compare_golden reads and rewrites files here, and xml_files_validate hands the same
// files to xmllint.
const QString kGoldenDir = QStringLiteral(KORVANE_TEST_DATA_DIR "/exports");
const QString kSchemaDir = QStringLiteral(KORVANE_TEST_DATA_DIR "/gpx");

// The fixture with one of three selections: "all" videos, the "enabled" ones (video 0 is
// disabled) or the "current" video (video 1).
TrackSelection fixture_selection(const QString &mode)
{
    // A failed load gives an empty selection, as QVERIFY cannot be used here: it returns without a
    // value, which a function with a result does not allow.
    if (!load_track_fixture())
        return {};
    if (mode == QLatin1String("enabled")) {
        // The flag changes before the play order is rebuilt, and play_order_at is asked after
        // that, so the selection's current video comes from the new order.
        blocks[0].enabled = false;
        rebuild_play_order();
        return {0, nBlocks, play_order_at(currentMBlock), enabledVideos};
    }
    if (mode == QLatin1String("current")) {
        currentBlock = 1;
        rebuild_play_order();
        const int current = play_order_at(currentMBlock);
        // The range is half-open: for video 1 it is 1 to 2, with 2 left out. The full selections
        // use 0 to nBlocks in the same way.
        return {current, current + 1, current, currentVideo};
    }
    return {0, nBlocks, play_order_at(currentMBlock), allVideos};
}

// Turns the writer name of a test row into a call. A name that is not recognised falls through to
// GeoJSON, so a new writer needs its own branch here. "plain" is not known either;
// speeds_in_the_users_unit handles it before calling this.
QByteArray write_with(const QString &writer, const TrackSelection &s)
{
    // The width of the name column is measured over the one video for the current selection, but
    // over the whole table otherwise. With "enabled", the name of the disabled video therefore
    // still counts towards the width.
    if (writer == QLatin1String("csv"))
        return make_csv(s, s.mode == currentVideo ? csv_name_width(s.first, s.last) : csv_name_width(0, nBlocks));
    if (writer == QLatin1String("gpx10"))
        return make_gpx(s, true);
    if (writer == QLatin1String("gpx11"))
        return make_gpx(s, false);
    if (writer == QLatin1String("kml"))
        return make_kml(s, fixture_geotags());
    return make_geojson(s, fixture_geotags());
}

QString extension_of(const QString &writer)
{
    // The prefix test covers both gpx10 and gpx11, which share one extension. The result completes
    // golden file names, so a change here also changes the names that xml_files_validate must
    // list.
    if (writer.startsWith(QLatin1String("gpx")))
        return QStringLiteral(".gpx");
    if (writer == QLatin1String("kml"))
        return QStringLiteral(".kml");
    if (writer == QLatin1String("csv"))
        return QStringLiteral(".csv");
    return QStringLiteral(".geojson");
}

// Compares with the golden file; KORVANE_WRITE_GOLDEN=1 rewrites it instead.
void compare_golden(const QByteArray &text, const QString &name)
{
    // The QVERIFY and QFAIL calls below leave this helper but not the test that called it. The
    // test is marked as failed and goes on, so golden_main_window_texts still compares its later
    // files after a mismatch in the first.
    const QString path = kGoldenDir + QLatin1Char('/') + name;
    // It is enough that the variable exists; its value is not looked at, so "0" rewrites the files
    // too. In this mode nothing is compared.
    if (qEnvironmentVariableIsSet("KORVANE_WRITE_GOLDEN")) {
        QDir().mkpath(kGoldenDir);
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(text);
        return;
    }
    QFile in(path);
    QVERIFY2(in.open(QIODevice::ReadOnly), qPrintable(path));
    const QByteArray golden = in.readAll();
    if (text != golden) {
        // The whole texts are compared first and split only on a mismatch, to name the first
        // differing line, counted from 1. Past the end of the shorter text value() gives an empty
        // line, so the loop can run to the longer length without an index error.
        const QList<QByteArray> a = text.split('\n'), b = golden.split('\n');
        for (int i = 0; i < qMax(a.size(), b.size()); ++i)
            if (a.value(i) != b.value(i))
                QFAIL(qPrintable(QStringLiteral("%1 line %2:\n got: %3\nwant: %4")
                                     .arg(name)
                                     .arg(i + 1)
                                     .arg(QString::fromUtf8(a.value(i)), QString::fromUtf8(b.value(i)))));
    }
}

ProcessResult run_tool(const QString &program, const QStringList &arguments)
{
    // Passes a limit of 30 seconds along with the command. The outcome is not judged here: callers
    // ask succeeded() and show standardError in their failure message.
    ProcessRun run;
    run.program = program;
    run.arguments = arguments;
    run.timeoutMs = 30000;
    return run_process(run);
}

QString write_temp(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    // Returns the full path, or an empty string when the file cannot be opened or takes fewer
    // bytes than given; callers test for that before starting a tool. The QFile is closed on
    // return, which flushes it, so the tool sees the complete text.
    const QString path = dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        return QString();
    return path;
}

// Degrees, latitude first. KML and GeoJSON write longitude first, so swapped coordinates show up
// when these points are compared.
struct ReadPoint {
    double lat, lon;
};

// The track points that GPSBabel reads from the file, through its universal CSV output.
bool gpsbabel_points(const QString &format, const QString &path, QVector<ReadPoint> *points, QByteArray *log)
{
    // "-t" asks for tracks and "-F -" sends the result to standard output. The error text is
    // stored before success is checked, so the caller can print it in either case.
    const ProcessResult r = run_tool(QStringLiteral("gpsbabel"),
                                     {QStringLiteral("-t"), QStringLiteral("-i"), format, QStringLiteral("-f"),
                                      path, QStringLiteral("-o"), QStringLiteral("unicsv"), QStringLiteral("-F"),
                                      QStringLiteral("-")});
    *log = r.standardError;
    if (!r.succeeded())
        return false;
    // Trimming removes the final line break; without it the split would leave an empty last row
    // that counts as a point.
    const QList<QByteArray> lines = r.standardOutput.trimmed().split('\n');
    if (lines.isEmpty())
        return false;
    // The columns are found by their header names, so their position and any further columns do
    // not matter. A header lacking either name is a failure, not an empty track.
    const QList<QByteArray> header = lines.first().trimmed().split(',');
    const int latColumn = header.indexOf("Latitude"), lonColumn = header.indexOf("Longitude");
    if (latColumn < 0 || lonColumn < 0)
        return false;
    for (int i = 1; i < lines.size(); ++i) {
        const QList<QByteArray> cells = lines.at(i).trimmed().split(',');
        points->append({cells.value(latColumn).toDouble(), cells.value(lonColumn).toDouble()});
    }
    return true;
}

// The fixture's points in the order the selection writes them.
QVector<ReadPoint> written_points(const TrackSelection &s)
{
    // Video after video, and within a video by point index, because gpsbabel_reads_back matches
    // the two lists position by position.
    QVector<ReadPoint> points;
    for (int b = selection_begin(s); b < selection_end(s); ++b)
        if (selection_writes(s, b))
            for (int i = 0; i < blocks[b].nPoints; ++i)
                points.append({blocks[b].lat[i], blocks[b].lon[i]});
    return points;
}

// The records of a whole CSV text as a strict reader (RFC 4180) takes them, line breaks inside
// quoted cells included; false for any text such a reader refuses.
bool strict_csv_records(const QByteArray &text, QList<QList<QByteArray>> *records)
{
    // A state machine over the bytes. quoted means inside quotes; afterQuote means the closing
    // quote was seen and only a separator may follow; inCell means the cell has begun, so an
    // opening quote comes too late. For "a""b",c the cells are a"b and c.
    QList<QByteArray> record;
    QByteArray cell;
    bool quoted = false, afterQuote = false, inCell = false;
    for (int i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Inside quotes, commas and line breaks are content. A doubled quote stands for one quote
        // and uses up two bytes; a single one closes the cell.
        if (quoted) {
            if (c != '"') {
                cell += c;
            } else if (i + 1 < text.size() && text[i + 1] == '"') {
                cell += '"';
                ++i;
            } else {
                quoted = false;
                afterQuote = true;
            }
            continue;
        }
        // LF, CR and the pair CR LF end a record, the pair counting once. A comma ends just the
        // cell. An empty line therefore becomes a record with one empty cell.
        if (c == ',' || c == '\n' || c == '\r') {
            record << cell;
            cell.clear();
            afterQuote = inCell = false;
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            if (c != ',') {
                records->append(record);
                record.clear();
            }
            continue;
        }
        // Refuses text after a closing quote, as in "a"b, and a quote in the middle of a bare
        // cell, as in a"b.
        if (afterQuote || (c == '"' && inCell))
            return false;
        inCell = true;
        if (c == '"')
            quoted = true;
        else
            cell += c;
    }
    // The text ended before the closing quote.
    if (quoted)
        return false;
    // Takes the last record when no line break follows it. "a," leaves a non-empty record and
    // gives the cells "a" and "". After a final line break both conditions are false, so no extra
    // record appears.
    if (inCell || !record.isEmpty())
        records->append(record << cell);
    return true;
}

// The cells of one CSV record as a strict reader (RFC 4180) takes them; false when a quoted
// cell is followed by anything but a comma or the end of the record.
bool strict_csv_cells(const QString &line, QStringList *cells)
{
    // Works on one record that is already cut out, so a line break is ordinary content here,
    // unlike in strict_csv_records. The list is cleared first, which lets csv_reads_strictly reuse
    // it from line to line.
    cells->clear();
    int i = 0;
    while (true) {
        QString cell;
        if (i < line.size() && line.at(i) == QLatin1Char('"')) {
            ++i;
            while (true) {
                // The end of the line inside quotes means that the closing quote is missing.
                if (i >= line.size())
                    return false;
                if (line.at(i) == QLatin1Char('"')) {
                    // A doubled quote adds one quote and skips both characters. Any other quote
                    // closes the cell, and i then stands just behind it for the check that
                    // follows.
                    if (i + 1 < line.size() && line.at(i + 1) == QLatin1Char('"')) {
                        cell += QLatin1Char('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                cell += line.at(i++);
            }
            if (i < line.size() && line.at(i) != QLatin1Char(','))
                return false;
        } else {
            while (i < line.size() && line.at(i) != QLatin1Char(',')) {
                // A quote in a cell that did not start with one is refused, so a writer that
                // forgets to quote such a name is caught here.
                if (line.at(i) == QLatin1Char('"'))
                    return false;
                cell += line.at(i++);
            }
        }
        *cells << cell;
        // The end is tested after the cell is stored, not before. So an empty line gives one empty
        // cell, and "a," gives two: the comma is skipped, and the next round stores an empty cell
        // and stops.
        if (i >= line.size())
            return true;
        ++i; // the comma
    }
}

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for the
// one of the same name. The video tables are global and tests change them, so a test that uses
// them first loads the fixture and then makes its changes, without relying on what ran before.
class ExportTextsTest : public QObject
{
    Q_OBJECT

private slots:
    void golden_texts_data()
    {
        // Five writers with three selections give 15 rows, named like gpx10_all.
        QTest::addColumn<QString>("writer");
        QTest::addColumn<QString>("mode");
        for (const char *writer : {"csv", "gpx10", "gpx11", "kml", "geojson"})
            for (const char *mode : {"all", "enabled", "current"})
                QTest::newRow(qPrintable(QStringLiteral("%1_%2").arg(writer, mode)))
                    << QString::fromLatin1(writer) << QString::fromLatin1(mode);
    }
    void golden_texts()
    {
        QFETCH(QString, writer);
        QFETCH(QString, mode);
        const TrackSelection s = fixture_selection(mode);
        // The parts join to names such as gpx10_all.gpx. xml_files_validate_data spells out the
        // same names, so both must change together.
        compare_golden(write_with(writer, s), writer + QLatin1Char('_') + mode + extension_of(writer));
    }

    // The main window's forms: plain CSV, tab-indented GPX 1.1 file and KML.
    void golden_main_window_texts()
    {
        QVERIFY(load_track_fixture());
        blocks[1].enabled = false; // the commands cover enabled videos only
        rebuild_play_order();
        // All three texts come from the same tables, with video 1 disabled. The plain CSV and KML
        // leave it out through its flag; the GPX file is given a list that names just video 0.
        compare_golden(make_plain_csv(), QStringLiteral("plain.csv"));
        compare_golden(make_gpx_file({0}), QStringLiteral("file.gpx"));
        // The range is the whole table, and -1 in the place of the current video is the index of
        // no video.
        compare_golden(make_kml({0, nBlocks, -1, enabledVideos}, fixture_geotags(), "\t", true),
                       QStringLiteral("tabs.kml"));
    }

    // Well-formed XML everywhere; GPX valid against the official GPX 1.0 and 1.1 schemas.
    void xml_files_validate_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("schema");
        // Three files for each selection plus the two from the main window make 11 rows. The KML
        // rows carry an empty schema name, which limits their check to well-formedness.
        for (const char *mode : {"all", "enabled", "current"}) {
            QTest::newRow(qPrintable(QStringLiteral("gpx10_%1").arg(mode)))
                << QStringLiteral("gpx10_%1.gpx").arg(mode) << QStringLiteral("gpx10.xsd");
            QTest::newRow(qPrintable(QStringLiteral("gpx11_%1").arg(mode)))
                << QStringLiteral("gpx11_%1.gpx").arg(mode) << QStringLiteral("gpx11.xsd");
            QTest::newRow(qPrintable(QStringLiteral("kml_%1").arg(mode)))
                << QStringLiteral("kml_%1.kml").arg(mode) << QString();
        }
        QTest::newRow("file") << QStringLiteral("file.gpx") << QStringLiteral("gpx11.xsd");
        QTest::newRow("tabs") << QStringLiteral("tabs.kml") << QString();
    }
    void xml_files_validate()
    {
        QFETCH(QString, name);
        QFETCH(QString, schema);
        // A missing tool fails the test instead of skipping it, so a machine without xmllint
        // cannot report the files as valid.
        QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("xmllint")).isEmpty(),
                 "xmllint missing: setup.sh installs libxml2-utils");
        // The stored golden files are checked, not fresh output. Validity of what the writers
        // produce now follows together with golden_texts, which ties their output to these files.
        const QString path = kGoldenDir + QLatin1Char('/') + name;
        // "--noout" keeps xmllint from printing the parsed document, so the output is left to its
        // messages.
        QStringList arguments{QStringLiteral("--noout")};
        if (!schema.isEmpty())
            arguments << QStringLiteral("--schema") << kSchemaDir + QLatin1Char('/') + schema;
        const ProcessResult r = run_tool(QStringLiteral("xmllint"), arguments << path);
        QVERIFY2(r.succeeded(), r.standardError.constData());
    }

    // GPSBabel reads every GPX and KML back with the same points.
    void gpsbabel_reads_back_data()
    {
        QTest::addColumn<QString>("writer");
        QTest::addColumn<QString>("mode");
        // Nine rows; CSV and GeoJSON are not read back here.
        for (const char *writer : {"gpx10", "gpx11", "kml"})
            for (const char *mode : {"all", "enabled", "current"})
                QTest::newRow(qPrintable(QStringLiteral("%1_%2").arg(writer, mode)))
                    << QString::fromLatin1(writer) << QString::fromLatin1(mode);
    }
    void gpsbabel_reads_back()
    {
        QFETCH(QString, writer);
        QFETCH(QString, mode);
        QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("gpsbabel")).isEmpty(),
                 "gpsbabel missing: setup.sh installs it");
        const TrackSelection s = fixture_selection(mode);
        QTemporaryDir dir;
        // write_temp returns an empty path on failure, which the next line catches before GPSBabel
        // is started.
        const QString path = write_temp(dir, QStringLiteral("track") + extension_of(writer), write_with(writer, s));
        QVERIFY(!path.isEmpty());
        QVector<ReadPoint> read;
        QByteArray log;
        // GPSBabel has one "gpx" format for both GPX versions, so gpx10 and gpx11 map to the same
        // name.
        QVERIFY2(gpsbabel_points(writer == QLatin1String("kml") ? QStringLiteral("kml") : QStringLiteral("gpx"),
                                 path, &read, &log),
                 log.constData());
        const QVector<ReadPoint> want = written_points(s);
        // The count is compared first: a failed QCOMPARE leaves the test, so the loop below cannot
        // index past the end of read.
        QCOMPARE(read.size(), want.size());
        for (int i = 0; i < want.size(); ++i) {
            // The coordinates pass through decimal text twice, so exact equality is not asked for.
            // A millionth of a degree of latitude is about 11 cm on the ground. The message is the
            // index of the point that failed.
            QVERIFY2(std::fabs(read[i].lat - want[i].lat) < 1e-6, qPrintable(QString::number(i)));
            QVERIFY2(std::fabs(read[i].lon - want[i].lon) < 1e-6, qPrintable(QString::number(i)));
        }
    }

    // The GeoJSON parses and holds one feature per written video and per geotag, with
    // titles and names intact.
    void geojson_structure()
    {
        const TrackSelection s = fixture_selection(QStringLiteral("all"));
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(make_geojson(s, fixture_geotags()), &error);
        QCOMPARE(error.error, QJsonParseError::NoError);
        QCOMPARE(doc.object().value(QLatin1String("type")).toString(), QStringLiteral("FeatureCollection"));
        const QJsonArray features = doc.object().value(QLatin1String("features")).toArray();
        // Two videos followed by two geotags, which is why index 1 below is the second video and
        // index 3 the second geotag.
        QCOMPARE(features.size(), 4);
        const QJsonObject first = features.at(0).toObject();
        QCOMPARE(first.value(QLatin1String("geometry")).toObject().value(QLatin1String("type")).toString(),
                 QStringLiteral("LineString"));
        const QJsonArray line =
            first.value(QLatin1String("geometry")).toObject().value(QLatin1String("coordinates")).toArray();
        QCOMPARE(line.size(), 3);
        QCOMPARE(line.at(0).toArray().size(), 3); // altitude
        // Longitude comes first in a GeoJSON position.
        QCOMPARE(line.at(0).toArray().at(0).toDouble(), -122.0312);
        // The second video has no altitude, so its positions hold two numbers instead of three.
        QCOMPARE(features.at(1)
                     .toObject()
                     .value(QLatin1String("geometry"))
                     .toObject()
                     .value(QLatin1String("coordinates"))
                     .toArray()
                     .at(0)
                     .toArray()
                     .size(),
                 2);
        // The name contains an accent, a comma and quotes; it has to come back from the parser
        // unchanged, which covers both the escaping and the UTF-8 encoding.
        QCOMPARE(features.at(1)
                     .toObject()
                     .value(QLatin1String("properties"))
                     .toObject()
                     .value(QLatin1String("filename"))
                     .toString(),
                 QStringLiteral("café, \"two\".MOV"));
        QCOMPARE(
            features.at(3).toObject().value(QLatin1String("properties")).toObject().value(QLatin1String("title")).toString(),
            QStringLiteral("Café \"Le Coin\" <2>"));
    }

    // No LineString of fewer than two positions, no "nan": one point makes a Point, none
    // makes no geometry, an altitude that is not a number is left out.
    void geojson_short_and_damaged_tracks()
    {
        TrackSelection s = fixture_selection(QStringLiteral("all"));
        // Shrinking nPoints shortens the track without touching the arrays. Video 0 keeps one
        // point, with an altitude that is not a number, and video 1 keeps none.
        blocks[0].nPoints = 1;
        blocks[0].alt[0] = std::nan("");
        blocks[1].nPoints = 0;
        const QByteArray text = make_geojson(s, {});
        // Looks at the raw text, since JSON has no form for such a number.
        QVERIFY(!text.contains("nan"));
        const QJsonArray features = QJsonDocument::fromJson(text).object().value(QLatin1String("features")).toArray();
        // With no geotags passed in, both features are videos: the one without points still gets
        // its feature.
        QCOMPARE(features.size(), 2);
        const QJsonObject point = features.at(0).toObject().value(QLatin1String("geometry")).toObject();
        QCOMPARE(point.value(QLatin1String("type")).toString(), QStringLiteral("Point"));
        // [longitude, latitude]; the altitude that is not a number left out.
        QCOMPARE(point.value(QLatin1String("coordinates")).toArray(), (QJsonArray{-122.0312, 37.3318}));
        // isNull() is true for an explicit null but not for a missing key, which Qt reports as
        // undefined. The member must therefore be written even when there is no track to draw.
        QVERIFY(features.at(1).toObject().value(QLatin1String("geometry")).isNull());
        // A geotags-only collection is still valid JSON.
        s.mode = enabledVideos;
        // With both videos disabled and the mode set to enabled ones, no video precedes the
        // geotags. This is where a separator written for a missing feature would break the parse.
        blocks[0].enabled = blocks[1].enabled = false;
        QJsonParseError error;
        QJsonDocument::fromJson(make_geojson(s, fixture_geotags()), &error);
        QCOMPARE(error.error, QJsonParseError::NoError);
    }

    // Speeds and distances in the user's unit: the first video (36, 40, 44 km/h; 0.5 and
    // 0.75 km apart) with mph chosen.
    void speeds_in_the_users_unit_data()
    {
        QTest::addColumn<QString>("writer");
        QTest::addColumn<QByteArrayList>("expected");
        // With 1.609344 km to the mile, 36 km/h is 22.369, shown as 22.37; 40 gives 24.85 and 44
        // gives 27.34.
        QTest::newRow("kml") << QStringLiteral("kml")
                             << QByteArrayList{"<displayName>Speed (mph)</displayName>",
                                               "<gx:value>22.37</gx:value>\n", "<gx:value>24.85</gx:value>\n",
                                               "<gx:value>27.34</gx:value>\n"};
        // The distance column adds up: 0 at the first point, then 0.5 km or 0.31 miles, shown as
        // 0.3, then 1.25 km or 0.78 miles, shown as 0.8. The "|" after a comma is the column mark
        // of the make_csv text.
        QTest::newRow("csv") << QStringLiteral("csv")
                             << QByteArrayList{"  Speed(mph),| DistanceComputed(miles),|",
                                               "-122.031200,|        22.4,|                     0.0,|",
                                               "-122.031100,|        24.9,|                     0.3,|",
                                               "-122.031000,|        27.3,|                     0.8,|"};
        // The same numbers without column marks and with narrower padding. "plain" is a name that
        // just this test understands.
        QTest::newRow("plain csv") << QStringLiteral("plain")
                                   << QByteArrayList{",Speed(mph),DistanceComputed(miles),",
                                                     "-122.031200, 22.4,   0.0,", "-122.031100, 24.9,   0.3,",
                                                     "-122.031000, 27.3,   0.8,"};
    }
    void speeds_in_the_users_unit()
    {
        QFETCH(QString, writer);
        QFETCH(QByteArrayList, expected);
        const TrackSelection s = fixture_selection(QStringLiteral("all"));
        // The unit is chosen after the fixture is loaded, and select_speed_factor is called to
        // bring the factor in line with it. escaping_and_encoding expects km/h without choosing a
        // unit, so loading the fixture has to bring that back.
        config.outUnits = 0;
        select_speed_factor();
        const QByteArray text = writer == QLatin1String("plain") ? make_plain_csv() : write_with(writer, s);
        for (const QByteArray &part : expected)
            QVERIFY2(text.contains(part), part.constData());
    }

    // A point without a known time gets no time element (never a date in 2106), and no
    // track start time is taken from a video without points.
    void unknown_times_and_empty_videos()
    {
        TrackSelection s = fixture_selection(QStringLiteral("all"));
        // -1 marks an unknown time. Read as an unsigned 32-bit count of seconds it is 4294967295,
        // which falls on 2106-02-07; hence the searches for "2106" below.
        blocks[0].time[1] = -1;
        const QByteArray gpx = make_gpx(s, false);
        // Two videos of three points each, less the one point without a time.
        QCOMPARE(gpx.count("<time>"), 5);
        QVERIFY(!gpx.contains("2106"));
        const QByteArray kml = make_kml(s, {});
        QVERIFY(!kml.contains("2106"));
        // A gx:Track pairs its times, positions and values by their order, not by nesting. A point
        // without a time must therefore keep the three counts equal, or the values after it would
        // belong to the wrong points.
        QCOMPARE(kml.count("<when>"), kml.count("<gx:coord>"));
        QCOMPARE(kml.count("<when>"), kml.count("<gx:value>"));

        // With video 0 empty, the start has to come from the first point of video 1, 22:14:20, in
        // both GPX forms and in KML.
        blocks[0].nPoints = 0;
        QVERIFY(make_gpx(s, false).contains("<name>Track Start Time: 2023-11-14T22:14:20Z</name>"));
        QVERIFY(make_gpx_file({0, 1}).contains("Track Start Time: 2023-11-14T22:14:20Z"));
        QVERIFY(make_kml(s, {}).contains("<begin>2023-11-14T22:14:20Z</begin>"));
        // Now no video has a point, so there is no time to take and the name says so.
        blocks[1].nPoints = 0;
        QVERIFY(make_gpx(s, true).contains("Track Start Time: unknown"));
    }

    void per_video_names_data()
    {
        // Qt Test stores plain char literals in a QString column as UTF-8, which the non-Latin row
        // relies on.
        QTest::addColumn<QString>("video");
        QTest::addColumn<QString>("gpx");
        // The rows pin down the rule: the part from the last dot on is replaced, as in a.b.MOV to
        // a.b.gpx, but a dot in first place does not start an extension.
        QTest::newRow("extension") << "video.MP4"
                                   << "video.gpx";
        QTest::newRow("last dot") << "a.b.MOV"
                                  << "a.b.gpx";
        QTest::newRow("no dot") << "REC0001"
                                << "REC0001.gpx";
        QTest::newRow("leading dot only") << ".hidden"
                                          << ".hidden.gpx";
        QTest::newRow("non-Latin") << "行车记录.MP4"
                                   << "行车记录.gpx";
    }
    void per_video_names()
    {
        QFETCH(QString, video);
        QFETCH(QString, gpx);
        QCOMPARE(per_video_gpx_name(video), gpx);
    }

    // Every video gets its own file: non-Latin names stay apart, a name without "." goes on.
    void per_video_files()
    {
        TrackSelection s = fixture_selection(QStringLiteral("all"));
        // QFileInfo takes the name from the path alone, so these videos need not exist on disk.
        blocks[0].movieFile = QFileInfo(QStringLiteral("/v/北京.MP4"));
        blocks[1].movieFile = QFileInfo(QStringLiteral("/v/上海"));
        QTemporaryDir dir;
        QString failed;
        QVERIFY(export_gpx_per_video(dir.path(), s, &failed));
        // entryList sorts by name, so the file of video 1 comes first although it was written
        // second.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files),
                 QStringList({QStringLiteral("上海.gpx"), QStringLiteral("北京.gpx")}));
        QFile f(dir.filePath(QStringLiteral("上海.gpx")));
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Three track points: this file holds video 1 alone and not the whole selection.
        QCOMPARE(f.readAll().count("<trkpt "), 3);

        // The combined file saved under a video's own name stays the combined file.
        const QString combined = dir.filePath(QStringLiteral("上海.gpx"));
        QVERIFY(save_export_file(combined, "combined"));
        // The last argument names the file that must not be overwritten, though video 1 would
        // write to exactly that path. The call still counts as a success.
        QVERIFY(export_gpx_per_video(dir.path(), s, &failed, combined));
        QCOMPARE(f.fileName(), combined);
        // Closed and opened again so that the read starts afresh on whatever file now has this
        // name.
        f.close();
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("combined"));

        // The folder does not exist, so the first write fails, and failed must name the file of
        // video 0.
        QVERIFY(!export_gpx_per_video(dir.filePath(QStringLiteral("missing")), s, &failed));
        QCOMPARE(failed, dir.filePath(QStringLiteral("missing")) + QStringLiteral("/北京.gpx"));
    }

    // Titles and names are escaped, the text is UTF-8 and KML's speed values are numbers.
    void escaping_and_encoding()
    {
        const TrackSelection s = fixture_selection(QStringLiteral("all"));
        const QByteArray kml = make_kml(s, fixture_geotags());
        QVERIFY(kml.contains("<name>Fish &amp; Chips</name>"));
        // Checks raw bytes: the accent is the UTF-8 pair c3 a9, not a character reference, while
        // quotes and angle brackets are escaped.
        QVERIFY(kml.contains("<name>Caf\xc3\xa9 &quot;Le Coin&quot; &lt;2&gt;</name>"));
        QVERIFY(kml.contains("<name>Vehicle (clip&amp;one.MP4)</name>"));
        QVERIFY(kml.contains("<gx:value>36.00</gx:value>"));
        QVERIFY(kml.contains("<displayName>Speed (km/h)</displayName>"));
        const QByteArray csv = make_plain_csv();
        // The leading line break shows that the name opens its record. The comma forces quotes
        // around the cell, and the quotes inside it are doubled.
        QVERIFY(csv.contains("\n\"caf\xc3\xa9, \"\"two\"\".MOV\", "));
        // A "|" right after a separating comma is a mark and goes; the one inside the quoted cell
        // is part of the name and stays.
        QCOMPARE(strip_csv_column_marks(QStringLiteral("  1,|\"a|b\",|x,|\n")), QStringLiteral("  1,\"a|b\",x,\n"));
        // Here the "|" sits between doubled quotes. Stripping has to keep track of being inside
        // the cell across them, or it would lose a character of the name.
        QCOMPARE(strip_csv_column_marks(QStringLiteral("\"say \"\"|\"\"\",|2,|")),
                 QStringLiteral("\"say \"\"|\"\"\",2,"));
        // json_string adds the surrounding quotes itself. The line break has a short escape; the
        // control character needs the four-digit form.
        QCOMPARE(json_string(QStringLiteral("a\"b\\c\n\x01")), QByteArray("\"a\\\"b\\\\c\\n\\u0001\""));
    }

    // Names that need quotes, shorter and longer than the widest name: every record of the
    // saved table (column marks gone) reads with a strict CSV reader, cell for cell.
    void csv_reads_strictly()
    {
        QVERIFY(load_track_fixture());
        // One name needs quotes and is shorter than the column, the other is plain and sets the
        // width, so padding and quoting meet in the same table.
        blocks[0].movieFile = QFileInfo(QStringLiteral("/v/a,b.MP4"));
        blocks[1].movieFile = QFileInfo(QStringLiteral("/v/a much longer plain name.MOV"));
        const TrackSelection all{0, nBlocks, 0, allVideos};
        for (const QByteArray &text : {make_csv(all, csv_name_width(0, nBlocks)), make_plain_csv()}) {
            const QStringList lines =
                strip_csv_column_marks(QString::fromUtf8(text)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            // One header and three points for each of the two videos.
            QCOMPARE(lines.size(), 7);
            QStringList header, cells;
            QVERIFY(strict_csv_cells(lines.first(), &header));
            // The number of cells must match the header on each line. An unquoted comma in a name
            // would add a cell and shift the rest of the row.
            for (const QString &line : lines.mid(1)) {
                QVERIFY2(strict_csv_cells(line, &cells), qPrintable(line));
                QCOMPARE(cells.size(), header.size());
            }
            QVERIFY(strict_csv_cells(lines.at(1), &cells));
            // indexOf with a regular expression wants the whole cell to match, so the pattern
            // allows for the padding around the header. The cell is trimmed for the same reason.
            const int name = header.indexOf(QRegularExpression(QStringLiteral("\\s*Filename\\s*")));
            QCOMPARE(cells.value(name).trimmed(), QStringLiteral("a,b.MP4"));
        }
    }

    // Names and titles with control characters, line breaks, "|" and quotes: the XML texts stay
    // well-formed for xmllint, and a strict CSV reader gets every record whole, the name intact.
    void hostile_names_stay_well_formed()
    {
        const TrackSelection s = fixture_selection(QStringLiteral("all"));
        const QString name = QStringLiteral("a\x01b\x1b|c\nd\re,\"q\".MP4");
        // The name holds no slash, so QFileInfo keeps it whole as the file name.
        blocks[0].movieFile = QFileInfo(QStringLiteral("/v/") + name);
        QVector<ExportGeotag> geotags = fixture_geotags();
        geotags[0].title = QStringLiteral("bell\x07 tab\t & <x> \x0b|\n");
        geotags[0].fileName = name;

        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QVector<QPair<QString, QByteArray>> xml{{QStringLiteral("t10.gpx"), make_gpx(s, true)},
                                                      {QStringLiteral("t11.gpx"), make_gpx(s, false)},
                                                      {QStringLiteral("t.kml"), make_kml(s, geotags)}};
        for (const auto &file : xml) {
            // XML 1.0 has no form for these control characters, not even as references. Escaping
            // is not enough for them; they must be gone from the text.
            QVERIFY(!file.second.contains('\x01') && !file.second.contains('\x07') && !file.second.contains('\x1b'));
            const QString path = write_temp(dir, file.first, file.second);
            QVERIFY(!path.isEmpty());
            const ProcessResult r = run_tool(QStringLiteral("xmllint"), {QStringLiteral("--noout"), path});
            QVERIFY2(r.succeeded(), qPrintable(file.first + QLatin1Char(' ') + QString::fromUtf8(r.standardError)));
        }

        // Each character that needs quotes on its own, through the file's writer and through the
        // view's text with its column marks taken out.
        for (const QString &hostile :
             {QStringLiteral("a\nb.MP4"), QStringLiteral("c\rd.MP4"), QStringLiteral("e|f.MP4"),
              QStringLiteral("g,h.MP4"), QStringLiteral("i\"j.MP4"), name}) {
            // The selection holds indexes and a mode, not names, so s stays usable while the name
            // changes. The column width is measured anew for each name.
            blocks[0].movieFile = QFileInfo(QStringLiteral("/v/") + hostile);
            TextOut out;
            // The last argument false writes the form without column marks, as saved to a file.
            write_csv_text(out, s, csv_name_width(0, nBlocks), false);
            const QByteArray viewed =
                strip_csv_column_marks(QString::fromUtf8(make_csv(s, csv_name_width(0, nBlocks)))).toUtf8();
            for (const QByteArray &text : {out.take(), viewed}) {
                QList<QList<QByteArray>> records;
                QVERIFY2(strict_csv_records(text, &records), qPrintable(hostile));
                // At least the header and two points, so that a reader which swallowed the lines
                // into one quoted cell does not pass.
                QVERIFY(records.size() > 2);
                const int columns = records.first().size();
                bool nameSeen = false;
                for (const QList<QByteArray> &r : records) {
                    // The same number of cells in each record shows that no comma or line break in
                    // the name split a cell.
                    QVERIFY2(r.size() == columns, qPrintable(hostile));
                    // Trimming removes the padding of the column. The names tested neither start
                    // nor end with white space, so it takes nothing from them.
                    for (const QByteArray &cell : r)
                        nameSeen = nameSeen || cell.trimmed() == hostile.toUtf8();
                }
                QVERIFY2(nameSeen, qPrintable(hostile));
            }
        }
    }

    void extension_rule_data()
    {
        // The kind travels as an int, so the enumeration needs no registration as a Qt meta type.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("saved");
        // The extension is appended unless the chosen path already contains it. The test is
        // case-sensitive and not tied to the end, so /d/my.gpx.old stays as it is.
        QTest::newRow("appended") << int(ExportGpx) << "/d/track"
                                  << "/d/track.gpx";
        QTest::newRow("case-sensitive") << int(ExportGpx) << "/d/track.GPX"
                                        << "/d/track.GPX.gpx";
        QTest::newRow("anywhere") << int(ExportGpx) << "/d/my.gpx.old"
                                  << "/d/my.gpx.old";
        QTest::newRow("csv backup") << int(ExportCsv) << "/d/my.csv.backup"
                                    << "/d/my.csv.backup";
        // For this kind the extension is .geojson, and .json does not count as one.
        QTest::newRow("geojson") << int(ExportJson) << "/d/t.json"
                                 << "/d/t.json.geojson";
    }
    void extension_rule()
    {
        QFETCH(int, kind);
        QFETCH(QString, chosen);
        QFETCH(QString, saved);
        QCOMPARE(export_path_with_extension(chosen, kind), saved);
    }

    // The fast number formatting agrees with printf, halfway cases, every number of decimals
    // and widths wider than a number included; dates agree with Qt's across midnight.
    void numbers_match_printf()
    {
        // printf follows the locale that the application set from the environment: the writers'
        // numbers are compared with its C locale's, whatever the machine's.
        const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
        QVERIFY(cLocale);
        // uselocale changes the calling thread alone and returns the locale in use before.
        const locale_t previous = uselocale(cLocale);
        // QCOMPARE leaves the function on a mismatch, so a guard does the restoring. It switches
        // back before freeing, because a locale must not be freed while it is in use.
        const auto restore = qScopeGuard([&] {
            uselocale(previous);
            freelocale(cLocale);
        });
        // The fixed seed gives the same values on each run, so a failure can be repeated.
        QRandomGenerator random(20241117);
        // printf rounds an exact half to the even digit: with two decimals 0.125 gives 0.12 but
        // 0.375 gives 0.38. The list also has negative zero, a small negative that rounds to -0.0,
        // and values too large for scaled 64-bit arithmetic.
        QVector<double> values{0.0,     -0.0,      0.125,     0.375,      2.5,  -2.5,   1e-9,         -0.04,
                               37.3318, 999999.95, 1.0 / 3.0, 12345678.9, 1e16, -1e300, std::nan(""), INFINITY};
        // The upper bound is exclusive, so the factor runs from 0.001 to 1e8 and the values stay
        // within 5e7 either way.
        for (int i = 0; i < 20000; ++i)
            values << (random.generateDouble() - 0.5) * std::pow(10.0, random.bounded(-3, 9));
        // Dividing by 1024 loses nothing in binary; 128 / 1024, for example, is exactly 0.125, a
        // true half at two decimals.
        for (int i = 0; i < 2000; ++i) // exact binary halves of every decimal place
            values << double(random.bounded(-100000, 100000)) / 1024.0;
        for (const double v : values)
            for (const int decimals : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9})
                for (const int width : {0, 12, 40}) {
                    TextOut out;
                    // The forced plus sign is tried at four decimals alone, and the printf format
                    // below switches on the same condition.
                    out.fixed(v, decimals, width, decimals == 4);
                    // The longest case is -1e300 with nine decimals: sign, 301 digits, point and
                    // decimals make 312 characters.
                    char expected[512];
                    std::snprintf(expected, sizeof expected, decimals == 4 ? "%+*.*f" : "%*.*f", width, decimals, v);
                    QCOMPARE(out.take(), QByteArray(expected));
                }
        for (const long long v : {0LL, 7LL, -7LL, 99LL, 100LL, -123456789LL, LLONG_MAX, LLONG_MIN})
            for (const int width : {0, 6, 40}) {
                TextOut out;
                // LLONG_MIN is in the list because its absolute value does not fit in a long long.
                // The width is a minimum, so long numbers are not cut.
                out.integer(v, width);
                char expected[64];
                std::snprintf(expected, sizeof expected, "%*lld", width, v);
                QCOMPARE(out.take(), QByteArray(expected));
            }
        // Dates of points around midnight, local and UTC in turn, and before 1970.
        for (const qint64 t : {qint64(1700006399), qint64(1700006400), qint64(-1), qint64(0), qint64(-86401),
                               qint64(253402300799)}) {
            // One TextOut takes three dates in a row. 1700006399 is 23:59:59 on 2023-11-14 and an
            // hour later is the next day, so a day carried over from the first call would show.
            // Here -1 is simply one second before 1970, unlike in format_utc.
            TextOut out;
            out.date(t);
            out.put(' ');
            out.date(t + 3600);
            out.put(' ');
            out.utc(t);
            const QDateTime at = QDateTime::fromSecsSinceEpoch(t, Qt::UTC);
            const QString expected = QLocale::c().toString(at, QStringLiteral("yyyy-MM-dd "))
                                     + QLocale::c().toString(at.addSecs(3600), QStringLiteral("yyyy-MM-dd "))
                                     + QLocale::c().toString(at, QStringLiteral("yyyy-MM-ddThh:mm:ssZ"));
            QCOMPARE(QString::fromLatin1(out.take()), expected);
        }
        TextOut out;
        // Widths count characters, not bytes: the accented letter takes two bytes but gets two
        // spaces in front of it to fill three places.
        out.integer(-42, 6);
        out.right(QStringLiteral("é"), 3);
        out.left(QStringLiteral("ab"), 3);
        out.put('|');
        // The literal is split because a hexadecimal escape takes as many hex digits as follow,
        // and "a" and "b" are such digits.
        QCOMPARE(out.take(), QByteArray("   -42  \xc3\xa9"
                                        "ab |"));
    }

    // Every writer sends the same bytes to a device as it would hold in memory, in blocks;
    // a limit stops it within a point of the limit; a device that refuses a write is noticed.
    void streamed_and_limited_texts()
    {
        QVERIFY(load_track_fixture());
        // Fills the table behind the fixture's two videos up to index 39, each with as many points
        // as it can hold, so that the texts grow well past the limit used below.
        for (int b = 2; b < 40; ++b) {
            blocks[b].movieFile = QFileInfo(QStringLiteral("/v/long%1.MP4").arg(b));
            blocks[b].enabled = true;
            blocks[b].nPoints = kMaxPoints;
            for (int i = 0; i < kMaxPoints; ++i) {
                blocks[b].time[i] = 1700000000 + i;
                blocks[b].lat[i] = 10.0 + 1e-4 * i;
                blocks[b].lon[i] = 20.0;
            }
        }
        nBlocks = 40;
        const TrackSelection all{0, nBlocks, 0, allVideos};
        const QVector<ExportGeotag> tags = fixture_geotags();
        // Measured after nBlocks is raised, so the long names count as well.
        const int width = csv_name_width(0, nBlocks);
        const QVector<std::function<void(TextOut &)>> writers{
            [&](TextOut &o) { write_csv_text(o, all, width, true); },
            [&](TextOut &o) { write_plain_csv_text(o); },
            [&](TextOut &o) { write_gpx_text(o, all, true); },
            [&](TextOut &o) {
                // The fixture's two videos and three of the full ones are enough to pass a
                // megabyte.
                write_gpx_file_text(o, {0, 1, 5, 6, 7});
            },
            [&](TextOut &o) { write_kml_text(o, all, tags); },
            [&](TextOut &o) { write_geojson_text(o, all, tags); }};
        for (int k = 0; k < writers.size(); ++k) {
            const auto &write = writers.at(k);
            // Without a device the text stays in memory and serves as the reference for the other
            // three runs.
            TextOut held;
            write(held);
            const QByteArray text = held.take();
            // The shift binds tighter than the comparison, so the bound is 1048576 bytes. A short
            // text would prove little about blocks and limits.
            QVERIFY2(text.size() > 1 << 20,
                     qPrintable(QStringLiteral("writer %1: %2 bytes").arg(k).arg(text.size())));
            QBuffer device;
            QVERIFY(device.open(QIODevice::WriteOnly));
            TextOut streamed(&device);
            write(streamed);
            // finish() comes before the device is read, as the last block may still be held back,
            // and it tells whether the writes succeeded.
            QVERIFY(streamed.finish());
            // The sizes are compared first for a readable message; the contents go through
            // QVERIFY, which does not print them.
            QCOMPARE(device.data().size(), text.size());
            QVERIFY(device.data() == text);

            TextOut limited;
            limited.set_limit(100000);
            write(limited);
            QVERIFY(limited.full());
            // The limit is not a hard cut: a writer notices it between points, so it may run over
            // by what it was writing, here by less than 2000 bytes.
            QVERIFY2(limited.size() < 100000 + 2000, qPrintable(QString::number(limited.size())));
            QVERIFY(text.startsWith(limited.take().left(100000)));

            QBuffer refusing;
            // A buffer opened for reading refuses writes. The writer runs to its end regardless,
            // and the failure shows in finish().
            QVERIFY(refusing.open(QIODevice::ReadOnly));
            TextOut failing(&refusing);
            write(failing);
            QVERIFY(!failing.finish());
        }
        // The column marks only in the view's form.
        QCOMPARE(strip_csv_column_marks(QString::fromUtf8(make_csv(all, width))).toUtf8(), [&] {
            TextOut o;
            write_csv_text(o, all, width, false);
            return o.take();
        }());
    }

    void shared_services()
    {
        QString text;
        format_iso_datetime(0, &text);
        QCOMPARE(text, QStringLiteral("1970-01-01T00:00:00Z"));
        format_iso_datetime(1700000000, &text);
        QCOMPARE(text, QStringLiteral("2023-11-14T22:13:20Z"));
        // -1 is taken as the unsigned 32-bit value 4294967295, the last second such a count can
        // hold. This is the date that unknown_times_and_empty_videos searches for.
        QCOMPARE(format_utc(-1), QStringLiteral("2106-02-07T06:28:15Z"));
        QCOMPARE(qstring_to_std_string(QStringLiteral("é")).size(), size_t(2));

        QVERIFY(load_track_fixture());
        // The flag is set on a video that is then disabled, and presence is still expected to be
        // reported.
        blocks[1].hasHdop = true;
        blocks[1].enabled = false;
        bool g, a, h, n;
        get_data_presence_flags(&g, &a, &h, &n);
        QVERIFY(!g && a && h && !n);
        nBlocks = 0;
        // The variables still hold the earlier results, so this also checks that each flag is
        // written as false and not left alone when there are no videos.
        get_data_presence_flags(&g, &a, &h, &n);
        QVERIFY(!g && !a && !h && !n);
    }

    // A write that fails is reported, whether the folder is missing or the disk fills up,
    // and an earlier file of that name stays whole.
    void failed_save_is_reported()
    {
        QTemporaryDir dir;
        QVERIFY(!save_export_file(dir.filePath(QStringLiteral("no/such/folder/x.gpx")), "text"));

        const QString path = dir.filePath(QStringLiteral("x.csv"));
        QVERIFY(save_export_file(path, "old"));
        // A file-size limit makes the disk look full to this process.
        std::signal(SIGXFSZ, SIG_IGN);
        // Passing the limit raises SIGXFSZ, which would end the process. With the signal ignored,
        // the write fails with an error instead, as on a full disk.
        rlimit saved{};
        QVERIFY(getrlimit(RLIMIT_FSIZE, &saved) == 0);
        rlimit small = saved;
        // Only the soft limit is lowered, so the process may raise it again without special
        // rights. 4096 bytes are far less than the 100000 to be written.
        small.rlim_cur = 4096;
        QVERIFY(setrlimit(RLIMIT_FSIZE, &small) == 0);
        // The result is kept and the limit restored before it is checked: a failing QVERIFY leaves
        // the function and would otherwise leave the limit on the tests that follow.
        const bool written = save_export_file(path, QByteArray(100000, 'x'));
        setrlimit(RLIMIT_FSIZE, &saved);
        QVERIFY(!written);
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("old"));
        // Hidden files are listed too, so a temporary file left behind by the failed save would be
        // found.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"x.csv"});

        // A replaced file keeps its permissions; a symbolic link stays one, its target
        // takes the text.
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
        // The link is made after the folder listing above, which expects a single file.
        QVERIFY(QFile::link(path, dir.filePath(QStringLiteral("link.csv"))));
        QVERIFY(save_export_file(dir.filePath(QStringLiteral("link.csv")), "new"));
        QVERIFY(QFileInfo(dir.filePath(QStringLiteral("link.csv"))).isSymLink());
        // If the save put a new file in place of the old one, the open handle would still show the
        // old text, so the path is opened again.
        f.close();
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("new"));
        const QFile::Permissions kept = QFile::permissions(path);
        QVERIFY(kept & QFile::WriteOwner);
        // Neither group nor others may have gained read access through the save made over the
        // link.
        QVERIFY(!(kept & (QFile::ReadGroup | QFile::ReadOther)));
    }
};

// Starts a QCoreApplication without a GUI, so no display is needed. The moc output is included
// below because the Q_OBJECT class is defined in a source file rather than in a header.
QTEST_GUILESS_MAIN(ExportTextsTest)
#include "tst_export_texts.moc"
