/*
 * Turns a run of drawn frames into cropped PNG files and computes two motion curves.
 * Exporter::sequence draws each frame, reduces it to bytes with pixels and widens one box with
 * diffBox against the first frame; cropBox then fixes the crop the numbered frames share. The
 * files pass through a temporary folder, and the manifest entry comes last, once nothing has
 * failed. scratchAngles and windOffsets are pure calculations that touch no exporter state.
 */
#include "devmodes/promo.h"
#include "devmodes/render.h"
#include "devmodes/report.h"

#include <QGraphicsItem>
#include <QJsonArray>
#include <QTemporaryDir>

#include <cmath>
#include <numbers>

namespace Promo {

std::vector<std::uint8_t> pixels(const QImage& image)
{
    // Converting first fixes the byte order whatever format came in. Copying row by row packs the
    // result tightly, as diffBox needs when it indexes by width.
    const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    const std::size_t row = std::size_t(rgba.width()) * 4;
    std::vector<std::uint8_t> out;
    out.reserve(row * std::size_t(rgba.height()));
    for (int y = 0; y < rgba.height(); ++y)
        out.insert(out.end(), rgba.constScanLine(y), rgba.constScanLine(y) + row);
    return out;
}

QRect diffBox(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b, int width, int height)
{
    // The clamp keeps a negative side from becoming a huge unsigned size. A buffer too short for
    // the stated size gives the null box.
    const std::size_t need = std::size_t(std::max(width, 0)) * std::size_t(std::max(height, 0)) * 4;
    if (a.size() < need || b.size() < need)
        return {};
    int left = width, top = height, right = -1, bottom = -1;
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* pa = a.data() + std::size_t(y) * std::size_t(width) * 4;
        const std::uint8_t* pb = b.data() + std::size_t(y) * std::size_t(width) * 4;
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 4; ++c)
                if (std::abs(int(pa[x * 4 + c]) - int(pb[x * 4 + c])) > 6) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                    break;
                }
    }
    if (right < 0)
        return {};
    // Both corners are inclusive: one changed pixel at (5, 7) gives a 1 × 1 box.
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

QRect cropBox(const QRect& difference, const QSize& image)
{
    // With nothing different the crop is (0, 0, 10, 10), since the image cuts off the part from -6
    // to 0. A difference of (100, 50, 20, 30) well inside the image gives (94, 44, 32, 42).
    const QRect box = difference.isNull() ? QRect(0, 0, 4, 4) : difference;
    return box.adjusted(-6, -6, 6, 6) & QRect(QPoint(0, 0), image);
}

std::vector<double> scratchAngles()
{
    struct Segment {
        double from, to;
        int n;
    };
    const Segment segments[] = {{0, -150, 9}, {-150, 120, 11}, {120, -60, 8}, {-60, 200, 10}, {200, 140, 6}, {140, 330, 10}};
    std::vector<double> out;
    // Each segment eases along a half cosine and leaves out its end point, because the next one
    // starts there. That makes 54 angles; the closing 330 is the 55th.
    for (const Segment& s : segments)
        for (int k = 0; k < s.n; ++k)
            out.push_back(s.from + (s.to - s.from) * (0.5 - 0.5 * std::cos(std::numbers::pi * k / s.n)));
    out.push_back(330);
    return out;
}

std::vector<double> windOffsets()
{
    std::vector<double> out;
    double sum = 0;
    for (int i = 0; i < 48; ++i) {
        const double t = i / 47.0;
        // The sines shape the steps, not the positions: steps 0 to 25 lower the sum by up to 14
        // each, steps 26 to 47 raise it by up to 9, so it ends below zero.
        sum += t < 0.55 ? -14 * std::sin(std::numbers::pi * t / 0.55) : 9 * std::sin(std::numbers::pi * (t - 0.55) / 0.45);
        out.push_back(sum);
    }
    return out;
}

void Exporter::sequence(const QString& name, const QSizeF& size, int count, const std::function<Frame(int)>& make)
{
    std::vector<QImage> frames;
    std::vector<std::uint8_t> base;
    QRect box;
    for (int i = 0; i < count; ++i) {
        // Holding the Frame for the whole pass keeps what the view reads alive while it is drawn.
        // A frame without a view or an image is dropped, and the file numbers close the gap.
        const Frame frame = make(i);
        if (!frame.view)
            continue;
        const QImage image = render(frame.view, size);
        if (image.isNull())
            continue;
        // Every frame is compared with the first as it comes, so only the images are kept.
        if (frames.empty())
            base = pixels(image);
        else
            box |= diffBox(base, pixels(image), frames.front().width(), frames.front().height());
        frames.push_back(image);
    }
    if (frames.empty())
        return;
    const QImage& first = frames.front();
    box = cropBox(box, first.size());

    // The files are written into a folder of their own beside the output and take the place of
    // an earlier export's only once every one of them was written: a sequence that fails leaves
    // those as they were and no frame of its own. Every file is still tried, so each failure is told.
    const QTemporaryDir staging(m_directory + QStringLiteral("/.") + name + QStringLiteral("-XXXXXX"));
    const auto staged = [&staging](const QString& frameName) { return staging.filePath(frameName + QStringLiteral(".png")); };
    QStringList names;
    bool whole = true;
    const auto put = [&](const QString& frameName, const QImage& image) {
        const Written outcome = staging.isValid() ? Render::write(staged(frameName), Render::png(image))
                                                  : Written{staging.errorString()};
        // check stands before whole, so a later failure is still reported after an earlier one.
        whole = report.check(frameName, file(frameName), outcome) && whole;
        names << frameName;
    };
    for (std::size_t k = 0; k < frames.size(); ++k)
        put(name + QStringLiteral("-%1").arg(qulonglong(k), 3, 10, QLatin1Char('0')), frames[k].copy(box));
    put(name + QStringLiteral("-base"), first);
    if (!whole)
        return;
    // The staging folder lies inside the output directory, so renaming is enough to put the files
    // in place.
    for (const QString& frameName : std::as_const(names))
        whole = report.check(frameName, file(frameName), Render::move(staged(frameName), file(frameName))) && whole;
    if (!whole)
        return;

    manifest[name] = QJsonObject{{QStringLiteral("count"), int(frames.size())}, {QStringLiteral("x"), box.x()},
                                 {QStringLiteral("y"), box.y()},          {QStringLiteral("w"), box.width()},
                                 {QStringLiteral("h"), box.height()},     {QStringLiteral("W"), first.width()},
                                 {QStringLiteral("H"), first.height()}};
    const auto number = [](int v) { return QString::number(double(v), 'f', 1); };
    Render::say(QStringLiteral("серия:"), QStringLiteral("%1 %2 кадров, вырезка (%3, %4, %5, %6)")
                                              .arg(name)
                                              .arg(frames.size())
                                              .arg(number(box.x()), number(box.y()), number(box.width()),
                                                   number(box.height())));
}

} // namespace Promo
