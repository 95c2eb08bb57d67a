#pragma once
// The graph window: speed, distance, bearing, G-forces, altitude, HDOP and satellites over
// all enabled videos, with the playback cursor, click-to-go and the audio-event controls.
// The arithmetic is in graph_math.h; this class only draws and reacts.

#include "my_dialog.h"
#include "static_tables.h"

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QPen>
#include <QStringList>

class QGraphicsItem;
class QGraphicsScene;
class QGraphicsView;
class QGroupBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QToolButton;

// What is drawn of one graph kind.
struct GraphAxis {
    QGraphicsScene *scene = nullptr;
    QGraphicsView *view = nullptr;
    double plotLeft = 60.0;
    double plotTop = 40.0;
    double plotWidth = 0.0;
    double plotHeight = 0.0;
    double yMin = 0.0;
    double yMax = 0.0;
    int xTicks = 4;
    int yTicks = 4;
    double xScale = 0.0;
    double yScale = 0.0;
    // The scene was replaced since the last cursor: its cursor items went with the old one.
    bool needsRedraw = true;
    QPushButton *autoscaleButton = nullptr;
};

class graphDialog : public myDialog
{
    Q_OBJECT

public:
    explicit graphDialog(QWidget *parent = nullptr);

    // Enables or disables the audio-event controls together.
    void set_audio_controls_disabled(bool disabled);
    // Keeps only the optional tabs whose data the current video has.
    void set_graph_tabs(bool hasAlt, bool hasHdop, bool hasSats, bool hasGforce);
    void set_current_tab(int index);
    // GraphKind of the current tab; -1 when its text names none.
    int current_graph_kind() const;

    // Graph kinds 0..6: speed, distance, bearing, G-forces, altitude, HDOP, satellites.
    void clear_graph(int kind);
    void draw_graph_frame(int kind, int ticks, double minimum, double maximum);
    void draw_graph_curve(int kind);
    void redraw_speed_graph();

    // Per playback tick, once per graph kind; block and point -1 (kNoSample) when no sample
    // was found: no point is marked then.
    void update_graph_cursor(int kind, int block, int point, const QDateTime &displayedTime, int satellites,
                             double altitude, double distance, double bearing, double speed, float hdop, float gX,
                             float gY, float gZ);

    // The count on the find button; -1: not searched yet.
    void set_audio_events_label(int count);
    void show_audio_group();

    const GraphAxis &axis(int kind) const { return axes[kind]; }
    // The markers of the last curve drawing (owned by the scene).
    const QList<QGraphicsItem *> &audio_markers() const { return audioMarkers; }

    QTabWidget *tabWidget = nullptr;
    QGroupBox *audioGroup = nullptr;
    QLabel *audioEventsLabel = nullptr;
    QPushButton *findAudioEventsBtn = nullptr;
    QSpinBox *thresholdSpinBox = nullptr;
    QToolButton *prevPeakBtn = nullptr;
    QToolButton *nextPeakBtn = nullptr;
    QToolButton *showHideBtn = nullptr;

public slots:
    void tabChanged(int index);
    void autoscale_slot();
    void threshold_value_changed_slot(int threshold);
    void prev_peak_slot();
    void next_peak_slot();
    void show_hide_audio_slot();
    void find_audio_events_slot();

protected:
    // Moves the other windows along while the sync lock is on.
    void moveEvent(QMoveEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void build_form();
    void build_audio_group(QWidget *speedTab);
    // Frame and curve of the kind from its configured axis, then a refresh of the cursor.
    void redraw_current_graph();
    // After a key or autoscale: the drawn axis back into the settings, drawn again, saved.
    void store_and_redraw(int kind);
    void draw_value_curve(int kind, double top);
    void draw_gforce_curves();
    void draw_audio_markers(int kind);
    void remove_cursor_items(int kind);
    // A click at a position of the kind's scene.
    void click_to_go(int kind, const QPointF &scenePos);
    void set_audio_group_visible(bool visible);
    QString y_axis_label(int kind) const;

    QStringList graphTabNames;
    QStringList graphTitles;
    QStringList graphYLabels;
    QStringList gforceTickLabels;
    QWidget *pages[kGraphKindCount] = {};
    GraphAxis axes[kGraphKindCount];
    QList<QGraphicsItem *> cursorItems[kGraphKindCount];
    QList<QGraphicsItem *> audioMarkers;
    int markersKind = -1; // the graph whose scene holds audioMarkers
    int labelGap = 3;
    int cursorIndex = 0;
    QDateTime cursorDateTime;
    QPen cursorPen;
    QPen gridPen;
    QPen highlightPen;
    QColor dotColor;
};

extern const char *const graphValueFormats[kGraphKindCount];
