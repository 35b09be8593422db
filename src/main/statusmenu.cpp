/*
 * Builds the tray menu from a state snapshot and draws the tray icon and the finish swatches.
 * Nothing is updated in place: a rebuild deletes the old items and submenus and adds new ones.
 * Items have no handlers of their own; the object name holds the action and the data its argument,
 * for whoever listens to the menu's triggered signal. The stored types matter, because the
 * receiver checks them before use.
 */
#include "main/statusmenu.h"

#include "drawer/controls/glyphs.h"
#include "shared/lang.h"

#include <QIcon>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include <cmath>

namespace StatusMenu {
namespace {

QAction* item(QMenu& menu, const QString& title, const char* action = nullptr,
              const QVariant& represented = {}, const char* key = nullptr)
{
    QAction* a = menu.addAction(title);
    if (action)
        a->setObjectName(QLatin1String(action));
    a->setData(represented);
    if (key)
        a->setShortcut(QKeySequence(QStringLiteral("Ctrl+") + QLatin1String(key).toString().toUpper()));
    return a;
}

// A checkable item flips its mark when clicked, whatever comes of the action, so only a rebuild
// shows the real state again. Items are not grouped: each mark is set on its own.
void mark(QAction* action, bool on)
{
    action->setCheckable(true);
    action->setChecked(on);
}

QMenu* submenu(QMenu& menu, const QString& title)
{
    QMenu* sub = menu.addMenu(title);
    return sub;
}

void addNowPlaying(QMenu& menu, const Track& track)
{
    // A playing track gives "▶  Title — Artist"; without an artist the dash goes too. The symbol
    // tells the present state, while the item below offers the opposite.
    QString line = (track.playing ? QStringLiteral("▶") : QStringLiteral("❙❙")) + QStringLiteral("  ")
        + track.title;
    if (!track.artist.isEmpty())
        line += QStringLiteral(" — ") + track.artist;
    item(menu, line)->setEnabled(false);
    item(menu, track.playing ? L("Пауза", "Pause") : L("Играть", "Play"), togglePlay);
    item(menu, L("Следующая", "Next"), nextTrack);
    menu.addSeparator();
}

void addSources(QMenu& menu, SourceKind active)
{
    const QString name = active.name();
    QMenu* sub = submenu(menu, L("Источник: " + name, "Source: " + name));
    for (SourceKind kind : SourceKind::allCases()) {
        const QString kindName = kind.name();
        const QString title = kind.installed()
            ? kindName
            : L(kindName + " — нет приложения", kindName + " — app not installed");
        mark(item(*sub, title, pickSource, kind.rawValue()), kind == active);
    }
}

void addSkins(QMenu& menu, Skin active, int finishIndex)
{
    QMenu* sub = submenu(menu, L("Вид плеера", "Player Style"));
    for (Skin skin : Skin::allCases()) {
        const QList<Finish> finishes = skin.finishes();
        // With a single finish there is nothing more to choose, so the skin is itself an item,
        // with index 0.
        if (finishes.size() == 1) {
            mark(item(*sub, skin.name(), pickSkin, QVariantList {skin.rawValue(), 0}), skin == active);
            continue;
        }
        QMenu* finishMenu = submenu(*sub, skin.name());
        // The submenu's own entry is marked as well, so the current skin shows without opening it.
        // With finish index 1, only the second item inside is marked.
        mark(finishMenu->menuAction(), skin == active);
        for (int i = 0; i < finishes.size(); ++i) {
            QAction* a = item(*finishMenu, finishes[i].name, pickSkin, QVariantList {skin.rawValue(), i});
            mark(a, skin == active && finishIndex == i);
            a->setIcon(QIcon(QPixmap::fromImage(finishSwatch(finishes[i]))));
        }
    }
}

void addEdges(QMenu& menu, Edge active)
{
    QMenu* sub = submenu(menu, L("Край экрана", "Screen Edge"));
    mark(item(*sub, L("Справа", "Right"), pickEdge, edgeRawValue(Edge::right)), active == Edge::right);
    mark(item(*sub, L("Слева", "Left"), pickEdge, edgeRawValue(Edge::left)), active == Edge::left);
}

void addSizes(QMenu& menu, double scale)
{
    QMenu* sub = submenu(menu, L("Размер", "Size"));
    const std::pair<double, QString> sizes[] = {
        {0.8, L("Маленький", "Small")},
        {1.0, L("Обычный", "Regular")},
        {1.2, L("Большой", "Large")},
        {1.4, L("Очень большой", "Extra Large")},
    };
    // The tolerance is under half the 0.2 step, so at most one size is marked: 1.17 marks 1.2,
    // while 1.1 marks none.
    for (const auto& [value, title] : sizes)
        mark(item(*sub, title, pickSize, value), std::abs(scale - value) < 0.05);
    sub->addSeparator();
    item(*sub, L("Или тяните уголок у плеера", "Or drag the player’s corner"))->setEnabled(false);
}

// Only direct children are collected, because deleting a submenu also deletes those nested in it;
// a finish menu in the list would be deleted twice.
void clear(QMenu& menu)
{
    // Submenus are owned by the menu; drop them with their items.
    const auto children = menu.findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly);
    menu.clear();
    qDeleteAll(children);
}

} // namespace

// Must not be called while one of the menu's own actions is emitting, since clear() deletes it. An
// empty track leaves out the now-playing block with its separator.
void rebuild(QMenu& menu, const StatusMenuState& s)
{
    clear(menu);
    const QString name = s.source.name();
    if (!s.track.isEmpty())
        addNowPlaying(menu, s.track);
    item(menu, s.drawerOpen ? L("Спрятать плеер", "Hide Player") : L("Показать плеер", "Show Player"),
         toggleDrawer);
    item(menu, L("Очередь, плейлисты, поиск", "Queue, Playlists, Search"), toggleList, {}, "l");
    item(menu,
         s.source.bundleID() ? L("Открыть " + name + "…", "Open " + name + "…")
                             : L("Открыть сайт " + name + "…", "Open " + name + " Website…"),
         openLibrary, {}, "o");
    menu.addSeparator();
    addSources(menu, s.source);
    addSkins(menu, s.skin, s.finishIndex);
    addEdges(menu, s.edge);
    addSizes(menu, s.scale);
    mark(item(menu, L("Звуки плеера", "Player Sounds"), toggleSounds), s.sounds);
    mark(item(menu, L("Прятать при щелчке мимо", "Hide When Clicking Outside"), toggleAutoHide), s.autoHide);
    menu.addSeparator();
    if (s.webSource)
        item(menu, L("Обновить страницу " + name, "Reload " + name), reloadPage);
    mark(item(menu, L("Запускать при входе", "Launch at Login"), toggleLogin), s.launchAtLogin);
    menu.addSeparator();
    item(menu, L("Выйти", "Quit Wrenfold"), terminate, {}, "q");
}

QImage statusImage(qreal dpr)
{
    constexpr qreal side = 22;
    constexpr qreal edge = 2.4; // the dark edge shows half of this outside the glyph
    // At a dpr of 2 the image has 44 × 44 pixels but is still drawn in units from 0 to 22.
    // Fractions are cut off, so 1.25 gives 27 pixels.
    QImage image(QSize(int(side * dpr), int(side * dpr)), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QPainterPath note = Glyphs::path(QStringLiteral("music.note"), 16).translated(side / 2, side / 2);
    p.setPen(QPen(QColor::fromRgbF(0, 0, 0, 0.75), edge, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(note);
    // The light fill goes on second to cover the inner half of the dark stroke, leaving 1.2 units
    // of it around the glyph.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgbF(0.96, 0.96, 0.96));
    p.drawPath(note);
    return image;
}

QImage finishSwatch(const Finish& finish, qreal dpr)
{
    constexpr qreal side = 14;
    QImage image(QSize(int(side * dpr), int(side * dpr)), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF oval = QRectF(0, 0, side, side).adjusted(1, 1, -1, -1);
    // −60° with y up points right and down on screen.
    const QPointF direction(std::cos(qDegreesToRadians(60.0)), std::sin(qDegreesToRadians(60.0)));
    // Half the extent of the oval's box along the gradient: (0.5 × 12 + 0.866 × 12) / 2 ≈ 8.2.
    // Going that far either way from the centre puts pure hi and lo level with the box's opposite
    // corners.
    const qreal reach = (std::abs(direction.x()) * oval.width() + std::abs(direction.y()) * oval.height()) / 2;
    QLinearGradient gradient(oval.center() - direction * reach, oval.center() + direction * reach);
    gradient.setColorAt(0, finish.hi);
    gradient.setColorAt(1, finish.lo);
    p.setBrush(gradient);
    p.setPen(QPen(QColor::fromRgbF(0, 0, 0, 0.25f), 0.5));
    p.drawEllipse(oval);
    return image;
}

} // namespace StatusMenu
