/*
 * Turns an edge into its stored text and back, matching exactly, so "Right" in capitals is not
 * recognised.
 */
#include "drawer/geometry/edge.h"

QString edgeRawValue(Edge edge)
{
    return edge == Edge::right ? QStringLiteral("right") : QStringLiteral("left");
}

std::optional<Edge> edgeFromRaw(const QString& raw)
{
    if (raw == QLatin1String("right"))
        return Edge::right;
    if (raw == QLatin1String("left"))
        return Edge::left;
    return std::nullopt;
}
