/*
 * Replaces the network with replies that stay pending until the test calls respond() or fail().
 * createRequest() hands the caller a FakeReply and records it in replies, where the test picks it
 * up; the caller then reads the stored body through the usual QIODevice path.
 */
#include "fakenetwork.h"

#include <QTimer>

#include <algorithm>
#include <cstring>

FakeReply::FakeReply(const QNetworkRequest& request, QNetworkAccessManager::Operation op,
                     QObject* parent)
    : QNetworkReply(parent)
{
    setRequest(request);
    setUrl(request.url());
    setOperation(op);
    open(QIODevice::ReadOnly);
}

void FakeReply::respond(const QByteArray& body, int status)
{
    m_body = body;
    setAttribute(QNetworkRequest::HttpStatusCodeAttribute, status);
    // The body stays readable for error statuses, but errorOccurred is not emitted here, unlike in
    // fail().
    if (status >= 400)
        setError(QNetworkReply::ProtocolInvalidOperationError, QStringLiteral("HTTP %1").arg(status));
    setFinished(true);
    emit metaDataChanged();
    emit readyRead();
    emit finished();
}

void FakeReply::fail()
{
    setError(QNetworkReply::ConnectionRefusedError, QStringLiteral("refused"));
    setFinished(true);
    emit errorOccurred(QNetworkReply::ConnectionRefusedError);
    emit finished();
}

void FakeReply::abort()
{
    // Aborting a finished reply does nothing, so finished() is not emitted a second time.
    if (!isFinished())
        fail();
}

qint64 FakeReply::bytesAvailable() const
{
    return m_body.size() - m_offset + QIODevice::bytesAvailable();
}

qint64 FakeReply::readData(char* data, qint64 maxSize)
{
    const qint64 n = std::min(maxSize, qint64(m_body.size()) - m_offset);
    // For a sequential device 0 means more may come and -1 means the end.
    if (n <= 0)
        return isFinished() ? -1 : 0;
    std::memcpy(data, m_body.constData() + m_offset, size_t(n));
    m_offset += n;
    return n;
}

QList<QUrl> FakeNetwork::urls() const
{
    QList<QUrl> list;
    for (const auto& reply : replies)
        if (reply)
            list.append(reply->url());
    return list;
}

QNetworkReply* FakeNetwork::createRequest(Operation op, const QNetworkRequest& request, QIODevice*)
{
    auto* reply = new FakeReply(request, op, this);
    // The list holds QPointers, so a reply deleted by its receiver turns null and urls() skips it.
    replies.append(reply);
    return reply;
}
