#include "drawer/drawercontroller.h"

#include "drawer/controls/sharpahead.h"
#include "drawer/drawermodel.h"
#include "drawer/draweroutline.h"
#include "drawer/drawersettings.h"
#include "drawer/geometry/screenspace.h"
#include "drawer/gripview.h"
#include "drawer/views/cardplace.h"
#include "drawer/views/drawerroot.h"
#include "drawer/views/resizehandle.h"
#include "library/panel/librarycontroller.h"
#include "platform/compositorwatch.h"
#include "platform/globalclickmonitor.h"
#include "platform/mediaclock.h"
#include "platform/panelwindow.h"
#include "platform/windowshape.h"
#include "player/playermodel.h"

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace {
constexpr double maxTickStep = 1.0 / 30; // a tick after a stall moves no further than this
constexpr std::chrono::milliseconds tickInterval(8); // 1/120 s
constexpr double gripGrowX = 7;
constexpr double gripGrowY = 6;
// While the card cross-fades to another skin, how often its outline is looked at again.
constexpr std::chrono::milliseconds outlineRecheck(100);
// Used when the system reports no screen at all.
const QRectF fallbackScreen(0, 0, 1440, 900);

QScreen* primaryOrFirst()
{
    if (QScreen* primary = QGuiApplication::primaryScreen())
        return primary;
    return QGuiApplication::screens().isEmpty() ? nullptr : QGuiApplication::screens().first();
}

QRectF screenFrame(const QScreen* screen)
{
    return screen ? ScreenSpace::visibleFrame(*screen) : fallbackScreen;
}

// Window frames are whole pixels: round each edge, so a right-docked panel keeps its right edge.
QRect snapped(const QRectF& r)
{
    const int left = std::lround(r.left());
    const int top = std::lround(r.top());
    return {left, top, static_cast<int>(std::lround(r.right())) - left, static_cast<int>(std::lround(r.bottom())) - top};
}

// The window's box keeps one size wherever it lies, so a move never resizes it.
QRect sizedBox(const QRectF& r)
{
    return {QPoint(int(std::lround(r.left())), int(std::lround(r.top()))),
            QSize(int(std::ceil(r.width())), int(std::ceil(r.height())))};
}

double tabYFor(const DrawerGeometry& geo, double fraction)
{
    return geo.clampedTabY(geo.screen.top() + fraction * geo.screen.height());
}

// The window's box: the drawer's whole content at full pull, whatever the reveal, docked at the
// frame's inner side. A spring tick only moves it; the shape shows windowFrame(reveal) of it.
// An equal stretch on the inner side, never shown, keeps the box's middle on the frame's inner
// edge, on the drawer's own screen: the toolkit gives a window the screen its middle is on, and
// with it its pixel density.
QRectF windowBox(const DrawerGeometry& geo, const QRectF& frame, const QSizeF& card)
{
    DrawerGeometry sized = geo;
    sized.cardSize = card;
    const double width = sized.fullW() + DrawerGeometry::overshoot;
    const double x = geo.edge == Edge::right ? frame.left() - width : frame.right() - width;
    return {x, sized.cardCenterY() - sized.fullH() / 2, 2 * width, sized.fullH()};
}

// The relayout a skin change asks for, made once the change is announced.
class SkinRelayout final : public QEvent {
public:
    explicit SkinRelayout(Skin skin) : QEvent(type()), skin(skin) {}
    static QEvent::Type type()
    {
        static const auto registered = QEvent::Type(QEvent::registerEventType());
        return registered;
    }
    const Skin skin;
};

// The smallest card size that holds every skin's card.
QSizeF everySkinsCard()
{
    QSizeF size;
    for (const Skin& skin : Skin::allCases())
        size = size.expandedTo(shownSkin(skin).baseSize());
    return size;
}

// The content at its own size, docked at the same side of the frame.
QRectF contentBox(const DrawerGeometry& geo, const QRectF& frame)
{
    const double x = geo.edge == Edge::right ? frame.left() : frame.right() - geo.fullW();
    return {x, geo.cardCenterY() - geo.fullH() / 2, geo.fullW(), geo.fullH()};
}

QWidget* makePanel()
{
    auto* panel = new QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint
                                           | Qt::WindowDoesNotAcceptFocus);
    panel->setAttribute(Qt::WA_TranslucentBackground);
    panel->setAttribute(Qt::WA_ShowWithoutActivating);
    panel->setObjectName(QStringLiteral("drawerPanel"));
    PanelWindow::standOutsideManagement(*panel);
    return panel;
}

QGraphicsView* makeHost(QGraphicsScene* scene, QWidget* panel)
{
    auto* host = new QGraphicsView(scene, panel);
    host->setFrameShape(QFrame::NoFrame);
    host->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    host->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    host->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Clear without a style sheet: one would paint the clear background again on every repaint.
    host->viewport()->setAutoFillBackground(false);
    host->setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
    // Items report exact bounds: a poll that moves the time repaints the time, not the card.
    host->setViewportUpdateMode(QGraphicsView::MinimalViewportUpdate);
    return host;
}
} // namespace

DrawerController::DrawerController(PlayerModel& player)
    : DrawerController(player, GlobalClickMonitor::create())
{
}

DrawerController::DrawerController(PlayerModel& player, std::unique_ptr<GlobalClickMonitor> clicks)
    : m_player(player)
    , m_drawer(std::make_unique<DrawerModel>())
    , m_library(std::make_unique<LibraryController>(player))
    , m_screen(primaryOrFirst())
    , m_geo(screenFrame(m_screen))
    , m_animTimer(new QTimer(this))
    , m_lastTick(mediaClock())
    , m_clicks(std::move(clicks))
    , m_compositor(new CompositorWatch(this))
    , m_outlineTimer(new QTimer(this))
{
    const Edge edge = DrawerSettings::edge();
    const double scale = DrawerSettings::scale();
    m_geo.edge = edge;
    m_geo.cardSize = scaled(shownSkin(player.skin()).baseSize(), scale);
    m_geo.tabY = tabYFor(m_geo, DrawerSettings::tabFraction());

    m_drawer->setEdge(edge);
    m_drawer->setScale(scale);
    m_drawer->setTabOffset(m_geo.tabOffset());

    m_scene = new QGraphicsScene(this);
    Rescaling::repaintWhenSettled(*m_scene);
    m_root = new DrawerRoot(player, *m_drawer);
    // The panel is cleared before each paint, and the card lies under everything else in it.
    m_root->card().setOverClear(true);
    m_scene->addItem(m_root);
    m_panel.reset(makePanel());
    m_host = makeHost(m_scene, m_panel.get());
    m_grip = new GripView(this, m_panel.get());
    m_outline = std::make_unique<DrawerOutline>(player, *m_drawer, *m_scene, *m_root);
    m_outlineTimer->setSingleShot(true);
    m_outlineTimer->setInterval(outlineRecheck);
    connect(m_outlineTimer, &QTimer::timeout, this, &DrawerController::updateVisibleRegion);
    connect(m_compositor, &CompositorWatch::activeChanged, this, &DrawerController::updateVisibleRegion);

    QPointer<DrawerController> self(this);
    m_drawer->onBodyDrag = [self](QPointF p) {
        if (self)
            self->beginTracking(p, false);
    };
    m_drawer->onResizeDrag = [self](QPointF p) {
        if (self)
            self->beginTracking(p, true);
    };
    player.onToggleList = [self] {
        if (self)
            self->toggleList();
    };

    m_animTimer->setTimerType(Qt::PreciseTimer);
    m_animTimer->setInterval(tickInterval);
    connect(m_animTimer, &QTimer::timeout, this, &DrawerController::tick);

    m_panel->winId(); // the window exists before its shape and input region are set
    apply();
    m_panel->show();

    // Posted ahead of the scene's queued repaint of the changed card, so the window first paints
    // the new skin in its new layout, once.
    connect(&player, &PlayerModel::skinChanged, this, [this] {
        QCoreApplication::postEvent(this, new SkinRelayout(m_player.skin()), Qt::HighEventPriority);
    });
    watchScreens();
    connect(m_clicks.get(), &GlobalClickMonitor::pressed, this, &DrawerController::outsideClick);
}

DrawerController::~DrawerController()
{
    if (m_tracking)
        qApp->removeEventFilter(this);
    if (m_grabCursor)
        QGuiApplication::restoreOverrideCursor();
}

bool DrawerController::animating() const
{
    return m_animTimer->isActive();
}

QRect DrawerController::frame() const
{
    return snapped(ScreenSpace::toQt(m_geo.windowFrame(m_reveal)));
}

void DrawerController::apply()
{
    const QRectF frame = m_geo.windowFrame(m_reveal);
    // The window holds every skin's card at the largest scale, so neither a skin change nor a
    // resize drag ever resizes it: a resize drew the whole window again and faulted in its memory
    // in one frame, as a drag began or ended.
    const QSizeF boxCard = scaled(everySkinsCard(), DrawerGeometry::maxScale);
    const QRect box = sizedBox(ScreenSpace::toQt(windowBox(m_geo, frame, boxCard)));
    if (m_panel->geometry() != box)
        m_panel->setGeometry(box);
    const QRect view(QPoint(0, 0), box.size());
    if (m_host->geometry() != view)
        m_host->setGeometry(view);
    const QRect content = snapped(ScreenSpace::toQt(contentBox(m_geo, frame)));
    m_contentOffset = content.topLeft() - box.topLeft();
    const QRectF sceneRect(-QPointF(m_contentOffset), QSizeF(box.size()));
    if (m_host->sceneRect() != sceneRect)
        m_host->setSceneRect(sceneRect);

    const QRectF tab = m_geo.tabRectInContent().adjusted(-gripGrowX, -gripGrowY, gripGrowX, gripGrowY);
    const QRect gripRect = snapped(ScreenSpace::flip(tab, m_geo.fullH())).translated(m_contentOffset);
    m_grip->setGeometry(gripRect);
    m_grip->raise();
    m_frameInWindow = this->frame().translated(-box.topLeft());
    updateInputRegion(gripRect);
    updateVisibleRegion();

    if (m_library->isShown())
        m_library->place(m_geo.openCardRect(), m_geo.edge, m_geo.screen);
}

// Clicks beside the card and the tab, on the panel's clear parts, belong to what lies beneath.
void DrawerController::updateInputRegion(const QRect& gripRect)
{
    QRectF card = m_root->cardRect();
    if (m_root->handle().isVisible())
        card = card.united(m_root->handle().sceneBoundingRect());
    const QRegion region = (QRegion(gripRect) + card.toAlignedRect().translated(m_contentOffset)) & m_frameInWindow;
    if (region == m_inputRegion)
        return;
    m_inputRegion = region;
    WindowShape::setInput(*m_panel, region);
}

// The desktop sees windowFrame(reveal) of the window; without a compositor only what is drawn
// there, as clear pixels would show black.
void DrawerController::updateVisibleRegion()
{
    QRegion region(m_frameInWindow);
    if (!m_compositor->active()) {
        region &= m_outline->region(m_panel->devicePixelRatioF()).translated(m_contentOffset);
        if (m_outline->changing())
            m_outlineTimer->start();
    }
    if (region == m_visibleRegion)
        return;
    m_visibleRegion = region;
    WindowShape::setVisible(*m_panel, region);
}

void DrawerController::animate(double target)
{
    const bool wasOpen = m_target > 0;
    m_target = target;
    const bool nowOpen = target > 0;
    if (nowOpen != wasOpen) {
        m_drawer->setOpen(nowOpen);
        onOpenChange(nowOpen);
        if (!nowOpen)
            m_library->hide();
    }
    if (m_animTimer->isActive())
        return; // the running animation heads for the new target
    m_lastTick = mediaClock();
    m_animTimer->start();
}

void DrawerController::stopSpring()
{
    m_animTimer->stop();
    m_velocity = 0;
}

void DrawerController::tick()
{
    const double now = mediaClock();
    const double dt = std::min(now - m_lastTick, maxTickStep);
    m_lastTick = now;
    const Spring::State s = m_spring.step(m_reveal, m_velocity, m_target, dt);
    m_reveal = std::clamp(s.x, 0.0, m_geo.travel() + DrawerGeometry::overshoot);
    m_velocity = s.v;
    if (Spring::settled(s.x, s.v, m_target)) {
        m_reveal = m_target;
        m_velocity = 0;
        m_animTimer->stop();
    }
    apply();
}

void DrawerController::open()
{
    animate(m_geo.travel());
}

void DrawerController::close()
{
    animate(0);
}

void DrawerController::toggle()
{
    if (isOpen())
        close();
    else
        open();
}

void DrawerController::toggleList()
{
    if (m_library->isShown()) {
        m_library->hide();
        return;
    }
    if (!isOpen())
        open();
    m_library->show(m_geo.openCardRect(), m_geo.edge, m_geo.screen);
}

bool DrawerController::autoHide() const
{
    return DrawerSettings::autoHide();
}

void DrawerController::setAutoHide(bool on)
{
    DrawerSettings::setAutoHide(on);
}

double DrawerController::scale() const
{
    return m_drawer->scale();
}

void DrawerController::setScale(double scale)
{
    m_drawer->setScale(DrawerSettings::clampScale(scale));
    DrawerSettings::setScale(m_drawer->scale());
    relayout(shownSkin(m_player.skin()).baseSize());
}

void DrawerController::setEdge(Edge edge)
{
    DrawerSettings::setEdge(edge);
    m_geo.edge = edge;
    m_drawer->setEdge(edge);
    apply();
}

void DrawerController::customEvent(QEvent* event)
{
    if (event->type() == SkinRelayout::type())
        relayout(shownSkin(static_cast<SkinRelayout*>(event)->skin).baseSize());
}

void DrawerController::relayout(const QSizeF& base)
{
    m_geo.cardSize = scaled(base, m_drawer->scale());
    m_drawer->setTabOffset(m_geo.tabOffset());
    if (isOpen()) {
        m_target = m_geo.travel();
        if (!m_animTimer->isActive())
            m_reveal = m_target;
    }
    apply();
}

void DrawerController::screensChanged()
{
    if (!m_screen)
        m_screen = screenUnderTab();
    m_geo = m_geo.movedTo(screenFrame(m_screen));
    m_drawer->setTabOffset(m_geo.tabOffset());
    if (isOpen()) {
        stopSpring();
        m_reveal = m_target = m_geo.travel();
    }
    apply();
}

// Where a drawer whose screen went away goes: the screen now under its tab, else the primary.
QScreen* DrawerController::screenUnderTab() const
{
    const QRectF tab = m_geo.windowFrame(0);
    const QPoint centre = ScreenSpace::toQt(tab).center().toPoint();
    for (QScreen* screen : QGuiApplication::screens())
        if (screen->geometry().contains(centre))
            return screen;
    return primaryOrFirst();
}

void DrawerController::watchScreens()
{
    auto watch = [this](QScreen* screen) {
        connect(screen, &QScreen::availableGeometryChanged, this, &DrawerController::screensChanged);
        connect(screen, &QScreen::geometryChanged, this, &DrawerController::screensChanged);
    };
    for (QScreen* screen : QGuiApplication::screens())
        watch(screen);
    connect(qApp, &QGuiApplication::screenAdded, this, [this, watch](QScreen* screen) {
        watch(screen);
        screensChanged();
    });
    // Lay out again once the toolkit has let go of the removed screen.
    connect(qApp, &QGuiApplication::screenRemoved, this, [this](QScreen* screen) {
        if (screen == m_screen)
            m_screen = nullptr;
        QTimer::singleShot(0, this, &DrawerController::screensChanged);
    });
    connect(qApp, &QGuiApplication::primaryScreenChanged, this, &DrawerController::screensChanged);
}

void DrawerController::outsideClick(const QPoint& globalPos)
{
    if (!isOpen() || !autoHide())
        return;
    const QPointF p = ScreenSpace::fromQt(QPointF(globalPos));
    if (m_geo.windowFrame(m_reveal).contains(p))
        return;
    if (m_library->isShown() && m_library->frame().contains(p))
        return;
    close();
}
