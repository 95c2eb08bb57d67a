#include "reveal_in_finder.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

#ifdef QT_DBUS_LIB
#include <QDBusConnection>
#include <QDBusMessage>
#endif

namespace {

#ifdef QT_DBUS_LIB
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
    call << QStringList{QUrl::fromLocalFile(absolutePath).toString()} << QString();
    const QDBusMessage reply = bus.call(call, QDBus::Block, kFileManagerReplyMs);
    return reply.type() == QDBusMessage::ReplyMessage;
}
#endif

} // namespace

void reveal_in_finder(const QString &path)
{
    const QFileInfo file(path);
#ifdef QT_DBUS_LIB
    if (show_item_over_dbus(file.absoluteFilePath()))
        return;
#endif
    const QString folder = file.isDir() ? file.absoluteFilePath() : file.absolutePath();
    QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}
