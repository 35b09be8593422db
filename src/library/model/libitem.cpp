/*
 * Turns the JSON reply of a page script into library rows, and offers a reordering and a key check
 * for them. Parsing looks over the whole array before it builds the first row, then reads each
 * object through two small helpers that replace a value of the wrong type with a fallback. The key
 * check stands apart: parseList keeps keys just as they come, so a caller that needs a restricted
 * key has to call safeKey itself.
 */
#include "library/model/libitem.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTextBoundaryFinder>

#include <cmath>
#include <limits>

QString LibItem::id() const
{
    return QString::number(index) + QLatin1Char('-') + key + QLatin1Char('-') + title;
}

namespace {

// Falls back to the row's place in the array when the value is missing or not a number. Fractions
// are cut towards zero: 2.9 gives 2 and -2.9 gives -2.
int wholeIndex(const QJsonValue& value, int position)
{
    if (!value.isDouble())
        return position;
    const double d = value.toDouble();
    if (!std::isfinite(d))
        return position;
    // Out-of-range numbers cannot name a row; keep them within int.
    const double cut = std::trunc(d);
    // The limits are tested before the cast, because converting a double outside int's range is
    // undefined behaviour.
    if (cut >= std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (cut <= std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return static_cast<int>(cut);
}

QString text(const QJsonObject& object, const char* key)
{
    const QJsonValue v = object.value(QLatin1String(key));
    return v.isString() ? v.toString() : QString();
}

} // namespace

QList<LibItem> LibItem::parseList(const QString& json)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isArray())
        return {};
    const QJsonArray array = doc.array();
    for (const QJsonValue& element : array)
        if (!element.isObject())
            return {};

    QList<LibItem> rows;
    for (qsizetype position = 0; position < array.size(); ++position) {
        const QJsonObject o = array.at(position).toObject();
        LibItem row;
        row.title = text(o, "title").trimmed();
        if (row.title.isEmpty())
            continue;
        // Skipped rows still count: if the first of two titles is blank, the second row gets index
        // 1 when it has no number of its own.
        row.index = wholeIndex(o.value(QLatin1String("i")), static_cast<int>(position));
        row.subtitle = text(o, "sub").trimmed();
        const QString thumb = text(o, "thumb");
        row.thumb = thumb.startsWith(QLatin1String("https://")) ? thumb : QString();
        const QJsonValue cur = o.value(QLatin1String("cur"));
        // Only a JSON true marks the row; the number 1 does not.
        row.current = cur.isBool() && cur.toBool();
        row.key = text(o, "id");
        rows.append(row);
    }
    return rows;
}

QList<LibItem> LibItem::songsFirst(const QList<LibItem>& items)
{
    static const QRegularExpression views(QStringLiteral("просмотр|views"),
                                          QRegularExpression::CaseInsensitiveOption);
    QList<LibItem> songs;
    QList<LibItem> videos;
    // Each half keeps its order: video A, song B, song C become B, C, A.
    for (const LibItem& item : items)
        (item.subtitle.contains(views) ? videos : songs).append(item);
    return songs + videos;
}

bool LibItem::safeKey(const QString& key)
{
    if (key.isEmpty())
        return false;
    int graphemes = 0;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, key);
    while (finder.toNextBoundary() != -1)
        ++graphemes;
    if (graphemes > 64)
        return false;
    for (auto it = key.cbegin(); it != key.cend(); ++it) {
        char32_t c = it->unicode();
        // Joins a pair so that the category is looked up for the whole character. A lone half
        // keeps its surrogate category and is refused below.
        if (it->isHighSurrogate() && it + 1 != key.cend() && (it + 1)->isLowSurrogate()) {
            c = QChar::surrogateToUcs4(*it, *(it + 1));
            ++it;
        }
        const bool asciiLetter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        // Digits of any script pass, and so do number signs such as ½, but letters must be ASCII.
        const bool numeric = QChar::isDigit(c) || QChar::category(c) == QChar::Number_Letter
            || QChar::category(c) == QChar::Number_Other;
        if (!(asciiLetter || numeric || c == '-' || c == '_'))
            return false;
    }
    return true;
}
