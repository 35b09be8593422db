/*
 * Decides what the library panel shows, as plain values worked out from the models without
 * changing them. LibraryContent::choose tests the conditions in a fixed order and returns a hint,
 * the current tab's rows, or just the fact that a playlist is open. In that last case the tracks,
 * or a hint in their place, come from PlaylistContent::choose. A hint names its action only as an
 * enum value, so carrying it out is left to whoever shows it.
 */
#include "library/panel/librarycontent.h"

#include "library/model/librarymodel.h"
#include "shared/lang.h"
#include "player/playermodel.h"

namespace {
using Tab = LibraryModel::Tab;

HintSpec plain(const QString& icon, const QString& text)
{
    return {icon, text, std::nullopt, HintSpec::Action::none};
}

// The title is lowered because it follows a colon inside the sentence, as in "name: queue is only
// available on the website for now".
HintSpec unsupportedHint(Tab tab, const PlayerModel& player)
{
    const bool apple = player.source() == SourceKind::apple;
    const QString name = player.source().name();
    const QString title = LibraryModel::title(tab).toLower();
    const QString text = L(name + QStringLiteral(": ") + title + QStringLiteral(" пока открывается только ")
                               + (apple ? QStringLiteral("в «Музыке»") : QStringLiteral("на сайте")),
                           name + QStringLiteral(": ") + title + QStringLiteral(" is only available ")
                               + (apple ? QStringLiteral("in the Music app") : QStringLiteral("on the website"))
                               + QStringLiteral(" for now"));
    const QString button = apple ? L(QStringLiteral("Открыть «Музыку»"), QStringLiteral("Open Music"))
                                 : L(QStringLiteral("Открыть сайт"), QStringLiteral("Open Website"));
    return {QStringLiteral("safari"), text, button, HintSpec::Action::openSite};
}

// Used once the other rules have found nothing. For search that means no search is running and
// none has failed, so the text serves both before the first query and after one without hits.
HintSpec emptyHint(Tab tab, const PlayerModel& player)
{
    switch (tab) {
    case Tab::queue:
        return plain(QStringLiteral("music.note.list"),
                     L(QStringLiteral("Очередь пуста — включите плейлист или найдите песню"),
                       QStringLiteral("The queue is empty — play a playlist or find a song")));
    case Tab::playlists:
        return plain(QStringLiteral("square.stack"),
                     L(QStringLiteral("Плейлисты появятся, когда страница загрузится"),
                       QStringLiteral("Playlists appear once the page loads")));
    case Tab::search:
        break;
    }
    if (player.source() == SourceKind::apple)
        return plain(QStringLiteral("magnifyingglass"),
                     L(QStringLiteral("Ищу в вашей медиатеке «Музыки»"), QStringLiteral("Searching your Music library")));
    return plain(QStringLiteral("magnifyingglass"),
                 L(QStringLiteral("Название песни или исполнителя"), QStringLiteral("Song or artist name")));
}

// The reference points into the model and holds until that list is written again; choose copies
// the rows into its result.
const QList<LibItem>& rowsOf(const LibraryModel& lib)
{
    switch (lib.tab()) {
    case Tab::queue: return lib.queue();
    case Tab::playlists: return lib.playlists();
    case Tab::search: break;
    }
    return lib.results();
}

LibraryContent showHint(const HintSpec& hint)
{
    return {LibraryContent::Kind::hint, hint, {}};
}
} // namespace

LibraryContent LibraryContent::choose(const LibraryModel& lib, const PlayerModel& player)
{
    const Tab tab = lib.tab();
    // Comes first, so an unsupported tab shows its hint even if the model still holds rows or an
    // open playlist for it.
    if (!lib.supported().contains(tab))
        return showHint(unsupportedHint(tab, player));
    // Tested before the login rule, so an open playlist stays on view when the player asks for a
    // login. The rows stay empty here.
    if (tab == Tab::playlists && lib.openPlaylist())
        return {Kind::playlist, {}, {}};
    // Search is let through without a login; the queue and the playlists are not.
    if (player.needLogin() && tab != Tab::search) {
        const QString name = player.source().name();
        return showHint({QStringLiteral("person.crop.circle.badge.questionmark"),
                         L(QStringLiteral("Сначала войдите в ") + name, QStringLiteral("Sign in to ") + name + QStringLiteral(" first")),
                         L(QStringLiteral("Войти"), QStringLiteral("Sign In")), HintSpec::Action::signIn});
    }
    // Tested before the error and the rows, so a new search hides both an earlier failure and the
    // earlier results.
    if (tab == Tab::search && lib.searching())
        return showHint(plain(QStringLiteral("magnifyingglass"), L(QStringLiteral("Ищу…"), QStringLiteral("Searching…"))));
    // A failure also wins over results still in the model, which would otherwise look like the
    // answer to the failed query.
    if (tab == Tab::search && lib.searchError())
        return showHint(plain(QStringLiteral("wifi.exclamationmark"),
                              L(QStringLiteral("Не получилось найти — проверьте интернет"),
                                QStringLiteral("Search failed — check your connection"))));
    const QList<LibItem>& rows = rowsOf(lib);
    if (!rows.isEmpty())
        return {Kind::list, {}, rows};
    return showHint(emptyHint(tab, player));
}

QString LibraryContent::footerText(const PlayerModel& player)
{
    if (player.source() == SourceKind::apple)
        return L(QStringLiteral("Открыть «Музыку»"), QStringLiteral("Open Music"));
    const QString name = player.source().name();
    return L(QStringLiteral("Открыть сайт ") + name, QStringLiteral("Open ") + name + QStringLiteral(" Website"));
}

PlaylistContent PlaylistContent::choose(const LibraryModel& lib, const Track& track)
{
    // Loading wins over the error flag and over tracks left from a playlist opened before.
    if (lib.playlistLoading())
        return {plain(QStringLiteral("music.note.list"), L(QStringLiteral("Загружаю песни…"), QStringLiteral("Loading songs…"))), {}};
    // A failure and an empty playlist share the symbol and the button and differ only in the text.
    // The failure is named even if the model still holds tracks.
    if (lib.playlistError() || lib.playlistTracks().isEmpty()) {
        const QString text = lib.playlistError()
            ? L(QStringLiteral("Не получилось открыть плейлист"), QStringLiteral("Couldn’t open the playlist"))
            : L(QStringLiteral("В плейлисте пусто"), QStringLiteral("This playlist is empty"));
        return {HintSpec{QStringLiteral("exclamationmark.triangle"), text,
                         L(QStringLiteral("Открыть на сайте"), QStringLiteral("Open on Website")), HintSpec::Action::openSite},
                {}};
    }
    // The player, not the source, decides which track is current here.
    QList<LibItem> tracks = lib.playlistTracks();
    // Works on a copy, so the model keeps the marks it was given. Each mark is overwritten,
    // whether set or not, and a track listed twice under the playing key is marked in both places.
    for (LibItem& item : tracks)
        item.current = item.key == track.videoId;
    // No hint means the tracks are to be shown, and at this point there is at least one.
    return {std::nullopt, tracks};
}
