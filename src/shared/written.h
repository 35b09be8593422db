#pragma once

#include <QString>

class QByteArray;

// How writing one file went: done only once the whole file is closed without error.
struct Written {
    QString failure; // why the file was not written; empty when it was

    explicit operator bool() const { return failure.isEmpty(); }
};

// Writes the whole file or leaves the one there as it was. A regular file (or a new one) is written
// to a temporary file in the same folder and renamed over it only after everything was flushed and
// closed without error; a device or a pipe, which cannot be replaced, is written directly.
Written writeWhole(const QString& path, const QByteArray& data);
