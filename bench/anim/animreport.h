#pragma once

#include "rowrunner.h"

#include <QList>

// The table of one density with the goals beside the figures; a figure that misses its goal is
// marked. Returns how many rows missed.
int printReport(const QList<RowResult>& rows, int density);
