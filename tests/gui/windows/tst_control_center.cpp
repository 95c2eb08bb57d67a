// The control center over a loaded set of videos: enable boxes, trips, invert and hide
// edit the play order; G makes a geotag at the playback position; geotags are deleted,
// cleared, written to their file (a file of the name replaced only when the user agrees)
// and read back.

#include "configuration.h"
#include "control_center_dialog.h"
#include "ui_control_center_dialog.h"
#include "elided_label.h"
#include "formatting.h"
#include "canned_http_server.h"
#include "fake_credential_backend.h"
#include "file_chooser_watch.h"
#include "fresh_window_fixture.h"
#include "geotags.h"
#include "mainwindow.h"
#include "playlists.h"
#include "shared_tables.h"
#include "test_artifacts.h"
#include "test_clips.h"
#include "video_selection.h"
#include "web_services.h"
#include "window_pointers.h"

#include <QtTest>
#include <QtWidgets>

#include <memory>

namespace {
constexpr int32_t kStart = 1700000000;
}

class TstControlCenter : public FreshWindowFixture
{
    Q_OBJECT

    FakeCredentialBackend *keys = nullptr;
    QTemporaryDir videos;
    QStringList boxTexts; // texts of the message boxes answered
    QString titleToEnter; // typed into a title dialog; empty cancels it
    QString saveAs;       // typed into a file chooser; empty leaves it alone
    QString yesTo;        // message boxes holding this text are answered Yes
    QString answerWith;   // message boxes with a button of this text are answered with it
    QTemporaryDir clips;  // a folder of one real clip, for the loads that replace the six
    struct TitleBox {
        QString title;
        int width;
        QFont font;
    };
    QList<TitleBox> titleBoxes; // the title dialogs answered
    QTimer answerer;

    controlCenterDialog *cc() const { return controlCenterWin; }
    Ui_controlCenterDialog *form() const { return controlCenterWin->form(); }

    // Six videos of a minute with a sample a second: 0-1, 2-4 and 5 form three trips; video 3
    // is the fastest.
    void load()
    {
        reset_movie_blocks(1.0);
        nBlocks = 6;
        const int starts[] = {0, 60, 1000, 1060, 1120, 5000};
        for (int v = 0; v < nBlocks; ++v) {
            MovieBlock &b = blocks[v];
            const QString path = videos.filePath(QStringLiteral("FILE%1.MP4").arg(v, 4, 10, QLatin1Char('0')));
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QByteArray(1024 * (v + 1), 'x'));
            file.close();
            // The recording ends at the file's time; set after the last write.
            QVERIFY(file.open(QIODevice::ReadOnly));
            QVERIFY(file.setFileTime(QDateTime::fromSecsSinceEpoch(kStart + starts[v] + 60),
                                     QFileDevice::FileModificationTime));
            file.close();
            b.movieFile = QFileInfo(path);
            b.duration = 60.0f;
            b.nPoints = 60;
            b.hasAlt = true;
            for (int i = 0; i < 60; ++i) {
                b.time[i] = kStart + starts[v] + i;
                b.lat[i] = 48.0 + 0.0001 * (starts[v] + i);
                b.lon[i] = 11.0;
                b.alt[i] = 500.0;
                b.speed[i] = float(40 + v * 5 + (v == 3 ? 50 : 0));
                b.cumDist[i] = 0.01 * i;
            }
            b.totalDist = 0.59;
            b.maxSpeed = b.speed[0];
        }
        blocks[1].integrityFlags = 0x5;
        currentBlock = 0;
        compute_global_stats();
        rebuild_playlists_on_invert();
        update_video_counter();
        cc()->refresh_after_load();
    }

    QList<int> play_order() const
    {
        QList<int> order;
        for (int k = 0; k < nMBlocks; ++k)
            order << mBlock[k];
        return order;
    }

    QString row_style(QListWidget *list, int row) const
    {
        QWidget *w = list->itemWidget(list->item(row));
        return w ? w->findChild<QFrame *>(QStringLiteral("frame"))->styleSheet() : QString();
    }

    QString row_label(QListWidget *list, int row, const char *name) const
    {
        QWidget *w = list->itemWidget(list->item(row));
        auto *l = w ? w->findChild<QLabel *>(QLatin1String(name)) : nullptr;
        return l ? l->text() : QStringLiteral("<none>");
    }

    QRect label_rect(QListWidget *list, int row, const char *name) const
    {
        const QLabel *l = list->itemWidget(list->item(row))->findChild<QLabel *>(QLatin1String(name));
        return l ? QRect(l->mapTo(list->viewport(), QPoint(0, 0)), l->size()) : QRect();
    }

    // The name of a label of the row that is cut by the row's edges or shorter than its
    // font's line; empty when every one is shown whole.
    QString label_cut_in_row(QListWidget *list, int row) const
    {
        const QRect shown = list->visualItemRect(list->item(row));
        for (const QLabel *label : list->itemWidget(list->item(row))->findChildren<QLabel *>()) {
            const QRect where(label->mapTo(list->viewport(), QPoint(0, 0)), label->size());
            if (!shown.contains(where) || label->height() < label->fontMetrics().height())
                return label->objectName();
        }
        return QString();
    }

    QCheckBox *box(int block) const
    {
        return cc()->findChild<QCheckBox *>(QString::asprintf("activeCheckBox%04d", block));
    }

    QString flag_row() const
    {
        QStringList rows;
        for (int i = 0; i < nBlocks; ++i) {
            QWidget *w = form()->videosListWidget->itemWidget(form()->videosListWidget->item(i));
            if (!w->findChild<QWidget *>(QStringLiteral("highSpeedIconWidget"))->toolTip().isEmpty())
                rows << QString::number(i);
        }
        return rows.join(QLatin1Char(','));
    }

    // Selecting a video sets the time offset from its first point and its start, which
    // depends on when the player learnt the video's length; the tests fix it at 0.
    void select(int block)
    {
        window->select_video(block);
        config.timeOffset = 0;
    }

    // n geotags made with G, titled "tag 1", "tag 2", ...
    void make_geotags(int n)
    {
        select(1);
        for (int i = 0; i < n; ++i) {
            titleToEnter = QStringLiteral("tag %1").arg(i + 1);
            QTest::keyClick(form()->videosListWidget, Qt::Key_G);
        }
        titleToEnter.clear();
    }

    // What would throw the geotags away: a load through one of its doors (the folder of one
    // clip), Clear All, or quitting.
    void throw_geotags_away(const QString &how)
    {
        if (how == QLatin1String("open folder")) {
            window->load_folder(clips.path());
        } else if (how == QLatin1String("drop")) {
            QMimeData data;
            data.setUrls({QUrl::fromLocalFile(clips.path())});
            QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(window.get(), &enter);
            QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(window.get(), &drop);
        } else if (how == QLatin1String("command line")) {
            window->process_command_line({QStringLiteral("korvane"), QStringLiteral("--input=") + clips.path()});
        } else if (how == QLatin1String("clear all")) {
            form()->clearTagsButton->click();
        } else if (how == QLatin1String("quit")) {
            window->findChild<QAction *>(QStringLiteral("quitAction"))->trigger();
        } else if (how == QLatin1String("close window")) {
            window->close();
        } else {
            QFAIL(qPrintable(how));
        }
    }

    // Whether the load, the clearing or the quitting happened.
    bool went_on(const QString &how) const
    {
        if (how == QLatin1String("clear all"))
            return nGeotags == 0 && form()->tagsListWidget->count() == 0;
        if (how == QLatin1String("quit") || how == QLatin1String("close window"))
            return closingDown;
        return nBlocks == 1 && nGeotags == 0 && blocks[0].movieFile.fileName() == QLatin1String("CLIP0001.MP4");
    }

    static QStringList discarding_triggers()
    {
        return {"open folder", "drop", "command line", "clear all", "quit", "close window"};
    }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        // Every modal box is answered: message boxes accepted (their text kept), title
        // dialogs given titleToEnter.
        connect(&answerer, &QTimer::timeout, this, [this] {
            QWidget *modal = QApplication::activeModalWidget();
            if (auto *b = qobject_cast<QMessageBox *>(modal)) {
                boxTexts << b->text();
                for (QAbstractButton *button : b->buttons())
                    if (!answerWith.isEmpty() && button->text() == answerWith) {
                        button->click();
                        return;
                    }
                if (!yesTo.isEmpty() && b->text().contains(yesTo) && b->button(QMessageBox::Yes))
                    b->button(QMessageBox::Yes)->click();
                else
                    b->accept();
            } else if (auto *files = qobject_cast<QFileDialog *>(modal); files && !saveAs.isEmpty()) {
                // Typed into the name field, as a user would: the field takes a whole path.
                // (Without a name the chooser is left to the test's own watch.)
                if (auto *name = files->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))) {
                    name->setText(saveAs);
                    QMetaObject::invokeMethod(files, "accept");
                }
            } else if (auto *d = qobject_cast<QInputDialog *>(modal)) {
                titleBoxes << TitleBox{d->windowTitle(), d->width(), d->font()};
                if (titleToEnter.isEmpty()) {
                    d->reject();
                } else {
                    d->setTextValue(titleToEnter);
                    d->accept();
                }
            }
        });
        answerer.start(20);
        QVERIFY(make_test_clip(clips.filePath(QStringLiteral("CLIP0001.MP4")), 2, QStringLiteral("testsrc"), false));
    }

    void init()
    {
        keys = open_fresh_window();
        window->apply_saved_av_settings(window.get());
        window->enable_actions(false);
        config.outUnits = 1;
        config.speedFactor = 1.0;
        config.geotagAddress = false;
        config.timeOffset = 0;
        config.clockBias = 0;
        boxTexts.clear();
        titleToEnter.clear();
        titleBoxes.clear();
        saveAs.clear();
        yesTo.clear();
        answerWith.clear();
        load();
    }

    void cleanup()
    {
        close_fresh_window();
        nGeotags = 0;
    }

    // A long list makes its rows as they are seen: the rows not seen yet follow the play order
    // all the same, and show it once scrolled to.
    void rows_of_a_long_list_follow_the_play_order()
    {
        reset_movie_blocks(1.0);
        nBlocks = 300;
        for (int v = 0; v < nBlocks; ++v) {
            MovieBlock &b = blocks[v];
            b.movieFile = QFileInfo(videos.filePath(QStringLiteral("LONG%1.MP4").arg(v, 4, 10, QLatin1Char('0'))));
            b.duration = 60.0f;
            b.nPoints = 1;
            b.time[0] = kStart + 60 * v;
            b.lat[0] = 48.0;
            b.lon[0] = 11.0;
        }
        compute_global_stats();
        rebuild_playlists_on_invert();
        cc()->show();
        cc()->refresh_after_load();
        QListWidget *list = form()->videosListWidget;
        QCOMPARE(list->count(), 300);
        // One trip of every video: hiding it disables them, also those whose rows were not made.
        QCOMPARE(form()->tripsListWidget->count(), 1);
        QWidget *trip = form()->tripsListWidget->itemWidget(form()->tripsListWidget->item(0));
        QTest::mouseClick(trip->findChild<QPushButton *>(QStringLiteral("disableButton0000")), Qt::LeftButton);
        QVERIFY(!blocks[299].enabled && !blocks[150].enabled);
        list->scrollToBottom();
        QTRY_VERIFY(box(299));
        QVERIFY(!box(299)->isChecked());
        QCOMPARE(row_style(list, 299), QStringLiteral("background-color: rgb(200, 200, 200);"));
        QCOMPARE(row_label(list, 299, "movieName"), QStringLiteral("300. LONG0299.MP4"));
        form()->enableAllTripsButton->click();
        QCOMPARE(nMBlocks, 300);
        QVERIFY(blocks[150].enabled && box(299)->isChecked());
        // A video selected far down the list is highlighted there.
        cc()->highlight_movie_row(200);
        QCOMPARE(row_style(list, 200), QStringLiteral("background-color: rgb(140, 235, 140);"));
    }

    void lists_after_a_load()
    {
        QCOMPARE(form()->videosListWidget->count(), 6);
        QCOMPARE(form()->numMovies->text(), QStringLiteral("6 Videos"));
        QCOMPARE(form()->hms->text(), QStringLiteral("00:06:00"));
        QCOMPARE(row_label(form()->videosListWidget, 0, "movieName"), QStringLiteral("1. FILE0000.MP4"));
        QCOMPARE(row_label(form()->videosListWidget, 3, "vmax"), QStringLiteral("105km/h"));
        QCOMPARE(row_label(form()->videosListWidget, 1, "size"), QStringLiteral("0.00 MB "));
        QCOMPARE(flag_row(), QStringLiteral("3"));
        QWidget *row1 = form()->videosListWidget->itemWidget(form()->videosListWidget->item(1));
        QVERIFY(row1->findChild<QWidget *>(QStringLiteral("postProcessIconWidget"))
                    ->toolTip()
                    .contains(QStringLiteral("<li>")));
        QCOMPARE(form()->tripsListWidget->count(), 3);
        QCOMPARE(form()->numTrips->text(), QStringLiteral("3 Trips"));
        QCOMPARE(form()->tripsListWidget->item(1)->data(Qt::UserRole).toStringList(),
                 (QStringList{"2", "3", "180"}));
        QCOMPARE(row_label(form()->tripsListWidget, 0, "gapTime"), QStringLiteral("Gap: ---"));
        QCOMPARE(row_label(form()->tripsListWidget, 1, "gapTime"), QStringLiteral("Gap: 14m41s"));
        QCOMPARE(row_label(form()->tripsListWidget, 2, "numVideos"), QStringLiteral("1 video  "));
        // Durations 120, 180 and 60 s: the longest is band 5, the shortest band 0.
        QVERIFY(row_style(form()->tripsListWidget, 1).contains(QStringLiteral("255, 186, 194")));
        QVERIFY(row_style(form()->tripsListWidget, 2).contains(QStringLiteral("186, 255, 186")));
        QCOMPARE(form()->numTags->text(), QStringLiteral("0 Geotags"));
        QVERIFY(form()->exportButton->isEnabled());
    }

    void boxes_and_trips_edit_the_play_order()
    {
        box(3)->click();
        QCOMPARE(play_order(), (QList<int>{0, 1, 2, 4, 5}));
        QVERIFY(!blocks[3].enabled);
        QCOMPARE(row_style(form()->videosListWidget, 3), QStringLiteral("background-color: rgb(200, 200, 200);"));
        QCOMPARE(form()->numMovies->text(), QStringLiteral("5 Videos"));
        QCOMPARE(form()->hms->text(), QStringLiteral("00:05:00"));
        // The flag moves to the fastest enabled video.
        QCOMPARE(flag_row(), QStringLiteral("5"));

        cc()->findChild<QPushButton *>(QStringLiteral("disableButton0000"))->click();
        QCOMPARE(play_order(), (QList<int>{2, 4, 5}));
        QVERIFY(!box(0)->isChecked() && !box(1)->isChecked());

        form()->hideShowButton->click();
        QVERIFY(form()->videosListWidget->item(0)->isHidden());
        QVERIFY(!form()->videosListWidget->item(2)->isHidden());
        QCOMPARE(form()->hideShowButton->text(), QStringLiteral("Show"));

        form()->enableAllTripsButton->click();
        QCOMPARE(play_order(), (QList<int>{0, 1, 2, 3, 4, 5}));
        QCOMPARE(flag_row(), QStringLiteral("3"));
    }

    void an_empty_play_order_is_survived()
    {
        for (int v = 0; v < 6; ++v)
            box(v)->click();
        QCOMPARE(nMBlocks, 0);
        QCOMPARE(flag_row(), QString());
        QCOMPARE(form()->numMovies->text(), QStringLiteral("0 Videos"));
        window->timerEvent(nullptr); // a playback tick with nothing to play
        // Hiding every trip as well.
        form()->enableAllTripsButton->click();
        for (int k = 0; k < 3; ++k)
            cc()->findChild<QPushButton *>(QString::asprintf("disableButton%04d", k))->click();
        QCOMPARE(nMBlocks, 0);
        window->timerEvent(nullptr);
        // Double-clicking a disabled video changes nothing.
        emit form()->videosListWidget->itemDoubleClicked(form()->videosListWidget->item(2));
        QCOMPARE(nMBlocks, 0);
        emit form()->tripsListWidget->itemDoubleClicked(form()->tripsListWidget->item(2));
        QCOMPARE(play_order(), (QList<int>{5}));
    }

    void invert_keeps_one_video()
    {
        form()->invertButton->click();
        QCOMPARE(play_order(), (QList<int>{0}));
        box(0)->click();
        box(4)->click();
        form()->invertButton->click();
        QCOMPARE(play_order(), (QList<int>{0, 1, 2, 3, 5}));
        QCOMPARE(form()->hideShowButton->text(), QStringLiteral("Hide"));
    }

    void g_makes_a_geotag_at_the_playback_position()
    {
        select(2);
        titleToEnter = QStringLiteral("Deer <b>crossing</b>");
        QTest::keyClick(form()->videosListWidget, Qt::Key_G);
        QCOMPARE(nGeotags, 1);
        const Geotag &g = geotags[0];
        QCOMPARE(g.block, 2);
        QCOMPARE(g.positionMs, qint64(0));
        QCOMPARE(g.title, titleToEnter);
        QCOMPARE(g.pointBlock, 2);
        QCOMPARE(g.pointIndex, 0);
        QCOMPARE(g.lat, blocks[2].lat[0]);
        QCOMPARE(g.dateTime.toSecsSinceEpoch(), qint64(kStart + 1000));
        QVERIFY(g.available);
        QCOMPARE(form()->numTags->text(), QStringLiteral("1 Geotag"));
        QCOMPARE(form()->tabWidget->currentIndex(), 2);
        auto *title = form()
                          ->tagsListWidget->itemWidget(form()->tagsListWidget->item(0))
                          ->findChild<QLabel *>(QStringLiteral("eventName"));
        QCOMPARE(title->text(), titleToEnter);
        QCOMPARE(title->textFormat(), Qt::PlainText);

        // Cancelling the title keeps the first one; other keys do nothing.
        titleToEnter.clear();
        QTest::keyClick(form()->tagsListWidget, Qt::Key_G);
        QCOMPARE(nGeotags, 2);
        QCOMPARE(geotags[1].title, QStringLiteral("Untitled Event"));
        QTest::keyClick(form()->tagsListWidget, Qt::Key_H);
        QCOMPARE(nGeotags, 2);

        // Distances from a point of the next video.
        cc()->update_geotag_distances(true, 3, 10, blocks[3].lat[10], blocks[3].lon[10], 500.0);
        QCOMPARE(row_label(form()->tagsListWidget, 0, "routeDistance"), QStringLiteral("Route: 0.690 km"));
        QCOMPARE(row_label(form()->tagsListWidget, 0, "losDistance"), QStringLiteral("LOS: 0.779 km"));
    }

    // Every line of a geotag row is shown whole at this desktop's fonts, which are larger than
    // the ones a row of fixed height was once drawn for.
    void geotag_rows_show_every_line_whole()
    {
        cc()->show();
        cc()->resize(420, 480);
        QVERIFY(cc()->add_geotag_row(0, QStringLiteral("Untitled Event"), 2, blocks[2].movieFile,
                                     QDateTime::fromSecsSinceEpoch(kStart + 1000, Qt::UTC), 12000, true, 2, 12,
                                     false, 60.0f, blocks[2].lat[12], 11.0, 500.0, 50.0));
        nGeotags = 1;
        cc()->update_geotag_count();
        QListWidget *list = form()->tagsListWidget;
        QWidget *row = list->itemWidget(list->item(0));
        QTRY_VERIFY(row->isVisible());
        save_test_artifact(cc(), QStringLiteral("control-center-geotag-row"));
        QCOMPARE(row->findChildren<QLabel *>().size(), 9);
        QCOMPARE(label_cut_in_row(list, 0), QString());
    }

    // The same for the video rows, whose bold first line once overlapped the second; the
    // next row starts below the last line.
    void video_rows_show_every_line_whole()
    {
        cc()->show();
        cc()->resize(420, 480);
        QListWidget *list = form()->videosListWidget;
        QTRY_VERIFY(list->itemWidget(list->item(1)) && list->itemWidget(list->item(1))->isVisible());
        save_test_artifact(cc(), QStringLiteral("control-center-video-rows"));
        for (int row : {0, 1}) {
            QCOMPARE(list->itemWidget(list->item(row))->findChildren<QLabel *>().size(), 5);
            QCOMPARE(label_cut_in_row(list, row), QString());
        }
        const QRect line1 = label_rect(list, 0, "movieName");
        const QRect line2 = label_rect(list, 0, "vmax");
        QVERIFY(line1.bottom() < line2.top());
    }

    // Before any load the list holds one row of welcome text, as tall as the text needs at
    // the list's width: whole in a narrow window, with no blank band in a wide one.
    void intro_row_is_as_tall_as_its_text_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("narrow") << 260;
        QTest::newRow("first start on 1366x768") << 341;
        QTest::newRow("wide") << 900;
    }
    void intro_row_is_as_tall_as_its_text()
    {
        QFETCH(int, width);
        controlCenterDialog fresh;
        fresh.show();
        fresh.resize(width, 600);
        QListWidget *list = fresh.findChild<QListWidget *>(QStringLiteral("videosListWidget"));
        QVERIFY(list);
        QCOMPARE(list->count(), 1);
        auto *text = list->findChild<QTextEdit *>(QStringLiteral("textEdit"));
        QVERIFY(text);
        QTRY_VERIFY(text->isVisible());
        QTest::qWait(100);
        save_test_artifact(&fresh, QStringLiteral("control-center-intro-%1").arg(width));
        const auto needed = [text] { return qCeil(text->document()->size().height()); };
        QTRY_VERIFY2(needed() <= text->viewport()->height(),
                     qPrintable(QStringLiteral("%1 needed, %2 shown").arg(needed()).arg(text->viewport()->height())));
        const QRect row = list->visualItemRect(list->item(0));
        QVERIFY(row.contains(QRect(text->mapTo(list->viewport(), QPoint(0, 0)), text->size())));
        // No more than the frame's margins around the text.
        QVERIFY2(row.height() <= needed() + 40,
                 qPrintable(QStringLiteral("%1 for %2").arg(row.height()).arg(needed())));
    }

    // The height that shows the welcome whole follows the width asked for, whatever width was
    // asked before (a wider window wraps the text into fewer lines), and shown at that height
    // the list does not scroll.
    void welcome_height_follows_the_width_asked()
    {
        controlCenterDialog fresh;
        const int wide = fresh.client_height_showing_welcome(900);
        const int narrow = fresh.client_height_showing_welcome(260);
        QVERIFY2(narrow > wide, qPrintable(QStringLiteral("%1 narrow, %2 wide").arg(narrow).arg(wide)));
        QCOMPARE(fresh.client_height_showing_welcome(900), wide);
        QCOMPARE(fresh.client_height_showing_welcome(260), narrow);

        fresh.show();
        fresh.resize(260, narrow);
        QListWidget *list = fresh.findChild<QListWidget *>(QStringLiteral("videosListWidget"));
        QVERIFY(list);
        QTRY_VERIFY(list->itemWidget(list->item(0))->isVisible());
        QTest::qWait(100);
        QCOMPARE(fresh.height(), narrow);
        const QRect welcome = list->visualItemRect(list->item(0));
        QVERIFY2(welcome.top() >= 0 && welcome.bottom() < list->viewport()->height(),
                 qPrintable(QStringLiteral("welcome %1 high at %2 in a list of %3")
                                .arg(welcome.height())
                                .arg(welcome.top())
                                .arg(list->viewport()->height())));
        QCOMPARE(list->verticalScrollBar()->maximum(), 0);
    }

    // A trip's first line names its day once, as the main window's date label does, and is
    // whole or ends in "…" in a narrow window; both lines stand inside the row.
    void trip_rows_name_the_day_once_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<int>("width");
        QTest::newRow("German, wide") << QStringLiteral("de_DE") << 700;
        QTest::newRow("German, narrow") << QStringLiteral("de_DE") << 300;
        QTest::newRow("US English, first start on 1366x768") << QStringLiteral("en_US") << 341;
    }
    void trip_rows_name_the_day_once()
    {
        QFETCH(QString, locale);
        QFETCH(int, width);
        const QLocale before;
        QLocale::setDefault(QLocale(locale));
        cc()->refresh_after_load();
        cc()->show();
        cc()->resize(width, 480);
        cc()->show_trips_tab();
        QListWidget *list = form()->tripsListWidget;
        QTRY_VERIFY(list->itemWidget(list->item(0)) && list->itemWidget(list->item(0))->isVisible());
        QTest::qWait(50);
        save_test_artifact(cc(), QStringLiteral("control-center-trips-%1-%2").arg(locale).arg(width));
        const QDateTime start = QDateTime::fromSecsSinceEpoch(kStart);
        const QString day = QLocale().dayName(start.date().dayOfWeek(), QLocale::LongFormat);
        const QString shortDay = QLocale().dayName(start.date().dayOfWeek(), QLocale::ShortFormat);
        auto *when = list->itemWidget(list->item(0))->findChild<QLabel *>(QStringLiteral("tripDateTime"));
        QVERIFY(when);
        const QString text = when->text();
        const QString expected = date_label_text(start);
        QLocale::setDefault(before);
        QCOMPARE(text, expected);
        QCOMPARE(text.count(day), 1);
        QVERIFY2(!text.startsWith(shortDay + QStringLiteral(", ") + day), qPrintable(text));
        // Whole, or shortened to the label's width.
        const auto *elided = dynamic_cast<const ElidedLabel *>(when);
        QVERIFY(elided);
        const QString shown = elided->shown_text();
        QVERIFY(shown == text || shown.endsWith(QChar(0x2026)));
        QVERIFY(when->fontMetrics().horizontalAdvance(shown) <= when->contentsRect().width());
        QCOMPARE(label_cut_in_row(list, 0), QString());
        if (width >= 700)
            QCOMPARE(shown, text);
        // Every other text of the rows whole, the gap whole or shortened.
        for (int row = 0; row < list->count(); ++row) {
            for (const QLabel *l : list->itemWidget(list->item(row))->findChildren<QLabel *>()) {
                const auto *shortened = dynamic_cast<const ElidedLabel *>(l);
                const QString seen = shortened ? shortened->shown_text() : l->text();
                QVERIFY2(l->fontMetrics().horizontalAdvance(seen) <= l->contentsRect().width(),
                         qPrintable(QStringLiteral("%1 \"%2\" in %3 px").arg(l->objectName(), seen).arg(l->width())));
                QVERIFY2(shortened || !l->text().isEmpty() || l->objectName() == QLatin1String("line"),
                         qPrintable(l->objectName()));
            }
        }
    }

    // The title box is wide enough for a title bar to show its title "Enter Tag Title" whole.
    void title_box_is_as_wide_as_its_title()
    {
        select(2);
        titleToEnter = QStringLiteral("x");
        QTest::keyClick(form()->videosListWidget, Qt::Key_G);
        QCOMPARE(titleBoxes.size(), 1);
        const TitleBox box = titleBoxes.first();
        QCOMPARE(box.title, QStringLiteral("Enter Tag Title"));
        QFont bold = box.font;
        bold.setBold(true);
        // The title, and the icon and close, maximise and minimise buttons beside it.
        QVERIFY2(box.width >= QFontMetrics(bold).horizontalAdvance(box.title) + 4 * QFontMetrics(bold).height(),
                 qPrintable(QString::number(box.width)));
    }

    // The geotag file's choosers belong to the control center, which may stay on top: a
    // chooser without a parent opens behind it and, being modal, seems to hang the program.
    void geotag_file_choosers_open_in_front()
    {
        geotags[0].movieFile = blocks[0].movieFile;
        nGeotags = 1;
        cc()->show();
        FileChooserWatch watch;
        cc()->export_slot();
        cc()->import_slot();
        QCOMPARE(watch.seen(), 2);
        for (const QPointer<QWidget> &parent : watch.parents)
            QCOMPARE(parent.data(), static_cast<QWidget *>(cc()));
    }

    void street_address_becomes_the_title_data()
    {
        QTest::addColumn<QByteArray>("reply"); // empty: the server never answers
        QTest::addColumn<bool>("withKey");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("requests");
        QTest::newRow("address") << http_response(200, "OK", R"({"items":[{"title":"Hauptstr. 1 <Süd>"}]})")
                                 << true << QString::fromUtf8("Hauptstr. 1 <Süd>") << 1;
        QTest::newRow("no address") << http_response(200, "OK", R"({"items":[]})") << true << "Untitled Event" << 1;
        QTest::newRow("error without body")
            << http_response(500, "Error", "") << true << "No response from server" << 1;
        QTest::newRow("no answer") << QByteArray() << true << "No response from server" << 1;
        QTest::newRow("no key, no request") << QByteArray() << false << "Untitled Event" << 0;
    }

    void street_address_becomes_the_title()
    {
        QFETCH(QByteArray, reply);
        QFETCH(bool, withKey);
        QFETCH(QString, title);
        QFETCH(int, requests);
        CannedHttpServer http;
        QVERIFY(http.listening());
        if (!reply.isEmpty())
            http.answer("/v1/revgeocode", reply);
        set_service_address(kAddressLookupAddressKey, http.url(QStringLiteral("/")).toString());
        if (withKey)
            keys->entries.insert(QString::fromLatin1(kAddressLookupKeyEntry), QStringLiteral("s3cret"));
        config.geotagAddress = true;
        select(2);
        QElapsedTimer clock;
        clock.start();
        QTest::keyClick(form()->videosListWidget, Qt::Key_G);
        QCOMPARE(nGeotags, 1);
        QCOMPARE(geotags[0].title, title);
        QCOMPARE(http.requestLines.size(), requests);
        if (requests)
            QVERIFY(
                http.requestLines[0].contains("/v1/revgeocode?at=48.100000%2C11.000000&lang=en-US&apiKey=s3cret"));
        // An answer ends the wait at once; silence ends it after five seconds.
        if (reply.isEmpty() && withKey)
            QVERIFY(clock.elapsed() >= 4900);
        else
            QVERIFY(clock.elapsed() < 4000);
    }

    void a_full_table_refuses()
    {
        select(0);
        nGeotags = kMaxGeotags;
        QTest::keyClick(form()->videosListWidget, Qt::Key_G);
        QCOMPARE(nGeotags, kMaxGeotags);
        QCOMPARE(boxTexts, QStringList{QStringLiteral("The maximum number of Geotags, 100, have been created!")});
    }

    void delete_renumbers()
    {
        select(0);
        for (int i = 0; i < 6; ++i) {
            titleToEnter = QStringLiteral("tag %1").arg(i + 1);
            QTest::keyClick(form()->videosListWidget, Qt::Key_G);
        }
        QCOMPARE(nGeotags, 6);
        form()->tagsListWidget->itemWidget(form()->tagsListWidget->item(2))->findChildren<QPushButton *>().at(1)->click();
        QTRY_COMPARE(form()->tagsListWidget->count(), 5);
        QStringList rows;
        for (int r = 0; r < 5; ++r)
            rows << row_label(form()->tagsListWidget, r, "num") + row_label(form()->tagsListWidget, r, "eventName");
        QCOMPARE(rows, (QStringList{"1.tag 1", "2.tag 2", "3.tag 4", "4.tag 5", "5.tag 6"}));
        QCOMPARE(geotags[2].id, 3);
        QCOMPARE(form()->numTags->text(), QStringLiteral("5 Geotags"));
    }

    void exported_cleared_and_imported_back_equal()
    {
        select(4);
        titleToEnter = QString::fromUtf8("Ausfahrt Süd\tBahnhof");
        QTest::keyClick(form()->videosListWidget, Qt::Key_G);
        select(1);
        titleToEnter = QStringLiteral("second");
        QTest::keyClick(form()->videosListWidget, Qt::Key_G);
        QCOMPARE(nGeotags, 2);
        const Geotag before[2] = {geotags[0], geotags[1]};

        const QString path = videos.filePath(QStringLiteral("geotags.text"));
        QVERIFY(cc()->write_geotag_file(path));
        form()->clearTagsButton->click();
        QCOMPARE(nGeotags, 0);
        QCOMPARE(form()->tagsListWidget->count(), 0);

        QVERIFY(cc()->read_geotag_file(path));
        QVERIFY(boxTexts.isEmpty());
        QCOMPARE(nGeotags, 2);
        QCOMPARE(form()->tagsListWidget->count(), 2);
        for (int i = 0; i < 2; ++i) {
            const Geotag &a = before[i], &b = geotags[i];
            QCOMPARE(b.id, a.id);
            QCOMPARE(b.title, QString(a.title).replace(QLatin1Char('\t'), QLatin1Char(' ')));
            QCOMPARE(b.block, a.block);
            QCOMPARE(b.movieFile, a.movieFile);
            QCOMPARE(b.duration, a.duration);
            QCOMPARE(b.positionMs, a.positionMs);
            QCOMPARE(b.dateTime, a.dateTime);
            QCOMPARE(b.speed, a.speed);
            QCOMPARE(b.lat, a.lat);
            QCOMPARE(b.lon, a.lon);
            QCOMPARE(b.alt, a.alt);
            QCOMPARE(b.hasAlt, a.hasAlt);
            QCOMPARE(b.available, a.available);
            QCOMPARE(b.pointBlock, a.pointBlock);
            QCOMPARE(b.pointIndex, a.pointIndex);
        }

        // A file that cannot be read leaves the table as it was.
        QVERIFY(!cc()->read_geotag_file(videos.filePath(QStringLiteral("none.text"))));
        QCOMPARE(nGeotags, 2);
        QCOMPARE(boxTexts.size(), 1);
    }

    // The chooser asked about the name as typed; ".text" appended makes another name, which
    // is asked about before it is replaced.
    void export_asks_before_replacing_the_name_with_its_extension()
    {
        select(1);
        titleToEnter = QStringLiteral("tag");
        QTest::keyClick(form()->videosListWidget, Qt::Key_G);
        QCOMPARE(nGeotags, 1);
        const QString path = videos.filePath(QStringLiteral("mine.text"));
        QFile user(path);
        QVERIFY(user.open(QIODevice::WriteOnly));
        user.write("the user's own file");
        user.close();
        saveAs = videos.filePath(QStringLiteral("mine"));
        const auto text = [&path] {
            QFile f(path);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };

        cc()->export_slot(); // answered No
        QCOMPARE(text(), QByteArray("the user's own file"));
        QCOMPARE(boxTexts.size(), 1);
        QVERIFY2(boxTexts[0].contains(QStringLiteral("already exists")), qPrintable(boxTexts[0]));

        boxTexts.clear();
        yesTo = QStringLiteral("already exists");
        cc()->export_slot();
        QVERIFY(text().startsWith("ID\tGeoTag Name\t"));
        QCOMPARE(boxTexts.size(), 2); // the question, then "Export Complete!"
        QVERIFY(boxTexts[1].startsWith(QStringLiteral("Export Complete!")));
    }

    // Geotags made since they were last exported are the user's work: every door into a load,
    // Clear All and quitting first ask. Export... writes the file, then goes on; Discard goes
    // on; Cancel, or an export that did not happen, leaves everything as it was.
    void unexported_geotags_are_asked_about_data()
    {
        QTest::addColumn<QString>("trigger");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("chooseFile"); // the export's file chooser is given a name
        QTest::addColumn<bool>("goesOn");
        for (const QString &trigger : discarding_triggers()) {
            QTest::addRow("%s, export", qPrintable(trigger)) << trigger << "Export..." << true << true;
            QTest::addRow("%s, export cancelled", qPrintable(trigger)) << trigger << "Export..." << false << false;
            QTest::addRow("%s, discard", qPrintable(trigger)) << trigger << "Discard" << false << true;
            QTest::addRow("%s, cancel", qPrintable(trigger)) << trigger << "Cancel" << false << false;
        }
    }
    void unexported_geotags_are_asked_about()
    {
        QFETCH(QString, trigger);
        QFETCH(QString, answer);
        QFETCH(bool, chooseFile);
        QFETCH(bool, goesOn);
        make_geotags(2);
        QCOMPARE(nGeotags, 2);
        const QString file = videos.filePath(QStringLiteral("kept.text"));
        QFile::remove(file);
        std::unique_ptr<FileChooserWatch> cancelChooser;
        if (chooseFile)
            saveAs = file;
        else
            cancelChooser = std::make_unique<FileChooserWatch>();
        answerWith = answer;
        boxTexts.clear();

        throw_geotags_away(trigger);
        QCOMPARE(boxTexts.count(QStringLiteral("2 geotags have not been exported. Discard them?")), 1);
        QCOMPARE(boxTexts.first(), QStringLiteral("2 geotags have not been exported. Discard them?"));
        QCOMPARE(went_on(trigger), goesOn);
        if (chooseFile) {
            QFile written(file);
            QVERIFY(written.open(QIODevice::ReadOnly));
            const QList<QByteArray> lines = written.readAll().split('\n');
            QCOMPARE(lines.size(), 4); // the header, two geotags and the end of the last line
            QVERIFY(lines[1].startsWith("1\ttag 1\t"));
        } else {
            QVERIFY(!QFile::exists(file));
        }
        if (!goesOn) {
            QCOMPARE(nGeotags, 2);
            QCOMPARE(form()->tagsListWidget->count(), 2);
            QCOMPARE(nBlocks, 6);
            QVERIFY(!closingDown);
            QCOMPARE(geotags[1].title, QStringLiteral("tag 2"));
            // Still not exported: asked again the next time.
            QCOMPARE(unexported_geotag_count(), 2);
        }
    }

    // Nothing to lose, nothing asked: no geotags, or the geotags as last exported or imported.
    void kept_geotags_go_without_a_question_data()
    {
        QTest::addColumn<QString>("trigger");
        QTest::addColumn<QString>("state");
        for (const QString &trigger : {"open folder", "clear all", "quit"})
            for (const char *state : {"none", "exported", "imported"})
                QTest::addRow("%s, %s", qPrintable(trigger), state) << trigger << state;
    }
    void kept_geotags_go_without_a_question()
    {
        QFETCH(QString, trigger);
        QFETCH(QString, state);
        const QString file = videos.filePath(QStringLiteral("kept.text"));
        QFile::remove(file);
        if (state != QLatin1String("none")) {
            make_geotags(2);
            saveAs = file;
            cc()->export_slot();
            saveAs.clear();
            QVERIFY(QFile::exists(file));
        }
        if (state == QLatin1String("imported")) {
            make_geotags(1);
            QCOMPARE(nGeotags, 3);
            QVERIFY(cc()->read_geotag_file(file));
            QCOMPARE(nGeotags, 2);
        }
        answerWith = QStringLiteral("Cancel"); // a question would stop it
        boxTexts.clear();
        throw_geotags_away(trigger);
        for (const QString &text : qAsConst(boxTexts))
            QVERIFY2(!text.contains(QStringLiteral("not been exported")), qPrintable(text));
        QVERIFY(went_on(trigger));
    }

    // After an export, a new geotag, a new title and a deleted geotag are changes again.
    void changes_after_an_export_are_asked_about_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("question");
        QTest::newRow("new geotag") << "new"
                                    << "3 geotags have not been exported. Discard them?";
        QTest::newRow("new title") << "title"
                                   << "2 geotags have not been exported. Discard them?";
        QTest::newRow("deleted") << "delete"
                                 << "1 geotag has not been exported. Discard it?";
    }
    void changes_after_an_export_are_asked_about()
    {
        QFETCH(QString, change);
        QFETCH(QString, question);
        make_geotags(2);
        QVERIFY(cc()->write_geotag_file(videos.filePath(QStringLiteral("kept.text"))));
        QCOMPARE(unexported_geotag_count(), 0);
        QListWidget *rows = form()->tagsListWidget;
        if (change == QLatin1String("new")) {
            make_geotags(1);
        } else if (change == QLatin1String("title")) {
            titleToEnter = QStringLiteral("renamed");
            rows->itemWidget(rows->item(0))->findChildren<QPushButton *>().at(0)->click();
            QCOMPARE(geotags[0].title, QStringLiteral("renamed"));
        } else {
            rows->itemWidget(rows->item(0))->findChildren<QPushButton *>().at(1)->click();
            QTRY_COMPARE(rows->count(), 1);
        }
        answerWith = QStringLiteral("Cancel");
        boxTexts.clear();
        form()->clearTagsButton->click();
        QCOMPARE(boxTexts, QStringList{question});
        QVERIFY(nGeotags > 0);
    }

    void import_tells_how_many_lines_were_skipped()
    {
        const QString path = videos.filePath(QStringLiteral("damaged.text"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("ID\tGeoTag Name\tGeoTag Date\tGeoTag Time\tVideo Name\tVideo Point (sec)\tSpeed (km/h)\t"
                   "Latitude (deg)\tLongitude (deg)\tVideo Duration (secs)\tmSeconds1970\n"
                   "1\tA\t2023-11-14\t22:13:20\tGONE1.MP4\t1.5\t50\t48.1\t11.5\t60\t1700000000000\n"
                   "2\tB\t2023-11-14\t22:13:20\tGONE2.MP4\t1.5e\t50\t48.1\t11.5\t60\t1700000000000\n"
                   "3\tC\t2023-11-14\n");
        file.close();
        QVERIFY(cc()->read_geotag_file(path));
        QCOMPARE(nGeotags, 1);
        QCOMPARE(boxTexts.size(), 2);
        QCOMPARE(boxTexts[0], QStringLiteral("2 lines of the geotag file could not be read and were skipped."));
        QVERIFY(boxTexts[1].endsWith(QStringLiteral("GONE1.MP4")));
    }

    // Cancel while the file is read leaves the user's geotags as they were.
    void cancelled_import_keeps_the_geotags()
    {
        select(1);
        titleToEnter = QStringLiteral("mine");
        QTest::keyClick(form()->videosListWidget, Qt::Key_G);
        QCOMPARE(nGeotags, 1);
        const QString path = videos.filePath(QStringLiteral("other.text"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("1\tA\t2023-11-14\t22:13:20\tFILE0000.MP4\t1.5\t50\t48.1\t11.5\t60\t1700000000000\n");
        file.close();

        // The progress shows at once and the user cancels it as soon as it shows.
        struct CancelOnShow : QObject {
            bool eventFilter(QObject *watched, QEvent *event) override
            {
                if (event->type() == QEvent::Show)
                    if (auto *progress = qobject_cast<QProgressDialog *>(watched))
                        progress->cancel();
                return false;
            }
        } canceller;
        qApp->installEventFilter(&canceller);
        const int delay = controlCenterDialog::importProgressDelayMs;
        controlCenterDialog::importProgressDelayMs = 0;
        const bool read = cc()->read_geotag_file(path);
        controlCenterDialog::importProgressDelayMs = delay;
        qApp->removeEventFilter(&canceller);

        QVERIFY(!read);
        QCOMPARE(nGeotags, 1);
        QCOMPARE(geotags[0].title, QStringLiteral("mine"));
        QCOMPARE(form()->tagsListWidget->count(), 1);
    }

    // A geotag of a rear video finds the block whose second channel it is.
    void imported_geotag_of_a_rear_video_finds_its_block()
    {
        const QString rear = videos.filePath(QStringLiteral("FILE0002R.MP4"));
        QFile video(rear);
        QVERIFY(video.open(QIODevice::WriteOnly));
        video.write(QByteArray(512, 'r'));
        video.close();
        blocks[2].movieFile2 = QFileInfo(rear);
        const QString path = videos.filePath(QStringLiteral("rear.text"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("1\tA\t2023-11-14\t22:30:00\tFILE0002R.MP4\t10\t50\t48.1\t11.5\t60\t"
                   + QByteArray::number((qint64(kStart) + 1010) * 1000) + "\n");
        file.close();
        QVERIFY(cc()->read_geotag_file(path));
        QCOMPARE(nGeotags, 1);
        QCOMPARE(geotags[0].block, 2);
        QCOMPARE(geotags[0].pointBlock, 2);
        QCOMPARE(geotags[0].pointIndex, 10);
    }

    void import_of_missing_videos_warns_once()
    {
        const QString path = videos.filePath(QStringLiteral("other.text"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("1\tA\t2023-11-14\t22:13:20\tGONE1.MP4\t1.5\t50\t48.1\t11.5\t60\t1700000000000\n"
                   "2\tB\t2023-11-14\t22:13:20\tGONE2.MP4\t1.5\t50\t48.1\t11.5\t60\t1700000000000\n");
        file.close();
        QVERIFY(cc()->read_geotag_file(path));
        QCOMPARE(nGeotags, 2);
        QCOMPARE(boxTexts.size(), 1);
        QVERIFY(boxTexts[0].endsWith(QDir(videos.path()).absoluteFilePath(QStringLiteral("GONE2.MP4"))));
        QVERIFY(!geotags[0].available);
        QCOMPARE(geotags[0].pointBlock, -1);
        QCOMPARE(row_style(form()->tagsListWidget, 0), QStringLiteral("background-color: rgb(200, 200, 200);"));
        // Route distance unknown; the tick does not index with -1.
        cc()->update_geotag_distances(true, 0, 0, 48.1, 11.5, 500.0);
        QCOMPARE(row_label(form()->tagsListWidget, 0, "routeDistance"), QStringLiteral("Route: --- km"));
        QCOMPARE(row_label(form()->tagsListWidget, 0, "losDistance"), QStringLiteral("LOS: 0.000 km"));
        emit form()->tagsListWidget->itemDoubleClicked(form()->tagsListWidget->item(1));
        QCOMPARE(boxTexts.last(), QStringLiteral("To see this Geotag, please enable GONE2.MP4 in the Videos tab"));
    }
};

QTEST_MAIN(TstControlCenter)
#include "tst_control_center.moc"
