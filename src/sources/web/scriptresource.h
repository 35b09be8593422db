#pragma once

#include <QString>

// A page script compiled into the binary, read once and kept.
QString scriptResource(const QString& path);
