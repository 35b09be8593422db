#pragma once

#include "player/sourcekind.h"

#include <QWidget>

class QWebEngineView;

// The normally hidden window that hosts a web-player page, shown for signing
// in. Closing only hides it; its frame is remembered per service.
class SignInWindow final : public QWidget {
    Q_OBJECT
public:
    SignInWindow(SourceKind kind, QWebEngineView* view);

    // The settings key of the remembered frame.
    static QString frameKey(SourceKind kind);

protected:
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool restoreFrame();
    void saveFrame();

    QString m_frameKey;
};
