/*
 * Declares the test classes for the library panel, whose private slots Qt Test calls one by one. A
 * slot ending in _data fills a table, and its namesake then runs once for each row.
 */
#pragma once

#include "panelfixture.h"

#include <QtTest>

class TestContentRules : public QObject {
    Q_OBJECT
private slots:
    void choose_data();
    void choose();
    void footer_data();
    void footer();
    void playlist_data();
    void playlist();
    void playlistMarksThePlayersTrack();
};

/* Runs on real timers and animations, so several of these tests take seconds. */
class TestLibraryController : public QObject {
    Q_OBJECT
private slots:
    void placement_data();
    void placement();
    void showRefreshesOnceAndStartsTheTimer();
    void timerAsksOnlyOnTheQueueTab();
    void hideStopsTheTimerAndOrdersOut();
    void playingRowSleepsOnceHidden();
    void showAgainWithinTheDelayKeepsThePanel();
    void showWhileShownOnlyMoves();
    void firstPictureIsDrawnBeforeTheFirstOpen();
};

class TestLibraryView : public QObject {
    Q_OBJECT
private slots:
    void tabClicksAskForTheTab();
    void playlistsTabAgainClosesThePlaylist();
    void rowClickPlaysOrOpensByTab_data();
    void rowClickPlaysOrOpensByTab();
    void hintButtonsAct();
    void footerOpensTheSite();
    void searchFieldSubmitsAndClears();
    void searchFieldShowsOnlyOnASupportedSearchTab();
    void playlistDetailActs();
    void queueOpensAtThePlayingRow_data();
    void queueOpensAtThePlayingRow();
    void refreshKeepsTheScroll();
    void stillPicturesShowTheFirstRows();
    void rowMarksAndHighlight();
    void thousandRowsMakeAScreenfulOfViews();
    void scrollDrawsOnlyTheRowsComingIntoView_data();
    void scrollDrawsOnlyTheRowsComingIntoView();
    void tabSlideLaysOutTheLabelsOnce();
    void presenceDrawsEachPictureOnce_data();
    void presenceDrawsEachPictureOnce();
};

class TestThumbnails : public QObject {
    Q_OBJECT
private slots:
    void onlyHttpsLoads_data();
    void onlyHttpsLoads();
    void loadsOnceAndCaches();
    void lateReplyNeverLandsInAReusedRow();
    void failedLoadShowsTheBareTile();
    void hostilePicturesStayBounded_data();
    void hostilePicturesStayBounded();
};

class TestPanelRenders : public QObject {
    Q_OBJECT
private slots:
    /* Saves pictures for looking at and asserts only that each image exists. States follow one
       another on a shared fixture, so a flag has to be cleared before the next picture. */
    void renderEveryState();
    void panelWindowHostsTheCard();
    /* Closing makes one picture and opening reuses it; rows changed while hidden cost a second,
       and rows arriving during the opening a third. */
    void panelWindowMovesOnePicture_data();
    void panelWindowMovesOnePicture();
    /* Scrolls by three rows, repaints only the exposed area and expects the same pixels as a full
       render. */
    void scrollRepaintMatchesTheWhole();
    void footerDividerShows();
    void footerTextIsElevenAndAHalf();
};
