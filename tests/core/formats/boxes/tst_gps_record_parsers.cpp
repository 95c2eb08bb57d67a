// The two shared GPS record layouts: the averaged group of ten big-endian samples and the
// masked 257-byte text record.

#include "binary_fixtures.h"
#include "gps_record_parsers.h"
#include "temp_tree.h"

#include <QFile>
#include <QtTest>

#include <cmath>

namespace {

// One sample in the units of the file. tenths counts tenths of a second within the minute, so 567
// is 56.7 s; a year of 0 makes the sample undated.
struct Sample {
    uint16_t speed; // 0.01 m/s
    uint16_t year;
    uint8_t month, day, hour, minute;
    uint16_t tenths;
    int32_t lat, lon; // 1e-7 degrees
};

QByteArray sample(const Sample &s)
{
    // Together the fields and fillers make 32 bytes: speed at 0, year at 4, date and time up to
    // 11, latitude at 13, longitude at 17. The fillers are not zero, so a field read from a wrong
    // offset gives a visibly wrong value.
    QByteArray b = be16(s.speed) + be16(0xFFFF) + be16(s.year);
    b += char(s.month);
    b += char(s.day);
    b += char(s.hour);
    b += char(s.minute);
    // The cast to unsigned keeps the two's complement bits, so western and southern values
    // survive.
    b += be16(s.tenths) + QByteArray(1, '\x7f') + be32(uint32_t(s.lat)) + be32(uint32_t(s.lon));
    return b + QByteArray(11, '\x55');
}

// Writes the fields in clear text at fixed positions and masks the whole record at the end. The
// digits carry an implied decimal point: "48070380" is 48 degrees and 07.0380 minutes.
QByteArray record257(char ns, const QByteArray &lat, char ew, const QByteArray &lon, const QByteArray &speed)
{
    QByteArray r(kGpsRecord257Bytes, ' ');
    r.replace(22, 14, "20240323123456");
    r[52] = ns;
    r.replace(53, 8, lat);
    r[61] = ew;
    r.replace(62, 9, lon);
    r.replace(71, 8, speed);
    // XOR with the same mask undoes itself, so the parser gets the clear text back by applying it
    // once more. It covers every byte, the padding spaces included.
    for (char &c : r)
        c = char(uchar(c) ^ kGpsRecord257Mask);
    return r;
}

} // namespace

using Samples = QVector<Sample>;
Q_DECLARE_METATYPE(Samples)

class TestGpsRecordParsers : public QObject
{
    Q_OBJECT

private slots:
    void sampleGroup_data();
    void sampleGroup();
    void textRecord_data();
    void textRecord();

private:
    TempTree tree_;
};

void TestGpsRecordParsers::sampleGroup_data()
{
    QTest::addColumn<Samples>("samples");
    QTest::addColumn<bool>("point");
    QTest::addColumn<float>("lat");
    QTest::addColumn<float>("lon");
    QTest::addColumn<float>("speed");
    QTest::addColumn<QByteArray>("date");

    // Means of a and b: latitude 48.1174, longitude -11.516677, and speed 1500 units, which is 15
    // m/s or 54 km/h.
    const Sample a{1000, 2024, 3, 23, 12, 34, 567, 481173000, -115166670};
    const Sample b{2000, 2024, 3, 23, 12, 34, 578, 481175000, -115166870};
    const Sample undated{3000, 0, 1, 2, 3, 4, 50, 10, 20};
    Samples ten;
    // Index 9 is odd, so b comes last and its 57.8 seconds give the 57 at the end of the date, cut
    // off and not rounded.
    for (int i = 0; i < 10; ++i)
        ten.append(i % 2 ? b : a);
    QTest::newRow("ten samples: means, the last one's date")
        << ten << true << 48.1174f << -11.516677f << 54.0f << QByteArray("20240323123457");
    Samples withUndated = {a, undated, b};
    // If the undated sample counted, the mean speed would be 2000 units, 72 km/h instead of 54.
    QTest::newRow("undated samples do not count, the date is the last read")
        << withUndated << true << 48.1174f << -11.516677f << 54.0f << QByteArray("20240323123457");
    // The date text is still written from the last sample read: year 0000, then 01 02 03 04, and
    // 50 tenths as 05.
    QTest::newRow("no dated sample: no point, never not-a-number")
        << Samples{undated, undated} << false << 0.0f << 0.0f << 0.0f << QByteArray("00000102030405");
    QTest::newRow("nothing to read") << Samples{} << false << 0.0f << 0.0f << 0.0f << QByteArray();
    Samples eleven = ten;
    eleven.append(undated);
    // Reading the eleventh would show in the date, which would become that of the undated sample.
    QTest::newRow("an eleventh sample is not read")
        << eleven << true << 48.1174f << -11.516677f << 54.0f << QByteArray("20240323123457");
}

void TestGpsRecordParsers::sampleGroup()
{
    QFETCH(Samples, samples);
    QFETCH(bool, point);
    QFETCH(float, lat);
    QFETCH(float, lon);
    QFETCH(float, speed);
    QFETCH(QByteArray, date);
    constexpr int offset = 100;
    // The group starts at offset 100 and its samples 46 bytes later; the filler before them must
    // be skipped.
    QByteArray bytes(offset + 46, '\x33');
    for (const Sample &s : samples)
        bytes += sample(s);
    // Its year bytes are 0x4444, so it would count as dated if the parser accepted fewer than 32
    // bytes.
    bytes += QByteArray(17, '\x44'); // a sample cut short: not read
    QVERIFY(tree_.write("rec.bin", bytes));
    QFile file(tree_.path("rec.bin"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    GpsRecordFix fix;
    // The parser must replace this text even when there is no sample at all, where an empty date
    // is expected.
    fix.dateText = "stale";
    QCOMPARE(parse_gps_record_bin(file, offset, &fix), point);
    QVERIFY(!std::isnan(fix.lat) && !std::isnan(fix.lon) && !std::isnan(fix.speed));
    QVERIFY(qAbs(fix.lat - lat) < 1e-4f);
    QVERIFY(qAbs(fix.lon - lon) < 1e-4f);
    QVERIFY(qAbs(fix.speed - speed) < 1e-3f);
    QCOMPARE(fix.dateText, date);
}

void TestGpsRecordParsers::textRecord_data()
{
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<bool>("read");
    QTest::addColumn<float>("lat");
    QTest::addColumn<float>("lon");
    QTest::addColumn<float>("speed");

    QTest::newRow("north west") << record257('N', "48070380", 'W', "011310000", "00045.60") << true << 48.1173f
                                << -11.516667f << 45.6f;
    // 33 degrees 52 minutes is 33.866667, and 151 degrees 12 minutes is 151.2.
    QTest::newRow("lower-case s and e")
        << record257('s', "33520000", 'e', "151120000", "00000000") << true << -33.866667f << 151.2f << 0.0f;
    // Numbers too large for a float read as 0, like fields that do not convert.
    QTest::newRow("numbers beyond a float")
        << record257('N', "9e999999", 'W', "011310000", "1e999999") << true << 0.0f << -11.516667f << 0.0f;
    // The position and speed end before byte 200, yet the read must fail: a record counts only
    // when all 257 bytes are there.
    QTest::newRow("cut short") << record257('N', "48070380", 'E', "011310000", "1").left(200) << false << 0.0f
                               << 0.0f << 0.0f;
}

void TestGpsRecordParsers::textRecord()
{
    QFETCH(QByteArray, record);
    QFETCH(bool, read);
    QFETCH(float, lat);
    QFETCH(float, lon);
    QFETCH(float, speed);
    // 40 bytes stand before the record, so the offset passed to the parser has to be honoured.
    QVERIFY(tree_.write("rec257.bin", QByteArray(40, '\0') + record));
    QFile file(tree_.path("rec257.bin"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    GpsRecordFix fix;
    QCOMPARE(parse_gps_record_257(file, 40, &fix), read);
    // After a failed read nothing is expected of the fields in fix.
    if (!read)
        return;
    QCOMPARE(fix.dateText, QByteArray("20240323123456"));
    QVERIFY2(qAbs(fix.lat - lat) < 1e-4f, qPrintable(QString::number(fix.lat)));
    QVERIFY2(qAbs(fix.lon - lon) < 1e-4f, qPrintable(QString::number(fix.lon)));
    QCOMPARE(fix.speed, speed);
}

QTEST_GUILESS_MAIN(TestGpsRecordParsers)
#include "tst_gps_record_parsers.moc"
