/*
 * Builds the change list between the running and the newest release and offers the newest one's
 * page. show_history fills the form from versionTable and keeps the first row's address in
 * downloadUrl, which the download button reads later, so it has to run before that button is of
 * use.
 */
#include "version_history_dialog.h"
#include "ui_version_history_dialog.h"

#include "version_feed.h"
#include "window_forwarders.h"

namespace {

// The change texts shown together stay within this many bytes.
constexpr int kMaxHistoryTextBytes = 999997;

} // namespace

versionHistoryDialog::versionHistoryDialog(QWidget *parent) : myDialog(parent), ui(new Ui_versionHistoryDialog)
{
    ui->setupUi(this);
    connect(ui->closeButton, &QPushButton::clicked, this, &versionHistoryDialog::close_btn_triggered_slot);
    connect(ui->downloadButton, &QPushButton::clicked, this, &versionHistoryDialog::download_btn_triggered_slot);
}

versionHistoryDialog::~versionHistoryDialog()
{
    delete ui;
}

void versionHistoryDialog::show_history(const QString &latest, const QString &running, int count)
{
    ui->title_label->setText(tr("The latest version is %1. You are running version %2.").arg(latest, running));
    ui->textBrowserGroup->setTitle(latest != running ? tr("Changes since version %1").arg(running)
                                                     : tr("Changes in version %1").arg(running));

    QString html;
    int textBytes = 0;
    // The smaller number bounds the loop: a count of 5 with 3 rows in the table lists 3. With a
    // count of 0 the list is empty and downloadUrl keeps its former value.
    const int rows = qMin(count, versionTable.size());
    for (int i = 0; i < rows; ++i) {
        const VersionEntry &row = versionTable.at(i);
        if (i == 0)
            downloadUrl = row.url;
        html += QStringLiteral("<b>Version %1</b><p>\n").arg(version_text(row));
        if (textBytes + row.text.size() > kMaxHistoryTextBytes)
            break;
        textBytes += row.text.size();
        html += row.text;
        html += QStringLiteral("<p>\n");
    }
    ui->textBrowser->setHtml(html);

    if (latest == running) {
        ui->downloadButton->setText(tr("You are up to date!"));
        ui->downloadButton->setEnabled(false);
    } else {
        ui->downloadButton->setText(tr("Download %1").arg(latest));
        ui->downloadButton->setEnabled(true);
    }
}

void versionHistoryDialog::close_btn_triggered_slot()
{
    accept();
}

void versionHistoryDialog::download_btn_triggered_slot()
{
    // The address comes from table data, so it is tested right before opening; a refused one makes
    // the click do nothing.
    if (is_download_address(downloadUrl))
        open_url(downloadUrl);
}
