#pragma once

#include <QImage>
#include <QtGlobal>

// Memory for big pictures, made ready ahead of use on one worker thread kept for the process: the
// first touch of memory the process has never used can cost more than drawing into it (a virtual
// machine backs each page only then), and a picture that must appear at once cannot wait for it.
// Memory let go is given back on that thread too.
namespace PictureMemory {
// Starts making count blocks of bytes each ready, in place of any not taken yet.
void prepare(qsizetype bytes, int count);
// A picture of size in format, cleared to zero: in a block made ready when one is done, large
// enough and no more than twice as large, else in memory of its own. A big picture's memory is
// kept, when the picture goes, for the next big picture of about its size.
QImage image(const QSize& size, QImage::Format format);
// A clear picture of size in format: in old's memory where old is such a picture that nothing
// else holds (a layer drawn anew at its size then touches no fresh pages), else as image gives.
QImage reused(QImage old, const QSize& size, QImage::Format format);
// Lets go of the blocks not taken.
void drop();
// How many pictures were given blocks made ready (for tests and benchmarks).
int served();
// How many threads were started for the memory's work: one for the process (for tests).
int threadsStarted();
}
