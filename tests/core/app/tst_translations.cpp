/*
 * Tests how a language setting becomes installed translations, in two stages. The first calls
 * translation_catalogues with a setting and a system locale and compares the names it picks, with
 * no files involved. The second writes the setting to a sandboxed store, runs load_translations
 * and checks which compiled catalogue was loaded and what the default locale became. It depends on
 * main having pinned the system locale to de_DE before Qt looks at it.
 */
#include "configuration.h"
#include "settings_sandbox.h"
#include "test_paths.h"
#include "translations.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSettings>
#include <QTranslator>
#include <QtTest>

#include <memory>

// A column of test data needs a type known to Qt's meta-type system.
Q_DECLARE_METATYPE(QLocale::Language)

namespace {
// The "Default" language follows the system locale; the test pins it (see main) so that the
// catalogue fallback kv_de_DE -> kv_de is exercised.
const char kPinnedSystemLocale[] = "de_DE.UTF-8";
} // namespace

class TranslationsTest : public QObject
{
    Q_OBJECT

    SettingsSandbox sandbox; // never the user's real store

    // An invalid QVariant stands for a missing key. Clearing comes first, or the language stored
    // for the previous row would still be there.
    void store_language(const QVariant &value)
    {
        const std::unique_ptr<QSettings> settings = open_settings();
        settings->clear();
        if (value.isValid())
            settings->setValue(QStringLiteral("configuration/language"), value);
        settings->sync();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(sandbox.isValid());
        // Proves that the pin in main took effect; under another locale the rows for Default would
        // look for other catalogues.
        QCOMPARE(QLocale::system().name(), QStringLiteral("de_DE"));
    }

    void catalogues_for_each_setting_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("systemLocale");
        QTest::addColumn<QString>("framework");
        QTest::addColumn<QString>("program");
        QTest::addColumn<bool>("setsLocale");
        QTest::addColumn<QLocale::Language>("locale");

        // A placeholder: the test compares the locale only in rows where setsLocale is true.
        const QLocale::Language none = QLocale::AnyLanguage;
        // For Default the whole system locale name is appended, and the default locale is left
        // alone. No fallback happens at this stage: the name stays kv_de_DE, and only the load
        // settles for kv_de.
        QTest::newRow("Default follows the system") << "Default"
                                                    << "de_DE"
                                                    << "qt_de_DE"
                                                    << "kv_de_DE" << false << none;
        QTest::newRow("Default, other system") << "Default"
                                               << "pt_BR"
                                               << "qt_pt_BR"
                                               << "kv_pt_BR" << false << none;
        QTest::newRow("English loads none") << "English"
                                            << "de_DE"
                                            << ""
                                            << "" << false << none;
        // The setting is matched exactly: another letter case or a trailing space selects no
        // catalogue, just as English and the empty value do.
        QTest::newRow("lower-case german matches nothing") << "german"
                                                           << "de_DE"
                                                           << ""
                                                           << "" << false << none;
        QTest::newRow("empty value") << ""
                                     << "de_DE"
                                     << ""
                                     << "" << false << none;
        QTest::newRow("trailing space") << "German "
                                        << "de_DE"
                                        << ""
                                        << "" << false << none;
        // From here on the system is en_US, so a result can come only from the setting. A named
        // language uses its bare code, and it also sets the default locale.
        QTest::newRow("Arabic") << "Arabic"
                                << "en_US"
                                << "qt_ar"
                                << "kv_ar" << true << QLocale::Arabic;
        QTest::newRow("Chinese uses ch, not zh") << "Chinese"
                                                 << "en_US"
                                                 << "qt_ch"
                                                 << "kv_ch" << true << QLocale::Chinese;
        QTest::newRow("Dutch") << "Dutch"
                               << "en_US"
                               << "qt_nl"
                               << "kv_nl" << true << QLocale::Dutch;
        QTest::newRow("French") << "French"
                                << "en_US"
                                << "qt_fr"
                                << "kv_fr" << true << QLocale::French;
        QTest::newRow("German") << "German"
                                << "en_US"
                                << "qt_de"
                                << "kv_de" << true << QLocale::German;
        QTest::newRow("Hungarian") << "Hungarian"
                                   << "en_US"
                                   << "qt_hu"
                                   << "kv_hu" << true << QLocale::Hungarian;
        QTest::newRow("Italian") << "Italian"
                                 << "en_US"
                                 << "qt_it"
                                 << "kv_it" << true << QLocale::Italian;
        QTest::newRow("Polish") << "Polish"
                                << "en_US"
                                << "qt_pl"
                                << "kv_pl" << true << QLocale::Polish;
        QTest::newRow("Russian") << "Russian"
                                 << "en_US"
                                 << "qt_ru"
                                 << "kv_ru" << true << QLocale::Russian;
        QTest::newRow("Spanish") << "Spanish"
                                 << "en_US"
                                 << "qt_es"
                                 << "kv_es" << true << QLocale::Spanish;
        QTest::newRow("Turkish") << "Turkish"
                                 << "en_US"
                                 << "qt_tr"
                                 << "kv_tr" << true << QLocale::Turkish;
        QTest::newRow("Vietnamese") << "Vietnamese"
                                    << "en_US"
                                    << "qt_vi"
                                    << "kv_vi" << true << QLocale::Vietnamese;
    }

    void catalogues_for_each_setting()
    {
        QFETCH(QString, language);
        QFETCH(QString, systemLocale);
        QFETCH(QString, framework);
        QFETCH(QString, program);
        QFETCH(bool, setsLocale);
        QFETCH(QLocale::Language, locale);

        const TranslationChoice choice = translation_catalogues(language, systemLocale);
        QCOMPARE(choice.frameworkCatalogue, framework);
        QCOMPARE(choice.programCatalogue, program);
        QCOMPARE(choice.setDefaultLocale, setsLocale);
        if (setsLocale)
            QCOMPARE(choice.locale, locale);
    }

    // Through the settings store and the compiled catalogues in the resource folder.
    void load_installs_catalogue_from_resource_folder_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("programFile"); // empty: nothing loaded
        QTest::addColumn<QLocale::Language>("defaultLocale");

        const QString kvDe = QStringLiteral(KORVANE_RESOURCES_DIR "/kv_de.qm");
        // French stands for "unchanged": the test sets it before each load.
        QTest::newRow("German") << QVariant("German") << kvDe << QLocale::German;
        QTest::newRow("missing key is Default, de_DE falls back to de") << QVariant() << kvDe << QLocale::French;
        QTest::newRow("Default") << QVariant("Default") << kvDe << QLocale::French;
        QTest::newRow("English") << QVariant("English") << QString() << QLocale::French;
        QTest::newRow("unknown value") << QVariant("german") << QString() << QLocale::French;
    }

    void load_installs_catalogue_from_resource_folder()
    {
        QFETCH(QVariant, stored);
        QFETCH(QString, programFile);
        QFETCH(QLocale::Language, defaultLocale);

        // Without this check a missing build product would look like a wrong choice of catalogue.
        // It also keeps the path comparison below meaningful, as canonicalFilePath is empty for a
        // file that does not exist.
        QVERIFY2(QFileInfo::exists(QStringLiteral(KORVANE_RESOURCES_DIR "/kv_de.qm")),
                 "build the korvane_translations target first");
        store_language(stored);
        // The German row must replace this and the other rows must leave it: French is neither the
        // pinned system language nor one that these rows store.
        QLocale::setDefault(QLocale(QLocale::French));

        // Fresh for each row; a QTranslator removes itself from the application when destroyed, so
        // no row inherits the catalogue of the last.
        QTranslator qtTranslator;
        QTranslator appTranslator;
        load_translations(qtTranslator, appTranslator);

        if (programFile.isEmpty()) {
            QVERIFY(appTranslator.filePath().isEmpty());
            QVERIFY(qtTranslator.filePath().isEmpty());
        } else {
            // Canonical paths, since the two may spell the same file differently, through a link
            // or a "..".
            QCOMPARE(QFileInfo(appTranslator.filePath()).canonicalFilePath(),
                     QFileInfo(programFile).canonicalFilePath());
            // The language comes from the catalogue itself, so Default ends with de although de_DE
            // was asked for.
            QCOMPARE(appTranslator.language(), QStringLiteral("de"));
        }
        // QLocale() is a copy of the current default, so this shows whether the load changed it.
        QCOMPARE(QLocale().language(), defaultLocale);
    }
};

// Written out instead of using a QTEST macro, because the environment must be set before the
// application object exists.
int main(int argc, char *argv[])
{
    // Before anything asks for the system locale, which Qt reads once from the environment.
    qputenv("LC_ALL", kPinnedSystemLocale);
    // LC_ALL outranks LANG; with both set, neither keeps a value from the user's session.
    qputenv("LANG", kPinnedSystemLocale);
    QCoreApplication app(argc, argv);
    TranslationsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_translations.moc"
