/*
 * Declares a test class whose private slots Qt Test runs in the order they are declared. A slot
 * ending in _data is no test itself: it fills the table of rows for the slot with the same name
 * without that ending.
 */
#pragma once

#include <QObject>

// MusicPage as a source: polling, commands, autoplay, navigation and window.
class MusicPageTests : public QObject {
    Q_OBJECT
private slots:
    void pollPublishesOnlyChanges();
    void blockedNotice();
    void pollIntervals();
    void deactivatePausesOnlyPlaying_data();
    void deactivatePausesOnlyPlaying();
    void commandNumbers_data();
    void commandNumbers();
    void repollAfterCommand();
    void playWithNothingLoaded();
    void autoplaySkipsAdvertisements();
    void autoplayWindowCloses();
    void isOwn_data();
    void isOwn();
    void navigationPolicy_data();
    void navigationPolicy();
    void openOutside();
    void linksAndPopupsInPage();
    // Window frames are kept in settings that outlast a single test, so these tests set or remove
    // the keys they depend on.
    void signInWindow();
    void storedFrameComesBackOnAScreen_data();
    void storedFrameComesBackOnAScreen();
    void firstWindowOfAKindIsCentred();
    void firstFrameFitsTheScreen_data();
    void firstFrameFitsTheScreen();
    void hookRunsInTheMainFrameOnly();
    void pageComesBackAfterItsRendererDies();
    void pageRequestThatNeverAnswersStops();
};
