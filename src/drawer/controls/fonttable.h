#pragma once

#include <QFont>
#include <QString>

// The one table of font faces: the system font and its rounded, serif and monospaced designs.
// The setup script installs every face named here.
namespace FontTable {
// handwriting: the cassette label's face; one face with Cyrillic, so Russian titles keep its look.
enum class Design { standard, rounded, serif, monospaced, handwriting };

QString family(Design design);
// A font of the design at size points (one point is one logical pixel); a weight the face lacks
// maps to the nearest it has; tracking is extra advance after every letter, in points.
QFont font(double size, QFont::Weight weight = QFont::Normal, Design design = Design::standard, bool italic = false,
           double tracking = 0);
}
