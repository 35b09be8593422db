#pragma once

#include "drawer/controls/rescaling.h"
#include "drawer/geometry/drawergeometry.h"
#include "drawer/geometry/spring.h"

#include <QList>
#include <QObject>
#include <QPair>
#include <QRegion>
#include <functional>
#include <memory>
#include <optional>

class CompositorWatch;
class DrawerModel;
class DrawerOutline;
class DrawerRoot;
class GlobalClickMonitor;
class GripView;
class LibraryController;
class PlayerModel;
class SharpAhead;
class QGraphicsScene;
class QGraphicsView;
class QScreen;
class QTimer;
class QWidget;

// Owns the drawer: the edge-docked panel whose width grows as the drawer is pulled out, the view
// of its content, the grip over the tab and the library panel's controller. Animates the reveal
// on a spring, follows skin, scale, edge and screen changes, stores the drawer settings and closes
// on a click outside.
class DrawerController final : public QObject {
    Q_OBJECT
public:
    explicit DrawerController(PlayerModel& player);
    // With a click monitor of the caller's choosing.
    DrawerController(PlayerModel& player, std::unique_ptr<GlobalClickMonitor> clicks);
    ~DrawerController() override;

    bool isOpen() const { return m_target > 0; }
    void open();
    void close();
    void toggle();
    void toggleList();

    bool autoHide() const;
    void setAutoHide(bool on);
    double scale() const;
    void setScale(double scale);
    void setEdge(Edge edge);

    std::function<void(bool open)> onOpenChange = [](bool) {};

    DrawerModel& drawer() const { return *m_drawer; }
    LibraryController& library() const { return *m_library; }
    const DrawerGeometry& geometry() const { return m_geo; }
    double reveal() const { return m_reveal; }
    double velocity() const { return m_velocity; }
    double target() const { return m_target; }
    bool animating() const;
    // The drawer's window: the content's box at full pull, moved as the drawer slides.
    QWidget& panel() const { return *m_panel; }
    // The part of the screen the drawer shows and takes clicks in: windowFrame(reveal), Qt coordinates.
    QRect frame() const;
    // The window's shown part, in its own coordinates.
    const QRegion& visibleRegion() const { return m_visibleRegion; }
    DrawerOutline& outline() const { return *m_outline; }
    QGraphicsScene& scene() const { return *m_scene; }
    DrawerRoot& root() const { return *m_root; }
    GripView& grip() const { return *m_grip; }

    // One spring tick, as the 1/120 s timer runs it.
    void tick();
    // The screen-change handler: lays the drawer out again on its own screen, keeping the tab's
    // fractional height; only the loss of that screen moves it to another.
    void screensChanged();
    // The screen the drawer belongs to: the one its tab is on.
    QScreen* screen() const { return m_screen; }

private:
    friend class GripView;
    enum class DragMode { undecided, slide, move, resize };

    void apply();
    void updateInputRegion(const QRect& gripRect);
    void updateVisibleRegion();
    // The one place a resize drag starts and ends.
    void setResizing(bool resizing);
    void sharpen();
    QTransform sceneDevice() const;
    void animate(double target);
    void stopSpring();
    void relayout(const QSizeF& base);
    void watchScreens();
    QScreen* screenUnderTab() const;
    void outsideClick(const QPoint& globalPos);

    // Gestures: the grip calls the three phases directly; drags begun on the card or the resize
    // handle are tracked through an application event filter for their length.
    void dragBegan(const QPointF& p);
    void dragMoved(const QPointF& p);
    void dragEnded();
    void beginTracking(const QPointF& p, bool resize);
    void endTracking();
    void hoverChanged(bool hover);
    void toggleByClick();
    bool eventFilter(QObject* watched, QEvent* event) override;
    void customEvent(QEvent* event) override;

    PlayerModel& m_player;
    std::unique_ptr<DrawerModel> m_drawer;
    std::unique_ptr<LibraryController> m_library;
    std::unique_ptr<QWidget> m_panel;
    QGraphicsScene* m_scene;
    QGraphicsView* m_host;
    DrawerRoot* m_root;
    GripView* m_grip;
    QRegion m_inputRegion;
    QRegion m_visibleRegion;
    QRect m_frameInWindow;
    QPoint m_contentOffset; // where the content's top left lies in the window
    QScreen* m_screen; // let go of as the toolkit removes it
    DrawerGeometry m_geo;
    double m_reveal = 0;
    double m_velocity = 0;
    double m_target = 0;
    QTimer* m_animTimer;
    double m_lastTick;
    const Spring m_spring;
    std::unique_ptr<GlobalClickMonitor> m_clicks;
    bool m_tracking = false;
    CompositorWatch* m_compositor;
    std::unique_ptr<DrawerOutline> m_outline;
    QTimer* m_outlineTimer;
    std::optional<Rescaling::Token> m_resizeMotion; // held while a resize drag runs, and until it is sharpened
    int m_resizes = 0; // resize drags begun or ended
    std::unique_ptr<SharpAhead> m_sharpening; // after it, until its pictures are drawn sharp

    DragMode m_mode = DragMode::undecided;
    bool m_fromBody = false;
    QPointF m_startMouse;
    double m_startReveal = 0;
    double m_startTabY = 0;
    double m_startScale = 1;
    QList<QPair<double, double>> m_samples; // (media clock, reveal), at most six
    bool m_grabCursor = false;
};
