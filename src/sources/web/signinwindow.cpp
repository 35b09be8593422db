#include "sources/web/signinwindow.h"

#include "platform/settings.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>
#include <QWebEngineView>

namespace {
constexpr QSize contentSize{1180, 780};
constexpr QSize minimumContentSize{640, 480};
} // namespace

SignInWindow::SignInWindow(SourceKind kind, QWebEngineView* view)
    : m_frameKey(frameKey(kind))
{
    setWindowTitle(kind.name());
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint);
    QPalette dark = palette();
    dark.setColor(QPalette::Window, QColor::fromRgbF(0.01f, 0.01f, 0.01f));
    setPalette(dark);
    setAutoFillBackground(true);
    setMinimumSize(minimumContentSize);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view);

    if (!restoreFrame()) {
        resize(contentSize);
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            move(screen->availableGeometry().center() - rect().center());
    }
}

QString SignInWindow::frameKey(SourceKind kind)
{
    return QStringLiteral("WrenfoldLibrary-") + kind.rawValue();
}

void SignInWindow::closeEvent(QCloseEvent* event)
{
    // The page keeps running behind a hidden window.
    event->ignore();
    hide();
}

void SignInWindow::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    saveFrame();
}

void SignInWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    saveFrame();
}

bool SignInWindow::restoreFrame()
{
    const QStringList parts = Settings::text(m_frameKey, QString()).split(QLatin1Char(' '));
    if (parts.size() != 4)
        return false;
    int values[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        values[i] = parts[i].toInt(&ok);
        if (!ok)
            return false;
    }
    const QRect frame(values[0], values[1], values[2], values[3]);
    if (frame.width() < minimumContentSize.width() || frame.height() < minimumContentSize.height())
        return false;
    setGeometry(frame);
    return true;
}

void SignInWindow::saveFrame()
{
    // Only what the user did to a shown window counts.
    if (!isVisible())
        return;
    const QRect frame = geometry();
    Settings::set(m_frameKey, QStringLiteral("%1 %2 %3 %4")
                                  .arg(frame.x())
                                  .arg(frame.y())
                                  .arg(frame.width())
                                  .arg(frame.height()));
}
