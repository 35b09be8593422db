/*
 * Declares the drawer's motion checks as private slots, which Qt Test runs by itself; a slot
 * ending in _data supplies the rows for its namesake.
 */
#pragma once

#include <QObject>

class MotionTest : public QObject {
    Q_OBJECT
private slots:
    void rescalingLastsWhileAMotionRuns();
    void layerStretchesWhileRescalingAndSharpensAtRest();
    void shadowStretchesWhileRescaling();
    void settleRepaintsOnlyScenesWithStretchedPictures();
    void fullShadowCacheDropsTheLeastRecent();
    void coverStartsWithoutFading();
    void animationsDrawEachPictureOnce_data();
    void animationsDrawEachPictureOnce();
    void movingCoverKeepsItsEdgeSmooth_data();
    void movingCoverKeepsItsEdgeSmooth();
};
