/*
 * Writes defaults into the process environment and leaves a variable that is already set alone,
 * even one set to an empty text.
 */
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

void prefer_software_rendering()
{
    set_unless_set("QT_QUICK_BACKEND", "software");
    set_unless_set("QT_XCB_GL_INTEGRATION", "none");
}

void rank_out_console_video_sink()
{
    set_unless_set("GST_PLUGIN_FEATURE_RANK", "kmssink:NONE");
}
