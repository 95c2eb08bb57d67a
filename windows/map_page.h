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
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString &message, int lineNumber,
                                  const QString &sourceID) override;
};

// What the page sees of the window on the web channel, under the name "mapDialog": the click
// callback and nothing else, so that no script in a page (the provider's included) can reach
// the window's other slots or properties.
class MapChannelObject : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

public slots:
    void map_click_slot(double latClick, double lonClick) { emit clicked(latClick, lonClick); }

signals:
    void clicked(double latClick, double lonClick);
};
