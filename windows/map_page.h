#pragma once
// The web page of the map window: it stays on the program's own map pages. A link clicked in
// a page (the tile attribution, a provider's terms) opens in the desktop's browser instead of
// replacing the map, and no other address is loaded into the view.

#include <QWebEnginePage>

class MapPage : public QWebEnginePage
{
    Q_OBJECT

public:
    explicit MapPage(QObject *parent = nullptr);

    // Whether the view may show this address: the compiled-in pages and the text pages that the
    // window writes itself (about:, data:).
    static bool is_own_page(const QUrl &url);

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString &message,
                                  int lineNumber, const QString &sourceID) override;
};
