// The GPMF parser over payloads built from the format's public description: stepping and
// nesting, searches both ways, element counts of simple and complex types, copies in host
// order, scaled values, and every item whose sizes lie, cut short or nested too deep.

#include "gopro_fixtures.h"
#include "gpmf_parser.h"

#include <QtTest>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace {

// The payload in a buffer of exactly its size, so that a read past it is a read past the
// allocation.
struct Payload {
    // QByteArray keeps a terminating NUL behind its data. The range copied here leaves it out, so
    // a parser that runs one byte too far does not land on that NUL.
    explicit Payload(const QByteArray &bytes) : data(bytes.begin(), bytes.end()) { }
    // Gives a new state at the start of the payload on each call. The state refers to this
    // object's buffer, so the Payload must outlive every state taken from it.
    GpmfState state() const
    {
        GpmfState s;
        gpmf_init(&s, data.data(), data.size());
        return s;
    }
    std::vector<uint8_t> data;
};

// The first character sits in the top byte of the key: 0x47505335 gives "GPS5". The length 4 is
// passed because the array has no terminating NUL.
QString key_text(uint32_t key)
{
    const char chars[] = {char(key >> 24), char(key >> 16), char(key >> 8), char(key)};
    return QString::fromLatin1(chars, 4);
}

// "KEY@level" of every item a walk passes, and its final status.
QStringList walk(GpmfState s, bool recurse, int *status)
{
    // The state is taken by value, so the caller's own position does not move. The loop stops at
    // the first status other than kGpmfOk, which is how a normal end of buffer and a refused item
    // both reach the caller through status.
    QStringList seen;
    int r;
    while ((r = gpmf_next(&s, recurse)) == kGpmfOk)
        seen << QStringLiteral("%1@%2").arg(key_text(gpmf_key(&s))).arg(s.nestLevel);
    *status = r;
    return seen;
}

bool same_state(const GpmfState &a, const GpmfState &b)
{
    // Padding is compared too, and pointers count as addresses. Two states are therefore equal
    // only if they come from the same Payload object and the parser fills their bytes alike.
    return std::memcmp(&a, &b, sizeof a) == 0;
}

QByteArray accl_stream()
{
    // Two samples of 6 bytes, three s elements each, make the 12 data bytes. The SCAL is a single
    // value of type s, so tests can tell it from the GPS5 stream's SCAL of five l values.
    return gpmf_nest("STRM",
                     gpmf_item("SCAL", 's', 2, 1, be16(418)) + gpmf_item("ACCL", 's', 6, 2, QByteArray(12, 'a')));
}

// A stream whose data item is key of type l, samples x elements values, with the SCAL given.
QByteArray long_stream(const QByteArray &scal, int elements, const QVector<int32_t> &values)
{
    // The sample count is an integer division, so values must hold a whole number of samples: 10
    // values at 5 elements give a structure size of 20 bytes and 2 samples. An empty scal leaves
    // the stream without a SCAL item.
    return gpmf_nest("STRM",
                     scal + gpmf_item("GPS5", 'l', 4 * elements, values.size() / elements, gpmf_longs(values)));
}

} // namespace

// Qt Test calls the private slots one by one, and a slot named with _data supplies the rows for
// the slot of the same name without it. Each test builds its own payload, so none depends on
// another having run.
class TestGpmfParser : public QObject
{
    Q_OBJECT

private slots:
    void stepsThroughNests();
    void findsKeysBothWays();
    void refusesBadStructure_data();
    void refusesBadStructure();
    void itemsPastTheBufferAreNotRead();
    void everyCutPayloadGivesNoData();
    void deviceNameIsBounded();
    void elementsPerSample_data();
    void elementsPerSample();
    void complexTypeSize_data();
    void complexTypeSize();
    void formattedDataInHostOrder();
    void typeOfNoSizeIsRefused();
    void scaledData_data();
    void scaledData();
    void scaledComplexStream();
    void scaledChosenElements();
    void scaledDataRanges();
};

void TestGpmfParser::stepsThroughNests()
{
    // Zero words between two items of a nest are filler.
    const QByteArray streams = gps5_stream(gps_fixes(2)) + QByteArray(8, '\0') + accl_stream();
    const Payload p(gopro_payload(streams, "Camera") + gopro_payload(accl_stream(), "Second"));
    int status = 0;
    // The first DEVC is missing from the expected list because a new state already stands on it
    // and the walk starts with the item after it. Levels count the nests opened below the device,
    // so DEVC and its direct items both show 0, and items of a STRM show 1.
    const QStringList deep = walk(p.state(), true, &status);
    QCOMPARE(status, int(kGpmfBufferEnd));
    QCOMPARE(deep, QStringList({"DVID@0", "DVNM@0", "STRM@0", "TSMP@1", "STNM@1", "GPSF@1", "GPSP@1", "UNIT@1",
                                "SCAL@1", "GPS5@1", "STRM@0", "SCAL@1", "ACCL@1", "DEVC@0", "DVID@0", "DVNM@0",
                                "STRM@0", "SCAL@1", "ACCL@1"}));

    // Without recursion the devices are stepped over whole.
    const QStringList flat = walk(p.state(), false, &status);
    // Only the second device is listed, for the same reason: the first one is where the walk
    // begins.
    QCOMPARE(flat, QStringList({"DEVC@0"}));
    QCOMPARE(status, int(kGpmfBufferEnd));

    // A search goes on from the current item, so the same call made twice reaches the ACCL of the
    // first device and then that of the second. The device name in the state changes on the way,
    // as the DVNM of each device is passed.
    GpmfState s = p.state();
    QCOMPARE(gpmf_find_next(&s, gpmf_fourcc("ACCL"), true), int(kGpmfOk));
    QCOMPARE(QByteArray(s.deviceName), QByteArray("Camera"));
    QCOMPARE(s.deviceId, 1u);
    QCOMPARE(gpmf_find_next(&s, gpmf_fourcc("ACCL"), true), int(kGpmfOk));
    QCOMPARE(QByteArray(s.deviceName), QByteArray("Second"));
    QCOMPARE(gpmf_repeat(&s), 2u);
    QCOMPARE(gpmf_struct_size(&s), 6u);
    QCOMPARE(gpmf_type(&s), 's');
}

void TestGpmfParser::findsKeysBothWays()
{
    // The ACCL stream comes first so that two SCAL items lie before GPS5, and a backward search
    // that left its own stream could pick the wrong one.
    const Payload p(gopro_payload(accl_stream() + gps5_stream(gps_fixes(3))));
    GpmfState s = p.state();
    QCOMPARE(gpmf_find_next(&s, gpmf_fourcc("GPS5"), true), int(kGpmfOk));
    const GpmfState atGps = s;

    // The stream's own SCAL, not the ACCL stream's before it.
    QCOMPARE(gpmf_find_prev(&s, gpmf_fourcc("SCAL"), false), int(kGpmfOk));
    // Type l with five values identifies the SCAL of the GPS5 stream; the one in the ACCL stream
    // is a single s.
    QCOMPARE(gpmf_type(&s), 'l');
    QCOMPARE(gpmf_repeat(&s), 5u);

    // Keys of the device level are found only through the enclosing nests.
    s = atGps;
    QCOMPARE(gpmf_find_prev(&s, gpmf_fourcc("DVNM"), false), int(kGpmfNotFound));
    QVERIFY(same_state(s, atGps));
    // ACCL does lie before GPS5 in the buffer, but inside a neighbouring stream. Searching back
    // through the enclosing nests does not go down into that stream.
    QCOMPARE(gpmf_find_prev(&s, gpmf_fourcc("ACCL"), true), int(kGpmfNotFound));
    QVERIFY(same_state(s, atGps));

    // A search that fails leaves the state where it was; a later key is then still found.
    QCOMPARE(gpmf_find_next(&s, gpmf_fourcc("GPS9"), true), int(kGpmfNotFound));
    QVERIFY(same_state(s, atGps));
    s = p.state();
    QCOMPARE(gpmf_find_next(&s, gpmf_fourcc("GPS9"), true), int(kGpmfNotFound));
    // Starting from the beginning after a failed search leads to a state equal byte for byte to
    // the one saved earlier, so the failure left no trace in it.
    QCOMPARE(gpmf_find_next(&s, gpmf_fourcc("GPS5"), true), int(kGpmfOk));
    QVERIFY(same_state(s, atGps));

    // Reset and copy.
    GpmfState copy;
    // copy has no initial value, so the call must fill the whole struct for the comparison to
    // hold.
    QCOMPARE(gpmf_copy_state(&s, &copy), int(kGpmfOk));
    QVERIFY(same_state(copy, atGps));
    // Resetting keeps the buffer and puts the position back, which makes the state equal to a
    // newly initialised one.
    QCOMPARE(gpmf_reset_state(&copy), int(kGpmfOk));
    QVERIFY(same_state(copy, p.state()));
    // A null state is reported differently by each function: a bad argument from stepping, not
    // found from searching, and 0 as the key.
    QCOMPARE(gpmf_next(nullptr, true), int(kGpmfBadArgument));
    QCOMPARE(gpmf_find_next(nullptr, 0, true), int(kGpmfNotFound));
    QCOMPARE(gpmf_key(nullptr), 0u);
}

void TestGpmfParser::refusesBadStructure_data()
{
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<int>("status"); // of the walk with recursion

    QTest::newRow("first item not a device") << gps5_stream(gps_fixes(1)) << int(kGpmfBadStructure);
    // The character { follows z directly in ASCII, so this is the nearest value above the accepted
    // range.
    QTest::newRow("a key character above z")
        << gopro_payload(gpmf_nest("STRM", gpmf_item("GPS{", 'l', 4, 1, be32(1)))) << int(kGpmfBadStructure);
    QByteArray eightSamplesClaimed = gpmf_item("DVID", 'L', 4, 1, be32(1));
    // Byte 7 is the low byte of the big-endian sample count in the 8-byte item header. With it set
    // to 8, the item claims 8 x 4 = 32 bytes of data while its nest holds 4.
    eightSamplesClaimed[7] = 8;
    QTest::newRow("an item larger than its nest")
        << gpmf_nest("DEVC", eightSamplesClaimed) << int(kGpmfBadStructure);
    QByteArray deep = gpmf_item("TICK", 'L', 4, 1, be32(1));
    // The 16 STRM nests put TICK at level 16 once the device is added around them. The next row
    // adds one more nest to the same bytes, so the two rows stand on either side of the depth
    // limit.
    for (int level = 0; level < 16; ++level)
        deep = gpmf_nest("STRM", deep);
    QTest::newRow("16 nests in a device: the deepest item at level 16")
        << gpmf_nest("DEVC", deep) << int(kGpmfBufferEnd);
    QTest::newRow("17 nests in a device") << gpmf_nest("DEVC", gpmf_nest("STRM", deep)) << int(kGpmfBadStructure);
    // The device before it is well formed, so the walk passes all its items and fails only at the
    // ACCL on the top level, where a DEVC is expected.
    QTest::newRow("an item after the device")
        << gopro_payload(accl_stream()) + gpmf_item("ACCL", 's', 2, 1, be16(1)) << int(kGpmfBadStructure);
}

void TestGpmfParser::refusesBadStructure()
{
    QFETCH(QByteArray, payload);
    QFETCH(int, status);
    const Payload p(payload);
    int walked = 0;
    const QStringList seen = walk(p.state(), true, &walked);
    QCOMPARE(walked, status);
    // This check applies to any row that expects kGpmfBufferEnd, so a new row with that status
    // must also end in TICK at level 16 or the check has to change.
    if (status == kGpmfBufferEnd)
        QVERIFY(seen.last() == "TICK@16");
    GpmfState s = p.state();
    // No row contains ZZZZ, so the search has to go through each payload. It reports not found for
    // damaged and sound payloads alike, and the state stays at the start.
    QCOMPARE(gpmf_find_next(&s, gpmf_fourcc("ZZZZ"), true), int(kGpmfNotFound));
    QVERIFY(same_state(s, p.state()));
}

void TestGpmfParser::itemsPastTheBufferAreNotRead()
{
    // The second device claims more than the payload holds: its GPS5 is found, but its data
    // lie past the end and are neither counted nor copied.
    const QByteArray first = gopro_payload(accl_stream(), "One");
    const QByteArray second = gopro_payload(gps5_stream(gps_fixes(4)), "Two");
    // GPS5 is the last item of its stream, so the 24 bytes cut off are sample data and the item's
    // header stays whole.
    const Payload p(first + second.left(second.size() - 24));
    GpmfState s = p.state();
    QCOMPARE(gpmf_find_next(&s, gpmf_fourcc("GPS5"), true), int(kGpmfOk));
    QCOMPARE(QByteArray(s.deviceName), QByteArray("Two"));
    // Room for 4 samples of 5 elements, so the refusals below come from the missing data and not
    // from a small output.
    double out[20];
    QCOMPARE(gpmf_scaled_data(&s, out, sizeof out, 0, 4, 'd'), int(kGpmfBadStructure));
    QCOMPARE(gpmf_formatted_data(&s, out, sizeof out, 0, 4), int(kGpmfBadStructure));
    QVERIFY(gpmf_raw_data(&s) == nullptr);
}

void TestGpmfParser::everyCutPayloadGivesNoData()
{
    const QByteArray whole = gopro_payload(gps5_stream(gps_fixes(3)));
    // Each length from 0 up to one byte short is tried. Here the cut device is the first one, and
    // GPS5 is not found even if just its last byte is gone, unlike in the cut second device of
    // itemsPastTheBufferAreNotRead.
    for (int n = 0; n < whole.size(); ++n) {
        const Payload p(whole.left(n));
        GpmfState s = p.state();
        QVERIFY2(gpmf_find_next(&s, gpmf_fourcc("GPS5"), true) == kGpmfNotFound, qPrintable(QString::number(n)));
        int status = 0;
        walk(p.state(), true, &status);
        QVERIFY(status != kGpmfOk);
    }
    const Payload p(whole);
    GpmfState s = p.state();
    // The uncut payload shows that the search does succeed, so the failures in the loop are due to
    // the cuts.
    QCOMPARE(gpmf_find_next(&s, gpmf_fourcc("GPS5"), true), int(kGpmfOk));
}

void TestGpmfParser::deviceNameIsBounded()
{
    const QByteArray forty(40, 'N');
    const Payload p(gopro_payload(accl_stream(), forty));
    GpmfState s = p.state();
    QCOMPARE(gpmf_find_next(&s, gpmf_fourcc("ACCL"), true), int(kGpmfOk));
    // Of the 40 characters 31 are kept. The field is read here as a C string, so it needs its
    // terminating NUL even when the name is too long.
    QCOMPARE(QByteArray(s.deviceName), QByteArray(31, 'N'));

    // A name whose item runs past the end of the buffer: only the bytes there are taken.
    const QByteArray head = gopro_payload(accl_stream());
    // 20 bytes are the 8-byte DEVC header, the 8-byte DVNM header and the first 4 characters of
    // the name.
    const QByteArray cut = gpmf_nest("DEVC", gpmf_text("DVNM", forty)).left(20);
    const Payload q(head + cut);
    s = q.state();
    // The first search stops at the name of the whole device in head, the second at the cut one.
    QCOMPARE(gpmf_find_next(&s, gpmf_fourcc("DVNM"), true), int(kGpmfOk));
    QCOMPARE(gpmf_find_next(&s, gpmf_fourcc("DVNM"), true), int(kGpmfOk));
    QCOMPARE(QByteArray(s.deviceName), QByteArray(4, 'N'));
}

void TestGpmfParser::elementsPerSample_data()
{
    QTest::addColumn<QByteArray>("typeText"); // empty: no TYPE item
    QTest::addColumn<char>("type");
    QTest::addColumn<int>("structSize");
    QTest::addColumn<int>("elements");

    // For a simple type the count is the structure size divided by the type size: 20 / 4 = 5 here,
    // 6 / 2 = 3 in the next row.
    QTest::newRow("GPS5 of l") << QByteArray() << 'l' << 20 << 5;
    QTest::newRow("s of 6 bytes") << QByteArray() << 's' << 6 << 3;
    QTest::newRow("a type without size") << QByteArray() << 'x' << 20 << 0;
    // For a complex type the count comes from the TYPE text: seven l of 4 bytes and two S of 2
    // bytes make 32 bytes and 9 elements.
    QTest::newRow("seven l and two S") << QByteArray("lllllllSS") << '?' << 32 << 9;
    QTest::newRow("f[3]") << QByteArray("f[3]") << '?' << 12 << 3;
    // A count in brackets repeats the character before it. With none before it, the bracket, the
    // digit and the closing bracket each count as an element.
    QTest::newRow("[3] at the first byte: three characters") << QByteArray("[3]") << '?' << 12 << 3;
    // The length is passed explicitly because the text contains a NUL, at which a QByteArray made
    // from the literal alone would end.
    QTest::newRow("a NUL ends the text") << QByteArray("ll\0l", 4) << '?' << 8 << 2;
    QTest::newRow("[1] adds nothing") << QByteArray("l[1]S") << '?' << 6 << 2;
    QTest::newRow("63 characters") << QByteArray("b[63]") << '?' << 63 << 63;
    QTest::newRow("64 characters") << QByteArray("b[64]") << '?' << 64 << 0;
    // Twenty digits do not fit in 64 bits, so the count must be limited while it is read. A value
    // that wrapped round could look like a small valid one.
    QTest::newRow("a count of many digits") << QByteArray("b[99999999999999999999]") << '?' << 64 << 0;
    QTest::newRow("a complex type without TYPE") << QByteArray() << '?' << 20 << 0;
}

void TestGpmfParser::elementsPerSample()
{
    QFETCH(QByteArray, typeText);
    QFETCH(char, type);
    QFETCH(int, structSize);
    QFETCH(int, elements);
    // The TYPE item is written before the data item it describes, as one sample as long as the
    // text, so an embedded NUL is carried along.
    const QByteArray type_item = typeText.isEmpty() ? QByteArray()
                                                    : gpmf_item("TYPE", 'c', typeText.size(), 1, typeText);
    const Payload p(gopro_payload(
        gpmf_nest("STRM", type_item + gpmf_item("DATA", type, structSize, 2, QByteArray(2 * structSize, '\x01')))));
    GpmfState s = p.state();
    QCOMPARE(gpmf_find_next(&s, gpmf_fourcc("DATA"), true), int(kGpmfOk));
    QCOMPARE(int(gpmf_elements_in_struct(&s)), elements);
}

void TestGpmfParser::complexTypeSize_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("size");

    QTest::newRow("lllllllSS") << QByteArray("lllllllSS") << 32;
    QTest::newRow("f[3]") << QByteArray("f[3]") << 12;
    // F is one element of 4 bytes, so the size is 4 + 1 = 5.
    QTest::newRow("four-character code and a byte") << QByteArray("Fb") << 5;
    // One character without a size makes the whole result 0, not the 4 bytes of the l before it.
    QTest::newRow("a character without size") << QByteArray("lx") << 0;
    QTest::newRow("expansion past 63") << QByteArray("l[64]") << 0;
    // The same text counts as three elements in elementsPerSample, but its characters have no type
    // size, so the size is 0.
    QTest::newRow("[3] alone") << QByteArray("[3]") << 0;
    // The limit of 63 concerns text that has to be expanded. Plain characters are summed directly,
    // at one byte for each b.
    QTest::newRow("100 characters without a count") << QByteArray(100, 'b') << 100;
}

void TestGpmfParser::complexTypeSize()
{
    QFETCH(QByteArray, text);
    QFETCH(int, size);
    QCOMPARE(int(gpmf_complex_type_size(text.constData(), size_t(text.size()))), size);
}

void TestGpmfParser::formattedDataInHostOrder()
{
    // Elements of 1, 2, 4 and 8 bytes and a four-character code in one complex sample.
    const QByteArray sample = QByteArray("\x7f", 1) + be16(0x1234) + be32(0x89ABCDEF) + be64(0x0102030405060708ULL)
                              + "GPS5";
    const Payload p(gopro_payload(
        gpmf_nest("STRM", gpmf_text("TYPE", "bSLJF") + gpmf_item("MIXD", '?', 19, 2, sample + sample))));
    GpmfState s = p.state();
    QCOMPARE(gpmf_find_next(&s, gpmf_fourcc("MIXD"), true), int(kGpmfOk));
    // One sample is 1 + 2 + 4 + 8 + 4 = 19 bytes, with elements at offsets 0, 1, 3, 7 and 15, and
    // the output keeps them packed in the same way.
    uint8_t out[38];
    QCOMPARE(gpmf_formatted_data(&s, out, sizeof out, 0, 2), int(kGpmfOk));
    uint16_t s16;
    uint32_t u32;
    uint64_t u64;
    // Offsets 1, 3 and 7 are not aligned for these types, so the values are copied out instead of
    // being read through a cast pointer.
    std::memcpy(&s16, out + 1, 2);
    std::memcpy(&u32, out + 3, 4);
    std::memcpy(&u64, out + 7, 8);
    QCOMPARE(out[0], uint8_t(0x7f));
    QCOMPARE(s16, uint16_t(0x1234));
    QCOMPARE(u32, 0x89ABCDEFu);
    QCOMPARE(u64, 0x0102030405060708ULL);
    // A four-character code is text and keeps its byte order, although it is 4 bytes wide like the
    // L that was swapped.
    QCOMPARE(QByteArray(reinterpret_cast<char *>(out + 15), 4), QByteArray("GPS5"));
    // Both samples have the same source bytes, so they differ in the output if the type list is
    // not started again for the second one.
    QCOMPARE(std::memcmp(out, out + 19, 19), 0);

    QCOMPARE(gpmf_formatted_data(&s, out, sizeof out, 1, 1), int(kGpmfOk));
    QCOMPARE(gpmf_formatted_data(&s, out, sizeof out, 1, 2), int(kGpmfBadArgument)); // past the samples
    QCOMPARE(gpmf_formatted_data(&s, out, 37, 0, 2), int(kGpmfBadArgument));         // output too small
    // Starting right after the last sample is allowed when no samples are asked for.
    QCOMPARE(gpmf_formatted_data(&s, out, sizeof out, 2, 0), int(kGpmfOk));

    // A TYPE that does not add up to the structure size.
    const Payload q(
        gopro_payload(gpmf_nest("STRM", gpmf_text("TYPE", "bSL") + gpmf_item("MIXD", '?', 19, 1, sample))));
    // bSL adds up to 1 + 2 + 4 = 7 bytes while the item declares 19, so the element layout is
    // unknown and nothing can be converted.
    s = q.state();
    QCOMPARE(gpmf_find_next(&s, gpmf_fourcc("MIXD"), true), int(kGpmfOk));
    QCOMPARE(gpmf_formatted_data(&s, out, sizeof out, 0, 1), int(kGpmfUnsupportedType));
    // A nest has no samples to copy.
    s = q.state();
    QCOMPARE(gpmf_find_next(&s, gpmf_fourcc("STRM"), true), int(kGpmfOk));
    QCOMPARE(gpmf_formatted_data(&s, out, sizeof out, 0, 1), int(kGpmfBadStructure));
}

void TestGpmfParser::typeOfNoSizeIsRefused()
{
    // A complex item of structure size 0 under a TYPE with a character of no size ("0"): the
    // sizes add up to 0 as well, but its elements have no room in a sample of 0 bytes.
    const Payload p(QByteArray::fromBase64("REVWQwABACBTVFJNAAEAGFRZUEVjBgABbGxsbGwwAABHUFM5PwAAAQ=="));
    GpmfState s = p.state();
    QCOMPARE(gpmf_find_next(&s, gpmf_fourcc("GPS9"), true), int(kGpmfOk));
    QCOMPARE(gpmf_struct_size(&s), 0u);
    // The output has room for what the item claims (nothing); what lies after it stays.
    uint8_t out[32];
    // The values 1 to 32 are all different and not zero, so a stray write shows up even if it
    // writes zeros.
    for (int k = 0; k < 32; ++k)
        out[k] = uint8_t(k + 1);
    // An output size of 0 is enough for one sample of 0 bytes, so the size check alone would let
    // this call through. The type has to be refused on its own account.
    QCOMPARE(gpmf_formatted_data(&s, out, 0, 0, 1), int(kGpmfUnsupportedType));
    double scaled[8];
    QCOMPARE(gpmf_scaled_data(&s, scaled, sizeof scaled, 0, 1, 'd'), int(kGpmfUnsupportedType));
    for (int k = 0; k < 32; ++k)
        QCOMPARE(out[k], uint8_t(k + 1));
}

void TestGpmfParser::scaledData_data()
{
    QTest::addColumn<QByteArray>("stream");
    QTest::addColumn<char>("output");
    QTest::addColumn<int>("status");
    QTest::addColumn<QVector<double>>("values");

    // Two samples of five elements. With the scales in scal5 the first gives 450000000 / 10000000
    // = 45 and, for its last element, 1000 / 100 = 10.
    const QVector<int32_t> two{450000000, -70000000, 123456, 10000, 1000,
                               450100000, -70100000, 124456, 11000, 1100};
    const QByteArray scal5 = gpmf_item("SCAL", 'l', 4, 5, gpmf_longs({10000000, 10000000, 1000, 1000, 100}));
    QTest::newRow("one scale per element")
        << long_stream(scal5, 5, two) << 'd' << int(kGpmfOk)
        << QVector<double>{45.0, -7.0, 123.456, 10.0, 10.0, 45.01, -7.01, 124.456, 11.0, 11.0};
    QTest::newRow("one scale for all") << long_stream(gpmf_item("SCAL", 's', 2, 1, be16(1000)), 5, two) << 'd'
                                       << int(kGpmfOk) << QVector<double>{450000.0, -70000.0, 123.456, 10.0, 1.0,
                                                                          450100.0, -70100.0, 124.456, 11.0, 1.1};
    // Without a SCAL item the values come out undivided. An item that is present but holds no
    // value is an error, as a later row shows.
    QTest::newRow("no scale") << long_stream(QByteArray(), 5, two.mid(0, 5)) << 'd' << int(kGpmfOk)
                              << QVector<double>{450000000.0, -70000000.0, 123456.0, 10000.0, 1000.0};
    // The expected value is rounded to float first, because 123.456 as a float is further from the
    // double than the tolerance of the comparison.
    QTest::newRow("float output") << long_stream(scal5, 5, two.mid(0, 5)) << 'f' << int(kGpmfOk)
                                  << QVector<double>{45.0, -7.0, double(123.456f), 10.0, 10.0};
    // 123456 / 1000 loses its fraction and gives 123.
    QTest::newRow("integer output divides as integers")
        << long_stream(scal5, 5, two.mid(0, 5)) << 'l' << int(kGpmfOk)
        << QVector<double>{45.0, -7.0, 123.0, 10.0, 10.0};
    QTest::newRow("unsigned output of a negative value is 0")
        << long_stream(scal5, 5, two.mid(0, 5)) << 'L' << int(kGpmfOk)
        << QVector<double>{45.0, 0.0, 123.0, 10.0, 10.0};
    // The number of scales must be 1 or the number of elements; 3 for 5 elements cannot be
    // assigned.
    QTest::newRow("three scales for five elements")
        << long_stream(gpmf_item("SCAL", 'l', 4, 3, gpmf_longs({1, 2, 3})), 5, two) << 'd' << int(kGpmfBadScale)
        << QVector<double>();
    QTest::newRow("a SCAL of no value") << long_stream(gpmf_item("SCAL", 'l', 4, 0, QByteArray()), 5, two) << 'd'
                                        << int(kGpmfBadScale) << QVector<double>();
    QTest::newRow("a scale of 0") << long_stream(gpmf_item("SCAL", 'l', 4, 5, gpmf_longs({1, 1, 0, 1, 1})), 5, two)
                                  << 'd' << int(kGpmfBadScale) << QVector<double>();
    // 0.5 is a usable divisor as a float, but becomes 0 when converted to the integer output type,
    // and dividing by it must be prevented.
    QTest::newRow("a scale that is 0 in an integer output")
        << long_stream(gpmf_item("SCAL", 'f', 4, 1, bef32(0.5f)), 5, two) << 'l' << int(kGpmfBadScale)
        << QVector<double>();
    QTest::newRow("a NaN scale") << long_stream(gpmf_item("SCAL", 'f', 4, 1, bef32(std::nanf(""))), 5, two) << 'd'
                                 << int(kGpmfBadScale) << QVector<double>();
    // The stored value is 0 as well, yet the status names the type and not the scale, so the type
    // is checked before the value.
    QTest::newRow("a SCAL of doubles") << long_stream(gpmf_item("SCAL", 'd', 8, 1, be64(0)), 5, two) << 'd'
                                       << int(kGpmfUnsupportedType) << QVector<double>();
    QTest::newRow("an output type of 64 bits")
        << long_stream(scal5, 5, two) << 'j' << int(kGpmfUnsupportedType) << QVector<double>();
    // 65 elements of one byte each: a scale each would take 260 bytes, more than a scale table.
    QVector<int32_t> many(65, 2);
    QTest::newRow("more scale values than the table holds") << gpmf_nest(
        "STRM", gpmf_item("SCAL", 'l', 4, 65, gpmf_longs(many)) + gpmf_item("GPS5", 'b', 65, 1, QByteArray(65, 4)))
                                                            << 'd' << int(kGpmfBadScale) << QVector<double>();
    QTest::newRow("NaN and infinite floats read as 0")
        << gpmf_nest("STRM", gpmf_item("GPS5", 'f', 12, 1, bef32(std::nanf("")) + bef32(INFINITY) + bef32(2.5f)))
        << 'd' << int(kGpmfOk) << QVector<double>{0.0, 0.0, 2.5};
    // 1e30 / 1e-30 is 1e60, far above the largest float of about 3.4e38. The second element gives
    // about 1e10 and shows that one bad quotient does not spoil the others.
    QTest::newRow("a quotient beyond a float reads as 0")
        << gpmf_nest("STRM", gpmf_item("SCAL", 'f', 4, 1, bef32(1e-30f))
                                 + gpmf_item("GPS5", 'f', 8, 1, bef32(1e30f) + bef32(1e-20f)))
        << 'f' << int(kGpmfOk) << QVector<double>{0.0, double(1e-20f / 1e-30f)};
}

void TestGpmfParser::scaledData()
{
    QFETCH(QByteArray, stream);
    QFETCH(char, output);
    QFETCH(int, status);
    QFETCH(QVector<double>, values);
    const Payload p(gopro_payload(stream));
    GpmfState s = p.state();
    QCOMPARE(gpmf_find_next(&s, gpmf_fourcc("GPS5"), true), int(kGpmfOk));
    const uint32_t samples = gpmf_repeat(&s);
    const uint32_t elements = gpmf_elements_in_struct(&s);
    // 8 bytes per element suffice for the widest output type. The fill of 0xCC keeps an element
    // that was never written from passing as one of the expected zeros.
    std::vector<uint8_t> out(size_t(samples) * elements * 8, 0xCC);
    QCOMPARE(gpmf_scaled_data(&s, out.data(), out.size(), 0, samples, output), status);
    if (status != kGpmfOk)
        return;
    QCOMPARE(int(samples * elements), values.size());
    for (int k = 0; k < values.size(); ++k) {
        double got = 0.0;
        // Results are packed by the size of the output type, so 4-byte outputs fill only the first
        // half of the buffer.
        const uint8_t *e = out.data() + size_t(k) * gpmf_type_size(output);
        switch (output) {
        case 'd': std::memcpy(&got, e, 8); break;
        case 'f': {
            float f;
            std::memcpy(&f, e, 4);
            got = f;
            break;
        }
        case 'l': {
            int32_t v;
            std::memcpy(&v, e, 4);
            got = v;
            break;
        }
        case 'L': {
            uint32_t v;
            std::memcpy(&v, e, 4);
            got = v;
            break;
        }
        }
        // The tolerance is relative above 1 and absolute below it, so an expected 0 can still be
        // compared: 0.45 for 450000000, 1e-9 for 0.
        QVERIFY2(std::fabs(got - values[k]) < 1e-9 * std::max(1.0, std::fabs(values[k])),
                 qPrintable(QStringLiteral("value %1: %2, expected %3").arg(k).arg(got).arg(values[k])));
    }
}

void TestGpmfParser::scaledComplexStream()
{
    // GPS9: each element of its own type and scale; the second sample from its own 32 bytes.
    const Payload p(gopro_payload(gps9_stream(gps_fixes(2))));
    GpmfState s = p.state();
    QCOMPARE(gpmf_find_next(&s, gpmf_fourcc("GPS9"), true), int(kGpmfOk));
    QCOMPARE(gpmf_elements_in_struct(&s), 9u);
    double out[18];
    QCOMPARE(gpmf_scaled_data(&s, out, sizeof out, 0, 2, 'd'), int(kGpmfOk));
    // The second row starts at out[9]. Its first five values differ from the first row, so reading
    // the first sample twice would be noticed.
    const double want[18] = {45.0,   7.0,   100.0, 10.0, 10.0, 8000.0, 43200.0, 1.5, 3.0,
                             45.001, 6.999, 101.0, 11.0, 11.0, 8000.0, 43200.0, 1.5, 3.0};
    for (int k = 0; k < 18; ++k)
        QVERIFY2(std::fabs(out[k] - want[k]) < 1e-9, qPrintable(QString::number(k)));
}

void TestGpmfParser::scaledChosenElements()
{
    // Elements 8, 0 and 2 of each GPS9 sample, each of its own type and scale, in that order.
    const Payload p(gopro_payload(gps9_stream(gps_fixes(2))));
    GpmfState s = p.state();
    QCOMPARE(gpmf_find_next(&s, gpmf_fourcc("GPS9"), true), int(kGpmfOk));
    // The indices count from 0 and are out of order on purpose: the output follows this list, not
    // the layout of the sample.
    const uint32_t picked[] = {8, 0, 2};
    double out[6];
    // The output size 6 is a number of doubles, 2 samples x 3 elements, whereas gpmf_scaled_data
    // takes its size in bytes.
    QCOMPARE(gpmf_scaled_elements(&s, out, 6, 0, 2, picked, 3), int(kGpmfOk));
    const double want[6] = {3.0, 45.0, 100.0, 3.0, 45.001, 101.0};
    for (int k = 0; k < 6; ++k)
        QVERIFY2(std::fabs(out[k] - want[k]) < 1e-9, qPrintable(QString::number(k)));
    // Output begins at out[0] whatever the first sample is, so out[1] is now element 0 of the
    // second sample.
    QCOMPARE(gpmf_scaled_elements(&s, out, 6, 1, 1, picked, 3), int(kGpmfOk));
    QVERIFY(std::fabs(out[1] - 45.001) < 1e-9);
    // An element the samples do not have, an output too small, samples past the last.
    const uint32_t tenth[] = {9};
    QCOMPARE(gpmf_scaled_elements(&s, out, 6, 0, 2, tenth, 1), int(kGpmfBadArgument));
    QCOMPARE(gpmf_scaled_elements(&s, out, 5, 0, 2, picked, 3), int(kGpmfBadArgument));
    QCOMPARE(gpmf_scaled_elements(&s, out, 6, 1, 2, picked, 3), int(kGpmfBadArgument));
}

void TestGpmfParser::scaledDataRanges()
{
    const Payload p(gopro_payload(gps5_stream(gps_fixes(3))));
    GpmfState s = p.state();
    QCOMPARE(gpmf_find_next(&s, gpmf_fourcc("GPS5"), true), int(kGpmfOk));
    double out[15];
    QCOMPARE(gpmf_scaled_data(&s, out, sizeof out, 1, 2, 'd'), int(kGpmfOk));
    // The first value written belongs to sample 1, not sample 0, whose latitude would be 45.0.
    QVERIFY(std::fabs(out[0] - 45.001) < 1e-9);
    QCOMPARE(gpmf_scaled_data(&s, out, sizeof out, 2, 2, 'd'), int(kGpmfBadArgument));
    // In 32 bits 0xFFFFFFFF + 1 wraps to 0, which would pass a plain comparison of start plus
    // count with the sample count.
    QCOMPARE(gpmf_scaled_data(&s, out, sizeof out, 0xFFFFFFFFu, 1, 'd'), int(kGpmfBadArgument));
    // Three samples of five doubles need 120 bytes, and this offers 119.
    QCOMPARE(gpmf_scaled_data(&s, out, 3 * 5 * 8 - 1, 0, 3, 'd'), int(kGpmfBadArgument));
    QCOMPARE(gpmf_scaled_data(&s, out, sizeof out, 0, 0, 'd'), int(kGpmfOk));
    QCOMPARE(gpmf_scaled_data(&s, nullptr, sizeof out, 0, 1, 'd'), int(kGpmfBadArgument));
    QCOMPARE(gpmf_scaled_data(nullptr, out, sizeof out, 0, 1, 'd'), int(kGpmfBadArgument));
}

// Creates a main with QCoreApplication, so the test runs without a display. The moc include after
// it is needed because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_GUILESS_MAIN(TestGpmfParser)
#include "tst_gpmf_parser.moc"
