#include "reader_progress_dialog.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMessageBox>
#include <QProgressDialog>

ReaderProgressDialog::ReaderProgressDialog(QWidget *parent) : parent_(parent) { }

ReaderProgressDialog::~ReaderProgressDialog()
{
    end();
}

void ReaderProgressDialog::begin(int count)
{
    end();
    dialog_ = new QProgressDialog(QCoreApplication::translate("MainWindow", "Processing..."),
                                  QCoreApplication::translate("MainWindow", "Cancel"), 0, count, parent_);
    dialog_->setWindowModality(Qt::WindowModal);
    dialog_->setMinimumDuration(0);
    dialog_->setAutoClose(false);
    dialog_->setAutoReset(false);
    dialog_->show();
    pace_.restart();
}

bool ReaderProgressDialog::next_video(int index, int count)
{
    if (!dialog_)
        return true;
    if (dialog_->wasCanceled())
        return false;
    if (!pace_.due(index, count))
        return true;
    dialog_->setLabelText(reader_progress_label(index, count));
    dialog_->setValue(index + 1);
    QCoreApplication::processEvents();
    return !dialog_->wasCanceled();
}

bool ReaderProgressDialog::keep_going()
{
    if (!dialog_)
        return true;
    QCoreApplication::processEvents();
    return !dialog_->wasCanceled();
}

void ReaderProgressDialog::end()
{
    if (dialog_) {
        dialog_->close();
        delete dialog_;
    }
}

void ReaderProgressDialog::warning(const QString &caption, const QString &text)
{
    // The dialog shows its end while the box waits, as a reader that stops here would.
    if (dialog_) {
        dialog_->setValue(dialog_->maximum());
        QCoreApplication::processEvents();
    }
    QMessageBox::warning(QApplication::activeWindow(), caption, text, QMessageBox::Ok);
}
