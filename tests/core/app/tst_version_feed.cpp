// The release feed of the update check: which releases a feed yields against the running
// version, what the check then tells the user, and how a hostile feed is held in bounds.

#include "settings_sandbox.h"
#include "version_feed.h"
#include "web_services.h"

#include <QtTest>

#include <limits>

namespace {

// Versions compare as one number, major * 10000 + minor * 100 + subminor: 4 * 10000 + 0 * 100 + 6
// = 40006. With these weights 4.1.0 (40100) ranks above 4.0.99 (40099).
constexpr qint64 kRunning = 40006; // "4.0.6"

// Builds one release element. A part missing from the version gives an empty element, because
// value() returns an empty array past the end of the list. A null text or url leaves its element
// out, which is how the rows below make incomplete releases; an empty but non-null one is still
// written.
QByteArray release(const QByteArray &version, const QByteArray &text = "Changes",
                   const QByteArray &url = "https://example.com/dl")
{
    const QList<QByteArray> parts = version.split('.');
    QByteArray xml = "<version><major>" + parts.value(0) + "</major><minor>" + parts.value(1)
                     + "</minor><subminor>" + parts.value(2) + "</subminor>";
    if (!url.isNull())
        xml += "<url>" + url + "</url>";
    if (!text.isNull())
        xml += "<text>" + text + "</text>";
    return xml + "</version>";
}

QByteArray feed(const QByteArray &releases)
{
    return "<?xml version=\"1.0\"?>\n<korvane><changes>" + releases + "</changes></korvane>";
}

QStringList versions_of(const VersionFeed &f)
{
    QStringList list;
    for (const VersionEntry &e : f.rows)
        list << version_text(e);
    return list;
}

// Releases run from 5.0.n down to 5.0.1. Even 5.0.1 (50001) is above kRunning, so no older release
// ends the list, and the short texts stay far from filling the text area: the row limit is what
// cuts it.
QByteArray many_newer(int n)
{
    QByteArray releases;
    for (int i = n; i >= 1; --i)
        releases += release("5.0." + QByteArray::number(i), "short");
    return feed(releases);
}

} // namespace

// Lets the enum be a data column. The macro specialises a Qt template, so it has to stand outside
// the unnamed namespace and before the type is first used in a column.
Q_DECLARE_METATYPE(VersionCheckOutcome)

class VersionFeedTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls a slot ending in _data first, then runs the slot named without the suffix once
    // per row. Column names and types must match the QFETCH lines there, hence the explicit
    // qint64(...) in the rows.
    void running_version_is_read_digit_by_digit_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("number");
        QTest::newRow("program's own") << "4.0.6" << qint64(40006);
        QTest::newRow("two parts") << "4.1" << qint64(40100);
        QTest::newRow("letters skipped") << "v4.0.6-beta" << qint64(40006);
        // Only the first two dots separate: the digits 6 and 1 both go to the subminor, giving 61
        // and so 4 * 10000 + 61 = 40061.
        QTest::newRow("later dots join the subminor") << "4.0.6.1" << qint64(40061);
        QTest::newRow("empty") << "" << qint64(0);
    }
    void running_version_is_read_digit_by_digit()
    {
        QFETCH(QString, text);
        QFETCH(qint64, number);
        QCOMPARE(parse_running_version(text).number, number);
    }

    void feed_numbers_read_as_atoi_within_int32_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("value");
        QTest::newRow("plain") << "12" << 12;
        QTest::newRow("blanks and sign") << "  +7" << 7;
        QTest::newRow("negative") << "-3" << -3;
        QTest::newRow("stops at a letter") << "4a2" << 4;
        QTest::newRow("no digits") << "abc" << 0;
        QTest::newRow("too large") << "99999999999" << std::numeric_limits<qint32>::max();
        QTest::newRow("too small") << "-99999999999" << std::numeric_limits<qint32>::min();
    }
    void feed_numbers_read_as_atoi_within_int32()
    {
        QFETCH(QString, text);
        QFETCH(int, value);
        QCOMPARE(feed_integer(text), value);
    }

    // The count column is the number of kept releases that are not older than kRunning; rows may
    // hold one more, the first older release, which ends the walk. An empty rows column means the
    // list is not compared. The last two columns are the outcomes for the same feed when the check
    // runs by itself and when the user asks for it.
    void feed_against_running_version_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<QString>("addressElement");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<int>("count");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<VersionCheckOutcome>("automatic");
        QTest::addColumn<VersionCheckOutcome>("manual");

        const QString url = QStringLiteral("url");
        using O = VersionCheckOutcome;
        // An equal release counts, yet it is no news: the automatic check stays silent while the
        // manual one shows the history.
        QTest::newRow("equal") << feed(release("4.0.6")) << url << true << 1 << QStringList{"4.0.6"} << O::Silent
                               << O::ShowHistory;
        // 4.0.5 is kept although the count is 0, so the latest release is still known for the
        // RunningIsNewer message; 4.0.4 is not reached.
        QTest::newRow("older") << feed(release("4.0.5") + release("4.0.4")) << url << true << 0
                               << QStringList{"4.0.5"} << O::Silent << O::RunningIsNewer;
        QTest::newRow("three newer, then the running one")
            << feed(release("4.2.0") + release("4.1.1") + release("4.1.0") + release("4.0.6") + release("4.0.5"))
            << url << true << 4 << QStringList{"4.2.0", "4.1.1", "4.1.0", "4.0.6", "4.0.5"} << O::ShowHistory
            << O::ShowHistory;
        // The incomplete release does not end the walk, so 4.0.9 behind it is still found.
        QTest::newRow("a release without text is skipped")
            << feed(release("4.2.0") + release("4.1.0", QByteArray()) + release("4.0.9")) << url << true << 2
            << QStringList{"4.2.0", "4.0.9"} << O::ShowHistory << O::ShowHistory;
        QTest::newRow("250 newer: 200 kept")
            << many_newer(250) << url << true << 200 << QStringList() << O::ShowHistory << O::ShowHistory;
        QTest::newRow("4.1.0 is newer than 4.0.99")
            << feed(release("4.1.0") + release("4.0.99")) << url << true << 2 << QStringList{"4.1.0", "4.0.99"}
            << O::ShowHistory << O::ShowHistory;
        // The reader does not sort: 4.0.7 counts, 4.0.1 (40001) is below 40006 and ends the walk,
        // so 4.3.0 is not seen.
        QTest::newRow("out of order: the first is the latest, the first older ends the list")
            << feed(release("4.0.7") + release("4.0.1") + release("4.3.0")) << url << true << 1
            << QStringList{"4.0.7", "4.0.1"} << O::ShowHistory << O::ShowHistory;
        QTest::newRow("no complete release") << feed(release("4.1.0", "t", QByteArray())) << url << true << 0
                                             << QStringList() << O::Silent << O::NoRelease;
        QTest::newRow("no changes element") << QByteArray("<korvane><version/></korvane>") << url << true << 0
                                            << QStringList() << O::Silent << O::NoRelease;
        QTest::newRow("empty body") << QByteArray() << url << false << 0 << QStringList() << O::Silent
                                    << O::FeedUnreadable;
        QTest::newRow("not XML") << QByteArray("<html><body>404 Not Found") << url << false << 0 << QStringList()
                                 << O::Silent << O::FeedUnreadable;
        // The complete release ahead of the error yields nothing: a parse error after it discards
        // what was already read.
        QTest::newRow("well-formed head, broken tail")
            << QByteArray(feed(release("4.1.0")) + "<trailing") << url << false << 0 << QStringList() << O::Silent
            << O::FeedUnreadable;
        // Expanded, c would be 7 * 10 * 10 = 700 characters and x would pull in a local file. The
        // release is otherwise complete and newer than kRunning, so the count of 0 comes from
        // refusing the entities.
        QTest::newRow("entities refused")
            << QByteArray("<?xml version=\"1.0\"?><!DOCTYPE k [<!ENTITY a \"aaaaaaaaaa\">"
                          "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\"><!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;\">"
                          "<!ENTITY x SYSTEM \"file:///etc/passwd\">]>"
                          "<k><changes><version><major>5</major><minor>0</minor><subminor>0</subminor>"
                          "<url>https://e/</url><text>&c;&x;</text></version></changes></k>")
            << url << false << 0 << QStringList() << O::Silent << O::FeedUnreadable;
        // The addressElement column names the child that holds the address. Here 4.2.0 has only
        // url and is skipped; for 4.1.0 the null url omits that element and replace() puts
        // url_mac_arm64 in after the subminor.
        QTest::newRow("64-bit ARM: a release with only url is skipped")
            << feed(release("4.2.0")
                    + release("4.1.0", "t", QByteArray())
                          .replace("</subminor>", "</subminor><url_mac_arm64>https://e/arm</url_mac_arm64>"))
            << QStringLiteral("url_mac_arm64") << true << 1 << QStringList{"4.1.0"} << O::ShowHistory
            << O::ShowHistory;
        // 4.1.0 sits one level deeper than 4.2.0, under an element of another name, and still
        // joins the same list in document order.
        QTest::newRow("groups: the next sibling of changes goes on")
            << QByteArray("<k><changes>" + release("4.2.0") + "</changes><more><old>" + release("4.1.0")
                          + "</old></more></k>")
            << url << true << 2 << QStringList{"4.2.0", "4.1.0"} << O::ShowHistory << O::ShowHistory;
    }
    void feed_against_running_version()
    {
        QFETCH(QByteArray, xml);
        QFETCH(QString, addressElement);
        QFETCH(bool, readable);
        QFETCH(int, count);
        QFETCH(QStringList, rows);
        QFETCH(VersionCheckOutcome, automatic);
        QFETCH(VersionCheckOutcome, manual);

        const VersionFeed f = read_version_feed(xml, kRunning, addressElement);
        QCOMPARE(f.readable, readable);
        QCOMPARE(f.count, count);
        if (!rows.isEmpty())
            QCOMPARE(versions_of(f), rows);
        QVERIFY(f.rows.size() <= kMaxVersionRows);
        // One parsed feed is judged twice; only the first argument, true for the automatic check,
        // differs.
        QCOMPARE(version_check_outcome(true, f, kRunning), automatic);
        QCOMPARE(version_check_outcome(false, f, kRunning), manual);
    }

    void release_fields_are_kept()
    {
        const VersionFeed f = read_version_feed(
            feed(release("4.1.0", "&lt;ul&gt;&lt;li&gt;Fix &#x263A;&lt;/li&gt;&lt;/ul&gt;",
                         "https://example.com/korvane-4.1.0")),
            kRunning, QStringLiteral("url"));
        // A failing QCOMPARE returns from the slot, so checking the count first keeps rows[0] from
        // being read out of an empty list.
        QCOMPARE(f.count, 1);
        QCOMPARE(f.rows[0].number, qint64(40100));
        QCOMPARE(f.rows[0].url, QStringLiteral("https://example.com/korvane-4.1.0"));
        // Markup arrives escaped; a character outside Latin-1 becomes "?".
        QCOMPARE(f.rows[0].text, QStringLiteral("<ul><li>Fix ?</li></ul>"));
    }

    void oversized_input_stays_in_bounds()
    {
        // One 2 MB text fills the text area: counted, cut, and the walk ends there.
        const QByteArray big(2 * 1000 * 1000, 'x');
        VersionFeed f = read_version_feed(feed(release("4.2.0", big) + release("4.1.0")), kRunning,
                                          QStringLiteral("url"));
        QCOMPARE(f.count, 1);
        QCOMPARE(f.rows[0].text.size(), kVersionTextAreaSize - 1);

        // Texts that together pass the area: the one that reaches the end is the last.
        const QByteArray third(400 * 1000, 'y');
        f = read_version_feed(feed(release("4.4.0", third) + release("4.3.0", third) + release("4.2.0", third)
                                   + release("4.1.0", third)),
                              kRunning, QStringLiteral("url"));
        QCOMPARE(f.count, 3);
        // Each text uses its length plus one place: two whole texts take 2 * 400001 = 800002, and
        // the third gets the rest less its own extra place. Nothing is left for 4.1.0, though it
        // is newer than kRunning.
        QCOMPARE(f.rows[2].text.size(), kVersionTextAreaSize - 2 * (third.size() + 1) - 1);

        // An address longer than the field is dropped, not cut into another address.
        f = read_version_feed(feed(release("4.1.0", "t", "https://example.com/" + QByteArray(2000, 'a'))),
                              kRunning, QStringLiteral("url"));
        // The address is 20 + 2000 = 2020 characters long. The release still counts and only its
        // url is empty, so code that uses a row must allow for that.
        QCOMPARE(f.count, 1);
        QVERIFY(f.rows[0].url.isEmpty());
    }

    void messages_name_both_versions()
    {
        // The number field is not set and minor keeps its initial value; the expected "4.0.5"
        // shows that the message is put together from major, minor and subminor.
        VersionEntry latest;
        latest.major = 4;
        latest.subminor = 5;
        QCOMPARE(version_check_message(VersionCheckOutcome::RunningIsNewer, parse_running_version("4.0.6"), latest),
                 QStringLiteral("This version (4.0.6) is newer than the latest release version (4.0.5)."));
        // These outcomes have no history to show, so the message is all the user gets and must not
        // be empty; Silent must stay without one.
        for (VersionCheckOutcome o :
             {VersionCheckOutcome::NoAddress, VersionCheckOutcome::FeedUnreadable, VersionCheckOutcome::NoRelease})
            QVERIFY(!version_check_message(o, RunningVersion(), latest).isEmpty());
        QVERIFY(version_check_message(VersionCheckOutcome::Silent, RunningVersion(), latest).isEmpty());
    }

    void arm64_names_data()
    {
        QTest::addColumn<QString>("architecture");
        QTest::addColumn<bool>("arm64");
        QTest::newRow("arm64") << "arm64" << true;
        QTest::newRow("aarch64") << "aarch64" << true;
        QTest::newRow("x86_64") << "x86_64" << false;
        QTest::newRow("32-bit arm") << "arm" << false;
        QTest::newRow("i386") << "i386" << false;
    }
    void arm64_names()
    {
        QFETCH(QString, architecture);
        QFETCH(bool, arm64);
        QCOMPARE(is_arm64_architecture(architecture), arm64);
    }

    void download_addresses_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("https") << "https://example.com/download" << true;
        QTest::newRow("upper-case scheme") << "HTTPS://example.com/" << true;
        QTest::newRow("http") << "http://example.com/" << false;
        QTest::newRow("local file") << "file:///etc/passwd" << false;
        QTest::newRow("other scheme") << "smb://server/share" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("no host") << "https:///x" << false;
    }
    void download_addresses()
    {
        QFETCH(QString, address);
        QFETCH(bool, accepted);
        QCOMPARE(is_download_address(address), accepted);
    }

    void update_address_is_a_setting_without_default()
    {
        SettingsSandbox sandbox;
        QVERIFY(update_feed_address().isEmpty());
        QVERIFY(product_web_page().isEmpty());
        // The blanks around the address are gone when it is read back, and a closing slash is
        // added. The next address has its slash already and gets no second one.
        set_update_feed_address(QStringLiteral(" https://updates.example.com/korvane "));
        QCOMPARE(update_feed_address(), QStringLiteral("https://updates.example.com/korvane/"));
        set_update_feed_address(QStringLiteral("https://updates.example.com/"));
        QCOMPARE(update_feed_address(), QStringLiteral("https://updates.example.com/"));
        // Clearing must give an empty address again, not a lone slash from the step that adds one.
        set_update_feed_address(QString());
        QVERIFY(update_feed_address().isEmpty());
    }
};

QTEST_GUILESS_MAIN(VersionFeedTest)
#include "tst_version_feed.moc"
