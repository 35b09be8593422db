#pragma once

// How long an animation is meant to run, in seconds, worked out here from its motion's parameters
// rather than taken from the code under test.
namespace MotionTiming {
// When an animation ends: a span, since a spring's tail has no one instant.
struct Span {
    double from;
    double to;
};
// A spring of the given response and damping fraction, from rest: from the time it stays within
// 1 % of its move to the time it stays within 0.1 %, or, if later, the time it comes to rest as
// springs do, once what is left of the move counting its speed is within 0.3 %.
Span spring(double response, double dampingFraction);
// The time a spring of the given response and damping fraction, from rest, first reaches its
// target: where a fade-out on it ends, its opacity held at 0 from there on.
double firstReach(double response, double dampingFraction);
// The drawer's own spring (stiffness 380, damping 27) on its 1/120 s ticks, from reveal to target
// at rest: the time of the last tick that moves the window, which stands on whole points and
// never beyond 0 or the travel's overshoot.
double drawerSpring(double reveal, double target, double travel);
}
