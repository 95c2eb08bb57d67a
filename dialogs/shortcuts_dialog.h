#pragma once
// The reference of the player's and the graphs' keys and mouse actions; it changes nothing.

#include "my_dialog.h"

class Ui_shortcutsDialog;

class shortcutsDialog : public myDialog
{
    Q_OBJECT

public:
    explicit shortcutsDialog(QWidget *parent = nullptr);
    ~shortcutsDialog() override;

    Ui_shortcutsDialog *ui = nullptr;
};
