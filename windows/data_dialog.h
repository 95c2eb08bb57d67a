#pragma once
// The dashboard: a speedometer whose needle glides to the speed, the vehicle turning with
// the heading on a compass, the weather at the shown place, a calendar, and read-outs of
// position, altitude, satellites and GPS accuracy. Fed by the main window's playback loop.

#include "my_dialog.h"

#include <QDateTime>
#include <QString>
#include <QTimer>

class FileDownloader;
class QGraphicsPixmapItem;
class QMouseEvent;
class QcGaugeWidget;
class QcLabelItem;
class QcNeedleItem;
struct NeedleEasingStep;
class Ui_dataDialogVert;

class dataDialog : public myDialog
{
    Q_OBJECT

public:
    // The client height of the horizontal layout: the window's least, its content's height.
    static constexpr int kHorizontalHeight = 194;

    explicit dataDialog(QWidget *parent = nullptr);
    ~dataDialog() override;

    // The next needle tick starts from the raw speed instead of gliding.
    void reset_needle();
    void show_vehicle();
    void set_fields_visible(bool hasAlt, bool hasHdop, bool hasSats);
    // The gauge rebuilt whole for the current maximum and speed unit.
    void setup_speedometer();
    // After a load: the automatic maximum follows the new fastest speed.
    void update_speed_range();

    // Ten times a second while playing: speed in display units, heading in degrees.
    void update_speed_heading(const QDateTime &playbackTime, float speed, double heading);
    // A moment shown at once (a jump, a refresh while paused): the needle and its number stand
    // at the speed and the vehicle at the heading without gliding.
    void show_speed_heading(const QDateTime &playbackTime, float speed, double heading);
    // Every full tick: distance in the display's large unit, altitude in metres.
    void update_position(const QDateTime &displayedTime, bool hasAlt, bool hasHdop, bool hasSats, int satellites,
                         double latitude, double longitude, float speed, double distance, double heading,
                         float hdop, double altitude);

    void clear_weather();
    void show_weather();

protected:
    // Moves the other windows along while the sync lock is on.
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

public slots:
    void swap_units_slot();
    void get_weather_slot();
    void load_file_slot();
    void previous_widget_slot();
    void next_widget_slot();
    void single_click_slot();

private:
    void layout_horizontal();
    // Lying, the content stands in the middle of a window higher than it.
    void place_horizontal_content();
    void fit_readouts();
    void fit_calendar();
    void fit_weather_page();
    void build_speedometer();
    void create_speedometer_items(float minValue, float maxValue, const QString &units, float needleValue,
                                  float distanceValue);
    void remove_gauge_items();
    void set_gps_accuracy(float hdop);
    void apply_needle_step(const NeedleEasingStep &step);
    void set_vehicle_image();
    void swap_units();
    bool in_speedometer_area(const QPoint &pos) const;
    bool in_compass_area(const QPoint &pos) const;
    void take_weather_reply(FileDownloader *reply);

    QGraphicsPixmapItem *vehicleItem = nullptr;
    Ui_dataDialogVert *ui;
    bool needleJump = false;
    QDateTime weatherDateTime;
    double weatherLat = 0.0;
    double weatherLon = 0.0;
    double weatherTemp;
    double weatherPrecip;
    double weatherWind;
    double weatherCloud;
    double weatherVisibility;
    QString weatherConditions;
    // The vehicle turns about (width + offset x, height + offset y) in scene units.
    qint32 vehicleWidth = 100;
    qint32 vehicleHeight = 100;
    qint32 vehicleOffsetX = -50;
    qint32 vehicleOffsetY = -50;
    qint32 vehicleImageIndex = 0;
    QTimer clickTimer;
    QPoint clickPos;
    // The release that ends a double click starts no single-click timer.
    bool doubleClickRelease = false;
    FileDownloader *downloader = nullptr;
    QcGaugeWidget *gauge = nullptr;
    QcNeedleItem *needle = nullptr;
    QcLabelItem *distanceLabel = nullptr;
    QcLabelItem *unitsLabel = nullptr;
    QcLabelItem *needleLabel = nullptr;
};
