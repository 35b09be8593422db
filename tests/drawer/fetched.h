#pragma once

#include <QtTest>

// A data-table value as an expression, for comparisons written on one line.
template <class T>
T fetched(const char* name)
{
    return *static_cast<T*>(QTest::qData(name, qMetaTypeId<T>()));
}
