/*
 * Exports a set of demo pictures, sounds and a manifest into one directory. Demo prepares songs
 * and cover looks once and makes a fresh model for each picture; a view is built on that model,
 * drawn by render() and written by Exporter, which notes the result in the manifest. Still
 * pictures, frame sequences and library panels all go through the same Exporter, so its report
 * gathers the outcome of the whole run. exportTo() fixes the order: directory first, manifest
 * last.
 */
#include "devmodes/promo.h"

#include "devmodes/appiconview.h"
#include "devmodes/cards.h"
#include "devmodes/render.h"
#include "devmodes/report.h"
#include "devmodes/snapshot.h"
#include "drawer/drawermodel.h"
#include "drawer/geometry/drawergeometry.h"
#include "drawer/views/tabhandle.h"
#include "library/model/librarymodel.h"
#include "library/panel/librarycontroller.h"
#include "library/panel/libraryview.h"
#include "shared/lang.h"
#include "player/artwork.h"
#include "player/playermodel.h"
#include "skins/cassetteplayer.h"
#include "skins/discplayer.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>
#include <optional>

namespace Promo {
namespace {

QList<LibItem> demoQueue()
{
    const QStringList titles = Lang::isRussian()
        ? QStringList{QStringLiteral("Ночной трамвай"), QStringLiteral("Сигареты и кофе"), QStringLiteral("Окраины"),
                      QStringLiteral("Метель"), QStringLiteral("Летний дождь"), QStringLiteral("Провода")}
        : QStringList{QStringLiteral("Midnight Drive"), QStringLiteral("Paper Planes"), QStringLiteral("Sunset Lines"),
                      QStringLiteral("Glass City"), QStringLiteral("Summer Rain"), QStringLiteral("Wires")};
    QList<LibItem> rows;
    // Only the first row is marked current. The seconds are 40 + i, so six titles run from 3:40 to
    // 3:45.
    for (int i = 0; i < titles.size(); ++i)
        rows.append({i, titles[i], L("Синие провода", "Neon Avenue") + QStringLiteral(" · 3:") + QString::number(40 + i),
                     QString(), i == 0, QStringLiteral("q%1").arg(i)});
    return rows;
}

QList<LibItem> demoResults()
{
    const std::pair<const char*, const char*> hits[] = {{"Neon Hearts", "Velvet Arcade"}, {"Neon Lights", "Static Harbor"},
                                                         {"Neon Rain", "City Pop"},       {"Neon Drive", "Night Drive"},
                                                         {"Neon Night", "Glow"}};
    QList<LibItem> rows;
    int i = 0;
    for (const auto& [title, artist] : hits) {
        // The index is the last digit of the length, 3:20 to 3:24 here; more than ten rows would
        // give a malformed time.
        rows.append({i, QLatin1String(title), QLatin1String(artist) + QStringLiteral(" · 3:2") + QString::number(i),
                     QString(), false, QStringLiteral("s%1").arg(i)});
        ++i;
    }
    return rows;
}

QJsonArray numbers(const std::vector<double>& values)
{
    QJsonArray out;
    for (double v : values)
        out.append(v);
    return out;
}

} // namespace

// Complete only in this source file, which is why the destructor is defined below it and not in
// the header.
struct Demo::Cover {
    Artwork::Look look;
};

// The order of the songs matters: model() picks one by the numeric value of the source kind, so a
// new or moved kind needs its song at the same place.
Demo::Demo()
    : m_songs{{L("Ночной трамвай", "Midnight Drive"), L("Синие провода", "Neon Avenue"), Snapshot::sampleArt()},
              {QStringLiteral("Neon Hearts"), QStringLiteral("Velvet Arcade"), cover(CoverStyle::neon)},
              {QStringLiteral("Cold Water Coast"), QStringLiteral("Marlin Bay"), cover(CoverStyle::ocean)},
              {L("Северный ветер", "Northern Wind"), L("Полярники", "The Polar Club"), cover(CoverStyle::dunes)}}
{
    // Keeps m_covers parallel to m_songs, since model() uses one index for both.
    for (const Song& song : m_songs)
        m_covers.push_back({Artwork::look(song.art)});
}

Demo::~Demo() = default;

std::shared_ptr<PlayerModel> Demo::model(Skin skin, int finish) const
{
    return model(skin, finish, SourceKind::youtube);
}

std::shared_ptr<PlayerModel> Demo::model(Skin skin, int finish, SourceKind source) const
{
    // at() throws for a source without a song instead of reading past the end.
    const std::size_t at = std::size_t(SourceKind::Kind(source));
    const Song& song = m_songs.at(at);
    auto m = std::make_shared<PlayerModel>();
    m->staticRender = true;
    m->setPageReady(true);
    m->setSkinValue(skin);
    m->setFinishIndex(finish);
    m->setSource(source);
    Track t;
    t.title = song.title;
    t.artist = song.artist;
    t.artURL = QStringLiteral("art-") + source.rawValue();
    t.playing = true;
    // The scrub positions in sequences() start from this same 83, so a change here has to be made
    // there too.
    t.time = 83;
    t.duration = 214;
    t.loggedIn = true;
    t.liked = true;
    t.volume = 70;
    t.videoId = QStringLiteral("v-") + source.rawValue();
    m->setTrack(t);
    // What showArt(art, "art") leaves behind, with the look derived once per export, not per frame.
    const Artwork::Look& look = m_covers.at(at).look;
    m->artKey = QStringLiteral("art");
    m->setArt(song.art);
    m->setBackdrop(look.backdrop);
    // A look may come without a tint, and the model then keeps the one it has.
    if (look.tint)
        m->setTint(*look.tint);
    return m;
}

QImage render(QGraphicsItem* view, const QSizeF& size)
{
    auto* frame = new Render::Box(size);
    frame->centre(view, size);
    return Render::draw(frame, size, scale, pad);
}

Exporter::Exporter(const QString& directory)
    : m_directory(directory)
{
}

QString Exporter::file(const QString& name) const
{
    return m_directory + QLatin1Char('/') + name + QStringLiteral(".png");
}

void Exporter::still(const QString& name, const QSizeF& size, QGraphicsItem* view)
{
    // deviceCard() gives null for a skin without its own view. Such a picture is left out of the
    // files and the manifest and does not count as a failure.
    if (!view)
        return;
    const QImage image = render(view, size);
    // A picture that could not be written gets no manifest entry; the export goes on with the next
    // one.
    if (!report.write(name, file(name), Render::png(image)))
        return;
    // The size comes from the finished image, because it is drawn with a scale and padding that
    // the size parameter does not include.
    manifest[name] = QJsonObject{{QStringLiteral("w"), image.width()}, {QStringLiteral("h"), image.height()}};
    Render::say(QStringLiteral("кадр:"), name);
}

void skinStills(Exporter& out, const Demo& demo)
{
    for (Skin skin : Skin::allCases())
        for (int n = 0; n < skin.finishes().size(); ++n) {
            // The card refers to the model, so the model is held here until still() has drawn it.
            const auto model = demo.model(skin, n);
            out.still(skin.rawValue() + QLatin1Char('-') + QString::number(n), skin.baseSize(), deviceCard(*model, false));
        }
    for (SourceKind source : SourceKind::allCases()) {
        // The skin and finish stay fixed here, so these pictures differ only by source: its song,
        // cover and name.
        const auto model = demo.model(Skin::digital, 0, source);
        out.still(QStringLiteral("digital-src-") + source.rawValue(), Skin(Skin::digital).baseSize(),
                  deviceCard(*model, false));
    }
}

void sequences(Exporter& out, const Demo& demo)
{
    out.sequence(QStringLiteral("wheel"), Skin(Skin::digital).baseSize(), 13, [&demo](int i) {
        const auto model = demo.model(Skin::digital, 0);
        // Frame 0 shows the plain playing position with no scrub. From then on each frame adds two
        // seconds, so frame 12 stands at 83 + 24 = 107.
        if (i > 0)
            model->setScrubTime(83 + 2 * i);
        // The model travels with its view in the frame, because the view refers to it and the
        // shared pointer would otherwise release it on return.
        return Frame{model, deviceCard(*model, false)};
    });

    // The disc turns by hand-set angles; a static render never advances its spin.
    const QSizeF disc = Skin(Skin::disc).baseSize();
    const auto discFrame = [&demo](double angle, std::optional<double> scrub) {
        const auto model = demo.model(Skin::disc, 0);
        if (scrub)
            model->setScrubTime(*scrub);
        auto* view = new DiscPlayer(*model, false);
        view->spin().angle = angle;
        return Frame{model, view};
    };
    // 72 steps of 5 degrees make one full turn. The last frame is at 355, so the sequence loops
    // without showing 0 twice.
    out.sequence(QStringLiteral("disc-spin"), disc, 72, [&discFrame](int i) { return discFrame(5.0 * i, std::nullopt); });
    const std::vector<double> angles = scratchAngles();
    // The manifest lists the angles in frame order, so entry i belongs to frame i of the scratch
    // sequence.
    out.manifest[QStringLiteral("scratchAngles")] = numbers(angles);
    out.sequence(QStringLiteral("disc-scratch"), disc, int(angles.size()), [&discFrame, &angles](int i) {
        // 36 degrees stand for one second: an angle of 90 puts the time at 83 + 2.5 = 85.5.
        // Turning far back stops at 0.
        return discFrame(angles[std::size_t(i)], std::max(0.0, 83 + angles[std::size_t(i)] / 36));
    });

    // The tape's spin counts tape travel; the reels turn by travel over their pack radius.
    const QSizeF deck = Skin(Skin::cassette).baseSize();
    const auto tapeFrame = [&demo](double travel, std::optional<double> scrub) {
        const auto model = demo.model(Skin::cassette, 2);
        if (scrub)
            model->setScrubTime(*scrub);
        auto* view = new CassettePlayer(*model, false);
        // Set by hand for the same reason as the disc's angle, but this number is a distance and
        // not degrees.
        view->tapeSpin().angle = travel;
        return Frame{model, view};
    };
    out.sequence(QStringLiteral("tape-play"), deck, 45, [&tapeFrame](int i) { return tapeFrame(53.0 * i, std::nullopt); });
    const std::vector<double> offsets = windOffsets();
    out.manifest[QStringLiteral("windOffsets")] = numbers(offsets);
    out.sequence(QStringLiteral("tape-wind"), deck, int(offsets.size()), [&tapeFrame, &offsets](int i) {
        const double offset = offsets[std::size_t(i)];
        // One offset drives both the reels and the clock: 100 gives a travel of 1800 and a time of
        // 83 + 15 = 98. Winding back past the start holds the time at 0 while the travel goes on.
        return tapeFrame(18 * offset, std::max(0.0, 83 + 0.15 * offset));
    });
}

void panelStills(Exporter& out, const Demo& demo)
{
    for (bool hover : {false, true}) {
        // The tab refers to both the drawer and the model, so both live until the picture is
        // drawn. A new drawer each round keeps the hover state from carrying over.
        DrawerModel drawer;
        drawer.setHover(hover);
        const auto model = demo.model(Skin::digital, 0);
        // The box is the size passed to still(), so the tab sits centred in a 40 by 110 picture
        // whatever its own size.
        auto* tab = new Render::Box(QSizeF(40, 110));
        tab->centre(new TabHandle(*model, drawer), QSizeF(DrawerGeometry::tabW, DrawerGeometry::tabH));
        out.still(hover ? QStringLiteral("tab-hover") : QStringLiteral("tab"), QSizeF(40, 110), tab);
    }

    const QSizeF panel(LibraryController::width, LibraryController::height);
    {
        const auto model = demo.model(Skin::digital, 0);
        model->lib().setShown(true);
        // The view is built after the model is filled, so its first and only picture already has
        // the rows.
        model->lib().setQueue(demoQueue());
        out.still(QStringLiteral("lib-queue"), panel, new LibraryView(model->lib(), *model));
    }
    {
        const auto model = demo.model(Skin::digital, 0);
        model->lib().setShown(true);
        model->lib().setTab(LibraryModel::Tab::search);
        model->lib().setQuery(QStringLiteral("neon"));
        model->lib().setResults(demoResults());
        out.still(QStringLiteral("lib-search"), panel, new LibraryView(model->lib(), *model));
    }
}

bool exportTo(const QString& directory)
{
    Exporter out(directory);
    // Has to precede the first picture, as the files are written straight into this directory.
    out.report.makeDirectory(directory);
    const Demo demo;
    skinStills(out, demo);
    sequences(out, demo);
    panelStills(out, demo);
    writeCovers(out, Snapshot::sampleArt());
    out.still(QStringLiteral("icon"), QSizeF(AppIconView::side, AppIconView::side), new AppIconView);
    writeSounds(out);

    const QString manifestFile = directory + QStringLiteral("/manifest.json");
    // Written after all the steps that add entries. It is written even if a picture failed, and
    // then lists only the pictures that succeeded.
    out.report.write(manifestFile, manifestFile, QJsonDocument(out.manifest).toJson(QJsonDocument::Indented));
    // Failures are judged only here, so one bad file does not stop the others from being exported.
    if (out.report.failed())
        return false;
    Render::say(QStringLiteral("готово:"), directory);
    return true;
}

} // namespace Promo
