// The video area's arithmetic: fitting, the zoom and pan limits, the picture-in-picture's
// zoom about its centre and stored-place check, and the arrow-key step sizes.

#include "video_geometry.h"

#include <QtTest>

// Checks pure rectangle and number functions against answers worked out by hand, so no window,
// player or video is needed. QtTest runs each slot ending in _data first and then its partner once
// for each row, and the partner reads the row's columns by name through QFETCH. The zoom functions
// answer with an optional: an empty one means the step is refused, so a refusal and an unchanged
// rectangle are different results here. Expected sizes are cut down to whole pixels, and the rows
// are chosen to sit on either side of a limit.
class VideoGeometryTest : public QObject
{
    Q_OBJECT

private slots:
    void fit_data()
    {
        QTest::addColumn<QSize>("area");
        QTest::addColumn<int>("frameWidth");
        QTest::addColumn<int>("frameHeight");
        QTest::addColumn<bool>("keepAspect");
        QTest::addColumn<QRect>("expected");
        // The height binds: 450 * 1920 / 1080 = 800 wide, and the 200 left over of the 1000 is
        // split evenly, so x is 100.
        QTest::newRow("wide frame, ratio kept")
            << QSize(1000, 450) << 1920 << 1080 << true << QRect(100, 0, 800, 450);
        QTest::newRow("ratio ignored") << QSize(1000, 450) << 1920 << 1080 << false << QRect(0, 0, 1000, 450);
        QTest::newRow("unmeasured height fills the area")
            << QSize(1000, 450) << 1920 << 0 << true << QRect(0, 0, 1000, 450);
        QTest::newRow("unmeasured width fills the area")
            << QSize(640, 480) << 0 << 0 << true << QRect(0, 0, 640, 480);
    }
    void fit()
    {
        QFETCH(QSize, area);
        QFETCH(int, frameWidth);
        QFETCH(int, frameHeight);
        QFETCH(bool, keepAspect);
        QFETCH(QRect, expected);
        QCOMPARE(fit_main_rect(area, frameWidth, frameHeight, keepAspect), expected);
    }

    void default_pip()
    {
        // The inset sits 3 pixels inside the main video's corner, 100 + 3 and 0 + 3. A quarter of
        // 450 is 112 whole pixels, and 112 * 1920 / 1080 gives 199, not the 200 of a plain quarter
        // of the width.
        QCOMPARE(default_pip_rect(QRect(100, 0, 800, 450), 1920, 1080), QRect(103, 3, 199, 112));
        // No frame size yet: a plain quarter of the main video, no division by zero.
        QCOMPARE(default_pip_rect(QRect(0, 0, 800, 400), 0, 0), QRect(3, 3, 200, 100));
    }

    void main_zoom_data()
    {
        QTest::addColumn<QRect>("current");
        QTest::addColumn<int>("step");
        QTest::addColumn<QRect>("expected");
        const QRect r(100, 0, 800, 450);
        // Zooming in multiplies by 1.25: 800 x 450 becomes 1000 x 562. The centre (500, 225)
        // stays, so x = 500 - 500 = 0 and y = 225 - 281 = -56. Zooming out multiplies by 0.8 about
        // the same centre. A pan moves the rectangle by 20 pixels and keeps its size.
        QTest::newRow("zoom in keeps the centre") << r << int(ZoomStepIn) << QRect(0, -56, 1000, 562);
        QTest::newRow("zoom out keeps the centre") << r << int(ZoomStepOut) << QRect(180, 45, 640, 360);
        QTest::newRow("pan up") << r << int(PanUp) << QRect(100, -20, 800, 450);
        QTest::newRow("pan down") << r << int(PanDown) << QRect(100, 20, 800, 450);
        QTest::newRow("pan left") << r << int(PanLeft) << QRect(80, 0, 800, 450);
        QTest::newRow("pan right") << r << int(PanRight) << QRect(120, 0, 800, 450);
        // A step outside the known values still yields a rectangle, the one given, and not the
        // empty answer of a refused step.
        QTest::newRow("unknown step changes nothing") << r << 9 << r;
    }
    void main_zoom()
    {
        QFETCH(QRect, current);
        QFETCH(int, step);
        QFETCH(QRect, expected);
        const std::optional<QRect> next = zoom_main_rect(current, QSize(1000, 450), step);
        QVERIFY(next);
        QCOMPARE(*next, expected);
    }

    void main_zoom_limits_data()
    {
        QTest::addColumn<QRect>("current");
        QTest::addColumn<int>("step");
        // Each row is one pixel past what a limit allows, with the other side well inside: 16001 *
        // 1.25 = 20001.25, 12001 * 1.25 = 15001.25 and 249 * 0.8 = 199.2. So a missing check of
        // one side can't be hidden by the check of the other.
        QTest::newRow("wider than 20000") << QRect(0, 0, 16001, 1000) << int(ZoomStepIn);
        QTest::newRow("higher than 15000") << QRect(0, 0, 14000, 12001) << int(ZoomStepIn);
        QTest::newRow("narrower than 200") << QRect(0, 0, 249, 1000) << int(ZoomStepOut);
        QTest::newRow("lower than 200") << QRect(0, 0, 1000, 249) << int(ZoomStepOut);
        QTest::newRow("empty widget") << QRect(0, 0, 0, 0) << int(ZoomStepIn);
    }
    void main_zoom_limits()
    {
        QFETCH(QRect, current);
        QFETCH(int, step);
        QVERIFY(!zoom_main_rect(current, QSize(1000, 450), step));
    }

    // A main video lower than the minimum (a small window) still zooms in and pans; it only
    // may not shrink further.
    void small_main_video_grows_and_pans()
    {
        const QRect small(0, 0, 300, 150);
        const QSize area(300, 150);
        // Cut to whole pixels, 300 x 150 grows to 375 x 187, and 187 is still below the minimum of
        // 200. The lower limit therefore must not be applied to a step that enlarges.
        QCOMPARE(zoom_main_rect(small, area, ZoomStepIn), std::optional<QRect>(QRect(-37, -18, 375, 187)));
        QCOMPARE(zoom_main_rect(small, area, PanLeft), std::optional<QRect>(QRect(-20, 0, 300, 150)));
        // Here the same height would go from 150 to 120, further below the minimum, and is
        // refused.
        QVERIFY(!zoom_main_rect(small, area, ZoomStepOut));
        // Beyond the maximum, shrinking is still allowed.
        QVERIFY(zoom_main_rect(QRect(0, 0, 16000, 16000), area, ZoomStepOut));
    }

    // Zooming in step by step ends at the last size inside the limits, and a pan never scales.
    void main_zoom_stops_at_limit()
    {
        QRect r(0, 0, 800, 450);
        int steps = 0;
        // The loop ends at the first refusal. From a width of 800 that comes after about fourteen
        // steps, so the bound of 100 turns a limit that no longer works into a failure instead of
        // an endless loop.
        while (const std::optional<QRect> next = zoom_main_rect(r, QSize(800, 450), ZoomStepIn)) {
            r = *next;
            QVERIFY(++steps < 100);
        }
        QVERIFY(r.width() <= 20000 && r.height() <= 15000);
        // One more step would pass a limit, so the zoom did not stop early either.
        QVERIFY(r.width() * 1.25 > 20000 || r.height() * 1.25 > 15000);
        const std::optional<QRect> panned = zoom_main_rect(r, QSize(800, 450), PanLeft);
        QVERIFY(panned);
        QCOMPARE(panned->size(), r.size());
        QCOMPARE(panned->x(), r.x() - 20);
    }

    void pip_zoom_data()
    {
        QTest::addColumn<QRect>("current");
        QTest::addColumn<bool>("zoomIn");
        QTest::addColumn<QRect>("expected");
        QTest::addColumn<bool>("allowed");
        // The centre x is 10 + 100 = 110 and the new width 250, so x = 110 - 125 = -15. A negative
        // place is a valid result, as the inset may reach past the edge.
        QTest::newRow("in about the centre") << QRect(10, 10, 200, 100) << true << QRect(-15, -2, 250, 125) << true;
        QTest::newRow("out about the centre") << QRect(10, 10, 250, 125) << false << QRect(35, 22, 200, 100) << true;
        // 112 * 0.8 = 89.6, under the least height of 100. The row expects no rectangle, so its
        // QRect() is a filler that is not compared.
        QTest::newRow("below 100 high") << QRect(10, 10, 200, 112) << false << QRect() << false;
        QTest::newRow("smaller than the minimum may grow")
            << QRect(4, 4, 116, 66) << true << QRect(-10, -4, 145, 82) << true;
        QTest::newRow("smaller than the minimum may not shrink")
            << QRect(4, 4, 116, 66) << false << QRect() << false;
        QTest::newRow("above 20000 wide") << QRect(0, 0, 16001, 200) << true << QRect() << false;
        QTest::newRow("empty widget") << QRect(0, 0, 0, 0) << true << QRect() << false;
    }
    void pip_zoom()
    {
        QFETCH(QRect, current);
        QFETCH(bool, zoomIn);
        QFETCH(QRect, expected);
        QFETCH(bool, allowed);
        const std::optional<QRect> next = zoom_pip_rect(current, zoomIn);
        // This comes before the rectangle is read: a failed QCOMPARE leaves the function, so an
        // empty optional is not dereferenced below.
        QCOMPARE(bool(next), allowed);
        if (allowed)
            QCOMPARE(*next, expected);
    }

    // The axis a wheel turn counts by: a trackpad's sideways swipe with a small vertical part
    // is judged by its larger, sideways delta.
    void wheel_axis_data()
    {
        QTest::addColumn<QPoint>("angleDelta");
        QTest::addColumn<int>("delta");
        QTest::newRow("vertical wheel") << QPoint(0, 120) << 120;
        // The part with the larger absolute value wins and keeps its sign, so (30, 5) counts as 30
        // and (-5, -30) as -30.
        QTest::newRow("mostly sideways") << QPoint(30, 5) << 30;
        QTest::newRow("mostly down") << QPoint(-5, -30) << -30;
        QTest::newRow("equal parts go by the vertical") << QPoint(-10, 10) << 10;
    }
    void wheel_axis()
    {
        QFETCH(QPoint, angleDelta);
        QFETCH(int, delta);
        QCOMPARE(wheel_delta(angleDelta), delta);
    }

    void stored_pip_data()
    {
        QTest::addColumn<QPoint>("pos");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("usable");
        QTest::newRow("ordinary") << QPoint(5, 5) << QSize(200, 100) << true;
        // The bound itself still counts as inside, and one pixel is enough for a size.
        QTest::newRow("edge of the range") << QPoint(-10000, 0) << QSize(1, 1) << true;
        QTest::newRow("x beyond 10000") << QPoint(10001, 0) << QSize(200, 100) << false;
        QTest::newRow("x below -10000") << QPoint(-10001, 0) << QSize(200, 100) << false;
        QTest::newRow("zero width") << QPoint(5, 5) << QSize(0, 50) << false;
        // A default QSize is -1 x -1, which is what "no size" looks like in Qt.
        QTest::newRow("invalid size") << QPoint(5, 5) << QSize() << false;
    }
    void stored_pip()
    {
        QFETCH(QPoint, pos);
        QFETCH(QSize, size);
        QFETCH(bool, usable);
        QCOMPARE(stored_pip_usable(pos, size), usable);
    }

    void frame_step_data()
    {
        QTest::addColumn<double>("fps");
        QTest::addColumn<int>("step");
        // The expected steps match whole numbers of frames, with the frame time cut to whole
        // milliseconds: 20 * 33 = 660 at 29.97 and 30, 20 * 38 = 760 at 26, 30 * 40 = 1200 at 25
        // and 40 * 16 = 640 at 60.
        QTest::newRow("29.97") << 29.97 << 660;
        QTest::newRow("25") << 25.0 << 1200;
        QTest::newRow("30 is still the middle band") << 30.0 << 660;
        QTest::newRow("26 starts the middle band") << 26.0 << 760;
        QTest::newRow("60") << 60.0 << 640;
        // Rates that can't be divided by, or that make no sense, get the step of a 30 fps video.
        // NaN needs its own row because every ordered comparison with it is false.
        QTest::newRow("unknown rate") << 0.0 << 660;
        QTest::newRow("negative rate") << -5.0 << 660;
        QTest::newRow("not a number") << double(NAN) << 660;
    }
    void frame_step()
    {
        QFETCH(double, fps);
        QFETCH(int, step);
        QCOMPARE(frame_step_ms(fps), step);
    }

    void step_limit_data()
    {
        QTest::addColumn<float>("duration");
        QTest::addColumn<qint64>("playerDuration");
        QTest::addColumn<int>("factor");
        QTest::addColumn<qint64>("limit");
        // The video's own duration is in seconds and wins when it is positive: 60.5 s gives 60500
        // ms. Otherwise the player's duration, already in milliseconds, is taken.
        QTest::newRow("known duration") << 60.5f << qint64(0) << 1 << qint64(60500);
        QTest::newRow("time lapse keeps the video's own length") << 12.0f << qint64(0) << 5 << qint64(12000);
        QTest::newRow("player's duration") << 0.0f << qint64(4000) << 1 << qint64(4000);
        // With neither duration known the limit is 0, not -1, so it can't turn into a negative
        // position.
        QTest::newRow("negative player duration") << -1.0f << qint64(-1) << 1 << qint64(0);
        // The factor must not be used as a divisor or multiplier without a check: 0 leaves the 10
        // s as they are.
        QTest::newRow("zero factor") << 10.0f << qint64(0) << 0 << qint64(10000);
    }
    void step_limit()
    {
        QFETCH(float, duration);
        QFETCH(qint64, playerDuration);
        QFETCH(int, factor);
        QFETCH(qint64, limit);
        QCOMPARE(step_limit_ms(duration, playerDuration, factor), limit);
    }
};

QTEST_GUILESS_MAIN(VideoGeometryTest)
#include "tst_video_geometry.moc"
