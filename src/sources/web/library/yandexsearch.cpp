/*
 * Runs a track search over HTTP and turns the JSON reply into library rows. yandexSearch raises
 * the model's searching flag, sends the address built by yandexSearchUrl and, once the reply
 * finishes, passes its bytes to yandexTracks, which asks trackRow for one row per result object.
 * Building the address and parsing touch no model or network, so both work without a live request.
 */
#include "sources/web/library/weblibrary.h"

#include "player/playermodel.h"
#include "shared/timeformat.h"
#include "player/servicehosts.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <cmath>

namespace {

constexpr int requestTimeoutMs = 60'000;

// Whole numbers as plain digits ("456", not "456.0" or "4.56e+02").
QString numberText(double value)
{
    // Below 1e15 a whole double is exact and fits qint64, so the cast loses nothing.
    if (std::isfinite(value) && value == std::trunc(value) && std::abs(value) < 1e15)
        return QString::number(qint64(value));
    // 17 significant digits are enough to read the same double back.
    return QString::number(value, 'g', 17);
}

// Every "%%" becomes the size, in one pass: a replacement that grows the text
// in place moves the rest of it once per match.
QString sizedCover(const QString& uri)
{
    static const QString size = QStringLiteral("100x100");
    QString out;
    qsizetype from = 0;
    // For "a/%%" the match is at 2: "a/" and the size are appended, from becomes 4 and the tail is
    // empty, giving "a/100x100". The search resumes after the match, so inserted text is not
    // scanned again.
    for (qsizetype at = uri.indexOf(QLatin1String("%%")); at >= 0; at = uri.indexOf(QLatin1String("%%"), from)) {
        out += QStringView(uri).mid(from, at - from);
        out += size;
        from = at + 2;
    }
    out += QStringView(uri).mid(from);
    return out;
}

// Gives no row when the track id, the albums or the title are unusable; artists, duration and
// cover may be missing.
std::optional<LibItem> trackRow(const QJsonObject& track, int position)
{
    const QJsonValue id = track.value(QLatin1String("id"));
    QString trackNumber;
    if (id.isDouble())
        trackNumber = numberText(id.toDouble());
    else if (id.isString())
        trackNumber = id.toString();
    else
        return std::nullopt;

    const QJsonValue albums = track.value(QLatin1String("albums"));
    if (!albums.isArray() || albums.toArray().isEmpty())
        return std::nullopt;
    // One entry that is not an object rejects the whole track, although only the first album
    // supplies the id.
    for (const QJsonValue& album : albums.toArray())
        if (!album.isObject())
            return std::nullopt;
    const QJsonValue albumId = albums.toArray().first().toObject().value(QLatin1String("id"));
    if (!albumId.isDouble())
        return std::nullopt;

    const QJsonValue title = track.value(QLatin1String("title"));
    if (!title.isString())
        return std::nullopt;

    QStringList names;
    for (const QJsonValue& artist : track.value(QLatin1String("artists")).toArray()) {
        const QJsonValue name = artist.toObject().value(QLatin1String("name"));
        if (name.isString())
            names.append(name.toString());
    }
    QString subtitle = names.join(QStringLiteral(", "));
    const double durationMs = track.value(QLatin1String("durationMs")).toDouble(0);
    // Two artists A and B with 185000 ms give "A, B · " and the formatted 185 seconds. Without
    // artists the separator is dropped; a missing duration reads as 0 and adds nothing.
    if (durationMs > 0) {
        if (!names.isEmpty())
            subtitle += QStringLiteral(" · ");
        subtitle += formatTime(durationMs / 1000);
    }

    const QJsonValue cover = track.value(QLatin1String("coverUri"));
    const QString thumb = cover.isString()
        ? QStringLiteral("https://") + sizedCover(cover.toString())
        : QString();

    // The row id joins album and track: album 12 and track 456 become "12_456".
    return LibItem{position, title.toString(), subtitle, thumb, false,
                   numberText(albumId.toDouble()) + QLatin1Char('_') + trackNumber};
}

} // namespace

QList<LibItem> WebLibrary::yandexTracks(const QByteArray& data)
{
    // Malformed JSON gives a null document, and each lookup after it falls back to an empty value,
    // so the result is an empty list.
    const QJsonDocument doc = QJsonDocument::fromJson(data);
    const QJsonValue results = doc.object()
                                   .value(QLatin1String("result")).toObject()
                                   .value(QLatin1String("tracks")).toObject()
                                   .value(QLatin1String("results"));
    QList<LibItem> rows;
    const QJsonArray tracks = results.toArray();
    // Positions are indexes in the reply, not in the returned list: if the second of three entries
    // is skipped, the rows carry 0 and 2.
    for (qsizetype position = 0; position < tracks.size(); ++position) {
        if (!tracks.at(position).isObject())
            continue;
        if (auto row = trackRow(tracks.at(position).toObject(), int(position)))
            rows.append(*row);
    }
    return rows;
}

QUrl WebLibrary::yandexSearchUrl(const QString& query)
{
    // Every reserved character of the text is escaped: a bare "+" would reach
    // the service as a blank and a "%2B" typed by the user as a "+".
    const QString text = QString::fromLatin1(QUrl::toPercentEncoding(query));
    QUrl url{QString(ServiceHosts::yandexSearchEndpoint)};
    // The text is already encoded, so strict mode takes it as written: "a+b" becomes "text=a%2Bb".
    url.setQuery(QStringLiteral("text=") + text + QStringLiteral("&type=track&page=0"), QUrl::StrictMode);
    return url;
}

void WebLibrary::yandexSearch(const QString& query)
{
    LibraryModel& lib = m_model.lib();
    lib.setSearching(true);
    lib.setSearchError(false);

    QNetworkRequest request(yandexSearchUrl(query));
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    // A transfer that times out is aborted and still emits finished, so the handler below also
    // ends the searching state then.
    request.setTransferTimeout(requestTimeoutMs);
    QNetworkReply* reply = network().get(request);

    // The reply holds the library model, not the page.
    QPointer<LibraryModel> guard = &lib;
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, guard] {
        // Deletion waits for the event loop, so reading the bytes next is still valid, and the
        // early return frees the reply too.
        reply->deleteLater();
        const QByteArray bytes = reply->readAll();
        if (!guard)
            return;
        // The status is not examined: any body is parsed, only no bytes is a failure.
        guard->setSearching(false);
        guard->setResults(bytes.isEmpty() ? QList<LibItem>() : yandexTracks(bytes));
        guard->setSearchError(bytes.isEmpty());
    });
}
