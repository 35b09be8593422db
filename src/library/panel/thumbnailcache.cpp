/*
 * Hands out tile-sized images by address without blocking. image() returns a cached picture, or a
 * null one while it starts a download whose result goes to finish(), which stores it and emits
 * loaded. Addresses in progress and addresses that failed are remembered, so neither is requested
 * again.
 */
#include "library/panel/thumbnailcache.h"

#include "player/imageload.h"

#include <QNetworkAccessManager>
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
    // Created on first use unless setNetwork() supplied one; this one is owned by the cache.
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
    // Rows with the same address share one download. An image evicted from the cache is in neither
    // set, so it is fetched again.
    if (!loadable(url) || m_pending.contains(url) || m_failed.contains(url))
        return {};
    m_pending.insert(url);
    QNetworkRequest request{QUrl(url)};
    // A redirect may not leave HTTPS.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    ImageLoad::fetch(
        network(), request, {maxBytes, timeoutMs},
        [](const QByteArray& bytes) { return ImageLoad::tile(bytes, side); }, this,
        [this, url](const QImage& image) { finish(url, image); });
    return {};
}

void ThumbnailCache::finish(const QString& url, const QImage& image)
{
    m_pending.remove(url);
    if (image.isNull()) {
        // A failed address shows the bare tile and is not asked for again.
        m_failed.insert(url);
        return;
    }
    // Already cropped and scaled to the tile, so painting only copies.
    m_images.insert(url, new QImage(image));
    // Comes after the insert, so a listener that calls image() at once finds the picture.
    emit loaded(url);
}
