/*
 * Declares a Qt Test class whose private slots are the test cases; Qt Test finds them through the
 * meta-object and runs them in the order they are declared.
 */
#pragma once

#include <QObject>

class DeviceCardTest final : public QObject {
    Q_OBJECT
private slots:
    /* A slot ending in _data fills the table of rows for the slot of the same name, which then
       runs once for each row. */
    void menuMarks_data();
    void menuMarks();
    void menuActsThroughTheModel();
    void menuPickCrossFades();
    void otherChangesSwapAtOnce();
    void repickMidFadeFadesOnFromThere();
    void plainChangeMidFadeEndsIt();
    void rendersTheGlassCard();
    void overClearLooksTheSame_data();
    void overClearLooksTheSame();
    void crossFadeDrawsEachPictureOnce_data();
    void crossFadeDrawsEachPictureOnce();
    void incomingPictureDrawnAheadIsWhole_data();
    void incomingPictureDrawnAheadIsWhole();
    void incomingPictureGrowsWithItsView();
    void incomingViewMovesOnceItRests();
    void freshViewFindsItsBodyDrawn_data();
    void freshViewFindsItsBodyDrawn();
    void firstChangeFollowsItsSpring_data();
    void firstChangeFollowsItsSpring();
    void skinsAheadDrawOffTheMainThread_data();
    void skinsAheadDrawOffTheMainThread();
    void skinsDrawnAheadAgainAfterAFade();
};
