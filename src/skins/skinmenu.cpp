/*
 * Fills a menu with a submenu of sources and then the skins, and passes each choice to the player
 * model. Labels and ticks are set from the model's state at filling time, so the menu must be
 * filled again to show a later change. Skin choices run inside a spring animation, while source
 * choices go directly to the model.
 */
#include "skins/skinmenu.h"

#include "drawer/controls/animatedvalue.h"
#include "shared/lang.h"
#include "player/playermodel.h"
#include "skins/devicecard.h"

#include <QMenu>
#include <QPointer>

namespace {
QString marked(const QString& label, bool on)
{
    return on ? QStringLiteral("✓ ") + label : label;
}

void pick(PlayerModel& m, Skin skin, int finish)
{
    DeviceCard::animated(Motion::spring(SkinMenu::pickResponse, SkinMenu::pickDamping),
                         [&m, skin, finish] { m.setSkin(skin, finish); });
}

void addItem(QMenu& menu, const QString& id, const QString& label, std::function<void(PlayerModel&)> act,
             PlayerModel& m)
{
    QAction* action = menu.addAction(label);
    action->setObjectName(id);
    // The menu may outlive the model; the guarded pointer then turns null and the choice does
    // nothing.
    QPointer<PlayerModel> model(&m);
    QObject::connect(action, &QAction::triggered, action, [model, act] {
        if (model)
            act(*model);
    });
}
} // namespace

namespace SkinMenu {

void fill(QMenu& menu, PlayerModel& m)
{
    // A menu filled again lets go of the submenus of its last filling.
    qDeleteAll(menu.findChildren<QMenu*>(Qt::FindDirectChildrenOnly));
    // Clearing removes the menu's own actions but does not delete submenus, which is why those go
    // first.
    menu.clear();
    const SourceKind current = m.source();
    QMenu* sources = menu.addMenu(L(QStringLiteral("Источник: ") + current.name(),
                                    QStringLiteral("Source: ") + current.name()));
    sources->menuAction()->setObjectName(QStringLiteral("source"));
    for (SourceKind kind : SourceKind::allCases())
        addItem(*sources, kind.rawValue(), marked(kind.name(), kind == current),
                [kind](PlayerModel& model) { model.onSwitchSource(kind); }, m);

    menu.addSeparator();

    for (Skin skin : Skin::allCases()) {
        const QList<Finish> finishes = skin.finishes();
        // With a single finish there is nothing to choose, so the skin is a plain item that picks
        // finish 0.
        if (finishes.size() == 1) {
            addItem(menu, skin.rawValue(), marked(skin.name(), skin == m.skin()),
                    [skin](PlayerModel& model) { pick(model, skin, 0); }, m);
            continue;
        }
        QMenu* sub = menu.addMenu(skin.name());
        sub->menuAction()->setObjectName(skin.rawValue());
        // The index serves as both the item's id and the finish picked, so it must follow the
        // order of finishes().
        for (int i = 0; i < finishes.size(); ++i)
            addItem(*sub, QString::number(i), marked(finishes[i].name, skin == m.skin() && i == m.finishIndex()),
                    [skin, i](PlayerModel& model) { pick(model, skin, i); }, m);
    }
}

} // namespace SkinMenu
