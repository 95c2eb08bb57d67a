#pragma once
// The About box: product, version, build, Qt run-time and credits; the speedometer sounds a
// horn and opens the product's web page.

#include "my_dialog.h"

class Ui_aboutDialog;

// The credit of the historical-weather data that the dashboard shows.
extern const char *const kWeatherCreditAddress; // "https://www.visualcrossing.com"

class aboutDialog : public myDialog
{
    Q_OBJECT

public:
    explicit aboutDialog(QWidget *parent = nullptr);
    ~aboutDialog() override;

    Ui_aboutDialog *ui = nullptr;
    char resourcesPath[kResourcesPathBufferSize];

public slots:
    void ok_btn_triggered_slot();
    void speedo_btn_triggered_slot();
};
