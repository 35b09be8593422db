// The real drawer on an X display: the closed tab's pixels on the screen, its window state, and
// the desktop showing around what it draws, with no window manager, under openbox, and under
// openbox with a compositor.
#include "drawer/drawercontroller.h"
#include "drawer/drawermodel.h"
#include "drawer/views/drawerroot.h"
#include "drawer/views/tabhandle.h"
#include "fetched.h"
#include "platform/globalclickmonitor.h"
#include "player/playermodel.h"
#include "testmain.h"

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QGuiApplication>
#include <QPainter>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QWidget>
#include <QtTest>

#include <cstdlib>
#include <memory>
#include <xcb/xcb.h>

namespace {
constexpr uint32_t desktopColour = 0x3a7bd5;
constexpr uint32_t allDesktops = 0xFFFFFFFF;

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

bool viewable(xcb_window_t window)
{
    const Reply<xcb_get_window_attributes_reply_t> reply(
        xcb_get_window_attributes_reply(x11(), xcb_get_window_attributes(x11(), window), nullptr), &std::free);
    return reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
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

QColor onScreen(const QPoint& p)
{
    return QGuiApplication::primaryScreen()->grabWindow(0, p.x(), p.y(), 1, 1).toImage().pixelColor(0, 0);
}

bool near(const QColor& a, const QColor& b, int tolerance = 6)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
        && std::abs(a.blue() - b.blue()) <= tolerance;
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
    void closedTabOnARealDesktop_data()
    {
        QTest::addColumn<QStringList>("programs");
        QTest::newRow("no window manager") << QStringList();
        QTest::newRow("openbox") << QStringList{"openbox"};
        QTest::newRow("openbox with a compositor") << QStringList{"openbox", "picom"};
    }

    void closedTabOnARealDesktop()
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("needs an X display");
        const auto programs = fetched<QStringList>("programs");
        Desktop desktop;
        paintDesktop();
        for (const QString& program : programs) {
            if (QStandardPaths::findExecutable(program).isEmpty())
                QSKIP(qPrintable(program + " is not installed"));
            const QStringList arguments = program == "picom" ? QStringList{"--backend", "xrender"} : QStringList();
            QVERIFY(desktop.start(program, arguments));
        }
        if (programs.contains("openbox"))
            QVERIFY(QTest::qWaitFor([] { return !windowProperty(root(), "_NET_SUPPORTING_WM_CHECK").isEmpty(); }, 10000));
        const bool composited = programs.contains("picom");
        if (composited)
            QVERIFY(QTest::qWaitFor([] {
                const Reply<xcb_get_selection_owner_reply_t> owner(
                    xcb_get_selection_owner_reply(x11(), xcb_get_selection_owner(x11(), atom("_NET_WM_CM_S0")), nullptr),
                    &std::free);
                return owner && owner->owner != XCB_NONE;
            }, 10000));

        PlayerModel player;
        DrawerController drawer(player, std::make_unique<GlobalClickMonitor>());
        QWidget& panel = drawer.panel();
        QVERIFY(QTest::qWaitForWindowExposed(&panel, 10000));
        QTest::qWait(800); // the window manager and the compositor catch up
        const auto window = xcb_window_t(panel.winId());

        // Out of the taskbar and the pager, on every workspace.
        const QList<uint32_t> state = windowProperty(window, "_NET_WM_STATE");
        QVERIFY(state.contains(atom("_NET_WM_STATE_SKIP_TASKBAR")));
        QVERIFY(state.contains(atom("_NET_WM_STATE_SKIP_PAGER")));
        QVERIFY(windowProperty(window, "_NET_WM_DESKTOP") == QList<uint32_t>{allDesktops}
                || state.contains(atom("_NET_WM_STATE_STICKY")));

        // The pill is on the screen as the drawer's own picture draws it.
        const QRect frame = drawer.frame();
        const QRectF tab = drawer.root().tab().mapRectToScene(QRectF(0, 0, DrawerGeometry::tabW, DrawerGeometry::tabH));
        const QRectF shown = panel.findChild<QGraphicsView*>()->sceneRect();
        QImage picture(shown.size().toSize(), QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        {
            QPainter painter(&picture);
            drawer.scene().render(&painter, QRectF(picture.rect()), shown);
        }
        const QPoint sceneOrigin = shown.topLeft().toPoint();
        const QPoint windowOrigin = panel.geometry().topLeft();
        // Below the dots, inside the pill.
        const QPoint inPill = tab.center().toPoint() + QPoint(0, 22);
        const QColor drawn = picture.pixelColor(inPill - sceneOrigin);
        QCOMPARE(drawn.alpha(), 255);
        const QPoint pillOnScreen = windowOrigin + inPill - sceneOrigin;
        QVERIFY(frame.contains(pillOnScreen));
        QVERIFY2(near(onScreen(pillOnScreen), drawn),
                 qPrintable(QStringLiteral("%1 on screen, %2 drawn").arg(onScreen(pillOnScreen).name(), drawn.name())));

        // Beside the pill, inside the tab's frame, the desktop shows: not black.
        const QPoint beside = windowOrigin + QPoint(int(tab.left()) - 8, int(tab.center().y())) - sceneOrigin;
        QVERIFY(frame.contains(beside));
        if (!composited)
            QVERIFY2(near(onScreen(beside), QColor::fromRgb(desktopColour), 40), qPrintable(onScreen(beside).name()));

        // A compositor starting and stopping later is followed: the window shows its whole frame
        // while one runs, and is cut to what it draws again once it stops.
        if (!composited && !QStandardPaths::findExecutable("picom").isEmpty()) {
            const QRect frameInWindow = frame.translated(-windowOrigin);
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

        if (programs.contains("openbox")) {
            switchWorkspace(1);
            QVERIFY(QTest::qWaitFor([] { return windowProperty(root(), "_NET_CURRENT_DESKTOP") == QList<uint32_t>{1}; }, 5000));
            QTest::qWait(200);
            QVERIFY(viewable(window));
            switchWorkspace(0);
        }
    }
};

WRENFOLD_TEST_MAIN(DesktopTest)

#include "test_desktop.moc"
