#pragma once

#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

// Serves tests/fixtures/hosts/<host>/... under the services' real HTTPS
// addresses, so product code keeps its real hosts. Start it before the first
// web page is made: the web engine reads its proxy switches once, at start-up.
//
//   FixtureServer fixtures;
//   QVERIFY(fixtures.start());              // in initTestCase
//   page.load(QUrl("https://music.youtube.com/"));
//
// Extra roots (for pages a test writes itself) overlay the shared ones; each
// holds <host>/<path> files the same way.
class FixtureServer {
public:
    FixtureServer() = default;
    ~FixtureServer();
    FixtureServer(const FixtureServer&) = delete;
    FixtureServer& operator=(const FixtureServer&) = delete;

    // Makes a throw-away certificate, starts the server, points the web
    // engine at it and its storage at a throw-away directory.
    bool start(const QStringList& extraRoots = {});
    // Also routes Qt's own network layer (cover downloads, searches) through
    // the fixtures, trusting the throw-away certificate.
    void routeQtNetwork();

    quint16 port() const { return m_port; }
    static QString sharedRoot();

private:
    bool makeCertificate(const QStringList& roots);

    QTemporaryDir m_dir;
    QProcess m_process;
    quint16 m_port = 0;
};
