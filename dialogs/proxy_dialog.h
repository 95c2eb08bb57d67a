#pragma once
// The HTTP proxy of every web request: on or off, host and port, and optional credentials.
// The password goes to the credential store with the rest of the configuration's saving.

#include "my_dialog.h"

class Ui_proxyDialog;

class proxyDialog : public myDialog
{
    Q_OBJECT

public:
    explicit proxyDialog(QWidget *parent = nullptr);
    ~proxyDialog() override;

    void fill_fields();

    Ui_proxyDialog *ui = nullptr;

public slots:
    void apply_btn_triggered_slot();
    void cancel_btn_triggered_slot();
    void enabled_clicked_slot();
    void require_password_clicked_slot();
};
