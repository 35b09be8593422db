#include "drawer/controls/fonttable.h"

#include <QFontDatabase>
#include <QHash>
#include <QList>
#include <cmath>
#include <cstdlib>

namespace FontTable {
namespace {
const QList<int>& weightsOf(const QString& face)
{
    static QHash<QString, QList<int>> known;
    auto found = known.constFind(face);
    if (found == known.constEnd()) {
        QList<int> weights;
        for (const QString& style : QFontDatabase::styles(face))
            weights.append(QFontDatabase::weight(face, style));
        found = known.insert(face, weights);
    }
    return *found;
}

int nearest(const QString& face, int wanted)
{
    int best = wanted;
    int gap = -1;
    for (int w : weightsOf(face)) {
        if (w <= 0)
            continue;
        const int d = std::abs(w - wanted);
        if (gap < 0 || d < gap) {
            gap = d;
            best = w;
        }
    }
    return best;
}
} // namespace

QString family(Design design)
{
    switch (design) {
    case Design::standard: return QStringLiteral("DejaVu Sans");
    case Design::rounded: return QStringLiteral("Comfortaa");
    case Design::serif: return QStringLiteral("DejaVu Serif");
    case Design::monospaced: return QStringLiteral("DejaVu Sans Mono");
    case Design::handwriting: return QStringLiteral("Yanone Kaffeesatz");
    }
    return {};
}

QFont font(double size, QFont::Weight weight, Design design, bool italic, double tracking)
{
    const QString face = family(design);
    QFont f(face);
    // Where a face is missing the standard one stands in, then whatever the system offers.
    f.setFamilies({face, family(Design::standard)});
    f.setPixelSize(std::max(1, int(std::lround(size))));
    f.setWeight(QFont::Weight(nearest(face, weight)));
    f.setItalic(italic);
    if (tracking != 0)
        f.setLetterSpacing(QFont::AbsoluteSpacing, tracking);
    return f;
}
} // namespace FontTable
