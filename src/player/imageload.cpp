#include "player/imageload.h"

#include <QBuffer>
#include <QFutureWatcher>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <cmath>
#include <memory>

namespace ImageLoad {
namespace {

// Reads the header first: an absurd or unknown size is refused before any
// pixel is decoded; otherwise `prepare` sets the reader up for that size.
QImage decode(const QByteArray& bytes, const std::function<void(QImageReader&, QSize)>& prepare)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    if (size.width() <= 0 || size.height() <= 0 || size.width() > maxSide || size.height() > maxSide
        || qint64(size.width()) * size.height() > maxPixels)
        return {};
    prepare(reader, size);
    return reader.read();
}

// A server that answered, whatever its status, gave a body; a transport
// failure or our own abort gave none.
bool answered(const QNetworkReply& reply)
{
    const QNetworkReply::NetworkError error = reply.error();
    if (error == QNetworkReply::NoError)
        return true;
    return reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid()
        && error >= QNetworkReply::ContentAccessDenied;
}

} // namespace

QImage fitted(const QByteArray& bytes, int side)
{
    return decode(bytes, [side](QImageReader& reader, QSize size) {
        const double shorter = std::min(size.width(), size.height());
        const double longer = std::max(size.width(), size.height());
        const double scale = std::min({1.0, side / shorter, 4.0 * side / longer});
        if (scale < 1) {
            reader.setScaledSize(QSize(std::max(1, int(std::lround(size.width() * scale))),
                                       std::max(1, int(std::lround(size.height() * scale)))));
        }
    });
}

QImage tile(const QByteArray& bytes, int side)
{
    const QImage image = decode(bytes, [side](QImageReader& reader, QSize size) {
        // Cropping before scaling keeps a long strip from being filled out to a huge picture.
        const int square = std::min(size.width(), size.height());
        reader.setClipRect(QRect((size.width() - square) / 2, (size.height() - square) / 2, square, square));
        reader.setScaledSize(QSize(side, side));
    });
    return image.isNull() ? image : image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

void fetch(QNetworkAccessManager& network, QNetworkRequest request, const Limits& limits,
           Decoder decode, QObject* context, std::function<void(const QImage&)> done)
{
    request.setTransferTimeout(limits.timeoutMs);
    QNetworkReply* reply = network.get(request);
    const qint64 maxBytes = limits.maxBytes;
    // The network thread stops reading once one byte past the cap waits here,
    // however long the main thread takes to notice.
    reply->setReadBufferSize(maxBytes + 1);
    auto abandoned = std::make_shared<bool>(false);
    const auto abandon = [reply, abandoned] {
        *abandoned = true;
        reply->abort();
    };
    // A body past the cap is dropped as soon as it shows: by its announced
    // length, or by what has arrived so far.
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, maxBytes, abandon] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > maxBytes)
            abandon();
    });
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
                     [maxBytes, abandon](qint64 received, qint64) {
                         if (received > maxBytes)
                             abandon();
                     });
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply, maxBytes, abandon] {
        if (reply->bytesAvailable() > maxBytes)
            abandon();
    });
    QObject::connect(context, &QObject::destroyed, reply, &QNetworkReply::abort);

    QPointer<QObject> guard(context);
    QObject::connect(reply, &QNetworkReply::finished, reply,
                     [reply, maxBytes, abandoned, guard, decode = std::move(decode),
                      done = std::move(done)] {
                         reply->deleteLater();
                         if (!guard)
                             return;
                         QByteArray bytes;
                         if (!*abandoned && answered(*reply))
                             bytes = reply->read(maxBytes + 1);
                         if (bytes.isEmpty() || bytes.size() > maxBytes) {
                             done(QImage());
                             return;
                         }
                         auto* watcher = new QFutureWatcher<QImage>(guard);
                         QObject::connect(watcher, &QFutureWatcherBase::finished, watcher, [watcher, done] {
                             watcher->deleteLater();
                             done(watcher->result());
                         });
                         watcher->setFuture(QtConcurrent::run(decode, bytes));
                     });
}

} // namespace ImageLoad
