#pragma once
// The window-modal progress dialog of the side-file readers.

#include "reader_progress.h"

#include "progress_pace.h"

#include <QPointer>

class QProgressDialog;
class QWidget;

class ReaderProgressDialog : public ReaderProgress
{
public:
    explicit ReaderProgressDialog(QWidget *parent);
    ~ReaderProgressDialog() override;
    void begin(int count) override;
    bool next_video(int index, int count) override;
    bool keep_going() override;
    void end() override;
    void warning(const QString &caption, const QString &text) override;

private:
    QWidget *parent_;
    QPointer<QProgressDialog> dialog_;
    ProgressPace pace_;
};
