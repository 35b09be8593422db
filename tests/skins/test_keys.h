/*
 * Declares the Qt Test cases for clickable keys; pressFramesDrawTheKeyOnce runs once for each row
 * its _data slot adds.
 */
#pragma once

#include <QObject>

class KeysTest : public QObject {
    Q_OBJECT
private slots:
    void soundBeforeActionReleaseOutsideNothing();
    void soundsOffActionsStillRun();
    void latchedPianoKeyStaysDown();
    void candyWellKeyCapIsOpaque();
    void inkDecidesTheLabel();
    void pressedWellKeyLosesBrightness();
    void pressFramesDrawTheKeyOnce_data();
    void pressFramesDrawTheKeyOnce();
    void sheet();
};
