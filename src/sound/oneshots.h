#pragma once

#include <vector>

// The one-shot sounds rendered once per process, each sample within -1 … 1.
struct OneShots {
    std::vector<float> tick;  // 60 ms
    std::vector<float> soft;  // 30 ms, quieter
    std::vector<float> clunk; // 140 ms

    static OneShots render();
};
