/*
 * Declares the Qt Test slots for the page scripts; Qt Test calls a slot ending in _data just
 * before its namesake to fill the table of rows.
 */
#pragma once

#include <QObject>

// The page scripts against the fixture pages, and the command call form.
class ScriptTests : public QObject {
    Q_OBJECT
private slots:
    // Not run as a test itself: numberText() runs once per row added here.
    void numberText_data();
    void numberText();
    void commandCallIsFixedText();
    void youtubeStateFromMetadata();
    void youtubeStateFromPlayerBar();
    void youtubeCommands_data();
    void youtubeCommands();
    void youtubeCommandsWithoutPage();
    void hookRunsOncePerDocument();
    void spotifyState();
    void spotifyCommands_data();
    void spotifyCommands();
    void yandexStateAndCommands();
    void regionBlock_data();
    void regionBlock();
    void asyncCalls();
    void asyncCallFailures_data();
    void asyncCallFailures();
};
