#include "map_dialog.h"

#include "static_tables.h"

mapDialog::mapDialog(QWidget *parent)
    : myDialog(parent)
{
    setObjectName(QStringLiteral("mapDialog"));
    setWindowTitle(mapWindowTitle);
    resize(624, 395);
}
