#include "mainwindow.h"
#include "formatting.h"
#include "playback_clock.h"
#include "ui_mainwindow.h"

#include "compiled_resources.h"
#include "configuration.h"
#include "control_center_dialog.h"
#include "data_dialog.h"
#include "elided_label.h"
#include "geoid.h"
#include "time_offset.h"
#include "cache_folder.h"
#include "graph_dialog.h"
#include "map_dialog.h"
#include "platform_info.h"
#include "player_feed.h"
#include "program_paths.h"
#include "shared_tables.h"
#include "startup_checks.h"
#include "startup_environment.h"
#include "static_tables.h"
#include "window_effects.h"
#include "window_forwarders.h"
#include "window_pointers.h"

#include <QMediaPlaylist>
#include <QMessageBox>
#include <QNetworkProxyFactory>
#include <QStyle>

#include <cstdlib>

MainWindow::MainWindow(QWidget *parent) : QMainWindow(parent)
{
    register_compiled_resources();
    // One main window per run; a test builds several, one after the other.
    closingDown = false;
    ui = new Ui_MainWindow;
    ui->setupUi(this);
    rank_out_console_video_sink();
    player1 = new QMediaPlayer(nullptr, QMediaPlayer::VideoSurface);
    player2 = new QMediaPlayer(nullptr);

    sharedTextBuffer = static_cast<char *>(std::malloc(kSharedTextBufferSize));
    frontPlaylist = new QMediaPlaylist;
    rearPlaylist = new QMediaPlaylist;
    frontPlaylist->setPlaybackMode(QMediaPlaylist::Sequential);
    rearPlaylist->setPlaybackMode(QMediaPlaylist::Sequential);
    // The players are never bound to the playlists: the program moves along the play order
    // itself, the rear channel only ever with the front (player_feed.h says why).
    frontFeed = new PlayerFeed(player1, frontPlaylist, this);
    rearFeed = new PlayerFeed(player2, rearPlaylist, this);
    frontFeed->set_keep_playing([this] { return playing; });
    rearFeed->set_keep_playing([this] { return playing; });

    // Fatal start-up conditions end the program before any window is shown.
    if (offer_clear_all_settings())
        std::exit(0);
    if (!sharedTextBuffer || !allocate_point_arrays())
        std::exit(0);
    set_default_configuration();
    make_cache_dir();
    require_ffmpeg();
    firstRun = read_configuration();
    init_geoid();
    setWindowTitle(appTitle);
    // From here on, code without widgets warns the user with a message box.
    install_warning_box();
    refreshTimerId = fastTimerId = dashTimerId = 0;
    rateIndex = 5;

    prepare_widgets();
    // Web requests follow the system's proxy until the map window applies the configured one.
    QNetworkProxyFactory::setUseSystemConfiguration(true);
    setAttribute(Qt::WA_MouseTracking);
    qApp->installEventFilter(this);
    ui->resizeLabel->hide();
    ui->saveSettingsButton->hide();
    resizeTimer.setSingleShot(true);
    connect_form();

    create_companion_windows();
    enable_actions(true);
    // The first run's places, made for the companion windows' least sizes.
    compute_default_placement();
    show_companion_windows();
    update_settings_button(settings_file_exists(true));
    set_export_image_button(config.imageType);
    dataWin->show_vehicle();
    restore_pip_geometry();
    if (config.newVersionCheck)
        get_newest_version(true);
    ui->dashboardVerticalAction->setChecked(config.dashboardVertical);
    ui->dashboardHorizontalAction->setChecked(!config.dashboardVertical);
    reset_video_lists();
    fade_in_widget(ui->widget);
}

MainWindow::~MainWindow()
{
    // The companion windows outlive the main window, but no web page may outlive the run.
    release_map_pages();
    // The close routine leaves the arrays alone: code that was waiting when the window closed
    // may still have written into them until the event loop returned. The window is destroyed
    // after that, so they go now.
    free_audio_arrays();
    release_point_arrays();
    delete ui;
    delete player2;
    delete player1;
}

bool MainWindow::allocate_point_arrays()
{
    if (allocate_all_point_arrays() < 0)
        return true;
    QMessageBox::warning(this, appTitle, tr("Could not allocate memory. Quit other applications and try again."));
    raise_main_window(this);
    return false;
}

bool MainWindow::read_configuration()
{
    return ::read_configuration();
}

void MainWindow::reset_video_lists()
{
    reset_movie_blocks(config.speedFactor);
    apply_graph_ranges();
    channelMode = 2;
    update_channel_button();
    ui->videoWidget2->hide();
    frontPlaylist->clear();
    rearPlaylist->clear();
}

void MainWindow::prepare_widgets()
{
    ui->brightnessSlider->setRange(-100, 100);
    ui->brightnessSlider->setValue(0);
    ui->contrastSlider->setRange(-100, 100);
    ui->contrastSlider->setValue(0);
    ui->pauseButton->setEnabled(false);

    ui->videoWidget->hide();
    player1->setVideoOutput(ui->videoWidget);
    player2->setVideoOutput(ui->videoWidget2);
    ui->videoWidget2->hide();
    ui->videoWidget2->move(10, 10);
    player2->setMuted(true);

    ui->trackNumberLabel->setText(QString());
    ui->durationLabel->setText(QString());
    // The notice shown while the window's size changes takes its text's size in the running
    // font: the form's 100 pixels cut "Resizing..." to "esizing.".
    ui->resizeLabel->setFixedSize(ui->resizeLabel->sizeHint().expandedTo(ui->resizeLabel->minimumSize()));
    ui->jumpToComboBoxMac->insertItem(0, QStringLiteral("Vmax"));
    fit_jump_to_width(ui->jumpToComboBoxMac->itemText(0));
    ui->volumeSliderMac->setRange(0, 100);
    ui->volumeSliderMac->setValue(100);
    ui->muteButtonMac->setIcon(style()->standardIcon(QStyle::SP_MediaVolume));

    QFont dateFont = ui->dateLabel->font();
    dateFont.setPointSize(13);
    ui->dateLabel->setFont(dateFont);
    // The label keeps one width so that the speed beside it stays put; the form's 380 pixels
    // are too few for the whole date and time in wider fonts and longer day and month names.
    const QFontMetrics dateMetrics(dateFont);
    int dateWidth = ui->dateLabel->minimumWidth();
    for (const QString &sample : date_label_samples())
        dateWidth = qMax(dateWidth, dateMetrics.horizontalAdvance(sample) + 4);
    ui->dateLabel->setFixedWidth(dateWidth);
    ui->noGpsLoadedLabel->setFont(dateFont);
    // The form's least widths were drawn for smaller fonts: in the running font the stepping
    // buttons keep their whole text however narrow the window is made.
    for (QToolButton *button :
         {ui->backYFilesButton, ui->backXFilesButton, ui->forwardXFilesButton, ui->forwardYFilesButton})
        button->setMinimumWidth(qMax(button->minimumWidth(), button->sizeHint().width()));

    // A long file name and its details give up width by ending in "…" (the whole text in the
    // tool tip): the bottom row keeps its least width, and the window its place, whatever
    // video is shown.
    for (QLabel **label : {&ui->fileNameLabel, &ui->fileSizeLabel}) {
        auto *elided = new ElidedLabel((*label)->text(), (*label)->parentWidget());
        elided->setObjectName((*label)->objectName());
        elided->setFont((*label)->font());
        // Before a load the placeholder reads whole.
        elided->setMinimumWidth(elided->sizeHint().width());
        delete ui->verticalLayout->replaceWidget(*label, elided);
        delete *label;
        *label = elided;
    }

    resourcesDir = resources_path();
    set_play_icon(false);
    ui->dashboardVerticalAction->setCheckable(true);
    ui->dashboardHorizontalAction->setCheckable(true);
    ui->quitAction->setMenuRole(QAction::QuitRole);
    // The platform's own quit key; Ctrl+Q where the platform names none, as Linux programs have.
    ui->quitAction->setShortcuts(QKeySequence::Quit);
    if (ui->quitAction->shortcuts().isEmpty())
        ui->quitAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    ui->preferencesAction->setMenuRole(QAction::PreferencesRole);
    ui->aboutAction->setMenuRole(QAction::AboutRole);

    ui->volumeGroupBoxWin->hide();
    ui->jumpToLabelWin->hide();
    ui->jumpToComboBoxWin->hide();

    // Sharp icons on a doubled display, smaller ones everywhere else.
    if (max_screen_scale_factor() == 2.0f) {
        ui->toolBar->setIconSize(QSize(24, 24));
        ui->toolBar->setStyleSheet(QStringLiteral("QToolBar{spacing:16px;}"));
    } else {
        ui->toolBar->setIconSize(QSize(20, 20));
    }
    ui->toolBar->setFixedHeight(28);

    ui->dateLabel->setText(appTitle);
    show_no_gps_label(true);
}

void MainWindow::create_companion_windows()
{
    dataWin = new dataDialog(nullptr);
    mapWin = new mapDialog(nullptr);
    graphWin = new graphDialog(nullptr);
    controlCenterWin = new controlCenterDialog(nullptr);
}

void MainWindow::show_companion_windows()
{
    bool graph = false, map = false, dashboard = false, controlCenter = false;
    read_window_visibility(&graph, &map, &dashboard, &controlCenter);
    if (dashboard) {
        dataWin->reset_needle();
        dataWin->show();
        raise_main_window(dataWin);
    }
    if (map) {
        mapWin->show();
        raise_main_window(mapWin);
    }
    if (graph) {
        graphWin->show();
        raise_main_window(graphWin);
    }
    if (controlCenter) {
        controlCenterWin->show();
        raise_main_window(controlCenterWin);
    }
}

void MainWindow::set_play_icon(bool isPlaying)
{
    ui->pauseButton->setIcon(
        QIcon(isPlaying ? QStringLiteral(":/images/pause.png") : QStringLiteral(":/images/play.png")));
}

void MainWindow::show_no_gps_label(bool hasGps)
{
    if (hasGps) {
        ui->noGpsLoadedLabel->setText(QString());
    } else {
        ui->noGpsLoadedLabel->setText(QStringLiteral("NO GPS DATA LOADED"));
        ui->speedLabel->setText(QString());
    }
}

void MainWindow::enable_actions(bool disable)
{
    const bool enabled = !disable;
    for (QWidget *w : std::initializer_list<QWidget *>{
             ui->backXFilesButton, ui->backYFilesButton, ui->instantReplayButton, ui->forwardXFilesButton,
             ui->forwardYFilesButton, ui->geotagButton, ui->pauseButton, ui->seekSlider, ui->masterSlider,
             ui->fasterButton, ui->slowerButton, ui->rate, ui->jumpToComboBoxMac})
        w->setEnabled(enabled);
    for (QAction *a : {ui->exportDataToolbarAction, ui->exportDataAction, ui->exportMovToolbarAction,
                       ui->switchToolbarAction, ui->mergeMoviesToolbarAction})
        a->setEnabled(enabled);
    // Shown again only when a two-channel video is loaded.
    ui->zoomIn_2_ToolbarAction->setVisible(false);
    ui->zoomOut_2_ToolbarAction->setVisible(false);
    if (controlCenterWin)
        controlCenterWin->set_controls_disabled(disable);
    if (graphWin)
        graphWin->set_audio_controls_disabled(disable);
    update_settings_button(false);
    playing = false;
    nonUnitRate = false;
}

void MainWindow::durationChanged(qint64 duration)
{
    ui->seekSlider->setRange(0, int(duration));
    update_movie_time_offset();
}

void MainWindow::handleError()
{
    qDebug().noquote() << "Media Error: " + player1->errorString();
}
