#pragma once

#include <QString>
#include <optional>

// The screen edge the drawer docks to. The raw values are stored in settings and shown by the menu.
enum class Edge { right, left };

QString edgeRawValue(Edge edge);
// Any text other than the two raw values gives none.
std::optional<Edge> edgeFromRaw(const QString& raw);
