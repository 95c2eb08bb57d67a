// The control center's Geotags tab: the rows of the geotag table, their live distances, and
// the geotag file.

#include "control_center_dialog.h"
#include "ui_control_center_dialog.h"

#include "configuration.h"
#include "confirm_replacing.h"
#include "control_center_rows.h"
#include "formatting.h"
#include "geotag_file.h"
#include "geotags.h"
#include "load_guard.h"
#include "play_sound.h"
#include "reveal_in_finder.h"
#include "screen_areas.h"
#include "static_tables.h"
#include "video_selection.h"
#include "window_forwarders.h"
#include "window_state_keys.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLayout>
#include <QLineEdit>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QSaveFile>
#include <QSettings>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The least height of a geotag row; fonts that need more make the row taller.
constexpr int kGeotagRowHeight = 72;
const QString kGeotagEvenStyle = QStringLiteral("background-color: rgb(223, 247, 255);");
// The progress dialog counts in int while file positions are qint64, so positions are scaled to
// this range instead of being passed on directly.
constexpr int kImportProgressSteps = 1000;

// File names and titles are shown as they are, never read as markup.
void warn_plain(QWidget *parent, const QString &text)
{
    // The box is built by hand because the text format has to be set before it is shown. By
    // default Qt guesses the format, and a file name that looks like HTML would be rendered.
    QMessageBox box(QMessageBox::Warning, appTitle, text, QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

// The geotag a row's button (by its object name) or list item (by its data) stands for; -1
// when it names none, and while a load runs: the load resets the tables the geotags point into.
int geotag_slot(const QString &name)
{
    if (load_in_progress())
        return -1;
    // toInt reads base 10, so both spellings of a slot work: a button's "7" and a list item's
    // "007" give 7. An empty or non-numeric name leaves ok false and ends as -1, as does a slot at
    // or past nGeotags.
    bool ok = false;
    const int slot = name.toInt(&ok);
    return ok && slot >= 0 && slot < nGeotags ? slot : -1;
}

// Converts from km/h and rounds to a whole number, padded on the right to three characters: with a
// factor of 1, 87.6 becomes "88 " before the unit.
QString speed_text(double kmh)
{
    return QString::asprintf("%-3.0f", kmh * config.speedFactor) + speedUnitNames.value(config.outUnits);
}

} // namespace

// Cancel and an emptied field both return an empty string. The callers take that as "keep the
// present title", so a title can't be made empty through this box.
QString controlCenterDialog::ask_title(const QString &title)
{
    QInputDialog dialog(this);
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setWindowTitle(tr("Enter Tag Title"));
    dialog.setLabelText(tr("Title:"));
    dialog.setTextValue(title);
    // The box is narrower than its title by itself, so that the window manager would cut the
    // title: its field grows (the box's layout holds the box to the size of its contents).
    if (auto *field = dialog.findChild<QLineEdit *>()) {
        // The margins are subtracted because the layout adds them around the field again: a title
        // needing 200 pixels with margins of 12 on both sides asks for a field of 176.
        const QMargins margins = dialog.layout() ? dialog.layout()->contentsMargins() : QMargins();
        field->setMinimumWidth(title_bar_text_width(&dialog, dialog.windowTitle()) - margins.left()
                               - margins.right());
    }
    return dialog.exec() == QDialog::Accepted ? dialog.textValue() : QString();
}

// Used both for a new tag and for each slot in a rebuild. It fills the slot but leaves nGeotags
// alone, so counting a new tag is the caller's task. The row is appended at the end, so slots have
// to be added in ascending order: the other methods find the row of a slot with item(slot).
bool controlCenterDialog::add_geotag_row(int slot, const QString &title, int block, const QFileInfo &movieFile,
                                         const QDateTime &dateTime, qint64 positionMs, bool hasAlt, int pointBlock,
                                         int pointIndex, bool isNew, float duration, double lat, double lon,
                                         double alt, double speed)
{
    // Checked before anything is touched, so a refused tag leaves the table, the list and the map
    // as they were.
    if (slot >= kMaxGeotags || slot < 0) {
        play_sound(boingSoundName);
        warn_plain(this, tr("The maximum number of Geotags, %1, have been created!").arg(kMaxGeotags));
        return false;
    }
    ui->tabWidget->setCurrentIndex(2);
    // With no tags in the table, whatever the list still shows is no geotag row and would shift
    // the rows against the slots. During a rebuild the count is already above zero, so the rows
    // added so far stay.
    if (nGeotags == 0)
        ui->tagsListWidget->clear();

    // A tag counts as available only when its video is among the loaded blocks and the file is
    // still on disk. The result picks the row's colour, goes to the map marker and is stored in
    // the slot.
    const bool available = block != -1 && movieFile.exists();
    auto *container = new QWidget();
    auto *outer = new QGridLayout(container);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *frame = new QFrame(container);
    frame->setObjectName(QStringLiteral("frame"));
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    // Grey for an unavailable tag wins over the striping. Otherwise slots 0, 2, 4 get the even
    // colour and 1, 3, 5 the odd one.
    frame->setStyleSheet(!available ? disabledStyle : slot % 2 ? tagOddStyle : kGeotagEvenStyle);
    outer->addWidget(frame, 0, 0);
    auto *grid = new QGridLayout(frame);
    grid->setContentsMargins(2, 1, 2, 1);

    auto *buttons = new QVBoxLayout();
    auto *settingsButton = new QPushButton(frame);
    settingsButton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    settingsButton->setMaximumSize(24, 24);
    settingsButton->setFixedSize(24, 24);
    settingsButton->setStyleSheet(QStringLiteral("border-image: url(:/images/settings24.png);"));
    // The object name is the only link from the button back to its tag: tag_settings_slot reads it
    // from sender(). It holds the slot, not the number shown, which is one higher.
    settingsButton->setObjectName(QString::number(slot));
    auto *trashButton = new QPushButton(frame);
    trashButton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    trashButton->setFixedSize(24, 20);
    trashButton->setStyleSheet(QStringLiteral("border-image: url(:/images/trash.png);"));
    trashButton->setObjectName(QString::number(slot));
    connect(settingsButton, &QPushButton::clicked, this, &controlCenterDialog::tag_settings_slot);
    connect(trashButton, &QPushButton::clicked, this, &controlCenterDialog::delete_tag_slot);
    buttons->addWidget(settingsButton);
    buttons->addWidget(trashButton);
    grid->addLayout(buttons, 0, 0);

    // The names given here are looked up later with findChild: "eventName" when a tag is retitled,
    // "losDistance" and "routeDistance" at each playback tick. Renaming one here without the other
    // place silently stops that update.
    const auto label = [&](const char *name, bool bold, const QString &text, Qt::Alignment align) {
        auto *l = new QLabel(frame);
        l->setObjectName(QLatin1String(name));
        QFont f;
        f.setPointSize(11);
        f.setBold(bold);
        l->setFont(f);
        l->setTextFormat(Qt::PlainText);
        l->setAlignment(align | Qt::AlignVCenter);
        l->setText(text);
        return l;
    };
    auto *lines = new QVBoxLayout();
    lines->setSpacing(1);
    // Puts one or two labels on a line. With stretch the spare width goes to the right end, so the
    // tag's number and title stay side by side.
    const auto pair = [&](QWidget *left, QWidget *right, bool stretch) {
        auto *row = new QHBoxLayout();
        row->addWidget(left);
        if (right)
            row->addWidget(right);
        if (stretch)
            row->addStretch();
        lines->addLayout(row);
    };
    QString timeText;
    // Integer division drops the fraction of a second: 61999 ms is passed on as 61.
    format_duration(positionMs / 1000, &timeText);
    const QString unit = distUnitShortNames.value(config.outUnits);
    QLabel *eventName = label("eventName", true, title, Qt::AlignLeft);
    pair(label("num", true, QString::number(slot + 1) + QLatin1Char('.'), Qt::AlignLeft), eventName, true);
    pair(label("movieName", false, movieFile.fileName(), Qt::AlignLeft),
         label("time", false, timeText, Qt::AlignRight), false);
    pair(label("speed", false, speed_text(speed), Qt::AlignLeft),
         label("latLon", false, QString::asprintf("%.6f,%.6f", lat, lon), Qt::AlignRight), false);
    pair(label("date", false, dateTime.toString(Qt::TextDate), Qt::AlignLeft), nullptr, false);
    pair(label("losDistance", false, QStringLiteral("LOS: 0.000 ") + unit, Qt::AlignLeft),
         label("routeDistance", false, QStringLiteral("Route: 0.000 ") + unit, Qt::AlignRight), false);
    grid->addLayout(lines, 0, 1);

    // Giving the list as parent appends the item at once.
    auto *item = new QListWidgetItem(ui->tagsListWidget);
    // The list doesn't take a row's height from its widget, so the hint must carry it. It is
    // computed after all labels are in the layout, as the container's own size hint depends on
    // them.
    item->setSizeHint(QSize(0, qMax(kGeotagRowHeight, container->sizeHint().height())));
    item->setData(Qt::UserRole, QString::asprintf("%03d", slot));
    ui->tagsListWidget->setItemWidget(item, container);

    Geotag &g = geotags[slot];
    g.id = slot + 1;
    g.title = title;
    g.block = block;
    g.movieFile = movieFile;
    g.duration = duration;
    g.positionMs = positionMs;
    g.dateTime = dateTime;
    g.speed = float(speed);
    g.lat = lat;
    g.lon = lon;
    g.alt = alt;
    g.hasAlt = hasAlt;
    g.pointBlock = pointBlock;
    g.pointIndex = pointIndex;
    g.available = available;

    // The marker carries the same number as the row, slot plus one, so the two can be matched by
    // eye.
    map_add_marker(QString::number(slot + 1), title, available, lat, lon);
    // The row and the slot are already complete with the proposed title, so cancelling the
    // question keeps the tag under that title. The change is recorded before asking, and thus
    // counts even then. Rebuilds pass false, which keeps them from asking and from marking
    // anything as changed.
    if (isNew) {
        mark_geotags_changed();
        const QString entered = ask_title(title);
        if (!entered.isEmpty()) {
            g.title = entered;
            eventName->setText(entered);
        }
    }
    return true;
}

// The rows carry their slots in button names, item data and visible numbers, so after the table's
// order or length changed they are all made anew instead of being adjusted.
void controlCenterDialog::rebuild_geotag_list()
{
    ui->tagsListWidget->clear();
    const int n = qBound(0, nGeotags, kMaxGeotags);
    for (int i = 0; i < n; ++i) {
        // A copy: the call rewrites the slot it reads from.
        const Geotag g = geotags[i];
        add_geotag_row(i, g.title, g.block, g.movieFile, g.dateTime, g.positionMs, g.hasAlt, g.pointBlock,
                       g.pointIndex, false, g.duration, g.lat, g.lon, g.alt, double(g.speed));
    }
    update_geotag_count();
}

void controlCenterDialog::update_geotag_count()
{
    ui->numTags->setText(geotag_count_text(nGeotags));
}

void controlCenterDialog::update_geotag_distances(bool threeD, int block, int point, double latitude,
                                                  double longitude, double altitude)
{
    // Table and list can differ in length for a while: delete_tag_slot changes the table at once
    // but the rows only in a later rebuild. The smallest of the three numbers keeps both the row
    // and the slot lookup in range.
    const int n = qMin(qMin(nGeotags, kMaxGeotags), ui->tagsListWidget->count());
    for (int i = 0; i < n; ++i) {
        QWidget *row = ui->tagsListWidget->itemWidget(ui->tagsListWidget->item(i));
        if (!row)
            continue;
        const Geotag &g = geotags[i];
        // A tag without a known altitude (an imported one whose video is not loaded) is
        // measured on the ground only.
        const double los = line_of_sight_km(latitude, longitude, g.lat, g.lon, threeD && g.hasAlt, altitude, g.alt);
        const double route = route_distance(block, point, g.pointBlock, g.pointIndex);
        if (auto *l = row->findChild<QLabel *>(QStringLiteral("losDistance")))
            l->setText(geotag_distance_text(QStringLiteral("LOS"), los, config.speedFactor, config.outUnits));
        if (auto *l = row->findChild<QLabel *>(QStringLiteral("routeDistance")))
            l->setText(geotag_distance_text(QStringLiteral("Route"), route, config.speedFactor, config.outUnits));
    }
}

void controlCenterDialog::tag_double_clicked_slot(QListWidgetItem *item)
{
    // A null item becomes an empty string, which geotag_slot turns into -1.
    const int slot = geotag_slot(item ? item->data(Qt::UserRole).toString() : QString());
    if (slot < 0)
        return;
    const Geotag &g = geotags[slot];
    // Two things must hold before the jump: the tag's block is a loaded one, and that block is in
    // the play order. The range is tested first so that no stale or -1 block is looked up.
    const int m = g.block >= 0 && g.block < nBlocks ? mBlock_index_of(g.block) : -1;
    if (m == -1) {
        // For a loaded block the block's main file is named. The tag's own file can be a different
        // one, since relink_geotags also accepts a match with movieFile2.
        const QFileInfo file = g.block >= 0 && g.block < nBlocks ? blocks[g.block].movieFile : g.movieFile;
        play_sound(boingSoundName);
        warn_plain(this,
                   QStringLiteral("To see this Geotag, please enable %1 in the Videos tab").arg(file.fileName()));
        return;
    }
    currentMBlock = m;
    // The stored position is divided by the time-lapse factor to get the position in the video:
    // 60000 ms at a factor of 30 goes to 2000 ms. The qMax keeps a factor of 0 from dividing by
    // zero.
    goto_video_position(g.block, g.positionMs / qMax(1, blocks[g.block].timeLapseFactor));
}

void controlCenterDialog::tag_settings_slot()
{
    // sender() is null when the method is called directly instead of by a button's signal; the
    // name is then empty and nothing happens.
    const int slot = geotag_slot(sender() ? sender()->objectName() : QString());
    if (slot < 0)
        return;
    const QString entered = ask_title(geotags[slot].title);
    if (entered.isEmpty())
        return;
    // Only the title label is changed, in place. A rebuild here would delete the very button whose
    // click is still being handled.
    geotags[slot].title = entered;
    mark_geotags_changed();
    if (QListWidgetItem *item = ui->tagsListWidget->item(slot))
        if (QWidget *row = ui->tagsListWidget->itemWidget(item))
            if (auto *l = row->findChild<QLabel *>(QStringLiteral("eventName")))
                l->setText(entered);
}

void controlCenterDialog::delete_tag_slot()
{
    const int slot = geotag_slot(sender() ? sender()->objectName() : QString());
    if (slot < 0)
        return;
    remove_geotag(slot);
    // The rebuild waits for the event loop, so the row is hidden at once to make the deletion
    // visible.
    if (QListWidgetItem *item = ui->tagsListWidget->item(slot))
        item->setHidden(true);
    // The button that called us belongs to a row that the rebuild deletes.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // The list comes first because it refills the slots and renumbers the rows; the main
            // window and the map are refreshed from the finished table. As this is the context
            // object, the queued call is dropped if the dialog is destroyed before it runs.
            rebuild_geotag_list();
            refresh_main_window();
            map_show_geotags();
        },
        Qt::QueuedConnection);
}

void controlCenterDialog::clear_tags_slot()
{
    // The load is tested first, so no question appears while one runs.
    if (load_in_progress() || !confirm_discarding_geotags(this))
        return;
    clear_geotag_rows();
}

void controlCenterDialog::clear_geotag_rows()
{
    ui->tagsListWidget->clear();
    clear_geotags();
    update_geotag_count();
    // Called after the table was emptied, since the map is to show the new state.
    map_show_geotags();
}

bool controlCenterDialog::confirm_discarding_geotags(QWidget *parent)
{
    // With nothing unexported the answer is yes without a box, so callers can ask before every
    // discard.
    const int n = unexported_geotag_count();
    if (n == 0)
        return true;
    QMessageBox box(QMessageBox::Warning, appTitle, unexported_geotags_text(n), QMessageBox::NoButton, parent);
    QPushButton *exportButton = box.addButton(tr("Export..."), QMessageBox::AcceptRole);
    QPushButton *discardButton = box.addButton(tr("Discard"), QMessageBox::DestructiveRole);
    QPushButton *cancelButton = box.addButton(tr("Cancel"), QMessageBox::RejectRole);
    // Enter leads to the export and Escape to Cancel, so neither key alone throws tags away.
    box.setDefaultButton(exportButton);
    box.setEscapeButton(cancelButton);
    // The buttons are custom ones, for which the value exec() returns has no defined meaning. The
    // choice is therefore read from clickedButton().
    box.exec();
    if (box.clickedButton() == discardButton) {
        // Asked once: what follows (the load, the quit) throws them away.
        mark_geotags_kept();
        return true;
    }
    // A box closed any other way keeps the geotags.
    return box.clickedButton() == exportButton && export_geotags(parent);
}

// Changes the table only. The rows' colours depend on the block too, so a rebuild has to follow
// for them to show the new links.
void controlCenterDialog::relink_geotags()
{
    for (int i = 0; i < nGeotags && i < kMaxGeotags; ++i) {
        Geotag &g = geotags[i];
        // Reset before the search, so a tag whose video is no longer loaded ends at -1 instead of
        // keeping an index into an earlier set of blocks.
        g.block = -1;
        // The first matching block wins. A block's second file is compared only when it has a
        // path, so that a missing second file can't match a tag whose file is empty too.
        for (int j = 0; j < nBlocks && j < kMaxBlocks; ++j)
            if (blocks[j].movieFile == g.movieFile
                || (!blocks[j].movieFile2.filePath().isEmpty() && blocks[j].movieFile2 == g.movieFile)) {
                g.block = j;
                break;
            }
        // Runs after the search because the track point is looked for in the block just found; it
        // is also called when there is none, with block at -1.
        locate_geotag_point(&g, config.clockBias, config.timeOffset);
    }
}

bool controlCenterDialog::write_geotag_file(const QString &path)
{
    // QSaveFile writes to a temporary file and replaces the target only in commit(), so a failed
    // export leaves an existing file intact.
    QSaveFile file(path);
    const QByteArray text = geotag_file_text(geotags, qBound(0, nGeotags, kMaxGeotags), config.outUnits,
                                             config.speedFactor);
    // The order matters: commit() is reached only when the file opened and every byte was taken. A
    // short write or -1 both differ from the size and count as failures.
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit()) {
        warn_plain(this,
                   QStringLiteral("File error. Could not write to: %1").arg(QFileInfo(path).absoluteFilePath()));
        return false;
    }
    // Reached only after the commit, so after a failed write the tags still count as unexported.
    mark_geotags_kept();
    return true;
}

void controlCenterDialog::export_slot()
{
    export_geotags(this);
}

bool controlCenterDialog::export_geotags(QWidget *parent)
{
    // The default folder below is read from the first tag, so at least one must exist.
    if (nGeotags <= 0)
        return false;
    // The first export of a run starts beside the first tag's video, later ones where the last
    // export went.
    if (exportFolder.isEmpty())
        exportFolder = geotags[0].movieFile.absolutePath();
    const QString kind = exportKindNames.value(exportKindNames.indexOf(QStringLiteral("TXT")));
    const QString extension = QStringLiteral(".text");
    QString name = QFileDialog::getSaveFileName(parent, tr("Export %1").arg(kind),
                                                QStringLiteral("%1/%2%3").arg(exportFolder, "geotags", extension),
                                                tr("%1 Text Files (*%2)").arg(kind, extension));
    if (name.isEmpty())
        return false;
    // The save dialog asked about the name as typed; a name the extension changed is asked
    // about here.
    if (!name.contains(extension)) {
        name += extension;
        if (!confirm_replacing(parent, {name}))
            return false;
    }
    exportFolder = QFileInfo(name).absolutePath();
    if (!write_geotag_file(name))
        return false;
    const QString path = QFileInfo(name).absoluteFilePath();
    QMessageBox box(QMessageBox::Information, appTitle, tr("Export Complete! Reveal in %2?").arg(fileManagerName),
                    QMessageBox::Yes | QMessageBox::No, parent);
    // The answer doesn't affect the result: the file is written by now, and
    // confirm_discarding_geotags only needs to know that.
    if (box.exec() == QMessageBox::Yes)
        reveal_in_finder(path);
    return true;
}

// Milliseconds. With 0 the dialog appears as soon as progress is first set.
int controlCenterDialog::importProgressDelayMs = 1000;

bool controlCenterDialog::read_geotag_file(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        warn_plain(this, tr("Could not read the geotag file: %1").arg(QFileInfo(path).absoluteFilePath()));
        return false;
    }
    // Stays empty when no video is loaded.
    const QString videoFolder = nBlocks > 0 ? blocks[0].movieFile.absolutePath() : QString();
    // Read into a table of its own first: the current geotags stay until the file was read.
    static Geotag read[kMaxGeotags];
    // A large file chosen by mistake takes a while: past a second the reading shows its
    // progress, and Cancel leaves the geotags as they were.
    const qint64 size = qMax<qint64>(1, file.size());
    QProgressDialog progress(tr("Reading the geotag file..."), tr("Cancel"), 0, kImportProgressSteps, this);
    progress.setWindowModality(Qt::ApplicationModal);
    progress.setMinimumDuration(importProgressDelayMs);
    // Otherwise the dialog would reset and hide itself on reaching the last step, while lines may
    // still be read. It is closed explicitly after the reading instead.
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    progress.setValue(0);
    // The leading :: picks the free function; without it the name would mean this method.
    const GeotagFileRead result = ::read_geotag_file(
        &file, videoFolder, read, kMaxGeotags, [&progress, size](qint64 position) {
            // Scales the position to the steps: 5 MB of 20 MB gives 250. The position is capped at
            // the size, which is at least 1, so an empty file doesn't divide by zero. For a modal
            // dialog setValue also processes events, which lets a click on Cancel arrive before
            // the next line asks for it.
            progress.setValue(int(qMin(position, size) * kImportProgressSteps / size));
            return !progress.wasCanceled();
        });
    progress.close();
    // The reader's own result is tested, not wasCanceled(), because closing a progress dialog can
    // itself count as cancelling it.
    if (result.cancelled)
        return false;
    // Has to come before the copying, as it empties the table being filled.
    clear_geotag_rows();
    for (int i = 0; i < result.count; ++i)
        geotags[i] = read[i];
    // Set before relinking and rebuilding, since both loop up to this count.
    nGeotags = result.count;
    // The table now is what the file holds.
    mark_geotags_kept();
    // Skipped lines and missing videos only bring a warning; the tags that were read are still
    // taken over.
    if (result.skipped > 0)
        warn_plain(this, result.skipped == 1
                             ? QStringLiteral("1 line of the geotag file could not be read and was skipped.")
                             : QStringLiteral("%1 lines of the geotag file could not be read and were skipped.")
                                   .arg(result.skipped));
    if (!result.lastMissingVideo.isEmpty())
        warn_plain(this, QStringLiteral("One or more videos referenced in the geotag file was not found. Be sure "
                                        "that the geotag file is in the same location as the movie files. Here is "
                                        "the path expected path for one of the videos: ")
                             + result.lastMissingVideo);
    // Linking comes before the rows are built, because each row takes its colour and availability
    // from the block found here.
    relink_geotags();
    rebuild_geotag_list();
    return true;
}

void controlCenterDialog::import_slot()
{
    if (load_in_progress())
        return;
    QString folder;
    {
        // The braces end the settings object's life before the file dialog opens. Without a stored
        // folder the current directory is used.
        const std::unique_ptr<QSettings> settings = open_settings();
        folder = settings->value(QLatin1String(kMovieDirectoryKey), QDir::currentPath()).toString();
    }
    const QString name = QFileDialog::getOpenFileName(this, tr("Select GeoTag File to Open"), folder,
                                                      tr("GeoTags (*%1)").arg(QStringLiteral(".text")));
    // An empty name means the dialog was cancelled.
    if (!name.isEmpty())
        read_geotag_file(name);
}
