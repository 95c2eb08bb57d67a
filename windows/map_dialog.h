#pragma once
// The map window: the route and the vehicle's position on a web map.

#include "my_dialog.h"

class mapDialog : public myDialog
{
    Q_OBJECT

public:
    explicit mapDialog(QWidget *parent = nullptr);
};
