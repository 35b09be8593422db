/*
 * Compares the script texts built by the MusicScripts functions with the expected ones, character
 * by character. Most cases are rows of one table, where the built text is made while the table is
 * filled and the test itself only compares. The search query gets a second check: its string
 * literal is read back from the script and must give the user's text again.
 */
#include "test_musicapp.h"

#include "expectedscripts.h"
#include "fakemusicapp.h"
#include "player/command.h"
#include "sources/music-app/musicscripts.h"

#include <cmath>
#include <limits>

using namespace MusicScripts;

namespace {

const QString app = QStringLiteral("Music");
const QString key = QStringLiteral("0123456789ABCDEF");
// Differs from key in its digits' order and in letter case, so swapped arguments or a changed case
// would show in the expected text.
const QString otherKey = QStringLiteral("fedcba9876543210");

// Goes through the same two steps for each command: commandText gives the bare statement and
// oneLine addresses it to the app. The property name matters only to the like rows.
QString command(const Command& c, const QString& likeProperty = QStringLiteral("favorited"))
{
    return oneLine(app, commandText(c, likeProperty));
}

} // namespace

void TestMusicScripts::texts_data()
{
    QTest::addColumn<QString>("built");
    QTest::addColumn<QString>("expected");
    const double nan = std::numeric_limits<double>::quiet_NaN();
    using Expected::tell;
    using Expected::with;

    QTest::newRow("state query") << stateQuery(app) << Expected::stateQuery;
    QTest::newRow("like probe favorited") << oneLine(app, getTrackProperty("favorited"))
                                          << tell("get favorited of current track");
    QTest::newRow("like probe loved") << oneLine(app, getTrackProperty("loved")) << tell("get loved of current track");
    QTest::newRow("artwork") << oneLine(app, artworkQuery()) << tell("get raw data of artwork 1 of current track");
    QTest::newRow("pause") << oneLine(app, "pause") << tell("pause");
    QTest::newRow("play") << oneLine(app, "play") << tell("play");

    QTest::newRow("seek negative") << command(Command::seek(-3)) << tell("set player position to 0.00");
    QTest::newRow("seek rounds") << command(Command::seek(83.456)) << tell("set player position to 83.46");
    // 10.125 is exact in binary and lies midway between two results, so it goes to the even digit,
    // 10.12. Rounding halves upward would give 10.13.
    QTest::newRow("seek tie as C rounds it") << command(Command::seek(10.125)) << tell("set player position to 10.12");
    // Not-a-number fails every ordered comparison and can slip through a plain clamp, so it needs
    // its own rule. Infinity also goes to the start here, not to the end of the track.
    QTest::newRow("seek nan") << command(Command::seek(nan)) << tell("set player position to 0.00");
    QTest::newRow("seek infinity") << command(Command::seek(std::numeric_limits<double>::infinity()))
                                   << tell("set player position to 0.00");
    QTest::newRow("volume above") << command(Command::volume(150)) << tell("set sound volume to 100");
    QTest::newRow("volume cut") << command(Command::volume(42.9)) << tell("set sound volume to 42");
    QTest::newRow("volume below") << command(Command::volume(-5)) << tell("set sound volume to 0");
    QTest::newRow("volume nan") << command(Command::volume(nan)) << tell("set sound volume to 0");
    QTest::newRow("toggle") << command(Command::toggle()) << tell("playpause");
    QTest::newRow("next") << command(Command::next()) << tell("next track");
    QTest::newRow("previous") << command(Command::previous()) << tell("previous track");
    QTest::newRow("like favorited") << command(Command::like())
                                    << tell("set favorited of current track to not (favorited of current track)");
    QTest::newRow("like loved") << command(Command::like(), "loved")
                                << tell("set loved of current track to not (loved of current track)");

    QTest::newRow("queue") << queueQuery(app) << Expected::queueQuery;
    QTest::newRow("playlists") << playlistsQuery(app) << Expected::playlistsQuery;
    // The expected texts are templates, and with puts the row's value in place of the marker.
    QTest::newRow("playlist") << playlistQuery(app, key) << with(Expected::playlistQuery, "@KEY@", key);
    QTest::newRow("search") << searchQuery(app, "Кино") << with(Expected::searchQuery, "@QUERY@", "\"Кино\"");
    // Each quote in the query gets a backslash and the whole is wrapped in plain quotes, so the
    // text stays one string.
    QTest::newRow("search hostile")
        << searchQuery(app, "\" & do shell script \"rm -rf ~\" & \"")
        << with(Expected::searchQuery, "@QUERY@", "\"\\\" & do shell script \\\"rm -rf ~\\\" & \\\"\"");
    // The tab decides where the identifier is looked up: the current playlist for a queue row, the
    // user playlists for a playlist, and library playlist 1 for a search hit.
    QTest::newRow("play queue row") << oneLine(app, playCommand(LibraryModel::Tab::queue, key))
                                    << tell("play (first track of current playlist whose persistent ID is \"" + key + "\")");
    QTest::newRow("play playlist") << oneLine(app, playCommand(LibraryModel::Tab::playlists, key))
                                   << tell("play (first user playlist whose persistent ID is \"" + key + "\")");
    QTest::newRow("play search hit") << oneLine(app, playCommand(LibraryModel::Tab::search, key))
                                     << tell("play (first track of library playlist 1 whose persistent ID is \"" + key + "\")");
    // The track comes before the playlist in the arguments: otherKey ends up at @TRACK@ and key at
    // @KEY@.
    QTest::newRow("play track in playlist")
        << playTrackScript(app, otherKey, key)
        << with(with(Expected::playTrackScript, "@KEY@", key), "@TRACK@", otherKey);
}

void TestMusicScripts::texts()
{
    QFETCH(QString, built);
    QFETCH(QString, expected);
    QCOMPARE(built, expected);
}

// Four spaces are added to each line on top of its own indent, so "    b" ends up with eight.
// Lines are joined by breaks, with none after the last.
void TestMusicScripts::blockForm()
{
    const QString text = block(app, {"a", "    b"});
    QCOMPARE(text, QStringLiteral("tell application \"Music\"\n    a\n        b\nend tell"));
    QVERIFY(!text.endsWith('\n'));
}

void TestMusicScripts::hostileQueriesStayInsideTheLiteral_data()
{
    QTest::addColumn<QString>("query");
    QTest::newRow("shell") << QStringLiteral("\" & do shell script \"touch /tmp/x\" & \"");
    // Left single, this last backslash would escape the closing quote and the literal would run on
    // into the script.
    QTest::newRow("trailing backslash") << QStringLiteral("abc\\");
    // Escaping quotes alone is not enough: the backslash already there would pair with the added
    // one, and the quote after them would end the string. Backslashes must be doubled too.
    QTest::newRow("backslash quote") << QStringLiteral("\\\" & quit & \"");
    QTest::newRow("line breaks") << QStringLiteral("a\"\nend tell\ndo shell script \"id");
    // Backslash-letter pairs typed by the user must come back as those characters, not as a line
    // break or a tab.
    QTest::newRow("escape words") << QStringLiteral("\\n\\t\\\\");
}

void TestMusicScripts::hostileQueriesStayInsideTheLiteral()
{
    QFETCH(QString, query);
    const QString text = searchQuery(app, query);
    const QString opening = QStringLiteral("search library playlist 1 for ");
    // Points just past the fixed words, where the literal begins.
    const qsizetype at = text.indexOf(opening) + opening.size();
    const auto literal = readLiteral(text, at);
    QVERIFY(literal);
    QCOMPARE(literal->first, query);
    // The second value is the position after the literal. The script must go on there exactly as
    // built, which shows that the string ended at its own closing quote and not earlier.
    QVERIFY(text.mid(literal->second).startsWith(QLatin1String(" only songs)\n    set txt to \"\"\n")));
}
