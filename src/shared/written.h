#pragma once

#include <QString>

// How writing one file went: done only once the whole file is closed without error.
struct Written {
    QString failure; // why the file was not written; empty when it was

    explicit operator bool() const { return failure.isEmpty(); }
};
