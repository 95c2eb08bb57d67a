#pragma once
// Shows a file selected in the desktop's file manager ("Reveal in File Manager").

#include <QString>

// Asks the file manager over D-Bus (org.freedesktop.FileManager1.ShowItems) to show the file
// selected; when none answers, opens its folder (a folder itself is opened) with the
// desktop's default handler. When neither works the user is warned (warn_user) with the path.
void reveal_in_finder(const QString &path);
// The "file://" URI of a file as the file manager is handed it.
QString file_manager_item_uri(const QString &absolutePath);
