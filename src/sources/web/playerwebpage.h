#pragma once

#include <QTimer>
#include <QWebEnginePage>

class QWebEngineNewWindowRequest;

// The page of a web-player source: applies the navigation rules, loads own
// pop-ups in place, reloads after its render process died and stops a page
// request that makes no progress for a minute.
class PlayerWebPage final : public QWebEnginePage {
    Q_OBJECT
public:
    explicit PlayerWebPage(QObject* parent);

    // How long a page request may go without progress; tests shorten it.
    int requestTimeoutMs = 60'000;

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;

private:
    void handlePopup(QWebEngineNewWindowRequest& request);

    QTimer m_requestTimer;
};
