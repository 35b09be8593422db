#pragma once

#include "motiontiming.h"

#include <QList>
#include <QString>
#include <functional>

// One animation of the table and how a user starts it: steps one after another. The frames
// counted run from the first measured step to the row's end; the animation's run is timed from
// the last measured step to the last frame it drew.
struct AnimRow {
    struct Step {
        double after; // seconds after the step before it was done
        bool measured;
        // False while what it acts on is not there yet (a menu still opening): tried again soon.
        std::function<bool()> act;
    };
    QString name;
    QList<Step> steps;
    double tail = 1.2; // seconds the row watches after its last step
    // The motion's timing from the last measured step, asked just before it; none for a drag,
    // which runs as long as the hand moves.
    std::function<MotionTiming::Span()> motionTiming;
    // Counts the steady frames too: the row is playback with nothing else moving.
    bool steady = false;
    // Untimed: puts back what the row changed, before the pause between rows.
    std::function<void()> after;
    // Leaves the stage in the state later rows need (the drawer open, the panel shown, a skin):
    // kept when only some rows are asked for.
    bool setsStage = false;
    // Seconds between the pictures the row's own motion asks for, where that is slower than the
    // display's (the equaliser redraws 24 times a second): its gaps are judged against that pace.
    double pace = 0;
};
