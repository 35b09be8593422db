/*
 * Keeps the player's observable state and turns view actions into state changes and outgoing
 * commands. send() edits a copy of the track, publishes it and then passes the command to
 * onCommand. A scrub is a session open while m_scrubTime holds a value: beginScrub() starts it,
 * scrub() moves the preview and endScrub() seeks and closes it. A cover address is downloaded and
 * handed to the image overload of showArt(), which derives the backdrop and tint, while artKey
 * decides whether a finished download still counts. Skin, finish and source start from the
 * settings, and setSkin() writes the first two back.
 */
#include "player/playermodel.h"

#include "library/model/librarymodel.h"
#include "shared/lang.h"
#include "platform/settings.h"
#include "player/artwork.h"
#include "player/imageload.h"

#include <QGuiApplication>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QScreen>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace {

// Fits any index to the given skin: with four finishes 7 becomes 3 and -2 becomes 0, with one
// finish everything becomes 0. Each skin needs at least one finish, as std::clamp requires an
// upper bound not below the lower.
int clampedFinish(Skin skin, long long index)
{
    const long long last = skin.finishes().size() - 1;
    return int(std::clamp(index, 0LL, last));
}

int storedFinish()
{
    // Saturating before the narrowing keeps a huge value huge: 5000000000 becomes INT_MAX and
    // reads as the last finish instead of wrapping to an unrelated index.
    const long long stored = Settings::integer(QStringLiteral("finish"), 0);
    // Out-of-range values are tolerated: `finish` clamps on every read.
    return int(std::clamp<long long>(stored, INT_MIN, INT_MAX));
}

} // namespace

QColor PlayerModel::defaultTint()
{
    return QColor::fromRgbF(0.42f, 0.30f, 0.62f, 1.0f);
}

int PlayerModel::coverPixels()
{
    constexpr double largestPoints = 272 * 1.4;
    double density = 2;
    // The densest screen decides, whichever one the player is on. 272 × 1.4 is 380.8 points, so
    // density 2 gives 761.6, rounded up to 762 pixels, and density 3 gives 1143.
    for (const QScreen* screen : QGuiApplication::screens())
        density = std::max(density, screen->devicePixelRatio());
    return int(std::ceil(largestPoints * density));
}

// A missing or unknown stored name falls back to the digital skin and YouTube Music. The finish
// index is kept as stored, so it may lie outside the skin's range here.
PlayerModel::PlayerModel()
    : m_tint(defaultTint())
    , m_skin(Skin::fromRaw(Settings::text(QStringLiteral("skin"), QString())).value_or(Skin::digital))
    , m_finishIndex(storedFinish())
    , m_source(SourceKind::fromRaw(Settings::text(QStringLiteral("source"), QString()))
                   .value_or(SourceKind::youtube))
    , m_lib(new LibraryModel)
{
    // The QObject parent owns the library model and deletes it; m_lib is only a plain pointer to
    // it.
    m_lib->setParent(this);
}

PlayerModel::~PlayerModel() = default;

// These setters store before they emit, so a directly connected slot already reads the new value.
void PlayerModel::setTrack(const Track& track) { m_track = track; emit trackChanged(); }
void PlayerModel::setPageReady(bool ready) { m_pageReady = ready; emit pageReadyChanged(); }
// Unlike setSkin(), this and setFinishIndex() leave the settings untouched and do not clamp.
void PlayerModel::setSkinValue(Skin skin) { m_skin = skin; emit skinChanged(); }
void PlayerModel::setFinishIndex(int index) { m_finishIndex = index; emit finishIndexChanged(); }
void PlayerModel::setNotice(const std::optional<Notice>& notice) { m_notice = notice; emit noticeChanged(); }
void PlayerModel::setSource(SourceKind source) { m_source = source; emit sourceChanged(); }
void PlayerModel::setArt(const QImage& art) { m_art = art; emit artChanged(); }
void PlayerModel::setBackdrop(const QImage& backdrop) { m_backdrop = backdrop; emit backdropChanged(); }
void PlayerModel::setTint(const QColor& tint) { m_tint = tint; emit tintChanged(); }
void PlayerModel::setScrubTime(std::optional<double> time) { m_scrubTime = time; emit scrubTimeChanged(); }

Finish PlayerModel::finish() const
{
    // at() requires a valid index, and m_finishIndex may come from the settings or from a skin
    // with more finishes.
    return m_skin.finishes().at(clampedFinish(m_skin, m_finishIndex));
}

QColor PlayerModel::tabTint() const
{
    // Glass takes its colour from the cover; the other skins mix 85% of the finish's hi with 15%
    // of its lo. For digital blue the red channel is 118 × 0.85 + 54 × 0.15, about 108.
    if (m_skin == Skin::glass)
        return m_tint;
    const Finish f = finish();
    const QColor hi = f.hi.toRgb();
    const QColor lo = f.lo.toRgb();
    if (!hi.isValid() || !lo.isValid())
        return f.hi;
    const auto mix = [](float a, float b) { return a * 0.85f + b * 0.15f; };
    return QColor::fromRgbF(mix(hi.redF(), lo.redF()), mix(hi.greenF(), lo.greenF()),
                            mix(hi.blueF(), lo.blueF()), mix(hi.alphaF(), lo.alphaF()));
}

// The order of the checks is the priority: a notice hides everything, then comes loading, then
// sign-in, then the track.
PlayerModel::Display PlayerModel::display() const
{
    const QString name = m_source.name();
    if (m_notice)
        return {m_notice->title, m_notice->subtitle};
    if (!m_pageReady)
        return {L("Загружаю " + name + "…", "Loading " + name + "…"), L("Секунду", "One moment")};
    // An absent loggedIn does not equal false, so a service that says nothing never prompts for
    // sign-in. A title also wins over the prompt.
    if (m_track.loggedIn == false && m_track.title.isEmpty())
        return {L("Войдите в " + name, "Sign in to " + name),
                L("Один раз — дальше вход сохранится", "Just once — you’ll stay signed in")};
    if (!m_track.title.isEmpty())
        return {m_track.title, m_track.artist.isEmpty() ? m_track.album : m_track.artist};
    return {L("Сейчас ничего не играет", "Nothing is playing"),
            m_source == SourceKind::youtube
                ? L("▶ — включу ваши «Понравившиеся»", "▶ — play your Liked Music")
                : L("▶ — выбрать музыку", "▶ — pick some music")};
}

bool PlayerModel::needLogin() const
{
    // The same test as the sign-in case in display(), but without the notice check, so it can hold
    // while a notice is shown.
    return m_pageReady && m_track.loggedIn == false && m_track.title.isEmpty();
}

double PlayerModel::shownTime() const
{
    return m_scrubTime.value_or(m_track.time);
}

bool PlayerModel::canScrub() const
{
    // An unreported duration is 0 and rules scrubbing out, as there is no end to limit it by.
    return !m_track.title.isEmpty() && m_track.duration > 0 && !m_track.ad;
}

void PlayerModel::send(const Command& command)
{
    // A service would take "nan" or "inf" as a position or a level; such a command goes nowhere.
    if (!command.isFinite())
        return;
    // The expected result is shown at once, without waiting for the source to report it.
    Track t = m_track;
    switch (command.kind) {
    case Command::Kind::seek: t.time = command.value; break;
    case Command::Kind::volume: t.volume = command.value; break;
    // With no title there is nothing to flip, but the command still goes out, so the source can
    // start something.
    case Command::Kind::toggle:
        if (!t.title.isEmpty())
            t.playing = !t.playing;
        break;
    case Command::Kind::like: t.liked = !t.liked; break;
    case Command::Kind::next:
    case Command::Kind::previous: break;
    }
    // What next or previous leads to is unknown here, so the track stays as it is until a source
    // writes the new one.
    if (command.kind != Command::Kind::next && command.kind != Command::Kind::previous)
        setTrack(t);
    onCommand(command);
}

void PlayerModel::beginScrub()
{
    // A second begin must be ignored: playback is already paused by then, and it would overwrite
    // resumeAfterScrub with false.
    if (!canScrub() || m_scrubTime || !std::isfinite(m_track.time))
        return;
    // Read before the toggle below, which flips m_track.playing.
    resumeAfterScrub = m_track.playing;
    if (m_track.playing)
        send(Command::toggle());
    setScrubTime(m_track.time);
}

void PlayerModel::scrub(double by)
{
    if (!m_scrubTime || !std::isfinite(by))
        return;
    // The preview stops half a second before the end: in a 180-second track, 179 plus 5 gives
    // 179.5. For tracks under half a second the limit is 0.
    const double latest = std::max(m_track.duration - 0.5, 0.0);
    setScrubTime(std::min(std::max(*m_scrubTime + by, 0.0), latest));
}

void PlayerModel::endScrub()
{
    if (!m_scrubTime)
        return;
    // Finite steps can still add up past the largest double when the length is infinite.
    const Command seek = Command::seek(*m_scrubTime);
    if (seek.isFinite()) {
        Track track = m_track;
        track.time = seek.value;
        setTrack(track);
        onCommand(seek);
    }
    // Playback resumes after the seek, so it continues from the new position.
    if (resumeAfterScrub)
        send(Command::toggle());
    // Cleared last: shownTime() stays on the preview until the track carries the new time, so the
    // display does not jump back.
    setScrubTime(std::nullopt);
}

void PlayerModel::setSkin(Skin skin, int finish)
{
    // Both change before either is announced, so the new skin's view is made in its own finish.
    m_skin = skin;
    // Clamped against the new skin, so the index announced and saved is a valid one: glass with
    // finish 3 becomes 0.
    m_finishIndex = clampedFinish(skin, finish);
    emit skinChanged();
    emit finishIndexChanged();
    Settings::set(QStringLiteral("skin"), skin.rawValue());
    Settings::set(QStringLiteral("finish"), m_finishIndex);
}

void PlayerModel::setNetwork(QNetworkAccessManager* network)
{
    // Ownership stays with the caller. The QPointer turns null if the manager is destroyed, and
    // network() then creates one owned by this object.
    m_network = network;
}

QNetworkAccessManager& PlayerModel::network()
{
    if (!m_network)
        m_network = new QNetworkAccessManager(this);
    return *m_network;
}

void PlayerModel::showArt(const QString& url)
{
    // Set before the address is checked, so even an empty or refused address makes a download
    // still under way stale.
    artKey = url;
    const QUrl address(url, QUrl::StrictMode);
    if (url.isEmpty() || !address.isValid() || !url.startsWith(QLatin1String("https://"))) {
        clearCover();
        return;
    }
    // The earlier cover stays visible while the new one loads, and also when the download yields
    // no image.
    const int side = coverPixels();
    ImageLoad::fetch(
        network(), QNetworkRequest(address), {coverMaxBytes, coverTimeoutMs},
        [side](const QByteArray& bytes) { return ImageLoad::fitted(bytes, side); }, this,
        [this, url](const QImage& image) {
            // A newer request (or a source switch) makes this download stale.
            if (image.isNull() || artKey != url)
                return;
            showArt(image, url);
        });
}

// The tint keeps its last value: the tab and the card stay coloured between covers.
void PlayerModel::clearCover()
{
    m_art = QImage();
    emit artChanged();
    m_backdrop = QImage();
    emit backdropChanged();
}

// Taking over artKey also makes a pending download for another key stale.
void PlayerModel::showArt(const QImage& image, const QString& key)
{
    artKey = key;
    if (image.isNull()) {
        clearCover();
        return;
    }
    const Artwork::Look look = Artwork::look(image);
    // The parts are announced one at a time, so a slot on artChanged still sees the previous
    // backdrop and tint.
    m_art = image;
    emit artChanged();
    m_backdrop = look.backdrop;
    emit backdropChanged();
    if (look.tint) {
        m_tint = *look.tint;
        emit tintChanged();
    }
}
