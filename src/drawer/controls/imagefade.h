#pragma once

#include "drawer/controls/animatedvalue.h"

#include <QImage>

// A picture tied to an identity (a cover address): a new identity fades the old picture out
// and the new one in.
class ImageFade {
public:
    ImageFade(QObject* owner, double duration, std::function<void()> repaint);

    // identity: the new identity; shown: the picture that shows now, kept to fade out. False when
    // the identity is the one it had: nothing changes.
    bool setIdentity(const QString& identity, const QImage& shown, bool animated);
    // How far the new picture has come in, 0 to 1.
    double progress() const { return m_progress.value(); }
    const QImage& previous() const { return m_previous; }
    // The picture that dominates now, given the current one.
    const QImage& shown(const QImage& current) const { return progress() >= 0.5 ? current : m_previous; }

private:
    QString m_identity;
    QImage m_previous;
    AnimatedValue m_progress;
};
