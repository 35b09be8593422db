#include "sources/web/signinwindow.h"

#include "platform/settings.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>
#include <QWebEngineView>

#include <algorithm>

namespace {
constexpr QSize contentSize{1180, 780};
constexpr QSize minimumContentSize{640, 480};

// A frame brought wholly onto the screen it mostly lies on (the first one when
// it lies on none), no larger than that screen. Worked in 64 bits: a stored
// size near the integer limit must not wrap.
QRect ontoScreens(qint64 x, qint64 y, qint64 width, qint64 height, const QList<QRect>& screens)
{
    const auto overlap = [&](const QRect& area) {
        const qint64 w = std::min<qint64>(x + width, qint64(area.x()) + area.width()) - std::max<qint64>(x, area.x());
        const qint64 h = std::min<qint64>(y + height, qint64(area.y()) + area.height()) - std::max<qint64>(y, area.y());
        return w > 0 && h > 0 ? w * h : 0;
    };
    QRect area = screens.first();
    qint64 best = 0;
    for (const QRect& screen : screens) {
        if (const qint64 o = overlap(screen); o > best) {
            best = o;
            area = screen;
        }
    }
    width = std::min<qint64>(width, area.width());
    height = std::min<qint64>(height, area.height());
    x = std::clamp<qint64>(x, area.x(), qint64(area.x()) + area.width() - width);
    y = std::clamp<qint64>(y, area.y(), qint64(area.y()) + area.height() - height);
    return QRect(int(x), int(y), int(width), int(height));
}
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
        const QScreen* screen = QGuiApplication::primaryScreen();
        setGeometry(screen ? firstFrame(screen->availableGeometry()) : QRect(QPoint(), contentSize));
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

std::optional<QRect> SignInWindow::restoredFrame(const QString& stored, const QList<QRect>& screens)
{
    const QStringList parts = stored.split(QLatin1Char(' '));
    if (parts.size() != 4)
        return std::nullopt;
    qint64 values[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        values[i] = parts[i].toInt(&ok);
        if (!ok)
            return std::nullopt;
    }
    const auto [x, y, width, height] = values;
    if (width < minimumContentSize.width() || height < minimumContentSize.height())
        return std::nullopt;
    if (screens.isEmpty())
        return std::nullopt;
    return ontoScreens(x, y, width, height, screens);
}

QRect SignInWindow::firstFrame(const QRect& area)
{
    // Centred, then kept on the area: on a screen smaller than the window the
    // title bar must stay within reach.
    const QPoint centred = area.topLeft() + QPoint((area.width() - contentSize.width()) / 2,
                                                   (area.height() - contentSize.height()) / 2);
    return ontoScreens(centred.x(), centred.y(), contentSize.width(), contentSize.height(), {area});
}

bool SignInWindow::restoreFrame()
{
    // The primary screen first: a frame on no screen comes back there.
    const QScreen* primary = QGuiApplication::primaryScreen();
    QList<QRect> screens;
    if (primary)
        screens.append(primary->availableGeometry());
    for (const QScreen* screen : QGuiApplication::screens()) {
        if (screen != primary)
            screens.append(screen->availableGeometry());
    }
    const std::optional<QRect> frame = restoredFrame(Settings::text(m_frameKey, QString()), screens);
    if (!frame)
        return false;
    setGeometry(*frame);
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
