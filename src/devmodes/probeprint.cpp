#include "devmodes/probeprint.h"

#include "sources/web/asynccalls.h"

#include <QJsonDocument>
#include <QUrl>

#include <cstdio>

namespace ProbePrint {

void line(const QStringList& items)
{
    const QByteArray text = (items.join(QLatin1Char(' ')) + QLatin1Char('\n')).toUtf8();
    std::fwrite(text.constData(), 1, size_t(text.size()), stdout);
    std::fflush(stdout);
}

QString flag(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }

QString flag(const std::optional<bool>& value)
{
    return value ? flag(*value) : QStringLiteral("nil");
}

QString list(const QStringList& texts)
{
    QStringList quoted;
    for (QString text : texts) {
        text.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
        text.replace(QLatin1Char('"'), QStringLiteral("\\\""));
        text.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
        quoted << QLatin1Char('"') + text + QLatin1Char('"');
    }
    return QLatin1Char('[') + quoted.join(QStringLiteral(", ")) + QLatin1Char(']');
}

QString outcome(const AsyncOutcome& reply)
{
    if (!reply.value) {
        const QString error = reply.error.isEmpty() ? QStringLiteral("сценарий не выполнился") : reply.error;
        return QStringLiteral("failure(") + error + QLatin1Char(')');
    }
    const QVariant& value = *reply.value;
    if (value.typeId() == QMetaType::QString)
        return QStringLiteral("success(") + value.toString() + QLatin1Char(')');
    // Lists and maps as JSON, anything else as its text.
    const QJsonDocument doc = QJsonDocument::fromVariant(value);
    const QString text = !doc.isNull() ? QString::fromUtf8(doc.toJson(QJsonDocument::Compact))
        : value.isNull()               ? QStringLiteral("nil")
                                       : value.toString();
    return QStringLiteral("success(") + text + QLatin1Char(')');
}

QString address(const QUrl& url)
{
    return url.isEmpty() ? QStringLiteral("-") : url.toString(QUrl::FullyEncoded);
}

} // namespace ProbePrint
