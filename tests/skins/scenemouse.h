#pragma once

#include "skins/skinsounds.h"

#include <QPointF>
#include <QStringList>

class PressButton;
class QGraphicsScene;

// A left mouse button driven through the scene: hit testing and the mouse grab work as they do
// under a real view.
class SceneMouse {
public:
    explicit SceneMouse(QGraphicsScene& scene) : m_scene(scene) {}
    void press(const QPointF& scenePos);
    void move(const QPointF& scenePos);
    void release(const QPointF& scenePos);
    void click(const QPointF& scenePos);
    QPointF last() const { return m_last; }

private:
    void send(int type, const QPointF& at);
    QGraphicsScene& m_scene;
    QPointF m_down;
    QPointF m_last;
    bool m_pressed = false;
};

// Holds a key down: the press goes to the key directly, past the scene's single mouse grab.
void holdDown(QGraphicsScene& scene, PressButton& key);

// Records every sound a skin plays (as "tick", "soft tick", "clunk", …) into a shared log, in
// place of the synthesiser, for as long as it lives.
class SoundLog final : public SkinSounds {
public:
    explicit SoundLog(QStringList& log) : m_log(log) { SkinSounds::setCurrent(this); }
    ~SoundLog() override { SkinSounds::setCurrent(nullptr); }
    void tick(bool soft) override { m_log.append(soft ? QStringLiteral("soft tick") : QStringLiteral("tick")); }
    void clunk() override { m_log.append(QStringLiteral("clunk")); }
    void drive(Voice, double speed) override
    {
        m_log.append(QStringLiteral("drive"));
        speeds.append(speed);
    }
    void stopDrive() override { m_log.append(QStringLiteral("stop drive")); }
    // The speed of every drive, in order.
    QList<double> speeds;

private:
    QStringList& m_log;
};
