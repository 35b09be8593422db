#pragma once

// The live voices; the raw values are stable because gestures record them.
enum class Voice { none = 0, scratch = 1, tape = 2 };

// Any integer that names no voice gives none.
Voice voiceFromRaw(int raw);
