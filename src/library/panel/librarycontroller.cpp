#include "library/panel/librarycontroller.h"

#include "drawer/controls/rescaling.h"
#include "drawer/geometry/edge.h"
#include "drawer/geometry/screenspace.h"
#include "library/model/librarymodel.h"
#include "library/panel/libraryview.h"
#include "library/panel/panelcanvas.h"
#include "platform/compositorwatch.h"
#include "platform/panelwindow.h"
#include "platform/windowshape.h"
#include "player/playermodel.h"

#include <QGraphicsScene>
#include <QPainter>
#include <QTimer>
#include <QWidget>
#include <algorithm>

namespace {
constexpr int refreshIntervalMs = 2000;
constexpr int orderOutDelayMs = 300;
constexpr double cardGap = 10;
constexpr double screenMargin = 6;
} // namespace

LibraryController::LibraryController(PlayerModel& player)
    : m_lib(player.lib())
    , m_panel(new QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint))
    , m_scene(new QGraphicsScene(0, 0, width, height, this))
    , m_content(new LibraryView(m_lib, player))
    , m_view(new PanelCanvas(m_scene, *m_content, m_panel))
    , m_compositor(new CompositorWatch(this))
{
    // Borderless, see-through and never stealing activation from the app in front;
    // it may take keyboard focus for the search field.
    m_panel->setAttribute(Qt::WA_TranslucentBackground);
    m_panel->setAttribute(Qt::WA_ShowWithoutActivating);
    m_panel->setFixedSize(int(width), int(height));
    m_view->setGeometry(0, 0, int(width), int(height));
    m_view->setFrameShape(QFrame::NoFrame);
    m_view->setStyleSheet(QStringLiteral("background: transparent"));
    m_view->viewport()->setAutoFillBackground(false);
    m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing
                           | QPainter::SmoothPixmapTransform);
    m_scene->addItem(m_content);
    Rescaling::repaintWhenSettled(*m_scene);
    PanelWindow::keepOnEveryWorkspace(*m_panel);
    connect(m_compositor, &CompositorWatch::activeChanged, this, &LibraryController::updateShape);
    // The presence spring scales the view: the cut follows without drawing anything.
    connect(m_content, &QGraphicsObject::scaleChanged, this, &LibraryController::updateShape);
    // The panel's first picture draws what nothing else has drawn yet at this density (its
    // shadow, its fonts, the rows' tiles). Drawn once the app is idle, the first open finds
    // them ready instead of drawing them all in its first frame.
    QTimer::singleShot(0, this, [this] { restOutline(); });
}

LibraryController::~LibraryController()
{
    delete m_panel;
}

bool LibraryController::isShown() const
{
    return m_lib.shown();
}

QWidget* LibraryController::panel() const
{
    return m_panel;
}

QRectF LibraryController::frame() const
{
    return m_frame;
}

QRectF LibraryController::frameBeside(const QRectF& next, Edge edge, const QRectF& screen)
{
    // Towards the screen's interior: left of the card when docked right.
    const double x = edge == Edge::right ? next.x() - cardGap - width : next.x() + next.width() + cardGap;
    const double minY = screen.y();
    const double maxY = screen.y() + screen.height();
    double y = next.y() + next.height() / 2 - height / 2;
    y = std::max(y, minY + screenMargin);
    // Applied last: on a short screen the top margin wins.
    y = std::min(y, maxY - height - screenMargin);
    return QRectF(x, y, width, height);
}

void LibraryController::show(const QRectF& next, Edge edge, const QRectF& screen)
{
    place(next, edge, screen);
    set(true);
}

void LibraryController::place(const QRectF& next, Edge edge, const QRectF& screen)
{
    const QRectF frame = frameBeside(next, edge, screen);
    // The drawer lays itself out on every spring tick; the panel beside it stays put.
    if (frame == m_frame && m_panel->isVisible())
        return;
    m_frame = frame;
    m_panel->setGeometry(ScreenSpace::toQt(m_frame).toRect());
    m_panel->update();
}

void LibraryController::hide()
{
    set(false);
}

void LibraryController::set(bool shown)
{
    if (m_lib.shown() == shown)
        return;
    if (shown) {
        // To the front even while another application is active.
        m_panel->show();
        m_panel->raise();
    }
    updateShape();
    // The view's scale and opacity follow this change on their spring.
    m_lib.setShown(shown);
    delete m_timer;
    m_timer = nullptr;
    if (shown) {
        m_lib.onTab(m_lib.tab());
        // A child of the controller: it dies with it, so a tick never outlives its owner.
        m_timer = new QTimer(this);
        m_timer->setInterval(refreshIntervalMs);
        connect(m_timer, &QTimer::timeout, this, [this] {
            if (m_lib.tab() == LibraryModel::Tab::queue)
                m_lib.onTab(LibraryModel::Tab::queue);
        });
        m_timer->start();
    } else {
        m_content->releaseFocus();
        QTimer::singleShot(orderOutDelayMs, this, [this] {
            if (!m_lib.shown())
                m_panel->hide();
        });
    }
}

// Where no compositor runs the panel is cut to what its view draws at rest, scaled as the view is.
void LibraryController::updateShape()
{
    if (m_compositor->active()) {
        if (m_shaped)
            WindowShape::clearVisible(*m_panel);
        m_shaped = false;
        return;
    }
    if (!m_panel->isVisible())
        return;
    const QTransform rest = QTransform::fromTranslate(m_content->pos().x(), m_content->pos().y());
    WindowShape::setVisible(*m_panel, (rest.inverted() * m_content->sceneTransform()).map(restOutline()));
    m_shaped = true;
}

// The view's card at rest, found once per pixel density: its outline does not change.
const QRegion& LibraryController::restOutline()
{
    const double ratio = m_panel->devicePixelRatioF();
    if (m_restOutline.isEmpty() || ratio != m_outlineRatio) {
        m_restOutline = WindowShape::opaqueRegion(m_view->restPicture());
        m_outlineRatio = ratio;
    }
    return m_restOutline;
}
