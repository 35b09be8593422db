/*
 * Formats what the probes report and writes it to standard output. Values from a page pass through
 * the text, list and outcome formatters, which bound their length and escape line breaks, so that
 * line() puts out one physical line per report. line() itself escapes nothing, so page text must
 * be formatted before it gets there.
 */
#include "devmodes/probeprint.h"

#include "sources/web/asynccalls.h"

#include <QJsonDocument>
#include <QUrl>

#include <cstdio>

namespace ProbePrint {

void line(const QStringList& items)
{
    const QByteArray text = (items.join(QLatin1Char(' ')) + QLatin1Char('\n')).toUtf8();
    // Written by byte count, so a null character inside the text does not end the line early.
    std::fwrite(text.constData(), 1, size_t(text.size()), stdout);
    std::fflush(stdout);
}

QString flag(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }

QString flag(const std::optional<bool>& value)
{
    return value ? flag(*value) : QStringLiteral("nil");
}

namespace {
// The limit leaves out the added ellipsis. With a limit of 300, a high surrogate at index 299 is
// dropped too, leaving 299 units.
QString cut(const QString& text, qsizetype limit)
{
    if (text.size() <= limit)
        return text;
    // Never half a surrogate pair.
    const qsizetype end = text.at(limit - 1).isHighSurrogate() ? limit - 1 : limit;
    return text.left(end) + QStringLiteral("…");
}

QString withoutBreaks(QString text)
{
    text.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    text.replace(QLatin1Char('\r'), QStringLiteral("\\r"));
    return text;
}
} // namespace

QString text(const QString& pageText, qsizetype limit)
{
    // Cutting first keeps an escape such as \n from being split, so the result can be longer than
    // the limit.
    return withoutBreaks(cut(pageText, limit));
}

QString list(const QStringList& texts)
{
    QStringList quoted;
    for (const QString& entry : texts) {
        QString shown = cut(entry, textLimit);
        // Backslashes go first: done later, this would double the ones added for quotes and line
        // breaks. A quote thus becomes \" and not \\".
        shown.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
        shown.replace(QLatin1Char('"'), QStringLiteral("\\\""));
        quoted << QLatin1Char('"') + withoutBreaks(shown) + QLatin1Char('"');
    }
    return QLatin1Char('[') + quoted.join(QStringLiteral(", ")) + QLatin1Char(']');
}

QString outcome(const AsyncOutcome& reply)
{
    if (!reply.value) {
        const QString error = reply.error.isEmpty() ? QStringLiteral("сценарий не выполнился") : text(reply.error);
        return QStringLiteral("failure(") + error + QLatin1Char(')');
    }
    const QVariant& value = *reply.value;
    if (value.typeId() == QMetaType::QString)
        return QStringLiteral("success(") + text(value.toString(), reportLimit) + QLatin1Char(')');
    // Lists and maps as JSON, anything else as its text.
    const QJsonDocument doc = QJsonDocument::fromVariant(value);
    // fromVariant() gives a null document for a plain number or flag, which then falls through to
    // its own text.
    const QString shown = !doc.isNull() ? QString::fromUtf8(doc.toJson(QJsonDocument::Compact))
        : value.isNull()                ? QStringLiteral("nil")
                                        : value.toString();
    return QStringLiteral("success(") + text(shown, reportLimit) + QLatin1Char(')');
}

QString address(const QUrl& url)
{
    return url.isEmpty() ? QStringLiteral("-") : url.toString(QUrl::FullyEncoded);
}

} // namespace ProbePrint
