#pragma once

#include "library/model/librarymodel.h"
#include "player/command.h"
#include "player/sourcekind.h"

// What every music source offers the application delegate, the menu and the
// library panel. The library operations are harmless by default.
class MusicSource {
public:
    virtual ~MusicSource() = default;

    virtual SourceKind kind() const = 0;
    // True while the drawer is open; a change while active reschedules the poll.
    virtual bool fastPolling() const = 0;
    virtual void setFastPolling(bool fast) = 0;
    virtual QSet<LibraryModel::Tab> tabs() const = 0;
    virtual bool searchOpensApp() const { return false; }
    virtual void activate() = 0;
    virtual void deactivate() = 0;
    virtual void run(const Command& command) = 0;
    virtual void showWindow() = 0;

    virtual void refreshQueue() {}
    virtual void refreshPlaylists() {}
    virtual void search(const QString& query) { Q_UNUSED(query); }
    virtual void play(LibraryModel::Tab tab, const LibItem& item)
    {
        Q_UNUSED(tab);
        Q_UNUSED(item);
    }
    virtual void openPlaylist(const LibItem& playlist) { Q_UNUSED(playlist); }
    virtual void playTrack(const LibItem& track, const LibItem& playlist)
    {
        Q_UNUSED(track);
        Q_UNUSED(playlist);
    }
};
