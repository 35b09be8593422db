/*
 * Declares Qt Test cases for seeking, turning, volume and drawing. Qt Test calls the private slots
 * as test functions in the order declared here; a slot ending in _data fills the table for its
 * namesake.
 */
#pragma once

#include <QObject>

class DiscTest final : public QObject {
    Q_OBJECT
private slots:
    void rendersEveryFinish();
    void rendersPausedAndMidScratch();
    void turnedPictureMatchesThePainter_data();
    void turnedPictureMatchesThePainter();
    void pressAndReleaseSeeksInPlace();
    void scratchSeeksTenSecondsPerTurn_data();
    void scratchSeeksTenSecondsPerTurn();
    void scratchWithoutScrubbingStillTurns();
    void scratchSpeedFollowsTheHand();
    void discTurnsWhilePlayingAndRunning();
    void controls();
    void volumeRoller_data();
    void volumeRoller();
    void volumeRollerTurnsOnlyWhereItShows_data();
    void volumeRollerTurnsOnlyWhereItShows();
    void metre_data();
    void metre();
    void scratchFramesDrawTheDisplayPerSecond();
};
