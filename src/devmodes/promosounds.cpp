/*
 * Draws the made-up album covers and synthesizes the sound effects, then writes both sets beside
 * the export directory. The covers are painted on a canvas whose y axis points up, so larger y
 * values lie higher in the picture. The scratch and tape sounds start from the motion curves of
 * the frame sequences, which speeds turns into per-second rates. Failures go to the exporter's
 * report and do not stop the remaining files.
 */
#include "devmodes/promo.h"
#include "devmodes/render.h"
#include "devmodes/report.h"
#include "player/skin.h"
#include "sound/sfx.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <numbers>

namespace Promo {

QImage cover(CoverStyle style)
{
    return Render::canvas(600, [style](QPainter& p) {
        const QRectF all(0, 0, 600, 600);
        switch (style) {
        case CoverStyle::neon: {
            p.fillRect(all, Render::downward(all, {rgb(18, 8, 40), rgb(60, 10, 90)}));
            p.setBrush(Qt::NoBrush);
            // The three ovals share the centre (300, 310), with radii 190, 150 and 110, so the
            // 14-wide strokes stay apart.
            const std::pair<QRectF, QColor> rings[] = {{{110, 120, 380, 380}, rgb(255, 60, 200)},
                                                       {{150, 160, 300, 300}, rgb(80, 220, 255)},
                                                       {{190, 200, 220, 220}, rgb(255, 230, 90)}};
            for (const auto& [oval, colour] : rings) {
                p.setPen(QPen(colour, 14));
                p.drawEllipse(oval);
            }
            break;
        }
        case CoverStyle::ocean:
            p.fillRect(all, Render::downward(all, {rgb(10, 40, 70), rgb(30, 140, 170), rgb(220, 240, 235)}));
            for (int i = 0; i < 7; ++i) {
                // The baselines climb from 60 to 300, within the lower half, while the opacity
                // falls from 0.5 to 0.2. Adding i to the phase keeps the waves from running in
                // parallel.
                const double y0 = 60 + 40 * i;
                QPainterPath wave(QPointF(0, y0));
                for (int x = 0; x <= 600; x += 20)
                    wave.lineTo(x, y0 + 14 * std::sin(x / 50.0 + i));
                p.strokePath(wave, QPen(QColor::fromRgbF(1, 1, 1, float(0.5 - 0.05 * i)), 6));
            }
            break;
        case CoverStyle::dunes: {
            p.fillRect(all, Render::downward(all, {rgb(250, 190, 120), rgb(240, 110, 70), rgb(120, 40, 60)}));
            p.setPen(Qt::NoPen);
            p.setBrush(rgb(255, 245, 220));
            p.drawEllipse(QRectF(380, 400, 120, 120));
            const QColor sand[] = {rgb(200, 90, 60), rgb(150, 55, 55), rgb(90, 30, 45)};
            // Painted from back to front: each later dune has a lower crest, from 260 down to 120
            // at the left edge, so the earlier ones stay visible above it.
            for (int k = 0; k < 3; ++k) {
                QPainterPath dune(QPointF(0, 0));
                dune.lineTo(0, 260 - 70 * k);
                dune.cubicTo(200, 360 - 70 * k, 380, 120 - 50 * k, 600, 200 - 60 * k);
                dune.lineTo(600, 0);
                dune.closeSubpath();
                p.fillPath(dune, sand[k]);
            }
            break;
        }
        }
    });
}

std::vector<float> whoosh()
{
    // The fixed seed makes the noise the same on every export. The lambda changes seed and lp on
    // each call, so the result depends on samples being taken in time order.
    std::int32_t seed = 7;
    double lp = 0;
    return SFX::sampled(0.6, SFX::rate, [&seed, &lp](double t) {
        // The arithmetic is unsigned so that overflow wraps around, which signed arithmetic does
        // not guarantee.
        seed = std::int32_t(std::uint32_t(seed) * 1664525u + 1013904223u);
        const double n = seed / 2147483647.0;
        // The smoothing factor rises from 0.05 to 0.3 at mid-length and falls back, so more of the
        // quick changes in the noise get through in the middle.
        const double c = 0.05 + 0.25 * std::sin(std::numbers::pi * t / 0.6);
        lp += c * (n - lp);
        return std::sin(std::numbers::pi * std::min(t / 0.6, 1.0)) * lp * 0.9;
    });
}

namespace {
// Per frame at 30 frames per second, from rest.
std::vector<double> speeds(const std::vector<double>& curve, double factor)
{
    // The first entry stays 0 and the length matches the curve. The first scratch step, about
    // -4.52 degrees, becomes about -0.17 with the factor writeSounds passes.
    std::vector<double> out(curve.size(), 0.0);
    for (std::size_t k = 1; k < curve.size(); ++k)
        out[k] = (curve[k] - curve[k - 1]) * factor;
    return out;
}
} // namespace

void writeCovers(Exporter& out, const QImage& sunset)
{
    const QString dir = out.directory() + QStringLiteral("/../covers");
    out.report.makeDirectory(dir);
    const std::pair<const char*, QImage> covers[] = {{"sunset", sunset},
                                                     {"neon", cover(CoverStyle::neon)},
                                                     {"ocean", cover(CoverStyle::ocean)},
                                                     {"dunes", cover(CoverStyle::dunes)}};
    for (const auto& [name, image] : covers) {
        const QString path = dir + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png");
        // The path doubles as the reported name. A null image becomes empty PNG data, which the
        // report counts as a failure.
        out.report.write(path, path, Render::png(image));
    }
}

void writeSounds(Exporter& out)
{
    const QString dir = out.directory() + QStringLiteral("/../sfx");
    out.report.makeDirectory(dir);
    const std::pair<const char*, std::vector<float>> sounds[] = {
        {"/tick.wav", SFX::sampled(0.08, SFX::rate, SFX::revolverTick)},
        {"/click.wav", SFX::sampled(0.05, SFX::rate, [](double t) { return 0.35 * SFX::revolverTick(t); })},
        {"/clunk.wav", SFX::sampled(0.18, SFX::rate, SFX::keyClunk)},
        {"/scratch.wav", SFX::offline(SFX::Voice::scratch, speeds(scratchAngles(), std::numbers::pi / 180 * 30 / 14))},
        {"/tape.wav", SFX::offline(SFX::Voice::tape, speeds(windOffsets(), 30.0 / 700))},
        {"/whoosh.wav", whoosh()}};
    bool written = true;
    for (const auto& [file, samples] : sounds) {
        const QString path = dir + QLatin1String(file);
        // check runs first so that each failed file is reported; the closing status line needs all
        // six written.
        written = out.report.check(path, path, SFX::writeWAV(samples, path)) && written;
    }
    if (written)
        Render::say(QStringLiteral("звуки:"), dir);
}

} // namespace Promo
