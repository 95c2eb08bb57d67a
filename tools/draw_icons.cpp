// Draws the program's own images into resources/images/. Not part of the build; rerun with:
//   g++ -std=c++17 -fPIC tools/draw_icons.cpp $(pkg-config --cflags --libs Qt5Gui) -o /tmp/draw_icons && QT_QPA_PLATFORM=offscreen /tmp/draw_icons resources/images
//
// Toolbar and menu icons are designed on a 24-unit grid and rendered at 48 x 48, so that QIcon
// scales them down cleanly to whatever icon size the toolbar uses. Images that style sheets use
// as background-image are drawn at their exact pixel size, because style sheets do not scale them.

#include <QCoreApplication>
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QString>
#include <QtMath>
#include <cstdio>
#include <functional>

namespace {

// Palette shared by the drawings below. Outline shades are often derived from it with darker(), so
// a change here also moves the edges of the shapes that use the colour.
const QColor kInk(0x37, 0x47, 0x4f);
const QColor kSlate(0x60, 0x7d, 0x8b);
const QColor kBlue(0x1e, 0x88, 0xe5);
const QColor kBlueDark(0x15, 0x65, 0xc0);
const QColor kPaleBlue(0xe3, 0xf2, 0xfd);
const QColor kAmber(0xff, 0xc1, 0x07);
const QColor kAmberDark(0xf5, 0x9e, 0x0b);
const QColor kGreen(0x43, 0xa0, 0x47);
const QColor kGreenDark(0x2e, 0x7d, 0x32);
const QColor kRed(0xe5, 0x39, 0x35);
const QColor kRedDark(0xb7, 0x1c, 0x1c);
const QColor kPaper(0xfa, 0xfa, 0xfa);

// Set once by main before the first save; save reads it for each file name.
QString gOutDir;
// Counts images that could not be written. save adds to it and main turns it into the exit code,
// so one bad file does not stop the rest.
int gFailures = 0;

using Painter = std::function<void(QPainter &)>;

// Renders `draw`, which works in a `units` x `units` design space, into a w x h image.
void save(const QString &name, int w, int h, qreal unitsW, qreal unitsH, const Painter &draw)
{
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it must be cleared before anything is drawn; what a
    // drawing leaves untouched stays transparent.
    img.fill(Qt::transparent);
    {
        // The painter lives in its own block so that it has finished with the image before
        // img.save reads it. Each image gets a fresh painter, so pens, clips and transforms cannot
        // leak from one picture into the next.
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        // From here on coordinates and pen widths are design units. With 48 pixels for 24 units
        // the factor is 2, so a 1.3 pen becomes 2.6 pixels wide. The axes scale separately, and
        // unequal factors stretch the picture.
        p.scale(w / unitsW, h / unitsH);
        draw(p);
    }
    const QString path = QDir(gOutDir).filePath(name);
    if (!img.save(path, "PNG")) {
        std::fprintf(stderr, "could not write %s\n", qPrintable(path));
        ++gFailures;
    }
}

// Fixes the 24-unit grid at two pixels per unit; drawings passed here should keep within 0 to 24,
// outline included.
void icon24(const QString &name, const Painter &draw)
{
    save(name, 48, 48, 24, 24, draw);
}

// Round caps reach half the pen width past each end of a line, and round joins soften corners, so
// shapes come out slightly larger than their coordinates.
QPen pen(const QColor &c, qreal width)
{
    return QPen(c, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

QFont boldFont(qreal pixelSize)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setBold(true);
    // setPixelSize takes a whole number above zero, so the size is rounded and held at 1 or more.
    f.setPixelSize(qMax(1, qRound(pixelSize)));
    return f;
}

// Text in design units: pixel fonts cannot be fractional, so draw at 10x and scale back.
void drawText(QPainter &p, const QRectF &rect, const QString &text, qreal size, const QColor &c)
{
    // Saving here keeps the tenfold scale, the font and the pen from reaching the caller's later
    // drawing.
    p.save();
    // Moving the origin before scaling keeps the corner of the rectangle in place; the other order
    // would shrink its position as well.
    p.translate(rect.topLeft());
    p.scale(0.1, 0.1);
    p.setFont(boldFont(size * 10));
    p.setPen(c);
    // The rectangle grows tenfold to cancel the 0.1 scale. A label of size 6.6 is therefore set
    // with a 66-pixel font instead of being rounded to 7.
    p.drawText(QRectF(0, 0, rect.width() * 10, rect.height() * 10), Qt::AlignCenter, text);
    p.restore();
}

// Draws a filled triangle from its tip backwards. Since y grows downwards, 0 points right and
// positive angles turn clockwise. The base lies len behind the tip and reaches 0.7 len to each
// side: tip (22.5, 12) with len 5.5 and angle 0 puts the base at x = 17, from y = 8.15 to 15.85.
// The pen and brush stay changed afterwards.
void arrowHead(QPainter &p, QPointF tip, qreal angleDeg, qreal len, const QColor &c)
{
    const qreal a = qDegreesToRadians(angleDeg);
    const QPointF back(-qCos(a) * len, -qSin(a) * len);
    const QPointF side(-qSin(a) * len * 0.7, qCos(a) * len * 0.7);
    QPolygonF tri;
    tri << tip << tip + back + side << tip + back - side;
    p.setPen(pen(c, 1.0));
    p.setBrush(c);
    p.drawPolygon(tri);
}

// A right-pointing arrow in a small filled circle, the "export" badge.
void exportBadge(QPainter &p, QPointF centre, const QColor &c)
{
    // The white ring sets the badge off from the picture under it. With half its pen the radius is
    // 5.8, so a badge centred at 18 reaches 23.8 and just fits the 24-unit grid.
    p.setPen(pen(Qt::white, 1.2));
    p.setBrush(c);
    p.drawEllipse(centre, 5.2, 5.2);
    p.setPen(pen(Qt::white, 1.8));
    p.drawLine(centre + QPointF(-2.6, 0), centre + QPointF(1.4, 0));
    // The base of the head lies at 0.6 from the centre, before the shaft ends at 1.4, so the two
    // overlap without a gap.
    arrowHead(p, centre + QPointF(3.2, 0), 0, 2.6, Qt::white);
}

// Draws a page whose upper right corner is cut off by `fold` units and then covered by the
// turned-down flap. The fold must be smaller than the width and height of r.
void document(QPainter &p, const QRectF &r, qreal fold)
{
    QPainterPath page;
    page.moveTo(r.left(), r.top());
    page.lineTo(r.right() - fold, r.top());
    page.lineTo(r.right(), r.top() + fold);
    page.lineTo(r.right(), r.bottom());
    page.lineTo(r.left(), r.bottom());
    page.closeSubpath();
    p.setPen(pen(kInk, 1.3));
    p.setBrush(kPaper);
    p.drawPath(page);
    // The flap is left open: filling closes it by itself, while the pen draws just its two inner
    // edges. The slanted edge has already been drawn as part of the page outline.
    QPainterPath corner;
    corner.moveTo(r.right() - fold, r.top());
    corner.lineTo(r.right() - fold, r.top() + fold);
    corner.lineTo(r.right(), r.top() + fold);
    p.setBrush(QColor(0xcf, 0xd8, 0xdc));
    p.drawPath(corner);
}

// The triangle is `size` wide and high but reaches 0.42 to the left and 0.58 to the right of the
// centre. That brings its centre of gravity to about 0.09 of the size left of `centre`, where an
// even split would give 0.17, so it looks better centred.
void playTriangle(QPainter &p, QPointF centre, qreal size, const QColor &c)
{
    QPolygonF tri;
    tri << centre + QPointF(-size * 0.42, -size * 0.5) << centre + QPointF(size * 0.58, 0)
        << centre + QPointF(-size * 0.42, size * 0.5);
    // An outline in the fill colour rounds the corners and adds 6 percent of the size on each
    // side.
    p.setPen(pen(c, size * 0.12));
    p.setBrush(c);
    p.drawPolygon(tri);
}

// ---- toolbar and menu icons -------------------------------------------------------------

void folder(QPainter &p)
{
    // The back with its tab comes first; the slanted front panel is painted over its lower part.
    QPainterPath back;
    back.moveTo(2, 19);
    back.lineTo(2, 5.5);
    back.quadTo(2, 4.5, 3, 4.5);
    back.lineTo(8.5, 4.5);
    back.lineTo(10.5, 7);
    back.lineTo(21, 7);
    back.quadTo(22, 7, 22, 8);
    back.lineTo(22, 19);
    back.closeSubpath();
    p.setPen(pen(kAmberDark.darker(120), 1.0));
    p.setBrush(kAmberDark);
    p.drawPath(back);
    QPainterPath front;
    front.moveTo(2, 20);
    front.lineTo(4, 10);
    front.lineTo(23, 10);
    front.lineTo(21, 20);
    front.closeSubpath();
    // Only the brush changes, so the front keeps the dark amber outline set for the back.
    p.setBrush(kAmber);
    p.drawPath(front);
}

void openMovies(QPainter &p)
{
    document(p, QRectF(4.5, 1.5, 15, 21), 5);
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    p.drawRoundedRect(QRectF(6.5, 9, 11, 9), 1.2, 1.2);
    // Four pairs of film holes at a pitch of 2.6: the last one ends at 16.7, inside the strip that
    // ends at 17.5.
    for (int i = 0; i < 4; ++i) {
        p.setBrush(kPaper);
        p.drawRect(QRectF(7.6 + i * 2.6, 9.7, 1.3, 1.1));
        p.drawRect(QRectF(7.6 + i * 2.6, 16.2, 1.3, 1.1));
    }
    playTriangle(p, QPointF(12.2, 13.5), 3.6, kAmber);
}

// Draws a table with a coloured header row, two column lines and two row lines. The header colour
// is the one thing a caller can vary.
void dataTable(QPainter &p, const QColor &header)
{
    const QRectF r(2.5, 3.5, 19, 17);
    p.setPen(pen(kInk, 1.3));
    p.setBrush(kPaper);
    p.drawRoundedRect(r, 1.5, 1.5);
    p.setPen(Qt::NoPen);
    p.setBrush(header);
    QPainterPath head;
    head.addRoundedRect(QRectF(r.left(), r.top(), r.width(), 4.5), 1.5, 1.5);
    // Squares off the lower corners of the header, which should be round only at the top where
    // they meet the frame.
    head.addRect(QRectF(r.left(), r.top() + 2.5, r.width(), 2));
    // simplified() merges the two overlapping shapes. Without it the path's odd-even fill rule
    // would leave the overlap, y from 6 to 8, unpainted.
    p.drawPath(head.simplified());
    p.setPen(pen(kSlate, 0.9));
    for (qreal y : {12.0, 16.0})
        p.drawLine(QPointF(r.left() + 0.8, y), QPointF(r.right() - 0.8, y));
    for (qreal x : {8.8, 15.2})
        p.drawLine(QPointF(x, r.top() + 4.5), QPointF(x, r.bottom() - 0.8));
    // The frame is drawn a second time because the header fill has covered the inner half of its
    // outline.
    p.setPen(pen(kInk, 1.3));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(r, 1.5, 1.5);
}

void exportData(QPainter &p)
{
    dataTable(p, kBlue);
}

void exportDataToolbar(QPainter &p)
{
    dataTable(p, kBlue);
    // Comes last so that the badge lies over the table's lower right corner.
    exportBadge(p, QPointF(18, 18), kGreen);
}

// Draws a small landscape above a coloured band that carries the format name. The label is sized
// for about three capitals; a longer one would outgrow the band.
void exportImage(QPainter &p, const QString &label, const QColor &band)
{
    const QRectF frame(2.5, 1.5, 19, 14);
    p.setPen(pen(kInk, 1.3));
    p.setBrush(QColor(0x90, 0xca, 0xf9));
    p.drawRoundedRect(frame, 1.5, 1.5);
    // The clip must not outlive the landscape: restore() removes it, or the band below the frame
    // would be cut away too.
    p.save();
    QPainterPath clip;
    // The inset of 0.7 is just over half the frame's 1.3 pen, so sun and hills stop at the outline
    // instead of painting over it.
    clip.addRoundedRect(frame.adjusted(0.7, 0.7, -0.7, -0.7), 1, 1);
    p.setClipPath(clip);
    p.setPen(Qt::NoPen);
    p.setBrush(kAmber);
    p.drawEllipse(QPointF(16.5, 5.5), 2.2, 2.2);
    QPainterPath hills;
    // The hills run past the frame on both sides and below it; the clip trims them to its rounded
    // shape.
    hills.moveTo(2, 16);
    hills.lineTo(8.5, 8);
    hills.lineTo(13, 13);
    hills.lineTo(15.5, 10.5);
    hills.lineTo(22, 16);
    hills.closeSubpath();
    p.setBrush(kGreen);
    p.drawPath(hills);
    p.restore();
    p.setPen(Qt::NoPen);
    p.setBrush(band);
    p.drawRoundedRect(QRectF(1.5, 15.5, 21, 8), 1.8, 1.8);
    drawText(p, QRectF(1.5, 15.3, 21, 8), label, 6.6, Qt::white);
}

// Draws a film strip with holes along its top and bottom and a pale picture area between them. The
// height must exceed 6.4, or no picture area is left.
void filmFrame(QPainter &p, const QRectF &r)
{
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    p.drawRoundedRect(r, 1.5, 1.5);
    p.setBrush(kPaper);
    const int holes = 5;
    // The pitch follows the width: a frame 17 wide gives 3 units per hole, of which 55 percent,
    // 1.65, is the hole itself.
    const qreal step = (r.width() - 2) / holes;
    for (int i = 0; i < holes; ++i) {
        p.drawRect(QRectF(r.left() + 1.4 + i * step, r.top() + 0.8, step * 0.55, 1.4));
        p.drawRect(QRectF(r.left() + 1.4 + i * step, r.bottom() - 2.2, step * 0.55, 1.4));
    }
    p.setBrush(QColor(0x90, 0xca, 0xf9));
    p.drawRect(QRectF(r.left() + 1.2, r.top() + 3.2, r.width() - 2.4, r.height() - 6.4));
}

void exportMovie(QPainter &p)
{
    filmFrame(p, QRectF(1.5, 3, 17, 15));
    // (10, 10.5) is the exact middle of the film frame above; move both together.
    playTriangle(p, QPointF(10, 10.5), 4.2, kInk);
    exportBadge(p, QPointF(18, 18), kGreen);
}

// The channel-switch icons: a screen with the main channel's letter, and for picture-in-picture
// modes a small inset with the second channel's letter.
void channel(QPainter &p, const QString &main, const QString &inset)
{
    const QRectF screen(1.5, 3, 21, 18);
    p.setPen(pen(kInk, 1.2));
    p.setBrush(kInk);
    p.drawRoundedRect(screen, 2, 2);
    // An empty inset means a single-channel view: one large letter in the middle of the screen.
    if (inset.isEmpty()) {
        drawText(p, screen, main, 13, Qt::white);
        return;
    }
    // Raising the left edge by 6 and the top by 4 moves the centre of the text from (12, 12) to
    // (15, 14), out of the way of the inset at the upper left.
    drawText(p, screen.adjusted(6, 4, 0, 0), main, 11.5, Qt::white);
    const QRectF pip(3, 4.5, 9, 7.5);
    p.setPen(pen(Qt::white, 0.9));
    p.setBrush(kBlue);
    p.drawRoundedRect(pip, 1, 1);
    drawText(p, pip, inset, 6, Qt::white);
}

// Two curved lines run together into one arrow.
void merge(QPainter &p)
{
    p.setPen(pen(kBlue, 2.6));
    p.setBrush(Qt::NoBrush);
    QPainterPath upper;
    upper.moveTo(2.5, 4.5);
    // Both curves end at (14, 12) with their last control point at the same height, so they arrive
    // level and pass smoothly into the straight shaft.
    upper.cubicTo(8, 4.5, 9, 12, 14, 12);
    QPainterPath lower;
    lower.moveTo(2.5, 19.5);
    lower.cubicTo(8, 19.5, 9, 12, 14, 12);
    p.drawPath(upper);
    p.drawPath(lower);
    p.drawLine(QPointF(13, 12), QPointF(17.5, 12));
    // The head's base falls at x = 17, half a unit before the shaft ends, which hides the shaft's
    // round cap.
    arrowHead(p, QPointF(22.5, 12), 0, 5.5, kBlue);
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    // The dots are drawn after the curves to cover their starting ends.
    p.drawEllipse(QPointF(2.8, 4.5), 2, 2);
    p.drawEllipse(QPointF(2.8, 19.5), 2, 2);
}

void padlock(QPainter &p, bool locked)
{
    // The shackle is drawn before the body, which then hides the feet at y = 11 behind its top
    // edge at 10.5.
    p.setPen(pen(kSlate, 2.6));
    p.setBrush(Qt::NoBrush);
    QPainterPath shackle;
    if (locked) {
        shackle.moveTo(7.5, 11);
        shackle.lineTo(7.5, 7.5);
        // Starting at 180 degrees and sweeping by -180 goes from the left side over the top to the
        // right; a positive sweep would bulge downwards.
        shackle.arcTo(QRectF(7.5, 3, 9, 9), 180, -180);
        shackle.lineTo(16.5, 11);
    } else {
        // The open shackle has one foot in the body at x = 15.5. Its other end stops at (22.5,
        // 8.5), beyond the body's right edge at 20, and so hangs free.
        shackle.moveTo(15.5, 11);
        shackle.lineTo(15.5, 6.5);
        shackle.arcTo(QRectF(15.5, 2, 7, 9), 180, -180);
        shackle.lineTo(22.5, 8.5);
    }
    p.drawPath(shackle);
    const QRectF body(4, 10.5, 16, 11.5);
    p.setPen(pen(kAmberDark.darker(130), 1.1));
    // The lighter amber marks the open state as well, which helps where the icon is shown small.
    p.setBrush(locked ? kAmberDark : kAmber);
    p.drawRoundedRect(body, 2, 2);
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    p.drawEllipse(QPointF(12, 15), 1.7, 1.7);
    p.drawRect(QRectF(11.3, 15.5, 1.4, 3.5));
}

void audioEvents(QPainter &p)
{
    // Nine bars; the loop bound and the 9 and 8 in the width sum below must follow when entries
    // are added or removed. The fifth, the tallest, is the one coloured as the event.
    const qreal heights[] = {4, 8, 12, 6, 18, 10, 5, 9, 3};
    const qreal barWidth = 1.6, gap = 0.85;
    // Centres the row: nine bars and eight gaps make 14.4 + 6.8 = 21.2 units, so the first bar
    // starts at 1.4.
    qreal x = 12 - (9 * barWidth + 8 * gap) / 2;
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 9; ++i) {
        p.setBrush(i == 4 ? kRed : kBlue);
        p.drawRoundedRect(QRectF(x, 12 - heights[i] / 2, barWidth, heights[i]), 0.8, 0.8);
        x += barWidth + gap;
    }
}

// The same bars in light colours, for the graph window's dark audio controls.
void audioEventsBright(QPainter &p)
{
    // A copy of the heights in audioEvents; change both lists together to keep the icons alike.
    const qreal heights[] = {4, 8, 12, 6, 18, 10, 5, 9, 3};
    const qreal barWidth = 1.6, gap = 0.85;
    qreal x = 12 - (9 * barWidth + 8 * gap) / 2;
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 9; ++i) {
        p.setBrush(i == 4 ? kAmber : kPaleBlue);
        p.drawRoundedRect(QRectF(x, 12 - heights[i] / 2, barWidth, heights[i]), 0.8, 0.8);
        x += barWidth + gap;
    }
}

// Light triangles and a chevron for the dark audio controls of the graph window.
void stepArrow(QPainter &p, bool right)
{
    // Designed for 17 x 15 pixels. The two directions mirror each other about x = 8.5, the middle
    // of the image.
    QPolygonF tri;
    if (right)
        tri << QPointF(4, 2.5) << QPointF(13.5, 7.5) << QPointF(4, 12.5);
    else
        tri << QPointF(13, 2.5) << QPointF(3.5, 7.5) << QPointF(13, 12.5);
    p.setPen(pen(kPaleBlue, 1.2));
    p.setBrush(kPaleBlue);
    p.drawPolygon(tri);
}

void collapseArrow(QPainter &p)
{
    p.setPen(pen(kPaleBlue, 1.8));
    // Polylines are not filled, so this chevron consists of its stroke alone.
    p.setBrush(Qt::NoBrush);
    const QPointF chevron[] = {QPointF(3, 4), QPointF(8.5, 10), QPointF(14, 4)};
    p.drawPolyline(chevron, 3);
}

// Builds the outline tooth by tooth as one closed path and then cuts the axle hole out of it. The
// edge between two teeth is a straight line, not an arc.
void gear(QPainter &p, QPointF c, qreal outer, qreal inner, int teeth, const QColor &colour)
{
    QPainterPath path;
    // A quarter of the tooth pitch. With 8 teeth the pitch is 45 degrees and this is 11.25, so a
    // tooth top spans 22.5 degrees, half the pitch.
    const qreal toothHalf = M_PI / teeth * 0.5;
    for (int i = 0; i < teeth; ++i) {
        const qreal a = 2 * M_PI * i / teeth;
        // Foot, tip, tip, foot of one tooth. The factor 1.45 widens the foot to 16.3 degrees on
        // each side, which slopes the flanks; at 2 or more neighbouring feet would meet or
        // overlap.
        const QPointF pts[] = {
            c + QPointF(qCos(a - toothHalf * 1.45) * inner, qSin(a - toothHalf * 1.45) * inner),
            c + QPointF(qCos(a - toothHalf) * outer, qSin(a - toothHalf) * outer),
            c + QPointF(qCos(a + toothHalf) * outer, qSin(a + toothHalf) * outer),
            c + QPointF(qCos(a + toothHalf * 1.45) * inner, qSin(a + toothHalf * 1.45) * inner),
        };
        // Only the first tooth starts the path. A moveTo for each tooth would split the wheel into
        // separate pieces.
        if (i == 0)
            path.moveTo(pts[0]);
        else
            path.lineTo(pts[0]);
        for (int k = 1; k < 4; ++k)
            path.lineTo(pts[k]);
    }
    path.closeSubpath();
    QPainterPath hole;
    hole.addEllipse(c, inner * 0.42, inner * 0.42);
    p.setPen(pen(colour.darker(130), 0.8));
    p.setBrush(colour);
    // Subtracting the hole leaves it transparent, so the toolbar's own background shows through.
    p.drawPath(path.subtracted(hole));
}

void preferences(QPainter &p)
{
    gear(p, QPointF(12, 12), 10.5, 7.6, 8, kSlate);
}

void settings(QPainter &p)
{
    // Row heights and knob positions belong together by index, one slider per row.
    const qreal rows[] = {6, 12, 18};
    const qreal knobs[] = {15, 7.5, 13};
    for (int i = 0; i < 3; ++i) {
        p.setPen(pen(kSlate, 2));
        p.drawLine(QPointF(3, rows[i]), QPointF(21, rows[i]));
        p.setPen(pen(kInk, 1.1));
        p.setBrush(i == 1 ? kBlue : kPaper);
        // The knob follows its line so that the filled circle covers it.
        p.drawEllipse(QPointF(knobs[i], rows[i]), 2.6, 2.6);
    }
}

void expand(QPainter &p)
{
    p.setPen(pen(kInk, 2.2));
    p.setBrush(Qt::NoBrush);
    // Corner brackets pointing outwards: "fit the picture to the window again".
    const QPointF corners[] = {{3, 3}, {21, 3}, {21, 21}, {3, 21}};
    for (const QPointF &c : corners) {
        // The signs point from each corner towards the middle: (21, 3) gives -1 and 1, so both
        // bracket arms and the diagonal run into the picture.
        const qreal sx = c.x() < 12 ? 1 : -1, sy = c.y() < 12 ? 1 : -1;
        QPolygonF l;
        l << c + QPointF(0, sy * 5.5) << c << c + QPointF(sx * 5.5, 0);
        p.drawPolyline(l);
        // The diagonals stop 5 units in, at 8 or 16, just short of the blue square that spans 9 to
        // 15.
        p.drawLine(c, c + QPointF(sx * 5, sy * 5));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(kBlue);
    p.drawRoundedRect(QRectF(9, 9, 6, 6), 1, 1);
}

// One drawing serves four icons: zoomIn adds the upright stroke that turns the minus into a plus,
// and pip adds a badge with a 2.
void magnifier(QPainter &p, bool zoomIn, bool pip)
{
    const QPointF c(10, 10);
    p.setPen(pen(kInk, 3.6));
    // The handle goes first, so that the lens and its rim cover its round inner end.
    p.drawLine(QPointF(15, 15), QPointF(21.5, 21.5));
    p.setPen(pen(kInk, 2.2));
    p.setBrush(kPaleBlue);
    p.drawEllipse(c, 7, 7);
    p.setPen(pen(kBlueDark, 2.2));
    p.drawLine(c + QPointF(-3.6, 0), c + QPointF(3.6, 0));
    if (zoomIn)
        p.drawLine(c + QPointF(0, -3.6), c + QPointF(0, 3.6));
    if (pip) {
        // The badge sits at the lower left, away from the handle. Its white outline separates it
        // from the lens it touches.
        const QRectF badge(0.5, 14.5, 9, 9);
        p.setPen(pen(Qt::white, 1));
        p.setBrush(kAmberDark);
        p.drawRoundedRect(badge, 2, 2);
        drawText(p, badge.adjusted(0, -0.3, 0, 0), QStringLiteral("2"), 7.5, Qt::white);
    }
}

// ---- images at fixed pixel sizes ----------------------------------------------------------

// Play and pause: 51 x 51 with a transparent border of three pixels, because the pause button
// uses them as a repeating background-image on a slightly larger button.
void transportDisc(QPainter &p)
{
    // The middle of a 51-pixel image lies at 25.5. Radius 21.5 plus half the pen makes 22.1, which
    // leaves 3.4 pixels free on each side.
    const QPointF c(25.5, 25.5);
    // The light centre is shifted up and to the left, which makes the disc look lit from there.
    QRadialGradient g(c - QPointF(6, 8), 30);
    g.setColorAt(0, QColor(0x54, 0x6e, 0x7a));
    g.setColorAt(1, QColor(0x26, 0x32, 0x38));
    p.setPen(pen(QColor(0x1c, 0x25, 0x29), 1.2));
    p.setBrush(g);
    p.drawEllipse(c, 21.5, 21.5);
}

void play(QPainter &p)
{
    transportDisc(p);
    // One unit right of the disc's centre, to balance the weight of the triangle's broad left
    // side.
    playTriangle(p, QPointF(26.5, 25.5), 19, Qt::white);
}

void pause(QPainter &p)
{
    transportDisc(p);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    // The bars span 17 to 23 and 28 to 34, evenly on both sides of 25.5.
    p.drawRoundedRect(QRectF(17, 15.5, 6, 20), 1.5, 1.5);
    p.drawRoundedRect(QRectF(28, 15.5, 6, 20), 1.5, 1.5);
}

void replay(QPainter &p)
{
    // 24-unit design: a counter-clockwise arrow around a small play mark.
    p.setPen(pen(kBlue, 2.6));
    p.setBrush(Qt::NoBrush);
    // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock. The
    // arc starts at 100 degrees, just left of the top, and runs 290 round to 30, leaving a
    // 70-degree gap at the upper right.
    p.drawArc(QRectF(3.5, 3.5, 17, 17), 100 * 16, 290 * 16);
    // Angle 200 points left and slightly up, so the head sits at the arc's 100-degree end.
    arrowHead(p, QPointF(6.2, 3.2), 200, 5.5, kBlue);
    playTriangle(p, QPointF(12.6, 12), 6.5, kInk);
}

void rateArrow(QPainter &p, bool up)
{
    QPolygonF tri;
    if (up)
        tri << QPointF(8.5, 2.5) << QPointF(14, 12) << QPointF(3, 12);
    else
        tri << QPointF(3, 3) << QPointF(14, 3) << QPointF(8.5, 12.5);
    p.setPen(pen(kInk, 1.4));
    p.setBrush(kInk);
    p.drawPolygon(tri);
}

// Designed at its pixel size of 20 x 27, with the tip of the pin at the bottom centre.
void geotag(QPainter &p)
{
    QPainterPath pin;
    pin.moveTo(10, 26.2);
    pin.cubicTo(8.5, 21, 1.5, 15, 1.5, 9.5);
    // A half circle over the top from (1.5, 9.5) to (18.5, 9.5). The curves on either side mirror
    // each other about x = 10, so a change to one needs the same change in the other.
    pin.arcTo(QRectF(1.5, 1, 17, 17), 180, -180);
    pin.cubicTo(18.5, 15, 11.5, 21, 10, 26.2);
    pin.closeSubpath();
    p.setPen(pen(kRedDark, 1.1));
    p.setBrush(kRed);
    p.drawPath(pin);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    // Shares its centre with the half circle above.
    p.drawEllipse(QPointF(10, 9.5), 3.4, 3.4);
}

void movieFile(QPainter &p)
{
    // The page is laid out in 27 x 31 units, so this drawing does not fit the 24-unit grid of
    // icon24.
    document(p, QRectF(2, 1.5, 23, 28), 7);
    filmFrame(p, QRectF(5, 11, 17, 13));
    playTriangle(p, QPointF(13.8, 17.5), 4.6, kInk);
}

void disc(QPainter &p, const QColor &colour)
{
    // A floppy disk, the usual "save" picture, in 24 units.
    QPainterPath body;
    body.moveTo(2.5, 2.5);
    body.lineTo(18, 2.5);
    body.lineTo(21.5, 6);
    body.lineTo(21.5, 21.5);
    body.lineTo(2.5, 21.5);
    body.closeSubpath();
    // Outline and shutter slot use a darker shade of the given colour, so one argument is enough
    // for each variant.
    p.setPen(pen(colour.darker(150), 1.2));
    p.setBrush(colour);
    p.drawPath(body);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xcf, 0xd8, 0xdc));
    // The shutter must precede its slot, which is painted on top of it.
    p.drawRect(QRectF(6.5, 3.2, 10, 6.3));
    p.setBrush(colour.darker(150));
    p.drawRect(QRectF(13, 4.2, 2.2, 4.3));
    p.setBrush(kPaper);
    p.drawRoundedRect(QRectF(5.5, 12.5, 13, 8.2), 1, 1);
}

// An open box with an arrow leaving it at the upper right: "show in the browser".
void exportArrow(QPainter &p)
{
    p.setPen(pen(kSlate, 1.6));
    p.setBrush(Qt::NoBrush);
    QPainterPath box;
    // The path stays open between (8.5, 4.5) and (19.5, 15.5), which leaves the upper right corner
    // free for the arrow.
    box.moveTo(8.5, 4.5);
    box.lineTo(4.5, 4.5);
    box.lineTo(4.5, 19.5);
    box.lineTo(19.5, 19.5);
    box.lineTo(19.5, 15.5);
    p.drawPath(box);
    p.setPen(pen(kBlue, 2.0));
    p.drawLine(QPointF(11, 13), QPointF(17.5, 6.5));
    // Minus 45 degrees points up and to the right. The base of the head falls near (16.8, 7.2), so
    // the shaft's end at (17.5, 6.5) lies hidden inside it.
    arrowHead(p, QPointF(20, 4), -45, 4.5, kBlue);
}

// The start marker of a video on the map pages: a grey disc with a dark ring and a white
// centre, drawn at 32 x 32 and anchored at its middle.
void placemarkCircle(QPainter &p)
{
    p.setPen(pen(QColor(0x26, 0x32, 0x38), 1.6));
    p.setBrush(QColor(0x90, 0xa4, 0xae));
    p.drawEllipse(QPointF(16, 16), 9.5, 9.5);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(16, 16), 3.5, 3.5);
}

void splash(QPainter &p)
{
    // Design units equal pixels here; most positions below derive from W and H, but the horizon,
    // camera and title use fixed numbers that suit 800 x 450 alone.
    const qreal W = 800, H = 450;
    // Pure black edges so the picture blends into the black video area around it.
    p.fillRect(QRectF(0, 0, W, H), Qt::black);
    // An elliptical glow that reaches black before any edge.
    p.save();
    p.translate(W / 2, H * 0.5);
    // Squeezing the height by 450 / 800 turns the round gradient into an ellipse: its radius of
    // 384 becomes 216 vertically, within the 400 and 225 available.
    p.scale(1, H / W);
    QRadialGradient glow(QPointF(0, 0), W * 0.48);
    glow.setColorAt(0, QColor(0x1d, 0x2a, 0x36));
    glow.setColorAt(0.6, QColor(0x0c, 0x11, 0x16));
    glow.setColorAt(1, Qt::black);
    // In the squeezed space a W x W square covers exactly the whole picture. Beyond the gradient's
    // radius its last colour, black, continues.
    p.fillRect(QRectF(-W / 2, -W / 2, W, W), glow);
    p.restore();

    // The road narrows to 12 units at this height; everything drawn in perspective refers to it.
    const qreal horizonY = 250;
    const QPointF vanish(W / 2, horizonY);
    // The road, seen from the driver's seat.
    QPainterPath road;
    road.moveTo(vanish + QPointF(-6, 0));
    road.lineTo(vanish + QPointF(6, 0));
    road.lineTo(W * 0.80, H);
    road.lineTo(W * 0.20, H);
    road.closeSubpath();
    QLinearGradient asphalt(0, horizonY, 0, H);
    // The same grey with alpha 0, so the road emerges from the dark over the first quarter of its
    // height instead of starting at a hard edge.
    asphalt.setColorAt(0, QColor(0x2a, 0x33, 0x3b, 0));
    asphalt.setColorAt(0.25, QColor(0x2a, 0x33, 0x3b));
    asphalt.setColorAt(1, QColor(0x3a, 0x44, 0x4d));
    p.setPen(Qt::NoPen);
    p.setBrush(asphalt);
    p.drawPath(road);
    // Edge lines and the dashed centre line, drawn in perspective.
    QLinearGradient edgeFade(0, horizonY, 0, H);
    edgeFade.setColorAt(0, QColor(255, 255, 255, 0));
    edgeFade.setColorAt(1, QColor(255, 255, 255, 200));
    // A pen made from a brush lets the gradient run along the line, faint at the horizon and
    // stronger near the viewer.
    p.setPen(QPen(QBrush(edgeFade), 4));
    // The lines reach the bottom at 172 and 628, each 12 units inside the road's edges at 160 and
    // 640.
    p.drawLine(vanish + QPointF(-5, 0), QPointF(W * 0.215, H));
    p.drawLine(vanish + QPointF(5, 0), QPointF(W * 0.785, H));
    p.setPen(Qt::NoPen);
    // Dashes of equal length on the road: at depth z a point lies (H - horizon) / z below the
    // horizon and the road is 1 / z as wide, so the dashes shrink and crowd towards it.
    const auto depthY = [&](qreal z) { return horizonY + (H - horizonY) / z; };
    // A step of 1.3 with dashes 0.65 long makes the gaps as long as the dashes. The first runs
    // from y = 450 up to about 371 and narrows from 12 to 7.3.
    for (qreal z = 1.0; z < 14; z += 1.3) {
        const qreal zFar = z + 0.65;
        const qreal w0 = 12 / zFar, w1 = 12 / z;
        QPolygonF dash;
        dash << QPointF(W / 2 - w0 / 2, depthY(zFar)) << QPointF(W / 2 + w0 / 2, depthY(zFar))
             << QPointF(W / 2 + w1 / 2, depthY(z)) << QPointF(W / 2 - w1 / 2, depthY(z));
        // The dashes fade with distance: alpha 230 at z = 1, 100 at z = 2.3, and no less than 40
        // further away.
        p.setBrush(QColor(0xff, 0xc1, 0x07, qBound(40, int(230 / z), 230)));
        p.drawPolygon(dash);
    }

    // The road fades into the black below the picture.
    QLinearGradient bottomFade(0, H - 90, 0, H);
    bottomFade.setColorAt(0, QColor(0, 0, 0, 0));
    bottomFade.setColorAt(1, Qt::black);
    // Painted after the road and its lines, because it has to darken them too.
    p.fillRect(QRectF(0, H - 90, W, 90), bottomFade);

    // A dashboard camera above the road.
    const QRectF cam(W / 2 - 70, 60, 140, 78);
    p.setPen(QPen(QColor(0x90, 0xa4, 0xae), 3));
    p.setBrush(QColor(0x26, 0x32, 0x38));
    p.drawRoundedRect(cam, 16, 16);
    p.setBrush(QColor(0x37, 0x47, 0x4f));
    // The mount overlaps the top of the camera, y from 60 to 64, and is drawn after it to hide
    // that part of the outline.
    p.drawRoundedRect(QRectF(W / 2 - 28, 44, 56, 20), 6, 6);
    // The gradient's centre lies off the middle of the lens, on the same side as the white glint
    // below, so that both suggest one light source.
    QRadialGradient lens(cam.center() + QPointF(-8, -8), 40);
    lens.setColorAt(0, QColor(0x64, 0xb5, 0xf6));
    lens.setColorAt(0.5, QColor(0x15, 0x65, 0xc0));
    lens.setColorAt(1, QColor(0x0d, 0x1b, 0x2a));
    p.setBrush(lens);
    p.setPen(QPen(QColor(0xcf, 0xd8, 0xdc), 4));
    p.drawEllipse(cam.center(), 27, 27);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 170));
    p.drawEllipse(cam.center() + QPointF(-9, -9), 6, 6);
    p.setBrush(kRed);
    p.drawEllipse(QPointF(cam.right() - 18, cam.top() + 16), 6, 6);

    // The name.
    QFont f = boldFont(84);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 4);
    p.setFont(f);
    p.setPen(QColor(0, 0, 0, 160));
    // The dark copy, 3 units right and down, must come first to serve as a shadow under the white
    // one. Both rectangles have to move together.
    p.drawText(QRectF(3, 283, W, 110), Qt::AlignCenter, QStringLiteral("Korvane"));
    p.setPen(Qt::white);
    p.drawText(QRectF(0, 280, W, 110), Qt::AlignCenter, QStringLiteral("Korvane"));
}


// ---- dashboard: compass rose, vehicles seen from above (front up), accuracy bars ----------

void compassRose(QPainter &p)
{
    // The middle of the 187 x 185 image. The letters and ticks are placed around it, so rotation
    // about any other point would make the rose wobble.
    const QPointF c(93.5, 92.5);
    QRadialGradient face(c, 88);
    face.setColorAt(0.0, QColor(0x26, 0x32, 0x38));
    face.setColorAt(1.0, QColor(0x10, 0x14, 0x18));
    p.setPen(pen(QColor(0x90, 0xa4, 0xae), 2.0));
    p.setBrush(face);
    p.drawEllipse(c, 88, 88);
    for (int deg = 0; deg < 360; deg += 10) {
        // Compass angles run clockwise from the top, hence sine for x and minus cosine for y: 90
        // degrees lands on the right.
        const qreal a = qDegreesToRadians(qreal(deg));
        // Three tick lengths, all ending at radius 86 just inside the ring: 16 units at the
        // quarters, 10 at the other multiples of 30, and 6 elsewhere.
        const qreal inner = deg % 90 == 0 ? 70 : (deg % 30 == 0 ? 76 : 80);
        p.setPen(pen(QColor(0xcf, 0xd8, 0xdc), deg % 30 == 0 ? 1.6 : 1.0));
        p.drawLine(c + QPointF(qSin(a) * inner, -qCos(a) * inner), c + QPointF(qSin(a) * 86, -qCos(a) * 86));
    }
    const char *letters[] = {"N", "E", "S", "W"};
    for (int i = 0; i < 4; ++i) {
        const qreal a = qDegreesToRadians(qreal(i * 90));
        // The letters stay upright in boxes of 20 units around radius 60, which keeps them inside
        // the quarter ticks that begin at 70.
        const QPointF at = c + QPointF(qSin(a) * 60, -qCos(a) * 60);
        drawText(p, QRectF(at.x() - 10, at.y() - 10, 20, 20), QString::fromLatin1(letters[i]), 15,
                 i == 0 ? kRed : QColor(0xec, 0xef, 0xf1));
    }
}

// Describes one vehicle image. The table in main fills it by position, so the order of the fields
// matters. Airplane, Boat, Drone and Arrow have fixed shapes and use only the kind and the colour;
// the others are built from length and width.
struct VehicleLook {
    enum Kind { Car, Pickup, Van, Truck, Semi, Bicycle, Motorcycle, Scooter, Airplane, Boat, Drone, Arrow };
    Kind kind;
    QColor body;
    qreal length = 80; // along the heading, in the 100-unit image
    qreal width = 40;
};

// Draws a left and a right wheel for each axle position in ys. x0 and x1 are the wheels' centre
// lines. Call it before painting the body, which then covers their inner part.
void wheels(QPainter &p, qreal x0, qreal x1, const QList<qreal> &ys)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x21, 0x21, 0x21));
    for (qreal y : ys) {
        p.drawRoundedRect(QRectF(x0 - 3, y - 6, 6, 12), 2, 2);
        p.drawRoundedRect(QRectF(x1 - 3, y - 6, 6, 12), 2, 2);
    }
}

// Leaves the painter without a pen, so a caller that wants outlines afterwards has to set one
// again.
void glassPane(QPainter &p, const QRectF &r)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x37, 0x47, 0x4f, 220));
    p.drawRoundedRect(r, 3, 3);
}

// Draws one vehicle with its front at the top of a 100 x 100 image. A kind without a case here
// would give an empty transparent image, so extend the switch together with the enum.
void vehicle(QPainter &p, const VehicleLook &v)
{
    const QColor edge = v.body.darker(160);
    // Centres the body on (50, 50): a car 78 long and 40 wide starts at x = 30, y = 11. Positions
    // along the vehicle are fractions of l counted from the front.
    const qreal w = v.width, l = v.length, x = 50 - w / 2, y = 50 - l / 2;
    switch (v.kind) {
    case VehicleLook::Car:
    case VehicleLook::Pickup:
    case VehicleLook::Van:
        // The centre lines lie 2 units inside the body and a wheel is 3 to each side of them, so
        // one unit of tyre sticks out.
        wheels(p, x + 2, x + w - 2, {y + l * 0.2, y + l * 0.78});
        p.setPen(pen(edge, 1.5));
        p.setBrush(v.body);
        p.drawRoundedRect(QRectF(x, y, w, l), w * 0.3, w * 0.35);
        // A van has hardly any bonnet, so its windscreen sits at 10 percent of the length instead
        // of 25.
        glassPane(p, QRectF(x + 5, y + l * (v.kind == VehicleLook::Van ? 0.1 : 0.25), w - 10, l * 0.14));
        if (v.kind == VehicleLook::Pickup) {
            p.setPen(pen(edge, 1.2));
            p.setBrush(v.body.darker(115));
            // The load bed covers 55 to 95 percent of the length, where the other two kinds have a
            // rear window.
            p.drawRect(QRectF(x + 4, y + l * 0.55, w - 8, l * 0.4));
        } else {
            glassPane(p, QRectF(x + 6, y + l * 0.78, w - 12, l * 0.1));
        }
        break;
    case VehicleLook::Truck:
    case VehicleLook::Semi:
        // One axle lies under the cab and two under the load box, which hides most of them.
        wheels(p, x + 2, x + w - 2, {y + l * 0.12, y + l * 0.7, y + l * 0.85});
        p.setPen(pen(edge, 1.5));
        p.setBrush(v.body);
        p.drawRoundedRect(QRectF(x, y, w, l * 0.24), 5, 5);
        glassPane(p, QRectF(x + 4, y + 4, w - 8, l * 0.07));
        // Needed again because glassPane has switched the pen off.
        p.setPen(pen(edge, 1.5));
        p.setBrush(v.kind == VehicleLook::Semi ? QColor(0xec, 0xef, 0xf1) : v.body.lighter(110));
        // The box starts at 28 percent while the cab ends at 24; the gap keeps the two apart. It
        // is a unit wider than the cab on each side.
        p.drawRect(QRectF(x - 1, y + l * 0.28, w + 2, l * 0.72));
        break;
    case VehicleLook::Bicycle:
    case VehicleLook::Motorcycle:
    case VehicleLook::Scooter: {
        p.setPen(pen(QColor(0x21, 0x21, 0x21), v.kind == VehicleLook::Bicycle ? 3 : 6));
        // The tyres are seen from above, so each is just a thick line along the first and last 22
        // percent of the length.
        p.drawLine(QPointF(50, y), QPointF(50, y + l * 0.22));
        p.drawLine(QPointF(50, y + l * 0.78), QPointF(50, y + l));
        p.setPen(pen(edge, 1.2));
        p.setBrush(v.body);
        // A bicycle gets a fixed 4-unit frame; its width of 8 matters only for the handlebar. The
        // others use the width for a body with fully rounded ends.
        if (v.kind == VehicleLook::Bicycle)
            p.drawRect(QRectF(48, y + l * 0.2, 4, l * 0.6));
        else
            p.drawRoundedRect(QRectF(50 - w / 2, y + l * 0.2, w, l * 0.6), w / 2, w / 2);
        p.setPen(pen(QColor(0x42, 0x42, 0x42), 2.5));
        // The handlebar reaches 0.9 of the width to each side, so it is wider than the body: a
        // width of 16 gives 35.6 to 64.4.
        p.drawLine(QPointF(50 - w * 0.9, y + l * 0.22), QPointF(50 + w * 0.9, y + l * 0.22));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x42, 0x42, 0x42));
        p.drawEllipse(QPointF(50, y + l * 0.55), 7, 7); // the rider's helmet
        break;
    }
    case VehicleLook::Airplane: {
        p.setPen(pen(edge, 1.2));
        p.setBrush(v.body);
        QPolygonF wing;
        wing << QPointF(50, 36) << QPointF(94, 56) << QPointF(94, 62) << QPointF(50, 52) << QPointF(6, 62)
             << QPointF(6, 56);
        p.drawPolygon(wing);
        QPolygonF tail;
        tail << QPointF(50, 80) << QPointF(66, 90) << QPointF(66, 94) << QPointF(50, 90) << QPointF(34, 94)
             << QPointF(34, 90);
        p.drawPolygon(tail);
        // The fuselage follows the wing and tail and covers the points where their halves meet.
        p.drawRoundedRect(QRectF(44, 6, 12, 88), 6, 6);
        glassPane(p, QRectF(46, 12, 8, 7));
        break;
    }
    case VehicleLook::Boat: {
        QPainterPath hull;
        hull.moveTo(50, 6);
        // The two sides mirror each other about x = 50, from the bow at the top to the flat stern
        // at y = 92.
        hull.cubicTo(70, 24, 72, 60, 70, 92);
        hull.lineTo(30, 92);
        hull.cubicTo(28, 60, 30, 24, 50, 6);
        p.setPen(pen(edge, 1.5));
        p.setBrush(v.body);
        p.drawPath(hull);
        p.setBrush(QColor(0x8d, 0x6e, 0x63));
        p.drawRect(QRectF(38, 50, 24, 26));
        glassPane(p, QRectF(40, 44, 20, 6));
        break;
    }
    case VehicleLook::Drone:
        p.setPen(pen(QColor(0x9e, 0x9e, 0x9e), 4));
        p.drawLine(QPointF(24, 24), QPointF(76, 76));
        p.drawLine(QPointF(76, 24), QPointF(24, 76));
        p.setPen(pen(QColor(0x61, 0x61, 0x61), 1));
        // The rotors are partly transparent, so the ends of the arms show through them.
        p.setBrush(QColor(0xbd, 0xbd, 0xbd, 160));
        for (const QPointF &rotor : {QPointF(24, 24), QPointF(76, 24), QPointF(24, 76), QPointF(76, 76)})
            p.drawEllipse(rotor, 16, 16);
        p.setBrush(v.body);
        p.drawRoundedRect(QRectF(38, 34, 24, 32), 8, 8);
        p.setBrush(kRed);
        p.drawEllipse(QPointF(50, 38), 3, 3); // the front
        break;
    case VehicleLook::Arrow: {
        QPolygonF arrow;
        // The third point lies higher than the two outer corners and makes the notch at the back.
        arrow << QPointF(50, 8) << QPointF(80, 86) << QPointF(50, 70) << QPointF(20, 86);
        p.setPen(pen(edge, 2));
        p.setBrush(v.body);
        p.drawPolygon(arrow);
        break;
    }
    }
}

// Five bars growing to the right; `lit` of them coloured from red (one) to green (five).
void accuracyMeter(QPainter &p, int lit)
{
    const QColor colours[] = {kRed, kAmberDark, kAmber, QColor(0x9c, 0xcc, 0x65), kGreen};
    for (int i = 0; i < 5; ++i) {
        // Bars of 6, 11.5, 17, 22.5 and 28 units stand on a common base at y = 29, which fits the
        // 30-unit height.
        const qreal h = 6 + i * 5.5;
        p.setPen(pen(QColor(0x54, 0x6e, 0x7a), 1));
        // All lit bars take the colour of the highest one. With lit = 0 no bar passes the test, so
        // the index -1 is never used; lit must not exceed 5.
        p.setBrush(i < lit ? colours[lit - 1] : QColor(0x26, 0x32, 0x38));
        p.drawRect(QRectF(3 + i * 12, 29 - h, 9, h));
    }
}

void pageArrow(QPainter &p, bool left)
{
    // The two directions mirror each other about x = 8, the middle of the 16-unit image.
    QPolygonF tri;
    if (left)
        tri << QPointF(4, 8) << QPointF(12, 2.5) << QPointF(12, 13.5);
    else
        tri << QPointF(12, 8) << QPointF(4, 2.5) << QPointF(4, 13.5);
    p.setPen(pen(QColor(0xb0, 0xbe, 0xc5), 1.2));
    p.setBrush(QColor(0xec, 0xef, 0xf1));
    p.drawPolygon(tri);
}

// ---- About and Shortcuts: the product's speedometer, the weather credit, key caps ---------

// A speedometer face with its needle, the product picture of the About box (128 units).
void speedometerLogo(QPainter &p)
{
    const QPointF c(64, 66);
    QRadialGradient face(c, 60);
    face.setColorAt(0.0, QColor(0x37, 0x47, 0x4f));
    face.setColorAt(1.0, QColor(0x10, 0x14, 0x18));
    p.setPen(pen(QColor(0xb0, 0xbe, 0xc5), 4));
    p.setBrush(face);
    p.drawEllipse(c, 58, 58);
    // A scale of 240 degrees, from the lower left round to the lower right, red at its end.
    for (int i = 0; i <= 12; ++i) {
        // Here 0 points right and angles grow clockwise: i = 0 is 150 degrees at the lower left, i
        // = 6 is the top, and i = 12 is 390, the lower right.
        const qreal a = qDegreesToRadians(150.0 + i * 20.0);
        const qreal inner = i % 2 == 0 ? 40 : 46;
        const QPointF dir(qCos(a), qSin(a));
        // Even steps get the long, thick marks; the last three steps are the red range.
        p.setPen(pen(i >= 10 ? kRed : kPaper, i % 2 == 0 ? 3.5 : 2));
        p.drawLine(c + dir * inner, c + dir * 52);
    }
    // The needle shows 165 of the scale's 240 degrees, about 69 percent, and so points to the
    // upper right, short of the red marks.
    const qreal needle = qDegreesToRadians(150.0 + 165.0);
    p.setPen(pen(kAmber, 5));
    p.drawLine(c, c + QPointF(qCos(needle), qSin(needle)) * 44);
    p.setPen(Qt::NoPen);
    p.setBrush(kAmberDark);
    // The hub covers the needle's inner end, so it has to be drawn after it.
    p.drawEllipse(c, 8, 8);
    p.setFont(boldFont(13));
    p.setPen(kPaper);
    p.drawText(QRectF(c.x() - 40, c.y() + 18, 80, 20), Qt::AlignCenter, QStringLiteral("km/h"));
}

// The credit image of the historical-weather service: a cloud and sun with the service's name
// in plain letters (no trade mark artwork).
void weatherCredit(QPainter &p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(kAmber);
    p.drawEllipse(QPointF(30, 22), 13, 13);
    // The cloud covers part of the sun. Its three overlapping shapes have one colour and no
    // outline, so they read as a single silhouette.
    p.setBrush(QColor(0xcf, 0xd8, 0xdc));
    p.drawEllipse(QPointF(22, 36), 12, 10);
    p.drawEllipse(QPointF(36, 32), 14, 13);
    p.drawRoundedRect(QRectF(10, 34, 42, 12), 6, 6);
    QFont f = boldFont(20);
    p.setFont(f);
    p.setPen(kInk);
    p.drawText(QRectF(62, 4, 330, 28), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Visual Crossing"));
    p.setFont(boldFont(13));
    p.setPen(kSlate);
    p.drawText(QRectF(62, 30, 330, 20), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Weather"));
}

// A light key cap as seen from above, with its legend; `w` x `h` units.
void keyCap(QPainter &p, qreal w, qreal h, const QString &legend, qreal textSize)
{
    const QRectF outer(1.5, 1.5, w - 3, h - 3);
    p.setPen(pen(QColor(0x90, 0xa4, 0xae), 1.5));
    p.setBrush(QColor(0xdd, 0xe3, 0xe6));
    p.drawRoundedRect(outer, 7, 7);
    // The top face leaves 3.5 units of the cap free above it but 7.5 below, which makes the lower
    // rim look like the key's front side.
    QLinearGradient top(0, 4, 0, h - 8);
    top.setColorAt(0, Qt::white);
    top.setColorAt(1, QColor(0xec, 0xef, 0xf1));
    p.setPen(pen(QColor(0xcf, 0xd8, 0xdc), 1));
    p.setBrush(top);
    p.drawRoundedRect(QRectF(5, 3.5, w - 10, h - 11), 5, 5);
    QFont f = boldFont(textSize);
    p.setFont(f);
    p.setPen(kInk);
    // Centred on the top face, not on the whole cap; the text therefore sits about 2 units above
    // the middle of the image.
    p.drawText(QRectF(5, 3.5, w - 10, h - 11), Qt::AlignCenter, legend);
}

// An arrow key: the cap with a filled triangle pointing at `angleDeg` (0 = right, 90 = down).
void arrowKey(QPainter &p, qreal angleDeg)
{
    // An empty legend leaves the cap blank for the triangle.
    keyCap(p, 51, 51, QString(), 10);
    const QPointF c(25.5, 22);
    const qreal a = qDegreesToRadians(angleDeg);
    const QPointF dir(qCos(a), qSin(a));
    // A quarter turn of dir, so the triangle keeps its shape at any angle. For 90 degrees the tip
    // is at (25.5, 32) and the base at y = 15, 9 units to each side.
    const QPointF side(-dir.y(), dir.x());
    QPolygonF tri;
    tri << c + dir * 10 << c - dir * 7 + side * 9 << c - dir * 7 - side * 9;
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    p.drawPolygon(tri);
}

} // namespace

// Control center: the geotag row's trash can, the trip row's hide button, the top-speed flag
// and the integrity wrench.
void trashCan(QPainter &p)
{
    // main saves this drawing 24 pixels wide but only 20 high, so heights shrink to five sixths.
    p.setPen(pen(kInk, 1.6));
    p.setBrush(kPaper);
    p.drawRoundedRect(QRectF(6.5, 6.5, 11, 14.5), 1.5, 1.5);
    p.drawLine(QPointF(4, 5), QPointF(20, 5));
    p.drawLine(QPointF(9.5, 3), QPointF(14.5, 3));
    for (qreal x : {9.5, 12.0, 14.5})
        p.drawLine(QPointF(x, 9.5), QPointF(x, 18));
}

void hideButton(QPainter &p)
{
    p.setPen(pen(kRedDark, 1.2));
    p.setBrush(kRed);
    p.drawEllipse(QRectF(1, 1, 22, 22));
    p.setPen(pen(Qt::white, 3.2));
    p.drawLine(QPointF(7, 12), QPointF(17, 12));
}

void checkeredFlag(QPainter &p)
{
    p.setPen(pen(kInk, 1.2));
    p.drawLine(QPointF(2.5, 1.5), QPointF(2.5, 15.5));
    // Five columns and four rows of this size cover 12.5 x 10 units, from (3, 1.5) to (15.5,
    // 11.5).
    const qreal cell = 2.5;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 5; ++col)
            p.fillRect(QRectF(3 + col * cell, 1.5 + row * cell, cell, cell),
                       (row + col) % 2 ? Qt::white : Qt::black);
    p.setPen(pen(kInk, 0.6));
    p.setBrush(Qt::NoBrush);
    // The thin outline keeps the white squares at the edge visible on a light background.
    p.drawRect(QRectF(3, 1.5, 5 * cell, 4 * cell));
}

void wrench(QPainter &p)
{
    // Moves the origin to the middle of the 14-unit image, so that the wrench can be drawn upright
    // around (0, 0) and tilted as a whole. The turn is clockwise and brings the head to the upper
    // right.
    p.translate(7, 7);
    p.rotate(45);
    p.setPen(Qt::NoPen);
    p.setBrush(kSlate);
    p.drawRoundedRect(QRectF(-1.3, -1.5, 2.6, 7.8), 1, 1);
    QPainterPath head;
    head.addEllipse(QPointF(0, -3.3), 3.2, 3.2);
    QPainterPath jaw;
    // Cut out of the head from above to form the open jaw; it reaches past the head's edge so that
    // no sliver remains.
    jaw.addRect(QRectF(-1.2, -7, 2.4, 4));
    p.drawPath(head.subtracted(jaw));
}

int main(int argc, char **argv)
{
    // Must exist before text is drawn, because Qt's fonts need it. It also removes the options it
    // knows from argc and argv, so the check below sees only what is left.
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    // The last argument is the folder, whatever stands before it.
    gOutDir = QString::fromLocal8Bit(argv[argc - 1]);
    // Creates missing parent folders too. If that fails, the saves below report it file by file.
    QDir().mkpath(gOutDir);

    icon24("folder24.png", folder);
    icon24("open_movies24.png", openMovies);
    icon24("export_data24.png", exportData);
    icon24("export_data24_2.png", exportDataToolbar);
    // The lambdas bind the extra arguments, since save calls its drawing with the painter alone.
    icon24("export_jpg24_2.png", [](QPainter &p) { exportImage(p, "JPG", kBlueDark); });
    icon24("export_png24_2.png", [](QPainter &p) { exportImage(p, "PNG", kGreenDark); });
    icon24("export_mov24_2.png", exportMovie);
    icon24("front24.png", [](QPainter &p) { channel(p, "F", QString()); });
    icon24("rear24.png", [](QPainter &p) { channel(p, "R", QString()); });
    icon24("front_rear24.png", [](QPainter &p) { channel(p, "F", "R"); });
    icon24("rear_front24.png", [](QPainter &p) { channel(p, "R", "F"); });
    icon24("merge24.png", merge);
    icon24("sync_unlock24.png", [](QPainter &p) { padlock(p, false); });
    icon24("sync_lock24.png", [](QPainter &p) { padlock(p, true); });
    icon24("audio24_2.png", audioEvents);
    icon24("audio24_bright.png", audioEventsBright);
    icon24("preferences24.png", preferences);
    icon24("settings24.png", settings);
    icon24("expand24_2.png", expand);
    icon24("magnifying-glass-pos.png", [](QPainter &p) { magnifier(p, true, false); });
    icon24("magnifying-glass-neg.png", [](QPainter &p) { magnifier(p, false, false); });
    icon24("magnifying-glass-2-pos.png", [](QPainter &p) { magnifier(p, true, true); });
    icon24("magnifying-glass-2-neg.png", [](QPainter &p) { magnifier(p, false, true); });
    icon24("disc_blue.png", [](QPainter &p) { disc(p, kBlue); });
    icon24("disc_green.png", [](QPainter &p) { disc(p, kGreen); });
    // Drawn on the 24-unit grid but 50 pixels wide, a factor of about 2.08, so it cannot go
    // through icon24.
    save("replay25.png", 50, 50, 24, 24, replay);

    // Most of the images from here on use as many units as pixels, so their coordinates are pixel
    // positions. Changing a size means changing the drawing with it.
    save("play.png", 51, 51, 51, 51, play);
    save("pause.png", 51, 51, 51, 51, pause);
    save("up_arrow3.png", 17, 15, 17, 15, [](QPainter &p) { rateArrow(p, true); });
    save("down_arrow3.png", 17, 15, 17, 15, [](QPainter &p) { rateArrow(p, false); });
    save("left_arrow3.png", 17, 15, 17, 15, [](QPainter &p) { stepArrow(p, false); });
    save("right_arrow3.png", 17, 15, 17, 15, [](QPainter &p) { stepArrow(p, true); });
    save("collapse_arrow_down1.png", 17, 14, 17, 14, collapseArrow);
    save("geotag.png", 20, 27, 20, 27, geotag);
    save("movie_icon.png", 27, 31, 27, 31, movieFile);
    save("export-arrow.png", 36, 36, 24, 24, exportArrow);
    save("placemark_circle.png", 32, 32, 32, 32, placemarkCircle);
    save("korvane_splash.png", 800, 450, 800, 450, splash);

    save("compass.png", 187, 185, 187, 185, compassRose);
    // Pairs a file name with its look. Entries that give no length and width keep the defaults of
    // 80 and 40.
    const struct {
        const char *name;
        VehicleLook look;
    } vehicles[] = {
        {"car4.png", {VehicleLook::Car, QColor(0xc6, 0x28, 0x28), 78, 40}},
        {"sedan-silver2.png", {VehicleLook::Car, QColor(0xb0, 0xbe, 0xc5), 82, 40}},
        {"sedan-yellow.png", {VehicleLook::Car, QColor(0xfd, 0xd8, 0x35), 82, 40}},
        {"sedan-silver.png", {VehicleLook::Car, QColor(0xcf, 0xd8, 0xdc), 84, 42}},
        {"miata.png", {VehicleLook::Car, QColor(0x15, 0x65, 0xc0), 68, 36}},
        {"pickup-truck-white.png", {VehicleLook::Pickup, QColor(0xf5, 0xf5, 0xf5), 88, 44}},
        {"van-white.png", {VehicleLook::Van, QColor(0xfa, 0xfa, 0xfa), 88, 46}},
        {"truck-green.png", {VehicleLook::Truck, QColor(0x2e, 0x7d, 0x32), 92, 44}},
        {"semi-white.png", {VehicleLook::Semi, QColor(0xf5, 0xf5, 0xf5), 96, 44}},
        {"semi-blue.png", {VehicleLook::Semi, QColor(0x1e, 0x88, 0xe5), 96, 44}},
        {"bike-red.png", {VehicleLook::Bicycle, QColor(0xe5, 0x39, 0x35), 70, 8}},
        {"motorcycle-red.png", {VehicleLook::Motorcycle, QColor(0xe5, 0x39, 0x35), 78, 16}},
        {"motorcycle-blue.png", {VehicleLook::Motorcycle, QColor(0x1e, 0x88, 0xe5), 78, 16}},
        {"motorcycle-green.png", {VehicleLook::Motorcycle, QColor(0x43, 0xa0, 0x47), 78, 16}},
        {"motorcycle-yellow.png", {VehicleLook::Motorcycle, QColor(0xfd, 0xd8, 0x35), 78, 16}},
        {"moped-red.png", {VehicleLook::Scooter, QColor(0xe5, 0x39, 0x35), 66, 18}},
        {"moped-blue.png", {VehicleLook::Scooter, QColor(0x1e, 0x88, 0xe5), 66, 18}},
        {"vespa.png", {VehicleLook::Scooter, QColor(0xa5, 0xd6, 0xa7), 66, 20}},
        {"scooter-blue.png", {VehicleLook::Scooter, QColor(0x42, 0xa5, 0xf5), 60, 14}},
        {"airplane-white2.png", {VehicleLook::Airplane, QColor(0xec, 0xef, 0xf1)}},
        {"airplane-white.png", {VehicleLook::Airplane, QColor(0xfa, 0xfa, 0xfa)}},
        {"boat.png", {VehicleLook::Boat, QColor(0xfa, 0xfa, 0xfa)}},
        {"phantom.png", {VehicleLook::Drone, QColor(0xfa, 0xfa, 0xfa)}},
        {"arrow.png", {VehicleLook::Arrow, kAmber}},
    };
    // Capturing v by reference is enough, because save runs the drawing before it returns.
    for (const auto &v : vehicles)
        save(QString::fromLatin1(v.name), 100, 100, 100, 100, [&v](QPainter &p) { vehicle(p, v.look); });
    // Six images: meter-0 has no bar lit, meter-5 has all five.
    for (int lit = 0; lit <= 5; ++lit)
        save(QStringLiteral("meter-%1.png").arg(lit), 62, 30, 62, 30, [lit](QPainter &p) { accuracyMeter(p, lit); });
    save("left_arrow.png", 16, 16, 16, 16, [](QPainter &p) { pageArrow(p, true); });
    // The unit height of 24 against 20 pixels is what flattens the drawing.
    save("trash.png", 24, 20, 24, 24, trashCan);
    save("hideButton24.png", 24, 24, 24, 24, hideButton);
    save("checkered_flag.png", 16, 16, 16, 16, checkeredFlag);
    save("wrench14.png", 14, 14, 14, 14, wrench);
    save("right_arrow.png", 16, 16, 16, 16, [](QPainter &p) { pageArrow(p, false); });

    save("korvane_128x128.png", 128, 128, 128, 128, speedometerLogo);
    save("visualcrossing_logo.png", 400, 56, 400, 56, weatherCredit);
    save("key_right.png", 51, 51, 51, 51, [](QPainter &p) { arrowKey(p, 0); });
    save("key_down.png", 51, 51, 51, 51, [](QPainter &p) { arrowKey(p, 90); });
    save("key_left.png", 51, 51, 51, 51, [](QPainter &p) { arrowKey(p, 180); });
    save("key_up.png", 51, 51, 51, 51, [](QPainter &p) { arrowKey(p, 270); });
    // The legend names the file in lower case but is drawn as written: "P" becomes key_p.png.
    for (const char *legend : {"0", "1", "2", "3", "4", "P", "G"})
        save(QStringLiteral("key_%1.png").arg(QString::fromLatin1(legend).toLower()), 51, 51, 51, 51,
             [legend](QPainter &p) { keyCap(p, 51, 51, QString::fromLatin1(legend), 20); });
    save("key_spacebar.png", 71, 51, 71, 51, [](QPainter &p) { keyCap(p, 71, 51, QStringLiteral("space"), 13); });
    save("key_asdw.png", 71, 51, 71, 51, [](QPainter &p) { keyCap(p, 71, 51, QStringLiteral("WASD"), 14); });
    save("key_qe.png", 71, 51, 71, 51, [](QPainter &p) { keyCap(p, 71, 51, QStringLiteral("Q  E"), 16); });

    // 1 means that at least one image could not be written; a missing folder argument has already
    // returned 2.
    return gFailures == 0 ? 0 : 1;
}
