#include "proxy_dialog.h"
#include "ui_proxy_dialog.h"

#include "configuration.h"
#include "network_proxy.h"

#include <QIntValidator>
#include <QValidator>

namespace {

// Refuses text whose UTF-8 form does not fit a fixed configuration field (the terminator
// included), so that what is typed is kept whole instead of being cut when it is stored.
class FieldSizeValidator : public QValidator
{
public:
    FieldSizeValidator(int fieldSize, QObject *parent) : QValidator(parent), fieldSize_(fieldSize) { }
    State validate(QString &input, int &) const override
    {
        return input.toUtf8().size() < fieldSize_ ? Acceptable : Invalid;
    }

private:
    int fieldSize_;
};

// A port number: digits only, and a number above 65535 is refused as it is typed (the
// framework's integer validator lets it stand as "intermediate").
class PortValidator : public QIntValidator
{
public:
    explicit PortValidator(QObject *parent) : QIntValidator(0, 65535, parent) { }
    State validate(QString &input, int &position) const override
    {
        const State state = QIntValidator::validate(input, position);
        bool ok = false;
        const qlonglong value = input.toLongLong(&ok);
        if (state == Intermediate && ok && (value > top() || value < bottom()))
            return Invalid;
        return state;
    }
};

} // namespace

proxyDialog::proxyDialog(QWidget *parent) : myDialog(parent), ui(new Ui_proxyDialog)
{
    ui->setupUi(this);
    connect(ui->enableCheckBox, &QCheckBox::clicked, this, &proxyDialog::enabled_clicked_slot);
    connect(ui->requirePasswordCheckBox, &QCheckBox::clicked, this, &proxyDialog::require_password_clicked_slot);
    connect(ui->applyButton, &QPushButton::clicked, this, &proxyDialog::apply_btn_triggered_slot);
    connect(ui->cancelButton, &QPushButton::clicked, this, &proxyDialog::cancel_btn_triggered_slot);
    fill_fields();
}

proxyDialog::~proxyDialog()
{
    delete ui;
}

void proxyDialog::fill_fields()
{
    ui->enableCheckBox->setChecked(config.useProxy);
    ui->requirePasswordCheckBox->setChecked(config.proxyUseCred);
    ui->server->setValidator(new FieldSizeValidator(kProxyServerSize, ui->server));
    ui->server->setText(field_text(config.proxyServer));
    ui->username->setValidator(new FieldSizeValidator(kProxyUsernameSize, ui->username));
    ui->username->setText(field_text(config.proxyUsername));
    ui->password->setValidator(new FieldSizeValidator(kProxyPasswordSize, ui->password));
    ui->password->setText(field_text(config.proxyThing));
    // A port is 16 bits: a larger number is refused as it is typed, never cut to another
    // server's port.
    ui->port->setValidator(new PortValidator(ui->port));
    ui->port->setText(QString::number(config.proxyPort));
    ui->proxyGroupBox->setEnabled(ui->enableCheckBox->isChecked());
    ui->passwordGroupBox->setEnabled(ui->requirePasswordCheckBox->isChecked());
}

void proxyDialog::apply_btn_triggered_slot()
{
    config.useProxy = ui->enableCheckBox->isChecked();
    config.proxyUseCred = ui->requirePasswordCheckBox->isChecked();
    bool ok = false;
    const int port = ui->port->text().toInt(&ok);
    config.proxyPort = ok && port >= 0 && port <= 65535 ? port : 0;
    // UTF-8 keeps every character; the validators keep each text within its field.
    copy_to_field(config.proxyServer, kProxyServerSize, ui->server->text());
    copy_to_field(config.proxyUsername, kProxyUsernameSize, ui->username->text());
    copy_to_field(config.proxyThing, kProxyPasswordSize, ui->password->text());
    save_settings();
    apply_network_proxy();
    accept();
}

void proxyDialog::cancel_btn_triggered_slot()
{
    accept();
}

void proxyDialog::enabled_clicked_slot()
{
    ui->proxyGroupBox->setEnabled(ui->enableCheckBox->isChecked());
}

void proxyDialog::require_password_clicked_slot()
{
    ui->passwordGroupBox->setEnabled(ui->requirePasswordCheckBox->isChecked());
}
