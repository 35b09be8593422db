#include "skins/shownfinish.h"

#include "player/playermodel.h"

ShownFinish::ShownFinish(const PlayerModel& m, QObject* parent)
    : QObject(parent)
    , m_m(m)
    , m_skin(m.skin())
    , m_finish(m.finish())
    , m_index(m.finishIndex())
{
    for (auto signal : {&PlayerModel::skinChanged, &PlayerModel::finishIndexChanged})
        connect(&m_m, signal, this, &ShownFinish::follow);
}

void ShownFinish::follow()
{
    if (m_m.skin() != m_skin) {
        // A view is never shown again once its skin is left: it keeps this finish for good.
        disconnect(&m_m, nullptr, this, nullptr);
        return;
    }
    if (m_m.finishIndex() == m_index)
        return; // the skin's own announcement: nothing to show again
    m_finish = m_m.finish();
    m_index = m_m.finishIndex();
    emit changed();
}
