#pragma once
// The control center's form: three tabs (Videos, Trips, Geotags), their top rows and lists.
// Rows are built by the window itself.

class QDialog;
class QGridLayout;
class QLabel;
class QListWidget;
class QTabWidget;
class QToolButton;
class QWidget;

class Ui_controlCenterDialog
{
public:
    QGridLayout *gridLayout_3 = nullptr;
    QTabWidget *tabWidget = nullptr;
    QWidget *videos = nullptr;
    QWidget *trips = nullptr;
    QWidget *geotags = nullptr;
    QToolButton *invertButton = nullptr;
    QToolButton *hideShowButton = nullptr;
    QLabel *numMovies = nullptr;
    QLabel *hms = nullptr;
    QListWidget *videosListWidget = nullptr;
    QToolButton *enableAllTripsButton = nullptr;
    QLabel *numTrips = nullptr;
    QListWidget *tripsListWidget = nullptr;
    QLabel *numTags = nullptr;
    QToolButton *importButton = nullptr;
    QToolButton *exportButton = nullptr;
    QToolButton *clearTagsButton = nullptr;
    QListWidget *tagsListWidget = nullptr;

    void setupUi(QDialog *dialog);
    void retranslateUi(QDialog *dialog);
};
