/*
 * Runs a local HTTPS fixture server as a child process and steers the web engine to it. start()
 * works in a fixed order: the certificate must exist before the server is launched with it, and
 * the port must be read from the server's output before it can go into the Chromium switches.
 * Certificate, key and web storage share one temporary directory that lives as long as this
 * object. routeQtNetwork() depends on the port and certificate that start() leaves behind.
 */
#include "fixtureserver.h"

#include <QDir>
#include <QNetworkProxy>
#include <QSslCertificate>
#include <QSslConfiguration>

FixtureServer::~FixtureServer()
{
    // This runs before the members are destroyed, so the child gets up to five seconds to end
    // before its directory is removed.
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

QString FixtureServer::sharedRoot() { return QStringLiteral(WF_FIXTURES_DIR "/hosts"); }

bool FixtureServer::makeCertificate(const QStringList& roots)
{
    // Every fixture host is named in the certificate, so Qt's own network
    // layer can trust it as well as the web engine (which is told to).
    QStringList names;
    for (const QString& root : roots) {
        // Each directory directly under a root is named after its host, so music.youtube.com
        // becomes DNS:music.youtube.com.
        for (const QString& host : QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            names << QStringLiteral("DNS:") + host;
    }
    // An extra root may overlay a host that the shared root also has.
    names.removeDuplicates();
    QProcess openssl;
    // The certificate signs itself and is marked as a CA, so adding it to the trusted CAs is
    // enough for Qt. The key is left unencrypted, so no passphrase is asked for.
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                   QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-days"),
                   QStringLiteral("2"), QStringLiteral("-subj"), QStringLiteral("/CN=wrenfold fixtures"),
                   QStringLiteral("-addext"), QStringLiteral("basicConstraints=critical,CA:TRUE"),
                   QStringLiteral("-addext"), QStringLiteral("subjectAltName=") + names.join(QLatin1Char(',')),
                   QStringLiteral("-keyout"), m_dir.filePath(QStringLiteral("key.pem")),
                   QStringLiteral("-out"), m_dir.filePath(QStringLiteral("cert.pem"))});
    return openssl.waitForFinished(60000) && openssl.exitStatus() == QProcess::NormalExit
        && openssl.exitCode() == 0;
}

bool FixtureServer::start(const QStringList& extraRoots)
{
    const QStringList roots = QStringList{sharedRoot()} + extraRoots;
    if (!m_dir.isValid() || !makeCertificate(roots))
        return false;

    QStringList arguments{QStringLiteral(WF_FIXTURES_DIR "/fixtureserver.py")};
    for (const QString& root : roots)
        arguments << QStringLiteral("--root") << root;
    arguments << QStringLiteral("--cert") << m_dir.filePath(QStringLiteral("cert.pem"))
              << QStringLiteral("--key") << m_dir.filePath(QStringLiteral("key.pem"));
    // Errors go straight to the test's own stderr, leaving stdout to carry just the port line.
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(QStringLiteral("python3"), arguments);
    if (!m_process.waitForStarted(30000))
        return false;
    // Output may arrive in pieces, so this waits for a whole line. It gives up after 30 seconds
    // without new output, or when the server exits.
    while (!m_process.canReadLine()) {
        if (!m_process.waitForReadyRead(30000))
            return false;
    }
    const QByteArray line = m_process.readLine().trimmed();
    if (!line.startsWith("PORT "))
        return false;
    // "PORT 40123" gives 40123. Text that is not a valid port number gives 0, which the final
    // return reports as failure.
    m_port = line.mid(5).toUShort();

    // Chromium reaches every HTTPS host through the fixture proxy.
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    // Appended, so switches already set in the environment are kept.
    flags += " --proxy-server=http://127.0.0.1:" + QByteArray::number(m_port)
        + " --ignore-certificate-errors";
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags.trimmed());
    // The persistent web profile keeps its cookies and cache out of the home directory.
    qputenv("XDG_DATA_HOME", m_dir.filePath(QStringLiteral("data")).toLocal8Bit());
    qputenv("XDG_CACHE_HOME", m_dir.filePath(QStringLiteral("cache")).toLocal8Bit());
    return m_port != 0;
}

void FixtureServer::routeQtNetwork()
{
    // Call this after start(), since before it the port is 0 and no certificate exists. Both
    // settings apply to the whole process.
    QNetworkProxy::setApplicationProxy(
        QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), m_port));
    QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
    ssl.addCaCertificates(m_dir.filePath(QStringLiteral("cert.pem")));
    QSslConfiguration::setDefaultConfiguration(ssl);
}
