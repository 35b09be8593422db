/*
 * Declares a QObject whose private slots Qt Test finds through the meta-object and runs as test
 * functions, in the order they are declared. The class has no data members and no init or cleanup
 * slots, so no fixture is rebuilt between tests: each test has to set up what it needs itself.
 */
#pragma once

#include <QObject>

class ControlsTest : public QObject {
    Q_OBJECT
private slots:
    /* Qt Test pairs this with its test by name alone, the suffix _data being the link. It fills
       the table first, then the test runs once per row: three rows, three runs. Rename both
       together, or the test loses its rows. */
    void scrubberDragPreviewsThenSeeksOnce_data();
    void scrubberDragPreviewsThenSeeksOnce();
    /* Without a _data partner, the test runs once. */
    void scrubberWithoutLengthOrDisabledIgnoresDrags();
    void scrubberHoverIsTheBarOnly();
    void symbolChangeIsAReplacement();
    void scrubberLabels_data();
    void scrubberLabels();
    void slimReportsEveryMoveClamped();
    void marqueeOffset_data();
    void marqueeOffset();
    void marqueeScrollsOnlyWhenRunningAndTooWide();
    void marqueeRestartsOnTextOrRunning();
    void marqueeScrollsAsSharpAsItRests();
    void equalizerStillHeights();
    void pressStyleShrinksAndSpringsBack();
    void springKeepsItsTimeOnSlowFrames();
    void springRestsOutOfSight_data();
    void springRestsOutOfSight();
    void pressCancelledSpringsBackWithoutAction_data();
    void pressCancelledSpringsBackWithoutAction();
    void glyphsExistForEveryName();
    void blurIsEvenAcrossBands_data();
    void blurIsEvenAcrossBands();
    void blurMatchesPlainBoxPasses_data();
    void blurMatchesPlainBoxPasses();
    void picturesInPreparedMemoryStartClear();
    void shadowFadesWithoutBlurringAgain_data();
    void shadowFadesWithoutBlurringAgain();
    void shadowIsTheWholeShapeBlurred_data();
    void shadowIsTheWholeShapeBlurred();
    void layerMatchesDirectDrawing_data();
    void layerMatchesDirectDrawing();
    void layerRedrawsOnlyForANewKeyOrScale();
    void layerDrawnAnewReusesOnlyItsOwnMemory();
    void keptLayerServesFreshCaches_data();
    void keptLayerServesFreshCaches();
    void mixedPicturesMatchPaintedOnes_data();
    void mixedPicturesMatchPaintedOnes();
    void layerHoleLeavesOutWholePixelsOnly();
    void layerCopyKeepsToTheRepaintedPlaces_data();
    void layerCopyKeepsToTheRepaintedPlaces();
    void bigScaledCopyDrawsAsOnePainter_data();
    void bigScaledCopyDrawsAsOnePainter();
    void fontWidthsRise_data();
    void fontWidthsRise();
    void fontDrawsTheFaceAskedFor_data();
    void fontDrawsTheFaceAskedFor();
    void tabularDigitsKeepTheirPlace();
    /* Being looked up by name, it need not stand before its test. */
    void tabularTimeMeasuresAsItDraws_data();
    void tabularTimeMeasuresAsItDraws();
};
