/*
 * Stores each drawer value before emitting its signal, so slots called directly read the new one;
 * setting an equal value signals again.
 */
#include "drawer/drawermodel.h"

void DrawerModel::setEdge(Edge edge)
{
    m_edge = edge;
    emit edgeChanged();
}

void DrawerModel::setTabOffset(double offset)
{
    m_tabOffset = offset;
    emit tabOffsetChanged();
}

void DrawerModel::setHover(bool hover)
{
    m_hover = hover;
    emit hoverChanged();
}

void DrawerModel::setOpen(bool open)
{
    m_open = open;
    emit openChanged();
}

void DrawerModel::setPressed(bool pressed)
{
    m_pressed = pressed;
    emit pressedChanged();
}

// Stores the scale unchecked; a resize drag clamps it before calling.
void DrawerModel::setScale(double scale)
{
    m_scale = scale;
    emit scaleChanged();
}
