#include "text_box_fit.h"

#include <QFontMetrics>
#include <QPlainTextEdit>
#include <QtMath>

int plain_text_box_height(const QPlainTextEdit *box, int width)
{
    const QString text = box->toPlainText();
    if (text.isEmpty())
        return 0;
    const int inset = qCeil(box->document()->documentMargin()) + box->frameWidth();
    const QRect lines = box->fontMetrics().boundingRect(QRect(0, 0, width - 2 * inset, 1 << 20), Qt::TextWordWrap,
                                                        text);
    // The box wants one pixel beyond its margins before it counts the last line as seen.
    return lines.height() + 2 * inset + 1;
}
