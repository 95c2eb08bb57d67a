// Geoid correction from the EGM96 grid that the build converts into the resource folder.

#include "geoid.h"
#include "test_paths.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <limits>

namespace {

// KORVANE_RESOURCES_DIR must be a string literal supplied by the build: QStringLiteral cannot take
// a run-time value.
const QString kResources = QStringLiteral(KORVANE_RESOURCES_DIR);

QString real_grid()
{
    return kResources + QStringLiteral("/geoid/egm96-15.pgm");
}

} // namespace

// The grid's location lives in globals such as geoidDir and geoidAvailable, which init_geoid sets,
// so a lookup depends on the last init_geoid call. A successful geoid_separation returns 1 and
// writes the correction; a failed one returns 0 and writes 0.
class TstGeoid : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void matchesNgaCheckPoints_data();
    void matchesNgaCheckPoints();
    void invalidPositionGivesNoCorrection_data();
    void invalidPositionGivesNoCorrection();
    void missingGridFolderGivesNoCorrection();
    void damagedGridGivesNoCorrection_data();
    void damagedGridGivesNoCorrection();
};

void TstGeoid::initTestCase()
{
    QVERIFY2(QFile::exists(real_grid()), qPrintable(real_grid() + " was not built"));
    // Without an argument the grid is looked for in the resource folder beside bin/.
    init_geoid();
    QCOMPARE(geoidModelName, QStringLiteral("egm96-15"));
    QCOMPARE(geoidFileName, QStringLiteral("egm96-15.pgm"));
    QCOMPARE(geoidDir, kResources + QStringLiteral("/geoid/"));
    QVERIFY(geoidAvailable);
}

void TstGeoid::init()
{
    // Qt Test calls this before every data row, after initTestCase has run once; it points the
    // module back at the real grid after a slot that used a temporary folder, which is deleted by
    // then.
    init_geoid(kResources);
}

void TstGeoid::matchesNgaCheckPoints_data()
{
    QTest::addColumn<double>("lat");
    QTest::addColumn<double>("lon");
    QTest::addColumn<double>("geoidHeight");

    // NGA's published EGM96 test values (longitudes east, 0..360).
    QTest::newRow("USA") << 38.6281550 << 269.7791550 << -31.628;
    QTest::newRow("Brazil") << -14.6212170 << 305.0211140 << -2.969;
    QTest::newRow("Mongolia") << 46.8743190 << 102.4487290 << -43.575;
    QTest::newRow("Australia") << -23.6174460 << 133.8747120 << 15.871;
    // The 1440 columns of the grid are 0.25 degrees apart, so this point falls between the last
    // column, at 359.75, and the first, at 0: the lookup has to wrap round.
    QTest::newRow("just west of 0E") << 38.6254730 << 359.9995000 << 50.066;
    QTest::newRow("just east of 0E") << -0.4667440 << 0.0023000 << 17.329;
    // The same place written with a negative longitude.
    QTest::newRow("USA, west longitude") << 38.6281550 << (269.7791550 - 360.0) << -31.628;
    QTest::newRow("north pole") << 90.0 << 0.0 << 13.606;
    QTest::newRow("south pole") << -90.0 << 0.0 << -29.534;
}

void TstGeoid::matchesNgaCheckPoints()
{
    QFETCH(double, lat);
    QFETCH(double, lon);
    QFETCH(double, geoidHeight);

    double correction = 12345.0;
    QCOMPARE(geoid_separation(&correction, lat, lon), 1);
    // The correction turns ellipsoid heights into heights above the geoid: it is -N.
    QVERIFY2(
        std::fabs(correction + geoidHeight) < 0.01,
        qPrintable(QString("correction %1, expected %2").arg(correction, 0, 'f', 4).arg(-geoidHeight, 0, 'f', 4)));
}

void TstGeoid::invalidPositionGivesNoCorrection_data()
{
    QTest::addColumn<double>("lat");
    QTest::addColumn<double>("lon");

    const double nan = std::numeric_limits<double>::quiet_NaN();
    QTest::newRow("latitude beyond the pole") << 91.0 << 10.0;
    QTest::newRow("far latitude") << -1.0e6 << 10.0;
    // NaN compares false with every limit, so a test for values outside -90..90 alone would let it
    // through.
    QTest::newRow("NaN latitude") << nan << 10.0;
    QTest::newRow("NaN longitude") << 10.0 << nan;
}

void TstGeoid::invalidPositionGivesNoCorrection()
{
    QFETCH(double, lat);
    QFETCH(double, lon);

    // Starts at a value no lookup gives, so the 0.0 below must have been written by the failing
    // call.
    double correction = 12345.0;
    QCOMPARE(geoid_separation(&correction, lat, lon), 0);
    QCOMPARE(correction, 0.0);

    // A rejected position leaves the grid usable.
    QCOMPARE(geoid_separation(&correction, 38.6281550, 269.7791550), 1);
    QVERIFY(std::fabs(correction - 31.628) < 0.01);
}

void TstGeoid::missingGridFolderGivesNoCorrection()
{
    QTemporaryDir resources;
    QVERIFY(resources.isValid());
    init_geoid(resources.path());
    QCOMPARE(geoidDir, resources.path() + QStringLiteral("/geoid/"));
    QVERIFY(!geoidAvailable);

    const double points[][2] = {{38.6281550, 269.7791550}, {0.0, 0.0}, {-90.0, 0.0}};
    for (const auto &p : points) {
        double correction = 12345.0;
        QCOMPARE(geoid_separation(&correction, p[0], p[1]), 0);
        QCOMPARE(correction, 0.0);
    }
}

void TstGeoid::damagedGridGivesNoCorrection_data()
{
    QTest::addColumn<QByteArray>("contents");

    QFile grid(real_grid());
    QVERIFY(grid.open(QIODevice::ReadOnly));
    const QByteArray whole = grid.readAll();
    QVERIFY(whole.size() > 1000);

    QTest::newRow("truncated") << whole.left(whole.size() / 2);
    QTest::newRow("header only") << whole.left(200);
    QTest::newRow("one byte too many") << whole + QByteArray(1, '\0');
    QTest::newRow("empty") << QByteArray();
    // P2 announces the text form of PGM instead of the binary P5, while bytes from the real file
    // follow.
    QTest::newRow("not a PGM") << QByteArray("P2\n1440 721\n65535\n") + whole.mid(200);
    // The changed line keeps its length, so the file size still fits and only the missing keyword
    // can cause the refusal. QByteArray(whole) makes a copy because replace works in place.
    QTest::newRow("no scale") << QByteArray(whole).replace("# Scale 0.003\n", "# Sc@le 0.003\n");
}

void TstGeoid::damagedGridGivesNoCorrection()
{
    QFETCH(QByteArray, contents);

    QTemporaryDir resources;
    QVERIFY(resources.isValid());
    QVERIFY(QDir(resources.path()).mkdir(QStringLiteral("geoid")));
    QFile damaged(resources.path() + QStringLiteral("/geoid/egm96-15.pgm"));
    QVERIFY(damaged.open(QIODevice::WriteOnly));
    QCOMPARE(damaged.write(contents), qint64(contents.size()));
    // Closing flushes the buffered bytes; a lookup before that could see a shorter file than the
    // row describes.
    damaged.close();

    init_geoid(resources.path());
    // Damage does not show in this flag, which is true here just as for the sound grid; it is the
    // lookup that reports it.
    QVERIFY(geoidAvailable);
    // The second attempt shows that a failed load is not remembered as a usable grid.
    for (int attempt = 0; attempt < 2; ++attempt) {
        double correction = 12345.0;
        QCOMPARE(geoid_separation(&correction, 38.6281550, 269.7791550), 0);
        QCOMPARE(correction, 0.0);
    }

    // Pointing back at the sound grid works again in the same run.
    init_geoid(kResources);
    double correction = 0.0;
    QCOMPARE(geoid_separation(&correction, 38.6281550, 269.7791550), 1);
    QVERIFY(std::fabs(correction - 31.628) < 0.01);
}

QTEST_GUILESS_MAIN(TstGeoid)
#include "tst_geoid.moc"
