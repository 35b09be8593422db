/*
 * Declares the test classes for the music app source, whose private slots Qt Test calls one by one
 * in the order given here. A slot ending in _data runs before the slot with the same name without
 * that ending and fills its table of rows.
 */
#pragma once

#include <QObject>
#include <QTest>

class TestScriptBridge : public QObject {
    Q_OBJECT
private slots:
    void quoting_data();
    void quoting();
    void quoteAndBackslashAddFour();
    void fields_data();
    void fields();
    void cacheEmptiesBeforeTheSixtySecondEntry();
    void cachedTextCompilesOnce();
    void failedCompileIsNotStored();
    void runErrorDropsTheResult();
    void replyWithoutTextIsNoText();
    void absentHostCompilesNothing();
};

/* Compares script texts as plain strings, with no source or fake app run behind them. */
class TestMusicScripts : public QObject {
    Q_OBJECT
private slots:
    void texts_data();
    void texts();
    void blockForm();
    void hostileQueriesStayInsideTheLiteral_data();
    void hostileQueriesStayInsideTheLiteral();
};

/* Each slot builds its own model and source, so no polling state carries over from one test to the
   next. */
class TestAppScriptPoll : public QObject {
    Q_OBJECT
private slots:
    void absentAppShowsNotInstalledAndSendsNothing();
    void notInstalledSendsNothing();
    void notices_data();
    void notices();
    void shortReplyChangesNothing();
    /* Pairing goes by name within one class, so this does not clash with the fields_data of
       TestScriptBridge. */
    void fields_data();
    void fields();
    void trackRepublishedOnlyOnChange();
    void notANumberIsNotRepublished();
    void hugeArtworkIsDecodedAtTheDrawnSize();
    void coverFetchedOncePerIdentifier();
    void missingCoverClearsIt();
    void likeProbeStopsOnceFound();
    void likeProbeRepeatsWhileNothingFound();
    void clearTrackLeavesAnEmptyTrackAlone();
    void inactiveSourceIgnoresPolls();
    void pollingRates();
    void deactivatePausesOnlyWhilePlaying();
};

/* The tests with a _data slot run once for each row, and each run starts with a new fixture. */
class TestAppScriptCommands : public QObject {
    Q_OBJECT
private slots:
    void commandsReachTheApp_data();
    void commandsReachTheApp();
    void commandPollsAgain();
    void likeWithoutPropertyUsesFavorited();
    void toggleWhileClosedLaunches_data();
    void toggleWhileClosedLaunches();
    void otherCommandsWhileClosedDoNothing();
    void launchWithoutLocationDoesNothing();
    void showWindow();
};

class TestAppScriptLibrary : public QObject {
    Q_OBJECT
private slots:
    void trackLines_data();
    void trackLines();
    void playlistLines();
    void hexID_data();
    void hexID();
    void queueMarksThePlayingTrack();
    void queueEmptyWhenStoppedOrClosed();
    void queueRepublishedOnlyOnChange();
    void playlists();
    void openPlaylist();
    void openPlaylistRefusesBadKeys_data();
    void openPlaylistRefusesBadKeys();
    void openPlaylistWithoutReply();
    void searchFindsTracks();
    void searchIgnoresBlanks();
    void searchWhileClosedKeepsResults();
    void searchWithoutReply();
    void hostileSearch_data();
    void hostileSearch();
    void playRows_data();
    void playRows();
    void playRefusesBadKeys();
    void playTrackInPlaylist();
};
