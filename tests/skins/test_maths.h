/*
 * Declares Qt Test cases for time text, angles, spin steps, gradients and drag tracking.
 */
#pragma once

#include <QObject>

class MathsTest : public QObject {
    Q_OBJECT
private slots:
    void twoDigitsTable_data();
    void twoDigitsTable();
    void angleDeltaTable_data();
    void angleDeltaTable();
    void spinStateSteps();
    void angularGradientRunsClockwise();
    void dragTracker();
};
