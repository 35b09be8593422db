/*
 * Turns mouse events over the tab, and the accessible press, into calls on the drawer controller.
 * A left press begins a drag, moves with the button held continue it and the release ends it, with
 * points passed in y-up screen coordinates; whether that amounts to a click is left to the
 * controller. An accessibility factory wraps the widget so that assistive technology can press it
 * too.
 */
#include "drawer/gripview.h"

#include "drawer/drawercontroller.h"
#include "drawer/geometry/screenspace.h"
#include "shared/lang.h"

#include <QAccessibleWidget>
#include <QMouseEvent>

namespace {
// Presents the grip to assistive technology as a button named "Player".
class GripAccessible final : public QAccessibleWidget {
public:
    explicit GripAccessible(GripView* grip)
        : QAccessibleWidget(grip, QAccessible::Button, L("Плеер", "Player"))
    {
    }
    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name ? L("Плеер", "Player") : QAccessibleWidget::text(t);
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& action) override
    {
        if (action == pressAction())
            static_cast<GripView*>(widget())->accessibilityPress();
    }
};

QAccessibleInterface* gripFactory(const QString& className, QObject* object)
{
    // Null tells Qt that this factory does not handle the object, leaving it to others.
    if (className == QLatin1String("GripView") && object && object->isWidgetType())
        return new GripAccessible(static_cast<GripView*>(object));
    return nullptr;
}
} // namespace

GripView::GripView(DrawerController* controller, QWidget* parent)
    : QWidget(parent)
    , m_controller(controller)
{
    // The static's initialiser runs once, so further grips do not install the factory again.
    static const bool registered = (QAccessible::installFactory(gripFactory), true);
    Q_UNUSED(registered);
    setAttribute(Qt::WA_NoSystemBackground);
    setMouseTracking(true);
    setCursor(Qt::OpenHandCursor);
    setAccessibleName(L("Плеер", "Player"));
}

void GripView::accessibilityPress()
{
    // The QPointer turns null once the controller is destroyed; each handler checks it before the
    // call.
    if (m_controller)
        m_controller->toggleByClick();
}

void GripView::enterEvent(QEnterEvent*)
{
    if (m_controller)
        m_controller->hoverChanged(true);
}

void GripView::leaveEvent(QEvent*)
{
    if (m_controller)
        m_controller->hoverChanged(false);
}

void GripView::mousePressEvent(QMouseEvent* event)
{
    if (m_controller && event->button() == Qt::LeftButton)
        m_controller->dragBegan(ScreenSpace::fromQt(event->globalPosition()));
}

void GripView::mouseMoveEvent(QMouseEvent* event)
{
    // A move event's button() is Qt::NoButton, so the held buttons are tested; with mouse tracking
    // on, moves also arrive with none held.
    if (m_controller && (event->buttons() & Qt::LeftButton))
        m_controller->dragMoved(ScreenSpace::fromQt(event->globalPosition()));
}

void GripView::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_controller && event->button() == Qt::LeftButton)
        m_controller->dragEnded();
}
