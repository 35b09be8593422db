#pragma once

#include "player/musicsource.h"
#include "sources/web/library/weblibrary.h"
#include "sources/web/pagescripting.h"

#include <QDeadlineTimer>
#include <QObject>
#include <QTimer>
#include <optional>

class AsyncCalls;
class PlayerModel;
class PlayerWebPage;
class QWebEnginePage;
class QWebEngineView;
class SignInWindow;

// The source for the services driven through their own web players. One page
// per service, kept for the whole run; its window stays hidden except for
// signing in. State and commands go through page scripts.
class MusicPage final : public QObject, public MusicSource, public PageScripting {
    Q_OBJECT
public:
    using Command = ::Command;

    static constexpr int fastPollMs = 250;
    static constexpr int slowPollMs = 1000;
    static constexpr int repollMs = 150;
    static constexpr int autoplayWindowMs = 15000;
    static const QString userAgent;

    explicit MusicPage(PlayerModel& model, SourceKind kind = SourceKind::youtube);
    ~MusicPage() override;

    // MusicSource.
    SourceKind kind() const override { return m_kind; }
    bool fastPolling() const override { return m_fastPolling; }
    void setFastPolling(bool fast) override;
    QSet<LibraryModel::Tab> tabs() const override;
    void activate() override;
    void deactivate() override;
    void run(const Command& command) override;
    void showWindow() override;
    void refreshQueue() override;
    void refreshPlaylists() override;
    void search(const QString& query) override;
    void play(LibraryModel::Tab tab, const LibItem& item) override;
    void openPlaylist(const LibItem& playlist) override;
    void playTrack(const LibItem& track, const LibItem& playlist) override;

    // PageScripting.
    void evaluate(const QString& script, std::function<void(const QVariant&)> done) override;
    void callAsync(const QString& body, const QVariantMap& arguments,
                   std::function<void(const std::optional<QVariant>&)> done) override;
    void open(const QUrl& url, bool autoplay) override;
    QObject* lifetime() override { return this; }

    // Starts polling without a first poll; the site probe uses it.
    void start();
    void reload();
    // This page's start address.
    QUrl home() const;
    bool isActive() const { return m_active; }
    // The probes forbid the window.
    bool allowWindow = true;

    QWebEnginePage* page() const;
    QWidget* window() const;
    WebLibrary& library() { return m_library; }
    // The page's async calls, for a caller that reports why one failed.
    AsyncCalls& asyncCalls() { return *m_calls; }
    // The repeating state poll; stopped while inactive.
    const QTimer& pollTimer() const { return m_timer; }

private:
    void schedule();
    void poll();
    void applyState(const QString& reply);
    void pageLoaded(bool ok);

    const SourceKind m_kind;
    PlayerModel& m_model;
    QWebEngineView* m_view;
    PlayerWebPage* m_page;
    SignInWindow* m_window;
    AsyncCalls* m_calls;
    WebLibrary m_library;
    QTimer m_timer;
    QString m_artLoading;
    bool m_fastPolling = false;
    bool m_active = false;
    bool m_pendingAutoplay = false;
    std::optional<QDeadlineTimer> m_autoplayUntil;
};
