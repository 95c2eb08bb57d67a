/*
 * Paints one line of plain text shortened to the label's width and lets layouts squeeze the label
 * down to a few letters; painting and the tool tip both go by shown_text, so they agree on when
 * the text is cut.
 */
#include "elided_label.h"

#include <QPainter>
#include <QResizeEvent>
#include <QStyle>

ElidedLabel::ElidedLabel(const QString &text, QWidget *parent) : QLabel(text, parent)
{
    // Elision measures and cuts the raw string, so markup would be cut through.
    setTextFormat(Qt::PlainText);
    setSizePolicy(QSizePolicy::Preferred, sizePolicy().verticalPolicy());
}

QSize ElidedLabel::minimumSizeHint() const
{
    // Room for a few letters and the ellipsis; the rest of the text is given up first.
    const QSize whole = QLabel::minimumSizeHint();
    const int least = fontMetrics().horizontalAdvance(QStringLiteral("Mon") + QChar(0x2026)) + 2 * margin();
    return QSize(qMin(whole.width(), least), whole.height());
}

QString ElidedLabel::shown_text() const
{
    // Takes off the same margins as paintEvent; a label narrower than its margins counts as 0
    // wide.
    const int room = contentsRect().width() - 2 * margin();
    return fontMetrics().elidedText(text(), Qt::ElideRight, qMax(0, room));
}

void ElidedLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect room = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    style()->drawItemText(&painter, room, QStyle::visualAlignment(layoutDirection(), alignment()), palette(),
                          isEnabled(), shown_text(), foregroundRole());
}

void ElidedLabel::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    setToolTip(shown_text() == text() ? QString() : text());
}
