#include "about_dialog.h"
#include "ui_about_dialog.h"

#include "program_paths.h"
#include "static_tables.h"
#include "web_services.h"
#include "window_forwarders.h"

#include <QCoreApplication>
#include <QSoundEffect>
#include <QSysInfo>
#include <QTimer>
#include <QUrl>

const char *const kWeatherCreditAddress = "https://www.visualcrossing.com";

namespace {

// The longest the horn may take to load and play before its player is given up.
constexpr int kHornLifetimeMs = 10000;

// Plays the sound once without waiting. The player belongs to the application, not to the
// dialog, so that closing the box does not cut the sound; it goes when the sound has ended,
// failed, or at the latest after kHornLifetimeMs (a sound system that never answers).
void play_sound_once(const QString &path)
{
    if (!file_exists(path))
        return;
    auto *effect = new QSoundEffect(QCoreApplication::instance());
    QObject::connect(effect, &QSoundEffect::statusChanged, effect, [effect] {
        if (effect->status() == QSoundEffect::Error)
            effect->deleteLater();
    });
    QObject::connect(effect, &QSoundEffect::playingChanged, effect, [effect] {
        if (!effect->isPlaying() && effect->status() == QSoundEffect::Ready)
            effect->deleteLater();
    });
    QTimer::singleShot(kHornLifetimeMs, effect, &QObject::deleteLater);
    effect->setSource(QUrl::fromLocalFile(path));
    effect->play();
}

} // namespace

aboutDialog::aboutDialog(QWidget *parent) : myDialog(parent), ui(new Ui_aboutDialog)
{
    ui->setupUi(this);
    ui->titleLabel->setText(appTitle);
    get_resources_path(resourcesPath);
    ui->speedoButton->setIconSize(QSize(128, 128));
    ui->versionLabel->setText(tr("Version %1").arg(QString::fromLatin1(programVersion)));
    // Linux names the architecture itself; a process never runs translated here.
    ui->cpuLabel->setText(tr("Built for %1").arg(QSysInfo::buildCpuArchitecture()));
    // The run-time library, which may be newer than the one the program was built with.
    ui->qtLabel->setText(tr("Built with Qt v%1").arg(QString::fromLatin1(qVersion())));
    ui->groupBox_2->setToolTip(tr("Historical weather brought to you by ")
                               + QString::fromLatin1(kWeatherCreditAddress));
    connect(ui->okButton, &QPushButton::clicked, this, &aboutDialog::ok_btn_triggered_slot);
    connect(ui->speedoButton, &QToolButton::clicked, this, &aboutDialog::speedo_btn_triggered_slot);
}

aboutDialog::~aboutDialog()
{
    delete ui;
}

void aboutDialog::ok_btn_triggered_slot()
{
    accept();
}

void aboutDialog::speedo_btn_triggered_slot()
{
    // An empty resource path (too long for the buffer) must not turn into "/horn.wav".
    if (resourcesPath[0] != '\0')
        play_sound_once(QString::fromLatin1(resourcesPath) + QStringLiteral("/horn.wav"));
    const QString page = product_web_page();
    if (!page.isEmpty())
        open_url(page);
}
