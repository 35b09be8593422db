#include "library/panel/thumbnailcache.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

ThumbnailCache::ThumbnailCache(QObject* parent)
    : QObject(parent)
    , m_images(capacity)
{
}

void ThumbnailCache::setNetwork(QNetworkAccessManager* network)
{
    m_network = network;
}

QNetworkAccessManager& ThumbnailCache::network()
{
    if (!m_network)
        m_network = new QNetworkAccessManager(this);
    return *m_network;
}

bool ThumbnailCache::loadable(const QString& url)
{
    const QUrl address(url, QUrl::StrictMode);
    return address.isValid() && address.scheme() == QLatin1String("https") && !address.host().isEmpty();
}

QImage ThumbnailCache::image(const QString& url)
{
    if (const QImage* cached = m_images.object(url))
        return *cached;
    if (!loadable(url) || m_pending.contains(url) || m_failed.contains(url))
        return {};
    m_pending.insert(url);
    QNetworkRequest request{QUrl(url)};
    // A redirect may not leave HTTPS.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply* reply = network().get(request);
    connect(reply, &QNetworkReply::finished, this, [this, reply, url] {
        reply->deleteLater();
        const bool ok = reply->error() == QNetworkReply::NoError;
        finish(url, ok ? reply->readAll() : QByteArray(), ok);
    });
    return {};
}

void ThumbnailCache::finish(const QString& url, const QByteArray& bytes, bool ok)
{
    m_pending.remove(url);
    QImage decoded = ok ? QImage::fromData(bytes) : QImage();
    if (decoded.isNull()) {
        // A failed address shows the bare tile and is not asked for again.
        m_failed.insert(url);
        return;
    }
    // Filled and cropped to the square tile once, so painting only copies.
    decoded = decoded.scaled(side, side, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    const QRect square((decoded.width() - side) / 2, (decoded.height() - side) / 2, side, side);
    m_images.insert(url, new QImage(decoded.copy(square).convertToFormat(QImage::Format_ARGB32_Premultiplied)));
    emit loaded(url);
}
