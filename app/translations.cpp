#include "translations.h"

#include "configuration.h"
#include "program_paths.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QSettings>
#include <QTranslator>

namespace {

struct LanguageEntry {
    const char *name; // as stored under "language"
    const char *code; // catalogue suffix; "ch" (not "zh") is the program's code for Chinese
    QLocale::Language locale;
};

const LanguageEntry kLanguages[] = {
    {"Arabic", "ar", QLocale::Arabic},   {"Chinese", "ch", QLocale::Chinese},
    {"Dutch", "nl", QLocale::Dutch},     {"French", "fr", QLocale::French},
    {"German", "de", QLocale::German},   {"Hungarian", "hu", QLocale::Hungarian},
    {"Italian", "it", QLocale::Italian}, {"Polish", "pl", QLocale::Polish},
    {"Russian", "ru", QLocale::Russian}, {"Spanish", "es", QLocale::Spanish},
    {"Turkish", "tr", QLocale::Turkish}, {"Vietnamese", "vi", QLocale::Vietnamese},
};

const char kDefaultLanguage[] = "Default";

} // namespace

TranslationChoice translation_catalogues(const QString &language, const QString &systemLocaleName)
{
    TranslationChoice choice;
    if (language == QLatin1String(kDefaultLanguage)) {
        // The system locale stays the default locale; only the texts follow it.
        choice.frameworkCatalogue = QStringLiteral("qt_") + systemLocaleName;
        choice.programCatalogue = QStringLiteral("kv_") + systemLocaleName;
        return choice;
    }
    for (const LanguageEntry &entry : kLanguages) {
        if (language == QLatin1String(entry.name)) {
            choice.frameworkCatalogue = QStringLiteral("qt_") + QLatin1String(entry.code);
            choice.programCatalogue = QStringLiteral("kv_") + QLatin1String(entry.code);
            choice.setDefaultLocale = true;
            choice.locale = entry.locale;
            return choice;
        }
    }
    return choice; // "English" and anything unrecognised: untranslated texts, system locale
}

void load_translations(QTranslator &qtTranslator, QTranslator &appTranslator)
{
    // Read straight from the store: the Configuration record is read later, by the main
    // window, whose texts must already be translated when it is built.
    QString language;
    {
        const std::unique_ptr<QSettings> settings = open_settings();
        settings->beginGroup(QLatin1String(kConfigurationGroup));
        language = settings->value(QStringLiteral("language"), QLatin1String(kDefaultLanguage)).toString();
        settings->endGroup();
    }

    const TranslationChoice choice = translation_catalogues(language, QLocale::system().name());
    if (choice.programCatalogue.isEmpty())
        return;

    // QTranslator::load tries "<name>.qm", then shortens the name at each underscore from the
    // right, so kv_de_DE falls back to kv_de.
    qtTranslator.load(choice.frameworkCatalogue, QLibraryInfo::location(QLibraryInfo::TranslationsPath));
    QCoreApplication::installTranslator(&qtTranslator);
    appTranslator.load(choice.programCatalogue, resources_path());
    QCoreApplication::installTranslator(&appTranslator);

    if (choice.setDefaultLocale)
        QLocale::setDefault(QLocale(choice.locale, QLocale::AnyCountry));
}
