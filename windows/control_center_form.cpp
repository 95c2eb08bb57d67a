/*
 * Builds the window's widget tree in code and keeps a pointer to each widget the window works
 * with. setupUi makes the outer grid and the tab widget, has tab_page make a page with its top row
 * and list for each tab, and fills each top row from left to right. It ends with retranslateUi,
 * which puts in the texts, so the widgets must exist before that call. The tabs are addressed by
 * index there, which ties the order of the tab_page calls to the titles.
 */
#include "control_center_form.h"

#include <QCoreApplication>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QSpacerItem>
#include <QTabWidget>
#include <QToolButton>

namespace {

// The form class is no QObject and has no tr() of its own. The context given here is the dialog's
// class name, so these texts are looked up together with the dialog's own.
QString tr(const char *text)
{
    return QCoreApplication::translate("controlCenterDialog", text);
}

// A tab page: a grid (margins 1, 0, 1, 0) with the top row (margins 5) above the list.
QHBoxLayout *tab_page(QTabWidget *tabs, QWidget *page, const char *name, QListWidget **list,
                      const char *listName)
{
    page->setObjectName(QLatin1String(name));
    auto *grid = new QGridLayout(page);
    grid->setContentsMargins(1, 0, 1, 0);
    auto *top = new QHBoxLayout();
    top->setContentsMargins(5, 5, 5, 5);
    grid->addLayout(top, 0, 0);
    *list = new QListWidget(page);
    (*list)->setObjectName(QLatin1String(listName));
    grid->addWidget(*list, 1, 0);
    // The title stays empty until retranslateUi sets it by index. Adding the page also makes the
    // tab widget its owner, which is why setupUi can create pages without a parent.
    tabs->addTab(page, QString());
    return top;
}

// W needs a constructor that takes just a parent widget. The parent owns the result, so no caller
// deletes it.
template <typename W> W *named(QWidget *parent, const char *name)
{
    auto *w = new W(parent);
    w->setObjectName(QLatin1String(name));
    return w;
}

} // namespace

void Ui_controlCenterDialog::setupUi(QDialog *dialog)
{
    dialog->setObjectName(QStringLiteral("controlCenterDialog"));
    dialog->resize(331, 493);
    gridLayout_3 = new QGridLayout(dialog);
    gridLayout_3->setObjectName(QStringLiteral("gridLayout_3"));
    gridLayout_3->setContentsMargins(4, 12, 4, 4);
    tabWidget = named<QTabWidget>(dialog, "tabWidget");
    gridLayout_3->addWidget(tabWidget, 0, 0);

    videos = new QWidget();
    QHBoxLayout *top = tab_page(tabWidget, videos, "videos", &videosListWidget, "videosListWidget");
    invertButton = named<QToolButton>(videos, "invertButton");
    hideShowButton = named<QToolButton>(videos, "hideShowButton");
    numMovies = named<QLabel>(videos, "numMovies");
    numMovies->setAlignment(Qt::AlignCenter);
    hms = named<QLabel>(videos, "hms");
    hms->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    top->addWidget(invertButton);
    top->addWidget(hideShowButton);
    // The stretch of 1 gives the count all the spare width, which keeps the duration at the right
    // edge.
    top->addWidget(numMovies, 1);
    top->addWidget(hms);

    trips = new QWidget();
    top = tab_page(tabWidget, trips, "trips", &tripsListWidget, "tripsListWidget");
    enableAllTripsButton = named<QToolButton>(trips, "enableAllTripsButton");
    numTrips = named<QLabel>(trips, "numTrips");
    top->addWidget(enableAllTripsButton);
    top->addWidget(numTrips, 1);

    geotags = new QWidget();
    top = tab_page(tabWidget, geotags, "geotags", &tagsListWidget, "tagsListWidget");
    numTags = named<QLabel>(geotags, "numTags");
    importButton = named<QToolButton>(geotags, "importButton");
    exportButton = named<QToolButton>(geotags, "exportButton");
    clearTagsButton = named<QToolButton>(geotags, "clearTagsButton");
    top->addWidget(numTags);
    // The expanding spacer takes the spare width, so the count stays left and the three buttons
    // stay right.
    top->addItem(new QSpacerItem(10, 10, QSizePolicy::Expanding, QSizePolicy::Minimum));
    top->addWidget(importButton);
    top->addWidget(exportButton);
    top->addWidget(clearTagsButton);

    retranslateUi(dialog);
    tabWidget->setCurrentIndex(0);
}

// Besides the fixed texts this puts the counters and the duration back to their empty state, so a
// call with videos loaded must be followed by an update of them.
void Ui_controlCenterDialog::retranslateUi(QDialog *dialog)
{
    dialog->setWindowTitle(tr("Control Center"));
    tabWidget->setTabText(0, tr("Videos"));
    tabWidget->setTabText(1, tr("Trips"));
    tabWidget->setTabText(2, tr("Geotags"));
    invertButton->setText(tr("Invert"));
    hideShowButton->setText(tr("Hide"));
    numMovies->setText(tr("0 Videos"));
    hms->setText(QStringLiteral("00:00:00"));
    enableAllTripsButton->setText(tr("Enable All"));
    numTrips->setText(tr("No Trips"));
    numTags->setText(tr("No Tags"));
    importButton->setText(tr("Import"));
    exportButton->setText(tr("Export"));
    clearTagsButton->setText(tr("Clear All"));
}
