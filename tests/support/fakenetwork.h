#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>

// A network that never leaves the process: each request gets a reply the test
// finishes when it chooses, with the bytes it chooses.
class FakeReply final : public QNetworkReply {
    Q_OBJECT
public:
    FakeReply(const QNetworkRequest& request, QNetworkAccessManager::Operation op, QObject* parent);

    // Delivers the body (or a transport error) and finishes the reply.
    void respond(const QByteArray& body, int status = 200);
    void fail();

    void abort() override;
    qint64 bytesAvailable() const override;
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* data, qint64 maxSize) override;

private:
    QByteArray m_body;
    qint64 m_offset = 0;
};

class FakeNetwork final : public QNetworkAccessManager {
    Q_OBJECT
public:
    using QNetworkAccessManager::QNetworkAccessManager;

    QList<QPointer<FakeReply>> replies;
    QList<QUrl> urls() const;

protected:
    QNetworkReply* createRequest(Operation op, const QNetworkRequest& request,
                                 QIODevice* outgoingData) override;
};
