#pragma once

#include "player/skin.h"

#include <QObject>

class PlayerModel;

// The finish a skin view paints in. It follows the model's finish while the model keeps the skin
// the view was made for; once the skin changes the view is on its way out and keeps the finish it
// had, so it fades as it was shown instead of being drawn again in the new skin's finish.
class ShownFinish final : public QObject {
    Q_OBJECT
public:
    ShownFinish(const PlayerModel& m, QObject* parent);

    const Finish& finish() const { return m_finish; }
    int index() const { return m_index; }

signals:
    void changed();

private:
    void follow();

    const PlayerModel& m_m;
    const Skin m_skin;
    Finish m_finish;
    int m_index;
};
