// Volume, mute, brightness and contrast: each change applies at once and is saved.

#include "mainwindow.h"
#include "ui_mainwindow.h"

#include "configuration.h"

#include <QStyle>

void MainWindow::volume_changed_slot(int volume)
{
    player1->setVolume(volume);
    // A volume of 45 is stored as 0.45; dividing by the integer 100 would give 0.
    config.volume = float(volume / 100.0);
    save_settings();
}

void MainWindow::mute_clicked_slot()
{
    // The new state is the opposite of the player's own, not of config.muted. The volume is left
    // alone, so unmuting brings back the same level.
    const bool muted = !player1->isMuted();
    player1->setMuted(muted);
    ui->muteButtonMac->setIcon(style()->standardIcon(muted ? QStyle::SP_MediaVolumeMuted : QStyle::SP_MediaVolume));
    config.muted = muted;
    save_settings();
}

void MainWindow::brightness_changed_slot(int brightness)
{
    ui->videoWidget->setBrightness(brightness);
    config.brightness = brightness;
    save_settings();
}

void MainWindow::brightness_reset_slot()
{
    config.brightness = 0;
    // The picture is set directly because a slider already at 0 emits no valueChanged when it is
    // set to 0 again.
    ui->videoWidget->setBrightness(0);
    ui->brightnessSlider->setValue(0);
    save_settings();
}

void MainWindow::contrast_changed_slot(int contrast)
{
    ui->videoWidget->setContrast(contrast);
    config.contrast = contrast;
    save_settings();
}

void MainWindow::contrast_reset_slot()
{
    config.contrast = 0;
    ui->videoWidget->setContrast(0);
    ui->contrastSlider->setValue(0);
    save_settings();
}
