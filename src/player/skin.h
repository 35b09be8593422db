#pragma once

#include <QColor>
#include <QList>
#include <QSizeF>
#include <QString>
#include <optional>

// An sRGB colour from 0–255 components.
QColor rgb(int r, int g, int b, double a = 1.0);

// How a body surface is rendered.
enum class BodyMaterial { gloss, brushed, spun, candy };

// One colour variant of a skin.
struct Finish {
    QString name;
    QColor hi;
    QColor lo;
    QColor ink;
    BodyMaterial material = BodyMaterial::gloss;
};

// The four devices the player can be drawn as.
class Skin {
public:
    enum Kind { digital, disc, cassette, glass };

    constexpr Skin(Kind kind) : m_kind(kind) {}
    constexpr operator Kind() const { return m_kind; }

    static QList<Skin> allCases();
    static std::optional<Skin> fromRaw(const QString& raw);

    QString rawValue() const;
    QString name() const;
    // The card's size at scale 1.
    QSizeF baseSize() const;
    // Index 0 is the default.
    QList<Finish> finishes() const;

private:
    Kind m_kind;
};
