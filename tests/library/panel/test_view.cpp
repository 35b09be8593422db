/*
 * Drives the library panel through PanelFixture: the tests change the library and player models,
 * send clicks, hovers and key presses to the view, and check what the models, the callbacks and
 * the view show for it. What the user asks for comes out through callbacks on the models, which a
 * test replaces with recorders or counters. Setting the model directly updates the view without a
 * wait, so most checks follow the change at once. The last three tests count draws and compare
 * whole rendered pictures with those of a fresh panel, to show that drawing less still ends in the
 * same picture.
 */
#include "test_panel.h"

#include "drawnpictures.h"

#include "library/panel/hintview.h"
#include "library/panel/panelbuttons.h"
#include "library/panel/playlistdetail.h"
#include "library/panel/rowlist.h"
#include "library/panel/rowview.h"
#include "library/panel/searchfield.h"
#include "library/panel/tabbar.h"
#include "shared/lang.h"

#include <QGraphicsSceneHoverEvent>
#include <QLineEdit>

using Tab = LibraryModel::Tab;

void TestLibraryView::tabClicksAskForTheTab()
{
    PanelFixture f;
    QList<Tab> asked;
    f.lib().onTab = [&](Tab tab) { asked.append(tab); };
    TabBar* tabs = f.view->tabBar();
    // Button 0 is the queue, 1 the playlists and 2 the search; the repeated 1 shows that a click
    // on the selected tab is reported too.
    for (int i : {2, 1, 1, 0})
        f.click(tabs->mapToScene(tabs->buttonRect(i).center()));
    QCOMPARE(asked, (QList<Tab>{Tab::search, Tab::playlists, Tab::playlists, Tab::queue}));
    QCOMPARE(f.lib().tab(), Tab::queue);
}

void TestLibraryView::playlistsTabAgainClosesThePlaylist()
{
    PanelFixture f;
    const LibItem playlist{1, QStringLiteral("Mix"), {}, {}, false, QStringLiteral("PL1")};
    f.lib().setTab(Tab::playlists);
    f.lib().setOpenPlaylist(playlist);
    QVERIFY(f.view->playlistDetail());
    // Another tab keeps it open for the way back.
    f.view->tabBar()->tap(0);
    QCOMPARE(f.lib().openPlaylist(), std::optional<LibItem>(playlist));
    // Coming back from another tab only switches; the playlist is still open.
    f.view->tabBar()->tap(1);
    QVERIFY(f.view->playlistDetail());
    // The playlists tab is selected by now, so the same tap closes the playlist this time.
    f.view->tabBar()->tap(1);
    QVERIFY(!f.lib().openPlaylist());
    QVERIFY(!f.view->playlistDetail());
}

void TestLibraryView::rowClickPlaysOrOpensByTab_data()
{
    QTest::addColumn<int>("tab");
    QTest::newRow("queue") << int(Tab::queue);
    QTest::newRow("playlists") << int(Tab::playlists);
    QTest::newRow("search") << int(Tab::search);
}

void TestLibraryView::rowClickPlaysOrOpensByTab()
{
    QFETCH(int, tab);
    PanelFixture f;
    QList<QPair<Tab, LibItem>> played;
    QList<LibItem> opened;
    f.lib().onPlay = [&](Tab t, const LibItem& item) { played.append({t, item}); };
    f.lib().onOpenPlaylist = [&](const LibItem& item) { opened.append(item); };
    // The three lists get equal rows, so only the recorded tab or callback can tell which list
    // took the click.
    const QList<LibItem> rows = PanelFixture::rows(5);
    f.lib().setQueue(rows);
    f.lib().setPlaylists(rows);
    f.lib().setResults(rows);
    f.lib().setTab(Tab(tab));
    QVERIFY(f.view->list());
    f.clickItem(f.view->list()->viewFor(2));
    if (Tab(tab) == Tab::playlists) {
        QCOMPARE(opened, QList<LibItem>{rows[2]});
        QVERIFY(played.isEmpty());
    } else {
        QCOMPARE(played.size(), 1);
        QCOMPARE(played[0].first, Tab(tab));
        QCOMPARE(played[0].second, rows[2]);
        QVERIFY(opened.isEmpty());
    }
}

void TestLibraryView::hintButtonsAct()
{
    PanelFixture f;
    int sites = 0;
    int signIns = 0;
    f.lib().onOpenSite = [&] { ++sites; };
    f.player.onOpenLibrary = [&] { ++signIns; };

    // The panel starts on the queue tab, which this set leaves out, so the hint's button leads to
    // the site.
    f.lib().setSupported({Tab::search});
    QVERIFY(f.view->hint());
    f.clickItem(f.view->hint()->button());
    QCOMPARE(sites, 1);

    // With every tab supported and the page ready, being signed out is what remains to explain,
    // and the hint's button now leads to onOpenLibrary.
    f.lib().setSupported({Tab::queue, Tab::playlists, Tab::search});
    f.player.setPageReady(true);
    Track signedOut;
    signedOut.loggedIn = false;
    f.player.setTrack(signedOut);
    QCOMPARE(f.view->hint()->icon(), QStringLiteral("person.crop.circle.badge.questionmark"));
    f.clickItem(f.view->hint()->button());
    QCOMPARE(signIns, 1);
    // Still 1: the button of the new hint must not carry the action of the old one.
    QCOMPARE(sites, 1);

    // A hint without a button shows none.
    f.player.setPageReady(false);
    QCOMPARE(f.view->hint()->icon(), QStringLiteral("music.note.list"));
    QVERIFY(!f.view->hint()->button());
}

void TestLibraryView::footerOpensTheSite()
{
    PanelFixture f;
    int sites = 0;
    f.lib().onOpenSite = [&] { ++sites; };
    f.clickItem(f.view->footer());
    QCOMPARE(sites, 1);
    // The footer names the current source, so a change of source has to relabel it.
    f.player.setSource(SourceKind::apple);
    QCOMPARE(f.view->footer()->label().text, L("Открыть «Музыку»", "Open Music"));
}

void TestLibraryView::searchFieldSubmitsAndClears()
{
    PanelFixture f;
    QStringList searched;
    int otherCalls = 0;
    f.lib().onSearch = [&](const QString& text) { searched.append(text); };
    f.lib().onTab = [&](Tab) { ++otherCalls; };
    // The field exists only on the search tab, so the tab is set before the field is fetched.
    // Setting it on the model does not call onTab, which is why otherCalls can be expected to stay
    // 0 to the end.
    f.lib().setTab(Tab::search);
    SearchField* field = f.view->searchField();
    QVERIFY(field);
    QLineEdit* editor = field->editor();
    QCOMPARE(editor->placeholderText(), L("Песня или исполнитель", "Song or artist"));

    // Return with nothing typed still asks; the sources ignore a blank query.
    QTest::keyClick(editor, Qt::Key_Return);
    QTest::keyClicks(editor, QStringLiteral("  daft punk "));
    // The query follows the typing before Return is pressed, and its outer spaces are kept both
    // here and in the submitted text.
    QCOMPARE(f.lib().query(), QStringLiteral("  daft punk "));
    QVERIFY(field->clearButton()->isVisible());
    QTest::keyClick(editor, Qt::Key_Return);
    QCOMPARE(searched, (QStringList{QString(), QStringLiteral("  daft punk ")}));

    // Clearing empties the query and the results, and asks for nothing.
    f.lib().setResults(PanelFixture::rows(3));
    f.lib().setSearchError(true);
    f.clickItem(field->clearButton());
    QCOMPARE(f.lib().query(), QString());
    QVERIFY(f.lib().results().isEmpty());
    // The error flag was set just before the click to show that clearing leaves it alone.
    QVERIFY(f.lib().searchError());
    QCOMPARE(editor->text(), QString());
    QVERIFY(!field->clearButton()->isVisible());
    // The two searches are those of the two Return presses above; the click on the clear button
    // added none.
    QCOMPARE(searched.size(), 2);
    QCOMPARE(otherCalls, 0);

    // The model's query shows in the field.
    f.lib().setQuery(QStringLiteral("abba"));
    QCOMPARE(editor->text(), QStringLiteral("abba"));
}

void TestLibraryView::searchFieldShowsOnlyOnASupportedSearchTab()
{
    PanelFixture f;
    QVERIFY(!f.view->searchField());
    f.lib().setTab(Tab::search);
    QVERIFY(f.view->searchField());
    // The tab stays on search but is no longer supported, so the field has to go and a hint takes
    // its place.
    f.lib().setSupported({Tab::queue});
    QVERIFY(!f.view->searchField());
    QCOMPARE(f.view->hint()->icon(), QStringLiteral("safari"));
}

void TestLibraryView::playlistDetailActs()
{
    PanelFixture f;
    const LibItem playlist{1, QStringLiteral("Mix"), {}, {}, false, QStringLiteral("PL1")};
    QList<QPair<Tab, LibItem>> played;
    QList<QPair<LibItem, LibItem>> tracksPlayed;
    int tabs = 0;
    int sites = 0;
    f.lib().onPlay = [&](Tab t, const LibItem& item) { played.append({t, item}); };
    f.lib().onPlayTrack = [&](const LibItem& track, const LibItem& list) { tracksPlayed.append({track, list}); };
    f.lib().onTab = [&](Tab) { ++tabs; };
    f.lib().onOpenSite = [&] { ++sites; };
    f.lib().setTab(Tab::playlists);
    f.lib().setOpenPlaylist(playlist);
    f.lib().setPlaylistLoading(true);
    PlaylistDetail* detail = f.view->playlistDetail();
    QVERIFY(detail);
    // With no tracks there is nothing to play, so the button is missing until setPlaylistTracks
    // below.
    QVERIFY(!detail->playAllButton());
    QCOMPARE(detail->hint()->text(), L("Загружаю песни…", "Loading songs…"));

    f.lib().setPlaylistLoading(false);
    // The detail view fetched above is updated in place when loading ends and when tracks arrive,
    // so the same pointer serves up to the click on Back.
    QCOMPARE(detail->hint()->text(), L("В плейлисте пусто", "This playlist is empty"));
    f.clickItem(detail->hint()->button());
    QCOMPARE(sites, 1);

    const QList<LibItem> tracks = PanelFixture::rows(8);
    f.lib().setPlaylistTracks(tracks);
    QVERIFY(detail->list());
    // Play all hands the playlist itself to onPlay. A click on a track goes to onPlayTrack
    // instead, with the track first and its playlist second.
    f.clickItem(detail->playAllButton());
    QCOMPARE(played.size(), 1);
    QCOMPARE(played[0].first, Tab::playlists);
    QCOMPARE(played[0].second, playlist);
    f.clickItem(detail->list()->viewFor(3));
    QCOMPARE(tracksPlayed.size(), 1);
    QCOMPARE(tracksPlayed[0].first, tracks[3]);
    QCOMPARE(tracksPlayed[0].second, playlist);

    // Back closes the playlist without asking for the list again.
    f.clickItem(detail->backButton());
    QVERIFY(!f.lib().openPlaylist());
    QCOMPARE(tabs, 0);
    // The view has let go of the detail along with the playlist, so the pointer must not be used
    // from here on.
    QVERIFY(!f.view->playlistDetail());
}

void TestLibraryView::queueOpensAtThePlayingRow_data()
{
    QTest::addColumn<int>("current");
    QTest::addColumn<bool>("atTop");
    // An index of -1 marks none of the rows as current.
    QTest::newRow("no current row") << -1 << true;
    QTest::newRow("40th row") << 39 << false;
}

void TestLibraryView::queueOpensAtThePlayingRow()
{
    QFETCH(int, current);
    QFETCH(bool, atTop);
    PanelFixture f;
    // The queue is filled while search is showing, so the list first appears with its current row
    // already known. It is this first showing that centres the row; a later refresh leaves the
    // offset alone, as refreshKeepsTheScroll checks.
    f.lib().setTab(Tab::search);
    f.lib().setQueue(PanelFixture::rows(100, current));
    f.lib().setTab(Tab::queue);
    RowList* list = f.view->list();
    QVERIFY(list);
    if (atTop) {
        QCOMPARE(list->offset(), 0.0);
        return;
    }
    RowView* row = list->viewFor(current);
    QVERIFY(row);
    // The row's centre is mapped into the list's coordinates, so it can be compared with the
    // middle of the visible part whatever the offset is.
    const double rowCentre = row->mapToItem(list, row->boundingRect().center()).y();
    QVERIFY(qAbs(rowCentre - list->boundingRect().height() / 2) < 0.5);
}

void TestLibraryView::refreshKeepsTheScroll()
{
    PanelFixture f;
    f.lib().setQueue(PanelFixture::rows(100));
    RowList* list = f.view->list();
    list->scrollTo(1000);
    // The timer's refresh marks another row; the list stays where the user left it.
    f.lib().setQueue(PanelFixture::rows(100, 80));
    QCOMPARE(list->offset(), 1000.0);
    // Fewer rows keep as much of the place as still exists.
    f.lib().setQueue(PanelFixture::rows(10));
    // The old offset of 1000 lies past the end of ten rows, so the list is held at its new maximum
    // instead of showing empty space.
    QCOMPARE(list->offset(), list->maxOffset());
}

void TestLibraryView::stillPicturesShowTheFirstRows()
{
    // The argument asks for a still picture: a fixed number of rows, nothing to scroll and no
    // answer to clicks.
    PanelFixture f(true);
    f.lib().setQueue(PanelFixture::rows(10));
    QCOMPARE(f.view->list()->rows().size(), LibraryView::stillRows);
    QCOMPARE(f.view->list()->maxOffset(), 0.0);
    int played = 0;
    f.lib().onPlay = [&](Tab, const LibItem&) { ++played; };
    f.clickItem(f.view->list()->viewFor(0));
    // The click landed on a row that is there, yet a still panel plays nothing.
    QCOMPARE(played, 0);

    f.lib().setTab(Tab::playlists);
    f.lib().setOpenPlaylist(LibItem{0, QStringLiteral("Mix"), {}, {}, false, QStringLiteral("PL")});
    f.lib().setPlaylistTracks(PanelFixture::rows(8));
    QCOMPARE(f.view->playlistDetail()->list()->rows().size(), PlaylistDetail::stillRows);

    f.lib().setTab(Tab::search);
    f.lib().setQuery(QStringLiteral("abba"));
    // The field itself is present in a still picture; only its editor widget stays hidden.
    QVERIFY(!f.view->searchField()->editor()->isVisible());
}

void TestLibraryView::rowMarksAndHighlight()
{
    PanelFixture f;
    QList<LibItem> rows = PanelFixture::rows(3, 1);
    f.lib().setQueue(rows);
    RowView* plain = f.view->list()->viewFor(0);
    RowView* current = f.view->list()->viewFor(1);
    // Hovering lifts a plain row from 0 to 0.08, while the current row stays at 0.14 with or
    // without the pointer over it.
    QCOMPARE(plain->highlight(), 0.0);
    QCOMPARE(current->highlight(), 0.14);
    QGraphicsSceneHoverEvent enter(QEvent::GraphicsSceneHoverEnter);
    f.scene.sendEvent(plain, &enter);
    f.scene.sendEvent(current, &enter);
    QCOMPARE(plain->highlight(), 0.08);
    QCOMPARE(current->highlight(), 0.14);
    // A refresh that keeps the row keeps its hover; another row in its place does not.
    f.lib().setQueue(rows);
    QVERIFY(plain->hovered());
    // A new title alone makes it another item. The view at index 0 is reused for it, so a hover
    // carried over would light up a row the pointer never entered.
    rows[0].title = QStringLiteral("Other");
    f.lib().setQueue(rows);
    QVERIFY(!plain->hovered());
}

void TestLibraryView::thousandRowsMakeAScreenfulOfViews()
{
    PanelFixture f;
    f.lib().setQueue(PanelFixture::rows(1000));
    RowList* list = f.view->list();
    // Counts the row views among the list's children; a child of another type fails the cast and
    // adds 0.
    const auto views = [&] {
        int count = 0;
        for (QGraphicsItem* child : list->childItems())
            count += dynamic_cast<RowView*>(child) != nullptr;
        return count;
    };
    QVERIFY(views() < 12);
    // The far end is checked too, since views left behind on the way down would push the count
    // past the limit.
    list->scrollTo(list->maxOffset());
    QVERIFY(views() < 12);
    QVERIFY(list->viewFor(999));
    // Titles count from 1 and indices from 0, so the view for index 999 shows song 1000.
    QCOMPARE(list->viewFor(999)->item().title, QStringLiteral("Song 1000"));
}

void TestLibraryView::scrollDrawsOnlyTheRowsComingIntoView_data()
{
    // One notch moves by three rows, each counted with the gap that follows it.
    const double notch = 3 * (RowView::height + RowList::spacing);
    QTest::addColumn<double>("by");
    QTest::newRow("a few points") << 10.0;
    QTest::newRow("a wheel notch down") << notch;
    QTest::newRow("a wheel notch up") << -notch;
    QTest::newRow("more than a screenful") << 800.0;
}

// Rows that stay in view keep their pictures through a scroll: only rows coming into view are
// drawn, and the list looks as one opened at the new place does.
void TestLibraryView::scrollDrawsOnlyTheRowsComingIntoView()
{
    QFETCH(double, by);
    PanelFixture f;
    f.lib().setQueue(PanelFixture::rows(200));
    RowList* list = f.view->list();
    list->scrollTo(500);
    // viewFor gives null for a row without a view, so the set holds the indices that have one now.
    const auto shown = [list] {
        QSet<int> rows;
        for (int i = 0; i < list->rows().size(); ++i)
            if (list->viewFor(i))
                rows.insert(i);
        return rows;
    };
    // The sum covers only the views that are children at the time of the call. It serves as a
    // running total because views that leave the screen are kept for other rows; dropping one
    // would take its past draws out of the sum.
    const auto draws = [list] {
        int count = 0;
        for (QGraphicsItem* child : list->childItems())
            if (auto* row = dynamic_cast<RowView*>(child))
                count += row->draws();
        return count;
    };
    // The first paint gives the shown rows their pictures, so what is drawn later is down to the
    // scroll alone.
    f.render();
    const QSet<int> before = shown();
    const int drawnBefore = draws();
    list->scrollTo(500 + by);
    const QImage scrolled = f.render();
    // If rows 8 to 16 were shown before and rows 11 to 19 are shown now, the difference is 17, 18
    // and 19, and exactly three draws are allowed.
    QCOMPARE(draws() - drawnBefore, int((shown() - before).size()));

    // A second panel goes to the new place before its first paint, so its picture owes nothing to
    // reused rows and can serve as the reference.
    PanelFixture opened;
    opened.lib().setQueue(PanelFixture::rows(200));
    opened.view->list()->scrollTo(500 + by);
    QVERIFY(scrolled == opened.render());
}

// While the selection slides under them the labels are one picture, laid out once; at rest the
// bar looks as one that started on that tab.
void TestLibraryView::tabSlideLaysOutTheLabelsOnce()
{
    PanelFixture f;
    TabBar* tabs = f.view->tabBar();
    tabs->tap(2);
    // Forty frames with 10 ms between them give the slide at least 400 ms to come to rest,
    // painting all along.
    for (int frame = 0; frame < 40; ++frame) {
        f.render();
        QTest::qWait(10);
    }
    // Nothing was rendered before the tap, so the count covers the slide from its first frame.
    QCOMPARE(tabs->labelDraws(), 1);
    PanelFixture started;
    started.lib().setTab(Tab::search);
    QVERIFY(f.render() == started.render());
}

void TestLibraryView::presenceDrawsEachPictureOnce_data()
{
    QTest::addColumn<bool>("opening");
    QTest::addColumn<double>("density");
    for (double density : {1.0, 2.0}) {
        QTest::addRow("open@%g", density) << true << density;
        QTest::addRow("close@%g", density) << false << density;
    }
}

// The presence spring grows and fades the panel's pictures as drawn: each is drawn at most once
// on the way and once sharp at rest; a panel on its way out draws nothing.
void TestLibraryView::presenceDrawsEachPictureOnce()
{
    QFETCH(bool, opening);
    QFETCH(double, density);
    // From rest on the other side; every frame painted, as the panel's window would.
    const QString keep = qEnvironmentVariable("WRENFOLD_RENDER_DIR");
    // Plays one whole transition on the given panel and leaves in drawn what was drawn from its
    // start until rest. A fixture starts out shown, so for opening it is first hidden and left to
    // settle.
    const auto playThrough = [&](PanelFixture& panel, DrawnPictures& drawn) {
        if (opening) {
            panel.lib().setShown(false);
            QVERIFY(settleMotions());
        }
        panel.render(density);
        // Taken after the resting frame has been rendered, so that frame's draws are not part of
        // the difference.
        const DrawnPictures rest;
        panel.lib().setShown(opening);
        int frames = 0;
        bool saved = false;
        // The loop paints a frame, lets the event loop run for 4 ms and asks again, until the
        // shared driver has no motion left.
        while (!FrameDriver::shared().idle()) {
            const QImage frame = panel.render(density);
            ++frames;
            // Only when WRENFOLD_RENDER_DIR is set does the first frame at half opacity or more go
            // to disk, for a person to look at; the checks do not depend on it.
            if (!saved && !keep.isEmpty() && panel.view->opacity() >= 0.5) { // soft at most, never misplaced
                frame.save(keep + QStringLiteral("/presence-%1-%2-moving.png").arg(opening ? "open" : "close").arg(density));
                saved = true;
            }
            QTest::qWait(4);
        }
        // With just a few frames painted, low draw counts would prove little about the motion.
        QVERIFY2(frames >= 10, qPrintable(QString::number(frames)));
        QVERIFY(settleMotions());
        drawn = DrawnPictures().since(rest);
    };
    // The frame driver is shared by all panels, so motions left over from an earlier one would
    // keep the loop above running.
    QVERIFY(settleMotions());
    DrawnPictures drawn;
    {
        // This run's counts are overwritten by the next run's, so a picture that is drawn once and
        // then shared between panels is not held against the measured one.
        PanelFixture once;
        playThrough(once, drawn);
    }
    PanelFixture panel;
    playThrough(panel, drawn);
    // A QVERIFY that fails inside the lambda returns from the lambda alone, so the test has to
    // stop itself here.
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(drawn.blurs, 0);
    QCOMPARE(drawn.soft, 0);
    const QImage settled = panel.render(density);

    // At rest it is the panel that was in that state from the start; that panel's first paint
    // draws each of its layers once.
    PanelFixture still;
    if (!opening) {
        // The next render follows without settling, so the hidden state has to be reached at once
        // and not through the spring.
        still.player.staticRender = true;
        still.lib().setShown(false);
    }
    const DrawnPictures before;
    // This compare also renders still for the first time, and those are the layers counted on the
    // next line; an earlier render of still would make that count too low.
    QCOMPARE(settled, still.render(density));
    const int layers = DrawnPictures().since(before).layers;
    // Each layer may be drawn once on the way and once sharp at rest: a panel of 5 layers may draw
    // up to 10.
    QVERIFY2(drawn.layers <= 2 * layers, qPrintable(QStringLiteral("%1 layers; the panel has %2").arg(drawn.layers).arg(layers)));
}
