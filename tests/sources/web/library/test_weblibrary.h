/*
 * Declares three QtTest classes whose private slots are the test cases. QtTest finds the slots by
 * name at run time, so a slot ending in _data must keep the exact name of its test before that
 * suffix, or the test runs without its table.
 */
#pragma once

#include <QObject>

/* Each test builds its own fixture, so the slots do not depend on the order in which they run. */
class TestWebLibrary : public QObject {
    Q_OBJECT
private slots:
    void tabsPerKind_data();
    void tabsPerKind();
    void youtubeQueueKeepsRowsOnNonTextAndSkipsEqualWrites();
    void spotifyQueueCurrentFollowsPublishedTitle();
    void spotifyQueueFailureEmptiesIt();
    void playlistsStartWithOneLikedEntry_data();
    void playlistsStartWithOneLikedEntry();
    void openPlaylistDropsStaleReplies();
    void openPlaylistBackBeforeReplyLeavesListAlone();
    void openPlaylistOutcomes_data();
    void openPlaylistOutcomes();
    void unsafeKeysReachNoScriptOrAddress_data();
    void unsafeKeysReachNoScriptOrAddress();
    void spotifyPaths_data();
    void spotifyPaths();
    void spotifySearchPath_data();
    void spotifySearchPath();
    void youtubeSearchPutsSongsFirstAndPassesQueryAsArgument();
    void searchFailures_data();
    void searchFailures();
    void blankQueryDoesNothing();
    void playAddresses_data();
    void playAddresses();
    void spotifyPlayArguments_data();
    void spotifyPlayArguments();
    void queueClickRefreshesAfterSixTenths();
    void spotifyPlayRefreshesOnlyOnShownQueueTab_data();
    void spotifyPlayRefreshesOnlyOnShownQueueTab();
    void delayedRefreshEndsWithThePage();
};

/* Covers Yandex search from the request address to the parsed rows; its replies come from a
   network object, not from the page. */
class TestYandexSearch : public QObject {
    Q_OBJECT
private slots:
    void tracks_data();
    void tracks();
    void requestAddress_data();
    void requestAddress();
    void replies_data();
    void replies();
};

class TestLibraryScripts : public QObject {
    Q_OBJECT
private slots:
    /* QtTest calls this slot once before the other tests of the class, and skips those tests if it
       fails. */
    void initTestCase();
    void youtubeQueueRows();
    void youtubeQueueStopsAtThreeHundred();
    void youtubeQueueClick_data();
    void youtubeQueueClick();
    void youtubePlaylistRows();
    void youtubeInterfaceRequest_data();
    void youtubeInterfaceRequest();
    void youtubeInterfaceNeedsContext();
    void youtubeSearchRows();
    void youtubeBrowseFollowsSixContinuations();
    void spotifyListScrollsAndCollects();
    void spotifyPlaylistsFromSidebarOnly();
    void spotifyPlay_data();
    void spotifyPlay();
    void operationsEndToEnd();
};
