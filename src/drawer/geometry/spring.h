#pragma once

// The damped spring that animates the drawer's reveal.
struct Spring {
    double stiffness = 380;
    double damping = 27;

    struct State {
        double x;
        double v;
    };

    // Semi-implicit Euler in sub-steps of at most 1/480 s.
    State step(double x, double v, double target, double dt) const;
    static bool settled(double x, double v, double target);
};
