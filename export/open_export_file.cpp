/*
 * Runs the save dialog for one export kind, then settles the final path from the chosen name and
 * the kind's extension. The folder of an accepted path is kept for the next call.
 */
#include "open_export_file.h"

#include "export_services.h"
#include "static_tables.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

#include <string>

namespace {

// The main window's export folder for the rest of the run, apart from the Data Browser's.
std::string rememberedFolder;

} // namespace

QString open_export_file(QWidget *parent, int kind, QString *folder, QString *fileName)
{
    if (rememberedFolder.empty())
        rememberedFolder = qstring_to_std_string(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
    const QString name = exportKindNames.value(kind);
    const QString extension = exportExtensions.value(kind);
    const QString proposed = QStringLiteral("%1/%2%3").arg(QString::fromStdString(rememberedFolder),
                                                           QStringLiteral("export"), extension);
    const QString chosen = QFileDialog::getSaveFileName(parent, QStringLiteral("Export %1").arg(name), proposed,
                                                        QStringLiteral("%1 Text Files (*%2)").arg(name, extension));
    if (chosen.isEmpty())
        return QString();
    const QString path = export_path_with_extension(chosen, kind);
    if (path != chosen && !confirm_replacing(parent, {path}))
        return QString();
    const QFileInfo info(path);
    // Reached only with an accepted path: a cancelled dialog or a declined replacement leaves the
    // folder chosen earlier and the caller's folder and fileName as they were. Either pointer may
    // be null.
    rememberedFolder = qstring_to_std_string(info.absolutePath());
    if (folder)
        *folder = info.absolutePath();
    if (fileName)
        *fileName = info.fileName();
    return path;
}
