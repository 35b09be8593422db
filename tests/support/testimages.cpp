/*
 * Makes image data for tests. solid() and png() go through Qt's own painting and encoding, while
 * blankPng() assembles the file by hand from chunks, so no QImage is needed even for huge
 * dimensions.
 */
#include "testimages.h"

#include <QBuffer>
#include <QtEndian>

#include <array>

namespace TestImages {

QImage solid(QSize size, const QColor& colour)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    return image;
}

QByteArray png(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

namespace {

quint32 crc32(const QByteArray& bytes)
{
    // Built once, on first use: each entry is the result of running one byte value through eight
    // shift steps, so the loop below handles a byte per lookup.
    static const std::array<quint32, 256> table = [] {
        std::array<quint32, 256> t{};
        for (quint32 n = 0; n < 256; ++n) {
            quint32 c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    quint32 c = 0xffffffffu;
    for (const char byte : bytes)
        c = table[(c ^ quint8(byte)) & 0xff] ^ (c >> 8);
    return c ^ 0xffffffffu;
}

QByteArray bigEndian(quint32 value)
{
    QByteArray bytes(4, '\0');
    qToBigEndian(value, bytes.data());
    return bytes;
}

QByteArray chunk(const char* type, const QByteArray& data)
{
    // The checksum covers type and data, but the length counts the data alone; IEND therefore has
    // length 0 and still carries a checksum.
    const QByteArray body = QByteArray(type) + data;
    return bigEndian(quint32(data.size())) + body + bigEndian(crc32(body));
}

} // namespace

QByteArray blankPng(QSize size)
{
    // Greyscale, one bit deep: each row is a filter byte and the packed bits.
    QByteArray header = bigEndian(quint32(size.width())) + bigEndian(quint32(size.height()));
    // The explicit length is needed because the literal contains zero bytes.
    header += QByteArray("\x01\x00\x00\x00\x00", 5);
    // Bits round up to whole bytes: a width of 10 takes 2 bytes plus the filter byte, 3 in total.
    // Widening to qsizetype first keeps the sum from overflowing int.
    const qsizetype row = 1 + (qsizetype(size.width()) + 7) / 8;
    // qCompress puts the length in front of a plain zlib stream.
    const QByteArray pixels = qCompress(QByteArray(row * size.height(), '\0'), 9).mid(4);
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IDAT", pixels)
        + chunk("IEND", {});
}

} // namespace TestImages
