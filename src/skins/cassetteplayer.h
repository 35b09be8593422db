#pragma once

#include "drawer/card/carditem.h"
#include "drawer/controls/drawsahead.h"
#include "drawer/controls/layercache.h"
#include "skins/skinmaths.h"

#include <optional>

struct Body3D;
class Cassette;
class PianoKey;
class PlayerModel;
class ShownFinish;
class TapeCounter;
class ThumbWheel;
class WellKey;

// The cassette skin: a portable stereo cassette player seen from the front, with four lever keys
// out of its top edge, the cassette in its window, a tape counter, heart and list keys, a volume
// thumb wheel and the brand beside a speaker grille.
class CassettePlayer final : public CardItem, public DrawsAhead {
    Q_OBJECT
public:
    static constexpr double width = 312;
    static constexpr double height = 530;

    CassettePlayer(PlayerModel& m, bool running, QGraphicsItem* parent = nullptr);

    void setRunning(bool running) override;

    SpinState& tapeSpin() { return m_tapeSpin; }
    Cassette& cassette() const { return *m_cassette; }
    PianoKey& stopKey() const { return *m_stop; }
    PianoKey& rewindKey() const { return *m_rewind; }
    PianoKey& playKey() const { return *m_play; }
    PianoKey& forwardKey() const { return *m_forward; }
    WellKey& likeKey() const { return *m_like; }
    WellKey& listKey() const { return *m_list; }
    TapeCounter& counter() const { return *m_counter; }
    ThumbWheel& volume() const { return *m_wheel; }

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    // The body, in front of the lever keys.
    QPainterPath opaqueArea() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
    bool drawNextAhead(const QTransform& device) override;

private:
    void refresh();
    void drawStill(QPainter& painter) const;
    LayerCache::Key stillKey() const;
    Body3D body() const;

    PlayerModel& m_model;
    ShownFinish* m_finish;
    bool m_running;
    SpinState m_tapeSpin;
    PianoKey* m_stop;
    PianoKey* m_rewind;
    PianoKey* m_play;
    PianoKey* m_forward;
    Cassette* m_cassette;
    TapeCounter* m_counter;
    WellKey* m_like;
    WellKey* m_list;
    ThumbWheel* m_wheel;
    LayerCache m_layer{LayerCache::Copy::painterHints, "cassette body"};
    std::optional<int> m_finishShown;
    std::optional<bool> m_likedShown;
};
