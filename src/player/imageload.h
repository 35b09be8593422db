#pragma once

#include <QImage>
#include <functional>

class QByteArray;
class QNetworkAccessManager;
class QNetworkRequest;
class QObject;

// Pictures from outside (covers, row thumbnails, the Music app's artwork) are
// decoded at the size they are drawn, whatever size their header claims, and
// downloaded with a cap on the body and a time-out.
namespace ImageLoad {

// Larger than any real picture: refused from the header, before a pixel is decoded.
inline constexpr int maxSide = 16384;
inline constexpr qint64 maxPixels = 40'000'000;

// The whole picture, shrunk (never enlarged) so that its shorter side is at
// most `side` and its longer side at most 4 × `side`. Null when the bytes are
// no picture or claim an absurd size.
QImage fitted(const QByteArray& bytes, int side);
// The picture's centred square, cropped first and then scaled to side × side
// (premultiplied ARGB32). Null as above.
QImage tile(const QByteArray& bytes, int side);

struct Limits {
    qint64 maxBytes;
    int timeoutMs = 60'000; // without any progress
};

using Decoder = std::function<QImage(const QByteArray&)>;

// Downloads a picture and decodes it on a worker thread. `done` runs on the
// main thread with the picture, or with a null image when no data came (a
// transport failure, a body over the cap, no progress within the time-out) or
// the data is not a picture. An HTTP error status whose body is a picture
// still gives the picture. Nothing runs once `context` is gone.
void fetch(QNetworkAccessManager& network, QNetworkRequest request, const Limits& limits,
           Decoder decode, QObject* context, std::function<void(const QImage&)> done);

} // namespace ImageLoad
