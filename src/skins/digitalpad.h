#pragma once

#include <QGraphicsObject>
#include <optional>

class PlayerModel;
class PressButton;
class RoundKey;
class ShownFinish;

// The digital player's click wheel: turning it seeks in notches of 15° (a full tick and 2 s of
// preview each, forwards clockwise), arrow keys for volume and previous/next, the centre key for
// play/pause, and the menu and like keys above it.
class DigitalPad final : public QGraphicsObject {
    Q_OBJECT
public:
    static constexpr double width = 280;
    static constexpr double height = 200;
    static constexpr double wheelSide = 166;
    static constexpr double notch = 15; // degrees
    static constexpr double notchSeconds = 2;

    // The pad is drawn in its player's finish.
    DigitalPad(PlayerModel& m, const ShownFinish& finish, QGraphicsItem* parent = nullptr);

    // The wheel gesture, in the wheel's own coordinates (its centre is (83, 83)).
    void wheelChanged(const QPointF& p);
    void wheelEnded();
    std::optional<double> lastAngle() const { return m_lastAngle; }
    double acc() const { return m_acc; }

    QGraphicsObject& wheel() const { return *m_wheel; }
    RoundKey& centreKey() const { return *m_centre; }
    RoundKey& menuKey() const { return *m_menu; }
    RoundKey& likeKey() const { return *m_like; }
    // Up, down, left, right.
    PressButton& arrow(int index) const { return *m_arrows[index]; }

    // The wheel's well and the captions under the pad's keys, in the pad's coordinates: the
    // player draws it into its own still layer, so the pad item paints nothing itself.
    void paintStill(QPainter& painter) const;

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    void refresh();

    PlayerModel& m_m;
    const ShownFinish& m_finish;
    std::optional<double> m_lastAngle;
    double m_acc = 0;
    bool m_liked = false;
    QString m_finishShown;
    QGraphicsObject* m_wheel;
    PressButton* m_arrows[4];
    RoundKey* m_centre;
    RoundKey* m_menu;
    RoundKey* m_like;
};
