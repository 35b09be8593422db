#pragma once

#include "drawer/controls/animatedvalue.h"

#include <QString>

// A picture tied to an identity (a cover address): a new identity fades the old picture out and
// the new one in. The owner keeps what each picture shows.
class ImageFade {
public:
    ImageFade(QObject* owner, double duration, std::function<void()> repaint);

    // Starts the fade to a new identity; false when it is the one it had: nothing changes.
    bool setIdentity(const QString& identity, bool animated);
    // How far the new picture has come in, 0 to 1.
    double progress() const { return m_progress.value(); }
    // Whether the new picture shows at all: Qt keeps a painter's opacity in 256ths, rounded down.
    bool newVisible() const { return progress() >= 1.0 / 256; }
    // Whether the new picture dominates now, rather than the old one.
    bool newShows() const { return progress() >= 0.5; }

private:
    QString m_identity;
    AnimatedValue m_progress;
};
