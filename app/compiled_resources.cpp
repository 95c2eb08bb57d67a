#include "compiled_resources.h"

#include <QtGlobal>

static void register_resources_once()
{
    Q_INIT_RESOURCE(resources);
    // Debian's Leaflet for the map pages, copied in while the project builds.
    Q_INIT_RESOURCE(leaflet);
}

void register_compiled_resources()
{
    static const bool registered = (register_resources_once(), true);
    Q_UNUSED(registered);
}
