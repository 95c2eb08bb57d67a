/*
 * Shows recorded drive data as seven graphs, one per tab page, with a cursor that follows playback
 * and controls for audio events on the speed page. Drawing runs in a fixed order: draw_graph_frame
 * builds a new scene and stores range and plot geometry in axes[kind], draw_graph_curve derives
 * the scales from them and adds the curve and audio markers, and update_graph_cursor then lays the
 * cursor on top. Keys and the Autoscale button change the axis and go through store_and_redraw,
 * which saves the settings. Clicks in a plot and the peak buttons lead the other way, from a graph
 * position or an event to a video position.
 */
#include "graph_dialog.h"
#include "my_dialog.h"
#include "window_sync.h"
#include <QMoveEvent>

#include "audio_events.h"
#include "configuration.h"
#include "formatting.h"
#include "gps_points.h"
#include "graph_math.h"
#include "shared_tables.h"
#include "time_offset.h"
#include "video_selection.h"
#include "window_forwarders.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPainterPath>
#include <QPushButton>
#include <QSpacerItem>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

// Indexed by graph kind and used for both tick labels and the cursor text, so a change here shows
// in both. The G-force entry needs three doubles while the others take one; callers must branch on
// the kind before formatting.
const char *const graphValueFormats[kGraphKindCount] = {"%.0lf", "%.1lf", "%.0lf", "%+.3lf,%+.3lf,%+.3lf",
                                                        "%.0lf", "%.1lf", "%.0lf"};

namespace {

// Same order as the graph kinds, because build_form indexes this table and kTabNames with one loop
// counter.
const char *const kViewNames[kGraphKindCount] = {
    "speedDashCamGraphicsView", "distanceGraphicsView", "bearingGraphicsView", "gforcesGraphicsView",
    "altitudeGraphicsView",     "hdopGraphicsView",     "satsGraphicsView"};
const char *const kTabNames[kGraphKindCount] = {"speedDashCamTab", "distanceTab", "bearingTab", "gforcesTab",
                                                "altitudeTab",     "hdopTab",     "satsTab"};
const QString kBlackStyle = QStringLiteral("background-color: rgb(0, 0, 0);");
// "border: none" besides the transparent colours: without a border style the platform style
// paints its light button face under the transparent background.
const QString kToolButtonStyle = QStringLiteral(
    "gridline-color: rgba(255, 255, 255, 0);\nborder-color: rgba(255, 255, 255, 0);\n"
    "background-color: rgba(255, 255, 255, 0);\nborder: none;");

// Two-level display factor of altitudes: feet or metres.
double altitude_factor()
{
    // A unit setting other than 1 falls back to entry 0, so an unexpected value cannot index
    // outside the two entries.
    return altFactorTable[config.altUnits == 1 ? 1 : 0];
}

// Takes the recorded speed before the display factor is applied, so the colour bands do not move
// when the user changes units. Apostrophes are stripped because QColor parses a bare name or hex
// code: '#ff0000' in quotes would give an invalid colour.
QColor band_color(float speedKmh)
{
    QString text;
    speed_band_color(&text, speedKmh);
    return QColor(text.remove(QLatin1Char('\'')));
}

QFont point_font(int points)
{
    QFont f;
    f.setPointSize(points);
    return f;
}

// The plot (the view less its margins of 40 pixels above and below, which hold the title, the
// date and "No Data") is tall enough for the labels of five tick intervals (autoscale's
// count, one more than the default), one line of the scene's text each, not to overlap.
int minimum_view_height()
{
    // Must match the geometry in draw_graph_frame, where the plot starts at 40 and its height is
    // the view's less 80. With a font 16 pixels high the result is 80 + 5 * 16 = 160.
    constexpr int kVerticalMargins = 80;
    constexpr int kTickIntervals = 5;
    return kVerticalMargins + kTickIntervals * QFontMetrics(QApplication::font()).height();
}

// The scene owns the returned item. It starts at the scene's origin; callers measure its bounding
// rectangle first and then place it.
QGraphicsSimpleTextItem *add_text(QGraphicsScene *scene, const QString &text, const QColor &fill)
{
    QGraphicsSimpleTextItem *item = scene->addSimpleText(text);
    item->setBrush(fill);
    item->setPen(Qt::NoPen);
    return item;
}

} // namespace

graphDialog::graphDialog(QWidget *parent) : myDialog(parent)
{
    setObjectName(QStringLiteral("graphDialog"));
    setWindowTitle(tr("Graph"));

    // More than captions: current_graph_kind looks up the visible tab's text in this list to find
    // the graph kind. The translated texts must therefore differ from one another and keep the
    // order of the kinds.
    graphTabNames = QStringList{tr("Speed"),    tr("Distance"), tr("Bearing"),  tr("G-Forces"),
                                tr("Altitude"), tr("HDOP"),     tr("Sat Count")};
    graphTitles = QStringList{tr("Speed"),
                              tr("Distance"),
                              tr("Bearing"),
                              tr("G-Forces"),
                              tr("Altitude Above Sea Level"),
                              tr("Horizontal Dilution of Precision (GPS Accuracy)"),
                              tr("Number of Sats in View"),
                              QString()};
    graphYLabels = QStringList{tr("Speed"),    tr("Distance"), tr("Bearing"), tr("Relative G-Force"),
                               tr("Altitude"), tr("HDOP"),     tr("Count"),   QString()};
    // Indexed by tick number from the top. With six tick intervals, entries 1, 3 and 5 fall at
    // 1/6, 1/2 and 5/6 of the height, the middles of the three bands in which draw_gforce_curves
    // draws Z, Y and X.
    gforceTickLabels = QStringList{QString(), QStringLiteral("Z: "), QString(), QStringLiteral("Y: "),
                                   QString(), QStringLiteral("X: "), QString()};

    build_form();
    // Gives the views a usable size until the layout sets the real one. At 640 by 445 the plot is
    // 540 by 365; a view smaller than the margins would give a negative plot size.
    for (int k = 0; k < kGraphKindCount; ++k)
        axes[k].view->setGeometry(0, 0, 640, 445);

    cursorPen = QPen(Qt::red, 1, Qt::DashLine);
    gridPen = QPen(QColor(80, 80, 80), 1, Qt::DashLine);
    highlightPen = QPen(Qt::yellow, 1, Qt::SolidLine);
    dotColor = Qt::yellow;
    labelGap = 3;

    // Replaces the texts from build_form with the ones current_graph_kind searches for. Without
    // this step a tab such as "Sats In View" would match no entry and its graph would not be
    // drawn.
    for (int k = 0; k < kGraphKindCount; ++k)
        tabWidget->setTabText(tabWidget->indexOf(pages[k]), graphTabNames[k]);
    tabWidget->setCurrentIndex(0);
    for (int k = 0; k < kGraphKindCount; ++k)
        axes[k].view->show();
    audioGroup->setVisible(config.showAudioWidgets);
    // Lets pending layout work run first, since the drawing that follows reads the width and
    // height of the view.
    QCoreApplication::processEvents();
    redraw_current_graph();

    // Range and value are set before the signals are connected. Otherwise setting the initial
    // value could run threshold_value_changed_slot, which redraws and saves the settings.
    thresholdSpinBox->setRange(1, 10);
    thresholdSpinBox->setValue(qBound(1, int(config.threshold), 10));
    connect(thresholdSpinBox, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &graphDialog::threshold_value_changed_slot);
    connect(tabWidget, &QTabWidget::currentChanged, this, &graphDialog::tabChanged);
    connect(prevPeakBtn, &QToolButton::clicked, this, &graphDialog::prev_peak_slot);
    connect(nextPeakBtn, &QToolButton::clicked, this, &graphDialog::next_peak_slot);
    connect(showHideBtn, &QToolButton::clicked, this, &graphDialog::show_hide_audio_slot);
    connect(findAudioEventsBtn, &QPushButton::clicked, this, &graphDialog::find_audio_events_slot);
}

// Creates the widgets and fills pages[] and axes[].view, on which the other methods rely. It draws
// nothing; the constructor does that once the tab texts are in place.
void graphDialog::build_form()
{
    resize(580, 404);
    setStyleSheet(kBlackStyle);
    auto *grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout_7"));
    grid->setSpacing(6);
    grid->setContentsMargins(0, 10, 0, 0);

    tabWidget = new QTabWidget(this);
    tabWidget->setObjectName(QStringLiteral("tabWidget"));
    tabWidget->setFont(point_font(9));
    tabWidget->setAutoFillBackground(false);
    // A light text colour besides the black: on black tabs the platform's dark text would be
    // unreadable.
    tabWidget->setStyleSheet(
        QStringLiteral("background-color: rgb(0, 0, 0);\nborder-color: rgb(0, 0, 0);\ncolor: rgb(220, 220, 220);"));
    tabWidget->setTabPosition(QTabWidget::North);
    tabWidget->setTabShape(QTabWidget::Rounded);
    tabWidget->setElideMode(Qt::ElideNone);
    grid->addWidget(tabWidget, 0, 0);

    const QStringList formTexts{QStringLiteral("Speed"),       QStringLiteral("Distance"),
                                QStringLiteral("Bearing"),     QStringLiteral("G-Forces"),
                                QStringLiteral("Altitude"),    QStringLiteral("HDOP"),
                                QStringLiteral("Sats In View")};
    for (int k = 0; k < kGraphKindCount; ++k) {
        // Created without a parent because addTab hands it to the tab widget. Removing a tab later
        // does not delete the page, so pages[k] stays valid and set_graph_tabs can add it again.
        auto *page = new QWidget;
        page->setObjectName(QLatin1String(kTabNames[k]));
        auto *layout = new QGridLayout(page);
        auto *view = new QGraphicsView(page);
        view->setObjectName(QLatin1String(kViewNames[k]));
        // No frame: the scene is as large as the view, so nothing scrolls or shifts.
        view->setFrameShape(QFrame::NoFrame);
        view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // A graphics view receives its mouse events on the viewport, so the filter has to sit
        // there and not on the view itself.
        view->viewport()->installEventFilter(this);
        view->setMinimumHeight(minimum_view_height());
        layout->addWidget(view, 0, 0, 1, 3);
        if (k == GraphSpeed)
            build_audio_group(page);
        if (k == GraphSatellites)
            page->setStyleSheet(tabWidget->styleSheet());
        pages[k] = page;
        axes[k].view = view;
        tabWidget->addTab(page, formTexts[k]);
    }
    // At its smallest the window still holds a readable plot above the audio controls.
    // As wide as the audio row needs in the running fonts, so that no window size cuts it.
    setMinimumSize(qMax(300, minimumSizeHint().width()), qMax(194, minimumSizeHint().height()));
}

// Needs a page that already has its grid layout. The group goes into row 1 of that grid, below the
// view.
void graphDialog::build_audio_group(QWidget *speedTab)
{
    audioGroup = new QGroupBox(speedTab);
    audioGroup->setObjectName(QStringLiteral("audioGroup"));
    audioGroup->setMaximumSize(30000, 35);
    audioGroup->setFont(point_font(7));
    audioGroup->setStyleSheet(QStringLiteral("background-color: rgb(50, 50, 50);"));
    auto *grid = new QGridLayout(audioGroup);
    grid->setObjectName(QStringLiteral("gridLayout_5"));
    grid->setContentsMargins(0, 1, 0, 1);
    // This spacer and the one in column 5 stretch equally and keep the controls between them
    // centred; the Hide button stands outside them in column 6.
    grid->addItem(new QSpacerItem(40, 10, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 0);

    audioEventsLabel = new QLabel(audioGroup);
    audioEventsLabel->setObjectName(QStringLiteral("audioEventsLabel"));
    audioEventsLabel->setText(tr("<html><head/><body><p><span style=\" font-weight:600; font-style:italic; "
                                 "color:#cbeeff;\">Audio Event Detection</span></p></body></html>"));
    grid->addWidget(audioEventsLabel, 0, 1);

    findAudioEventsBtn = new QPushButton(audioGroup);
    findAudioEventsBtn->setObjectName(QStringLiteral("findAudioEventsBtn"));
    findAudioEventsBtn->setText(QStringLiteral("Find Audio Events"));
    findAudioEventsBtn->setToolTip(tr("Click to find audio events"));
    findAudioEventsBtn->setIcon(QIcon(QStringLiteral(":/icons/audio24_bright.png")));
    findAudioEventsBtn->setMaximumHeight(17);
    findAudioEventsBtn->setFont(point_font(9));
    findAudioEventsBtn->setStyleSheet(QStringLiteral("color: rgb(150, 150, 255);\n"));
    grid->addWidget(findAudioEventsBtn, 0, 2);

    thresholdSpinBox = new QSpinBox(audioGroup);
    thresholdSpinBox->setObjectName(QStringLiteral("thresholdSpinBox"));
    thresholdSpinBox->setRange(1, 10);
    thresholdSpinBox->setToolTip(tr("Increase or decrease audio event sensitivity"));
    thresholdSpinBox->setStyleSheet(QStringLiteral("color: rgb(255, 255, 255);"));
    grid->addWidget(thresholdSpinBox, 0, 3);

    // Common set-up of the three tool buttons. They become children of audioGroup, which must
    // exist before the first call.
    auto tool = [this](const char *name, const QString &text, const QString &tip, const char *icon) {
        auto *b = new QToolButton(audioGroup);
        b->setObjectName(QLatin1String(name));
        b->setText(text);
        b->setToolTip(tip);
        b->setIcon(QIcon(QLatin1String(icon)));
        b->setStyleSheet(kToolButtonStyle);
        return b;
    };
    auto *nextPrev = new QHBoxLayout;
    nextPrev->setObjectName(QStringLiteral("nextPrevLayout"));
    prevPeakBtn = tool("prevPeakBtn", QStringLiteral("<"), tr("Jump to previous audio event"),
                       ":/icons/left_arrow3.png");
    nextPeakBtn = tool("nextPeakBtn", QStringLiteral(">"), tr("Jump to next audio event"),
                       ":/icons/right_arrow3.png");
    for (QToolButton *b : {prevPeakBtn, nextPeakBtn}) {
        b->setMaximumSize(16, 20);
        b->setFont(point_font(8));
        nextPrev->addWidget(b);
    }
    grid->addLayout(nextPrev, 0, 4);
    grid->addItem(new QSpacerItem(40, 10, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 5);

    auto *vertical = new QVBoxLayout;
    vertical->setObjectName(QStringLiteral("verticalLayout"));
    showHideBtn = tool("showHideBtn", tr("Hide"),
                       tr("Use the Audio Event Detection toolbar button to show this window again."),
                       ":/icons/collapse_arrow_down1.png");
    showHideBtn->setMaximumSize(50, 14);
    vertical->addWidget(showHideBtn);
    grid->addLayout(vertical, 0, 6);

    // The cast is unchecked and relies on build_form having given the page a QGridLayout before
    // calling. The group spans the same three columns as the view above it.
    static_cast<QGridLayout *>(speedTab->layout())->addWidget(audioGroup, 1, 0, 1, 3);
}

// The Hide button is left out, so the panel can still be put away while the other controls are
// disabled.
void graphDialog::set_audio_controls_disabled(bool disabled)
{
    for (QWidget *w :
         std::initializer_list<QWidget *>{findAudioEventsBtn, nextPeakBtn, prevPeakBtn, thresholdSpinBox})
        w->setEnabled(!disabled);
}

// Rebuilds the optional tabs from a known state: the four pages are taken out and appended again
// in fixed order, which puts them at indexes 3 to 6 whatever was shown before. The pages without
// data are then removed. Speed, distance and bearing are not touched.
void graphDialog::set_graph_tabs(bool hasAlt, bool hasHdop, bool hasSats, bool hasGforce)
{
    const int before = tabWidget->count();
    const int current = tabWidget->currentIndex();
    QWidget *currentPage = tabWidget->currentWidget();
    {
        // One redraw at the end instead of one per page moved.
        const QSignalBlocker quiet(tabWidget);
        for (int k : {GraphGforce, GraphAltitude, GraphHdop, GraphSatellites}) {
            const int at = tabWidget->indexOf(pages[k]);
            if (at >= 0)
                tabWidget->removeTab(at);
            tabWidget->addTab(pages[k], graphTabNames[k]);
        }
        // Removal runs from the highest index down so that the lower ones stay correct. Were tab 3
        // removed first, altitude would move from 4 to 3 and removeTab(4) would hit the HDOP page.
        if (!hasSats)
            tabWidget->removeTab(6);
        if (!hasHdop)
            tabWidget->removeTab(5);
        if (!hasAlt)
            tabWidget->removeTab(4);
        if (!hasGforce)
            tabWidget->removeTab(3);
        // Taking out the current page moves the selection elsewhere. With the same number of tabs
        // as before, the old index is put back; with a different number it may mean another page,
        // so the selection is left as it fell.
        if (tabWidget->count() == before)
            tabWidget->setCurrentIndex(current);
    }
    // The tab widget's signals were blocked, so a change of page has to be reported by hand. If
    // the same page is still in front, its drawing is kept and no redraw is done.
    if (tabWidget->currentWidget() != currentPage)
        tabChanged(tabWidget->currentIndex());
}

// Takes a tab position, not a graph kind; the two differ once optional tabs are removed. A change
// of tab reaches tabChanged through the signal and redraws, while setting the current index again
// does nothing.
void graphDialog::set_current_tab(int index)
{
    tabWidget->setCurrentIndex(index);
}

// Goes by the tab text because tab positions shift when optional pages are missing: without the
// G-force page, Altitude is tab 3 but still entry 4 of graphTabNames. Returns -1 when no entry
// matches, and callers must check for that.
int graphDialog::current_graph_kind() const
{
    return graphTabNames.indexOf(tabWidget->tabText(tabWidget->currentIndex()));
}

// Empties the scene but keeps it, along with the range and geometry of the axis. Clearing a scene
// deletes its items, so the saved pointers to cursor items and markers have to be dropped at the
// same time.
void graphDialog::clear_graph(int kind)
{
    if (kind < 0 || kind >= kGraphKindCount)
        return;
    GraphAxis &a = axes[kind];
    if (a.scene)
        a.scene->clear();
    cursorItems[kind].clear();
    if (kind == markersKind)
        audioMarkers.clear();
    // Tells remove_cursor_items that the items it knew are gone and must not be deleted again.
    a.needsRedraw = true;
}

// Kinds without a unit, such as HDOP and the satellite count, get the bare label, and so does an
// empty unit name. Speed with the unit "km/h" gives "Speed (km/h)".
QString graphDialog::y_axis_label(int kind) const
{
    QString unit;
    switch (kind) {
    case GraphSpeed: unit = speedUnitNames.value(config.outUnits); break;
    case GraphDistance: unit = distUnitNames.value(config.outUnits); break;
    case GraphBearing: unit = tr("Degrees"); break;
    case GraphAltitude: unit = smallUnitNames.value(config.altUnits); break;
    default: break;
    }
    const QString suffix = unit.isEmpty() ? QString() : QStringLiteral(" (") + unit + QStringLiteral(")");
    // The two-argument form of arg fills both places in one pass, so a percent sign in a
    // translated label is not taken for a placeholder.
    return QStringLiteral("%1%2").arg(graphYLabels.value(kind), suffix);
}

// First half of a redraw. It discards the curve and cursor of this kind with the old scene and
// stores the values that draw_graph_curve, the cursor and click_to_go use, so it has to run before
// them.
void graphDialog::draw_graph_frame(int kind, int ticks, double minimum, double maximum)
{
    if (kind < 0 || kind >= kGraphKindCount)
        return;
    GraphAxis &a = axes[kind];
    QGraphicsScene *old = a.scene;
    // The old scene takes its items with it, so the pointers to them are dropped before it is
    // deleted below.
    a.needsRedraw = true;
    cursorItems[kind].clear();
    if (kind == markersKind)
        audioMarkers.clear();
    a.scene = new QGraphicsScene(this);
    // The view is switched to the new scene before the old one is deleted, so it is not left
    // without a scene in between.
    a.view->setScene(a.scene);
    delete old;

    const int W = a.view->width(), H = a.view->height();
    // With the scene rectangle equal to the view's size, one scene unit is one pixel and the
    // origins coincide. The fixed pixel distances below depend on this.
    a.scene->setSceneRect(0, 0, W, H);
    a.view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    a.view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    a.yMin = minimum;
    a.yMax = maximum;
    // A tick count of 0 from a damaged setting would divide by zero.
    a.yTicks = qMax(1, ticks);
    a.xTicks = 4;
    // Leaves 60 pixels on the left for tick labels and the rotated axis label, and 40 on the
    // right, which is the 100 taken off the width. Above and below it is 40 each, the 80 taken off
    // the height.
    a.plotLeft = 60;
    a.plotTop = 40;
    a.plotWidth = W - 100;
    a.plotHeight = H - 80;
    a.scene->setBackgroundBrush(Qt::black);

    const double left = a.plotLeft, top = a.plotTop, width = a.plotWidth, height = a.plotHeight;
    const double gap = labelGap;
    const QPen white(QBrush(Qt::white), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    a.scene->addRect(int(left), int(top), int(width), int(height), white, Qt::NoBrush);

    QGraphicsSimpleTextItem *title = add_text(a.scene, graphTitles.value(kind), QColor(255, 255, 255, 240));
    const QRectF titleRect = title->boundingRect();
    title->setPos(left + width / 2 - titleRect.width() / 2, top - titleRect.height() - 2 * gap);

    // The outer positions lie on the frame, so they get only short marks outside it. Inner ones
    // run as dashed grid lines through the whole plot, and the horizontal lines below follow the
    // same pattern.
    for (int i = 0; i <= a.xTicks; ++i) {
        const double x = left + width * i / a.xTicks;
        if (i == 0 || i == a.xTicks) {
            a.scene->addLine(x, top - gap, x, top, white);
            a.scene->addLine(x, top + height, x, top + height + gap, white);
        } else {
            a.scene->addLine(x, top - gap, x, top + height + gap, gridPen);
        }
    }
    // Counts from the top, so j = 0 carries the maximum. For a range of 0 to 100 with five
    // intervals, j = 1 is labelled 80.
    for (int j = 0; j <= a.yTicks; ++j) {
        const double y = top + height * j / a.yTicks;
        if (j == 0 || j == a.yTicks) {
            a.scene->addLine(left - gap, y, left, y, white);
            a.scene->addLine(left + width, y, left + width + gap, y, white);
        } else {
            a.scene->addLine(left - gap, y, left + width + gap, y, gridPen);
        }
        if (j == 0) {
            QGraphicsSimpleTextItem *label = add_text(a.scene, y_axis_label(kind), QColor(255, 255, 255, 127));
            label->setRotation(-90);
            // Rotated by -90 degrees about its origin, the text runs upwards from there. Starting
            // half its width below the middle of the plot centres it vertically.
            label->setPos(gap, top + height / 2 + label->boundingRect().width() / 2);
        }
        const QString text = kind == GraphGforce ? gforceTickLabels.value(j)
                                                 : QString::asprintf(graphValueFormats[kind],
                                                                     a.yMax - j * (a.yMax - a.yMin) / a.yTicks);
        QGraphicsSimpleTextItem *tick = add_text(a.scene, text, QColor(255, 255, 255, 200));
        const QRectF r = tick->boundingRect();
        // Right-aligned, ending two gaps left of the frame, and centred on its grid line.
        tick->setPos(left - 2 * gap - r.width(), y - r.height() / 2);
    }

    // The button is a child of the view and not of the scene, so it outlives redraws and is
    // created once per view. Bearing and G-forces have none.
    if (kind != GraphBearing && kind != GraphGforce && !a.autoscaleButton) {
        auto *button = new QPushButton(QStringLiteral("Autoscale"), a.view);
        button->setFont(point_font(9));
        button->setStyleSheet(QStringLiteral("QPushButton {background-color: rgb(0, 0, 0);border-color: "
                                             "rgb(9, 11, 217);color: rgb(180, 180, 217);}"));
        // As large as its text in the running font.
        const QFontMetrics metrics(button->font());
        button->setGeometry(10, 2, qMax(70, metrics.horizontalAdvance(button->text()) + 8),
                            qMax(15, metrics.height() + 1));
        button->show();
        connect(button, &QPushButton::clicked, this, &graphDialog::autoscale_slot);
        a.autoscaleButton = button;
    }
}

// Second half of a redraw; needs the geometry and range from draw_graph_frame and does nothing
// without a scene. The scales set here are also what places the cursor later.
void graphDialog::draw_graph_curve(int kind)
{
    if (kind < 0 || kind >= kGraphKindCount || !axes[kind].scene)
        return;
    GraphAxis &a = axes[kind];
    // Drops the pointers only; the marker items belong to their scene. markersKind records whose
    // scene the new ones are in, so that clearing or rebuilding that graph also empties the list.
    audioMarkers.clear();
    markersKind = kind;
    const double top = effective_top(a.yMin, a.yMax);
    a.yScale = y_scale(a.plotHeight, a.yMin, a.yMax);
    a.xScale = x_scale(a.plotWidth, enabled_point_total());
    if (kind == GraphGforce)
        draw_gforce_curves();
    else
        draw_value_curve(kind, top);
    draw_audio_markers(kind);
}

// Draws one point per step of the walk, with y measured down from top, and changes path where the
// speed colour changes. With no enabled points it adds nothing.
void graphDialog::draw_value_curve(int kind, double top)
{
    GraphAxis &a = axes[kind];
    const int total = enabled_point_total();
    if (total == 0)
        return;
    const double speedFactor = config.speedFactor;
    const double altFactor = altitude_factor();
    // Carries the bearing from one point to the next, and being static also from one redraw to the
    // next. The cursor has its own variable, so playback and redrawing do not disturb each other.
    static double heldCurveBearing = 0.0;

    // Consecutive segments of one colour make one path: a few items instead of one per pixel.
    QPen pen;
    pen.setJoinStyle(Qt::RoundJoin);
    QPainterPath path;
    QColor pathColor, current;
    bool first = true;
    QPointF previous;
    const auto flush = [&]() {
        // A path holding nothing but its starting point counts as empty, so the first call, made
        // before any line exists, adds no item.
        if (!path.isEmpty()) {
            pen.setColor(pathColor);
            a.scene->addPath(path, pen);
        }
    };

    double distance = 0.0;
    walk_graph_points(decimation_step(total, a.plotWidth), kind == GraphDistance,
                      [&](int b, int j, int g, bool drawn) {
                          const MovieBlock &m = blocks[b];
                          // Distance is a running sum, so the step is added before the test for
                          // drawn points. Leaving out the undrawn ones would make the curve too
                          // low on long recordings.
                          if (kind == GraphDistance)
                              distance += m.dist[j] * speedFactor;
                          if (!drawn)
                              return true;
                          double value = 0.0;
                          switch (kind) {
                          case GraphSpeed: value = m.speed[j] * speedFactor; break;
                          case GraphDistance: value = distance; break;
                          case GraphBearing:
                              value = held_bearing(&heldCurveBearing, m.speed[j] * speedFactor, m.bearing[j]);
                              break;
                          // This and the next two arrays are read only when the block has that
                          // data; otherwise the curve runs at 0, or at the nearest limit of the
                          // range.
                          case GraphAltitude: value = m.hasAlt ? m.alt[j] * altFactor : 0.0; break;
                          case GraphHdop: value = m.hasHdop ? m.hdop[j] : 0.0; break;
                          case GraphSatellites: value = m.hasSats ? m.sats[j] : 0.0; break;
                          default: break;
                          }
                          // A segment takes the colour of the point it starts from. For points
                          // coloured green, green, red, the first two segments are both green and
                          // share a path; red begins with the third segment.
                          const QColor segment = current;
                          current = band_color(m.speed[j]);
                          // Values outside the range are drawn along the edge of the plot instead
                          // of over the labels.
                          const double clamped = qBound(a.yMin, value, top);
                          // Scene y grows downwards, so the distance from the top value is used.
                          // With top 100 and a yScale of 3.65, a value of 80 lies 73 pixels below
                          // plotTop.
                          const QPointF p(a.plotLeft + g * a.xScale, a.plotTop + (top - clamped) * a.yScale);
                          if (first) {
                              first = false;
                          } else {
                              if (path.isEmpty() || segment != pathColor) {
                                  flush();
                                  // The new path begins at the previous point, which leaves no gap
                                  // where the colour changes.
                                  path = QPainterPath(previous);
                                  pathColor = segment;
                              }
                              path.lineTo(p);
                          }
                          previous = p;
                          return true;
                      });
    // The last run of one colour has no colour change after it to add it to the scene.
    flush();
}

void graphDialog::draw_gforce_curves()
{
    GraphAxis &a = axes[GraphGforce];
    const int total = enabled_point_total();
    if (total == 0)
        return;
    // Fractions of the plot height, from the top: Z uses the upper third, Y the middle and X the
    // lower. They must agree with the order of gforceTickLabels.
    const double offsets[3] = {2.0 / 3.0, 1.0 / 3.0, 0.0};
    const QColor colors[3] = {Qt::red, Qt::green, Qt::blue};
    QPainterPath paths[3];
    bool first = true;
    walk_graph_points(decimation_step(total, a.plotWidth), false, [&](int b, int j, int g, bool) {
        const MovieBlock &m = blocks[b];
        const float values[3] = {m.gforceX[j], m.gforceY[j], m.gforceZ[j]};
        const double x = a.plotLeft + g * a.xScale;
        for (int axis = 0; axis < 3; ++axis) {
            const double f = gforce_fraction(values[axis], config.gforceMin[axis], config.gforceMax[axis],
                                             offsets[axis]);
            const QPointF p(x, a.plotTop + f * a.plotHeight);
            if (first)
                paths[axis].moveTo(p);
            else
                paths[axis].lineTo(p);
        }
        // Reset after the inner loop, not inside it, so that all three paths begin with a moveTo
        // at the first point.
        first = false;
        return true;
    });
    for (int axis = 0; axis < 3; ++axis) {
        QPen pen(colors[axis]);
        pen.setJoinStyle(Qt::RoundJoin);
        a.scene->addPath(paths[axis], pen);
    }
}

// Marks audio events as small squares along the bottom edge of the plot, coloured by loudness
// class. Uses the xScale set by draw_graph_curve.
void graphDialog::draw_audio_markers(int kind)
{
    GraphAxis &a = axes[kind];
    const QColor classColors[3] = {Qt::green, Qt::yellow, Qt::red};
    const int count = used_block_count();
    // One pass per class, so that later ones lie on top: where markers overlap, red covers yellow
    // and yellow covers green.
    for (int level = 0; level < 3; ++level) {
        // Pixels taken up by the enabled blocks so far; disabled ones take no room on the x axis.
        // After a block of 100 points at an xScale of 2, the next block's markers start 200 pixels
        // further right.
        double offset = 0.0;
        for (int i = 0; i < count; ++i) {
            const MovieBlock &b = blocks[i];
            if (!b.enabled)
                continue;
            const int n = point_count(b);
            // A block without event arrays gets no markers; the null tests come before any element
            // is read.
            for (int k = 0; b.audioEventTime && b.audioEventLevel && k < b.audioEventCount; ++k) {
                if (audio_level_class(b.audioEventLevel[k], b.audioLevelMin, b.audioLevelRange) != level)
                    continue;
                const int at = audio_marker_point(b.audioEventTime[k], b.duration, n);
                if (at < 0)
                    continue;
                QGraphicsRectItem *marker = a.scene->addRect(a.plotLeft + a.xScale * at + offset - 1,
                                                             a.plotTop + a.plotHeight - 3, 3, 3,
                                                             QPen(classColors[level]), Qt::NoBrush);
                audioMarkers.append(marker);
            }
            offset += n * a.xScale;
        }
    }
}

// Redraws the speed graph even when another tab is in front. After it, audioMarkers refers to the
// speed scene.
void graphDialog::redraw_speed_graph()
{
    draw_graph_frame(GraphSpeed, config.graphTicks[GraphSpeed], config.graphMin[GraphSpeed],
                     config.graphMax[GraphSpeed]);
    draw_graph_curve(GraphSpeed);
    // The cursor went with the old scene; while paused no tick comes to draw it again.
    refresh_main_window();
}

void graphDialog::remove_cursor_items(int kind)
{
    // With needsRedraw set, the scene has been rebuilt or cleared since the items were saved, so
    // the pointers no longer refer to anything and are just forgotten.
    if (!axes[kind].needsRedraw && axes[kind].scene)
        for (QGraphicsItem *item : cursorItems[kind]) {
            // removeItem gives ownership back to the caller, which is why the delete follows.
            axes[kind].scene->removeItem(item);
            delete item;
        }
    cursorItems[kind].clear();
}

// Replaces the cursor of the visible graph and ignores calls for other kinds. Speed, distance and
// bearing are used in the units passed in, while altitude is still converted here with
// altitude_factor.
void graphDialog::update_graph_cursor(int kind, int block, int point, const QDateTime &displayedTime,
                                      int satellites, double altitude, double distance, double bearing,
                                      double speed, float hdop, float gX, float gY, float gZ)
{
    if (kind < 0 || kind >= kGraphKindCount || kind != current_graph_kind() || !axes[kind].scene)
        return;
    GraphAxis &a = axes[kind];
    QGraphicsScene *scene = a.scene;
    // Position among the points of all enabled blocks, the same count the curve uses for x. Point
    // 20 of a block with 100 enabled points before it gives 120.
    cursorIndex = enabled_points_before(block) + point;
    remove_cursor_items(kind);
    QList<QGraphicsItem *> &items = cursorItems[kind];

    const double x = a.plotLeft + cursorIndex * a.xScale;
    items << scene->addLine(x, a.plotTop, x, a.plotTop + a.plotHeight, cursorPen);

    static double heldCursorBearing = 0.0;
    double value = 0.0;
    QString text;
    switch (kind) {
    case GraphSpeed: value = speed; break;
    case GraphDistance: value = distance; break;
    case GraphBearing: value = held_bearing(&heldCursorBearing, speed, bearing); break;
    case GraphAltitude: value = altitude * altitude_factor(); break;
    case GraphHdop: value = hdop; break;
    case GraphSatellites: value = satellites; break;
    default: break;
    }
    if (kind == GraphGforce)
        text = QString::asprintf(graphValueFormats[kind], double(gX), double(gY), double(gZ));
    else
        text = QString::asprintf(graphValueFormats[kind], value);
    // Added here and not in graphValueFormats because the tick labels share that format and go
    // without the sign.
    if (kind == GraphBearing)
        text += QChar(0x00B0);

    // Checks the block number before it is used as an index. Without points the value text stays
    // empty and "No Data" appears instead.
    const bool hasPoints = block >= 0 && block < kMaxBlocks && point_count(blocks[block]) > 0;
    if (kind != GraphGforce) {
        // The inner qMax keeps the upper limit from falling below the lower one, which qBound
        // requires.
        const double clamped = qBound(a.yMin, value, qMax(a.yMin, a.yMax));
        const double y = a.plotTop + (a.yMax - clamped) * a.yScale;
        items << scene->addEllipse(x - 2, y - 2, 4, 4, QPen(dotColor), QBrush(dotColor));
    }
    QGraphicsSimpleTextItem *valueText = add_text(scene, hasPoints ? text : QString(), QColor(255, 0, 0, 240));
    // Measures the text itself and not the item, which may be empty, so the box has the same size
    // with or without data.
    const QRectF measured = QGraphicsSimpleTextItem(text).boundingRect();
    const double w = measured.width(), h = measured.height();
    items << scene->addRect(x - w / 2 - 4, a.plotTop - 4, w + 7, h + 4, highlightPen, QBrush(Qt::black));
    valueText->setPos(x - w / 2, a.plotTop - 1);
    // The box is added after the text and would cover it at equal depth; the higher z value brings
    // the text to the front.
    valueText->setZValue(1);
    items << valueText;

    cursorDateTime = displayedTime;
    QGraphicsSimpleTextItem *date = add_text(scene, QLocale().toString(cursorDateTime, QLocale::LongFormat),
                                             QColor(255, 255, 255, 240));
    // Centred below the plot, but a date wider than the plot starts at its left edge instead of
    // running off that side.
    date->setPos(qMax(a.plotLeft, a.plotLeft + a.plotWidth / 2 - date->boundingRect().width() / 2),
                 a.plotTop + a.plotHeight + labelGap);
    items << date;

    QGraphicsSimpleTextItem *noData = add_text(scene, hasPoints ? QString() : tr("No Data"), QColor(255, 0, 0, 240));
    noData->setPos(3, scene->height() - 20);
    items << noData;
    // From here on the saved items belong to the live scene, so the next update may delete them.
    // Setting this before remove_cursor_items would make it delete items that went with an old
    // scene.
    a.needsRedraw = false;
}

// Takes range and ticks from the configuration, not from the axis. A range changed only in
// axes[kind] is lost here, so changes have to go through store_and_redraw.
void graphDialog::redraw_current_graph()
{
    const int kind = current_graph_kind();
    if (kind < 0)
        return;
    draw_graph_frame(kind, config.graphTicks[kind], config.graphMin[kind], config.graphMax[kind]);
    draw_graph_curve(kind);
    refresh_main_window();
}

// Makes the range now in axes[kind] permanent and shows it. Callers change the axis first and then
// call this.
void graphDialog::store_and_redraw(int kind)
{
    const GraphAxis &a = axes[kind];
    // The G-force range is not written back; its curves are scaled by config.gforceMin and
    // gforceMax, not by this axis.
    if (kind != GraphGforce) {
        config.graphMin[kind] = a.yMin;
        config.graphMax[kind] = a.yMax;
        config.graphTicks[kind] = a.yTicks;
    }
    // The arguments are passed by value, so it does no harm that the call writes them back into
    // the same axis.
    draw_graph_frame(kind, a.yTicks, a.yMin, a.yMax);
    draw_graph_curve(kind);
    refresh_main_window();
    save_settings();
}

void graphDialog::tabChanged(int)
{
    redraw_current_graph();
}

void graphDialog::resizeEvent(QResizeEvent *event)
{
    myDialog::resizeEvent(event);
    // The scene has the fixed size of the view at drawing time, so a new size needs a new drawing
    // and not just a repaint.
    redraw_current_graph();
}

// Acts on the graph in front. A key without effect returns before anything is stored, and in no
// case is the event passed on to myDialog.
void graphDialog::keyPressEvent(QKeyEvent *event)
{
    const int kind = current_graph_kind();
    if (kind < 0)
        return;
    GraphAxis &a = axes[kind];
    // apply_axis_key works on a copy, which goes back into the axis only when the effect is a
    // change of axis.
    GraphRange range{a.yMin, a.yMax, a.yTicks};
    const AxisKeyResult r = apply_axis_key(kind, event->key(), &range);
    switch (r.effect) {
    case AxisKeyEffect::None: return;
    case AxisKeyEffect::TimeBias:
        config.timeBias += r.timeBiasDelta;
        update_movie_time_offset();
        break;
    case AxisKeyEffect::Axis:
        a.yMin = range.yMin;
        a.yMax = range.yMax;
        a.yTicks = range.yTicks;
        break;
    case AxisKeyEffect::Autoscale: autoscale_slot(); break;
    case AxisKeyEffect::Geotag: make_geotag(); break;
    }
    // Also needed when just the time bias changed, because the settings are saved in there.
    store_and_redraw(kind);
}

// Serves both the buttons and the key. If autoscale_range finds no range, axis, settings and
// drawing stay as they are.
void graphDialog::autoscale_slot()
{
    const int kind = current_graph_kind();
    if (kind < 0)
        return;
    GraphAxis &a = axes[kind];
    GraphRange range{a.yMin, a.yMax, a.yTicks};
    if (!autoscale_range(kind, config.speedFactor, altitude_factor(), &range))
        return;
    a.yMin = range.yMin;
    a.yMax = range.yMax;
    a.yTicks = range.yTicks;
    store_and_redraw(kind);
}

// The filter is on the viewports of all the graphs, but a press counts only on the one in front.
// The button is not tested, and the press still goes on to the view afterwards.
bool graphDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        const int kind = current_graph_kind();
        if (kind >= 0 && axes[kind].view && watched == axes[kind].view->viewport()) {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            click_to_go(kind, axes[kind].view->mapToScene(mouse->pos()));
        }
    }
    return myDialog::eventFilter(watched, event);
}

void graphDialog::mousePressEvent(QMouseEvent *event)
{
    // Clicks on a graph arrive through its view (eventFilter), mapped into the scene; a click
    // beside the graphs does nothing.
    myDialog::mousePressEvent(event);
}

// Turns a click into a video position by way of a point index. Clicks on the margins, on a place
// without a point or on a block that has no place in the block order change nothing.
void graphDialog::click_to_go(int kind, const QPointF &scenePos)
{
    if (!config.clickToGoGraph || !axes[kind].scene)
        return;
    const GraphAxis &a = axes[kind];
    if (!click_in_plot(scenePos.x(), scenePos.y(), a.plotLeft, a.plotTop, a.plotWidth, a.plotHeight))
        return;
    const GraphPointRef ref = point_at_x(scenePos.x(), a.plotLeft, a.plotWidth);
    if (!ref.found)
        return;
    const int order = mBlock_index_of(ref.block);
    if (order < 0)
        return;
    // Set only after the lookups have succeeded, so a failed click leaves the current block as it
    // was.
    currentMBlock = order;
    goto_video_position(ref.block, click_position_ms(ref.block, ref.point, config.timeBias));
}

// A count of -1 stands for no result and brings back the button's plain text. Zero is a result: at
// threshold 4 it reads "0 Audio Events Detected at Threshold 4".
void graphDialog::set_audio_events_label(int count)
{
    QString text;
    if (count == -1)
        text = QStringLiteral("Find Audio Events");
    else if (count == 1)
        text = QStringLiteral("1 Audio Event Detected at Threshold %1").arg(config.threshold);
    else
        text = QStringLiteral("%1 Audio Events Detected at Threshold %2").arg(count).arg(config.threshold);
    findAudioEventsBtn->setText(text);
}

void graphDialog::threshold_value_changed_slot(int threshold)
{
    {
        // The slot may also be called with a value the box does not show yet. Blocking its signals
        // keeps setValue from calling this slot again.
        const QSignalBlocker quiet(thresholdSpinBox);
        thresholdSpinBox->setValue(threshold);
    }
    // Has to come before the label is set, because set_audio_events_label prints config.threshold.
    config.threshold = threshold;
    set_audio_events_label(sum_audio_events());
    redraw_speed_graph();
    save_settings();
}

void graphDialog::find_audio_events_slot()
{
    find_audio_events();
}

namespace {

// Shared end of both peak buttons. With no peak in that direction, or a block outside the block
// order, playback stays where it is.
void go_to_peak(const AudioPeak &peak)
{
    if (!peak.found)
        return;
    const int order = mBlock_index_of(peak.block);
    if (order < 0)
        return;
    currentMBlock = order;
    goto_video_position(peak.block, audio_peak_position_ms(peak));
}

} // namespace

void graphDialog::prev_peak_slot()
{
    // Dividing by 1000.0 keeps the fraction: 12500 ms becomes 12.5 s, where integer division would
    // give 12 and could pick the wrong neighbour.
    go_to_peak(previous_audio_peak(currentBlock, playback_position_ms() / 1000.0));
}

void graphDialog::next_peak_slot()
{
    go_to_peak(next_audio_peak(currentBlock, playback_position_ms() / 1000.0));
}

void graphDialog::set_audio_group_visible(bool visible)
{
    audioGroup->setVisible(visible);
    config.showAudioWidgets = visible;
    // Showing or hiding the group changes the height left for the view. The layout has to run
    // before the redraw, which would otherwise use the old height.
    QCoreApplication::processEvents();
    redraw_current_graph();
    save_settings();
}

void graphDialog::show_hide_audio_slot()
{
    // isHidden, not isVisible: the group's own state, also while the window is hidden.
    set_audio_group_visible(audioGroup->isHidden());
}

void graphDialog::show_audio_group()
{
    set_audio_group_visible(true);
}

void graphDialog::moveEvent(QMoveEvent *event)
{
    myDialog::moveEvent(event);
    // While syncMoveGuard is set, a move is not passed on, so that windows moved together do not
    // keep moving one another.
    if (!syncMoveGuard)
        move_synced_windows(event, 3);
}
