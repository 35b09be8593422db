/*
 * Restarts a progress value from 0 to 1 whenever the identity changes.
 */
#include "drawer/controls/imagefade.h"

ImageFade::ImageFade(QObject* owner, double duration, std::function<void()> repaint)
    : m_progress(owner, 1, Motion::easeInOut(duration), [repaint](double) { repaint(); })
{
}

bool ImageFade::setIdentity(const QString& identity, bool animated)
{
    if (identity == m_identity)
        return false;
    m_identity = identity;
    // Back to 0 without animation, so a fade interrupted midway starts over.
    m_progress.set(0, false);
    m_progress.set(1, animated);
    return true;
}
