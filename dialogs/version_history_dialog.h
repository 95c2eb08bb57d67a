#pragma once
// The version history: the change texts of the releases from the newest down to the running
// one, with a button that opens the newest release's download page.

#include "my_dialog.h"

#include <QString>

class Ui_versionHistoryDialog;

class versionHistoryDialog : public myDialog
{
    Q_OBJECT

public:
    explicit versionHistoryDialog(QWidget *parent = nullptr);
    ~versionHistoryDialog() override;

    // Fills the dialog from versionTable rows 0 .. count - 1; both texts read "%d.%d.%d".
    void show_history(const QString &latest, const QString &running, int count);

    Ui_versionHistoryDialog *ui = nullptr;
    // The newest listed release's address; opened only when it is an https address.
    QString downloadUrl;

public slots:
    void close_btn_triggered_slot();
    void download_btn_triggered_slot();
};
