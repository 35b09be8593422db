#pragma once

// A player command on its way from a view to the active source.
// The web source names it MusicPage::Command.
struct Command {
    enum class Kind { seek, volume, toggle, next, previous, like };

    Kind kind;
    double value = 0; // seconds for seek, 0–100 for volume, unused otherwise

    static Command seek(double seconds) { return {Kind::seek, seconds}; }
    static Command volume(double level) { return {Kind::volume, level}; }
    static Command toggle() { return {Kind::toggle}; }
    static Command next() { return {Kind::next}; }
    static Command previous() { return {Kind::previous}; }
    static Command like() { return {Kind::like}; }

    bool hasValue() const { return kind == Kind::seek || kind == Kind::volume; }
    // False for a seek or volume whose payload is not a number or infinite.
    bool isFinite() const;
    // Payloads compare as doubles, so a not-a-number payload is never equal.
    bool operator==(const Command& other) const;
};
