/*
 * Exercises the player's fixed catalogue values, the colouring drawn from a cover, and the model
 * that joins settings, track state, commands and cover downloads. The model tests feed a
 * PlayerModel through its setters, collect what it passes on through onCommand, and compare that
 * with the state it reports. Cover tests answer requests by hand through FakeNetwork, so the order
 * in which downloads finish is chosen by the test. Stored settings outlive a single model, so they
 * are cleared before each model test and, where a test needs them, written before the model is
 * built.
 */
#include "library/model/librarymodel.h"
#include "platform/musicapp.h"
#include "platform/settings.h"
#include "player/artwork.h"
#include "player/playermodel.h"
#include "shared/lang.h"
#include "fakenetwork.h"
#include "testimages.h"
#include "testmain.h"

#include <QPainter>
#include <QSignalSpy>

#include <cmath>
#include <limits>

// finiteCommandsOnly_data has a QList<Command> column, and Qt can carry that list in a QVariant
// once its element type is declared here.
Q_DECLARE_METATYPE(Command)

namespace {

// Presence is the one thing a test can change here. The app is reported as not running and has no
// location, and the two actions do nothing.
class InstalledMusicApp final : public MusicAppWorkspace {
public:
    bool present = true;
    bool installed() const override { return present; }
    bool running() const override { return false; }
    QString location() const override { return {}; }
    // The callback is dropped without being called, so code that waits for the result of a launch
    // would wait for ever with this workspace.
    void launch(std::function<void(bool)>) override {}
    void open() override {}
};

} // namespace

class CatalogueTest : public QObject {
    Q_OBJECT
private slots:
    // Raw names match by exact case: "spotify" is found while "Apple" gives no value. A bundle
    // identifier is optional too, present for apple and absent for spotify.
    void sourceKinds()
    {
        QCOMPARE(SourceKind::fromRaw("spotify"), SourceKind(SourceKind::spotify));
        QVERIFY(!SourceKind::fromRaw("Apple"));
        QCOMPARE(SourceKind(SourceKind::youtube).shortName(), QStringLiteral("YT"));
        QCOMPARE(SourceKind(SourceKind::apple).bundleID(), QStringLiteral("com.apple.Music"));
        QVERIFY(!SourceKind(SourceKind::spotify).bundleID());
    }

    void musicAppInstalledIsAskedOnEveryRead()
    {
        QVERIFY(!SourceKind(SourceKind::apple).installed()); // nothing here has the Music app
        InstalledMusicApp app;
        // The workspace is held by pointer, not copied: the change to app.present below is seen
        // without a second install.
        MusicAppWorkspace::install(&app);
        QVERIFY(SourceKind(SourceKind::apple).installed());
        app.present = false;
        QVERIFY(!SourceKind(SourceKind::apple).installed());
        // app lives on this function's stack, so it has to be taken out before the function
        // returns or the global pointer would dangle. With no workspace in place, yandex still
        // counts as installed.
        MusicAppWorkspace::install(nullptr);
        QVERIFY(SourceKind(SourceKind::yandex).installed());
    }

    void commandEquality()
    {
        QCOMPARE(Command::seek(5), Command::seek(5));
        QVERIFY(!(Command::seek(5) == Command::volume(5)));
        QVERIFY(!(Command::next() == Command::previous()));
        // Payloads compare as plain doubles, so a nan command differs even from itself. A list of
        // expected commands can therefore not hold one and still match.
        QVERIFY(!(Command::seek(std::nan("")) == Command::seek(std::nan(""))));
    }

    void skins()
    {
        QCOMPARE(Skin::fromRaw("disc"), Skin(Skin::disc));
        QVERIFY(!Skin::fromRaw("Disc"));
        QCOMPARE(Skin(Skin::disc).baseSize(), QSizeF(320, 330));
        QCOMPARE(Skin(Skin::cassette).baseSize(), QSizeF(312, 530));
        // Counts finishes, not colours: one with both hi and lo see-through adds 1, because the
        // two tests are joined before they are added.
        int translucent = 0;
        for (Skin skin : Skin::allCases()) {
            const auto finishes = skin.finishes();
            // Glass has a single finish and the other skins have four. The index clamping checked
            // in PlayerModelTest rests on these sizes, with 0 as the last index for glass and 3
            // for the rest.
            QCOMPARE(finishes.size(), skin == Skin::glass ? 1 : 4);
            for (const Finish& f : finishes)
                translucent += f.hi.alphaF() < 1 || f.lo.alphaF() < 1;
        }
        QCOMPARE(translucent, 1);
        const Finish purple = Skin(Skin::disc).finishes().at(2);
        QCOMPARE(purple.material, BodyMaterial::candy);
        // Alpha is compared in its 8-bit form: 0.86 × 255 is 219.3, which rounds to 219.
        QCOMPARE(purple.hi.alpha(), 219); // 0.86
        QCOMPARE(Skin(Skin::digital).finishes().at(1).ink, QColor::fromRgbF(0.86f, 0.86f, 0.86f));
    }
};

class ArtworkTest : public QObject {
    Q_OBJECT
private slots:
    // Brightness is held between 0.42 and 0.72: black rises from 0 to 0.42, white falls from 1 to
    // 0.72, and 0.5 passes unchanged. Saturation goes up for real colours, 0.2 to 0.38 and 0.5 to
    // 0.7, but 0.05 stays where it is, so a grey cover doesn't gain a hue it hardly had.
    void vivid_data()
    {
        QTest::addColumn<QColor>("input");
        QTest::addColumn<double>("saturation");
        QTest::addColumn<double>("brightness");
        QTest::newRow("black") << QColor(0, 0, 0) << 0.0 << 0.42;
        QTest::newRow("white") << QColor(255, 255, 255) << 0.0 << 0.72;
        QTest::newRow("red") << QColor(255, 0, 0) << 1.0 << 0.72;
        QTest::newRow("saturation 0.2") << QColor::fromHsvF(0.6f, 0.2f, 0.5f) << 0.38 << 0.5;
        QTest::newRow("saturation 0.5") << QColor::fromHsvF(0.6f, 0.5f, 0.5f) << 0.7 << 0.5;
        QTest::newRow("faint grey stays grey") << QColor::fromHsvF(0.6f, 0.05f, 0.5f) << 0.05 << 0.5;
    }
    void vivid()
    {
        QFETCH(QColor, input);
        QFETCH(double, saturation);
        QFETCH(double, brightness);
        const QColor out = Artwork::vivid(input).toHsv();
        // The margin of 0.005 absorbs rounding in the colour channels and in the conversion to
        // HSV, while staying far below the differences between the rows.
        QVERIFY2(std::abs(out.hsvSaturationF() - saturation) < 0.005, qPrintable(QString::number(out.hsvSaturationF())));
        QVERIFY2(std::abs(out.valueF() - brightness) < 0.005, qPrintable(QString::number(out.valueF())));
        QCOMPARE(out.alphaF(), 1.0f);
    }

    void wideCoverGivesSquareBackdrop()
    {
        QImage cover(600, 300, QImage::Format_ARGB32_Premultiplied);
        QPainter p(&cover);
        p.fillRect(0, 0, 300, 300, Qt::red);
        p.fillRect(300, 0, 300, 300, Qt::blue);
        p.end();
        const Artwork::Look look = Artwork::look(cover);
        QCOMPARE(look.backdrop.size(), QSize(160, 160));
        // Squeezed, not cropped: both halves survive, blurred into each other in the middle.
        const QColor left = look.backdrop.pixelColor(5, 80);
        // Column 154 mirrors column 5 in a picture 160 wide, so both samples lie five pixels in
        // from their edge, away from the seam. The loose limits of 200 and 60 allow for the blur
        // and for any colour adjustment.
        const QColor right = look.backdrop.pixelColor(154, 80);
        QVERIFY(left.red() > 200 && left.blue() < 60);
        QVERIFY(right.blue() > 200 && right.red() < 60);
        QVERIFY(look.tint);
    }

    // Blurring a single colour must give that colour back. A blur that mixed in empty pixels from
    // beyond the border would leave the corner darker or partly transparent, and the exact
    // comparison with the centre would fail.
    void edgesAreNotDarkened()
    {
        const Artwork::Look look = Artwork::look(TestImages::solid({300, 300}, QColor(200, 120, 40)));
        const QColor corner = look.backdrop.pixelColor(0, 0);
        const QColor centre = look.backdrop.pixelColor(80, 80);
        QCOMPARE(corner, centre);
        QVERIFY(centre.alpha() == 255);
    }

    // A null cover is valid input: the result has a null backdrop and an unset tint, which callers
    // have to check before using it.
    void nullImageGivesNothing()
    {
        const Artwork::Look look = Artwork::look(QImage());
        QVERIFY(look.backdrop.isNull());
        QVERIFY(!look.tint);
    }
};

class PlayerModelTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this before each test function and each data row. Without it, a skin stored by
    // setSkin in one test would be restored by the next model built.
    void init()
    {
        for (const char* key : {"skin", "finish", "source"})
            Settings::remove(key);
    }

    void restoresStoredChoices()
    {
        Settings::set("skin", "cassette");
        Settings::set("finish", 9);
        Settings::set("source", "spotify");
        // The settings are read while the model is constructed, so they must be in place before
        // this line.
        PlayerModel model;
        QCOMPARE(model.skin(), Skin(Skin::cassette));
        QCOMPARE(model.finishIndex(), 9); // kept as stored, clamped on read
        // Cassette has four finishes, so the stored 9 reads as index 3, the last one. The index
        // itself isn't corrected, which means finishIndex() can't be used to index finishes()
        // directly after a restore.
        QCOMPARE(model.finish().name, Skin(Skin::cassette).finishes().last().name);
        QCOMPARE(model.source(), SourceKind(SourceKind::spotify));
    }

    // Each key falls back by itself: "Disc" fails on its capital letter, "many" isn't a number and
    // the empty source names nothing. With no cover shown yet, the tint is the default one.
    void badStoredValuesFallBack()
    {
        Settings::set("skin", "Disc");
        Settings::set("finish", "many");
        Settings::set("source", "");
        PlayerModel model;
        QCOMPARE(model.skin(), Skin(Skin::digital));
        QCOMPARE(model.finishIndex(), 0);
        QCOMPARE(model.source(), SourceKind(SourceKind::youtube));
        QCOMPARE(model.tint(), PlayerModel::defaultTint());
    }

    // Unlike a restored index, one given to setSkin is clamped before it is kept: 3 becomes 0 for
    // glass, while for disc 7 becomes 3 and -2 becomes 0. The clamped value is also what gets
    // stored.
    void setSkinClampsAndStores()
    {
        PlayerModel model;
        model.setSkin(Skin::glass, 3);
        QCOMPARE(model.finishIndex(), 0);
        model.setSkin(Skin::disc, 7);
        QCOMPARE(model.finishIndex(), 3);
        model.setSkin(Skin::disc, -2);
        QCOMPARE(model.finishIndex(), 0);
        QCOMPARE(Settings::text("skin", ""), QStringLiteral("disc"));
        // The fallback of -1 differs from the expected 0, so a missing key can't pass for a stored
        // index.
        QCOMPARE(Settings::integer("finish", -1), 0);
    }

    // The rows fix the order of precedence: a notice comes first, then loading, then a track with
    // a title, then the sign-in prompt, and last the idle text. Each expected line goes through
    // L() so that it matches in either language.
    void display_data()
    {
        QTest::addColumn<bool>("ready");
        QTest::addColumn<bool>("notice");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("artist");
        QTest::addColumn<int>("loggedIn"); // -1 absent
        QTest::addColumn<QString>("line1");
        QTest::addColumn<QString>("line2");
        QTest::addColumn<bool>("needLogin");
        QTest::newRow("notice wins over loading") << false << true << "" << "" << -1 << "Blocked" << "Region" << false;
        QTest::newRow("loading") << false << false << "Song" << "A" << -1
                                 << L("Загружаю YouTube Music…", "Loading YouTube Music…") << L("Секунду", "One moment")
                                 << false;
        QTest::newRow("signed out") << true << false << "" << "" << 0
                                    << L("Войдите в YouTube Music", "Sign in to YouTube Music")
                                    << L("Один раз — дальше вход сохранится", "Just once — you’ll stay signed in") << true;
        // A loaded title outranks being signed out: the track is shown and no sign-in is asked
        // for.
        QTest::newRow("signed out but playing") << true << false << "Song" << "A" << 0 << "Song" << "A" << false;
        QTest::newRow("artist") << true << false << "Song" << "A" << 1 << "Song" << "A" << false;
        QTest::newRow("album when no artist") << true << false << "Song" << "" << 1 << "Song" << "Album" << false;
        // An absent sign-in state isn't treated as signed out, so the idle text appears instead of
        // the prompt.
        QTest::newRow("nothing, sign-in unknown")
            << true << false << "" << "" << -1 << L("Сейчас ничего не играет", "Nothing is playing")
            << L("▶ — включу ваши «Понравившиеся»", "▶ — play your Liked Music") << false;
    }
    void display()
    {
        QFETCH(bool, ready);
        QFETCH(bool, notice);
        QFETCH(QString, title);
        QFETCH(QString, artist);
        QFETCH(int, loggedIn);
        QFETCH(QString, line1);
        QFETCH(QString, line2);
        QFETCH(bool, needLogin);
        PlayerModel model;
        model.setPageReady(ready);
        if (notice)
            model.setNotice(Notice {"Blocked", "Region"});
        Track t;
        t.title = title;
        t.artist = artist;
        t.album = "Album";
        // With -1 the field is left unset, which the model tells apart from false.
        if (loggedIn >= 0)
            t.loggedIn = loggedIn == 1;
        model.setTrack(t);
        QCOMPARE(model.display(), (PlayerModel::Display {line1, line2}));
        QCOMPARE(model.needLogin(), needLogin);
    }

    void otherSourcesOfferToPickMusic()
    {
        PlayerModel model;
        model.setSource(SourceKind::spotify);
        model.setPageReady(true);
        QCOMPARE(model.display().subtitle, L("▶ — выбрать музыку", "▶ — pick some music"));
    }

    // Commands change the local track at once, without waiting for the source to confirm, and are
    // then handed to onCommand. The six sent are toggle, like, toggle, seek, volume and next; the
    // first is passed on although it changed nothing here.
    void sendChangesLocalStateThenPassesOn()
    {
        PlayerModel model;
        QList<Command> sent;
        model.onCommand = [&](const Command& c) { sent << c; };
        model.send(Command::toggle());
        QVERIFY(!model.track().playing); // nothing loaded: no flip, still sent
        model.send(Command::like());
        QVERIFY(model.track().liked); // flips even with nothing loaded
        Track t;
        t.title = "Song";
        model.setTrack(t);
        model.send(Command::toggle());
        QVERIFY(model.track().playing);
        model.send(Command::seek(42));
        model.send(Command::volume(30));
        model.send(Command::next());
        // Still 42 after next(): the old position stays until a new track is set.
        QCOMPARE(model.track().time, 42.0);
        QCOMPARE(model.track().volume, 30.0);
        QCOMPARE(sent.size(), 6);
        QCOMPARE(sent.last(), Command::next());
    }

    void scrub_data()
    {
        QTest::addColumn<bool>("playing");
        QTest::addColumn<int>("toggles");
        QTest::newRow("paused track is never toggled") << false << 0;
        QTest::newRow("playing track toggled once each way") << true << 2;
    }
    // A playing track is paused by a toggle when the scrub begins and resumed by another when it
    // ends. A paused one gets neither, since a toggle would start it.
    void scrub()
    {
        QFETCH(bool, playing);
        QFETCH(int, toggles);
        PlayerModel model;
        QList<Command> sent;
        model.onCommand = [&](const Command& c) { sent << c; };
        Track t;
        t.title = "Song";
        t.duration = 200;
        t.time = 10;
        t.playing = playing;
        model.setTrack(t);
        model.beginScrub();
        model.beginScrub(); // a second begin changes nothing
        model.scrub(500);
        // 10 + 500 is 510, held to half a second before the end: 200 - 0.5 = 199.5.
        QCOMPARE(model.shownTime(), 199.5);
        model.scrub(-1000);
        QCOMPARE(*model.scrubTime(), 0.0);
        // Steps add up from the last clamped position, not from where the scrub began: 199.5 -
        // 1000 is held at 0, and 0 + 30 gives the 30 that is sent. Counting from the start at 10
        // would give 40.
        model.scrub(30);
        model.endScrub();
        model.endScrub(); // nothing runs any more
        QCOMPARE(std::count(sent.begin(), sent.end(), Command::toggle()), toggles);
        // Three steps lead to one seek, because the position is sent when the scrub ends and not
        // while it moves.
        QCOMPARE(std::count_if(sent.begin(), sent.end(),
                               [](const Command& c) { return c.kind == Command::Kind::seek; }),
                 1);
        QVERIFY(sent.contains(Command::seek(30)));
        QCOMPARE(model.track().time, 30.0);
        QCOMPARE(model.track().playing, playing);
        QVERIFY(!model.scrubTime());
    }

    void scrubNeedsAScrubbableTrack()
    {
        PlayerModel model;
        Track t;
        t.title = "Song";
        t.duration = 0.3;
        model.setTrack(t);
        model.beginScrub();
        model.scrub(10);
        // The upper limit is 0.3 - 0.5 = -0.2 here, so the lower limit of 0 has to win or the seek
        // would go to a negative time.
        QCOMPARE(*model.scrubTime(), 0.0); // never past half a second before the end
        model.endScrub();
        // The model doesn't see changes to t until it is passed in again. An ad can't be scrubbed,
        // so the begin below leaves the scrub time unset.
        t.ad = true;
        model.setTrack(t);
        model.beginScrub();
        QVERIFY(!model.scrubTime());
    }

    // Whatever a source reports, a seek or volume leaves the model only with a finite value.
    void finiteCommandsOnly_data()
    {
        QTest::addColumn<QString>("action"); // "seek" or "volume" through send, or a scrub of one step
        QTest::addColumn<double>("time");
        QTest::addColumn<double>("duration");
        QTest::addColumn<double>("value"); // the payload, or the scrub's step
        QTest::addColumn<QList<Command>>("sent");
        QTest::addColumn<double>("timeAfter");
        constexpr double nan = std::numeric_limits<double>::quiet_NaN();
        constexpr double inf = std::numeric_limits<double>::infinity();
        const QList<Command> none;
        // A scrub whose step is unusable still pauses, seeks to the unchanged 10 and resumes.
        const QList<Command> seekBack {Command::toggle(), Command::seek(10), Command::toggle()};
        QTest::newRow("volume nan") << "volume" << 10.0 << 200.0 << nan << none << 10.0;
        QTest::newRow("seek nan") << "seek" << 10.0 << 200.0 << nan << none << 10.0;
        QTest::newRow("seek inf") << "seek" << 10.0 << 200.0 << inf << none << 10.0;
        QTest::newRow("seek -inf") << "seek" << 10.0 << 200.0 << -inf << none << 10.0;
        QTest::newRow("finite seek past the end goes as it is")
            << "seek" << 10.0 << 200.0 << 1e9 << QList<Command> {Command::seek(1e9)} << 1e9;
        // A scrub doesn't begin from a time that isn't finite, so not even the pausing toggle is
        // sent.
        QTest::newRow("scrub from a nan time") << "scrub" << nan << 200.0 << 5.0 << none << nan;
        QTest::newRow("scrub from an infinite time") << "scrub" << inf << 200.0 << 5.0 << none << inf;
        QTest::newRow("nan step") << "scrub" << 10.0 << 200.0 << nan << seekBack << 10.0;
        // An infinite step is ignored, not clamped: the time stays at 10 where clamping would have
        // given 199.5.
        QTest::newRow("infinite step") << "scrub" << 10.0 << 200.0 << inf << seekBack << 10.0;
        // An infinite length sets no upper limit, so 10 + 5 = 15 goes out as it is.
        QTest::newRow("finite step in an infinite length")
            << "scrub" << 10.0 << inf << 5.0 << QList<Command> {Command::toggle(), Command::seek(15), Command::toggle()}
            << 15.0;
        // Both numbers are finite, but 1e308 + 1e308 overflows to infinity and the infinite length
        // can't clamp it. The seek is left out, yet both toggles are still sent so that the track
        // resumes.
        QTest::newRow("steps past the largest double")
            << "scrub" << 1e308 << inf << 1e308 << QList<Command> {Command::toggle(), Command::toggle()} << 1e308;
    }
    void finiteCommandsOnly()
    {
        QFETCH(QString, action);
        QFETCH(double, time);
        QFETCH(double, duration);
        QFETCH(double, value);
        QFETCH(QList<Command>, sent);
        QFETCH(double, timeAfter);
        PlayerModel model;
        QList<Command> passed;
        model.onCommand = [&](const Command& c) { passed << c; };
        Track t;
        t.title = "Song";
        // Playing, so that a scrub which begins shows up as a toggle in the list even when no seek
        // follows.
        t.playing = true;
        t.time = time;
        t.duration = duration;
        model.setTrack(t);
        if (action == "scrub") {
            model.beginScrub();
            model.scrub(value);
            model.endScrub();
        } else {
            model.send(action == "seek" ? Command::seek(value) : Command::volume(value));
        }
        QCOMPARE(passed, sent);
        QCOMPARE(model.track().time, timeAfter); // QCOMPARE counts nan as nan
        // No row expects a new volume: the nan one must leave the starting value of 100 in place.
        QCOMPARE(model.track().volume, 100.0);
        QVERIFY(model.track().playing);
        QVERIFY(!model.scrubTime());
    }

    void plainWebCoverClearsWithoutDownload()
    {
        PlayerModel model;
        FakeNetwork network;
        model.setNetwork(&network);
        model.showArt(TestImages::solid({40, 40}, Qt::red), "old");
        // Taken after the red cover is shown, so the later comparison proves that clearing the
        // cover keeps its tint.
        const QColor tint = model.tint();
        // A plain http address is refused before any request is made, and the old cover and
        // backdrop go away at once. An empty address makes no request either.
        model.showArt(QStringLiteral("http://example.com/a.jpg"));
        QVERIFY(model.art().isNull());
        QVERIFY(model.backdrop().isNull());
        QCOMPARE(model.tint(), tint);
        QVERIFY(network.replies.isEmpty());
        model.showArt(QString());
        QVERIFY(network.replies.isEmpty());
    }

    void lateCoverDownloadIsDropped()
    {
        PlayerModel model;
        FakeNetwork network;
        model.setNetwork(&network);
        model.showArt(QStringLiteral("https://covers.example/a.jpg"));
        model.showArt(QStringLiteral("https://covers.example/b.jpg"));
        QCOMPARE(network.replies.size(), 2);
        // The replies are in order of request, so this answers the newer cover first and the older
        // one arrives late.
        network.replies[1]->respond(TestImages::png(TestImages::solid({20, 20}, Qt::blue)));
        // The cover appears some time after the reply, so the test has to wait for it.
        QTRY_VERIFY(!model.art().isNull());
        QCOMPARE(model.art().pixelColor(0, 0), QColor(Qt::blue));
        network.replies[0]->respond(TestImages::png(TestImages::solid({20, 20}, Qt::red)));
        // Something that must not happen can't be waited for, so the late picture gets 50 ms in
        // which it could wrongly appear.
        QTest::qWait(50);
        QCOMPARE(model.art().pixelColor(0, 0), QColor(Qt::blue));
        QCOMPARE(model.artKey, QStringLiteral("https://covers.example/b.jpg"));
    }

    // Asking for a web cover doesn't clear the one on show. Bytes that don't decode and a failed
    // request both leave the green picture in place.
    void failedOrNonImageDownloadKeepsTheCover()
    {
        PlayerModel model;
        FakeNetwork network;
        model.setNetwork(&network);
        model.showArt(TestImages::solid({20, 20}, Qt::green), "first");
        model.showArt(QStringLiteral("https://covers.example/a.jpg"));
        network.replies[0]->respond("not an image");
        model.showArt(QStringLiteral("https://covers.example/b.jpg"));
        network.replies[1]->fail();
        QTest::qWait(50);
        QCOMPARE(model.art().pixelColor(0, 0), QColor(Qt::green));
    }

    void switchInvalidatesDownload()
    {
        PlayerModel model;
        FakeNetwork network;
        model.setNetwork(&network);
        model.showArt(QStringLiteral("https://covers.example/a.jpg"));
        // Showing an empty picture also counts as a newer choice, so the download still under way
        // is dropped when it answers.
        model.showArt(QImage(), QString());
        network.replies[0]->respond(TestImages::png(TestImages::solid({20, 20}, Qt::red)));
        QTest::qWait(50);
        QVERIFY(model.art().isNull());
    }

    void tabTintFollowsCoverOnlyForGlass()
    {
        PlayerModel model;
        model.setSkin(Skin::cassette, 0);
        // Taken before the cover changes: for cassette the tab colour comes from the finish alone,
        // 85% of hi and 15% of lo, so a red cover must not move it.
        const QColor before = model.tabTint();
        model.showArt(TestImages::solid({20, 20}, Qt::red), "red");
        QCOMPARE(model.tabTint(), before);
        const Finish f = model.finish();
        QVERIFY(std::abs(before.redF() - (f.hi.redF() * 0.85f + f.lo.redF() * 0.15f)) < 1e-3);
        model.setSkin(Skin::glass, 0);
        // Glass takes the tint of the cover shown earlier, so changing the skin is enough and the
        // cover needn't be shown again.
        QCOMPARE(model.tabTint(), model.tint());
        QVERIFY(model.tint().red() > model.tint().blue());
    }
};

WRENFOLD_TEST_MAIN(CatalogueTest, ArtworkTest, PlayerModelTest)
#include "test_player.moc"
