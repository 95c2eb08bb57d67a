#include "reveal_in_finder.h"

#include "user_notice.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

#include <QDBusConnection>
#include <QDBusMessage>

namespace {

// A file manager that does not answer within this time is taken as absent.
constexpr int kFileManagerReplyMs = 3000;

bool show_item_over_dbus(const QString &absolutePath)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    call << QStringList{file_manager_item_uri(absolutePath)} << QString();
    const QDBusMessage reply = bus.call(call, QDBus::Block, kFileManagerReplyMs);
    return reply.type() == QDBusMessage::ReplyMessage;
}

} // namespace

QString file_manager_item_uri(const QString &absolutePath)
{
    // Fully encoded: the file manager reads a URI, in which a space, "%" or "#" of a file
    // name written as it is would name another file or none.
    return QUrl::fromLocalFile(absolutePath).toString(QUrl::FullyEncoded);
}

void reveal_in_finder(const QString &path)
{
    const QFileInfo file(path);
    // The desktop's file manager opens the folder with the video selected; without one on
    // the session bus the folder itself is opened.
    if (show_item_over_dbus(file.absoluteFilePath()))
        return;
    const QString folder = file.isDir() ? file.absoluteFilePath() : file.absolutePath();
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(folder))) {
        // No file manager at all: the user can still go there by hand.
        warn_user(QCoreApplication::translate("reveal_in_finder", "No file manager could be started to show:\n%1")
                      .arg(file.absoluteFilePath()));
    }
}
