#pragma once

#include <QWebEnginePage>

class QWebEngineNewWindowRequest;

// The page of a web-player source: applies the navigation rules, loads own
// pop-ups in place and reloads after its render process died.
class PlayerWebPage final : public QWebEnginePage {
    Q_OBJECT
public:
    explicit PlayerWebPage(QObject* parent);

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;

private:
    void handlePopup(QWebEngineNewWindowRequest& request);
};
