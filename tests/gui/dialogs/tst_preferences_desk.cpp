// Preferences at its first opening on a real X screen of a desktop's size, at the desktop's
// fonts: the whole content in view without scrolling, every tab's title whole, the dialog on
// the screen. The offscreen platform's screen is too small for the General page, so this
// test runs on a virtual X display (ctest starts it through xvfb-run); without one it skips.
// The picture it leaves shows the General page.

#include "configuration.h"
#include "fake_credential_backend.h"
#include "preferences_dialog.h"
#include "settings_sandbox.h"
#include "shared_tables.h"
#include "test_artifacts.h"
#include "track_fixture.h"
#include "ui_preferences_dialog.h"

#include <QtTest>
#include <QtWidgets>

#include <memory>

class PreferencesDeskTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<SettingsSandbox> sandbox;

private slots:
    void initTestCase()
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("Needs an X display: run through ctest, which starts this test under xvfb-run.");
        sandbox = std::make_unique<SettingsSandbox>();
        QVERIFY(sandbox->isValid());
        install_fake_credential_backend();
        config = Configuration();
        config.clockBias = -5400;
        // Every graph page: the most tabs the bar must show.
        QVERIFY(load_track_fixture());
        blocks[0].hasAlt = blocks[0].hasHdop = blocks[0].hasSats = true;
    }

    void first_opening_shows_the_whole_content()
    {
        preferencesDialog dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        save_test_artifact(&dialog, QStringLiteral("preferences-first-opening"));
        QCOMPARE(dialog.ui->tabWidget->count(), 9);
        const QTabBar *tabs = dialog.ui->tabWidget->tabBar();
        for (int i = 0; i < tabs->count(); ++i)
            QVERIFY2(tabs->rect().contains(tabs->tabRect(i)), qPrintable(tabs->tabText(i)));
        const QScrollArea *general = dialog.ui->generalScrollArea;
        QVERIFY(!general->verticalScrollBar()->isVisible());
        QVERIFY(general->viewport()->height() >= general->widget()->minimumSizeHint().height());
        const QLineEdit *clock = dialog.ui->clockBias;
        const int frame = clock->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, clock);
        QVERIFY(clock->width() >= clock->fontMetrics().horizontalAdvance(clock->text()) + 2 * frame + 4);
        QVERIFY(dialog.screen()->availableGeometry().contains(dialog.geometry()));
    }

    // The dialog takes the height of its first page, General, within three quarters of the
    // screen's free height; the taller Advanced page scrolls in that height.
    void first_opening_is_sized_to_the_general_page()
    {
        preferencesDialog dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const QRect free = dialog.screen()->availableGeometry();
        QVERIFY2(dialog.frameGeometry().height() <= free.height() * 3 / 4, qPrintable(QStringLiteral("%1x%2 on %3x%4")
                                                                                          .arg(dialog.width())
                                                                                          .arg(dialog.height())
                                                                                          .arg(free.width())
                                                                                          .arg(free.height())));
        const QScrollArea *general = dialog.ui->generalScrollArea;
        // No more than a few lines of blank below the General page.
        QVERIFY2(general->viewport()->height() <= general->widget()->sizeHint().height() + 40,
                 qPrintable(QStringLiteral("%1 shown for %2")
                                .arg(general->viewport()->height())
                                .arg(general->widget()->sizeHint().height())));
        dialog.ui->tabWidget->setCurrentWidget(dialog.ui->advancedTab);
        const QScrollArea *advanced = dialog.ui->advancedScrollArea;
        QTRY_VERIFY(advanced->isVisible());
        save_test_artifact(&dialog, QStringLiteral("preferences-advanced-page"));
        if (advanced->widget()->sizeHint().height() > advanced->viewport()->height())
            QVERIFY(advanced->verticalScrollBar()->isVisible());
        QCOMPARE(advanced->widget()->width(), advanced->viewport()->width());
    }
};

QTEST_MAIN(PreferencesDeskTest)
#include "tst_preferences_desk.moc"
