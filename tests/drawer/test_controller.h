/*
 * Declares a Qt Test case whose tests are private slots, found through the meta-object and run in
 * declaration order. A slot ending in _data is no test: it fills the table of rows for the slot
 * named without that suffix.
 */
#pragma once

#include <QObject>

/* A test must stay a private slot returning void and taking no arguments; elsewhere it still
   compiles but is silently not run. */
class ControllerTest : public QObject {
    Q_OBJECT
private slots:
    /* Called by name before each test function, and again before each data row. */
    void init();
    void startsClosedWithDefaults();
    void storedSettingsAreClamped_data();
    void storedSettingsAreClamped();
    void setScaleAndEdgeStore();
    void opensOnTheSpringAndReports();
    void toggleWhileOpeningHeadsBack();
    void tickAfterStallIsCapped();
    void listOpensDrawerAndClosingHidesIt();
    void skinChangeKeepsOpenDrawerOpen();
    void screenChangeKeepsTabFraction();
    void outsideClick_data();
    void outsideClick();
    void tabClickToggles();
    void tabSlideOpensByPositionAndSpeed_data();
    void tabSlideOpensByPositionAndSpeed();
    void tabMoveStoresFraction();
    void hoverFollowsGrip();
    void bodyDragSlidesAndResizeClamps();
    void secondDragWhileTrackedIsIgnored_data();
    void secondDragWhileTrackedIsIgnored();
    void pollRepaintsOnlyWhatChanged_data();
    void pollRepaintsOnlyWhatChanged();
    void panelLooksTheSameOverClear_data();
    void panelLooksTheSameOverClear();
    void marqueeFrameRepaintsOnlyTheMarquee();
    void springTicksMoveTheWindowWithoutRepainting_data();
    void springTicksMoveTheWindowWithoutRepainting();
    void resizeDragNeverResizesTheWindow();
    void resizeDragBegunAsTheLastOneSharpens();
    void resizeDragMovesPicturesAndRestsSharp_data();
    void resizeDragMovesPicturesAndRestsSharp();
    void resizeDragWhoseReleaseIsLostEnds_data();
    void resizeDragWhoseReleaseIsLostEnds();
    void resizeDragScalesTheOutline();
    void outlineDrawsTheCardOnlyWhenItsLookChanges();
    void skinCrossFadeOutlinesWithoutDrawing();
    /* Must keep the next slot's exact name plus _data, or that test loses its rows. */
    void tabSpringsScaleTheirPictures_data();
    void tabSpringsScaleTheirPictures();
};
