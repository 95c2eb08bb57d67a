// Sound and picture settings of the players.

#include "mainwindow.h"
#include "ui_mainwindow.h"

#include "configuration.h"
#include "window_pointers.h"

#include <QStyle>

// Puts the stored sound and picture settings into the player, the video widget and the form's
// controls. The window handed in becomes mainWin first, then the aspect ratio mode is set, then
// the rest.
void MainWindow::apply_saved_av_settings(MainWindow *window)
{
    mainWin = window;
    set_aspect_ratio_mode();
    apply_av_settings();
}

void MainWindow::set_aspect_ratio_mode()
{
    ui->videoWidget->setAspectRatioMode(config.aspectMaintain ? Qt::KeepAspectRatio : Qt::IgnoreAspectRatio);
}

void MainWindow::apply_av_settings()
{
    player1->setMuted(config.muted);
    ui->muteButtonMac->setIcon(
        style()->standardIcon(config.muted ? QStyle::SP_MediaVolumeMuted : QStyle::SP_MediaVolume));
    // The cast drops the fraction: 0.5 gives 50, 0.755 gives 75.
    const int volume = int(config.volume * 100);
    ui->volumeSliderMac->setValue(volume);
    player1->setVolume(volume);
    ui->videoWidget->setBrightness(config.brightness);
    ui->videoWidget->setContrast(config.contrast);
    // setValue() emits sliderMoved only while the handle is held down.
    ui->brightnessSlider->setValue(config.brightness);
    ui->contrastSlider->setValue(config.contrast);
}
