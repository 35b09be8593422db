#include "drawer/controls/equalizerbars.h"

#include "platform/framedriver.h"

#include <QDateTime>
#include <QEvent>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPainter>
#include <algorithm>
#include <cmath>

EqualizerBars::EqualizerBars(bool animated, QGraphicsItem* parent)
    : QGraphicsObject(parent)
    , m_animated(animated)
{
    startTicking();
}

std::array<double, 3> EqualizerBars::heights(double t)
{
    std::array<double, 3> h{};
    for (int i = 0; i < 3; ++i) {
        const double a = std::sin((1.3 * i + 5.2) * t + 1.7 * i);
        const double b = std::sin(1.9 * t + 1.7 * i);
        h[i] = 7 + 11 * (0.5 + 0.5 * a) * (0.65 + 0.35 * b);
    }
    return h;
}

double EqualizerBars::referenceTime()
{
    static const qint64 reference = QDateTime(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC).toMSecsSinceEpoch();
    return (QDateTime::currentMSecsSinceEpoch() - reference) / 1000.0;
}

void EqualizerBars::setAnimated(bool animated)
{
    if (animated == m_animated)
        return;
    m_animated = animated;
    update();
    startTicking();
}

QRectF EqualizerBars::boundingRect() const
{
    return {0, 0, 3 * barWidth + 2 * barSpacing, rowHeight};
}

void EqualizerBars::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(QColor::fromRgbF(1, 1, 1, 0.92));
    const auto h = heights(m_animated ? referenceTime() : stillTime);
    for (int i = 0; i < 3; ++i) {
        const QRectF bar(i * (barWidth + barSpacing), (rowHeight - h[i]) / 2, barWidth, h[i]);
        painter->drawRoundedRect(bar, barWidth / 2, barWidth / 2);
    }
}

QVariant EqualizerBars::itemChange(GraphicsItemChange change, const QVariant& value)
{
    if ((change == ItemVisibleHasChanged && value.toBool()) || change == ItemSceneHasChanged)
        startTicking();
    return QGraphicsObject::itemChange(change, value);
}

bool EqualizerBars::onScreen() const
{
    if (!isVisible())
        return false;
    // Drawn straight into an image, with no view at all: nothing tells it is off screen.
    if (scene() == nullptr || scene()->views().isEmpty())
        return true;
    const auto views = scene()->views();
    return std::any_of(views.begin(), views.end(), [](const QGraphicsView* view) { return view->isVisible(); });
}

bool EqualizerBars::eventFilter(QObject* watched, QEvent* event)
{
    // A window of ours came back: dance again if there is reason to.
    if (event->type() == QEvent::Show)
        startTicking();
    return QGraphicsObject::eventFilter(watched, event);
}

// Redraws at most 24 times a second while animated and on screen; otherwise sleeps. A hidden
// window wakes the bars again when it shows.
void EqualizerBars::startTicking()
{
    if (!m_animated || m_ticking)
        return;
    watchWindows();
    if (!onScreen())
        return;
    m_ticking = true;
    FrameDriver::shared().run(
        this,
        [this](double) {
            if (!m_animated || !onScreen()) {
                m_ticking = false;
                // The bars may have started before their view had its window: watch the window
                // they stop in, so that it wakes them when it shows again.
                watchWindows();
                return false;
            }
            update();
            return true;
        },
        minInterval);
}

void EqualizerBars::watchWindows()
{
    if (scene() == nullptr)
        return;
    for (QGraphicsView* view : scene()->views()) {
        view->window()->removeEventFilter(this);
        view->window()->installEventFilter(this);
    }
}
