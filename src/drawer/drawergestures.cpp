// The drawer's drag gestures: slide and flick, move along the edge, resize, click to toggle.
#include "drawer/drawercontroller.h"

#include "drawer/card/carditem.h"
#include "drawer/controls/sharpahead.h"
#include "drawer/drawermodel.h"
#include "drawer/draweroutline.h"
#include "drawer/drawersettings.h"
#include "drawer/geometry/screenspace.h"
#include "drawer/views/cardplace.h"
#include "drawer/views/drawerroot.h"
#include "platform/mediaclock.h"
#include "player/playermodel.h"

#include <QCursor>
#include <QGraphicsView>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cmath>

namespace {
constexpr int maxSamples = 6;
constexpr double tabThreshold = 4;
constexpr double bodyThreshold = 14;
constexpr double bodySlope = 1.6; // a drag on the card must be this much more sideways to slide
constexpr double minSampleSpan = 0.005;
constexpr double restTime = 0.08; // a pointer resting this long before release throws nothing
constexpr double projection = 0.14; // how far ahead a flick is projected, in seconds
constexpr double resizeGain = 1.6;
} // namespace

void DrawerController::dragBegan(const QPointF& p)
{
    stopSpring();
    m_mode = DragMode::undecided;
    m_fromBody = false;
    m_startMouse = p;
    m_startReveal = m_reveal;
    m_startTabY = m_geo.tabY;
    m_startScale = m_drawer->scale();
    m_samples = {{mediaClock(), m_reveal}};
    m_drawer->setPressed(true);
}

void DrawerController::dragMoved(const QPointF& p)
{
    const double dx = m_geo.edge == Edge::right ? m_startMouse.x() - p.x() : p.x() - m_startMouse.x();
    const double dy = p.y() - m_startMouse.y();
    if (m_mode == DragMode::undecided) {
        const bool slide = m_fromBody ? std::abs(dx) > bodyThreshold && std::abs(dx) >= bodySlope * std::abs(dy)
                                      : std::abs(dx) > tabThreshold && std::abs(dx) >= std::abs(dy);
        if (slide)
            m_mode = DragMode::slide;
        else if (std::abs(dy) > tabThreshold)
            m_mode = DragMode::move;
        else
            return;
        if (!m_grabCursor) {
            QGuiApplication::setOverrideCursor(Qt::ClosedHandCursor);
            m_grabCursor = true;
        }
    }
    switch (m_mode) {
    case DragMode::slide:
        m_reveal = m_geo.rubber(m_startReveal + dx);
        m_samples.append({mediaClock(), m_reveal});
        if (m_samples.size() > maxSamples)
            m_samples.removeFirst();
        break;
    case DragMode::move:
        m_geo.tabY = m_geo.clampedTabY(m_startTabY + dy);
        m_drawer->setTabOffset(m_geo.tabOffset());
        break;
    case DragMode::resize: {
        const QSizeF base = shownSkin(m_player.skin()).baseSize();
        const double s = m_startScale * (1 + (dx - dy) / (base.width() + base.height()) * resizeGain);
        m_drawer->setScale(DrawerSettings::clampScale(s));
        m_geo.cardSize = scaled(base, m_drawer->scale());
        m_drawer->setTabOffset(m_geo.tabOffset());
        m_reveal = m_target = m_geo.travel();
        break;
    }
    case DragMode::undecided:
        break;
    }
    apply();
}

void DrawerController::dragEnded()
{
    m_drawer->setPressed(false);
    if (m_grabCursor) {
        QGuiApplication::restoreOverrideCursor();
        m_grabCursor = false;
    }
    switch (m_mode) {
    case DragMode::slide: {
        double v = 0;
        if (!m_samples.isEmpty()) {
            const double span = m_samples.last().first - m_samples.first().first;
            if (span > minSampleSpan)
                v = (m_samples.last().second - m_samples.first().second) / span;
            if (mediaClock() - m_samples.last().first > restTime)
                v = 0;
        }
        m_velocity = v;
        animate(m_reveal + projection * v > m_geo.travel() / 2 ? m_geo.travel() : 0);
        break;
    }
    case DragMode::move:
        DrawerSettings::setTabFraction(m_geo.tabFraction());
        break;
    case DragMode::resize:
        DrawerSettings::setScale(m_drawer->scale());
        setResizing(false);
        break;
    case DragMode::undecided:
        if (!m_fromBody)
            toggleByClick();
        break;
    }
    m_mode = DragMode::undecided;
    m_fromBody = false;
}

void DrawerController::toggleByClick()
{
    animate(isOpen() ? 0 : m_geo.travel());
}

void DrawerController::beginTracking(const QPointF& p, bool resize)
{
    if (m_tracking)
        return;
    dragBegan(p);
    m_drawer->setPressed(false); // only the tab shows a pressed state
    m_fromBody = true;
    if (resize) {
        m_mode = DragMode::resize;
        setResizing(true);
    }
    dragMoved(ScreenSpace::fromQt(QPointF(QCursor::pos())));
    m_tracking = true;
    qApp->installEventFilter(this);
}

// The window keeps the largest card's box while the drag runs, and fits the card again at its end.
// While it runs the card shows as one picture, which each move scales: no layer is drawn, and
// what changes inside the card shows once it ends. Let go, the picture stays while the card's
// layers at its new size are drawn off the main thread, and then while each of its items is drawn
// sharp between frames; then the card shows itself again, sharp.
void DrawerController::setResizing(bool resizing)
{
    m_sharpening.reset();
    ++m_resizes; // a card still drawing for an earlier drag's end no longer calls back
    CardItem& card = m_root->card();
    if (resizing) {
        card.setGraphicsEffect(new SubtreePicture(card, SubtreePicture::Drawn::asShown));
        m_resizeMotion.emplace();
    }
    m_outline->setResizing(resizing);
    apply();
    if (resizing)
        return;
    card.keepLayersFor(card.sceneTransform() * sceneDevice(), m_host->renderHints(), [this, resize = m_resizes] {
        if (resize == m_resizes)
            sharpen();
    });
}

// Where the scene lies on the panel's pixels.
QTransform DrawerController::sceneDevice() const
{
    const double ratio = m_host->viewport()->devicePixelRatioF();
    return m_host->viewportTransform() * QTransform::fromScale(ratio, ratio);
}

void DrawerController::sharpen()
{
    m_sharpening = std::make_unique<SharpAhead>(*m_root, [this] { return sceneDevice(); }, m_host->renderHints(), [this] {
        QMetaObject::invokeMethod(this, [this, resize = m_resizes] {
            if (resize != m_resizes)
                return;
            m_sharpening.reset();
            m_root->card().setGraphicsEffect(nullptr);
            m_resizeMotion.reset();
        }, Qt::QueuedConnection);
    });
}

void DrawerController::hoverChanged(bool hover)
{
    m_drawer->setHover(hover);
}

// The local monitor of a drag begun in the views: follows the pointer until the button is
// released, and lets every event through unchanged. A release may never arrive: the pointer's
// grab ends with the panel's window when it stops showing (a window manager took it away), and
// another client then gets the release. The drag ends there, or at the next press, before that
// press acts.
bool DrawerController::eventFilter(QObject* watched, QEvent* event)
{
    if (!m_tracking)
        return false;
    if (event->type() == QEvent::Expose && watched == m_panel->windowHandle() && !m_panel->windowHandle()->isExposed()) {
        endTracking();
        return false;
    }
    if (!watched->isWidgetType())
        return false;
    const auto mouse = [event] { return static_cast<const QMouseEvent*>(event); };
    switch (event->type()) {
    case QEvent::MouseMove:
        if (mouse()->buttons() & Qt::LeftButton)
            dragMoved(ScreenSpace::fromQt(mouse()->globalPosition()));
        break;
    case QEvent::MouseButtonRelease:
        if (mouse()->button() == Qt::LeftButton)
            endTracking();
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        endTracking();
        break;
    default:
        break;
    }
    return false;
}

void DrawerController::endTracking()
{
    qApp->removeEventFilter(this);
    m_tracking = false;
    dragEnded();
}
