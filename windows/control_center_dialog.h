#pragma once
// The control center: the loaded videos with their enable boxes, the trips they form, and
// the geotags. Every enable or disable ends in one of the play-order rebuilds
// (player/playlists.h); the geotag table is app/geotags.h.

#include "my_dialog.h"
#include "shared_tables.h"

#include <QDateTime>
#include <QFileInfo>
#include <QString>

class QCheckBox;
class QEvent;
class QFrame;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class Ui_controlCenterDialog;

class controlCenterDialog : public myDialog
{
    Q_OBJECT

public:
    explicit controlCenterDialog(QWidget *parent = nullptr);
    ~controlCenterDialog() override;

    // Enables or disables the buttons that need loaded videos, all together.
    void set_controls_disabled(bool disabled);
    // Marks the video's row, giving the previously marked row its normal look again.
    void highlight_movie_row(int row);
    void build_video_list();
    // Groups the videos into trips; each row of tripsListWidget carries, as Qt::UserRole
    // data, the texts of its first video, its video count and its duration in seconds.
    void build_trip_list();
    void show_trips_tab();
    // What every successful load needs here, once the global statistics are computed: both
    // lists rebuilt, the geotags cleared and the buttons enabled.
    void refresh_after_load();

    QListWidget *tripsListWidget = nullptr;

    // Geotags.
    // Stores a geotag in the slot and appends its row; with isNew the user may retitle it.
    // False, with a warning, when the table is full.
    bool add_geotag_row(int slot, const QString &title, int block, const QFileInfo &movieFile,
                        const QDateTime &dateTime, qint64 positionMs, bool hasAlt, int pointBlock, int pointIndex,
                        bool isNew, float duration, double lat, double lon, double alt, double speed);
    void rebuild_geotag_list();
    void update_geotag_count();
    // Per playback tick: distances from the position to every geotag; block and point -1
    // (kNoSample) when no sample was found.
    void update_geotag_distances(bool threeD, int block, int point, double latitude, double longitude,
                                 double altitude);
    // Points every geotag at the loaded block of its video (-1 when none) and at that
    // block's track point of its moment.
    void relink_geotags();
    // Writes the geotag file; false when it could not be written (the user was told).
    bool write_geotag_file(const QString &path);
    // Before geotags that changed since they were last written to or read from a file are
    // thrown away (a new load, Clear All, quitting): asks, over parent, whether to export
    // them first. True when the caller may go on: nothing to lose, the user chose Discard, or
    // chose Export... and the file was written. False (Cancel, or the export did not happen)
    // leaves everything as it was.
    bool confirm_discarding_geotags(QWidget *parent);
    // Replaces the table with the geotags of the file; false, table unchanged, when the
    // file cannot be read or the user cancelled its reading.
    bool read_geotag_file(const QString &path);
    // How long the reading of a geotag file runs before its progress (and Cancel) shows.
    static int importProgressDelayMs;

    Ui_controlCenterDialog *form() const { return ui; }

    // The least client height at which, clientWidth pixels wide, the window shows its
    // welcome row whole (without scrolling), laid out in the running fonts; with videos
    // listed, the window's least height. The window takes clientWidth as its width.
    int client_height_showing_welcome(int clientWidth);

public slots:
    void invert_clicked_slot();
    void hide_show_clicked_slot();
    void active_check_box_slot();
    void hide_trip_slot();
    void enable_all_slot();
    void movie_item_double_clicked_slot(QListWidgetItem *item);
    void trips_item_double_clicked_slot(QListWidgetItem *item);
    void tag_double_clicked_slot(QListWidgetItem *item);
    void delete_tag_slot();
    void tag_settings_slot();
    void clear_tags_slot();
    void export_slot();
    void import_slot();

protected:
    // Moves the other windows along while the sync lock is on.
    void moveEvent(QMoveEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void add_intro_row();
    // The intro row as tall as its text at the list's present width.
    void fit_intro_row();
    // A video's row is an item of the list; its widgets are made when the row is first seen
    // (scrolled into view) or touched, since a dozen widgets for each of 1200 videos took
    // seconds to make, lay out and show.
    void add_video_row(int block, int height);
    void build_video_row(int block);
    void build_visible_video_rows();
    void add_trip_row(int k, qint64 seconds, int count, int first, double distance, int gap);
    void colour_trip_rows(double shortest, double longest);
    void update_video_totals();
    void unhide_all_rows();
    void enable_videos(int first, int count);
    void disable_videos(int first, int count);
    // Moves the top-speed flag after the play order changed: off before, on after.
    void clear_top_speed_flag();
    void set_top_speed_flag();
    void set_video_frame_colour(int block);
    // The row's frame; a video row not made yet is made now.
    QFrame *row_frame(QListWidget *list, int row);
    // The row's frame when its widgets exist, else nullptr.
    QFrame *built_row_frame(QListWidget *list, int row) const;
    QString ask_title(const QString &title);
    // The export's dialogs over parent; true when the file was written.
    bool export_geotags(QWidget *parent);
    // Empties the table and its rows, without a question (a load, an import).
    void clear_geotag_rows();

    Ui_controlCenterDialog *ui = nullptr;
    QCheckBox *checkBoxes[kMaxBlocks] = {};
    QPushButton *tripButtons[kMaxBlocks] = {};
    int highlightedRow = 0;
    bool rowsHidden = false;
    bool videosListed = false; // the intro row has gone
    QString exportFolder;      // the folder of the last geotag file written this run

    const QString oddRowStyle = QStringLiteral("background-color: rgb(203, 220, 255);");
    const QString evenRowStyle = QStringLiteral("background-color: rgb(230, 236, 255);");
    const QString introStyle = QStringLiteral("background-color: rgb(223, 247, 255);");
    const QString tagOddStyle = QStringLiteral("background-color: rgb(213, 237, 255);");
    const QString disabledStyle = QStringLiteral("background-color: rgb(200, 200, 200);");
    const QString highlightStyle = QStringLiteral("background-color: rgb(140, 235, 140);");
    const QString labelStyle = QStringLiteral("color: rgb(5, 5, 5)");
    const QString bandStyles[6] = {
        QStringLiteral("background-color: rgb(186, 255, 186);"),
        QStringLiteral("background-color: rgb(224, 255, 186);"),
        QStringLiteral("background-color: rgb(255, 254, 186);"),
        QStringLiteral("background-color: rgb(255, 234, 186);"),
        QStringLiteral("background-color: rgb(255, 210, 186);"),
        QStringLiteral("background-color: rgb(255, 186, 194);"),
    };
};
