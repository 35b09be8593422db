#include "skins/devicecard.h"

#include "drawer/card/playercard.h"
#include "drawer/controls/animatedvalue.h"
#include "drawer/controls/rescaling.h"
#include "player/playermodel.h"
#include "skins/cassetteplayer.h"
#include "skins/digitalplayer.h"
#include "skins/discplayer.h"
#include "skins/skinmenu.h"

#include <QGraphicsSceneContextMenuEvent>
#include <QMenu>
#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <algorithm>
#include <optional>

namespace {
// The motion of the change being made inside DeviceCard::animated(), if any.
std::optional<Motion> pending;

// Paints item and what it shows of its children under device into painter, for the pictures
// they keep.
void paintTree(QGraphicsItem& item, const QTransform& device, QPainter& painter)
{
    if (!(item.flags() & QGraphicsItem::ItemHasNoContents)) {
        QStyleOptionGraphicsItem option;
        option.exposedRect = item.boundingRect();
        painter.save();
        painter.setTransform(device);
        item.paint(&painter, &option, nullptr);
        painter.restore();
    }
    for (QGraphicsItem* child : item.childItems())
        if (child->isVisible() && child->opacity() > 0)
            paintTree(*child, child->itemTransform(&item) * device, painter);
}
} // namespace

// The fade of one skin change. The frame driver steps it only while its clock lives, so dropping
// it stops the fade where it is. It fades and scales the views' pictures as drawn, and they are
// drawn sharp once it rests.
struct DeviceCard::Transition {
    Transition(const Motion& motion, std::function<void(double)> show)
        : progress(&clock, 0, motion, std::move(show))
    {
        progress.setRescaling(true);
    }
    QObject clock;
    AnimatedValue progress;
};

DeviceCard::DeviceCard(PlayerModel& model, bool running, QGraphicsItem* parent)
    : CardItem(parent)
    , m_model(model)
    , m_running(running)
    , m_skin(model.skin())
{
    m_view = makeView(m_skin);
    connect(&m_model, &PlayerModel::skinChanged, this, &DeviceCard::skinChanged);
}

DeviceCard::~DeviceCard() = default;

Skin DeviceCard::shownSkin(Skin chosen)
{
    switch (chosen) {
    case Skin::digital:
    case Skin::disc:
    case Skin::cassette: return chosen;
    default: return Skin::glass;
    }
}

void DeviceCard::animated(const Motion& motion, const std::function<void()>& change)
{
    const std::optional<Motion> outer = pending;
    pending = motion;
    change();
    pending = outer;
}

CardItem* DeviceCard::makeView(Skin skin)
{
    CardItem* view = nullptr;
    switch (shownSkin(skin)) {
    case Skin::digital: view = new DigitalPlayer(m_model, m_running, this); break;
    case Skin::disc: view = new DiscPlayer(m_model, m_running, this); break;
    case Skin::cassette: view = new CassettePlayer(m_model, m_running, this); break;
    default: view = new PlayerCard(m_model, m_running, this); break;
    }
    view->setOverClear(m_overClear);
    // Views lay themselves out from (0, 0) at their skin's base size; they grow about its centre.
    const QSizeF frame = shownSkin(skin).baseSize();
    view->setTransformOriginPoint(frame.width() / 2, frame.height() / 2);
    return view;
}

QSizeF DeviceCard::size() const
{
    return shownSkin(m_skin).baseSize();
}

void DeviceCard::setRunning(bool running)
{
    m_running = running;
    m_view->setRunning(running);
}

// A view replaces what is under it only at full opacity; while two views cross-fade, the one
// at full opacity is the only one shown.
void DeviceCard::setOverClear(bool overClear)
{
    m_overClear = overClear;
    m_view->setOverClear(overClear);
    for (const Leaving& leaving : std::as_const(m_leaving))
        leaving.view->setOverClear(overClear);
}

void DeviceCard::skinChanged()
{
    if (m_model.skin() == m_skin)
        return; // a finish change; the view follows it itself
    prepareGeometryChange();
    const QSizeF old = size();
    m_skin = m_model.skin();
    CardItem* outgoing = m_view;
    m_view = makeView(m_skin);
    if (!pending) {
        m_transition.reset();
        delete outgoing;
        dropLeaving();
        return;
    }
    outgoing->setRunning(false);
    outgoing->setEnabled(false);
    m_leaving.append({outgoing, 0});
    // The old views stay centred on the new frame and fade from where the last change left them.
    const QPointF shift((size().width() - old.width()) / 2, (size().height() - old.height()) / 2);
    for (Leaving& leaving : m_leaving) {
        leaving.view->moveBy(shift.x(), shift.y());
        leaving.from = leaving.view->opacity();
    }
    m_transition = std::make_unique<Transition>(*pending, [this](double p) { showTransition(p); });
    showTransition(0);
    m_transition->progress.set(1);
    m_unprimed = m_view;
    update();
}

void DeviceCard::showTransition(double progress)
{
    const double p = std::clamp(progress, 0.0, 1.0);
    m_view->setOpacity(p);
    m_view->setScale(enterScale + (1 - enterScale) * progress);
    for (const Leaving& leaving : std::as_const(m_leaving))
        leaving.view->setOpacity(leaving.from * (1 - p));
    if (progress >= 1 && m_transition && !m_transition->progress.animating())
        dropLeaving();
}

void DeviceCard::dropLeaving()
{
    for (const Leaving& leaving : std::as_const(m_leaving))
        delete leaving.view;
    m_leaving.clear();
}

QList<CardItem*> DeviceCard::leaving() const
{
    QList<CardItem*> views;
    for (const Leaving& leaving : m_leaving)
        views.append(leaving.view);
    return views;
}

QRectF DeviceCard::boundingRect() const
{
    return QRectF(QPointF(0, 0), size());
}

QPainterPath DeviceCard::shape() const
{
    return m_view->mapToParent(m_view->shape());
}

// The incoming view comes in unseen. Its pictures are drawn now, once, where and as sharp as they
// will rest on this painter's device, into nothing: while it grows they are stretched, and at
// rest they are already there.
void DeviceCard::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    if (!m_unprimed)
        return;
    CardItem* view = m_unprimed;
    m_unprimed = nullptr;
    const Rescaling::Sharp kept;
    QImage nowhere(1, 1, QImage::Format_ARGB32_Premultiplied);
    QPainter unseen(&nowhere);
    unseen.setRenderHints(painter->renderHints());
    paintTree(*view, QTransform::fromTranslate(view->x(), view->y()) * painter->deviceTransform(), unseen);
}

void DeviceCard::contextMenuEvent(QGraphicsSceneContextMenuEvent* event)
{
    QMenu menu;
    SkinMenu::fill(menu, m_model);
    event->accept();
    menu.exec(event->screenPos());
}
