#pragma once

#include "player/command.h"
#include "player/skin.h"
#include "player/sourcekind.h"
#include "player/track.h"

#include <QColor>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <functional>
#include <optional>

class LibraryModel;
class QNetworkAccessManager;

// The one observable player state. Sources write it, views read it and act
// only through its operations and callbacks.
class PlayerModel final : public QObject {
    Q_OBJECT
public:
    struct Display {
        QString title;
        QString subtitle;
        bool operator==(const Display&) const = default;
    };

    static QColor defaultTint();
    // The side, in pixels, to which a cover is decoded: the largest a view
    // draws it (the glass card's 272-point cover at the largest card scale,
    // 1.4) at the highest pixel density of the screens, and never below 2×.
    static int coverPixels();
    // What a cover download may take.
    static constexpr qint64 coverMaxBytes = 20 * 1024 * 1024;
    static constexpr int coverTimeoutMs = 60'000;

    PlayerModel();
    ~PlayerModel() override;

    // Published state; every write is announced, changed or not.
    const Track& track() const { return m_track; }
    const QImage& art() const { return m_art; }
    const QImage& backdrop() const { return m_backdrop; }
    const QColor& tint() const { return m_tint; }
    bool pageReady() const { return m_pageReady; }
    Skin skin() const { return m_skin; }
    int finishIndex() const { return m_finishIndex; }
    const std::optional<Notice>& notice() const { return m_notice; }
    SourceKind source() const { return m_source; }
    std::optional<double> scrubTime() const { return m_scrubTime; }

    void setTrack(const Track& track);
    void setPageReady(bool ready);
    void setSkinValue(Skin skin);
    void setFinishIndex(int index);
    void setNotice(const std::optional<Notice>& notice);
    void setSource(SourceKind source);
    // A cover with its look made elsewhere (the renderers derive it once for many models).
    void setArt(const QImage& art);
    void setBackdrop(const QImage& backdrop);
    void setTint(const QColor& tint);
    // Scrubs go through the operations below; renderers stage a preview time directly.
    void setScrubTime(std::optional<double> time);

    // Plain state.
    bool staticRender = false;
    QString artKey;
    bool resumeAfterScrub = false;
    LibraryModel& lib() const { return *m_lib; }

    std::function<void(SourceKind)> onSwitchSource = [](SourceKind) {};
    std::function<void(const Command&)> onCommand = [](const Command&) {};
    std::function<void()> onOpenLibrary = [] {};
    std::function<void()> onToggleList = [] {};

    // Derived.
    Finish finish() const;
    QColor tabTint() const;
    Display display() const;
    bool needLogin() const;
    double shownTime() const;
    bool canScrub() const;

    // Operations.
    void send(const Command& command);
    void beginScrub();
    void scrub(double by);
    void endScrub();
    void setSkin(Skin skin, int finish);
    void showArt(const QString& url);
    void showArt(const QImage& image, const QString& key);

    // Cover downloads go through this manager; tests hand in their own.
    void setNetwork(QNetworkAccessManager* network);

signals:
    void trackChanged();
    void artChanged();
    void backdropChanged();
    void tintChanged();
    void pageReadyChanged();
    void skinChanged();
    void finishIndexChanged();
    void noticeChanged();
    void sourceChanged();
    void scrubTimeChanged();

private:
    void clearCover();
    QNetworkAccessManager& network();

    Track m_track;
    QImage m_art;
    QImage m_backdrop;
    QColor m_tint;
    bool m_pageReady = false;
    Skin m_skin;
    int m_finishIndex;
    std::optional<Notice> m_notice;
    SourceKind m_source;
    std::optional<double> m_scrubTime;
    LibraryModel* m_lib;
    QPointer<QNetworkAccessManager> m_network;
};
