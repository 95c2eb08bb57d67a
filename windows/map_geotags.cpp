#include "map_geotags.h"

QVector<GeotagPin> geotag_pins()
{
    // The geotag table joins the program with the control center; until then there is none.
    return {};
}
