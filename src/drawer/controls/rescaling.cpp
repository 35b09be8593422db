#include "drawer/controls/rescaling.h"

Rescaling::Token::Token()
{
    Rescaling::shared().begin();
}

Rescaling::Token::~Token()
{
    Rescaling::shared().end();
}

Rescaling::Sharp::Sharp()
{
    ++Rescaling::shared().m_keeping;
}

Rescaling::Sharp::~Sharp()
{
    --Rescaling::shared().m_keeping;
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
    m_settlePending = false;
    if (m_motions == 0)
        emit settled();
}
