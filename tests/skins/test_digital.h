/*
 * Declares a Qt Test class whose init() slot Qt Test calls before each test function, and again
 * for each row of data.
 */
#pragma once

#include <QObject>

class DigitalTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void wheelTurns_data();
    void wheelTurns();
    void wheelWithNothingToScrub();
    void wheelPausedTrackSeeksOnly();
    void padKeys_data();
    void padKeys();
    void likeShowsAtOnce();
    void screenStates();
    void volumeShown_data();
    void volumeShown();
    void stillPartsFollowTheModel_data();
    void stillPartsFollowTheModel();
    void pictures();
};
