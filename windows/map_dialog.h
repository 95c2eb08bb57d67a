#pragma once
// The map window: the route of the loaded videos in speed colours, their start markers, the
// geotags and the vehicle's position on a web map page. The window never draws: it hands the
// page scripts (map_scripts.h) and the page calls back through the web channel, on which the
// window is published as "mapDialog".

#include "my_dialog.h"

#include <QPointer>
#include <QStringList>

class QAuthenticator;
class QResizeEvent;
class QUrl;
class QWebChannel;
class QWebEngineView;
class Ui_mapDialog;

// Deletes the web view of every map window. Runs before the application ends (the main
// window's destruction, the end of the event loop): the web engine crashes when a page
// outlives the application object.
void release_map_pages();

class mapDialog : public myDialog
{
    Q_OBJECT

public:
    explicit mapDialog(QWidget *parent = nullptr);
    ~mapDialog() override;

    // Points the web view at the page of mapType (or at a short page asking for the
    // provider's key) and takes the provider's style scripts.
    void load_map_page();
    // The whole route again, shown.
    void draw_route_polylines();
    // One start marker at the first point of every enabled video, shown by the Markers box.
    void add_start_markers();
    void create_position_marker(double latitude, double longitude);
    void recreate_position_marker();
    // Per playback tick: the vehicle's position, speed in the display unit and heading.
    void update_map_position(double latitude, double longitude, double speed, double bearing);
    // One numbered marker per geotag.
    void show_geotags();
    // A numbered geotag marker, blue when the video is available, grey otherwise.
    void add_poi_marker(const QString &label, const QString &tooltip, bool available, double latitude,
                        double longitude);
    // The least width at which the window shows its controls, and its least height with them.
    int controls_min_width() const { return controlsMinWidth; }
    int controls_min_height() const { return controlsMinHeight; }
    // The least height at a width: with the controls where they show, without them elsewhere.
    int least_height_at(int clientWidth) const;
    // The next position update pans the map.
    void request_recenter();
    // After a successful load: route, start markers, a recentre, then the Route and Markers
    // boxes applied.
    void show_route();

    void js_show_polylines();
    void js_clear_polylines();
    void js_show_markers();
    void js_clear_markers();
    void js_delete_pois();

    // The last position shown.
    double last_latitude() const { return lastLat; }
    double last_longitude() const { return lastLon; }

public slots:
    void proxyAuthenticationRequired(const QUrl &requestUrl, QAuthenticator *auth, const QString &proxyHost);
    void finishLoading(bool ok);
    void add_js_object_slot();
    void google_slot();
    void mapquest_slot();
    void osm_slot();
    void toggle_route_slot();
    void toggle_markers_slot();
    void toggle_follow_slot();
    void map_style_combo_slot(int index);
    // Click-To-Go: the page reports a click at this position.
    void map_click_slot(double latClick, double lonClick);
    void click_to_go_slot();
    void north_up_slot();
    void export_to_google_map_slot();
    void about_to_quit_slot();

signals:
    // Every script handed to the page, in order (for whoever watches the protocol).
    void script_sent(const QString &script);

protected:
    // Moves the other windows along while the sync lock is on.
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    // Does not use its argument: the main window calls it with none at exit.
    void closeEvent(QCloseEvent *event) override;

private:
    static QStringList mapStyleNames();
    void run_script(const QString &script);
    void run_scripts(const QStringList &scripts);
    void switch_provider(int mapType);
    // The controls shown when the window is wider than they need, and the title that says so.
    void show_controls_for_width();
    // The key notice follows the provider choice in and out of view.
    void update_key_needed_text();

    Ui_mapDialog *ui;
    QStringList styleSnippets{QString(), QString(), QString(), QString()};
    int controlsMinWidth = 0;
    int controlsMinHeight = 0;
    int bareMinHeight = 0;
    double lastLat = 0.0;
    double lastLon = 0.0;
    bool follow = true;
    bool recentrePending = true;
    // A position was shown in this run: lastLat and lastLon hold the vehicle's.
    bool positionShown = false;
    // The provider whose missing key the page names in place of its map; empty while a map shows.
    QString keyNeededProvider;
    QPointer<QWebChannel> channel;
    // Published to the page as "mapDialog": the click callback only.
    QObject *channelObject = nullptr;
    // The form's web view; null once the page was released at exit.
    QPointer<QWebEngineView> view;
};
