/*
 * Shows the form's fixed text; no control is connected here.
 */
#include "shortcuts_dialog.h"
#include "ui_shortcuts_dialog.h"

shortcutsDialog::shortcutsDialog(QWidget *parent) : myDialog(parent), ui(new Ui_shortcutsDialog)
{
    ui->setupUi(this);
}

shortcutsDialog::~shortcutsDialog()
{
    delete ui;
}
