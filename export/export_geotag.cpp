#include "export_geotag.h"

QVector<ExportGeotag> export_geotags()
{
    return {};
}
