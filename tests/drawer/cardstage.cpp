/*
 * Sets a PlayerModel up for a named state, with fixed values so that pictures repeat, and offers
 * helpers to paint a cover and to keep a rendered image for inspection.
 */
#include "cardstage.h"

#include "player/playermodel.h"

#include <QDir>
#include <QLinearGradient>
#include <QPainter>

namespace CardStage {

QImage sampleCover(const QColor& a, const QColor& b)
{
    QImage cover(300, 300, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&cover);
    QLinearGradient g(0, 0, 300, 300);
    g.setColorAt(0, a);
    g.setColorAt(1, b);
    p.fillRect(cover.rect(), g);
    p.setBrush(QColor(255, 255, 255, 90));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(150, 150), 80, 80);
    return cover;
}

void saveIfAsked(const QImage& image, const QString& name)
{
    const QString dir = qEnvironmentVariable("WRENFOLD_TEST_PNG");
    // Unset and empty both mean that nothing is written, so ordinary runs leave no files.
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    image.save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// Notice, art, page readiness and track are all set again on each call, so one model can go
// through several states in turn. A name not tested for here gets the loaded track, playing and
// not liked.
void stage(PlayerModel& model, const QString& state)
{
    model.staticRender = true;
    model.setNotice(std::nullopt);
    model.showArt(QImage(), QString());
    Track track;
    model.setPageReady(state != QLatin1String("loading"));
    if (state == QLatin1String("signin")) {
        track.loggedIn = false;
    } else if (state == QLatin1String("notice")) {
        model.setNotice(Notice{QStringLiteral("Music is not available"), QStringLiteral("Not in your region")});
    } else if (state != QLatin1String("empty") && state != QLatin1String("loading")) {
        track.title = state == QLatin1String("long")
                          ? QStringLiteral("A very long song title that cannot possibly fit on the card")
                          : QStringLiteral("Midnight City");
        track.artist = QStringLiteral("M83");
        // The state is part of the address, so going from "playing" to "paused" also changes the
        // art's key.
        track.artURL = QStringLiteral("https://covers.example/") + state;
        track.playing = state != QLatin1String("paused");
        track.time = 83;
        track.duration = 243;
        track.loggedIn = true;
        track.liked = state == QLatin1String("playing");
        track.volume = 70;
        track.ad = state == QLatin1String("ad");
        model.setTrack(track);
        // The art goes in under the same address the track carries.
        model.showArt(sampleCover(QColor(230, 90, 40), QColor(120, 20, 90)), track.artURL);
        return;
    }
    model.setTrack(track);
}
} // namespace CardStage
