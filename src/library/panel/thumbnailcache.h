#pragma once

#include <QCache>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QSet>

class QNetworkAccessManager;

// Row thumbnails, fetched over HTTPS only and kept decoded. A reply announces
// its address; each row checks that address against the one it shows now, so
// a late reply never lands in a row that has been given another item.
class ThumbnailCache final : public QObject {
    Q_OBJECT
public:
    // Room for a few screens of rows; each image is at most side × side.
    static constexpr int capacity = 400;
    static constexpr int side = 80;
    // What one download may take.
    static constexpr qint64 maxBytes = 4 * 1024 * 1024;
    static constexpr int timeoutMs = 60'000;

    explicit ThumbnailCache(QObject* parent = nullptr);

    // Downloads go through this manager; tests hand in their own.
    void setNetwork(QNetworkAccessManager* network);

    // Whether the address is one we would load at all.
    static bool loadable(const QString& url);
    // The image when it is here; otherwise starts one load and gives a null image.
    QImage image(const QString& url);

signals:
    void loaded(const QString& url);

private:
    QNetworkAccessManager& network();
    void finish(const QString& url, const QImage& image);

    QPointer<QNetworkAccessManager> m_network;
    QCache<QString, QImage> m_images;
    QSet<QString> m_pending;
    QSet<QString> m_failed;
};
