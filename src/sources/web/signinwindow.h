#pragma once

#include "player/sourcekind.h"

#include <QWidget>
#include <optional>

class QWebEngineView;

// The normally hidden window that hosts a web-player page, shown for signing
// in. Closing only hides it; its frame is remembered per service.
class SignInWindow final : public QWidget {
    Q_OBJECT
public:
    SignInWindow(SourceKind kind, QWebEngineView* view);

    // The settings key of the remembered frame.
    static QString frameKey(SourceKind kind);
    // A stored frame ("x y width height") brought onto the screens' visible
    // areas: no larger than the screen it mostly lies on (the first screen
    // when it lies on none) and wholly on it. Nothing for a malformed text or
    // a frame below the minimum size.
    static std::optional<QRect> restoredFrame(const QString& stored, const QList<QRect>& screens);
    // The frame of a kind's first window: its usual size, no larger than the
    // visible area, centred on it.
    static QRect firstFrame(const QRect& area);

protected:
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool restoreFrame();
    void saveFrame();

    QString m_frameKey;
};
