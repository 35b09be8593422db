#include "skins/devicecard.h"

#include "drawer/card/playercard.h"
#include "drawer/controls/afterframe.h"
#include "drawer/controls/animatedvalue.h"
#include "drawer/controls/picturememory.h"
#include "drawer/controls/rescaling.h"
#include "drawer/controls/subtreepicture.h"
#include "player/playermodel.h"
#include "skins/cassetteplayer.h"
#include "skins/digitalplayer.h"
#include "skins/discplayer.h"
#include "skins/skinmenu.h"
#include "skins/skinsahead.h"

#include <QGraphicsSceneContextMenuEvent>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace {
// The motion of the change being made inside DeviceCard::animated(), if any.
std::optional<Motion> pending;

// Work for once a widget's first frame has gone out: begun earlier, its threads' fresh pages would
// slow that frame.
class AfterFirstPaint final : public QObject {
public:
    AfterFirstPaint(QWidget& widget, std::function<void()> work)
        : m_work(std::move(work))
    {
        widget.installEventFilter(this);
    }

    bool eventFilter(QObject*, QEvent* event) override
    {
        // The flush follows the paint in the same pass: a zero timer runs after it.
        if (event->type() == QEvent::Paint && m_work)
            QTimer::singleShot(0, this, std::exchange(m_work, {}));
        return false;
    }

private:
    std::function<void()> m_work;
};
} // namespace

// The fade of one skin change, on its spring from the moment the change is asked for. The frame
// driver steps it only while its clock lives, so dropping it stops the fade where it is. Each view
// fades (and the new one grows) as one picture, drawn once; the views paint themselves again,
// sharp, once it rests. The pictures are drawn ahead, a part after each frame of the fade (the
// outgoing one first; until it fades it paints itself, still, as it looks), in the time before
// the next, so that they delay no frame; whatever is left when the fade first shows a picture is
// drawn then. Both are mostly copies of still layers drawn before (SkinsAhead).
struct DeviceCard::Transition {
    Transition(const Motion& motion, SubtreePicture* outgoing, SubtreePicture& incoming,
               std::function<void(double)> show)
        : outgoing(outgoing)
        , incoming(incoming)
        , ahead([this](const QTransform& device, QPainter::RenderHints hints) { drawAhead(device, hints); },
                AfterFrame::Gap::first) // the views' own work waits for the fade's pictures
        , progress(&clock, 0, motion, std::move(show))
    {
        progress.setRescaling(true);
    }
    bool drawn() const { return (!outgoing || outgoing->drawn()) && incoming.drawn(); }
    void drawAhead(const QTransform& device, QPainter::RenderHints hints)
    {
        if (outgoing && !outgoing->drawn())
            outgoing->drawAhead(device, hints);
        else
            incoming.drawAhead(device, hints);
    }
    SubtreePicture* outgoing; // a picture of the view going out made for this change, if one was
    SubtreePicture& incoming;
    bool aheadDue = false; // a frame of the fade, after which to draw a part ahead
    AfterFrame ahead;
    QObject clock;
    AnimatedValue progress;
};

DeviceCard::DeviceCard(PlayerModel& model, bool running, QGraphicsItem* parent)
    : CardItem(parent)
    , m_model(model)
    , m_running(running)
    , m_skin(model.skin())
    , m_ahead(std::make_unique<SkinsAhead>(model, [this](PlayerModel& standIn, Skin skin) {
        return makeView(standIn, skin, false, nullptr);
    }))
{
    m_view = makeView(m_skin, m_running);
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

CardItem* DeviceCard::makeView(PlayerModel& model, Skin skin, bool running, QGraphicsItem* parent) const
{
    CardItem* view = nullptr;
    switch (shownSkin(skin)) {
    case Skin::digital: view = new DigitalPlayer(model, running, parent); break;
    case Skin::disc: view = new DiscPlayer(model, running, parent); break;
    case Skin::cassette: view = new CassettePlayer(model, running, parent); break;
    default: view = new PlayerCard(model, running, parent); break;
    }
    view->setOverClear(m_overClear);
    // Views lay themselves out from (0, 0) at their skin's base size; they grow about its centre.
    const QSizeF frame = shownSkin(skin).baseSize();
    view->setTransformOriginPoint(frame.width() / 2, frame.height() / 2);
    return view;
}

CardItem* DeviceCard::makeView(Skin skin, bool running)
{
    return makeView(m_model, skin, running, this);
}

QSizeF DeviceCard::size() const
{
    return shownSkin(m_skin).baseSize();
}

// A view still coming in as a picture starts running once it rests (see skinChanged).
void DeviceCard::setRunning(bool running)
{
    m_running = running;
    if (!m_view->graphicsEffect())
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
    if (!pending) {
        m_transition.reset();
        m_ahead->setHeld(false);
        m_view = makeView(m_skin, m_running);
        delete outgoing;
        dropLeaving();
        return;
    }
    // The new view is shown as one picture until it rests, so it starts moving (a disc spinning,
    // a title scrolling) only then, from where its picture shows it.
    m_view = makeView(m_skin, false);
    auto* incoming = new SubtreePicture(*m_view, SubtreePicture::Drawn::sharp);
    m_view->setGraphicsEffect(incoming);
    outgoing->setRunning(false);
    outgoing->setEnabled(false);
    SubtreePicture* outgoingPicture = nullptr;
    if (!outgoing->graphicsEffect()) {
        outgoingPicture = new SubtreePicture(*outgoing, SubtreePicture::Drawn::asCached);
        outgoing->setGraphicsEffect(outgoingPicture);
    }
    m_leaving.append({outgoing, 0, old});
    // The old views stay centred on the new frame and fade from where the last change left them.
    const QPointF shift((size().width() - old.width()) / 2, (size().height() - old.height()) / 2);
    for (Leaving& leaving : m_leaving) {
        leaving.view->moveBy(shift.x(), shift.y());
        leaving.from = leaving.view->opacity();
    }
    m_transition = std::make_unique<Transition>(*pending, outgoingPicture, *incoming,
                                                [this](double p) { showTransition(p); });
    m_ahead->setHeld(true);
    showTransition(0);
    m_transition->progress.set(1);
}

void DeviceCard::showTransition(double progress)
{
    if (!m_transition->drawn()) {
        m_transition->aheadDue = true;
        update(); // a frame after which to draw a part of the pictures ahead
    }
    const double p = std::clamp(progress, 0.0, 1.0);
    m_view->setOpacity(p);
    m_view->setScale(enterScale + (1 - enterScale) * progress);
    for (const Leaving& leaving : std::as_const(m_leaving))
        leaving.view->setOpacity(leaving.from * (1 - p));
    if (progress >= 1 && !m_transition->progress.animating())
        rest();
}

void DeviceCard::rest()
{
    m_ahead->setHeld(false);
    PictureMemory::drop();
    dropLeaving();
    m_view->setGraphicsEffect(nullptr);
    m_view->setRunning(m_running);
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

// A view without a shape of its own gives its bounding rect, shadow and all: its frame bounds it.
QList<QPainterPath> DeviceCard::incomingShapes() const
{
    const auto atRest = [](const CardItem& view, const QSizeF& frame) {
        QPainterPath shape = view.shape();
        if (!QRectF(QPointF(0, 0), frame).contains(shape.boundingRect())) {
            QPainterPath bounds;
            bounds.addRect(QRectF(QPointF(0, 0), frame));
            shape = shape.intersected(bounds);
        }
        return QTransform::fromTranslate(view.x(), view.y()).map(shape);
    };
    QList<QPainterPath> shapes{atRest(*m_view, size())};
    for (qsizetype i = 1; i < m_leaving.size(); ++i)
        shapes.append(atRest(*m_leaving[i].view, m_leaving[i].frame));
    return shapes;
}

// The views lie at (0, 0) in the card: the shown one, drawn afresh as a stand-in on the thread that
// draws the other skins, keeps the same layers.
void DeviceCard::keepLayersFor(const QTransform& device, QPainter::RenderHints hints, std::function<void()> done)
{
    m_ahead->drawShown(device, hints, std::move(done));
}

bool DeviceCard::othersDrawnAhead() const
{
    return m_ahead->done();
}

QRectF DeviceCard::boundingRect() const
{
    return QRectF(QPointF(0, 0), size());
}

QPainterPath DeviceCard::shape() const
{
    return m_view->mapToParent(m_view->shape());
}

// The card shows only its views; it is an item of its own for its frame and its menu. While a
// fade's pictures are not drawn, each of its frames is followed by a part of them (once a frame:
// a repaint of items the part updated draws none). At rest on screen, the other skins are drawn
// where it shows.
void DeviceCard::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget* widget)
{
    // A fade's transition outlives it (its step ends it): a view left fading tells one from rest.
    if (m_leaving.isEmpty()) {
        if (widget)
            m_ahead->shownAt(painter->deviceTransform(), painter->renderHints());
        return;
    }
    if (std::exchange(m_transition->aheadDue, false))
        m_transition->ahead.ask(*painter);
}

// A pick from the menu fades two pictures of views, drawn in the frame of the change and the
// frames after it, and the new view's body layer is drawn while its picture is: their memory is
// made ready while the menu is open, each block room enough for the largest skin's view and what
// its parts draw past its frame, at the card's device scale.
void DeviceCard::prepareFadeMemory(const QWidget* viewport) const
{
    constexpr double viewReach = 48; // points past the frame on every side
    QSizeF largest;
    for (Skin skin : Skin::allCases())
        largest = largest.expandedTo(shownSkin(skin).baseSize());
    const QTransform t = sceneTransform();
    const double scale = std::hypot(t.m11(), t.m12()) * (viewport ? viewport->devicePixelRatioF() : 1.0);
    const QSizeF pixels = (largest + QSizeF(2 * viewReach, 2 * viewReach)) * scale;
    PictureMemory::prepare(qsizetype(std::ceil(pixels.width())) * 4 * qsizetype(std::ceil(pixels.height())), 3);
}

void DeviceCard::contextMenuEvent(QGraphicsSceneContextMenuEvent* event)
{
    // Kept between openings: a menu's window and its pixels made afresh cost its first frame more
    // than its drawing does.
    if (!m_menu)
        m_menu = std::make_unique<QMenu>();
    QMenu& menu = *m_menu;
    SkinMenu::fill(menu, m_model);
    event->accept();
    const AfterFirstPaint prepare(menu, [this, viewport = QPointer<QWidget>(event->widget())] { prepareFadeMemory(viewport); });
    const Skin shown = m_skin;
    menu.exec(event->screenPos());
    if (m_skin == shown)
        PictureMemory::drop(); // no skin was picked: nothing fades
}
