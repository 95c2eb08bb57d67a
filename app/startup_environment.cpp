#include "startup_environment.h"

#include <QByteArray>
#include <QtGlobal>

namespace {

void set_unless_set(const char *name, const QByteArray &value)
{
    if (!qEnvironmentVariableIsSet(name))
        qputenv(name, value);
}

} // namespace

void rank_out_console_video_sink()
{
    set_unless_set("GST_PLUGIN_FEATURE_RANK", "kmssink:NONE");
}
