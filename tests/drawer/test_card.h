/*
 * Qt Test runs these private slots as tests; a slot ending in _data supplies rows, and its
 * namesake runs once per row.
 */
#pragma once

#include <QObject>

class CardTest : public QObject {
    Q_OBJECT
private slots:
    void rendersEveryState_data();
    void rendersEveryState();
    void resizeGripTurnsWithTheEdge_data();
    void resizeGripTurnsWithTheEdge();
    void pausedLookShrinksTheCover();
    void tintFollowsTheCover();
    void controlsFollowTheTrack();
    void signInKeyOpensTheWindowOnly();
    void volumeDragStreamsCommands();
};
