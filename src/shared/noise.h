#pragma once

// A deterministic pseudo-random value in [0, 1) for an integer; the sound
// recipes and the material textures share it, so it must stay bit-stable.
double hash01(long long i);
