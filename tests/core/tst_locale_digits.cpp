// Names that the program builds and reads back (rear-channel video names, cache file names)
// keep ASCII digits under a system locale that writes numbers in its own digits.

#include "cache_folder.h"
#include "rear_channel_finders.h"
#include "temp_tree.h"

#include <QtTest>

#include <clocale>
#include <time.h>

namespace {

using Finder = bool (*)(const QString &, const QString &, QString *);

constexpr const char *kLocale = "ar_EG.UTF-8";

} // namespace

Q_DECLARE_METATYPE(Finder)

class TestLocaleDigits : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void rearVideoAtAnotherSecond_data();
    void rearVideoAtAnotherSecond();
    void cacheNames_data();
    void cacheNames();
};

void TestLocaleDigits::initTestCase()
{
    // The fault shows only where the system locale has digits of its own.
    const QString systemDigits = QDateTime(QDate(2021, 3, 15), QTime(14, 25, 30)).toString(QStringLiteral("HHmmss"));
    QVERIFY2(systemDigits != QLatin1String("142530"),
             qPrintable(QStringLiteral("the system locale writes %1").arg(systemDigits)));
}

void TestLocaleDigits::rearVideoAtAnotherSecond_data()
{
    QTest::addColumn<Finder>("finder");
    QTest::addColumn<QString>("front");
    QTest::addColumn<QString>("rear");

    QTest::newRow("year_monthday_time_sequence")
        << Finder(find_rear_video_y4_md_hms_seq) << "2021_0315_142530_0012A.MP4"
        << "2021_0315_142533_0013B.MP4";
    QTest::newRow("front and rear letter") << Finder(find_rear_video_y4_md_hms_fk) << "2021_0315_142530F.TS"
                                           << "2021_0315_142536R.TS";
    QTest::newRow("two-digit year, three-digit sequence")
        << Finder(find_rear_video_yy_hms_seq3) << "210315_142530_012_FR.mp4"
        << "210315_142524_008_RE.mp4";
    QTest::newRow("month-day-year, six-digit sequence")
        << Finder(find_rear_video_yy_hms_seq6_a) << "031521_142530_000123A.MP4"
        << "031521_142529_000124B.MP4";
}

void TestLocaleDigits::rearVideoAtAnotherSecond()
{
    QFETCH(Finder, finder);
    QFETCH(QString, front);
    QFETCH(QString, rear);

    TempTree tree;
    QVERIFY(tree.make({front, rear}));
    QString output;
    QVERIFY2(finder(tree.path(), front, &output), qPrintable(output));
    QCOMPARE(QFileInfo(output).fileName(), rear);
}

void TestLocaleDigits::cacheNames_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("expected");
    QTest::newRow("points") << int(kGpsCacheKind) << "20210601-102030_000123456789_FILE0001.MOV.cache";
    QTest::newRow("video information") << int(kVideoInfoCacheKind)
                                       << "20210601-102030_000123456789_FILE0001.MOV.cacheF";
}

void TestLocaleDigits::cacheNames()
{
    QFETCH(int, kind);
    QFETCH(QString, expected);
    const QDateTime modified(QDate(2021, 6, 1), QTime(10, 20, 30), Qt::UTC);
    QCOMPARE(cache_base_name(kind, modified, 123456789, QStringLiteral("FILE0001.MOV")), expected);
}

int main(int argc, char **argv)
{
    // Qt reads the system locale from the environment once, at its first use: set it first.
    qputenv("LC_ALL", kLocale);
    qputenv("LANG", kLocale);
    std::setlocale(LC_ALL, ""); // the C library follows where the locale is installed
    qputenv("TZ", "Europe/Berlin");
    tzset();
    QCoreApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Arabic, QLocale::Egypt));
    TestLocaleDigits test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_locale_digits.moc"
