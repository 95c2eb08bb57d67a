#include "control_center_dialog.h"
#include "my_dialog.h"
#include "window_sync.h"
#include <QMoveEvent>
#include "ui_control_center_dialog.h"

#include "configuration.h"
#include "control_center_rows.h"
#include "elided_label.h"
#include "formatting.h"
#include "geotags.h"
#include "load_guard.h"
#include "play_order.h"
#include "play_sound.h"
#include "playlists.h"
#include "static_tables.h"
#include "video_selection.h"
#include "window_forwarders.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QListWidget>
#include <QResizeEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextDocument>
#include <QTextEdit>
#include <QtMath>

#include <memory>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int kIntroRowHeight = 130; // until the list has a width
constexpr int kVideoRowHeight = 50;
constexpr int kTripRowHeight = 35;

const QString kTopSpeedStyle = QStringLiteral(
    "QWidget {image: url(:/images/checkered_flag.png);} QToolTip {background-color: rgb(251, 255, "
    "193);color: rgb(5, 5, 5);}");
const QString kWrenchStyle = QStringLiteral(
    "QWidget {image: url(:/images/wrench14.png);} QToolTip {background-color: rgb(251, 255, "
    "193);color: rgb(5, 5, 5);}");

// The number at the end of a row control's object name ("activeCheckBox0012" -> 12).
int trailing_number(const QObject *sender)
{
    if (!sender)
        return -1;
    bool ok = false;
    const int n = sender->objectName().right(4).toInt(&ok);
    return ok ? n : -1;
}

bool loaded_block(int block)
{
    return block >= 0 && block < nBlocks && block < kMaxBlocks;
}

// Video rows made with the list; the others are made as they come into view.
constexpr int kRowsMadeAtOnce = 40;
constexpr int kRowsMadeAround = 5;

QFont point_font(int points, bool bold)
{
    QFont f;
    f.setPointSize(points);
    f.setBold(bold);
    return f;
}

// A row of a list: a container holding one raised frame named "frame".
QFrame *new_row_frame(QWidget **container)
{
    *container = new QWidget();
    auto *grid = new QGridLayout(*container);
    grid->setContentsMargins(0, 0, 0, 0);
    auto *frame = new QFrame(*container);
    frame->setObjectName(QStringLiteral("frame"));
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    grid->addWidget(frame, 0, 0);
    return frame;
}

QListWidgetItem *append_row(QListWidget *list, QWidget *container, int height, const QVariant &data)
{
    auto *item = new QListWidgetItem(list);
    item->setSizeHint(QSize(0, height));
    item->setData(Qt::UserRole, data);
    list->setItemWidget(item, container);
    return item;
}

QString start_text(int block, Qt::DateFormat format)
{
    const MovieBlock &b = blocks[block];
    return b.movieFile.lastModified().addSecs(-qint64(qMax(0.0f, b.duration))).toString(format);
}

} // namespace

controlCenterDialog::controlCenterDialog(QWidget *parent) : myDialog(parent)
{
    ui = new Ui_controlCenterDialog;
    ui->setupUi(this);
    tripsListWidget = ui->tripsListWidget;
    ui->tabWidget->setCurrentIndex(0);
    // The rows' text colour, given once to each list: a style sheet per label is parsed and
    // applied per label, which made a list of 1200 videos take seconds to build.
    // The lists take no keyboard focus: their rows answer the mouse, and the video keys
    // (which a focused list would keep for its selection) go on driving playback here.
    for (QListWidget *list : {ui->videosListWidget, ui->tripsListWidget, ui->tagsListWidget}) {
        list->viewport()->setStyleSheet(QStringLiteral("QLabel { %1; }").arg(labelStyle));
        list->setFocusPolicy(Qt::NoFocus);
    }

    connect(ui->videosListWidget, &QListWidget::itemDoubleClicked, this,
            &controlCenterDialog::movie_item_double_clicked_slot);
    connect(ui->tripsListWidget, &QListWidget::itemDoubleClicked, this,
            &controlCenterDialog::trips_item_double_clicked_slot);
    connect(ui->tagsListWidget, &QListWidget::itemDoubleClicked, this,
            &controlCenterDialog::tag_double_clicked_slot);
    connect(ui->invertButton, &QToolButton::clicked, this, &controlCenterDialog::invert_clicked_slot);
    connect(ui->hideShowButton, &QToolButton::clicked, this, &controlCenterDialog::hide_show_clicked_slot);
    connect(ui->enableAllTripsButton, &QToolButton::clicked, this, &controlCenterDialog::enable_all_slot);
    connect(ui->clearTagsButton, &QToolButton::clicked, this, &controlCenterDialog::clear_tags_slot);
    connect(ui->exportButton, &QToolButton::clicked, this, &controlCenterDialog::export_slot);
    connect(ui->importButton, &QToolButton::clicked, this, &controlCenterDialog::import_slot);

    add_intro_row();
    for (QWidget *w : std::initializer_list<QWidget *>{ui->videosListWidget, ui->tripsListWidget,
                                                       ui->tagsListWidget, ui->tabWidget, ui->invertButton,
                                                       ui->hideShowButton, ui->exportButton, ui->importButton})
        w->installEventFilter(this);
    ui->videosListWidget->viewport()->installEventFilter(this);
    connect(ui->videosListWidget->verticalScrollBar(), &QScrollBar::valueChanged, this,
            [this] { build_visible_video_rows(); });
}

controlCenterDialog::~controlCenterDialog()
{
    delete ui;
}

bool controlCenterDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize && !videosListed && qobject_cast<QWidget *>(watched) && watched->parent()
        && watched->parent()->objectName() == QLatin1String("textEdit")) {
        fit_intro_row();
        return myDialog::eventFilter(watched, event);
    }
    if (watched == ui->videosListWidget->viewport()) {
        if (event->type() == QEvent::Resize || event->type() == QEvent::Show) {
            fit_intro_row();
            build_visible_video_rows();
        }
        return myDialog::eventFilter(watched, event);
    }
    if (event->type() == QEvent::KeyPress) {
        // Keys in the lists would move the selection or start a search; only G means
        // something here: a geotag at the playback position.
        if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_G)
            make_geotag();
        return true;
    }
    return myDialog::eventFilter(watched, event);
}

void controlCenterDialog::set_controls_disabled(bool disabled)
{
    for (QWidget *w : std::initializer_list<QWidget *>{ui->importButton, ui->exportButton, ui->clearTagsButton,
                                                       ui->invertButton, ui->hideShowButton})
        w->setDisabled(disabled);
}

void controlCenterDialog::refresh_after_load()
{
    build_video_list();
    build_trip_list();
    clear_geotag_rows();
    set_controls_disabled(false);
}

void controlCenterDialog::show_trips_tab()
{
    ui->tabWidget->setCurrentIndex(1);
}

void controlCenterDialog::add_intro_row()
{
    QWidget *container = nullptr;
    QFrame *frame = new_row_frame(&container);
    frame->setStyleSheet(introStyle);
    auto *layout = new QGridLayout(frame);
    auto *text = new QTextEdit(frame);
    text->setObjectName(QStringLiteral("textEdit"));
    QFont italic = text->font();
    italic.setItalic(true);
    text->setFont(italic);
    text->setFrameShape(QFrame::NoFrame);
    text->setReadOnly(true);
    text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // 13 pixels, the size the welcome was drawn at on desktops of 72 dots per inch, where a
    // point is a pixel: at 96, 13 points are a third larger and wrap into more lines than the
    // control center's first place above the map holds on a 1366x768 screen. The paragraphs
    // sit close; the rule parts them.
    text->setHtml(QCoreApplication::translate(
        "Dialog", "<html><head/><body style=\" font-family:'.Helvetica Neue DeskInterface'; font-size:13px; "
                  "font-weight:400; font-style:italic; color:#000000;\"><p style=\"margin:0px;\">Load your "
                  "dashcam video folder or individual video files to start Korvane.</p><hr/><p "
                  "style=\"margin:0px;\">Create geotags by clicking the <img src=\":/images/geotag.png\"/> "
                  "button in the Player window or by tapping the 'g' key. You must load videos before "
                  "creating geotags.</p></body></html>"));
    layout->addWidget(text);
    append_row(ui->videosListWidget, container, kIntroRowHeight, QVariant());
    // Laid out, the row tells what lies around its text: the height is then set again.
    text->viewport()->installEventFilter(this);
    fit_intro_row();
}

namespace {
// Lays out a widget that has not been shown yet as showing it would: each widget, parents
// first, takes its resize event, on which its layout places its children.
void lay_out_unshown(QWidget *w)
{
    if (w->layout())
        w->layout()->activate();
    QResizeEvent resized(w->size(), w->size());
    QCoreApplication::sendEvent(w, &resized);
    for (QObject *child : w->children())
        if (auto *c = qobject_cast<QWidget *>(child); c && !c->isWindow())
            lay_out_unshown(c);
}
} // namespace

int controlCenterDialog::client_height_showing_welcome(int clientWidth)
{
    const int least = minimumSizeHint().height();
    QListWidget *list = ui->videosListWidget;
    if (videosListed || list->count() != 1)
        return least;
    resize(clientWidth, qMax(height(), least));
    lay_out_unshown(this);
    // A tab widget lays out its pages only once shown: its page takes what the tab bar and
    // the frame leave, as the least sizes tell.
    if (!isVisible()) {
        auto *pages = ui->tabWidget->findChild<QStackedWidget *>();
        if (pages) {
            const QSize around = ui->tabWidget->minimumSizeHint() - pages->minimumSizeHint();
            ui->videos->resize(ui->tabWidget->size() - around);
            lay_out_unshown(ui->videos);
        }
    }
    // The welcome row took its height for the list's width when the list's viewport was
    // resized.
    fit_intro_row();
    // The row's own size, not sizeHintForRow: that one also takes the row widget's height as it
    // was laid out for the width before.
    const int rows = list->item(0)->sizeHint().height() + 2 * list->spacing();
    return qMax(least, height() + rows - list->viewport()->height());
}

void controlCenterDialog::fit_intro_row()
{
    QListWidget *list = ui->videosListWidget;
    QListWidgetItem *item = list->count() == 1 && !videosListed ? list->item(0) : nullptr;
    QWidget *row = item ? list->itemWidget(item) : nullptr;
    auto *frame = row ? row->findChild<QFrame *>(QStringLiteral("frame")) : nullptr;
    auto *text = frame ? frame->findChild<QTextEdit *>(QStringLiteral("textEdit")) : nullptr;
    if (!text)
        return;
    // Around the text: the row's frame with its layout's margins and the text's own frame,
    // as laid out once the row has a size, estimated before.
    QSize around = row->size() - text->viewport()->size();
    if (row->height() <= 0 || text->viewport()->height() <= 0) {
        const QMargins layouts = frame->layout()->contentsMargins() + row->layout()->contentsMargins();
        const int frames = 2 * (frame->frameWidth() + text->frameWidth());
        around = QSize(layouts.left() + layouts.right() + frames, layouts.top() + layouts.bottom() + frames);
    }
    // The text's own layout when it already has the width; a copy laid out at it before.
    const int width = qMax(1, list->viewport()->width() - around.width());
    qreal textHeight = text->document()->size().height();
    if (text->viewport()->width() != width) {
        std::unique_ptr<QTextDocument> document(text->document()->clone());
        document->setDefaultFont(text->document()->defaultFont());
        document->setTextWidth(width);
        textHeight = document->size().height();
    }
    const int height = qCeil(textHeight) + around.height();
    if (item->sizeHint().height() != height)
        item->setSizeHint(QSize(0, height));
}

// ---- videos -------------------------------------------------------------------------------

void controlCenterDialog::set_video_frame_colour(int block)
{
    // A row not made yet takes its colour when it is made.
    QFrame *frame = built_row_frame(ui->videosListWidget, block);
    if (!frame || !loaded_block(block))
        return;
    if (!blocks[block].enabled)
        frame->setStyleSheet(disabledStyle);
    else
        frame->setStyleSheet(block % 2 ? oddRowStyle : evenRowStyle);
}

QFrame *controlCenterDialog::built_row_frame(QListWidget *list, int row) const
{
    QListWidgetItem *item = list->item(row);
    QWidget *w = item ? list->itemWidget(item) : nullptr;
    return w ? w->findChild<QFrame *>(QStringLiteral("frame")) : nullptr;
}

QFrame *controlCenterDialog::row_frame(QListWidget *list, int row)
{
    if (list == ui->videosListWidget && videosListed)
        build_video_row(row);
    return built_row_frame(list, row);
}

void controlCenterDialog::build_video_list()
{
    ui->tabWidget->setCurrentIndex(0);
    ui->videosListWidget->clear();
    std::fill(std::begin(checkBoxes), std::end(checkBoxes), nullptr);
    videosListed = true;
    // Rows as tall as their three lines need at the desktop's fonts (at least the old 50 px):
    // every row has the same lines, so the first one made measures them all.
    int rowHeight = kVideoRowHeight;
    if (nBlocks > 0) {
        add_video_row(0, rowHeight);
        build_video_row(0);
        QListWidgetItem *first = ui->videosListWidget->item(0);
        if (QWidget *row = ui->videosListWidget->itemWidget(first))
            rowHeight = qMax(rowHeight, row->sizeHint().height());
        first->setSizeHint(QSize(0, rowHeight));
    }
    for (int i = 1; i < nBlocks && i < kMaxBlocks; ++i)
        add_video_row(i, rowHeight);
    // The first rows at once (what a window shows, and more), the others as they are seen.
    for (int i = 0; i < nBlocks && i < kMaxBlocks && i < kRowsMadeAtOnce; ++i)
        build_video_row(i);
    update_video_totals();
    highlightedRow = 0;
}

void controlCenterDialog::add_video_row(int i, int height)
{
    auto *item = new QListWidgetItem(ui->videosListWidget);
    item->setSizeHint(QSize(0, height));
    item->setData(Qt::UserRole, QString::asprintf("%03d", i));
}

void controlCenterDialog::build_visible_video_rows()
{
    QListWidget *list = ui->videosListWidget;
    if (!videosListed || list->count() == 0 || !list->isVisible())
        return;
    const QModelIndex top = list->indexAt(QPoint(1, 1));
    const QModelIndex bottom = list->indexAt(QPoint(1, list->viewport()->height() - 2));
    const int first = top.isValid() ? top.row() : 0;
    const int last = bottom.isValid() ? bottom.row() : list->count() - 1;
    // A few rows beyond each edge, so that scrolling by a row shows a finished one.
    for (int r = qMax(0, first - kRowsMadeAround); r <= last + kRowsMadeAround && r < list->count(); ++r)
        build_video_row(r);
}

void controlCenterDialog::build_video_row(int i)
{
    QListWidgetItem *item = ui->videosListWidget->item(i);
    if (!item || ui->videosListWidget->itemWidget(item) || !loaded_block(i))
        return;
    const MovieBlock &b = blocks[i];
    QWidget *container = nullptr;
    QFrame *frame = new_row_frame(&container);
    auto *grid = new QGridLayout(frame);
    grid->setSpacing(1);
    grid->setContentsMargins(1, 1, 1, 1);

    auto *boxColumn = new QVBoxLayout();
    auto *box = new QCheckBox(frame);
    box->setObjectName(QString::asprintf("activeCheckBox%04d", i));
    box->setChecked(b.enabled);
    checkBoxes[i] = box;
    connect(box, &QCheckBox::clicked, this, &controlCenterDialog::active_check_box_slot);
    boxColumn->addItem(new QSpacerItem(1, 1, QSizePolicy::Minimum, QSizePolicy::Expanding));
    boxColumn->addWidget(box);
    boxColumn->addItem(new QSpacerItem(1, 1, QSizePolicy::Minimum, QSizePolicy::Expanding));
    grid->addLayout(boxColumn, 0, 0, 3, 1);

    const auto label = [&](const char *name, bool bold) {
        auto *l = new QLabel(frame);
        l->setObjectName(QLatin1String(name));
        l->setFont(point_font(11, bold));
        l->setTextFormat(Qt::PlainText); // file names are not markup
        return l;
    };
    QLabel *movieName = label("movieName", true);
    movieName->setText(QString::number(i + 1) + QStringLiteral(". ") + b.movieFile.fileName());
    auto *wrench = new QWidget(frame);
    wrench->setObjectName(QStringLiteral("postProcessIconWidget"));
    wrench->setMinimumWidth(17);
    auto *flag = new QWidget(frame);
    flag->setObjectName(QStringLiteral("highSpeedIconWidget"));
    flag->setMinimumWidth(17);
    if (b.integrityFlags) {
        wrench->setStyleSheet(kWrenchStyle);
        wrench->setToolTip(integrity_tooltip_html(b.integrityFlags));
    }
    if (i == GlobalStats.maxSpeedBlock && b.enabled) {
        flag->setStyleSheet(kTopSpeedStyle);
        flag->setToolTip(tr("Top speed is in this video."));
    }
    auto *line1 = new QHBoxLayout();
    line1->addWidget(movieName);
    line1->addWidget(wrench);
    line1->addWidget(flag);
    line1->addStretch();
    grid->addLayout(line1, 0, 1);

    auto *line2 = new QHBoxLayout();
    QLabel *vmax = label("vmax", false);
    vmax->setText(top_speed_text(b.maxSpeed, config.speedFactor, config.outUnits));
    QLabel *duration = label("duration", false);
    QString text;
    format_duration(int64_t(qMax(0.0f, b.duration)), &text);
    duration->setText(text);
    QLabel *size = label("size", false);
    size->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    size->setText(video_size_text(b.movieFile.size()));
    line2->addWidget(vmax);
    line2->addWidget(duration);
    line2->addWidget(size);
    grid->addLayout(line2, 1, 1);

    auto *line3 = new QHBoxLayout();
    QLabel *date = label("date", false);
    date->setText(start_text(i, Qt::TextDate));
    line3->addWidget(date);
    line3->addStretch();
    grid->addLayout(line3, 2, 1);

    ui->videosListWidget->setItemWidget(item, container);
    set_video_frame_colour(i);
}

void controlCenterDialog::update_video_totals()
{
    ui->numMovies->setText(video_count_text(nMBlocks));
    float total = 0.0f;
    for (int i = 0; i < nBlocks && i < kMaxBlocks; ++i)
        if (blocks[i].enabled)
            total += qMax(0.0f, blocks[i].duration);
    ui->hms->setText(hms_text(total));
}

void controlCenterDialog::highlight_movie_row(int row)
{
    QFrame *frame = videosListed ? row_frame(ui->videosListWidget, row) : nullptr;
    if (!frame)
        return;
    frame->setStyleSheet(highlightStyle);
    if (highlightedRow != row)
        set_video_frame_colour(highlightedRow);
    ui->videosListWidget->setCurrentRow(row);
    highlightedRow = row;
}

void controlCenterDialog::clear_top_speed_flag()
{
    QFrame *frame = row_frame(ui->videosListWidget, GlobalStats.maxSpeedBlock);
    if (QWidget *flag = frame ? frame->findChild<QWidget *>(QStringLiteral("highSpeedIconWidget")) : nullptr) {
        flag->setStyleSheet(QString());
        flag->setToolTip(QString());
    }
}

void controlCenterDialog::set_top_speed_flag()
{
    const int block = GlobalStats.maxSpeedBlock;
    // With nothing enabled the statistics keep their empty values: no video is the fastest.
    if (!loaded_block(block) || !blocks[block].enabled)
        return;
    QFrame *frame = row_frame(ui->videosListWidget, block);
    if (QWidget *flag = frame ? frame->findChild<QWidget *>(QStringLiteral("highSpeedIconWidget")) : nullptr) {
        flag->setStyleSheet(kTopSpeedStyle);
        flag->setToolTip(tr("Top speed is in this video."));
    }
}

void controlCenterDialog::enable_videos(int first, int count)
{
    clear_top_speed_flag();
    for (int i = qMax(0, first); i < first + count && i < nBlocks && i < kMaxBlocks; ++i)
        if (!blocks[i].enabled) {
            blocks[i].enabled = true;
            if (checkBoxes[i])
                checkBoxes[i]->setChecked(true);
            set_video_frame_colour(i);
        }
    rebuild_playlists(first, count, true);
    update_video_totals();
    set_top_speed_flag();
}

void controlCenterDialog::disable_videos(int first, int count)
{
    clear_top_speed_flag();
    for (int i = qMax(0, first); i < first + count && i < nBlocks && i < kMaxBlocks; ++i)
        if (blocks[i].enabled) {
            blocks[i].enabled = false;
            if (checkBoxes[i])
                checkBoxes[i]->setChecked(false);
            set_video_frame_colour(i);
        }
    rebuild_playlists(first, count, false);
    update_video_totals();
    set_top_speed_flag();
}

void controlCenterDialog::enable_all_slot()
{
    // The play order is not changed under a running load (its progress dialogs do not block
    // this window, which has no parent).
    if (load_in_progress())
        return;
    if (nBlocks > 0)
        enable_videos(0, nBlocks);
}

void controlCenterDialog::active_check_box_slot()
{
    const int block = trailing_number(sender());
    if (!loaded_block(block) || !checkBoxes[block])
        return;
    if (load_in_progress()) {
        // Refused: the box shows the video's state again.
        const QSignalBlocker quiet(checkBoxes[block]);
        checkBoxes[block]->setChecked(blocks[block].enabled);
        return;
    }
    const bool checked = checkBoxes[block]->isChecked();
    clear_top_speed_flag();
    // Unchecking the last enabled video leaves an empty play order: nothing plays until a
    // video is enabled again.
    rebuild_playlists_on_toggle(block, checked);
    set_video_frame_colour(block);
    update_video_totals();
    set_top_speed_flag();
}

void controlCenterDialog::hide_trip_slot()
{
    if (load_in_progress())
        return;
    const int k = trailing_number(sender());
    QListWidgetItem *item = k >= 0 ? ui->tripsListWidget->item(k) : nullptr;
    if (!item)
        return;
    const QStringList data = item->data(Qt::UserRole).toStringList();
    if (data.size() >= 2)
        disable_videos(data[0].toInt(), data[1].toInt());
}

void controlCenterDialog::invert_clicked_slot()
{
    if (load_in_progress())
        return;
    if (nBlocks <= 0)
        return;
    clear_top_speed_flag();
    int n = 0;
    for (int i = 0; i < nBlocks && i < kMaxBlocks; ++i) {
        blocks[i].enabled = !blocks[i].enabled;
        if (checkBoxes[i])
            checkBoxes[i]->setChecked(blocks[i].enabled);
        if (blocks[i].enabled)
            mBlock[n++] = i;
        set_video_frame_colour(i);
    }
    nMBlocks = n;
    if (nMBlocks == 0) {
        // Inverting an all-enabled list would leave nothing to play: the first video stays.
        blocks[0].enabled = true;
        if (checkBoxes[0])
            checkBoxes[0]->setChecked(true);
        set_video_frame_colour(0);
        mBlock[0] = 0;
        nMBlocks = 1;
    }
    rebuild_playlists_on_invert();
    currentMBlock = 0;
    highlightedRow = mBlock[0];
    update_video_totals();
    unhide_all_rows();
    update_video_counter();
    set_top_speed_flag();
    goto_video_position(mBlock[0], 0);
}

void controlCenterDialog::unhide_all_rows()
{
    for (int r = 0; r < ui->videosListWidget->count(); ++r)
        ui->videosListWidget->item(r)->setHidden(false);
    rowsHidden = false;
    ui->hideShowButton->setText(tr("Hide"));
}

void controlCenterDialog::hide_show_clicked_slot()
{
    if (rowsHidden) {
        unhide_all_rows();
        return;
    }
    for (int i = 0; i < nBlocks && i < ui->videosListWidget->count(); ++i)
        if (!blocks[i].enabled)
            ui->videosListWidget->item(i)->setHidden(true);
    rowsHidden = true;
    ui->hideShowButton->setText(tr("Show"));
}

void controlCenterDialog::movie_item_double_clicked_slot(QListWidgetItem *item)
{
    if (load_in_progress())
        return;
    bool ok = false;
    const int block = item ? item->data(Qt::UserRole).toString().toInt(&ok) : -1;
    if (!ok || !loaded_block(block))
        return;
    if (!blocks[block].enabled) {
        play_sound(boingSoundName);
        return;
    }
    currentMBlock = mBlock_index_of(block);
    goto_video_position(block, 0);
}

// ---- trips ----------------------------------------------------------------------------------

void controlCenterDialog::build_trip_list()
{
    ui->tripsListWidget->clear();
    std::fill(std::begin(tripButtons), std::end(tripButtons), nullptr);
    if (nBlocks <= 0) {
        ui->numTrips->setText(tr("No Trips"));
        return;
    }
    const QVector<TripRow> trips = group_trips(blocks, nBlocks, config.tripGapTime);
    double shortest = 0.0, longest = 0.0;
    for (int k = 0; k < trips.size(); ++k) {
        const TripRow &t = trips[k];
        add_trip_row(k, t.seconds, t.count, t.first, t.distanceKm * config.speedFactor, t.gapSeconds);
        if (k == 0 || t.seconds < shortest)
            shortest = double(t.seconds);
        if (k == 0 || t.seconds > longest)
            longest = double(t.seconds);
    }
    colour_trip_rows(shortest, longest);
    ui->numTrips->setText(trip_count_text(trips.size()));
}

void controlCenterDialog::add_trip_row(int k, qint64 seconds, int count, int first, double distance, int gap)
{
    QWidget *container = nullptr;
    QFrame *frame = new_row_frame(&container);
    frame->setStyleSheet(k % 2 ? oddRowStyle : evenRowStyle);
    auto *grid = new QGridLayout(frame);
    grid->setHorizontalSpacing(3);
    grid->setVerticalSpacing(0);
    grid->setContentsMargins(1, 1, 1, 1);

    auto *hide = new QPushButton(frame);
    hide->setObjectName(QString::asprintf("disableButton%04d", k));
    hide->setFixedSize(12, 12);
    hide->setStyleSheet(QStringLiteral("border-image: url(:/images/hideButton24.png);"));
    hide->setFlat(false);
    hide->setToolTip(tr("Hide"));
    if (k < kMaxBlocks)
        tripButtons[k] = hide;
    connect(hide, &QPushButton::clicked, this, &controlCenterDialog::hide_trip_slot);
    grid->addWidget(hide, 0, 0, 2, 1);
    auto *line = new QFrame(frame);
    line->setObjectName(QStringLiteral("line"));
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    grid->addWidget(line, 0, 1, 2, 1);

    const auto label = [&](const char *name, bool bold, const QString &text) {
        auto *l = new QLabel(text, frame);
        l->setObjectName(QLatin1String(name));
        l->setFont(point_font(11, bold));
        return l;
    };
    auto *top = new QHBoxLayout();
    top->setSpacing(5);
    const QDateTime start = blocks[first].movieFile.lastModified().addSecs(
        -qint64(qMax(0.0f, blocks[first].duration)));
    top->addWidget(label("num", true, QString::number(k + 1) + QStringLiteral(". ")));
    // The day named once, as the main window's date label names it; a narrow window ends the
    // text in "…" rather than cutting it.
    auto *when = new ElidedLabel(date_label_text(start), frame);
    when->setObjectName(QStringLiteral("tripDateTime"));
    when->setFont(point_font(11, true));
    top->addWidget(when, 1);
    grid->addLayout(top, 0, 2);

    auto *bottom = new QHBoxLayout();
    bottom->setSpacing(12);
    QString durationText, distanceText, gapText;
    format_duration(seconds, &durationText);
    format_distance(&distanceText, distance);
    if (k >= 1 && first > 0) {
        format_duration(qMax(0, gap), &gapText);
        gapText = tr("Gap: ") + gapText;
    } else {
        gapText = tr("Gap: ---");
    }
    bottom->addWidget(label("totalDuration", false, durationText));
    bottom->addWidget(label("totalDist", false, distanceText));
    bottom->addWidget(label("numVideos", false, trip_video_count_text(count)));
    // The gap gives way first in a narrow window, ending in "…".
    auto *gapLabel = new ElidedLabel(gapText, frame);
    gapLabel->setObjectName(QStringLiteral("gapTime"));
    gapLabel->setFont(point_font(11, false));
    bottom->addWidget(gapLabel, 1);
    grid->addLayout(bottom, 1, 2);

    // As tall as its two lines need at the desktop's fonts.
    append_row(ui->tripsListWidget, container, qMax(kTripRowHeight, container->sizeHint().height()),
               QStringList{QString::number(first), QString::number(count), QString::number(seconds)});
}

void controlCenterDialog::colour_trip_rows(double shortest, double longest)
{
    for (int r = 0; r < ui->tripsListWidget->count(); ++r) {
        const QStringList data = ui->tripsListWidget->item(r)->data(Qt::UserRole).toStringList();
        QFrame *frame = row_frame(ui->tripsListWidget, r);
        if (frame && data.size() >= 3)
            frame->setStyleSheet(bandStyles[trip_band(data[2].toDouble(), shortest, longest)]);
    }
}

void controlCenterDialog::trips_item_double_clicked_slot(QListWidgetItem *item)
{
    if (load_in_progress())
        return;
    const QStringList data = item ? item->data(Qt::UserRole).toStringList() : QStringList();
    if (data.size() < 2)
        return;
    const int first = data[0].toInt(), count = data[1].toInt();
    if (!loaded_block(first))
        return;
    enable_videos(first, count);
    currentMBlock = mBlock_index_of(first);
    goto_video_position(first, 0);
}

void controlCenterDialog::moveEvent(QMoveEvent *event)
{
    myDialog::moveEvent(event);
    if (!syncMoveGuard)
        move_synced_windows(event, 4);
}
