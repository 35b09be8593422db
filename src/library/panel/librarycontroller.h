#pragma once

#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QRegion>

class CompositorWatch;
class LibraryModel;
class LibraryView;
class PanelCanvas;
class PlayerModel;
class QGraphicsScene;
class QTimer;
class QWidget;
enum class Edge;

// Owns the floating library panel beside the player card: makes it once,
// places it, shows and hides it, and keeps the queue fresh while it shows.
class LibraryController final : public QObject {
    Q_OBJECT
public:
    static constexpr double width = 320;
    static constexpr double height = 470;

    explicit LibraryController(PlayerModel& player);
    ~LibraryController() override;

    bool isShown() const;
    // Rectangles are in screen coordinates with the origin at the bottom left, y up.
    // next: the card's rectangle; screen: the usable area of the drawer's screen.
    void show(const QRectF& next, Edge edge, const QRectF& screen);
    void place(const QRectF& next, Edge edge, const QRectF& screen);
    void hide();

    // The panel window; the drawer reads its frame to tell outside clicks.
    QWidget* panel() const;
    // The panel's frame in the same bottom-left screen coordinates.
    QRectF frame() const;

    // The frame place() gives, on its own for callers that hold the inputs.
    static QRectF frameBeside(const QRectF& next, Edge edge, const QRectF& screen);

private:
    void set(bool shown);
    void updateShape();
    const QRegion& restOutline();

    LibraryModel& m_lib;
    QWidget* m_panel;
    QGraphicsScene* m_scene;
    LibraryView* m_content;
    PanelCanvas* m_view;
    QTimer* m_timer = nullptr;
    QRectF m_frame;
    CompositorWatch* m_compositor;
    bool m_shaped = false;
    QRegion m_restOutline;
    double m_outlineRatio = 0;
};
