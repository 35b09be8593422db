/*
 * Declares a Qt Test class whose private slots run as test functions; computedRingsLookStroked
 * gets its rows from the slot with the _data suffix.
 */
#pragma once

#include <QObject>

class PrimitivesTest : public QObject {
    Q_OBJECT
private slots:
    void brushedHairlinesEvery1_1();
    void spunRingsReachTheFarthestCorner();
    void computedRingsLookStroked_data();
    void computedRingsLookStroked();
    void sameFinishSamePixels();
    void flatBodyStillCastsBothShadows();
    void curvedTextPlacement();
    void deviceScaleCountsPixelDensity();
    void candyBlendKeepsAlphaMoving();
    void softShadowsStretchWhileRescaling();
    void sheet();
};
