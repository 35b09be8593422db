/*
 * Runs MusicPage on a real web engine against fixture sites and checks what reaches the
 * PlayerModel, what the page's player was told to do and where navigation goes. A typical test
 * builds a model and a page on it, activates or loads the page, puts a track in with the fixture's
 * loadTrack and then waits, because scripts and polls answer asynchronously. Results are read from
 * the model, from spies on the poll timer and from fixtureLog inside the page. Navigation rules
 * and window-frame arithmetic are plain static calls driven by data tables, without a page.
 */
#include "test_musicpage.h"

#include "fakenetwork.h"
#include "shared/lang.h"
#include "platform/settings.h"
#include "player/playermodel.h"
#include "sources/web/musicpage.h"
#include "sources/web/navigation.h"
#include "sources/web/pagescripts.h"
#include "player/servicehosts.h"
#include "sources/web/playerwebpage.h"
#include "sources/web/signinwindow.h"
#include "webfixture.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineProfile>

#include <cmath>
#include <limits>
#include <signal.h>

// Test data columns carry their values as QVariant, so addColumn and QFETCH need Command known to
// Qt's meta-type system. The macro has to stand outside every namespace.
Q_DECLARE_METATYPE(Command)

using namespace WebFixture;

namespace {
// The trailing slash matters: loaded addresses are compared with this value, and QUrl holds an
// empty path and "/" to be different.
const QUrl youtube(QStringLiteral("https://music.youtube.com/"));

// Activates the page and waits until its home page has loaded.
bool activateLoaded(MusicPage& page)
{
    // The spy is set up before activate(), so a fast load cannot finish unseen. The result says
    // that a load ended within 30 seconds; the signal's own success flag is not read here.
    QSignalSpy loaded(page.page(), &QWebEnginePage::loadFinished);
    page.activate();
    return loaded.wait(30000);
}

// Entries come in the order they were logged, joined by '|', so one comparison checks which
// actions ran, in what order, and that nothing else did. An empty text means no action.
QString actions(MusicPage& page)
{
    return eval(page, QStringLiteral("fixtureLog.join('|')")).toString();
}

// Collects what the pages open in the user's programs.
class OutsideOpener : public QObject {
    Q_OBJECT
public:
    OutsideOpener()
    {
        // Qt calls the handler by the slot's name, so "open" must match the slot below, and that
        // must stay a slot taking a QUrl. Addresses with a scheme outside this list are not
        // collected.
        for (const char* scheme : {"http", "https", "mailto"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "open");
    }
    ~OutsideOpener() override
    {
        // Gives the schemes back, so that tests which run later do not find this object's handlers
        // still in place.
        for (const char* scheme : {"http", "https", "mailto"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }
    // Kept in order of arrival with duplicates, so a link opened twice shows as two entries.
    QList<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened << url; }
};
} // namespace

void MusicPageTests::pollPublishesOnlyChanges()
{
    PlayerModel model;
    FakeNetwork network;
    model.setNetwork(&network);
    MusicPage page(model, SourceKind::youtube);
    QVERIFY(!model.pageReady());
    // Both spies exist before activate(), so the counts at the end cover the whole life of the
    // page, including its first poll.
    QSignalSpy tracks(&model, &PlayerModel::trackChanged);
    QSignalSpy ready(&model, &PlayerModel::pageReadyChanged);
    page.setFastPolling(true);
    QVERIFY(activateLoaded(page)); // the home page: nothing loaded yet
    QCOMPARE(page.page()->url(), youtube);
    QVERIFY(QTest::qWaitFor([&] { return model.track().loggedIn == true; }, 20000));
    QVERIFY(model.pageReady());
    QVERIFY(model.track().isEmpty());

    const QString art = QStringLiteral("https://lh3.googleusercontent.com/c=w60-h60");
    await(page, QStringLiteral("fixture.loadTrack({title: 'Song', artist: 'Singer', duration: 30, art: ['%1']})").arg(art));
    QVERIFY(QTest::qWaitFor([&] { return model.track().title == QLatin1String("Song"); }, 10000));
    QSignalSpy ticks(&page.pollTimer(), &QTimer::timeout);
    QVERIFY(QTest::qWaitFor([&] { return ticks.size() >= 2; }, 10000)); // metadata settles
    // A tick only starts a poll, and the page's answer comes later. The pause lets the last answer
    // arrive before the count is taken; otherwise a late publication would be charged to the quiet
    // period that follows.
    QTest::qWait(300);
    const qsizetype written = tracks.size();
    // Counting starts again from zero, so the next four ticks are four fresh chances to republish
    // the same track.
    ticks.clear();
    QVERIFY(QTest::qWaitFor([&] { return ticks.size() >= 4; }, 10000));
    QTest::qWait(300);
    QCOMPARE(tracks.size(), written); // a paused, unchanged page republishes nothing
    // The page went from not ready to ready once and did not flicker between polls.
    QCOMPARE(ready.size(), 1);
    // The size suffix is rewritten on the way to the model: w60-h60 in the page becomes w544-h544,
    // and the text before it stays as it was.
    QCOMPARE(model.track().artURL, QStringLiteral("https://lh3.googleusercontent.com/c=w544-h544"));
    // The cover was asked for once, although many polls reported the same track.
    QCOMPARE(network.urls().count(QUrl(model.track().artURL)), 1);
    page.deactivate();
}

// Follows the notice through a home page, a blocked page and the home page again: absent, present,
// absent.
void MusicPageTests::blockedNotice()
{
    PlayerModel model;
    MusicPage page(model, SourceKind::yandex);
    QSignalSpy notices(&model, &PlayerModel::noticeChanged);
    page.activate();
    QVERIFY(QTest::qWaitFor([&] { return model.pageReady(); }, 20000));
    QVERIFY(!model.notice());
    QCOMPARE(notices.size(), 0);
    page.open(QUrl(QStringLiteral("https://music.yandex.ru/blocked")), false);
    QVERIFY(QTest::qWaitFor([&] { return model.notice().has_value(); }, 20000));
    QCOMPARE(model.notice()->subtitle, L(QStringLiteral("Работает только через VPN"), QStringLiteral("Works only via VPN")));
    QVERIFY(model.notice()->title.startsWith(SourceKind(SourceKind::yandex).name()));
    // The spy starts when the notice is already up, so both ticks below are polls that meet the
    // same blocked page again.
    QSignalSpy ticks(&page.pollTimer(), &QTimer::timeout);
    QVERIFY(ticks.wait(5000));
    QVERIFY(ticks.wait(5000));
    QCOMPARE(notices.size(), 1); // an equal notice is not written again
    // Nobody clears the notice by hand: polling the ordinary page has to take it away.
    page.open(QUrl(QStringLiteral("https://music.yandex.ru/")), false);
    QVERIFY(QTest::qWaitFor([&] { return !model.notice().has_value(); }, 20000));
    page.deactivate();
}

void MusicPageTests::pollIntervals()
{
    PlayerModel model;
    MusicPage page(model, SourceKind::spotify);
    page.setFastPolling(true);
    QVERIFY(!page.pollTimer().isActive()); // inactive: only stored
    // Back to slow before activation, so activate() must choose the slow interval from the stored
    // value, and the later switch to fast is a real change.
    page.setFastPolling(false);
    page.activate();
    QCOMPARE(page.pollTimer().interval(), MusicPage::slowPollMs);
    // Starting a running QTimer again gives it a new id, so comparing ids reveals a restart that
    // the interval alone would not show. A restart would also push the next poll further away.
    const int timerId = page.pollTimer().timerId();
    page.setFastPolling(false);
    QCOMPARE(page.pollTimer().timerId(), timerId); // unchanged value: no restart
    page.setFastPolling(true);
    QVERIFY(page.pollTimer().isActive());
    QCOMPARE(page.pollTimer().interval(), MusicPage::fastPollMs);
    page.deactivate();
    QVERIFY(!page.pollTimer().isActive());
    // This is a real change, from fast to slow, yet it must not wake the timer of a page that has
    // been deactivated.
    page.setFastPolling(false);
    QVERIFY(!page.pollTimer().isActive());
}

// Qt Test calls this first, then runs the test function of the same name without _data once for
// each row.
void MusicPageTests::deactivatePausesOnlyPlaying_data()
{
    QTest::addColumn<bool>("playing");
    QTest::newRow("playing") << true;
    QTest::newRow("paused") << false;
}

void MusicPageTests::deactivatePausesOnlyPlaying()
{
    QFETCH(bool, playing);
    PlayerModel model;
    MusicPage page(model, SourceKind::youtube);
    QVERIFY(activateLoaded(page));
    QVERIFY(QTest::qWaitFor([&] { return model.pageReady(); }, 20000));
    await(page, QStringLiteral("fixture.loadTrack({title: 'Song', artist: 'Singer', duration: 30})"));
    if (playing) {
        // Plays the element directly instead of sending a command. This leaves fixtureLog empty,
        // so a later "session:pause" can only come from the deactivation.
        eval(page, QStringLiteral("document.querySelector('video').play()"));
        // The model must learn of the playing state now: once the page is deactivated, the timer
        // that reports it has stopped.
        QVERIFY(QTest::qWaitFor([&] { return model.track().playing; }, 10000));
    }
    page.deactivate();
    // The timer has to be stopped as soon as deactivate() returns, while the pause script reaches
    // the page later and is therefore waited for.
    QVERIFY(!page.pollTimer().isActive());
    // The pause script goes to the page's own pause handler.
    QVERIFY(QTest::qWaitFor([&] { return actions(page) == (playing ? "session:pause" : ""); }, 5000));
    const Track before = model.track();
    // Longer than the regular interval of about a second, so a timer still running would have
    // polled at least once.
    QTest::qWait(1500);
    QCOMPARE(model.track(), before); // no polling while inactive
}

// Volume reaches the player as a whole number from 0 to 100: 49.5 becomes 50, 100.4 becomes 100
// and -3 becomes 0. Seek keeps its fraction, so 37.5 stays 37.5, but a negative position becomes
// 0.
void MusicPageTests::commandNumbers_data()
{
    QTest::addColumn<Command>("command");
    QTest::addColumn<QString>("sent");
    QTest::newRow("volume 49.5") << Command::volume(49.5) << "player:volume 50";
    QTest::newRow("volume 100.4") << Command::volume(100.4) << "player:volume 100";
    QTest::newRow("volume -3") << Command::volume(-3) << "player:volume 0";
    // NaN needs a case of its own: every ordering comparison with it is false, so a plain clamp
    // would let it through to the script.
    QTest::newRow("volume nan") << Command::volume(std::nan("")) << "player:volume 0";
    QTest::newRow("seek 37.5") << Command::seek(37.5) << "player:seek 37.5 true";
    QTest::newRow("seek -5") << Command::seek(-5) << "player:seek 0 true";
    QTest::newRow("seek nan") << Command::seek(std::nan("")) << "player:seek 0 true";
    // Infinity goes to the start of the track, not to its end; a value that is not finite counts
    // as 0.
    QTest::newRow("seek infinite") << Command::seek(std::numeric_limits<double>::infinity()) << "player:seek 0 true";
    QTest::newRow("next") << Command::next() << "bar:next";
}

void MusicPageTests::commandNumbers()
{
    QFETCH(Command, command);
    QFETCH(QString, sent);
    PlayerModel model;
    MusicPage page(model, SourceKind::youtube);
    QVERIFY(activateLoaded(page));
    await(page, QStringLiteral("fixture.loadTrack({title: 'Song', artist: 'Singer', duration: 30})"));
    // The track must be in the model before the command is run. With nothing loaded, run() can
    // take another path, as playWithNothingLoaded shows for toggle.
    QVERIFY(QTest::qWaitFor([&] { return !model.track().isEmpty(); }, 20000));
    page.run(command);
    // The whole log is compared, so the command must have caused this one action and no other.
    QVERIFY(QTest::qWaitFor([&] { return actions(page) == sent; }, 10000));
    page.deactivate();
}

// Shows that a command brings its own poll. The command is sent right after a regular tick, and
// the new state must reach the model before the next tick fires.
void MusicPageTests::repollAfterCommand()
{
    PlayerModel model;
    MusicPage page(model, SourceKind::youtube);
    QVERIFY(activateLoaded(page));
    await(page, QStringLiteral("fixture.loadTrack({title: 'Song', artist: 'Singer', duration: 30})"));
    QVERIFY(QTest::qWaitFor([&] { return !model.track().isEmpty(); }, 20000));
    QSignalSpy ticks(&page.pollTimer(), &QTimer::timeout);
    QVERIFY(ticks.wait(5000)); // just after a regular tick: the next one is a second away
    // Drops the tick just waited for, so the final count covers only the time after the command.
    ticks.clear();
    page.run(Command::toggle());
    QVERIFY(QTest::qWaitFor([&] { return model.track().playing; }, 5000));
    QCOMPARE(ticks.size(), 0); // brought by the re-poll, not by the regular tick
    page.deactivate();
}

// Each service gets a block of its own, so the first page and its model are destroyed before the
// second pair is built.
void MusicPageTests::playWithNothingLoaded()
{
    {
        // Signed in on YouTube Music: the liked list opens and starts once.
        PlayerModel model;
        MusicPage page(model, SourceKind::youtube);
        page.activate();
        // The sign-in state has to be known before the toggle, since the expected result here is
        // the one for a signed-in user.
        QVERIFY(QTest::qWaitFor([&] { return model.track().loggedIn == true; }, 20000));
        page.run(Command::toggle());
        QVERIFY(QTest::qWaitFor([&] { return page.page()->url() == ServiceHosts::liked(); }, 10000));
        QVERIFY(QTest::qWaitFor([&] { return model.track().playing; }, 20000));
        // A single entry means playback was started once. A second toggle would have paused the
        // track again.
        QCOMPARE(actions(page), QStringLiteral("bar:toggle"));
        // A signed-in user gets the music without the window coming up.
        QVERIFY(!page.window()->isVisible());
        page.deactivate();
    }
    {
        // Spotify: the sign-in window, and no script.
        PlayerModel model;
        MusicPage page(model, SourceKind::spotify);
        page.activate();
        QVERIFY(QTest::qWaitFor([&] { return model.pageReady(); }, 20000));
        page.run(Command::toggle());
        QVERIFY(page.window()->isVisible());
        QCOMPARE(actions(page), QString());
        page.window()->close();
        QVERIFY(!page.window()->isVisible());
        page.deactivate();
    }
}

void MusicPageTests::autoplaySkipsAdvertisements()
{
    PlayerModel model;
    MusicPage page(model, SourceKind::youtube);
    page.setFastPolling(true);
    page.activate();
    // The second argument of open() asks for autoplay once the page has something to play. The "&"
    // form presumes that the liked address already has a query; ad=1 makes the fixture begin with
    // an advertisement.
    page.open(QUrl(ServiceHosts::liked().toString() + QStringLiteral("&ad=1")), true);
    // The advertisement has a duration, so it looks playable. Only the ad flag tells autoplay to
    // hold back.
    QVERIFY(QTest::qWaitFor([&] { return model.track().ad && model.track().duration > 0; }, 20000));
    QSignalSpy ticks(&page.pollTimer(), &QTimer::timeout);
    // Three polls see the advertisement, which gives autoplay three chances to start too early.
    QVERIFY(QTest::qWaitFor([&] { return ticks.size() >= 3; }, 10000));
    QCOMPARE(actions(page), QString());
    eval(page, QStringLiteral("fixture.setAd(false)")); // the track after the advertisement
    QVERIFY(QTest::qWaitFor([&] { return model.track().playing; }, 10000));
    // Time for a mistaken second toggle to show up: it would pause the track and add another entry
    // to the log.
    QTest::qWait(600);
    QCOMPARE(actions(page), QStringLiteral("bar:toggle"));
    page.deactivate();
}

void MusicPageTests::autoplayWindowCloses()
{
    PlayerModel model;
    MusicPage page(model, SourceKind::youtube);
    page.setFastPolling(true);
    page.activate();
    page.open(youtube, true); // nothing playable appears in the window
    QVERIFY(QTest::qWaitFor([&] { return model.pageReady(); }, 20000));
    // The request to autoplay lapses after autoplayWindowMs. The extra second keeps the test clear
    // of the exact limit.
    QTest::qWait(MusicPage::autoplayWindowMs + 1000);
    await(page, QStringLiteral("fixture.loadTrack({title: 'Late', artist: 'Singer', duration: 30})"));
    QVERIFY(QTest::qWaitFor([&] { return model.track().title == QLatin1String("Late"); }, 10000));
    // The late track is already in the model. Several fast polls may pass in this time, and none
    // may start it.
    QTest::qWait(800);
    QCOMPARE(actions(page), QString());
    QVERIFY(!model.track().playing);
    page.deactivate();
}

// An address is own when it is https and its host is a service's domain, a sub-domain of it, or a
// sign-in host. A plain test of the ending is not enough: evilyoutube.com ends in youtube.com, but
// without the dot that marks a sub-domain.
void MusicPageTests::isOwn_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("own");
    QTest::newRow("root") << "https://music.youtube.com/" << true;
    QTest::newRow("bare domain") << "https://spotify.com/" << true;
    QTest::newRow("sub-domain") << "https://accounts.spotify.com/login" << true;
    // QUrl lowers the case of scheme and host while parsing, so capitals make no difference.
    QTest::newRow("upper case") << "HTTPS://Music.Yandex.RU/" << true;
    QTest::newRow("look-alike") << "https://evilyoutube.com/" << false;
    QTest::newRow("suffix trick") << "https://youtube.com.evil.net/" << false;
    QTest::newRow("http") << "http://music.youtube.com/" << false;
    QTest::newRow("sign-in host") << "https://accounts.google.co.uk/signin" << true;
    QTest::newRow("sign-in look-alike") << "https://accountsgoogle.com/" << false;
    QTest::newRow("sign-in country form") << "https://accounts.google.com.br/" << true;
    QTest::newRow("sign-in country code") << "https://accounts.google.de/" << true;
    // A match on the prefix "accounts.google." would accept this row and the next. What follows
    // the prefix must be a country form and nothing more: co.uk, com.br and de pass, while
    // co.uk.evil.test does not.
    QTest::newRow("sign-in prefix on a foreign domain") << "https://accounts.google.evil.test/" << false;
    QTest::newRow("sign-in host before a foreign domain") << "https://accounts.google.co.uk.evil.test/" << false;
    QTest::newRow("foreign") << "https://example.com/" << false;
    QTest::newRow("no host") << "https:///path" << false;
    // The part after "@" is no host to QUrl, and the scheme is not https either.
    QTest::newRow("mailto") << "mailto:a@youtube.com" << false;
}

void MusicPageTests::isOwn()
{
    QFETCH(QString, url);
    QFETCH(bool, own);
    QCOMPARE(Navigation::isOwn(QUrl(url)), own);
}

// The result depends on three things: the address, whether a link was followed, and whether the
// main frame is navigating. A foreign link in the main frame goes outside, a foreign redirect
// there is allowed over https and cancelled over http, and the sub-frame row is allowed even over
// http.
void MusicPageTests::navigationPolicy_data()
{
    using D = Navigation::Decision;
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("link");
    QTest::addColumn<bool>("mainFrame");
    // The decision travels as an int, so the column needs no meta-type declaration; the test
    // converts the actual result in the same way.
    QTest::addColumn<int>("decision");
    QTest::newRow("no address") << "" << true << true << int(D::cancel);
    QTest::newRow("own link") << "https://open.spotify.com/album/1" << true << true << int(D::allow);
    QTest::newRow("about") << "about:blank" << false << true << int(D::allow);
    QTest::newRow("blob") << "blob:https://open.spotify.com/x" << true << true << int(D::allow);
    QTest::newRow("foreign link") << "https://example.com/" << true << true << int(D::openOutside);
    QTest::newRow("mailto link") << "mailto:help@example.com" << true << true << int(D::openOutside);
    QTest::newRow("other scheme link") << "ftp://example.com/" << true << true << int(D::openOutside);
    QTest::newRow("foreign sub-frame") << "http://ads.example.com/" << true << false << int(D::allow);
    QTest::newRow("foreign https redirect") << "https://example.com/" << false << true << int(D::allow);
    QTest::newRow("foreign http redirect") << "http://example.com/" << false << true << int(D::cancel);
}

void MusicPageTests::navigationPolicy()
{
    QFETCH(QString, url);
    QFETCH(bool, link);
    QFETCH(bool, mainFrame);
    QFETCH(int, decision);
    QCOMPARE(int(Navigation::decide(QUrl(url), link, mainFrame)), decision);
}

void MusicPageTests::openOutside()
{
    OutsideOpener outside;
    Navigation::openOutside(QUrl(QStringLiteral("mailto:help@example.com")));
    Navigation::openOutside(QUrl(QStringLiteral("ftp://example.com/file")));
    Navigation::openOutside(QUrl(QStringLiteral("javascript:alert(1)")));
    Navigation::openOutside(QUrl(QStringLiteral("http://example.com/")));
    // The list is compared without waiting, so openOutside() has to hand an address over before it
    // returns. The two accepted addresses must arrive in the order of the calls.
    QCOMPARE(outside.opened, (QList<QUrl>{QUrl("mailto:help@example.com"), QUrl("http://example.com/")}));
}

void MusicPageTests::linksAndPopupsInPage()
{
    OutsideOpener outside;
    PlayerModel model;
    MusicPage page(model, SourceKind::spotify);
    QVERIFY(load(page, QUrl(QStringLiteral("https://open.spotify.com/"))));
    const QUrl home = page.page()->url();
    // Adds a link to the document and clicks it, so that the navigation arrives as a followed
    // link. The address is placed between single quotes and must not contain one.
    auto follow = [&](const QString& href) {
        eval(page, QStringLiteral("var a = document.createElement('a'); a.href = %1; document.body.appendChild(a); a.click();")
                       .arg(QStringLiteral("'") + href + QStringLiteral("'")));
    };
    follow(QStringLiteral("https://example.com/news"));
    QVERIFY(QTest::qWaitFor([&] { return outside.opened.size() == 1; }, 10000));
    // Leaves time for a second opening, or for a late navigation of the page itself, before both
    // are ruled out.
    QTest::qWait(300);
    QCOMPARE(outside.opened, QList<QUrl>{QUrl("https://example.com/news")});
    QCOMPARE(page.page()->url(), home); // the page stayed where it was

    // An own pop-up loads in the same page; a foreign one goes outside.
    eval(page, QStringLiteral("window.open('https://example.org/popup')"));
    QVERIFY(QTest::qWaitFor([&] { return outside.opened.size() == 2; }, 10000));
    QSignalSpy loaded(page.page(), &QWebEnginePage::loadFinished);
    eval(page, QStringLiteral("window.open('https://music.yandex.ru/')"));
    QVERIFY(loaded.wait(20000));
    QCOMPARE(page.page()->url(), QUrl(QStringLiteral("https://music.yandex.ru/")));
    // A pop-up must leave no page object behind: none under the profile, and under the window only
    // the page that was there from the start.
    QCOMPARE(page.page()->profile()->findChildren<QWebEnginePage*>().size(), 0);
    QCOMPARE(page.window()->findChildren<QWebEnginePage*>().size(), 1);
}

void MusicPageTests::signInWindow()
{
    PlayerModel model;
    const QString key = SignInWindow::frameKey(SourceKind::yandex);
    QCOMPARE(key, QStringLiteral("WrenfoldLibrary-yandex"));
    // A frame remembered from an earlier test or run would replace the usual size that is checked
    // below.
    Settings::remove(key);
    {
        // The inner block destroys this page together with its window, so the page built after it
        // can know the frame only from the settings.
        MusicPage page(model, SourceKind::yandex);
        QWidget* window = page.window();
        QCOMPARE(window->windowTitle(), SourceKind(SourceKind::yandex).name());
        // Its usual size wherever the screen holds it (CTest runs it on a desktop-sized one).
        QCOMPARE(window->size(), QSize(1180, 780).boundedTo(QGuiApplication::primaryScreen()->availableSize()));
        page.showWindow();
        QVERIFY(window->isVisible());
        window->setGeometry(40, 50, 700, 500);
        // The frame is stored as "x y width height" while the window is still open, some time
        // after the change, hence the wait.
        QVERIFY(QTest::qWaitFor([&] { return Settings::text(key, {}) == QLatin1String("40 50 700 500"); }, 5000));
        window->close();
        QVERIFY(!window->isVisible());
        page.showWindow(); // the same window again
        QVERIFY(window->isVisible());
        window->showMinimized();
        page.showWindow();
        // A minimized window still counts as visible in Qt, so isVisible() could not tell whether
        // showWindow() had restored it.
        QVERIFY(!window->isMinimized());
        page.allowWindow = false;
        // Hidden first, because a window already on the screen would not show whether allowWindow
        // held showWindow() back.
        window->hide();
        page.showWindow();
        QVERIFY(!window->isVisible());
    }
    MusicPage again(model, SourceKind::yandex);
    QCOMPARE(again.window()->geometry(), QRect(40, 50, 700, 500));

    // A stored size near the integer limit comes back within the screen.
    Settings::set(key, QStringLiteral("100 100 2147483647 2147483647"));
    MusicPage absurd(model, SourceKind::yandex);
    QCOMPARE(absurd.window()->geometry(), QGuiApplication::primaryScreen()->availableGeometry());
}

void MusicPageTests::storedFrameComesBackOnAScreen_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QRect>("frame"); // null: not restored
    QTest::newRow("kept") << "100 100 900 600" << QRect(100, 100, 900, 600);
    // The right edge would lie at 100 + 2147483647 - 1, beyond what an int holds. The size is cut
    // to the screen's 1920 by 1080, which leaves 0, 0 as the only position that fits.
    QTest::newRow("near the integer limit") << "100 100 2147483647 2147483647" << QRect(0, 0, 1920, 1080);
    // Touches neither screen, so it is moved into the first one, to the nearest corner: x = 1920 -
    // 800 = 1120 and y = 1080 - 600 = 480.
    QTest::newRow("far off every screen") << "50000 50000 800 600" << QRect(1120, 480, 800, 600);
    QTest::newRow("far off the other way") << "-2147483648 -2147483648 800 600" << QRect(0, 0, 800, 600);
    QTest::newRow("on the second screen") << "2000 100 800 600" << QRect(2000, 100, 800, 600);
    // Its right side would reach 3000 + 800 = 3800, but the second screen ends at 1920 + 1280 =
    // 3200, so x becomes 3200 - 800 = 2400.
    QTest::newRow("over the second screen's edge") << "3000 100 800 600" << QRect(2400, 100, 800, 600);
    QTest::newRow("below the minimum") << "0 0 100 100" << QRect();
    // A number that does not fit an int rejects the whole text; it is not cut down to the limit.
    QTest::newRow("beyond an integer") << "0 0 99999999999 600" << QRect();
    QTest::newRow("three numbers") << "1 2 3" << QRect();
    QTest::newRow("words") << "a b c d" << QRect();
}

void MusicPageTests::storedFrameComesBackOnAScreen()
{
    QFETCH(QString, stored);
    QFETCH(QRect, frame);
    const QList<QRect> screens{QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 1024)};
    // A text that cannot be restored gives an empty optional, which value_or turns into the null
    // rectangle used in the table.
    QCOMPARE(SignInWindow::restoredFrame(stored, screens).value_or(QRect()), frame);
}

void MusicPageTests::firstWindowOfAKindIsCentred()
{
    PlayerModel model;
    // Another kind's remembered frame is not this kind's.
    Settings::set(SignInWindow::frameKey(SourceKind::yandex), QStringLiteral("40 50 700 500"));
    // A frame saved for this kind by an earlier test would be restored in place of the centred
    // one.
    Settings::remove(SignInWindow::frameKey(SourceKind::spotify));
    MusicPage page(model, SourceKind::spotify);
    page.showWindow();
    QWidget* window = page.window();
    QVERIFY(window->isVisible());
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect frame = window->geometry();
    QCOMPARE(frame.size(), QSize(1180, 780).boundedTo(area.size()));
    QVERIFY(area.contains(frame));
    // Equal margins on either side, to the pixel an odd remainder leaves.
    QVERIFY2(std::abs((frame.left() - area.left()) - (area.right() - frame.right())) <= 1, qPrintable(QString::number(frame.left())));
    // right() and bottom() lie one pixel inside the edge for both rectangles, so the offset
    // cancels out in these differences.
    QVERIFY2(std::abs((frame.top() - area.top()) - (area.bottom() - frame.bottom())) <= 1, qPrintable(QString::number(frame.top())));
}

void MusicPageTests::firstFrameFitsTheScreen_data()
{
    QTest::addColumn<QRect>("area");
    QTest::addColumn<QRect>("frame");
    // Centred by halving the free space: (1920 - 1180) / 2 = 370 and (1080 - 780) / 2 = 150.
    QTest::newRow("desktop") << QRect(0, 0, 1920, 1080) << QRect(370, 150, 1180, 780);
    // The area's own origin is added: 1920 + (2560 - 1180) / 2 = 2610 and 32 + (1408 - 780) / 2 =
    // 346.
    QTest::newRow("second screen, panel on top") << QRect(1920, 32, 2560, 1408) << QRect(2610, 346, 1180, 780);
    // The halves are 50.5 and 10.5 and are cut to 50 and 10, so the spare pixel falls to the right
    // and below.
    QTest::newRow("odd remainder") << QRect(0, 0, 1281, 801) << QRect(50, 10, 1180, 780);
    // The height is cut from 780 to 740, which puts the top at the area's own 28, while the width
    // still fits and is centred at 93.
    QTest::newRow("laptop shorter than the window") << QRect(0, 28, 1366, 740) << QRect(93, 28, 1180, 740);
    QTest::newRow("smaller both ways") << QRect(0, 0, 800, 600) << QRect(0, 0, 800, 600);
}

void MusicPageTests::firstFrameFitsTheScreen()
{
    QFETCH(QRect, area);
    QFETCH(QRect, frame);
    QCOMPARE(SignInWindow::firstFrame(area), frame);
}

void MusicPageTests::hookRunsInTheMainFrameOnly()
{
    PlayerModel model;
    MusicPage page(model, SourceKind::youtube);
    QVERIFY(load(page, QUrl(QStringLiteral("https://music.youtube.com/hookframes.html"))));
    // The main frame's own mark and what a frame of the same site and one of another site report.
    const QString marks = QStringLiteral(
        "Object.keys(frameMarks).sort().map(function (k) { return k + '=' + frameMarks[k]; }).join(' ')");
    // The frames report in an order that is not fixed, so the script sorts the keys. Until all
    // three have reported, the text differs and the check is tried again.
    QTRY_COMPARE_WITH_TIMEOUT(eval(page, marks).toString(), QStringLiteral("main=true other=false same=false"), 20000);
}

void MusicPageTests::pageComesBackAfterItsRendererDies()
{
    PlayerModel model;
    MusicPage page(model, SourceKind::youtube);
    QWebEnginePage* web = page.page();
    QVERIFY(load(page, youtube));
    // Two marks with opposite fates: the cookie must outlive the renderer process, while the
    // variable must vanish with the document.
    eval(page, QStringLiteral("document.cookie = 'wf_signed_in=yes; path=/; max-age=3600'; window.beforeCrash = 1;"));
    const qint64 pid = web->renderProcessPid();
    QVERIFY(pid > 0);

    QSignalSpy terminated(web, &QWebEnginePage::renderProcessTerminated);
    // Collects each load that ends after the kill. Only the last one is read, so an unsuccessful
    // one before it would do no harm.
    QSignalSpy loaded(web, &QWebEnginePage::loadFinished);
    // SIGKILL cannot be caught, so the process ends without a chance to tidy up.
    QCOMPARE(::kill(pid_t(pid), SIGKILL), 0);
    QTRY_COMPARE_WITH_TIMEOUT(terminated.size(), 1, 20000);
    QCOMPARE(terminated.first().first().value<QWebEnginePage::RenderProcessTerminationStatus>(),
             QWebEnginePage::KilledTerminationStatus);

    // Reloaded by itself, in a new process, as a fresh document with the hook and the sign-in.
    QTRY_VERIFY_WITH_TIMEOUT(!loaded.isEmpty() && loaded.last().first().toBool(), 30000);
    QCOMPARE(web->url(), youtube);
    QVERIFY(web->renderProcessPid() > 0 && web->renderProcessPid() != pid);
    QCOMPARE(eval(page, QStringLiteral("typeof window.beforeCrash")).toString(), QStringLiteral("undefined"));
    // The hook belongs to a document, so it has to be put in again after the reload.
    QCOMPARE(eval(page, QStringLiteral("window.__wfHooked === true")).toBool(), true);
    QVERIFY(eval(page, QStringLiteral("document.cookie")).toString().contains(QLatin1String("wf_signed_in=yes")));
}

void MusicPageTests::pageRequestThatNeverAnswersStops()
{
    PlayerModel model;
    MusicPage page(model, SourceKind::youtube);
    // The time limit is a member of PlayerWebPage, which the base-class pointer from page() does
    // not show.
    auto* web = qobject_cast<PlayerWebPage*>(page.page());
    QVERIFY(web);
    QCOMPARE(web->requestTimeoutMs, 60'000);
    // Shortened before open(), so that the limit is in force when the request starts and runs out
    // well within the 30-second wait.
    web->requestTimeoutMs = 1500;
    QSignalSpy loaded(page.page(), &QWebEnginePage::loadFinished);
    page.open(QUrl(QStringLiteral("https://music.youtube.com/__stall")), false);
    QVERIFY(loaded.wait(30000));
    // The load must end, and end as failed: that is how the limit shows itself to the rest of the
    // program.
    QCOMPARE(loaded.first().first().toBool(), false);
}

#include "test_musicpage.moc"
