/*
 * Declares the geometry tests as private slots, which Qt Test finds and runs by name; a slot with
 * the suffix _data feeds its namesake, so rename both together.
 */
#pragma once

#include <QObject>

class GeometryTest : public QObject {
    Q_OBJECT
private slots:
    void sizes_data();
    void sizes();
    void cardFollowsTabWithinScreen_data();
    void cardFollowsTabWithinScreen();
    void lowScreensCentre();
    void windowFrame_data();
    void windowFrame();
    void contentAndRects_data();
    void contentAndRects();
    void rubber_data();
    void rubber();
    void springSteps();
    void settledIsStrict_data();
    void settledIsStrict();
    void scaledRoundsHalvesUp_data();
    void scaledRoundsHalvesUp();
    void edgeRawValues();
    void screenSpaceFlips();
};
