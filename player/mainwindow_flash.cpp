// Short notices over the main window ("'…' copied to clipboard!", the full-screen hint).

#include "mainwindow.h"

#include <QMessageBox>
#include <QStyle>
#include <QTimer>

void MainWindow::show_flash_message(const QString &text, int seconds)
{
    auto *box = new QMessageBox;
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setStyleSheet(QStringLiteral("background-color: white; color: red; font-size:24px; "));
    // A notice must leave the keyboard and the mouse to the windows below it. A message box is
    // modal by default, which would block every key and click until it closes, and a window
    // that takes the focus would swallow the keys over the video.
    box->setWindowModality(Qt::NonModal);
    box->setWindowFlags(Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    box->setAttribute(Qt::WA_ShowWithoutActivating);
    box->setText(text);
    box->setWindowOpacity(0.5);
    box->show();
    // A message box adds an OK button when it is shown without one; a notice has none.
    box->setStandardButtons(QMessageBox::NoButton);
    // Centred once the box has its real size; a window without a parent is otherwise placed
    // wherever the window manager likes.
    box->adjustSize();
    const QRect frame = frameGeometry();
    if (frame.height() > 0)
        box->move(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, box->size(), frame).topLeft());
    QTimer::singleShot(qMax(0, seconds) * 1000, box, &QWidget::close);
}
