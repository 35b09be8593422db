#pragma once

#include "devmodes/report.h"

#include <QImage>
#include <QJsonObject>
#include <QRect>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class PlayerModel;
class QGraphicsItem;
class Skin;
class SourceKind;

// The promo exporter: stills of every skin, finish and source, the drawer tab, the library panel
// and the icon; frame sequences cropped to what moves; covers; sounds; and a manifest.
namespace Promo {

inline constexpr double scale = 2.4; // pixels per point
inline constexpr double pad = 48;    // transparent margin, in points, on every side

enum class CoverStyle { neon, ocean, dunes };

struct Song {
    QString title;
    QString artist;
    QImage art;
};

// Writes everything into the directory and its sibling directories "covers" and "sfx"; false when
// anything was not written.
bool exportTo(const QString& directory);

// The view laid out in a frame of `size` points, with the margin, at 2.4 pixels per point. Takes
// the view.
QImage render(QGraphicsItem* view, const QSizeF& size);

// A made-up 600 × 600 album cover.
QImage cover(CoverStyle style);

// RGBA, premultiplied, top row first, 4 × width bytes per row.
std::vector<std::uint8_t> pixels(const QImage& image);
// The bounding box of the pixels where some byte differs by more than 6; null when none does.
QRect diffBox(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b, int width, int height);

// The crop of a sequence: the difference box (a 4 × 4 box at the corner when nothing differs)
// grown by 6 pixels on every side and cut to the image.
QRect cropBox(const QRect& difference, const QSize& image);

// The disc's eased back-and-forth, 55 angles in degrees.
std::vector<double> scratchAngles();
// The tape wound back and forth again, 48 offsets.
std::vector<double> windOffsets();
// A swelling and fading band of noise, 0.6 s.
std::vector<float> whoosh();

// One frame of a sequence: the view, and what it reads (its model, its spin state), which must
// outlive the render.
struct Frame {
    std::shared_ptr<const void> keep;
    QGraphicsItem* view = nullptr;
};

// The demo songs, made once per export, and the fresh demo model of each picture.
class Demo {
public:
    Demo();
    ~Demo();
    // Plain assignments only: nothing reaches the settings.
    std::shared_ptr<PlayerModel> model(Skin skin, int finish, SourceKind source) const;
    std::shared_ptr<PlayerModel> model(Skin skin, int finish) const;

private:
    struct Cover;
    std::vector<Song> m_songs;   // by source kind
    std::vector<Cover> m_covers; // each song's art with its look, derived once
};

// What one export writes into its directory, with the manifest it keeps. What is not written
// gets "не вышло:" and no manifest entry.
class Exporter {
public:
    explicit Exporter(const QString& directory);

    // Renders the view (taken; none leaves the still out), writes "<name>.png", records its pixel
    // size and prints "кадр:".
    void still(const QString& name, const QSizeF& size, QGraphicsItem* view);
    // Renders `count` frames, crops them to the box in which any frame differs from the first,
    // writes them with the first frame whole, records the box and prints "серия:".
    void sequence(const QString& name, const QSizeF& size, int count, const std::function<Frame(int)>& make);

    const QString& directory() const { return m_directory; }

    QJsonObject manifest;
    Render::Report report{QStringLiteral("не вышло:")};

private:
    QString file(const QString& name) const;

    QString m_directory;
};

// Steps of the export, in its order.
void skinStills(Exporter& out, const Demo& demo);   // every skin and finish, then every source
void sequences(Exporter& out, const Demo& demo);    // with the two curves in the manifest
void panelStills(Exporter& out, const Demo& demo);  // the tab and the library panel
void writeCovers(Exporter& out, const QImage& sunset); // into "<directory>/../covers"
void writeSounds(Exporter& out);                       // into "<directory>/../sfx"

} // namespace Promo
