#pragma once

#include <QPointer>
#include <QWidget>

class DrawerController;

// The invisible hit area over the tab: hover, press, drag and click go straight to the drawer
// controller. Draws nothing; the tab's picture lies underneath.
class GripView final : public QWidget {
    Q_OBJECT
public:
    GripView(DrawerController* controller, QWidget* parent);

    // The accessible press: toggles the drawer like a click on the tab.
    void accessibilityPress();

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QPointer<DrawerController> m_controller;
};
