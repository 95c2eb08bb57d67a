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
    box->setWindowFlags(Qt::FramelessWindowHint);
    // A message box is modal by default: shown without a wait, it would still block every
    // key and click of the other windows until it closes.
    box->setWindowModality(Qt::NonModal);
    box->setText(text);
    box->setWindowOpacity(0.5);
    const QRect frame = frameGeometry();
    if (frame.height() > 0)
        box->setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, box->size(), frame));
    box->show();
    // A message box adds an OK button when it is shown without one; a notice has none.
    box->setStandardButtons(QMessageBox::NoButton);
    QTimer::singleShot(qMax(0, seconds) * 1000, box, &QWidget::close);
}
