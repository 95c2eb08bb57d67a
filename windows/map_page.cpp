#include "map_page.h"

#include "window_forwarders.h"

#include <QLoggingCategory>
#include <QRegularExpression>
#include <QUrl>

namespace {
Q_LOGGING_CATEGORY(mapPageLog, "korvane.map.page", QtWarningMsg)
}

MapPage::MapPage(QObject *parent) : QWebEnginePage(parent) { }

bool MapPage::is_own_page(const QUrl &url)
{
    const QString scheme = url.scheme();
    return scheme == QLatin1String("qrc") || scheme == QLatin1String("about") || scheme == QLatin1String("data");
}

bool MapPage::acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame)
{
    // Frames inside a provider's map are the provider's business.
    if (!isMainFrame)
        return true;
    if (is_own_page(url))
        return true;
    if (type == NavigationTypeLinkClicked
        && (url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http")))
        open_url(url.toString());
    return false;
}

void MapPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString &message, int lineNumber,
                                       const QString &sourceID)
{
    // A failing script is expected while a page loads or without network; not worth a warning.
    // Service keys travel in script addresses: none reaches the log.
    static const QRegularExpression keyParameter(QStringLiteral("([?&]key=)[^&\\s'\"]*"));
    QString text = message;
    text.replace(keyParameter, QStringLiteral("\\1..."));
    const QString source = QUrl(sourceID).adjusted(QUrl::RemoveQuery).toString();
    qCDebug(mapPageLog, "%s:%d: %s", qPrintable(source), lineNumber, qPrintable(text));
}
