#pragma once
// Choosing and installing the translation catalogues at start-up: the framework's own texts
// ("qt_" + code) and the program's texts ("kv_" + code, in the resource folder).

#include <QLocale>
#include <QString>

class QTranslator;

// What one language setting asks for. An empty catalogue name means "load none".
struct TranslationChoice {
    QString frameworkCatalogue;    // e.g. "qt_de", looked up in the Qt translations folder
    QString programCatalogue;      // e.g. "kv_de", looked up in the resource folder
    bool setDefaultLocale = false; // whether QLocale::setDefault is called
    QLocale::Language locale = QLocale::AnyLanguage;
};

// The catalogues for a "language" setting (matched exactly and case-sensitively against the
// language names). "Default" follows systemLocaleName (e.g. "de_DE"); "English" and any
// unknown value load nothing.
TranslationChoice translation_catalogues(const QString &language, const QString &systemLocaleName);

// Reads "language" from the settings store, then loads and installs both catalogues into the
// two translators (framework first, so the program's own translations take precedence) and
// sets the default locale where the language names one. A missing catalogue is not reported:
// its translator is installed empty.
void load_translations(QTranslator &qtTranslator, QTranslator &appTranslator);
