/*
 * Declares a Qt Test class whose private slots run as tests, in the order declared.
 */
#pragma once

#include <QObject>

class CassetteTest final : public QObject {
    Q_OBJECT
private slots:
    void rendersEveryFinish();
    /* Qt Test pairs this by its _data suffix with tapePacks, which runs once per row added here;
       renaming one alone breaks the pair. */
    void tapePacks_data();
    void tapePacks();
    void winding_data();
    void winding();
    void clickTogglesTheList();
    void windingWithoutScrubbingStillTurns();
    void transportKeys_data();
    void transportKeys();
    void keysAnswerOnlyWhereTheyShow_data();
    void keysAnswerOnlyWhereTheyShow();
    void thumbWheel();
    void counter_data();
    void counter();
    void reelsTurnWhilePlaying();
    void framesDrawOnlyWhatMoves();
};
