#include "map_dialog.h"

#include "network_proxy.h"
#include "static_tables.h"

mapDialog::mapDialog(QWidget *parent)
    : myDialog(parent)
{
    // A saved proxy must be in force before the first web request of the program.
    apply_network_proxy();
    setObjectName(QStringLiteral("mapDialog"));
    setWindowTitle(mapWindowTitle);
    resize(624, 395);
}
