#pragma once
// A one-line label that gives up width by ending its text in "…" instead of being cut off
// at its edge; the whole text stays its tool tip while it is shortened.

#include <QLabel>

class ElidedLabel : public QLabel
{
public:
    explicit ElidedLabel(const QString &text, QWidget *parent = nullptr);

    QSize minimumSizeHint() const override;
    // The text as painted at the label's present width.
    QString shown_text() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
};
