#include "compiled_resources.h"

#include <QtGlobal>

static void register_resources_once()
{
    Q_INIT_RESOURCE(resources);
}

void register_compiled_resources()
{
    static const bool registered = (register_resources_once(), true);
    Q_UNUSED(registered);
}
