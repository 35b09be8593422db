#pragma once

#include "drawer/controls/animatedvalue.h"
#include "drawer/controls/fonttable.h"
#include "drawer/controls/glyphs.h"
#include "drawer/controls/layercache.h"
#include "drawer/controls/pressbutton.h"
#include "player/skin.h"

#include <QStringList>
#include <functional>

// What a key shows on its cap, painted centred in box in the given colour.
using KeyLabel = std::function<void(QPainter& painter, const QRectF& box, const QColor& color)>;

namespace KeyLabels {
KeyLabel symbol(const QString& name, double size, Glyphs::Weight weight = Glyphs::Weight::regular);
// Symbols side by side, centred as a row.
KeyLabel symbols(const QStringList& names, double size, Glyphs::Weight weight, double spacing);
KeyLabel text(const QString& text, const FontTable::Font& font);
}

// A key drawn once at rest, at device resolution, and shown under a press's transform and
// brightness change while the press springs: the press moves a picture, it draws nothing.
class PressedPicture {
public:
    using Draw = std::function<void(QPainter&)>;

    // painter: with the press's transform, moved (in item coordinates), already applied; rect:
    // what the key covers at rest, in item coordinates; shift: the press's brightness change.
    void paint(QPainter& painter, const QRectF& rect, LayerCache::Key key, const Draw& draw, const QTransform& moved,
               double shift);
    // How many times the key has been drawn (for tests).
    int draws() const { return m_draws; }

private:
    QImage m_rest;
    QImage m_shifted; // the darkened copy, reused from frame to frame
    double m_shift = 0;
    LayerCache::Key m_key = 0;
    QRectF m_rect;
    QTransform m_transform;
    int m_draws = 0;
};

// The push keys of the skeuomorphic players. Each plays its sound, then runs its action, when
// released over its own outline; a release elsewhere does nothing.

// A domed round key (the digital player's wheel), pressed with the press style's shrink.
class RoundKey final : public PressButton {
    Q_OBJECT
public:
    RoundKey(const Finish& f, double size, KeyLabel label, QGraphicsItem* parent = nullptr);

    void setFinish(const Finish& f);
    void setLabel(KeyLabel label);
    // How many times the key has been drawn for the frames of a press (for tests).
    int pressDraws() const { return m_pressing.draws(); }

    QPainterPath shape() const override;
    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

protected:
    void trigger() override;

private:
    void paintKey(QPainter& painter, double animatedScale) const;

    Finish m_f;
    double m_size;
    KeyLabel m_label;
    int m_labelVersion = 0; // labels are functions: this tells one from the next
    LayerCache m_still{LayerCache::Copy::plain};
    LayerCache m_held{LayerCache::Copy::plain};
    PressedPicture m_pressing;
};

// How a lever key sinks: 11 points down while pressed or latched, on a quick spring.
class KeyStyle {
public:
    static constexpr double sink = 11;

    KeyStyle(QGraphicsObject* item, bool latched);
    void setLatched(bool latched);
    void setPressed(bool pressed);
    bool latched() const { return m_latched; }
    double offset() const { return m_offset.value(); }

private:
    void refresh();

    bool m_latched = false;
    bool m_pressed = false;
    AnimatedValue m_offset;
};

// A lever key of the cassette deck's transport row: a grey top with a symbol over a dark front.
class PianoKey final : public PressButton {
    Q_OBJECT
public:
    static constexpr double height = 44;

    PianoKey(const QString& symbol, bool latched, bool wide = false, QGraphicsItem* parent = nullptr);

    void setLatched(bool latched);
    const KeyStyle& style() const { return m_style; }

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

protected:
    void showPressed(bool pressed) override;
    void trigger() override;

private:
    QString m_symbol;
    KeyStyle m_style;
};

// A well key's press: scale 0.94, brightness 0.08 lower and 0.8 points lower while pressed, on a spring.
class WellPress {
public:
    explicit WellPress(QGraphicsObject* item);
    void setPressed(bool pressed);
    // 0 released … 1 pressed.
    double amount() const { return m_amount.value(); }
    double scale() const { return 1 - 0.06 * amount(); }
    double brightness() const { return -0.08 * amount(); }
    double drop() const { return 0.8 * amount(); }
    bool moving() const { return m_amount.animating(); }

private:
    AnimatedValue m_amount;
};

// A spun-metal cap, optionally set in a milled well. The cap is opaque even on a clear finish.
class WellKey final : public PressButton {
    Q_OBJECT
public:
    static constexpr double wellMargin = 9;

    WellKey(const Finish& f, double size, bool well, KeyLabel label, QGraphicsItem* parent = nullptr);

    // Light ink takes a white label with a dark engraving; dark or unreadable ink a tinted one.
    static bool lightInk(const QColor& ink);

    void setFinish(const Finish& f);
    void setLabel(KeyLabel label);
    const WellPress& wellPress() const { return m_press; }
    // How many times the cap has been drawn for the frames of a press (for tests).
    int pressDraws() const { return m_pressing.draws(); }
    // The key's square: size, or size + 9 with its well; the cap is centred in it.
    double side() const;

    QPainterPath shape() const override;
    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

protected:
    void showPressed(bool pressed) override;
    void trigger() override;

private:
    QRectF cap() const;
    void drawKey(QPainter& painter) const;
    void drawCut(QPainter& painter) const;
    void drawCap(QPainter& painter, double animatedScale) const;

    Finish m_f;
    double m_size;
    bool m_well;
    KeyLabel m_label;
    int m_labelChanges = 0;
    WellPress m_press;
    // The key at rest and held down, copied while it sits over a part that repaints every frame;
    // in between, the well and the cap at rest, the cap moved by the press.
    LayerCache m_layer{LayerCache::Copy::plain};
    LayerCache m_held{LayerCache::Copy::plain};
    LayerCache m_cut{LayerCache::Copy::plain};
    PressedPicture m_pressing;
};
