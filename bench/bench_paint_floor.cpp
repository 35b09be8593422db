// What the drawer's repaint schedule costs before anything is drawn: a translucent panel with a
// graphics view, like the drawer's, where one title-sized strip repaints at the marquee's 60 Hz and
// one equaliser-sized item at 24 Hz, both on the frame driver, each painting a plain fill. The
// share of a core this process used is the toolkit's and the window system's cost per repaint,
// the floor under the whole app's figure while a track plays. Needs an X display:
//
//   xvfb-run -s "-screen 0 1280x800x24" build-rel/bench/bench_paint_floor [seconds, default 30]
#include "platform/framedriver.h"

#include <QApplication>
#include <QGraphicsObject>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPainter>
#include <QTimer>

#include <cstdio>
#include <ctime>

namespace {
class Strip final : public QGraphicsObject {
public:
    Strip(QSizeF size, double interval)
        : m_size(size)
    {
        FrameDriver::shared().run(this, [this](double) { update(); return true; }, interval);
    }
    QRectF boundingRect() const override { return {QPointF(0, 0), m_size}; }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override
    {
        painter->fillRect(boundingRect(), QColor(200, 200, 255, 230));
    }

private:
    QSizeF m_size;
};

// Counts the view's repaints: frames of the two strips that fall together paint once.
class PaintCount final : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        paints += event->type() == QEvent::Paint;
        return false;
    }
};

double processSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec + t.tv_nsec * 1e-9;
}
} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 30;

    QWidget panel(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus);
    panel.setAttribute(Qt::WA_TranslucentBackground);
    panel.setAttribute(Qt::WA_ShowWithoutActivating);
    panel.setGeometry(800, 20, 420, 760);
    QGraphicsScene scene;
    auto* view = new QGraphicsView(&scene, &panel);
    view->setFrameShape(QFrame::NoFrame);
    view->viewport()->setAutoFillBackground(false);
    view->setViewportUpdateMode(QGraphicsView::MinimalViewportUpdate);
    view->setGeometry(0, 0, 420, 760);
    view->setSceneRect(0, 0, 420, 760);
    auto* title = new Strip(QSizeF(220, 20), 1.0 / 60);
    auto* bars = new Strip(QSizeF(16, 22), 1.0 / 24);
    scene.addItem(title);
    scene.addItem(bars);
    title->setPos(100, 300);
    bars->setPos(10, 380);
    PaintCount count;
    view->viewport()->installEventFilter(&count);
    panel.show();

    double cpu0 = 0;
    QTimer::singleShot(2000, &app, [&] { // past the first show
        cpu0 = processSeconds();
        count.paints = 0;
    });
    QTimer::singleShot(2000 + seconds * 1000, &app, [&] {
        std::printf("repaint floor, a 60 Hz strip and a 24 Hz one: %.2f %% of a core over %d s (this process), "
                    "%.1f repaints/s\n",
                    100 * (processSeconds() - cpu0) / seconds, seconds, double(count.paints) / seconds);
        app.quit();
    });
    return app.exec();
}
