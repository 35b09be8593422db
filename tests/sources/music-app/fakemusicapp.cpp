/*
 * Imitates the Music app for tests by interpreting script texts against plain member data.
 * Compiling a text wraps it in a FakeScript, whose execution calls answer(); that records the text
 * and passes it to reply(), which picks a fixed query, a filled-in template or a one-line command.
 * A text that does not match exactly lands in `unknown` and yields no result, which answer() turns
 * into an error. Player commands change the same members that later state queries read, so a test
 * can see their effect.
 */
#include "fakemusicapp.h"

#include "expectedscripts.h"

#include <QRegularExpression>
#include <cmath>
#include <thread>

namespace {

// Holds only the text and a reference to the app. The answer is worked out at each execution, so a
// script compiled once reflects the state at the time it runs; it must not be run after the app is
// gone.
class FakeScript final : public CompiledScript {
public:
    FakeScript(FakeMusicApp& app, QString source) : m_app(app), m_source(std::move(source)) {}
    ScriptRun execute() override { return m_app.answer(m_source); }

private:
    FakeMusicApp& m_app;
    QString m_source;
};

ScriptDescriptor textReply(const QString& text)
{
    return {text, false, QByteArray()};
}

// Writes one line per song in the field order of the list queries: name, artist, ID. A list
// shorter than the limit is written whole.
QString lines(const QList<FakeMusicApp::Song>& songs, int limit)
{
    QString out;
    for (const FakeMusicApp::Song& s : songs.mid(0, limit))
        out += s.name + '\t' + s.artist + '\t' + s.id + '\n';
    return out;
}

// Gives the text between the end of the prefix and the next double quote: with a prefix ending in
// `ID is "`, the text `ID is "1A2B")` yields 1A2B. A missing prefix yields an empty string, which
// the callers' comparison with the full template then deals with.
QString keyIn(const QString& source, const QString& prefix)
{
    const qsizetype at = source.indexOf(prefix);
    if (at < 0)
        return {};
    const qsizetype start = at + prefix.size();
    return source.mid(start, source.indexOf('"', start) - start);
}

} // namespace

// Registers this object for both roles, workspace and script host, so it has to exist before the
// code under test uses either.
FakeMusicApp::FakeMusicApp()
{
    MusicAppWorkspace::install(this);
    ScriptHost::install(this);
}

// Unregisters both roles so that neither keeps pointing at a destroyed object.
FakeMusicApp::~FakeMusicApp()
{
    MusicAppWorkspace::install(nullptr);
    ScriptHost::install(nullptr);
}

void FakeMusicApp::launch(std::function<void(bool)> done)
{
    ++launches;
    isRunning = true;
    // The callback runs on a different thread, yet the join means it has finished before launch()
    // returns. Because the calling thread is blocked meanwhile, the callback must not wait for it.
    if (completeLaunchOnOtherThread)
        std::thread([done] { done(true); }).join();
    else
        done(true);
}

std::shared_ptr<CompiledScript> FakeMusicApp::compile(const QString& source)
{
    // Recorded before the refusal check, so `compiled` also counts texts that fail to compile.
    compiled << source;
    if (uncompilable.contains(source))
        return nullptr;
    return std::make_shared<FakeScript>(*this, source);
}

ScriptRun FakeMusicApp::answer(const QString& source)
{
    executed << source;
    // Refusal comes before reply(), so the run is recorded but changes no player state.
    if (refuseAutomation)
        return {std::nullopt, true};
    // Evaluated before the errorWithResult check, so a command listed there still takes effect
    // although its run reports an error.
    std::optional<ScriptDescriptor> result = reply(source);
    if (errorWithResult.contains(source))
        return {result ? result : textReply(QStringLiteral("x")), true};
    return {result, !result};
}

// Fixed queries are compared whole; filled-in templates are picked by a fragment and then checked
// in full by their helpers. The search test comes before the other fragments because a search
// query may contain any words, including theirs. The one-line prefix ends in `to `, which the
// multi-line texts lack, so the two kinds cannot be confused.
std::optional<ScriptDescriptor> FakeMusicApp::reply(const QString& source)
{
    if (source == Expected::stateQuery) {
        if (stateReply)
            return textReply(*stateReply);
        if (playerState == QLatin1String("stopped"))
            return textReply(QStringLiteral("STOPPED"));
        if (!current)
            return std::nullopt;
        // The double tab after the album forms the empty fourth field. Times are rounded to whole
        // milliseconds, so 395.5 s becomes 395500.
        return textReply(current->name + '\t' + current->artist + '\t' + current->album + "\t\t"
                         + QString::number(std::lround(current->duration * 1000)) + '\t'
                         + QString::number(std::lround(position * 1000)) + '\t' + playerState + '\t'
                         + QString::number(volume) + '\t' + current->id);
    }
    if (source == Expected::queueQuery)
        return textReply(playerState == QLatin1String("stopped") ? QString() : lines(queue, 600));
    if (source == Expected::playlistsQuery) {
        QString out;
        for (const Playlist& p : playlists)
            out += p.name + '\t' + p.id + '\n';
        return textReply(out);
    }
    if (source.contains(QLatin1String("search library playlist 1")))
        return searchReply(source);
    if (source.contains(QLatin1String("set nms to name of tracks of p")))
        return playlistReply(source);
    if (source.contains(QLatin1String("play (first track of p ")))
        return playTrackReply(source);
    const QString prefix = Expected::tell(QString());
    if (source.startsWith(prefix))
        return command(source.mid(prefix.size()));
    unknown << source;
    return std::nullopt;
}

// Takes the text after the tell prefix. An empty text reply means the command succeeded without a
// value, while nullopt becomes an error in answer().
std::optional<ScriptDescriptor> FakeMusicApp::command(const QString& command)
{
    // The patterns are anchored and strict about format: a seek needs exactly two decimals, so
    // 12.50 is accepted and 12.5 ends up in `unknown`.
    static const QRegularExpression seek(QStringLiteral("^set player position to (\\d+\\.\\d\\d)$"));
    static const QRegularExpression setVolume(QStringLiteral("^set sound volume to (\\d+)$"));
    static const QRegularExpression getLike(QStringLiteral("^get (\\w+) of current track$"));
    static const QRegularExpression flipLike(
        QStringLiteral("^set (\\w+) of current track to not \\((\\w+) of current track\\)$"));
    // Covers the three places a row can be played from. The ID must be hexadecimal but is not
    // looked up, so an ID that no list contains still starts playback.
    static const QRegularExpression play(QStringLiteral(
        "^play \\(first (track of current playlist|user playlist|track of library playlist 1) whose persistent ID is \"([0-9A-Fa-f]+)\"\\)$"));

    const ScriptDescriptor done = textReply(QString());
    if (command == QLatin1String("playpause")) {
        playerState = playerState == QLatin1String("playing") ? QStringLiteral("paused") : QStringLiteral("playing");
        return done;
    }
    if (command == QLatin1String("pause") || command == QLatin1String("play")) {
        playerState = command == QLatin1String("pause") ? QStringLiteral("paused") : QStringLiteral("playing");
        return done;
    }
    // Accepted without touching `current`; a test that needs a different track has to set it
    // itself.
    if (command == QLatin1String("next track") || command == QLatin1String("previous track"))
        return done;
    if (command == QLatin1String("get raw data of artwork 1 of current track")) {
        if (!current || artwork.isEmpty())
            return std::nullopt;
        // Artwork travels in the binary field and leaves the text unset, unlike the other replies.
        return ScriptDescriptor{std::nullopt, false, artwork};
    }
    if (const auto m = seek.match(command); m.hasMatch()) {
        position = m.captured(1).toDouble();
        return done;
    }
    if (const auto m = setVolume.match(command); m.hasMatch()) {
        volume = m.captured(1).toInt();
        return done;
    }
    if (const auto m = getLike.match(command); m.hasMatch()) {
        if (!current || !likeProperties.contains(m.captured(1)))
            return std::nullopt;
        // The state is given both as text and as the boolean flag.
        return ScriptDescriptor{liked ? QStringLiteral("true") : QStringLiteral("false"), liked, QByteArray()};
    }
    if (const auto m = flipLike.match(command); m.hasMatch()) {
        // The property read must be the one being set, and it must be in likeProperties; otherwise
        // the command fails and `liked` stays as it was.
        if (m.captured(1) != m.captured(2) || !current || !likeProperties.contains(m.captured(1)))
            return std::nullopt;
        liked = !liked;
        return done;
    }
    if (const auto m = play.match(command); m.hasMatch()) {
        playerState = QStringLiteral("playing");
        return done;
    }
    // The prefix is put back so that `unknown` holds the text as it was sent.
    unknown << Expected::tell(command);
    return std::nullopt;
}

std::optional<ScriptDescriptor> FakeMusicApp::searchReply(const QString& source)
{
    const QString opening = QStringLiteral("search library playlist 1 for ");
    const qsizetype at = source.indexOf(opening) + opening.size();
    const auto literal = readLiteral(source, at);
    // The literal must close exactly where the template goes on.
    if (!literal
        || source != Expected::with(Expected::searchQuery, QStringLiteral("@QUERY@"), source.mid(at, literal->second - at))) {
        unknown << source;
        return std::nullopt;
    }
    // Stores the decoded value, so tests can compare it directly with what the user typed.
    lastSearch = literal->first;
    QList<Song> found;
    for (const Song& s : library)
        if (s.name.contains(literal->first, Qt::CaseInsensitive))
            found << s;
    return textReply(lines(found, 40));
}

std::optional<ScriptDescriptor> FakeMusicApp::playlistReply(const QString& source)
{
    const QString key = keyIn(source, QStringLiteral("persistent ID is \""));
    const Playlist* p = playlistById(key);
    // The form is checked before the playlist's existence: a malformed text is recorded as
    // unknown, whereas a correct one for a missing playlist is simply an error.
    if (source != Expected::with(Expected::playlistQuery, QStringLiteral("@KEY@"), key)) {
        unknown << source;
        return std::nullopt;
    }
    if (!p)
        return std::nullopt;
    return textReply(lines(p->songs, 600));
}

// Both keys are read from the text and put back into the template to prove that nothing else
// differs. Only the playlist has to exist; the track key is not looked up in it.
std::optional<ScriptDescriptor> FakeMusicApp::playTrackReply(const QString& source)
{
    const QString playlistKey = keyIn(source, QStringLiteral("user playlist whose persistent ID is \""));
    const QString trackKey = keyIn(source, QStringLiteral("first track of p whose persistent ID is \""));
    const QString expected = Expected::with(Expected::with(Expected::playTrackScript, QStringLiteral("@KEY@"), playlistKey),
                                            QStringLiteral("@TRACK@"), trackKey);
    if (source != expected) {
        unknown << source;
        return std::nullopt;
    }
    if (!playlistById(playlistKey))
        return std::nullopt;
    playerState = QStringLiteral("playing");
    return textReply(QString());
}

// The pointer leads into `playlists` and is valid only until that list is changed.
const FakeMusicApp::Playlist* FakeMusicApp::playlistById(const QString& id) const
{
    for (const Playlist& p : playlists)
        if (p.id == id)
            return &p;
    return nullptr;
}

// A backslash makes the next character literal, whatever it is. For `"a\"b" only` read from 0, the
// escaped quote at index 3 joins the value, the quote at index 5 closes it, and the result is
// `a"b` with index 6. A missing opening quote, a missing closing quote or a backslash at the very
// end gives nullopt.
std::optional<std::pair<QString, qsizetype>> readLiteral(const QString& text, qsizetype from)
{
    if (from >= text.size() || text[from] != '"')
        return std::nullopt;
    QString value;
    for (qsizetype i = from + 1; i < text.size(); ++i) {
        if (text[i] == '\\') {
            if (++i >= text.size())
                return std::nullopt;
            value += text[i];
        } else if (text[i] == '"') {
            return std::pair{value, i + 1};
        } else {
            value += text[i];
        }
    }
    return std::nullopt;
}
