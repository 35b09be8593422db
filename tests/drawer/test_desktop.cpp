// The real drawer on an X display, as users run it: the closed tab's pixels on the screen, its
// window's standing with the window manager, and the desktop showing around what it draws, with
// no window manager, under stacking managers with and without a compositor, under a tiling
// manager, and on two monitors of one X screen.
#include "drawer/drawercontroller.h"
#include "drawer/drawermodel.h"
#include "drawer/drawersettings.h"
#include "drawer/views/drawerroot.h"
#include "drawer/views/resizehandle.h"
#include "drawer/views/tabhandle.h"
#include "fetched.h"
#include "platform/globalclickmonitor.h"
#include "player/playermodel.h"
#include "testmain.h"

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QGuiApplication>
#include <QPainter>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QWindow>
#include <QWidget>
#include <QtTest>

#include <cstdlib>
#include <memory>
#include <xcb/xcb.h>

namespace {
constexpr uint32_t desktopColour = 0x3a7bd5;

template <class T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

xcb_connection_t* x11()
{
    return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
}

xcb_window_t root()
{
    return xcb_setup_roots_iterator(xcb_get_setup(x11())).data->root;
}

xcb_atom_t atom(const char* name)
{
    const Reply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(x11(), xcb_intern_atom(x11(), 0, uint16_t(strlen(name)), name), nullptr), &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

QList<uint32_t> windowProperty(xcb_window_t window, const char* name)
{
    const Reply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(x11(), xcb_get_property(x11(), 0, window, atom(name), XCB_GET_PROPERTY_TYPE_ANY, 0, 64),
                               nullptr),
        &std::free);
    QList<uint32_t> values;
    if (reply && reply->format == 32) {
        const auto* data = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
        for (int i = 0; i < xcb_get_property_value_length(reply.get()) / 4; ++i)
            values.append(data[i]);
    }
    return values;
}

Reply<xcb_get_window_attributes_reply_t> attributes(xcb_window_t window)
{
    return {xcb_get_window_attributes_reply(x11(), xcb_get_window_attributes(x11(), window), nullptr), &std::free};
}

bool viewable(xcb_window_t window)
{
    const auto reply = attributes(window);
    return reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
}

Reply<xcb_query_tree_reply_t> tree(xcb_window_t window)
{
    return {xcb_query_tree_reply(x11(), xcb_query_tree(x11(), window), nullptr), &std::free};
}

// The child of the root window that holds `window`: its frame, where the manager made one.
xcb_window_t topLevel(xcb_window_t window)
{
    for (auto t = tree(window); t && t->parent != root(); t = tree(window))
        window = t->parent;
    return window;
}

// Whether a is stacked above b among the root window's children.
bool stackedAbove(xcb_window_t a, xcb_window_t b)
{
    const auto t = tree(root());
    const xcb_window_t* children = xcb_query_tree_children(t.get());
    const std::vector<xcb_window_t> order(children, children + xcb_query_tree_children_length(t.get()));
    return std::find(order.begin(), order.end(), topLevel(a)) > std::find(order.begin(), order.end(), topLevel(b));
}

// Left to itself by the window manager: not reparented into a frame, a dock area or a tile.
bool unmanaged(xcb_window_t window)
{
    const auto reply = attributes(window);
    const auto t = tree(window);
    return reply && reply->override_redirect && t && t->parent == root()
        && !windowProperty(root(), "_NET_CLIENT_LIST").contains(window);
}

// A plain desktop colour, so that black around the card cannot pass for the desktop.
void paintDesktop()
{
    xcb_change_window_attributes(x11(), root(), XCB_CW_BACK_PIXEL, &desktopColour);
    xcb_clear_area(x11(), 0, root(), 0, 0, 0, 0);
    xcb_flush(x11());
}

void switchWorkspace(uint32_t index)
{
    xcb_client_message_event_t event {};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = root();
    event.type = atom("_NET_CURRENT_DESKTOP");
    event.data.data32[0] = index;
    xcb_send_event(x11(), 0, root(), XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));
    xcb_flush(x11());
}

// What the X screen shows there; a grab of the desktop counts from the top left of the monitor.
QImage onScreen(const QRect& r)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    const QPoint origin = screen->geometry().topLeft();
    return screen->grabWindow(0, r.x() - origin.x(), r.y() - origin.y(), r.width(), r.height()).toImage();
}

QColor onScreen(const QPoint& p)
{
    return onScreen(QRect(p, QSize(1, 1))).pixelColor(0, 0);
}

bool near(const QColor& a, const QColor& b, int tolerance = 6)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
        && std::abs(a.blue() - b.blue()) <= tolerance;
}

bool run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    return process.waitForFinished(10000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

bool windowManagerRuns()
{
    return QTest::qWaitFor([] { return !windowProperty(root(), "_NET_SUPPORTING_WM_CHECK").isEmpty(); }, 10000);
}

bool compositorRuns()
{
    const Reply<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(x11(), xcb_get_selection_owner(x11(), atom("_NET_WM_CM_S0")), nullptr),
        &std::free);
    return owner && owner->owner != XCB_NONE;
}

// The drawer's whole content as its own scene draws it, and where that picture lies on the screen.
struct Drawn {
    QImage picture;
    QPoint onScreen; // the picture's top left
};

Drawn drawn(const DrawerController& drawer)
{
    const QRectF shown = drawer.panel().findChild<QGraphicsView*>()->sceneRect();
    QImage picture(shown.size().toSize(), QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    {
        QPainter painter(&picture);
        drawer.scene().render(&painter, QRectF(picture.rect()), shown);
    }
    return {picture, drawer.panel().geometry().topLeft()};
}

// A point inside the tab's pill, below its dots, in scene coordinates.
QPoint inPill(const DrawerController& drawer)
{
    const QRectF tab = drawer.root().tab().mapRectToScene(QRectF(0, 0, DrawerGeometry::tabW, DrawerGeometry::tabH));
    return tab.center().toPoint() + QPoint(0, 22);
}

QPoint sceneToScreen(const DrawerController& drawer, const QPoint& p)
{
    const QRectF shown = drawer.panel().findChild<QGraphicsView*>()->sceneRect();
    return drawer.panel().geometry().topLeft() + p - shown.topLeft().toPoint();
}

// The pill shows on the screen as the drawer draws it.
bool pillShows(const DrawerController& drawer)
{
    const Drawn d = drawn(drawer);
    const QPoint p = inPill(drawer);
    const QRectF shown = drawer.panel().findChild<QGraphicsView*>()->sceneRect();
    return near(onScreen(sceneToScreen(drawer, p)), d.picture.pixelColor(p - shown.topLeft().toPoint()));
}

void settle(DrawerController& drawer)
{
    QVERIFY(QTest::qWaitFor([&] { return !drawer.animating(); }, 5000));
}

// Programs of the desktop, ended with the row.
struct Desktop {
    std::vector<std::unique_ptr<QProcess>> programs;
    bool start(const QString& program, const QStringList& arguments = {})
    {
        auto process = std::make_unique<QProcess>();
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process->setStandardOutputFile(QProcess::nullDevice());
        process->start(program, arguments);
        if (!process->waitForStarted())
            return false;
        programs.push_back(std::move(process));
        return true;
    }
    ~Desktop()
    {
        for (auto it = programs.rbegin(); it != programs.rend(); ++it) {
            (*it)->terminate();
            (*it)->waitForFinished(3000);
        }
    }
};
} // namespace

class DesktopTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("needs an X display");
        paintDesktop();
    }

    void closedTabOnARealDesktop_data()
    {
        QTest::addColumn<QStringList>("programs");
        QTest::newRow("no window manager") << QStringList();
        QTest::newRow("openbox") << QStringList{"openbox"};
        QTest::newRow("openbox with a compositor") << QStringList{"openbox", "picom"};
        QTest::newRow("xfwm4") << QStringList{"xfwm4"};
        QTest::newRow("xfwm4 with its compositor") << QStringList{"xfwm4 compositing"};
    }

    void closedTabOnARealDesktop()
    {
        const auto programs = fetched<QStringList>("programs");
        Desktop desktop;
        for (const QString& entry : programs) {
            const QString program = entry.section(' ', 0, 0);
            if (QStandardPaths::findExecutable(program).isEmpty())
                QSKIP(qPrintable(program + " is not installed"));
            QStringList arguments;
            if (program == "picom")
                arguments = {"--backend", "xrender"};
            else if (program == "xfwm4")
                arguments = {entry.endsWith("compositing") ? "--compositor=on" : "--compositor=off"};
            QVERIFY(desktop.start(program, arguments));
        }
        const bool managed = !programs.isEmpty();
        if (managed)
            QVERIFY(windowManagerRuns());
        const bool composited = programs.contains("picom") || programs.contains("xfwm4 compositing");
        if (composited)
            QVERIFY(QTest::qWaitFor(compositorRuns, 10000));

        PlayerModel player;
        DrawerController drawer(player, std::make_unique<GlobalClickMonitor>());
        QWidget& panel = drawer.panel();
        QVERIFY(QTest::qWaitForWindowExposed(&panel, 10000));
        QVERIFY(QTest::qWaitFor([&] { return pillShows(drawer); }, 10000));
        const auto window = xcb_window_t(panel.winId());

        // Every workspace, out of the taskbar, the pager and window cycling: the window manager
        // leaves the window alone.
        QVERIFY(unmanaged(window));

        // Beside the pill, inside the tab's frame, the desktop shows: not black.
        const QRect frame = drawer.frame();
        const QPoint beside = sceneToScreen(drawer, inPill(drawer) - QPoint(int(DrawerGeometry::tabW / 2) + 8, 22));
        QVERIFY(frame.contains(beside));
        if (!composited)
            QVERIFY2(near(onScreen(beside), QColor::fromRgb(desktopColour), 40), qPrintable(onScreen(beside).name()));

        // A compositor starting and stopping later is followed: the window shows its whole frame
        // while one runs, and is cut to what it draws again once it stops.
        if (!composited && !QStandardPaths::findExecutable("picom").isEmpty()) {
            const QRect frameInWindow = frame.translated(-panel.geometry().topLeft());
            const QRegion cut = drawer.visibleRegion();
            QVERIFY(cut != QRegion(frameInWindow));
            QProcess picom;
            picom.start("picom", {"--backend", "xrender"});
            QVERIFY(picom.waitForStarted());
            QVERIFY(QTest::qWaitFor([&] { return drawer.visibleRegion() == QRegion(frameInWindow); }, 10000));
            picom.terminate();
            QVERIFY(picom.waitForFinished(5000));
            QVERIFY(QTest::qWaitFor([&] { return drawer.visibleRegion() == cut; }, 10000));
        }

        if (!managed)
            return;
        // Above a window the manager maps and raises later, over the tab.
        QProcess other;
        const QRect over = frame.adjusted(-200, -100, 100, 100);
        other.start("xmessage", {"-geometry", QStringLiteral("%1x%2+%3+%4").arg(over.width()).arg(over.height())
                                                  .arg(over.x()).arg(over.y()), "a window over the tab"});
        if (other.waitForStarted()) {
            QVERIFY(QTest::qWaitFor([] { return windowProperty(root(), "_NET_CLIENT_LIST").size() > 0; }, 10000));
            const xcb_window_t otherWindow = windowProperty(root(), "_NET_CLIENT_LIST").constLast();
            const uint32_t above = XCB_STACK_MODE_ABOVE;
            xcb_configure_window(x11(), otherWindow, XCB_CONFIG_WINDOW_STACK_MODE, &above);
            xcb_flush(x11());
            QVERIFY(QTest::qWaitFor([&] { return viewable(otherWindow); }, 10000));
            QVERIFY(QTest::qWaitFor([&] { return stackedAbove(window, otherWindow) && pillShows(drawer); }, 5000));
            other.kill();
            other.waitForFinished(3000);
        }

        switchWorkspace(1);
        QVERIFY(QTest::qWaitFor([] { return windowProperty(root(), "_NET_CURRENT_DESKTOP") == QList<uint32_t>{1}; }, 5000));
        QVERIFY(viewable(window));
        QVERIFY(pillShows(drawer));
        switchWorkspace(0);
    }

    // Without a compositor the window is cut to the card and the tab: its shadows, half clear,
    // would show as black, so nothing shows darker than the card's own picture over the desktop.
    // The resize grip's dark disc shows whole, unblended: it has to take the drag.
    void openDrawerWithoutACompositor()
    {
        Desktop desktop;
        if (QStandardPaths::findExecutable("openbox").isEmpty())
            QSKIP("openbox is not installed");
        QVERIFY(desktop.start("openbox"));
        QVERIFY(windowManagerRuns());
        PlayerModel player;
        DrawerController drawer(player, std::make_unique<GlobalClickMonitor>());
        QVERIFY(QTest::qWaitForWindowExposed(&drawer.panel(), 10000));
        drawer.open();
        settle(drawer);
        QVERIFY(QTest::qWaitFor([&] { return pillShows(drawer); }, 10000));

        const Drawn d = drawn(drawer);
        const QRect frame = drawer.frame() & QGuiApplication::primaryScreen()->geometry();
        const QRect grip = QRect(sceneToScreen(drawer, drawer.root().handle().sceneBoundingRect().topLeft().toPoint()),
                                 drawer.root().handle().sceneBoundingRect().size().toSize() + QSize(1, 1));
        const QImage screen = onScreen(frame);
        const QColor desktopColor = QColor::fromRgb(desktopColour);
        int darker = 0;
        for (int y = 0; y < frame.height(); ++y) {
            for (int x = 0; x < frame.width(); ++x) {
                if (grip.contains(frame.topLeft() + QPoint(x, y)))
                    continue;
                const QColor own = d.picture.pixelColor(frame.topLeft() + QPoint(x, y) - d.onScreen);
                // The drawer's pixel over the desktop, as a compositor would show it.
                const double a = own.alphaF();
                const auto over = [&](int c, int under) { return c + (1 - a) * under; };
                const QColor shown = screen.pixelColor(x, y);
                const double expected = over(own.red(), desktopColor.red()) + over(own.green(), desktopColor.green())
                    + over(own.blue(), desktopColor.blue());
                // Where the cut leaves a faint edge pixel out, the desktop shows.
                const int desktopSum = desktopColor.red() + desktopColor.green() + desktopColor.blue();
                if (shown.red() + shown.green() + shown.blue() < std::min(expected, double(desktopSum)) - 3 * 30)
                    ++darker;
            }
        }
        QCOMPARE(darker, 0);

        // The grip's disc is the window's, for the pointer too.
        const Reply<xcb_translate_coordinates_reply_t> under(
            xcb_translate_coordinates_reply(
                x11(), xcb_translate_coordinates(x11(), root(), root(), int16_t(grip.center().x()), int16_t(grip.center().y())),
                nullptr),
            &std::free);
        QVERIFY(under);
        QCOMPARE(under->child, xcb_window_t(drawer.panel().winId()));
    }

    // i3 turns dock windows into bars and tiles normal ones: the drawer is neither.
    void tilingWindowManager()
    {
        if (QStandardPaths::findExecutable("i3").isEmpty())
            QSKIP("i3 is not installed");
        QTemporaryDir dir;
        QFile config(dir.filePath("config"));
        QVERIFY(config.open(QIODevice::WriteOnly));
        config.write("# i3 config file (v4)\nfont pango:DejaVu Sans 8\n");
        config.close();
        Desktop desktop;
        QVERIFY(desktop.start("i3", {"-c", config.fileName()}));
        QVERIFY(windowManagerRuns());

        PlayerModel player;
        DrawerController drawer(player, std::make_unique<GlobalClickMonitor>());
        QVERIFY(QTest::qWaitForWindowExposed(&drawer.panel(), 10000));
        QVERIFY(QTest::qWaitFor([&] { return pillShows(drawer); }, 10000));
        QVERIFY(unmanaged(xcb_window_t(drawer.panel().winId())));
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        QCOMPARE(drawer.frame().right(), screen.right());

        QProcess workspaces;
        workspaces.start("i3-msg", {"-t", "get_workspaces"});
        QVERIFY(workspaces.waitForFinished(10000));
        const QJsonObject rect
            = QJsonDocument::fromJson(workspaces.readAllStandardOutput()).array().first().toObject()["rect"].toObject();
        QCOMPARE(QRect(rect["x"].toInt(), rect["y"].toInt(), rect["width"].toInt(), rect["height"].toInt()), screen);

        drawer.open();
        settle(drawer);
        QVERIFY(QTest::qWaitFor([&] { return pillShows(drawer); }, 10000));
        QCOMPARE(drawer.frame().right(), screen.right());
    }

    // Two monitors side by side on one X screen, the tab at the edge they share: the window's box
    // reaches onto the other monitor, yet screen events leave the drawer on its own.
    void closedTabKeepsItsMonitor_data()
    {
        QTest::addColumn<QString>("edge");
        QTest::addColumn<QRect>("own");
        QTest::newRow("right edge of the left monitor") << "right" << QRect(0, 0, 1280, 1000);
        QTest::newRow("left edge of the right monitor") << "left" << QRect(1280, 0, 1280, 1000);
    }

    void closedTabKeepsItsMonitor()
    {
        const Edge edge = *edgeFromRaw(fetched<QString>("edge"));
        const auto own = fetched<QRect>("own");
        for (const char* program : {"xrandr", "xprop", "xdotool", "openbox"})
            if (QStandardPaths::findExecutable(program).isEmpty())
                QSKIP(qPrintable(QString(program) + " is not installed"));
        const bool leftPrimary = own.x() == 0;
        QVERIFY(run("xrandr", {"--setmonitor", leftPrimary ? "*L" : "L", "1280/340x1000/265+0+0", "screen"}));
        QVERIFY(run("xrandr", {"--setmonitor", leftPrimary ? "R" : "*R", "1280/340x1000/265+1280+0", "none"}));
        QVERIFY(QTest::qWaitFor([&] {
            return QGuiApplication::screens().size() == 2 && QGuiApplication::primaryScreen()->geometry() == own;
        }, 10000));
        Desktop desktop;
        QVERIFY(desktop.start("openbox"));
        QVERIFY(windowManagerRuns());

        DrawerSettings::setEdge(edge);
        PlayerModel player;
        DrawerController drawer(player, std::make_unique<GlobalClickMonitor>());
        QVERIFY(QTest::qWaitForWindowExposed(&drawer.panel(), 10000));
        const auto atOwnEdge = [&] {
            const QRect frame = drawer.frame();
            return own.contains(frame) && (edge == Edge::right ? frame.right() == own.right() : frame.left() == own.left())
                && drawer.screen()->geometry() == own && drawer.panel().windowHandle()->screen() == drawer.screen();
        };
        QVERIFY(atOwnEdge());

        // A panel takes 50 rows at the bottom of the desktop.
        QVERIFY(run("xprop", {"-root", "-f", "_NET_WORKAREA", "32c", "-set", "_NET_WORKAREA", "0,0,3840,950"}));
        QVERIFY(QTest::qWaitFor([&] { return drawer.screen()->availableGeometry().height() == 950; }, 10000));
        QVERIFY(atOwnEdge());

        // A third monitor is plugged in.
        QVERIFY(run("xrandr", {"--setmonitor", "X", "1280/340x1000/265+2560+0", "none"}));
        QVERIFY(QTest::qWaitFor([] { return QGuiApplication::screens().size() == 3; }, 10000));
        QVERIFY(QTest::qWaitFor(atOwnEdge, 5000));

        // A click on the tab opens the card there.
        const QPoint tab = sceneToScreen(drawer, inPill(drawer));
        QVERIFY(run("xdotool", {"mousemove", QString::number(tab.x()), QString::number(tab.y()), "click", "1"}));
        QVERIFY(QTest::qWaitFor([&] { return drawer.isOpen(); }, 5000));
        settle(drawer);
        QVERIFY(atOwnEdge());
        QVERIFY(QTest::qWaitFor([&] { return pillShows(drawer); }, 10000));

        // Only the loss of its monitor moves it, to one still there, fully open at that one's edge.
        QVERIFY(run("xrandr", {"--delmonitor", leftPrimary ? "L" : "R"}));
        QVERIFY(QTest::qWaitFor([&] { return drawer.screen() && drawer.screen()->geometry() != own; }, 10000));
        const QRect moved = drawer.screen()->geometry();
        QVERIFY(moved.contains(drawer.frame()));
        QCOMPARE(drawer.reveal(), drawer.geometry().travel());
    }
};

WRENFOLD_TEST_MAIN(DesktopTest)

#include "test_desktop.moc"
