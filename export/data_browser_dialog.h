#pragma once
// The Data Browser: the loaded track as CSV, GPX, KML and GeoJSON text for the current
// video, the enabled videos, the current trip or all videos, to copy or to save. Each view
// is written only when it is shown and its text no longer matches the selection.

#include "my_dialog.h"
#include "track_selection.h"

#include <QString>

#include <functional>

class TextOut;
class Ui_dataBrowserDialog;

class dataBrowserDialog : public myDialog
{
    Q_OBJECT

public:
    explicit dataBrowserDialog(QWidget *parent = nullptr);
    ~dataBrowserDialog() override;

    void regenerate(SelectionMode newMode);
    void make_csv(int first, int last, int current, SelectionMode selectionMode, int nameWidth);
    void make_gpx(int first, int last, int current, SelectionMode selectionMode);
    void make_kml(int first, int last, int current, SelectionMode selectionMode);
    void make_geojson(int first, int last, int current, SelectionMode selectionMode);
    // The per-video GPX files beside the GPX file saved at combinedPath; false after a file
    // that could not be written (the user has been told).
    bool export_gpx_per_video(const QString &folder, const QString &combinedPath = QString());
    // The videos that the selection mode covers, worked out from the play order and the
    // control center's trips.
    TrackSelection selection_for(SelectionMode selectionMode) const;

    // The user's answers, normally asked in standard dialogs; replaced in tests.
    struct Prompts {
        std::function<QString(const QString &caption, const QString &path, const QString &filter)> savePath;
        std::function<bool(const QString &text)> askYesNo;
        std::function<void(const QString &text)> warn;
        std::function<void(const QString &path)> reveal;
    };
    Prompts prompts;

    Ui_dataBrowserDialog *ui = nullptr;
    SelectionMode mode = currentVideo;
    bool csvUpToDate = false;
    bool gpxUpToDate = false;
    bool kmlUpToDate = false;
    bool geoJsonUpToDate = false;
    bool gpxVersion1 = false;

public slots:
    void tab_changed_slot(int index);
    void gpx10_clicked_slot();
    void gpx11_clicked_slot();
    void enabledVideos_button_clicked_slot();
    void currentVideo_button_clicked_slot();
    void tripVideos_button_clicked_slot();
    void allVideos_button_clicked_slot();
    void copy_button_clicked_slot();
    void close_button_clicked_slot();
    void save_button_clicked_slot();

private:
    void select_mode(SelectionMode newMode);
    // The videos that get a GPX file of their own.
    TrackSelection per_video_selection() const;
    void store_gpx_version(bool version1);
    int csv_name_width_for(const TrackSelection &s) const;
    // The info line, with a note when the view shows only the beginning of its text.
    void update_info_line();
    // Shows the beginning of the text that write makes in the tab's view.
    void show_preview(int tab, const std::function<void(TextOut &)> &write);
    // The whole text of a tab for the present selection (the CSV with or without column
    // marks), as copied and saved.
    void write_tab_text(TextOut &out, int tab, bool columnMarks) const;

    // The selection each view was written from: copy and save give the view's videos.
    TrackSelection viewSelection[4];
    bool viewCut[4] = {false, false, false, false};
    int viewLines[4] = {0, 0, 0, 0};
};
