/*
 * Feeds JSON text to Track::parse and checks both halves of its contract. Text that is not a
 * readable JSON object gives an empty optional, while a readable object gives a Track even when
 * its values are unusable, since those fall back to defaults or are clamped. The table-driven
 * slots compare whole Track values, so a field that changes by mistake fails the row too. The last
 * pair covers Track::bigArtwork, which rewrites cover addresses as plain strings.
 */
#include "test_trackparse.h"

#include "player/track.h"

#include <QTest>

// Lets a Track sit in a QVariant, which is how the "expected" column carries it from fields_data()
// to fields().
Q_DECLARE_METATYPE(Track)

void TrackParseTests::rejects_data()
{
    QTest::addColumn<QString>("json");
    QTest::newRow("array") << "[1,2]";
    QTest::newRow("not json") << "title: x";
    QTest::newRow("empty") << "";
    QTest::newRow("text") << "\"x\"";
    // The brackets balance and the outermost value is an array, as in the first row, so what this
    // row adds is depth: parse must return empty rather than run out of stack.
    QTest::newRow("deep nesting") << QString("[").repeated(10000) + QString("]").repeated(10000);
    QTest::newRow("truncated") << "{\"title\":\"So";
}

void TrackParseTests::hostileReplies()
{
    // A number beyond double range makes the reply unreadable: it is ignored until the next poll.
    QVERIFY(!Track::parse(QStringLiteral("{\"title\":\"S\",\"time\":1e400}")));
    // Both numbers still fit a double. Time has no upper limit and comes back unchanged, while the
    // volume is clamped to 0.
    const auto big = Track::parse(QStringLiteral("{\"time\":1e308,\"vol\":-1e308}"));
    QVERIFY(big);
    QCOMPARE(big->time, 1e308);
    QCOMPARE(big->volume, 0.0);
    // Invalid UTF-8 inside a string is replaced, never a crash.
    const auto bytes = Track::parse(QString::fromUtf8("{\"title\":\"A\xff\xfe" "B\"}"));
    // Either outcome passes: no Track, or a title of at most A, two replacement characters and B.
    // The literal is split before B because B is a hex digit and would extend the \xfe escape.
    QVERIFY(!bytes || bytes->title.size() <= 4);
}

void TrackParseTests::rejects()
{
    QFETCH(QString, json);
    QVERIFY(!Track::parse(json));
}

void TrackParseTests::emptyObject()
{
    const std::optional<Track> track = Track::parse(QStringLiteral("{}"));
    QVERIFY(track);
    QVERIFY(track->isEmpty());
    // A reply without "vol" means full volume, not silence.
    QCOMPARE(track->volume, 100.0);
    // The login state has three values: unset means the page did not say, which differs from
    // false.
    QVERIFY(!track->loggedIn.has_value());
    QCOMPARE(*track, Track());
}

void TrackParseTests::fields_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<Track>("expected");
    Track trimmed;
    trimmed.title = "Song";
    trimmed.artist = "Artist";
    trimmed.album = "Album";
    QTest::newRow("trimmed texts") << R"({"title":"  Song\n","artist":"Artist ","album":"\tAlbum"})" << trimmed;
    Track loud;
    loud.volume = 100;
    QTest::newRow("vol 140") << R"({"vol":140})" << loud;
    // Out-of-range volumes are clamped, not dropped: if -5 were dropped, the default of 100 would
    // remain instead of 0.
    Track quiet;
    quiet.volume = 0;
    QTest::newRow("vol -5") << R"({"vol":-5})" << quiet;
    // Unusable times leave the fields as in a fresh Track, so the expected value needs no setup.
    QTest::newRow("time -2, dur 0") << R"({"time":-2,"dur":0})" << Track();
    QTest::newRow("dur negative") << R"({"dur":-8})" << Track();
    QTest::newRow("like indifferent") << R"({"like":"INDIFFERENT"})" << Track();
    QTest::newRow("like null") << R"({"like":null,"logged":null})" << Track();
    // Values are not converted between types: "50" as a string leaves the volume at 100, and 1
    // does not count as logged in.
    QTest::newRow("wrong types") << R"({"title":5,"playing":"yes","vol":"50","logged":1,"ad":0})" << Track();
    Track full;
    full.title = "T";
    full.artist = "A";
    full.artURL = "https://i.scdn.co/x";
    full.playing = true;
    full.time = 12.5;
    full.duration = 200;
    full.loggedIn = false;
    full.liked = true;
    full.volume = 35;
    full.ad = true;
    full.videoId = "abc";
    // The empty album equals the default, and "blocked" leaves no trace in the compared Track.
    QTest::newRow("all fields")
        << R"({"title":"T","artist":"A","album":"","art":"https://i.scdn.co/x","playing":true,"time":12.5,"dur":200,"logged":false,"like":"LIKE","vol":35,"ad":true,"vid":"abc","blocked":true})"
        << full;
}

void TrackParseTests::fields()
{
    QFETCH(QString, json);
    QFETCH(Track, expected);
    const std::optional<Track> track = Track::parse(json);
    QVERIFY(track);
    QCOMPARE(*track, expected);
}

void TrackParseTests::bigArtwork_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("big");
    // Only the w60-h60 part becomes w544-h544; the options after it must survive.
    QTest::newRow("size with options") << "https://lh3.googleusercontent.com/abc=w60-h60-l90-rj"
                                       << "https://lh3.googleusercontent.com/abc=w544-h544-l90-rj";
    QTest::newRow("first match only") << "https://lh3.googleusercontent.com/a=w60-h60/b=w60-h60"
                                      << "https://lh3.googleusercontent.com/a=w544-h544/b=w60-h60";
    QTest::newRow("no size part") << "https://lh3.googleusercontent.com/abc"
                                  << "https://lh3.googleusercontent.com/abc";
    QTest::newRow("other host keeps size") << "https://i.ytimg.com/vi/x=w60-h60"
                                           << "https://i.ytimg.com/vi/x=w60-h60";
    // A plain http address yields an empty string; it is not upgraded to https.
    QTest::newRow("plain web emptied") << "http://lh3.googleusercontent.com/abc=w60-h60" << "";
    QTest::newRow("empty") << "" << "";
}

void TrackParseTests::bigArtwork()
{
    QFETCH(QString, url);
    QFETCH(QString, big);
    QCOMPARE(Track::bigArtwork(url), big);
}
