/*
 * Describes the skins: their stored and displayed names, card sizes and finishes. fromRaw()
 * reverses rawValue() by trying each entry of allCases(), so a kind left out of that list cannot
 * be restored from the settings. finishes() picks a prepared table by the enum's numeric value,
 * which ties the table order to the order of Skin::Kind.
 */
#include "player/skin.h"

#include "shared/lang.h"

// The channels run from 0 to 255 but alpha from 0 to 1, so an alpha of 0.86 means 86% opaque.
QColor rgb(int r, int g, int b, double a)
{
    return QColor::fromRgbF(float(r / 255.0), float(g / 255.0), float(b / 255.0), float(a));
}

namespace {

QColor grey(double w)
{
    return QColor::fromRgbF(float(w), float(w), float(w), 1.0f);
}

const QColor white = QColor::fromRgbF(1, 1, 1, 1);

} // namespace

QList<Skin> Skin::allCases()
{
    return {digital, disc, cassette, glass};
}

std::optional<Skin> Skin::fromRaw(const QString& raw)
{
    // The match is exact, case included; no match leaves the choice of a default to the caller.
    for (Skin skin : allCases())
        if (skin.rawValue() == raw)
            return skin;
    return std::nullopt;
}

// PlayerModel saves these strings, so changing one makes a saved choice unknown and the player
// falls back to digital.
QString Skin::rawValue() const
{
    switch (m_kind) {
    case digital: return QStringLiteral("digital");
    case disc: return QStringLiteral("disc");
    case cassette: return QStringLiteral("cassette");
    case glass: return QStringLiteral("glass");
    }
    return {};
}

QString Skin::name() const
{
    switch (m_kind) {
    case digital: return L("Электронный", "Digital");
    case disc: return L("Дисковый", "Disc");
    case cassette: return L("Кассетный", "Cassette");
    case glass: return L("Стекло", "Glass");
    }
    return {};
}

QSizeF Skin::baseSize() const
{
    return m_kind == disc ? QSizeF(320, 330) : QSizeF(312, 530);
}

namespace {
// Finishes are saved by index, so reordering or inserting entries changes what an existing setting
// selects; add new ones at the end. The colours in each entry are hi, lo and ink, in that order.
QList<Finish> finishTable(Skin::Kind kind)
{
    using M = BodyMaterial;
    switch (kind) {
    case Skin::digital:
        return {
            {L("Синий", "Blue"), rgb(118, 124, 210), rgb(54, 56, 128), white, M::brushed},
            {L("Чёрный", "Black"), rgb(72, 72, 78), rgb(16, 16, 20), grey(0.86), M::brushed},
            {L("Красный", "Red"), rgb(226, 70, 82), rgb(122, 16, 30), white, M::brushed},
            {L("Розовый", "Pink"), rgb(250, 186, 210), rgb(206, 108, 150), white, M::brushed},
        };
    case Skin::disc:
        return {
            {L("Серебристый", "Silver"), rgb(236, 238, 242), rgb(150, 154, 164), rgb(70, 72, 82), M::spun},
            {L("Графит", "Graphite"), rgb(122, 126, 136), rgb(44, 48, 58), grey(0.88), M::spun},
            {L("Фиолетовый прозрачный", "Clear Purple"), rgb(176, 136, 240, 0.86),
             rgb(78, 42, 156, 0.92), white, M::candy},
            {L("Синий металлик", "Metallic Blue"), rgb(120, 152, 222), rgb(34, 54, 120), white, M::spun},
        };
    case Skin::cassette:
        return {
            {L("Чёрный", "Black"), rgb(70, 70, 72), rgb(20, 20, 22), grey(0.80), M::gloss},
            {L("Серебристый", "Silver"), rgb(226, 228, 232), rgb(138, 142, 150), rgb(46, 48, 54), M::brushed},
            {L("Жёлтый «Спорт»", "Sport Yellow"), rgb(255, 218, 52), rgb(224, 156, 8), rgb(34, 34, 34), M::gloss},
            {L("Красный", "Red"), rgb(214, 48, 48), rgb(116, 14, 18), grey(0.92), M::gloss},
        };
    case Skin::glass:
        // Being the only entry, it is what every stored index resolves to for glass.
        return {{L("По обложке", "From Artwork"), rgb(108, 78, 160), rgb(40, 30, 70), white, M::gloss}};
    }
    return {};
}
} // namespace

// Views read the finish on every paint: the names are in the process's one language, so each
// table is built once.
QList<Finish> Skin::finishes() const
{
    // The position must equal the Kind value, digital 0 to glass 3. A new kind needs its entry
    // here, or the lookup below reads past the array.
    static const QList<Finish> tables[] = {finishTable(digital), finishTable(disc), finishTable(cassette),
                                           finishTable(glass)};
    // Returning the list by value is cheap, because QList shares its data until one copy is
    // changed.
    return tables[m_kind];
}
