#pragma once

#include <QHashFunctions>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QRectF>
#include <QTransform>
#include <functional>

class QRegion;

// Where a rect of an item falls in device pixels, for pictures kept at device resolution and
// copied 1:1. Only scales and translations keep such a copy exact: under a rotation or a shear
// (or for an empty rect) it is not valid.
struct DevicePixels {
    DevicePixels(const QPainter& painter, const QRectF& rect);
    // Under a device transform of the caller's choosing (e.g. where an item rests).
    DevicePixels(const QTransform& device, const QRectF& rect);

    bool valid = false;
    QPoint whole; // the device transform's whole-pixel translation
    QTransform local; // the device transform less whole: the part that decides the pixels
    QRect pixels; // the rect's pixels under local

    // Same pixels: local transforms equal within rounding.
    static bool same(const QTransform& a, const QTransform& b);
    // A device transform worked back from another (an item's own scale or press undone) without
    // the noise that leaves in its last bits, so that caches keyed on the exact scale and offset
    // see the one the item rests at.
    static QTransform cleaned(const QTransform& device);
    // Draws image (pixels' size, drawn under local) where it belongs, the parts in region only
    // (in local pixels). A plain copy goes without smoothing: see LayerCache::Copy.
    void copy(QPainter& painter, const QImage& image, const QRegion& region, bool plain) const;
    void copy(QPainter& painter, const QImage& image, bool plain) const;
    // local, moved so that pixels start at the origin: onto a picture of pixels' size.
    QTransform onPicture() const;
    // The whole pixels inside rect (item coordinates) under local; empty if there are none.
    QRect inside(const QRectF& rect) const;
    // A clear picture of pixels' size with draw (item coordinates) painted under local; in reuse's
    // memory where reuse is such a picture that nothing else holds.
    QImage drawn(const std::function<void(QPainter&)>& draw, QImage reuse = QImage()) const;
};

// A still layer of an item (a backdrop, a body, a shadow) drawn once into an image at device
// resolution and copied 1:1 on every later paint, for as long as its key and the painter's
// device scale stay the same. Under a rotation or a shear the layer is drawn directly instead.
// The copy takes the painter's opacity as a whole, as a group: overlapping shapes of the layer do
// not show through each other.
// While some motion rescales pictures (Rescaling), a layer of the same key whose device scale or
// sub-pixel offset differs is not drawn again: its picture is drawn smoothly transformed to where
// it now lies. Once the motion settles, the next paint draws it sharp.
class LayerCache {
public:
    using Key = size_t;
    using Draw = std::function<void(QPainter&)>;
    // How a layer is copied: with the painter's own hints, or plainly, without smoothing. Under
    // a rectangular clip Qt blits a plain copy directly, where a smoothed one of the same pixels
    // takes its span path and, for big layers, its thread pool; under a clip path a plain copy
    // measured slower. The drawing of the layer keeps the painter's hints either way.
    enum class Copy { painterHints, plain };

    // Which of a kept layer's pictures stay kept: every key's (a finish, a size), or only the
    // latest key's for each rect, for a layer of the track playing, whose earlier covers are not
    // shown again (a card's backdrop and the library panel's keep one each).
    enum class Kept { everyKey, latestKey };

    explicit LayerCache(Copy copy = Copy::painterHints) : m_copy(copy) {}
    // Also keeps its pictures for the process under keptAs (a literal naming the layer), so that
    // a view made afresh, a skin shown again, finds them drawn. Only for a layer whose key and
    // rect say all that its picture depends on.
    LayerCache(Copy copy, const char* keptAs, Kept kept = Kept::everyKey) : m_copy(copy), m_keptAs(keptAs), m_kept(kept) {}

    // The layer is the first thing painted on a surface cleared to transparent. A copy at full
    // opacity then replaces the pixels under it instead of blending over them: the same picture,
    // without reading the surface back or blending each pixel.
    void setOverClear(bool overClear) { m_overClear = overClear; }

    // One key out of whatever the picture depends on (cover cacheKey(), colour rgba(), sizes, …).
    template <class... T>
    static Key key(const T&... parts) { return qHashMulti(0, parts...); }

    // rect: the layer's extent in item coordinates; what draw paints outside it is lost.
    // draw: paints the layer in item coordinates; it must not depend on the painter's clip.
    // hole: a part of rect the copy may leave out, because it is clear in the layer or covered
    // by opaque layers above (a shadow under its card); it is copied all the same while the
    // painter's opacity is below 1.
    void paint(QPainter& painter, const QRectF& rect, Key key, const Draw& draw, const QRectF& hole = {});
    // Several holes, e.g. a cross that leaves only the rounded corners of a card.
    void paint(QPainter& painter, const QRectF& rect, Key key, const Draw& draw, const QList<QRectF>& holes);
    // The layer's picture exactly as it lies under device (no stretched stand-in), drawn with
    // hints if neither this cache nor the kept layers hold it; null where device cannot hold one
    // (a rotation). For a caller that mixes pictures itself, or draws one ahead of its paint.
    const QImage& picture(QPainter::RenderHints hints, const QTransform& device, const QRectF& rect, Key key, const Draw& draw);
    // Whether a paint of rect under device with key would find its layer drawn (here or kept).
    bool holds(const QTransform& device, const QRectF& rect, Key key) const;
    // Drops the image, e.g. while the item is hidden.
    void clear();

    // How many times the layer has been drawn (for tests and benchmarks).
    int draws() const { return m_draws; }
    // How many layers every cache of the process has drawn.
    static int totalDraws();
    // Forgets the layers kept for the process (the next view made draws its own).
    static void dropKept();

private:
    // Makes the layer of key and rect the one held: kept for the process, or drawn.
    void take(QPainter::RenderHints hints, const DevicePixels& device, Key key, const QRectF& rect, const Draw& draw);
    void redraw(QPainter::RenderHints hints, const DevicePixels& device, const Draw& draw);
    // The layer drawn last is the one of key and rect.
    bool isFresh(Key key, const QRectF& rect) const;
    // The layer drawn last lands 1:1 on device's pixels.
    bool isExact(const DevicePixels& device) const;
    // The layer of key and rect kept for the process under device; null if there is none.
    QImage findKept(Key key, const QRectF& rect, const DevicePixels& device) const;
    bool takeKept(Key key, const QRectF& rect, const DevicePixels& device);
    void keep(Key key, const QRectF& rect) const;
    void copyTransformed(QPainter& painter) const;

    Copy m_copy;
    const char* m_keptAs = nullptr;
    Kept m_kept = Kept::everyKey;
    bool m_overClear = false;
    QImage m_image;
    Key m_key = 0;
    QRectF m_rect;
    QTransform m_transform; // device transform the image was drawn at, less whole-pixel offsets
    QRect m_pixels; // where the image lies under m_transform
    int m_draws = 0;
};
