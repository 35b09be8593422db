/*
 * Sets up a drawer around a player model with a playing track and a filled library, and turns item
 * class names into screen points that a pointer can be sent to. Lookups go through the scenes now
 * on show, the drawer's first and then the open library panel's, and report nothing when an item
 * is absent, so a caller can try again later. Track changes go through the player model. A
 * separate check tells whether a repaint stayed within the views that move during plain playback.
 */
#include "animstage.h"

#include "../benchimages.h"
#include "../benchtrack.h"
#include "drawer/drawercontroller.h"
#include "library/model/librarymodel.h"
#include "library/panel/librarycontroller.h"
#include "xuser.h"

#include <QApplication>
#include <QGraphicsObject>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QMenu>
#include <QScreen>

namespace {
// The views that move on every frame while a track plays.
constexpr const char* steadyClasses[] = {"EqualizerBars", "Marquee", "SpinningDisc", "Reels", "TapeCounter"};

// Effective opacity includes the parents', so an item inside a panel that is still fading doesn't
// count as shown yet.
bool shown(const QGraphicsItem* item)
{
    return item->isVisible() && item->effectiveOpacity() > 0.99;
}

// Long enough to scroll, with distinct keys and only the first entry current; the artist numbers
// repeat every 17 entries.
QList<LibItem> longQueue()
{
    QList<LibItem> items;
    for (int i = 0; i < 200; ++i) {
        LibItem item;
        item.index = i;
        item.title = QStringLiteral("Queued song number %1 with a longer title").arg(i + 1);
        item.subtitle = QStringLiteral("Artist %1 • Album").arg(i % 17);
        item.key = QStringLiteral("v%1").arg(i);
        item.current = i == 0;
        items.append(item);
    }
    return items;
}
} // namespace

// The model has its track and library before the drawer is built on it. The scale of 1.4 is the
// one the report's heading names.
AnimStage::AnimStage()
{
    stagePlaying(m_player);
    LibraryModel& lib = m_player.lib();
    lib.setSupported({LibraryModel::Tab::queue, LibraryModel::Tab::playlists, LibraryModel::Tab::search});
    lib.setQueue(longQueue());
    lib.setPlaylists(longQueue().mid(0, 40));
    m_drawer = std::make_unique<DrawerController>(m_player);
    m_drawer->setScale(1.4);
}

// Defined here because the unique_ptr needs the complete DrawerController, which the header only
// declares. The drawer goes before the player it was built on, as members are destroyed in reverse
// order.
AnimStage::~AnimStage() = default;

// Alternates between two covers, so a second call brings back the first title and picture. The
// picture is handed over under the same URL the track was just given.
void AnimStage::changeTrack()
{
    m_secondCover = !m_secondCover;
    Track track = m_player.track();
    track.title = m_secondCover ? QStringLiteral("Another song on another cover, long enough to scroll")
                                : playingTrack().title;
    track.artURL = m_secondCover ? QStringLiteral("https://covers.example/b") : playingTrack().artURL;
    m_player.setTrack(track);
    m_player.showArt(m_secondCover ? benchCover(QColor(40, 160, 120), QColor(250, 220, 60)) : benchCover(),
                     track.artURL);
}

void AnimStage::setPlaying(bool playing)
{
    // Starts from the model's current track, so a cover set by changeTrack stays and only the
    // playing flag differs.
    Track track = m_player.track();
    track.playing = playing;
    m_player.setTrack(track);
}

// The panel's scene is listed only while the panel is visible, so a closed library yields no
// items.
QList<QGraphicsScene*> AnimStage::scenes() const
{
    QList<QGraphicsScene*> list {&m_drawer->scene()};
    if (QWidget* panel = m_drawer->library().panel(); panel && panel->isVisible())
        if (auto* view = panel->findChild<QGraphicsView*>())
            list.append(view->scene());
    return list;
}

// Ascending order tries the lowest item in the stack first, and inherits also accepts subclasses.
// The item to avoid is found by the same rules; when none is shown, nothing is excluded. Overlap
// is judged by bounding rectangles in scene coordinates.
QGraphicsObject* AnimStage::item(const char* className, const char* notOver) const
{
    const QGraphicsObject* other = notOver ? item(notOver) : nullptr;
    for (QGraphicsScene* scene : scenes())
        for (QGraphicsItem* item : scene->items(Qt::AscendingOrder)) {
            QGraphicsObject* object = item->toGraphicsObject();
            if (object && object->inherits(className) && shown(object)
                && !(other && other->sceneBoundingRect().intersects(object->sceneBoundingRect())))
                return object;
        }
    return nullptr;
}

std::optional<QPointF> AnimStage::at(const char* className, QPointF fraction) const
{
    return at(item(className), fraction);
}

std::optional<QPointF> AnimStage::at(const QGraphicsObject* object, QPointF fraction) const
{
    if (!object || object->scene()->views().isEmpty())
        return std::nullopt;
    // Goes from the item's own coordinates through scene and viewport to the screen, so the card's
    // scale is included. A rectangle starting at -10 and 100 wide puts fraction 0.25 at x = 15.
    const QRectF r = object->boundingRect();
    const QPointF local(r.left() + fraction.x() * r.width(), r.top() + fraction.y() * r.height());
    QGraphicsView* view = object->scene()->views().first();
    const QPointF inView = view->mapFromScene(object->mapToScene(local));
    return QPointF(view->viewport()->mapToGlobal(QPoint(0, 0))) + inView;
}

// Probes a grid near the card's left and right edges, from 30% of its height downwards, and
// returns the first point where no control lies on top. The first probe is (0.96, 0.3).
std::optional<QPointF> AnimStage::cardBody() const
{
    const QGraphicsObject* card = item("CardItem");
    if (!card)
        return std::nullopt;
    QGraphicsScene* scene = card->scene();
    const QTransform view = scene->views().first()->viewportTransform();
    for (double y = 0.3; y < 0.95; y += 0.05)
        for (double x : {0.96, 0.04, 0.9, 0.1})
            if (const auto at = this->at(card, {x, y})) {
                const QRectF r = card->boundingRect();
                const QPointF scenePoint = card->mapToScene(r.left() + x * r.width(), r.top() + y * r.height());
                const QGraphicsItem* top = scene->itemAt(scenePoint, view);
                const QGraphicsObject* object = top ? top->toGraphicsObject() : nullptr;
                // The topmost item decides. One that isn't a QGraphicsObject has no class name to
                // test and is accepted as part of the body.
                if (top && (!object || object->inherits("CardItem") || object->inherits("Backdrop")))
                    return at;
            }
    return std::nullopt;
}

// Near the bottom of the primary screen, an eighth of the way across: on a 1920 by 1080 screen at
// the origin, about (240, 1075).
QPointF AnimStage::away() const
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    return {screen.center().x() * 0.25, screen.bottom() - 4.0};
}

// Matches the action's object name, not its visible text, and looks only in the pop-up active now.
// False lets a step be tried again while the menu is still opening.
bool AnimStage::clickMenuEntry(XUser& pointer, const QString& name) const
{
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu)
        return false;
    for (QAction* action : menu->actions())
        if (action->objectName() == name) {
            pointer.click(menu->mapToGlobal(menu->actionGeometry(action).center()));
            return true;
        }
    return false;
}

bool AnimStage::onlySteady(QWidget* viewport, const QRegion& painted) const
{
    auto* view = qobject_cast<QGraphicsView*>(viewport->parentWidget());
    if (!view || !view->scene())
        return false;
    // Gathers the bounds of the visible steady items in viewport pixels, each widened by 4 on
    // every side: one at (10, 10) sized 50 by 20 covers 58 by 28 from (6, 6).
    QRegion steady;
    for (QGraphicsItem* item : view->scene()->items()) {
        QGraphicsObject* object = item->toGraphicsObject();
        if (!object || !item->isVisible())
            continue;
        for (const char* name : steadyClasses)
            if (object->inherits(name)) {
                steady += view->mapFromScene(object->sceneBoundingRect()).boundingRect().adjusted(-4, -4, 4, 4);
                break;
            }
    }
    // One painted pixel outside those areas is enough for false; an empty painted region gives
    // true.
    return (painted - steady).isEmpty();
}
