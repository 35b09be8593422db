/*
 * Runs the scripts built by PageScripts inside fixture pages and checks their answers without the
 * polling around them. A test loads a page, prepares a track or changes the markup, then reads the
 * state as JSON through state() or sends a command through command() and compares both the answer
 * and the log from actions(). The pages are loaded but not activated, so the poll timer does not
 * add script runs of its own. The last tests cover asynchronous calls, whose results and error
 * texts come back through a callback.
 */
#include "test_scripts.h"

#include "player/playermodel.h"
#include "sources/web/asynccalls.h"
#include "sources/web/musicpage.h"
#include "sources/web/pagescripts.h"
#include "webfixture.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <cmath>
#include <limits>

using namespace WebFixture;

namespace {
const QUrl youtube(QStringLiteral("https://music.youtube.com/"));
const QUrl spotify(QStringLiteral("https://open.spotify.com/"));
const QUrl yandex(QStringLiteral("https://music.yandex.ru/"));

// An answer that is no JSON object gives an empty object, whose missing keys read as defaults.
// That is why several checks for false use toBool(true): a missing key would then give true and
// fail the test.
QJsonObject state(MusicPage& page)
{
    return QJsonDocument::fromJson(eval(page, PageScripts::state(page.kind())).toString().toUtf8()).object();
}

// Returns the script's own verdict: "ok", "none" when there is nothing to act on, or "unknown" for
// a name it does not have. The number stays 0 for commands that take none.
QString command(MusicPage& page, const QString& name, double number = 0)
{
    return eval(page, PageScripts::commandCall(page.kind(), name, number)).toString();
}

QString actions(MusicPage& page)
{
    return eval(page, QStringLiteral("fixtureLog.join('|')")).toString();
}
} // namespace

// The text becomes part of a script, so it must be a plain JavaScript number: always with a
// decimal point, never with an exponent. 60 gives "60.0" and 1e6 gives "1000000.0".
void ScriptTests::numberText_data()
{
    QTest::addColumn<double>("number");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << 0.0 << "0.0";
    QTest::newRow("whole") << 60.0 << "60.0";
    QTest::newRow("fraction") << 37.5 << "37.5";
    QTest::newRow("shortest") << 0.1 << "0.1";
    QTest::newRow("million") << 1e6 << "1000000.0";
    QTest::newRow("small") << 1e-4 << "0.0001";
    QTest::newRow("negative") << -2.5 << "-2.5";
    // Written out as text, NaN would be an undefined name to the script and stop the whole call,
    // so values that are not finite become "0.0".
    QTest::newRow("nan") << std::nan("") << "0.0";
    QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << "0.0";
}

void ScriptTests::numberText()
{
    QFETCH(double, number);
    QFETCH(QString, text);
    QCOMPARE(PageScripts::numberText(number), text);
}

// The call is the command function in parentheses followed by its arguments, as in
// (function)("seek", 37.5). Only the name and the number vary; the function's text is the same for
// each command of a kind.
void ScriptTests::commandCallIsFixedText()
{
    const QString call = PageScripts::commandCall(SourceKind::spotify, QStringLiteral("seek"), 37.5);
    QVERIFY(call.startsWith(QLatin1Char('(') + PageScripts::command(SourceKind::spotify) + QLatin1Char(')')));
    QVERIFY(call.endsWith(QStringLiteral(")(\"seek\", 37.5)")));
    QVERIFY(PageScripts::commandCall(SourceKind::youtube, QStringLiteral("next"), 0)
                .startsWith(QLatin1Char('(') + PageScripts::command(SourceKind::youtube)));
}

void ScriptTests::youtubeStateFromMetadata()
{
    PlayerModel model;
    MusicPage page(model, SourceKind::youtube);
    QVERIFY(load(page, youtube));
    // loadTrack answers with the duration of the loaded media, so once 25 is returned the state
    // can be read without further waiting.
    QCOMPARE(await(page, QStringLiteral("fixture.loadTrack({title: 'Song', artist: 'Singer', album: 'Record',"
                                        " art: ['https://lh3.googleusercontent.com/a=w60-h60', 'https://lh3.googleusercontent.com/b=w120-h120-l90'],"
                                        " duration: 25, byline: 'Bar • ignored'})"))
                 .toDouble(),
             25.0);
    const QJsonObject s = state(page);
    QCOMPARE(s.value("title").toString(), QStringLiteral("Song"));
    // The player bar's byline says "Bar", but the media session's artist takes precedence over it.
    QCOMPARE(s.value("artist").toString(), QStringLiteral("Singer"));
    QCOMPARE(s.value("album").toString(), QStringLiteral("Record"));
    // The last picture in the list is taken, with its size suffix untouched. The change to a
    // larger size happens after this script.
    QCOMPARE(s.value("art").toString(), QStringLiteral("https://lh3.googleusercontent.com/b=w120-h120-l90"));
    QCOMPARE(s.value("playing").toBool(), false);
    QCOMPARE(s.value("dur").toDouble(), 25.0);
    QVERIFY(s.value("logged").toBool()); // a ytmusic-app without a sign-in link
    QCOMPARE(s.value("like").toString(), QStringLiteral("INDIFFERENT"));
    QCOMPARE(s.value("vol").toDouble(), 64.0);
    QCOMPARE(s.value("ad").toBool(), false);
    QCOMPARE(s.value("vid").toString(), QStringLiteral("fixtureVid"));
    // The key is absent, not false: the YouTube script does not report a region block.
    QVERIFY(!s.contains("blocked"));

    eval(page, QStringLiteral("fixture.setAd(true); document.querySelector('ytmusic-app').insertAdjacentHTML('beforeend', '<a class=\"sign-in-link\">x</a>')"));
    const QJsonObject ad = state(page);
    QVERIFY(ad.value("ad").toBool());
    QCOMPARE(ad.value("logged").toBool(true), false);
    eval(page, QStringLiteral("window.ytcfg = { get: function (k) { return k === 'LOGGED_IN'; } }"));
    QVERIFY(state(page).value("logged").toBool()); // ytcfg wins over the markup
}

void ScriptTests::youtubeStateFromPlayerBar()
{
    PlayerModel model;
    MusicPage page(model, SourceKind::youtube);
    QVERIFY(load(page, youtube));
    // Without metadata the state falls back to the player bar. The byline is cut at the bullets
    // and its first piece taken, which leaves "Bar Artist " with the space before the bullet.
    await(page, QStringLiteral("fixture.loadTrack({metadata: false, barTitle: 'Bar Song',"
                               " byline: 'Bar Artist • Bar Album • 2021', barArt: 'https://i.ytimg.com/vi/x/small.jpg'})"));
    const QJsonObject s = state(page);
    QCOMPARE(s.value("title").toString(), QStringLiteral("Bar Song"));
    QCOMPARE(s.value("artist").toString(), QStringLiteral("Bar Artist ")); // trimmed by Track::parse
    // The byline's second piece is not used as the album, which stays empty.
    QCOMPARE(s.value("album").toString(), QString());
    QCOMPARE(s.value("art").toString(), QStringLiteral("https://i.ytimg.com/vi/x/small.jpg"));
    // Reads the same page again through the parser, to show that the raw text and the cleaned
    // track differ only by that trimming.
    const std::optional<Track> track = Track::parse(eval(page, PageScripts::state(SourceKind::youtube)).toString());
    QVERIFY(track);
    QCOMPARE(track->artist, QStringLiteral("Bar Artist"));
}

void ScriptTests::youtubeCommands_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("name");
    QTest::addColumn<double>("number");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("log");
    // Removing the bar forces the fallback routes, through the player element or the video.
    const QString noBar = QStringLiteral("document.querySelector('ytmusic-player-bar').remove()");
    QTest::newRow("toggle by bar") << QString() << "toggle" << 0.0 << "ok" << "bar:toggle";
    // The video element is started directly, which the fixture does not log. The test therefore
    // looks at the playing state as well.
    QTest::newRow("toggle by video") << noBar << "toggle" << 0.0 << "ok" << "";
    QTest::newRow("next by bar") << QString() << "next" << 0.0 << "ok" << "bar:next";
    QTest::newRow("next by player") << noBar << "next" << 0.0 << "ok" << "player:next";
    QTest::newRow("previous by player") << noBar << "previous" << 0.0 << "ok" << "player:previous";
    QTest::newRow("seek") << QString() << "seek" << 37.5 << "ok" << "player:seek 37.5 true";
    // The order is part of the expectation: the volume is set first, then the sound is switched
    // on.
    QTest::newRow("volume unmutes") << QStringLiteral("fixture.muted = true") << "volume" << 50.0 << "ok"
                                    << "player:volume 50|player:unmute";
    // A volume of 0 sets the value but leaves the mute on.
    QTest::newRow("volume 0 stays muted") << QStringLiteral("fixture.muted = true") << "volume" << 0.0 << "ok"
                                          << "player:volume 0";
    QTest::newRow("like") << QString() << "like" << 0.0 << "ok" << "bar:like";
    // A name the script does not have is answered with "unknown" and touches nothing on the page.
    QTest::newRow("unknown") << QString() << "dance" << 0.0 << "unknown" << "";
}

void ScriptTests::youtubeCommands()
{
    QFETCH(QString, setup);
    QFETCH(QString, name);
    QFETCH(double, number);
    QFETCH(QString, answer);
    QFETCH(QString, log);
    PlayerModel model;
    MusicPage page(model, SourceKind::youtube);
    QVERIFY(load(page, youtube));
    await(page, QStringLiteral("fixture.loadTrack({title: 'T', artist: 'A', duration: 20})"));
    if (!setup.isEmpty())
        eval(page, setup);
    QCOMPARE(command(page, name, number), answer);
    // The answer and the log are compared straight after the call, so the command must act before
    // its script returns.
    QCOMPARE(actions(page), log);
    // Playback begins some time after the script has asked for it, unlike the log entry, so this
    // part has to wait.
    if (name == QLatin1String("toggle"))
        QVERIFY(QTest::qWaitFor([&] { return state(page).value("playing").toBool(); }, 10000));
}

void ScriptTests::youtubeCommandsWithoutPage()
{
    PlayerModel model;
    MusicPage page(model, SourceKind::youtube);
    // The YouTube scripts meet a Spotify page on purpose, so that none of the elements they look
    // for exists.
    QVERIFY(load(page, spotify)); // no player bar, player element or video
    // "none" tells a known command that found nothing to act on apart from "unknown", a name that
    // does not exist.
    for (const char* name : {"toggle", "next", "previous", "seek", "volume", "like"})
        QCOMPARE(command(page, QString::fromLatin1(name)), QStringLiteral("none"));
    const QJsonObject s = state(page);
    QCOMPARE(s.value("title").toString(), QString());
    // The key must be there with the value null, which means that the sign-in state cannot be
    // told. A missing key would be undefined and would fail isNull().
    QVERIFY(s.value("logged").isNull());
    // With no player to ask, the volume is reported as 100.
    QCOMPARE(s.value("vol").toDouble(), 100.0);
}

void ScriptTests::hookRunsOncePerDocument()
{
    PlayerModel model;
    MusicPage page(model, SourceKind::spotify);
    QVERIFY(load(page, spotify));
    // Handlers registered in the head, before any play, were recorded.
    QCOMPARE(eval(page, QStringLiteral("Object.keys(__wfHandlers).join(',')")).toString(),
             QStringLiteral("play,pause,nexttrack,previoustrack,seekto"));
    // The hook has already run while the document loaded. Running its text again, here and once
    // more after the counter is in place, must do no harm.
    eval(page, PageScripts::hook());
    eval(page, QStringLiteral("window.__wfHooked = true; window.__countPlays = 0;"
                              "var wrapped = HTMLMediaElement.prototype.play;"
                              "HTMLMediaElement.prototype.play = function () { __countPlays++; return wrapped.apply(this, arguments); }"));
    eval(page, PageScripts::hook());
    await(page, QStringLiteral("fixture.loadTrack({title: 'T', artist: 'A'})"));
    eval(page, QStringLiteral("fixture.audio.play()"));
    // One play() raises the counter by one, with the hook's text run twice by hand.
    QCOMPARE(eval(page, QStringLiteral("__countPlays")).toInt(), 1);
    // The element that was played is remembered. In spotifyCommands the volume command answers
    // "none" before any play and "ok" after one.
    QVERIFY(eval(page, QStringLiteral("__wfMedia === fixture.audio")).toBool());
}

void ScriptTests::spotifyState()
{
    PlayerModel model;
    MusicPage page(model, SourceKind::spotify);
    QVERIFY(load(page, spotify));
    QJsonObject s = state(page);
    QCOMPARE(s.value("title").toString(), QString());
    // Reading with a default of true makes sure that the page really said false.
    QCOMPARE(s.value("logged").toBool(true), false);
    QCOMPARE(s.value("like").toString(), QStringLiteral("INDIFFERENT")); // the now-playing switch
    QCOMPARE(s.value("blocked").toBool(true), false);

    // A stream without a finite duration: the position state fills in.
    await(page, QStringLiteral("fixture.loadTrack({title: 'Spot', artist: 'Artist', album: 'Alb',"
                               " art: ['https://i.scdn.co/image/small', 'https://i.scdn.co/image/big']})"));
    // The stream's own duration is made infinite, so the 300 and 100 checked below can only come
    // from the position state. The rate of 2 matters once playback starts.
    eval(page, QStringLiteral("fixture.signedIn(true);"
                              "Object.defineProperty(fixture.audio, 'duration', { get: function () { return Infinity; } });"
                              "navigator.mediaSession.setPositionState({ duration: 300, position: 100, playbackRate: 2 });"));
    s = state(page);
    QCOMPARE(s.value("title").toString(), QStringLiteral("Spot"));
    QCOMPARE(s.value("artist").toString(), QStringLiteral("Artist"));
    QCOMPARE(s.value("album").toString(), QStringLiteral("Alb"));
    // As on YouTube Music, the last picture in the list is the one reported.
    QCOMPARE(s.value("art").toString(), QStringLiteral("https://i.scdn.co/image/big"));
    QCOMPARE(s.value("dur").toDouble(), 300.0);
    QCOMPARE(s.value("time").toDouble(), 100.0); // paused: no extrapolation
    QVERIFY(s.value("logged").toBool());
    QCOMPARE(s.value("ad").toBool(true), false);
    QCOMPARE(s.value("vid").toString(), QString());

    eval(page, QStringLiteral("fixture.audio.play()"));
    QVERIFY(QTest::qWaitFor([&] { return state(page).value("playing").toBool(); }, 10000));
    QTest::qWait(300);
    s = state(page);
    // At a rate of 2 the wait of 0.3 seconds adds at least 0.6 to the position, so 100 becomes
    // about 100.6, past the bound of 100.3.
    QVERIFY2(s.value("time").toDouble() > 100.3, "extrapolated at twice the speed");

    // The pressed button is put first in the body and now decides the answer; the now-playing
    // switch alone gave INDIFFERENT above.
    eval(page, QStringLiteral("document.body.insertAdjacentHTML('afterbegin', '<button aria-label=\"Like\" aria-pressed=\"true\">x</button>')"));
    QCOMPARE(state(page).value("like").toString(), QStringLiteral("LIKE"));
}

void ScriptTests::spotifyCommands_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("name");
    QTest::addColumn<double>("number");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("log");
    const QString playing = QStringLiteral("fixture.audio.play()");
    // Empties the table of recorded media-session handlers, so that next and previous have to fall
    // back to buttons found by their labels.
    const QString noHandlers = QStringLiteral("window.__wfHandlers = {}");
    QTest::newRow("toggle pauses through the handler") << playing << "toggle" << 0.0 << "ok" << "session:pause";
    QTest::newRow("toggle plays through the handler") << QString() << "toggle" << 0.0 << "ok" << "session:play";
    QTest::newRow("next by handler") << QString() << "next" << 0.0 << "ok" << "session:nexttrack";
    QTest::newRow("next by label") << noHandlers << "next" << 0.0 << "ok" << "label:next";
    QTest::newRow("previous by label") << noHandlers << "previous" << 0.0 << "ok" << "label:previous";
    QTest::newRow("seek by handler") << QString() << "seek" << 12.5 << "ok" << "session:seekto 12.5";
    // Nothing has been played yet, so there is no media element whose volume could be set.
    QTest::newRow("volume without media") << QString() << "volume" << 40.0 << "none" << "";
    // The volume is set on the element itself, which leaves no log entry; the test reads it back
    // from the element.
    QTest::newRow("volume on the played media") << playing << "volume" << 40.0 << "ok" << "";
    QTest::newRow("like by the switch") << QString() << "like" << 0.0 << "ok" << "widget:like";
    QTest::newRow("unknown") << QString() << "shuffle" << 0.0 << "unknown" << "";
}

void ScriptTests::spotifyCommands()
{
    QFETCH(QString, setup);
    QFETCH(QString, name);
    QFETCH(double, number);
    QFETCH(QString, answer);
    QFETCH(QString, log);
    PlayerModel model;
    MusicPage page(model, SourceKind::spotify);
    QVERIFY(load(page, spotify));
    await(page, QStringLiteral("fixture.loadTrack({title: 'T', artist: 'A'})"));
    if (!setup.isEmpty()) {
        eval(page, setup);
        // The toggle chooses between play and pause by the present state, so the audio must really
        // be running before the command is sent.
        if (setup.contains(QLatin1String("play()")))
            QVERIFY(QTest::qWaitFor([&] { return !eval(page, QStringLiteral("fixture.audio.paused")).toBool(); }, 10000));
    }
    QCOMPARE(command(page, name, number), answer);
    QCOMPARE(actions(page), log);
    // The command counts in percent and a media element from 0 to 1, so 40 arrives as 0.4.
    if (answer == QLatin1String("ok") && name == QLatin1String("volume"))
        QCOMPARE(eval(page, QStringLiteral("fixture.audio.volume")).toDouble(), 0.4);
}

void ScriptTests::yandexStateAndCommands()
{
    PlayerModel model;
    MusicPage page(model, SourceKind::yandex);
    QVERIFY(load(page, yandex));
    // No track is loaded here: the fixture's page already shows one, and the state is taken from
    // the page's own player and interface.
    QJsonObject s = state(page);
    QCOMPARE(s.value("title").toString(), QStringLiteral("Яндекс Трек"));
    QCOMPARE(s.value("artist").toString(), QStringLiteral("Первый, Второй"));
    QCOMPARE(s.value("art").toString(), QStringLiteral("https://avatars.yandex.net/get-music-content/1/abc/400x400"));
    QCOMPARE(s.value("like").toString(), QStringLiteral("LIKE"));
    QCOMPARE(s.value("playing").toBool(true), false);
    QCOMPARE(s.value("time").toDouble(), 12.0);
    QCOMPARE(s.value("dur").toDouble(), 200.0);
    // Reported in percent, whereas the page's player takes a fraction: the command for 50 below is
    // logged as 0.5.
    QCOMPARE(s.value("vol").toDouble(), 35.0);
    QCOMPARE(s.value("logged").toBool(true), false); // the "Войти" button

    // A title from the media session wins over the interface's.
    eval(page, QStringLiteral("navigator.mediaSession.metadata = new MediaMetadata({ title: 'Session Title' })"));
    // Only the title was set in the session, so the artist still comes from the interface. Each
    // field falls back on its own.
    s = state(page);
    QCOMPARE(s.value("title").toString(), QStringLiteral("Session Title"));
    QCOMPARE(s.value("artist").toString(), QStringLiteral("Первый, Второй"));

    QCOMPARE(command(page, QStringLiteral("toggle")), QStringLiteral("ok"));
    QCOMPARE(command(page, QStringLiteral("seek"), 60), QStringLiteral("ok"));
    QCOMPARE(command(page, QStringLiteral("volume"), 50), QStringLiteral("ok"));
    QCOMPARE(command(page, QStringLiteral("like")), QStringLiteral("ok"));
    QCOMPARE(command(page, QStringLiteral("previous")), QStringLiteral("ok"));
    // All five commands ran on one page, so the log holds them together in the order they were
    // sent. The position is passed on in seconds as it is, and only the volume is converted.
    QCOMPARE(actions(page), QStringLiteral("api:togglePause|api:setPosition 60|api:setVolume 0.5|api:toggleLike|api:prev"));
    QVERIFY(state(page).value("playing").toBool());

    // The pause script stops a playing externalAPI player.
    eval(page, PageScripts::pause());
    QCOMPARE(state(page).value("playing").toBool(true), false);
}

// The block is recognised from phrases in the page's visible text, in English and in Russian.
void ScriptTests::regionBlock_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("blocked");
    QTest::newRow("english") << "Spotify is not available in your region." << true;
    QTest::newRow("russian country") << "Яндекс Музыка недоступна в вашей стране" << true;
    // Not recognised: this text has the ending -ен and capitals, unlike недоступна and недоступны
    // in the matching rows.
    QTest::newRow("russian region") << "Сервис НЕДОСТУПЕН в вашем регионе" << false;
    QTest::newRow("russian plural") << "Треки недоступны в вашем регионе" << true;
    QTest::newRow("plain page") << "Добро пожаловать" << false;
    // Only the beginning of the text is searched, so the phrase behind 3000 other characters does
    // not count.
    QTest::newRow("too far down") << QString(QString(3000, QLatin1Char('x')) + " not available in your region") << false;
}

void ScriptTests::regionBlock()
{
    QFETCH(QString, text);
    QFETCH(bool, blocked);
    PlayerModel model;
    MusicPage page(model, SourceKind::yandex);
    QVERIFY(load(page, QUrl(QStringLiteral("https://music.yandex.ru/blocked"))));
    // Confirms that the script sees the block on the page as served. Otherwise the rows that
    // expect false could pass for the wrong reason.
    QVERIFY(state(page).value("blocked").toBool());
    // Passing the text through JSON takes care of quotes and other special characters.
    // QJsonDocument holds an object or an array but no bare string, hence the wrapper {"t": ...}
    // and the ".t" that takes the text out again.
    eval(page, QStringLiteral("document.body.innerText = ") + QString::fromUtf8(QJsonDocument(QJsonObject{{"t", text}}).toJson(QJsonDocument::Compact)) + QStringLiteral(".t"));
    QCOMPARE(state(page).value("blocked").toBool(), blocked);
}

void ScriptTests::asyncCalls()
{
    PlayerModel model;
    MusicPage page(model, SourceKind::youtube);
    QVERIFY(load(page, youtube));
    // Turns the callback into a plain return value by waiting for it. An empty optional means that
    // the call failed.
    auto call = [&](const QString& body, const QVariantMap& args) {
        std::optional<QVariant> result;
        bool done = false;
        page.callAsync(body, args, [&](const std::optional<QVariant>& value) {
            result = value;
            done = true;
        });
        // QVERIFY leaves its function with a bare return, which does not compile in a lambda that
        // returns a value. The inner lambda returns nothing, so the macro fits there; after a
        // failure the outer one still goes on to its return.
        [&] { QVERIFY(QTest::qWaitFor([&] { return done; }, 20000)); }();
        return result;
    };
    // Arguments arrive as data: a hostile text stays a text.
    const QString hostile = QStringLiteral("'); fixtureLog.push('pwned'); ('%1 \" \\ </script>");
    // The body may use await, and each argument is visible in it under its own name. The number
    // stays a number and ends up as "|3".
    const auto echoed = call(QStringLiteral("await new Promise(r => setTimeout(r, 50)); return query + '|' + count;"),
                             {{QStringLiteral("query"), hostile}, {QStringLiteral("count"), 3}});
    QVERIFY(echoed);
    QCOMPARE(echoed->toString(), hostile + QStringLiteral("|3"));
    // The log is still empty, so the push() inside the text was never run as code.
    QCOMPARE(actions(page), QString());
    // Three ways to fail with the same empty result: an error thrown while running, a body that
    // does not parse, and an argument name with a space, which cannot be a JavaScript name.
    QVERIFY(!call(QStringLiteral("throw new Error('no');"), {}));
    QVERIFY(!call(QStringLiteral("return 1 +;"), {}));
    QVERIFY(!call(QStringLiteral("return 1;"), {{QStringLiteral("bad name"), 1}}));
    const auto list = call(QStringLiteral("return [{a: 1}, 'b'];"), {});
    QVERIFY(list);
    QCOMPARE(list->toList().size(), 2);
    // A document that goes away mid-call fails the call instead of hanging.
    const auto lost = call(QStringLiteral("setTimeout(() => location.reload(), 10); await new Promise(() => {});"), {});
    QVERIFY(!lost);
}

// The error text is the thrown value's message. Without a usable one it is the value turned into
// text, so a TypeError with an empty message gives "TypeError" and a plain object gives "[object
// Object]".
void ScriptTests::asyncCallFailures_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<QVariantMap>("arguments");
    QTest::addColumn<QString>("error");
    const QVariantMap none;
    QTest::newRow("message") << "throw new Error('no context');" << none << "no context";
    QTest::newRow("rejected await") << "await Promise.reject(new RangeError('too far'));" << none << "too far";
    QTest::newRow("empty message") << "throw new TypeError();" << none << "TypeError";
    QTest::newRow("thrown text") << "throw 'plain text';" << none << "plain text";
    QTest::newRow("object without message") << "throw {code: 5};" << none << "[object Object]";
    // The C++ escapes are undone first and the JavaScript ones second, so "\\n" becomes a real
    // line break in the message. "%1" must come through as it is, which shows that no
    // QString::arg() has replaced it.
    QTest::newRow("quotes and lines") << "throw new Error('a \\'b\\' \"c\" \\\\ %1\\nline 2');" << none
                                      << "a 'b' \"c\" \\ %1\nline 2";
    // Nothing to tell: no text of its own, or the call never ran.
    QTest::newRow("no text") << "throw Object.create(null);" << none << "";
    // null has no message to read, and the result stays empty instead of becoming the word "null".
    QTest::newRow("thrown null") << "throw null;" << none << "";
    QTest::newRow("rejected with nothing") << "await Promise.reject();" << none << "";
    // A message that is there but null counts as nothing to tell, unlike an object that has no
    // message at all.
    QTest::newRow("null message") << "throw {message: null};" << none << "";
    QTest::newRow("syntax error") << "return 1 +;" << none << "";
    QTest::newRow("bad argument name") << "return 1;" << QVariantMap{{QStringLiteral("bad name"), 1}} << "";
}

void ScriptTests::asyncCallFailures()
{
    QFETCH(QString, body);
    QFETCH(QVariantMap, arguments);
    QFETCH(QString, error);
    PlayerModel model;
    MusicPage page(model, SourceKind::youtube);
    QVERIFY(load(page, youtube));
    std::optional<AsyncOutcome> outcome;
    // Goes below callAsync(), to the object that reports an AsyncOutcome with both value and
    // error; the optional used in asyncCalls has no room for the error text.
    page.asyncCalls().call(body, arguments, [&](const AsyncOutcome& settled) { outcome = settled; });
    QVERIFY(QTest::qWaitFor([&] { return outcome.has_value(); }, 20000));
    // The missing value is what marks a failure. The error text cannot serve for that, since it is
    // empty in several rows.
    QVERIFY(!outcome->value);
    QCOMPARE(outcome->error, error);
}
