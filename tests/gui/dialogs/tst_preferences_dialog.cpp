// Preferences and the proxy dialog: which tabs show, what the fields accept, that opening
// and closing changes nothing, that edits reach the configuration at once (the UTC offset
// moving the loaded point times), and that no password or key lands in the settings file.

#include "cache_folder.h"
#include "configuration.h"
#include "credential_store.h"
#include "fake_credential_backend.h"
#include "preferences_dialog.h"
#include "proxy_dialog.h"
#include "settings_sandbox.h"
#include "shared_tables.h"
#include "time_offset.h"
#include "track_fixture.h"
#include "ui_preferences_dialog.h"
#include "ui_proxy_dialog.h"
#include "web_services.h"
#include "window_forwarders.h"

#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <QKeyEvent>
#include <QNetworkProxy>
#include <QPointer>
#include <QScrollArea>
#include <QStyle>
#include <QTabBar>
#include <QtTest>

#include <cstdlib>
#include <memory>

namespace {

// Builds a dialog whose message and question hooks are replaced before any test touches it, so no
// modal box can stop an unattended run. Notices are appended to the caller's list when one is
// given, through a raw pointer, so that list must outlive the dialog.
std::unique_ptr<preferencesDialog> make_preferences(QStringList *notices = nullptr)
{
    auto dialog = std::make_unique<preferencesDialog>();
    dialog->prompts.inform = [notices](const QString &text) {
        if (notices)
            *notices << text;
    };
    // The standing answer is no, so a click that asks first changes nothing unless the test puts
    // its own askYesNo in place.
    dialog->prompts.askYesNo = [](const QString &) { return false; };
    return dialog;
}

// Reads the titles in bar order. QTabWidget::count() includes tabs that are merely invisible, so
// comparing this list also requires that absent pages were really taken out of the widget.
QStringList tab_titles(const preferencesDialog &dialog)
{
    QStringList titles;
    for (int i = 0; i < dialog.ui->tabWidget->count(); ++i)
        titles << dialog.ui->tabWidget->tabText(i);
    return titles;
}

// Flattens the times of the loaded blocks into one copy, block after block. The copy does not
// follow later changes, so a test takes it before an edit and compares index by index afterwards;
// that works as long as nBlocks and nPoints stay the same.
QVector<int> point_times()
{
    QVector<int> times;
    for (int b = 0; b < nBlocks; ++b)
        for (int i = 0; i < blocks[b].nPoints; ++i)
            times << blocks[b].time[i];
    return times;
}

// Typing key by key, characters beyond ASCII included (QTest::keyClicks takes ASCII only).
void type_text(QWidget *field, const QString &text)
{
    // sendEvent delivers synchronously, so the field has accepted or refused one character before
    // the next is sent, and the events can live on the stack. The loop goes by QChar: a character
    // outside the basic plane would arrive as two halves.
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(field, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(field, &release);
    }
}

// The user's typing: the field emptied, then the text key by key.
void retype(QLineEdit *field, const QString &text)
{
    // Select-all and Backspace count as a user's edit and emit textEdited; clear() and setText()
    // emit textChanged without it. The field passes through empty and through every prefix of the
    // text, and edits may apply at each key, so tests check the result after the last key.
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    type_text(field, text);
}

} // namespace

// Qt Test calls initTestCase() once, then init() and cleanup() around each test function and each
// row of its _data function. The tests work on globals such as config, blocks, nBlocks and
// lastPreferencesPage, so they rely on init() for a known start and usually set those globals
// before building a dialog, because the constructor fills the fields and picks the tabs.
class PreferencesDialogTest : public QObject
{
    Q_OBJECT

    SettingsSandbox sandbox;
    // The backend installed for the running test. Tests seed and read its entries directly, so
    // they see what the dialogs stored without going through the dialogs' own code.
    FakeCredentialBackend *store = nullptr;

private slots:
    // The typed texts below are in the plain C form; the German case sets its own locale.
    void initTestCase()
    {
        // A failure here keeps Qt Test from running any of the test functions, so none of them
        // writes settings without a working sandbox.
        QVERIFY(sandbox.isValid());
        QLocale::setDefault(QLocale::c());
    }
    // Runs after a failed test too. A failed QCOMPARE returns from the test at once, so a reset at
    // the end of the German cases could be passed over and leave decimal commas to the next test.
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    // Rebuilds the shared state from nothing: settings, credential store, configuration, track
    // data and the remembered tab. A global that is not reset here, such as cacheFolder or the
    // application proxy, has to be handled by the test that uses it.
    void init()
    {
        open_settings()->clear();
        store = install_fake_credential_backend();
        config = Configuration();
        QVERIFY(load_track_fixture());
        // Altitude is turned off after the fixture is loaded, so a test starts without the
        // Altitude page and asks for it by setting hasAlt itself.
        blocks[0].hasAlt = blocks[1].hasAlt = false;
        // Without this the page left open by the previous test would decide which tab the next
        // dialog opens on.
        lastPreferencesPage.clear();
    }

    // The optional pages follow the six fixed ones in the order altitude, HDOP, satellites. The
    // rows with gaps check that the order holds when a page in between is absent: satellites alone
    // comes straight after Bearing Graph.
    void tabs_follow_the_loaded_data_data()
    {
        QTest::addColumn<bool>("alt");
        QTest::addColumn<bool>("hdop");
        QTest::addColumn<bool>("sats");
        QTest::addColumn<QStringList>("titles");
        const QStringList base{"General", "Map", "Advanced", "Speed Graph", "Distance Graph", "Bearing Graph"};
        QTest::newRow("no altitude, HDOP or satellites") << false << false << false << base;
        QTest::newRow("satellites only") << false << false << true << base + QStringList{"Sat Count Graph"};
        QTest::newRow("all") << true << true << true
                             << base + QStringList{"Altitude Graph", "HDOP Graph", "Sat Count Graph"};
        QTest::newRow("altitude and HDOP")
            << true << true << false << base + QStringList{"Altitude Graph", "HDOP Graph"};
    }
    void tabs_follow_the_loaded_data()
    {
        QFETCH(bool, alt);
        QFETCH(bool, hdop);
        QFETCH(bool, sats);
        QFETCH(QStringList, titles);
        // The flags are spread over two blocks on purpose: data in any one block must be enough to
        // bring its page, so a dialog that looked at the first block alone would fail the altitude
        // and satellite rows.
        blocks[1].hasAlt = alt;
        blocks[0].hasHdop = hdop;
        blocks[1].hasSats = sats;
        auto dialog = make_preferences();
        QCOMPARE(tab_titles(*dialog), titles);
        // The dialog is never shown here, so isVisible() would be false for all its children.
        // isHidden() is true just for those hidden explicitly.
        QVERIFY(dialog->ui->darkModeLabel->isHidden());
        QVERIFY(dialog->ui->timeFormat->isHidden());
        QVERIFY(dialog->ui->hideWindowsCheckBox->isHidden());
    }

    // At its first opening the dialog is as wide as its content: every tab's title whole and
    // every field's text in view. A page taller than the screen scrolls, but only up and
    // down: every page keeps its full width. (The General page without a scroll bar, on a
    // screen with room for it, is the desk test's.)
    void opens_showing_its_whole_content()
    {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        // -5400 seconds / 3600 = -1.5 hours, which the field shows with four decimals and a German
        // comma as "-1,5000". The sign and the decimals make it a long text for a narrow field.
        config.clockBias = -5400;
        auto dialog = make_preferences();
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        const QTabBar *tabs = dialog->ui->tabWidget->tabBar();
        // A tab bar that is too narrow lets tabs run past its own edge and scrolls them; such a
        // tab's rectangle is no longer inside the bar's.
        for (int i = 0; i < tabs->count(); ++i)
            QVERIFY2(tabs->rect().contains(tabs->tabRect(i)), qPrintable(tabs->tabText(i)));
        // The viewport is what remains after the frame and a vertical scroll bar, so the width is
        // tested with the room the scroll bar takes already gone.
        for (QScrollArea *area : {dialog->ui->generalScrollArea, dialog->ui->advancedScrollArea})
            QVERIFY(area->viewport()->width() >= area->widget()->minimumSizeHint().width());
        // The field's text from its first character to its last.
        QLineEdit *clock = dialog->ui->clockBias;
        QCOMPARE(clock->text(), QStringLiteral("-1,5000"));
        // The text is measured in the field's own font; the frame counts once for each side, and
        // four more pixels are required beyond that.
        const int frame = clock->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, clock);
        QVERIFY(clock->width() >= clock->fontMetrics().horizontalAdvance(clock->text()) + 2 * frame + 4);
    }

    void no_videos_give_six_tabs()
    {
        // Only the count is zeroed and the block arrays stay as the fixture filled them, so the
        // dialog has to go by nBlocks. What remains is the six fixed pages.
        nBlocks = 0;
        auto dialog = make_preferences();
        QCOMPARE(dialog->ui->tabWidget->count(), 6);
    }

    // Opening and closing changes nothing: offsets, biases, bounds and point times stay
    // exactly as they were, even where the shown text has fewer digits.
    void opening_and_closing_changes_nothing()
    {
        // The values are picked so that their shown text loses something. A clockBias of 7 seconds
        // is 0.00194 hours; with four decimals that reads 0.0019, and 0.0019 * 3600 is 6.84, not
        // 7. An apply that re-read untouched fields would therefore alter the configuration.
        config.outUnits = 0;
        select_speed_factor();
        config.utcOffset = 5.75f;
        config.localTimeOffset = float(7.0 / 3600.0);
        config.clockBias = 7;
        // In mph this is 86.99, shown as "87"; read back, 87 mph would become 140.013 km/h.
        config.vmaxFixed = 140.0f;
        config.skip = 0.1f;
        config.instantReplay = 2.3f;
        config.graphMax[GraphHdop] = 2.25;
        config.graphMin[GraphAltitude] = 12.34;
        blocks[0].hasAlt = true;
        blocks[0].hasHdop = true;
        // A copy of the whole structure, taken before the first dialog exists, since constructing
        // one could already change a value.
        const Configuration before = config;
        const QVector<int> times = point_times();

        // Two ways through: a plain close, then a second dialog with an explicit apply before its
        // close. The second starts from what the first left, so errors of the two rounds would add
        // up.
        auto dialog = make_preferences();
        dialog->close();
        auto second = make_preferences();
        second->apply_preferences();
        second->close();

        QCOMPARE(config.utcOffset, before.utcOffset);
        QCOMPARE(config.localTimeOffset, before.localTimeOffset);
        QCOMPARE(config.clockBias, before.clockBias);
        // QCOMPARE allows floats a relative difference of about one in 100,000. The drift to look
        // for here, 140.013 against 140, is about nine times that and still fails.
        QCOMPARE(config.vmaxFixed, before.vmaxFixed);
        QCOMPARE(config.skip, before.skip);
        QCOMPARE(config.instantReplay, before.instantReplay);
        QCOMPARE(config.tripGapTime, before.tripGapTime);
        QCOMPARE(config.maxUserSpeedo, before.maxUserSpeedo);
        for (int k = 0; k < kGraphKindCount; ++k) {
            QCOMPARE(config.graphMin[k], before.graphMin[k]);
            QCOMPARE(config.graphMax[k], before.graphMax[k]);
            QCOMPARE(config.graphTicks[k], before.graphTicks[k]);
        }
        // The point times move by the difference between old and new UTC offset, so even a tiny
        // false change of the offset could show here as shifted points.
        QCOMPARE(point_times(), times);
    }

    // The loaded times are taken to be at the offset in config when the dialog opens, and an apply
    // moves them by the difference. From 2.0 to 3.5 is 1.5 hours, so 5400 seconds are subtracted;
    // going back to 2 adds the same 5400.
    void utc_offset_shifts_point_times_forward_and_back()
    {
        config.utcOffset = 2.0f;
        const QVector<int> times = point_times();
        auto dialog = make_preferences();
        QCOMPARE(dialog->ui->utcOffset->text(), QStringLiteral("2.0"));
        // The offset field has no connection of its own: it counts at the next apply.
        retype(dialog->ui->utcOffset, "3.5");
        QCOMPARE(point_times(), times);
        dialog->apply_preferences();
        QCOMPARE(config.utcOffset, 3.5f);
        QVector<int> shifted = point_times();
        for (int i = 0; i < times.size(); ++i)
            QCOMPARE(shifted[i], times[i] - 5400);
        // No apply call follows: close() has to apply the pending edit by itself. "2" and the
        // "2.0" shown at first mean the same value, so the times return exactly.
        retype(dialog->ui->utcOffset, "2");
        dialog->close();
        QCOMPARE(point_times(), times);
    }

    // vmaxFixed stays in km/h whatever the unit; the field is only a rounded view of it. Switching
    // units must rewrite the text from the stored value and never read the text back, or each
    // switch would add a rounding error.
    void fixed_route_speed_follows_the_unit()
    {
        config.outUnits = 0;
        select_speed_factor();
        config.vmaxFixed = 140.0f;
        auto dialog = make_preferences();
        QCOMPARE(dialog->ui->maxSpeed->text(), QStringLiteral("87"));
        QCOMPARE(dialog->ui->maxSpeedUnit->text(), QStringLiteral("mph"));

        // Typed in mph, stored in km/h.
        retype(dialog->ui->maxSpeed, "87");
        // 87 * 1.609344 = 140.0129. The tolerance of 0.01 still tells this from the 140.0 that was
        // stored before, so the typed text must really have been read.
        QVERIFY(qAbs(config.vmaxFixed - 140.013f) < 0.01f);
        const float typed = config.vmaxFixed;

        // The stored 140.013 is shown as "140" but must stay 140.013; reading the new text back
        // would turn it into 140.
        dialog->ui->outKmRadioButton->click();
        QCOMPARE(config.outUnits, 1);
        QCOMPARE(config.vmaxFixed, typed);
        QCOMPARE(dialog->ui->maxSpeed->text(), QStringLiteral("140"));
        QCOMPARE(dialog->ui->maxSpeedUnit->text(), QStringLiteral("km/h"));
        QCOMPARE(dialog->ui->maxDashCamSpeedUnit->text(), QStringLiteral("km/h"));
        // A later apply reads the field in the unit it now names. Clicking the selected
        // button of a pair that is not exclusive leaves it selected.
        dialog->ui->outKmRadioButton->click();
        QVERIFY(dialog->ui->outKmRadioButton->isChecked());
        QVERIFY(!dialog->ui->outMilesRadioButton->isChecked());
        QCOMPARE(config.vmaxFixed, typed);
        retype(dialog->ui->maxSpeed, "100");
        QCOMPARE(config.vmaxFixed, 100.0f);
        // 100 / 1.609344 = 62.14, shown as "62". Reading that back would give 99.78, so the check
        // for 100 shows that the click left the stored speed alone.
        dialog->ui->outMilesRadioButton->click();
        QCOMPARE(dialog->ui->maxSpeed->text(), QStringLiteral("62"));
        QCOMPARE(config.vmaxFixed, 100.0f);
    }

    void typing_applies_at_once_and_program_text_does_not()
    {
        auto dialog = make_preferences();
        // setText() emits no textEdited, so the configuration keeps its default of 0. This is what
        // lets the dialog fill its own fields without applying them.
        dialog->ui->skip->setText("9");
        QCOMPARE(config.skip, 0.0f);

        retype(dialog->ui->tripGapTime, "12");
        QCOMPARE(config.tripGapTime, 12);
        // The settings file already holds the new value while the dialog is still open; saving
        // does not wait for close().
        QVERIFY(sandbox.settingsFileBytes().contains("tripGapTime=12"));

        // 400 is held to the limit of 300. Typing a maximum also selects the manual speedometer
        // and turns autoSpeedo off.
        retype(dialog->ui->maxUserSpeedo, "400");
        QCOMPARE(config.maxUserSpeedo, 300);
        QVERIFY(dialog->ui->manualSpeedoRadioButton->isChecked());
        QVERIFY(!config.autoSpeedo);

        retype(dialog->ui->clockBias, "1.5");
        QCOMPARE(config.clockBias, 5400);

        // The satellite bound is held to 20 in the configuration.
        retype(dialog->ui->maxSats, "25");
        QCOMPARE(config.graphMax[GraphSatellites], 20.0);
        // The maximum is lowered first so that 50 lies above it. The configuration then ends with
        // a minimum of 0, while the field keeps the typed "50", so the user's text is not
        // rewritten under the cursor.
        retype(dialog->ui->maxDashCamSpeed, "10");
        retype(dialog->ui->minDashCamSpeed, "50");
        QCOMPARE(config.graphMin[GraphSpeed], 0.0);
        QCOMPARE(dialog->ui->minDashCamSpeed->text(), QStringLiteral("50"));
    }

    // A German user's fields show decimal commas and take what the user types in that form; the
    // values stored are the ones meant, written in the C form.
    void german_user_types_german_numbers()
    {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        config.clockBias = 5400;
        config.skip = 2.5f;
        auto dialog = make_preferences();
        QCOMPARE(dialog->ui->clockBias->text(), QStringLiteral("1,5000"));
        QCOMPARE(dialog->ui->skip->text(), QStringLiteral("2,5"));

        // In German the point groups thousands, so "1.500" is 1500 and not one and a half. The
        // settings file must hold it without grouping, so that it reads the same under another
        // locale.
        retype(dialog->ui->tripGapTime, "1.500");
        QCOMPARE(config.tripGapTime, 1500);
        QVERIFY(sandbox.settingsFileBytes().contains("tripGapTime=1500"));
        // 0.25 hours * 3600 = 900 seconds.
        retype(dialog->ui->clockBias, "0,25");
        QCOMPARE(config.clockBias, 900);
        retype(dialog->ui->instantReplay, "7,5");
        QCOMPARE(config.instantReplay, 7.5f);
        QVERIFY(sandbox.settingsFileBytes().contains("instantReplay=7.5"));
        retype(dialog->ui->maxAlt, "1234,5");
        QCOMPARE(config.graphMax[GraphAltitude], 1234.5);
    }

    // A refused key is dropped by itself and the keys after it still count: "1a2" leaves "12", and
    // "1.5" in a whole-number field leaves "15". The field names are the object names of the
    // widgets.
    void fields_accept_what_their_kind_allows_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("integer refuses letters") << "timeBias"
                                                 << "1a2"
                                                 << "12";
        QTest::newRow("integer refuses a point") << "tripGapTime"
                                                 << "1.5"
                                                 << "15";
        QTest::newRow("integer takes a sign") << "timeBias"
                                              << "-30"
                                              << "-30";
        QTest::newRow("real takes a negative") << "utcOffset"
                                               << "-8"
                                               << "-8";
        QTest::newRow("real takes a decimal") << "clockBias"
                                              << "1.5"
                                              << "1.5";
        QTest::newRow("satellite bound is whole") << "maxSats"
                                                  << "7.5"
                                                  << "75";
    }
    void fields_accept_what_their_kind_allows()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        auto dialog = make_preferences();
        // The lookup goes by object name and type; a renamed or retyped field gives null, which
        // the next check reports instead of a crash.
        auto *edit = dialog->findChild<QLineEdit *>(field);
        QVERIFY(edit);
        edit->clear();
        QTest::keyClicks(edit, typed);
        QCOMPARE(edit->text(), shown);
    }

    // Speed and distance may go down to 0 ticks, the other graphs need at least 1. altSpinBox is
    // found although init() turns altitude off: a page taken out of the tab widget remains a child
    // of the dialog.
    void tick_boxes_have_their_ranges_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("minimum");
        QTest::addColumn<int>("maximum");
        QTest::newRow("speed") << "speedDashcamSpinBox" << 0 << 10;
        QTest::newRow("distance") << "distanceSpinBox" << 0 << 99;
        QTest::newRow("bearing") << "bearingSpinBox" << 1 << 18;
        QTest::newRow("altitude") << "altSpinBox" << 1 << 10;
        QTest::newRow("hdop") << "hdopSpinBox" << 1 << 18;
        QTest::newRow("sats") << "satsSpinBox" << 1 << 18;
    }
    void tick_boxes_have_their_ranges()
    {
        QFETCH(QString, box);
        QFETCH(int, minimum);
        QFETCH(int, maximum);
        auto dialog = make_preferences();
        auto *spin = dialog->findChild<QSpinBox *>(box);
        QVERIFY(spin);
        QCOMPARE(spin->minimum(), minimum);
        QCOMPARE(spin->maximum(), maximum);
    }

    // The page is remembered by identity rather than by position, because the position of a graph
    // page depends on the loaded data. Each dialog is destroyed before the next is built.
    void last_tab_reopens_by_its_page()
    {
        blocks[0].hasSats = true;
        {
            auto dialog = make_preferences();
            dialog->ui->tabWidget->setCurrentWidget(dialog->ui->advancedTab);
            dialog->close();
        }
        {
            // This dialog goes out of scope without close(), and the Satellites page must still be
            // remembered.
            auto dialog = make_preferences();
            QCOMPARE(dialog->ui->tabWidget->currentWidget(), dialog->ui->advancedTab);
            dialog->ui->tabWidget->setCurrentWidget(dialog->ui->satsInViewTab);
        }
        auto dialog = make_preferences();
        QCOMPARE(dialog->ui->tabWidget->currentWidget(), dialog->ui->satsInViewTab);
    }

    // select_tab() takes either the fixed name "Advanced" or the title now shown, so callers can
    // use the fixed name when the interface is translated. The current tab is moved away before
    // the second and third calls, so that a call that does nothing cannot pass as a match.
    void advanced_tab_is_found_whatever_its_shown_title()
    {
        auto dialog = make_preferences();
        const int index = dialog->ui->tabWidget->indexOf(dialog->ui->advancedTab);
        dialog->ui->tabWidget->setTabText(index, QStringLiteral("Erweitert"));
        dialog->select_tab(QStringLiteral("Advanced"));
        QCOMPARE(dialog->ui->tabWidget->currentWidget(), dialog->ui->advancedTab);
        dialog->ui->tabWidget->setCurrentIndex(0);
        dialog->select_tab(QStringLiteral("Erweitert"));
        QCOMPARE(dialog->ui->tabWidget->currentWidget(), dialog->ui->advancedTab);
        // Starting from index 1 tells "left alone" from a fall back to the first tab when the name
        // is unknown.
        dialog->ui->tabWidget->setCurrentIndex(1);
        dialog->select_tab(QStringLiteral("Nowhere"));
        QCOMPARE(dialog->ui->tabWidget->currentIndex(), 1);
    }

    // The dashboard's double click: a window without parent, on the Advanced tab, released
    // once closed.
    void opened_from_the_dashboard_on_advanced()
    {
        open_preferences_tab(QStringLiteral("Advanced"));
        preferencesDialog *opened = nullptr;
        // open_preferences_tab() hands nothing back, so the window is looked up among the
        // top-level widgets. The other tests own their dialogs and destroy them on return, so this
        // finds the one just opened.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *p = qobject_cast<preferencesDialog *>(w))
                opened = p;
        QVERIFY(opened);
        // The dialog deletes itself after closing, and QPointer turns null when that happens. The
        // deletion can wait for the event loop, hence QTRY_VERIFY below; the plain pointer must
        // not be used after close().
        QPointer<preferencesDialog> guard(opened);
        QVERIFY(opened->isVisible());
        QVERIFY(!opened->parentWidget());
        QCOMPARE(opened->ui->tabWidget->currentWidget(), opened->ui->advancedTab);
        opened->close();
        QTRY_VERIFY(guard.isNull());
        // What is kept is the page's object name, which does not change with the language or with
        // the tabs around it.
        QCOMPARE(lastPreferencesPage, QStringLiteral("advancedTab"));
    }

    void language_choice_and_restart_notice()
    {
        // Declared before the dialog, so it is destroyed after it; the dialog's inform hook writes
        // into this list.
        QStringList notices;
        auto dialog = make_preferences(&notices);
        QVERIFY(!dialog->ui->languageChoice->isHidden());
        dialog->ui->languageComboBox->setCurrentIndex(languageNames.indexOf("German"));
        QCOMPARE(config.language, QStringLiteral("German"));
        QVERIFY(dialog->ui->languageChoice->isHidden());
        // The second change must give a notice as well, although the choice is hidden by now: two
        // changes, two notices.
        dialog->ui->languageComboBox->setCurrentIndex(0);
        QCOMPARE(notices.size(), 2);
        QVERIFY(notices[0].contains("restart"));
    }

    void clearing_the_cache_asks_first_data()
    {
        QTest::addColumn<bool>("answer");
        QTest::newRow("yes deletes") << true;
        QTest::newRow("no keeps") << false;
    }
    void clearing_the_cache_asks_first()
    {
        QFETCH(bool, answer);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        cacheFolder = folder.path();
        const QString cached = folder.filePath("20240101-000000_000000001000_a.MP4.cache");
        QFile file(cached);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Closed before the click, since some platforms refuse to delete a file that is still
        // open.
        file.close();
        QStringList questions;
        auto dialog = make_preferences();
        // Replaces the standing no before the click and records the text, so the test sees both
        // that the question came exactly once and that it names the folder about to be emptied.
        dialog->prompts.askYesNo = [&](const QString &text) {
            questions << text;
            return answer;
        };
        dialog->ui->clearCacheButton->click();
        QCOMPARE(questions, QStringList{"Are you sure you want to delete all the files in the cache folder ("
                                        + folder.path() + ")?"});
        QCOMPARE(QFile::exists(cached), !answer);
        // init() does not reset this global, and the temporary folder is removed when the test
        // returns, so the path must not stay behind.
        cacheFolder.clear();
    }

    // The list position is the marker size less 3: size 6 is entry 3, and entry 0 stores size 3.
    // The colour scale picture carries the number of levels in its name and must follow the choice
    // at once.
    void marker_size_and_levels()
    {
        config.mapMarkerSize = 6;
        config.colorLevels = 10;
        auto dialog = make_preferences();
        QCOMPARE(dialog->ui->markerSizeComboBox->currentIndex(), 3);
        QVERIFY(dialog->ui->scaleLabel->styleSheet().contains("levels-10.png"));
        dialog->ui->markerSizeComboBox->setCurrentIndex(0);
        QCOMPARE(config.mapMarkerSize, 3);
        dialog->ui->levelsComboBox->setCurrentIndex(1);
        QCOMPARE(config.colorLevels, 5);
        QVERIFY(dialog->ui->scaleLabel->styleSheet().contains("levels-5.png"));
    }

    // Keys go to the credential store only, masked on screen; addresses are settings.
    void service_keys_stay_out_of_the_settings()
    {
        // Seeded before the dialog is built, because the constructor fills the key fields from the
        // store.
        store->entries.insert(QString::fromLatin1(kWeatherKeyEntry), "old-weather-key");
        auto dialog = make_preferences();
        QCOMPARE(dialog->ui->weatherKey->text(), QStringLiteral("old-weather-key"));
        for (QLineEdit *key : {dialog->ui->googleMapsKey, dialog->ui->mapQuestKey, dialog->ui->weatherKey,
                               dialog->ui->addressLookupKey})
            QCOMPARE(key->echoMode(), QLineEdit::Password);
        retype(dialog->ui->googleMapsKey, "GOOGLE-SECRET-1");
        retype(dialog->ui->addressLookupKey, "HERE-SECRET-2");
        // clear() emits no textEdited, so this edit is picked up by close(). An emptied key must
        // remove its entry rather than store an empty one.
        dialog->ui->weatherKey->clear();
        retype(dialog->ui->tileAddress, "https://tiles.example.org/{z}/{x}/{y}.png");
        retype(dialog->ui->updateFeedAddress, "https://updates.example.org/feed/");
        // The blanks around the address must be trimmed before it is stored.
        retype(dialog->ui->productPageAddress, " https://korvane.example.org/ ");
        dialog->close();

        QCOMPARE(store->entries.value(QString::fromLatin1(kGoogleMapsKeyEntry)), QStringLiteral("GOOGLE-SECRET-1"));
        QCOMPARE(store->entries.value(QString::fromLatin1(kAddressLookupKeyEntry)), QStringLiteral("HERE-SECRET-2"));
        QVERIFY(!store->entries.contains(QString::fromLatin1(kWeatherKeyEntry)));
        QCOMPARE(tile_service_address(), QStringLiteral("https://tiles.example.org/{z}/{x}/{y}.png"));
        QCOMPARE(update_feed_address(), QStringLiteral("https://updates.example.org/feed/"));
        QCOMPARE(product_web_page(), QStringLiteral("https://korvane.example.org/"));
        QCOMPARE(dialog->ui->productPageAddress->parentWidget(), dialog->ui->servicesGroup);
        // A fresh dialog proves that the address was saved and not just left standing in the first
        // dialog's field.
        QCOMPARE(make_preferences()->ui->productPageAddress->text(), QStringLiteral("https://korvane.example.org/"));
        // An address nobody typed keeps its built-in default.
        QCOMPARE(address_lookup_service_address(), QString::fromLatin1(kDefaultAddressLookupAddress));
        const QByteArray file = sandbox.settingsFileBytes();
        // An empty file would pass the next check without proving anything. Both typed keys
        // contain "SECRET", so one search covers them.
        QVERIFY(!file.isEmpty());
        QVERIFY(!file.contains("SECRET"));
    }

    // ---- the proxy dialog

    void proxy_apply_sets_the_application_proxy()
    {
        // The group boxes open in two steps: the first tick enables the server fields, the second
        // the password fields. click() toggles, so this relies on init() having left the proxy off
        // in config.
        proxyDialog dialog;
        dialog.ui->enableCheckBox->click();
        QVERIFY(dialog.ui->proxyGroupBox->isEnabled());
        QVERIFY(!dialog.ui->passwordGroupBox->isEnabled());
        dialog.ui->requirePasswordCheckBox->click();
        QVERIFY(dialog.ui->passwordGroupBox->isEnabled());
        retype(dialog.ui->server, "proxy.example.net");
        retype(dialog.ui->port, "3128");
        retype(dialog.ui->username, "driver");
        // Accents, a currency sign, Chinese characters and both kinds of quote must come through
        // the field, the credential store and the proxy object unchanged.
        const QString password = QString::fromUtf8("pässwörd-€-漢字-\"'x");
        retype(dialog.ui->password, password);
        dialog.ui->applyButton->click();

        const QNetworkProxy proxy = QNetworkProxy::applicationProxy();
        QCOMPARE(proxy.type(), QNetworkProxy::HttpProxy);
        QCOMPARE(proxy.hostName(), QStringLiteral("proxy.example.net"));
        QCOMPARE(int(proxy.port()), 3128);
        QCOMPARE(proxy.user(), QStringLiteral("driver"));
        QCOMPARE(proxy.password(), password);
        QCOMPARE(store->entries.value(QString::fromLatin1(kProxyPasswordEntry)), password);
        const QByteArray file = sandbox.settingsFileBytes();
        QVERIFY(file.contains("proxy.example.net"));
        // The password is looked for both as plain UTF-8 and with its second letter escaped as
        // %E4, since a settings file may hold text in escaped form.
        QVERIFY(!file.contains("pässwörd"));
        QVERIFY(!file.contains("p%E4"));
        QVERIFY(!file.contains("proxyThing"));

        // Switched off: direct connections, the fields kept for the next time.
        proxyDialog again;
        QCOMPARE(again.ui->password->text(), password);
        // The new dialog starts with the box ticked, because the first one stored useProxy; this
        // click therefore switches the proxy off.
        again.ui->enableCheckBox->click();
        QVERIFY(!again.ui->proxyGroupBox->isEnabled());
        again.ui->applyButton->click();
        QCOMPARE(QNetworkProxy::applicationProxy().type(), QNetworkProxy::NoProxy);
        QVERIFY(!config.useProxy);
        QCOMPARE(field_text(config.proxyServer), QStringLiteral("proxy.example.net"));
    }

    // The limit is tested at each key: "7000" is fine, a fifth digit would make 70000, above
    // 65535, and is dropped. 65535 itself is accepted.
    void proxy_port_refuses_more_than_16_bits()
    {
        proxyDialog dialog;
        dialog.ui->enableCheckBox->click();
        dialog.ui->port->clear();
        QTest::keyClicks(dialog.ui->port, "70000");
        QCOMPARE(dialog.ui->port->text(), QStringLiteral("7000"));
        dialog.ui->port->clear();
        QTest::keyClicks(dialog.ui->port, "65535");
        QCOMPARE(dialog.ui->port->text(), QStringLiteral("65535"));
    }

    void proxy_fields_refuse_what_does_not_fit()
    {
        proxyDialog dialog;
        dialog.ui->enableCheckBox->click();
        dialog.ui->requirePasswordCheckBox->click();
        dialog.ui->password->clear();
        // 255 bytes fit the field with its terminator; the 256th is refused, not cut later.
        type_text(dialog.ui->password, QString(127, QChar(0xe9)) + "ab");
        QCOMPARE(dialog.ui->password->text().toUtf8().size(), 255);
    }

    void proxy_cancel_stores_nothing()
    {
        config.useProxy = false;
        // The application proxy is global to the process and init() does not reset it, so an
        // earlier test's proxy could otherwise still be set at the last check.
        QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::NoProxy));
        proxyDialog dialog;
        dialog.ui->enableCheckBox->click();
        retype(dialog.ui->server, "elsewhere");
        dialog.ui->cancelButton->click();
        QVERIFY(!config.useProxy);
        QCOMPARE(field_text(config.proxyServer), QString());
        QCOMPARE(QNetworkProxy::applicationProxy().type(), QNetworkProxy::NoProxy);
        QVERIFY(!sandbox.settingsFileBytes().contains("elsewhere"));
    }

    // ---- the time offset of the current video

    void first_point_offset_of_a_block()
    {
        // The main window allocates the scratch text at start-up; here the test does.
        if (!sharedTextBuffer)
            sharedTextBuffer = static_cast<char *>(std::malloc(kSharedTextBufferSize));
        QVERIFY(sharedTextBuffer);
        // The offset is the block's first point less the given start: 1600000100 - 1600000000 =
        // 100 seconds. The start is given in UTC so that the machine's time zone plays no part.
        blocks[0].time[0] = 1600000100;
        int offset = -1;
        QVERIFY(first_point_offset(QDateTime::fromSecsSinceEpoch(1600000000, Qt::UTC), 0, &offset));
        QCOMPARE(offset, 100);
        offset = -1;
        // nBlocks is one past the last valid index. The call must fail, leave the -1 in place and
        // put its message into the shared scratch text, which is why that buffer has to exist
        // first.
        QVERIFY(!first_point_offset(QDateTime::fromSecsSinceEpoch(1600000000, Qt::UTC), nBlocks, &offset));
        QCOMPARE(offset, -1);
        QCOMPARE(QByteArray(sharedTextBuffer), QByteArray("Current movie block out of range."));
        // Without a main window there is no current video: nothing changes.
        config.timeOffset = 42;
        // The update reports failure and keeps the stored 42, while movie_time_offset() answers 0
        // rather than that stored value.
        QVERIFY(!update_movie_time_offset());
        QCOMPARE(config.timeOffset, 42);
        QCOMPARE(movie_time_offset(), 0);
    }
};

// Creates the QApplication before the test object and its sandbox member, as widgets cannot exist
// without one.
QTEST_MAIN(PreferencesDialogTest)
#include "tst_preferences_dialog.moc"
