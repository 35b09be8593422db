/*
 * Counts running motions and, once the count is back at zero, announces it from the event loop. In
 * between, stretchedOn() records where stretched pictures went, and a scene connected through
 * repaintWhenSettled() checks that record to decide whether to update. Sharp scopes are counted
 * apart, per thread.
 */
#include "drawer/controls/rescaling.h"

#include <QGraphicsScene>
#include <QGraphicsView>
#include <algorithm>

Rescaling::Token::Token()
{
    Rescaling::shared().begin();
}

Rescaling::Token::~Token()
{
    Rescaling::shared().end();
}

thread_local int Rescaling::s_keeping = 0;

Rescaling::Sharp::Sharp()
{
    ++s_keeping;
}

Rescaling::Sharp::~Sharp()
{
    --s_keeping;
}

Rescaling& Rescaling::shared()
{
    static Rescaling* state = new Rescaling; // lives as long as the process
    return *state;
}

void Rescaling::begin()
{
    ++m_motions;
}

// Deferred: a motion ends inside a frame step or while its owner is being destroyed, where a
// scene's repaint must not run.
void Rescaling::end()
{
    if (--m_motions > 0 || m_settlePending)
        return;
    m_settlePending = true;
    QMetaObject::invokeMethod(this, &Rescaling::settleIfIdle, Qt::QueuedConnection);
}

void Rescaling::settleIfIdle()
{
    // Cleared before the check, so that a motion still running can queue a settle of its own when
    // it ends.
    m_settlePending = false;
    if (m_motions != 0)
        return;
    emit settled();
    // Cleared only after the signal, because its slots read these records through stretchedIn().
    m_stretchedViewports.clear();
    m_stretchedOffscreen = false;
}

void Rescaling::stretchedOn(const QPaintDevice* device)
{
    // No device at all counts as offscreen.
    if (!device || device->devType() != QInternal::Widget)
        m_stretchedOffscreen = true;
    else if (!m_stretchedViewports.contains(device))
        m_stretchedViewports.append(device);
}

bool Rescaling::stretchedIn(const QGraphicsScene& scene) const
{
    const QList<QGraphicsView*> views = scene.views();
    return m_stretchedOffscreen || std::any_of(views.begin(), views.end(), [this](const QGraphicsView* view) {
               return m_stretchedViewports.contains(view->viewport());
           });
}

void Rescaling::repaintWhenSettled(QGraphicsScene& scene)
{
    connect(&shared(), &Rescaling::settled, &scene, [&scene] {
        if (shared().stretchedIn(scene))
            scene.update();
    });
}
