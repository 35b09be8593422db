#include "test_panel.h"

#include "drawer/controls/fonttable.h"
#include "drawer/geometry/edge.h"
#include "library/panel/librarycontroller.h"
#include "library/panel/panelbuttons.h"
#include "library/panel/panelcanvas.h"
#include "library/panel/rowlist.h"
#include "library/panel/rowview.h"
#include "library/panel/searchfield.h"
#include "shared/lang.h"
#include "drawnpictures.h"

#include <QFontInfo>
#include <QGraphicsView>
#include <QPainter>
#include <QWidget>

namespace {
using Tab = LibraryModel::Tab;

QList<LibItem> songs()
{
    QList<LibItem> rows{
        {0, QStringLiteral("Get Lucky"), QStringLiteral("Daft Punk · 6:09"), {}, false, QStringLiteral("a1")},
        {1, QStringLiteral("Instant Crush (feat. Julian Casablancas)"), QStringLiteral("Daft Punk · 5:37"), {}, true, QStringLiteral("a2")},
        {2, QStringLiteral("Кино — Группа крови"), QStringLiteral("Кино · 4:46"), {}, false, QStringLiteral("a3")},
        {3, QStringLiteral("Untitled"), {}, {}, false, QStringLiteral("a4")},
        {4, QStringLiteral("Midnight City"), QStringLiteral("M83 · 4:03"), {}, false, QStringLiteral("a5")},
        {5, QStringLiteral("Intro"), QStringLiteral("The xx · 2:07"), {}, false, QStringLiteral("a6")},
        {6, QStringLiteral("Teardrop"), QStringLiteral("Massive Attack · 5:29"), {}, false, QStringLiteral("a7")},
    };
    return rows;
}

// The panel as a still picture, the way the renderers draw it.
struct Still : PanelFixture {
    Still() : PanelFixture(true)
    {
        Track track;
        track.title = QStringLiteral("Instant Crush");
        track.playing = true;
        track.videoId = QStringLiteral("a2");
        player.setTrack(track);
    }
};
} // namespace

void TestPanelRenders::renderEveryState()
{
    {
        Still f;
        f.lib().setQueue(songs());
        f.keep(QStringLiteral("queue"));
    }
    {
        Still f;
        QList<LibItem> lists{{-1, QStringLiteral("Liked songs"), QStringLiteral("Auto playlist"), {}, false, QStringLiteral("LM")},
                             {0, QStringLiteral("Chill Mix"), QStringLiteral("YouTube Music"), {}, false, QStringLiteral("RD1")},
                             {1, QStringLiteral("Road trip"), QStringLiteral("You · 42 songs"), {}, false, QStringLiteral("PL2")}};
        f.lib().setTab(Tab::playlists);
        f.lib().setPlaylists(lists);
        f.keep(QStringLiteral("playlists"));
        f.lib().setOpenPlaylist(lists[1]);
        f.lib().setPlaylistTracks(songs());
        f.keep(QStringLiteral("playlist-open"));
        f.lib().setPlaylistTracks({});
        f.lib().setPlaylistLoading(true);
        f.keep(QStringLiteral("hint-playlist-loading"));
        f.lib().setPlaylistLoading(false);
        f.lib().setPlaylistError(true);
        f.keep(QStringLiteral("hint-playlist-error"));
        f.lib().setPlaylistError(false);
        f.keep(QStringLiteral("hint-playlist-empty"));
    }
    {
        Still f;
        f.lib().setTab(Tab::search);
        f.lib().setQuery(QStringLiteral("daft punk"));
        f.lib().setResults(songs().mid(0, 3));
        f.keep(QStringLiteral("search"));
        f.lib().setSearching(true);
        f.keep(QStringLiteral("hint-searching"));
        f.lib().setSearching(false);
        f.lib().setSearchError(true);
        f.keep(QStringLiteral("hint-search-error"));
        f.lib().setSearchError(false);
        f.lib().setQuery(QString());
        f.lib().setResults({});
        f.keep(QStringLiteral("hint-search-empty"));
    }
    {
        // The live field, with its placeholder and focus.
        PanelFixture f;
        f.lib().setTab(Tab::search);
        f.keep(QStringLiteral("search-live"));
    }
    {
        Still f;
        f.keep(QStringLiteral("hint-queue-empty"));
        f.lib().setTab(Tab::playlists);
        f.keep(QStringLiteral("hint-playlists-empty"));
        f.player.setSource(SourceKind::yandex);
        f.lib().setSupported({Tab::search});
        f.lib().setTab(Tab::queue);
        f.keep(QStringLiteral("hint-unsupported"));
        f.player.setSource(SourceKind::apple);
        f.lib().setSupported({Tab::queue, Tab::search});
        f.lib().setTab(Tab::playlists);
        f.keep(QStringLiteral("hint-unsupported-apple"));
        f.lib().setTab(Tab::search);
        f.keep(QStringLiteral("hint-search-apple"));
    }
    {
        Still f;
        f.player.setSource(SourceKind::spotify);
        f.player.setPageReady(true);
        Track signedOut;
        signedOut.loggedIn = false;
        f.player.setTrack(signedOut);
        f.keep(QStringLiteral("hint-sign-in"));
    }
}

void TestPanelRenders::panelWindowHostsTheCard()
{
    PlayerModel player;
    player.lib().setQueue(songs());
    LibraryController controller(player);
    controller.show(QRectF(100, 300, 312, 530), Edge::left, QRectF(0, 0, 1440, 875));
    QWidget* panel = controller.panel();
    QCOMPARE(panel->size(), QSize(320, 470));
    // Wait for the card to finish growing in, then look at the window itself.
    QImage window;
    QVERIFY(QTest::qWaitFor([&] {
        window = panel->grab().toImage();
        return qAlpha(window.pixel(window.width() / 2, window.height() / 2)) == 255;
    }, 10000));
    QTest::qWait(1500);
    window = panel->grab().toImage();
    const QString dir = qEnvironmentVariable("WRENFOLD_RENDER_DIR");
    if (!dir.isEmpty())
        window.save(dir + QStringLiteral("/window-") + L("ru", "en") + QStringLiteral(".png"));
    // The corners outside the rounded card stay see-through.
    QCOMPARE(qAlpha(window.pixel(1, 1)), 0);
    QCOMPARE(qAlpha(window.pixel(window.width() / 2, window.height() / 2)), 255);
}

void TestPanelRenders::panelWindowMovesOnePicture_data()
{
    QTest::addColumn<bool>("newRowsWhileHidden");
    QTest::addColumn<bool>("rowsArriveOnTheWay");
    QTest::addColumn<int>("pictures");
    QTest::newRow("close-open") << false << false << 1;
    QTest::newRow("new-rows-while-hidden") << true << false << 2;
    QTest::newRow("rows-arriving-on-the-way") << false << true << 3;
}

// While the panel grows or fades, its window shows one picture of the panel at rest, scaled and
// faded: the layers are drawn into that picture only, and a frame that makes no picture draws
// nothing. The panel that faded out comes back in the same picture unless its rows changed
// meanwhile. At rest the scene shows again, drawing nothing new, as it did before.
void TestPanelRenders::panelWindowMovesOnePicture()
{
    QFETCH(bool, newRowsWhileHidden);
    QFETCH(bool, rowsArriveOnTheWay);
    QFETCH(int, pictures);
    QVERIFY(settleMotions());
    PlayerModel player;
    player.lib().setQueue(songs());
    LibraryController controller(player);
    const QRectF card(100, 300, 312, 530);
    const QRectF screen(0, 0, 1440, 875);
    QWidget* panel = controller.panel();
    auto* canvas = panel->findChild<PanelCanvas*>();
    QVERIFY(canvas);
    controller.show(card, Edge::left, screen);
    QVERIFY(settleMotions());
    const QImage shown = panel->grab().toImage();

    const int picturesBefore = canvas->pictures();
    const DrawnPictures before;
    const QString keep = qEnvironmentVariable("WRENFOLD_RENDER_DIR");
    const auto playThrough = [&](bool opening) {
        opening ? controller.show(card, Edge::left, screen) : controller.hide();
        bool saved = false;
        bool arrived = false;
        int frames = 0;
        const int atStart = canvas->pictures();
        while (!FrameDriver::shared().idle()) {
            // Once the panel shows in a picture.
            if (rowsArriveOnTheWay && opening && !arrived && canvas->pictures() > atStart) {
                player.lib().setQueue(songs());
                arrived = true;
            }
            const int made = canvas->pictures();
            const DrawnPictures frameStart;
            const QImage frame = panel->grab().toImage();
            ++frames;
            if (canvas->pictures() == made)
                QCOMPARE(DrawnPictures().since(frameStart).layers, 0);
            if (!saved && !keep.isEmpty() && qAlpha(frame.pixel(frame.width() / 2, frame.height() / 2)) >= 128) {
                frame.save(keep + QStringLiteral("/window-%1-%2-moving.png").arg(QTest::currentDataTag(), opening ? "open" : "close"));
                saved = true;
            }
            QTest::qWait(4);
        }
        QVERIFY2(frames >= 10, qPrintable(QString::number(frames)));
        QCOMPARE(arrived, rowsArriveOnTheWay && opening);
    };
    playThrough(false);
    QVERIFY(settleMotions());
    const uchar* closedIn = canvas->restPicture().constBits();
    if (newRowsWhileHidden)
        player.lib().setQueue(songs().mid(0, 2));
    if (rowsArriveOnTheWay)
        player.lib().setQueue(songs().mid(0, 3));
    playThrough(true);
    QCOMPARE(canvas->pictures() - picturesBefore, pictures);
    // A picture drawn anew goes into the memory of the one before: no fresh pages mid-motion.
    QCOMPARE(canvas->restPicture().constBits(), closedIn);
    QCOMPARE(DrawnPictures().since(before).blurs, 0);
    if (newRowsWhileHidden)
        return;
    QVERIFY(settleMotions());
    const DrawnPictures rest;
    QCOMPARE(panel->grab().toImage(), shown);
    QCOMPARE(DrawnPictures().since(rest).layers, 0);
}

// A wheel notch repaints the list's area over what the window showed; it comes out as a whole
// repaint does.
void TestPanelRenders::scrollRepaintMatchesTheWhole()
{
    PanelFixture f;
    f.lib().setQueue(PanelFixture::rows(200));
    RowList* list = f.view->list();
    // At density 1, the density a widget renders at by itself.
    QImage shown = f.render(1);
    list->scrollTo(3 * (RowView::height + RowList::spacing));
    // What the moved rows mark dirty, with the two points a view adds for antialiasing.
    const double side = RowList::padding - 2;
    const QRect exposed = list->mapRectToScene(list->boundingRect().adjusted(side, 0, -side, 0)).toAlignedRect();
    {
        QPainter painter(&shown);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(exposed, Qt::transparent);
    }
    // Through a view, as the window paints: its items see only the area exposed.
    QGraphicsView window(&f.scene);
    window.setFrameShape(QFrame::NoFrame);
    window.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    window.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    window.setAlignment(Qt::AlignLeft | Qt::AlignTop);
    window.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    window.resize(QSize(int(LibraryView::panelWidth), int(LibraryView::panelHeight)));
    window.viewport()->render(&shown, exposed.topLeft(), QRegion(exposed), QWidget::DrawChildren);
    QVERIFY(shown == f.render(1));
}

void TestPanelRenders::footerDividerShows()
{
    Still f;
    const QImage image = f.render();
    // Device rows at twice the scene's: the divider's row against the footer just below and
    // the empty list just above, at a spot clear of any text.
    const double margin = (LibraryView::panelWidth - LibraryView::cardWidth) / 2;
    const double dividerY = margin + LibraryView::cardHeight - 34 - 1;
    const int x = int(2 * (margin + 20));
    const auto level = [&](double sceneY) { return qGray(image.pixel(x, int(2 * sceneY))); };
    QVERIFY2(level(dividerY) > level(dividerY - 3) + 5,
             qPrintable(QString("%1 vs %2").arg(level(dividerY)).arg(level(dividerY - 3))));
    QVERIFY2(level(dividerY) > level(dividerY + 4) + 5,
             qPrintable(QString("%1 vs %2").arg(level(dividerY)).arg(level(dividerY + 4))));
}

void TestPanelRenders::footerTextIsElevenAndAHalf()
{
    // The size asked for is kept, not rounded to a whole one: the text lies between the two
    // whole sizes around it.
    const FontTable::Font half = FontTable::font(11.5, QFont::Medium);
    QCOMPARE(QFontInfo(half.loaded()).weight(), int(QFont::Medium));
    const QString text = QStringLiteral("Wrenfold");
    QVERIFY(FontTable::font(11, QFont::Medium).width(text) < half.width(text));
    QVERIFY(half.width(text) < FontTable::font(12, QFont::Medium).width(text));
    PanelFixture f;
    QCOMPARE(f.view->footer()->label().font, half);
}
