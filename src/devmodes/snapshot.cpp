/*
 * Draws the interface from made-up models, with no web page behind them, and writes the pictures
 * as PNG files. render() builds a fresh model for each shot, so no state carries over from one to
 * the next, and hands the finished picture to a Gallery, which draws, encodes and writes it.
 * Player cards and library panels stand on a plain gradient, while drawer shots rebuild a whole
 * screen with a window at its edge. Views refer to their models, so a model has to live until its
 * shot is taken. A failed file does not stop the shots after it.
 */
#include "devmodes/snapshot.h"

#include "devmodes/appiconview.h"
#include "devmodes/cards.h"
#include "devmodes/render.h"
#include "devmodes/report.h"
#include "devmodes/wallpaper.h"
#include "drawer/drawermodel.h"
#include "drawer/geometry/drawergeometry.h"
#include "drawer/views/cardplace.h"
#include "drawer/views/drawerroot.h"
#include "library/model/librarymodel.h"
#include "library/panel/librarycontroller.h"
#include "library/panel/libraryview.h"
#include "player/artwork.h"
#include "player/playermodel.h"

#include <QDir>
#include <QImage>
#include <QPainter>

#include <memory>

namespace Snapshot {
namespace {

// A drawer shot of 1100 × 720 points thus becomes 2200 × 1440 pixels.
constexpr double pixelsPerPoint = 2;
const QSizeF screenSize(1100, 720);
// A shot or the icon whose file could not be made.
const QString notMade = QStringLiteral("не получилось:");

struct Cover {
    QImage art;
    Artwork::Look look;
};

Track sampleTrack()
{
    Track t;
    t.title = QStringLiteral("Ночной трамвай");
    t.artist = QStringLiteral("Синие провода");
    t.album = QStringLiteral("Окраины");
    t.artURL = QStringLiteral("sample");
    t.playing = true;
    t.time = 83;
    t.duration = 214;
    t.loggedIn = true;
    t.liked = true;
    t.volume = 70;
    return t;
}

// Plain assignments only: a sample model stores nothing in the settings.
std::unique_ptr<PlayerModel> sampleModel(Skin skin, int finish, const Track& track, const Cover* cover)
{
    auto m = std::make_unique<PlayerModel>();
    // Set before the rest: Cover reads it to take a track change at once, without its fade or
    // pause spring, which a single still picture would catch halfway.
    m->staticRender = true;
    m->setPageReady(true);
    m->setSkinValue(skin);
    m->setFinishIndex(finish);
    m->setTrack(track);
    // Without a cover the model keeps its own art, backdrop and tint. A cover whose look has no
    // tint leaves just the tint as it was.
    if (cover) {
        m->setArt(cover->art);
        m->setBackdrop(cover->look.backdrop);
        if (cover->look.tint)
            m->setTint(*cover->look.tint);
    }
    return m;
}

QBrush backdrop(const QSizeF& size)
{
    QLinearGradient g(QPointF(0, 0), QPointF(0, size.height()));
    g.setColorAt(0, QColor::fromRgbF(0.86f, 0.88f, 0.92f));
    g.setColorAt(1, QColor::fromRgbF(0.62f, 0.66f, 0.74f));
    return g;
}

// The shots of one render, written into its directory.
class Gallery {
public:
    explicit Gallery(const QString& directory)
        : m_directory(directory)
    {
        m_report.makeDirectory(directory);
    }

    // One shot at 2 pixels per point; "готово:" or "не получилось:" and the name. Takes the picture.
    void shot(const QString& name, const QSizeF& size, QGraphicsItem* picture)
    {
        const QByteArray png = Render::png(Render::draw(picture, size, pixelsPerPoint));
        // The success line depends on the write; a failure stays in m_report until allWritten() is
        // asked at the end.
        if (m_report.write(name, QDir(m_directory).filePath(name + QStringLiteral(".png")), png))
            Render::say(QStringLiteral("готово:"), name);
    }

    bool allWritten() const { return !m_report.failed(); }

private:
    QString m_directory;
    Render::Report m_report{notMade};
};

QSizeF plus(const QSizeF& size, double w, double h)
{
    return {size.width() + w, size.height() + h};
}

// The card over the backdrop gradient; false while the skin has no view.
bool playerShot(Gallery& gallery, const QString& name, PlayerModel& model)
{
    // Tested before the box is made, so a skin without a view leaves nothing behind and writes no
    // file.
    QGraphicsObject* card = deviceCard(model, true);
    if (!card)
        return false;
    // The extra 40 and 50 points, with the card centred, leave 20 at each side and 25 above and
    // below.
    const QSizeF base = model.skin().baseSize();
    const QSizeF size = plus(base, 40, 50);
    auto* box = new Render::Box(size, backdrop(size));
    box->centre(card, base);
    gallery.shot(name, size, box);
    return true;
}

void libraryShot(Gallery& gallery, const QString& name, PlayerModel& model)
{
    const QSizeF panel(LibraryController::width, LibraryController::height);
    const QSizeF size = plus(panel, 20, 20);
    auto* box = new Render::Box(size, backdrop(size));
    box->centre(new LibraryView(model.lib(), model), panel);
    gallery.shot(name, size, box);
}

QList<LibItem> queueRows()
{
    const QStringList titles = {QStringLiteral("Ночной трамвай"), QStringLiteral("Сигареты и кофе"),
                                QStringLiteral("Окраины"),        QStringLiteral("Метель"),
                                QStringLiteral("Летний дождь"),   QStringLiteral("Провода"),
                                QStringLiteral("Утро"),           QStringLiteral("Город"),
                                QStringLiteral("Дорога")};
    QList<LibItem> rows;
    // Rows get indexes 0 to 8 and keys v0 to v8, and the first is the current one. The playlist
    // shot relies on these keys and on the indexes having one digit.
    for (int i = 0; i < titles.size(); ++i)
        rows.append({i, titles[i], QStringLiteral("Синие провода"), QString(), i == 0, QStringLiteral("v%1").arg(i)});
    return rows;
}

// One row of the drawer table. reveal is the part of the drawer's travel already made, 0 for
// closed and 1 for fully out; tabY is in screen points counted from the bottom, so 70 puts the tab
// low.
struct DrawerShot {
    const char* name;
    Edge edge;
    double reveal;
    bool hover;
    Skin::Kind skin;
    int finish;
    double tabY;
    double scale;
};

const DrawerShot drawerShots[] = {
    {"edge-closed", Edge::right, 0, false, Skin::digital, 0, 430, 1.0},
    {"edge-hover", Edge::right, 0, true, Skin::digital, 0, 430, 1.0},
    {"edge-half", Edge::right, 0.45, false, Skin::digital, 0, 430, 1.0},
    {"edge-open", Edge::right, 1, false, Skin::digital, 0, 430, 1.0},
    {"edge-left-open", Edge::left, 1, false, Skin::cassette, 2, 430, 1.0},
    {"edge-low-open", Edge::right, 1, false, Skin::digital, 0, 70, 1.0},
    {"edge-disc-open", Edge::right, 1, false, Skin::disc, 3, 500, 1.0},
    {"edge-small", Edge::right, 1, false, Skin::cassette, 0, 360, 0.75},
    {"edge-big", Edge::right, 1, false, Skin::disc, 0, 360, 1.4},
};

// The drawer at the edge of a simulated 1100 × 720 screen, its window outlined in dashed red and
// its tab in green. Screen values have y up; the picture has y down.
void drawerShot(Gallery& gallery, const DrawerShot& r, const Cover& cover)
{
    const Skin skin(r.skin);
    // The drawer lays out around the card its host really shows.
    const QSizeF card = scaled(shownSkin(skin).baseSize(), r.scale);
    const DrawerGeometry geo(QRectF(QPointF(0, 0), screenSize), r.edge, r.tabY, card);
    // windowFrame() takes a distance, not a fraction, so reveal is multiplied by the travel: 0.45
    // of a 400-point travel would be 180.
    const QRectF frame = geo.windowFrame(geo.travel() * r.reveal);
    const QPointF origin = geo.contentOrigin(frame);

    DrawerModel drawer;
    drawer.setEdge(r.edge);
    drawer.setTabOffset(geo.tabOffset());
    // A drawer more than halfway out counts as open, so edge-half at 0.45 is drawn partly out but
    // in the closed state.
    drawer.setOpen(r.reveal > 0.5);
    drawer.setHover(r.hover);
    drawer.setScale(r.scale);
    const auto model = sampleModel(skin, r.finish, sampleTrack(), &cover);
    // From content to screen coordinates, still with y up. There QRectF's top() is the smaller y,
    // which is the frame's lower edge on the screen.
    const QRectF tab = geo.tabRectInContent().translated(frame.left() + origin.x(), frame.top() + origin.y());

    auto* picture = new Render::Box(screenSize);
    new Wallpaper(screenSize, picture);
    auto* panel = new Render::Box(frame.size(), Qt::NoBrush, picture);
    // Cuts the drawer at the frame as a real window would; without it the parts still outside
    // would show on the wallpaper.
    panel->setClipsChildren(true);
    // Turns y over: a frame from y 100 to 500 has its upper edge at bottom(), 500, so it starts
    // 720 − 500 = 220 down the picture.
    panel->setPos(frame.left(), screenSize.height() - frame.bottom());
    auto* root = new DrawerRoot(*model, drawer, panel);
    // The same turn inside the panel: with a frame 400 high, an origin 20 above its lower edge and
    // content 360 high, the root lies 400 − 20 − 360 = 20 from the top.
    root->setPos(origin.x(), frame.height() - origin.y() - geo.fullH());
    QPen dashes(QColor::fromRgbF(1, 0, 0, 0.5), 1);
    dashes.setDashPattern({4, 3});
    dashes.setMiterLimit(10);
    // A child of the picture and not of the panel, so the panel does not clip it; made after the
    // panel, it is painted on top.
    auto* outline = new Render::Outline(frame.size(), dashes, picture);
    outline->setPos(panel->pos());
    auto* tabOutline = new Render::Outline(tab.size(), QPen(Qt::green, 1), picture);
    tabOutline->setPos(tab.left(), screenSize.height() - tab.bottom());
    // Has to come before model and drawer go out of scope, since the root refers to both.
    gallery.shot(QString::fromLatin1(r.name), screenSize, picture);
}

} // namespace

QImage sampleArt()
{
    return Render::canvas(600, [](QPainter& p) {
        p.fillRect(QRectF(0, 0, 600, 600),
                   Render::downward(QRectF(0, 0, 600, 600), {rgb(28, 16, 74), rgb(150, 40, 120), rgb(250, 120, 90)}));
        const QRectF sun(160, 170, 280, 280);
        p.setPen(Qt::NoPen);
        p.setBrush(Render::downward(sun, {rgb(255, 230, 110), rgb(255, 90, 120)}));
        p.drawEllipse(sun);
        // Bands over the sun in the background's middle colour, each thicker than the last: from 3
        // pixels at y 190 to 8 at y 300.
        for (int k = 0; k < 6; ++k)
            p.fillRect(QRectF(0, 190 + 22 * k, 600, 3 + k), rgb(150, 40, 120));
        // Ends at 170, exactly where the sun begins, so it covers the upper background without
        // cutting the sun.
        p.fillRect(QRectF(0, 0, 600, 170), rgb(20, 10, 40));
        p.setPen(QPen(rgb(255, 80, 200, 0.7), 2));
        // Twelve rays from the point above the sun's centre to the top edge, the outer two ending
        // 30 pixels beyond the sides.
        for (int x = -30; x <= 630; x += 60)
            p.drawLine(QPointF(300, 170), QPointF(x, 0));
    });
}

bool render(const QString& directory)
{
    Gallery gallery(directory);
    const QImage art = sampleArt();
    const Cover cover{art, Artwork::look(art)};
    const Track sample = sampleTrack();

    // One shot for each finish of each skin, named by the skin's raw value and the finish number.
    // The result is ignored, so a skin with no view is passed over.
    for (Skin skin : Skin::allCases())
        for (int n = 0; n < skin.finishes().size(); ++n) {
            const auto model = sampleModel(skin, n, sample, &cover);
            playerShot(gallery, skin.rawValue() + QLatin1Char('-') + QString::number(n), *model);
        }

    Track signedOut;
    signedOut.loggedIn = false;
    Track signedIn;
    signedIn.loggedIn = true;
    Track paused = sample;
    paused.playing = false;
    // The temporary model lives until the end of the full statement, which is after the shot is
    // written.
    playerShot(gallery, QStringLiteral("digital-login"), *sampleModel(Skin::digital, 0, signedOut, nullptr));
    playerShot(gallery, QStringLiteral("cassette-empty"), *sampleModel(Skin::cassette, 0, signedIn, nullptr));
    playerShot(gallery, QStringLiteral("glass-login"), *sampleModel(Skin::glass, 0, signedOut, nullptr));
    playerShot(gallery, QStringLiteral("disc-paused"), *sampleModel(Skin::disc, 1, paused, &cover));
    {
        const auto model = sampleModel(Skin::cassette, 2, sample, &cover);
        // Away from the track's own time of 83, so the shot shows a scrub in progress.
        model->setScrubTime(190);
        playerShot(gallery, QStringLiteral("cassette-scrub"), *model);
    }

    const QList<LibItem> queue = queueRows();
    {
        const auto model = sampleModel(Skin::glass, 0, sample, &cover);
        model->lib().setShown(true);
        model->lib().setQueue(queue);
        libraryShot(gallery, QStringLiteral("list-queue"), *model);
    }
    // The same rows with none marked current, for lists that are not the queue.
    QList<LibItem> plain = queue;
    for (LibItem& row : plain)
        row.current = false;
    {
        const auto model = sampleModel(Skin::glass, 0, sample, &cover);
        model->lib().setShown(true);
        model->lib().setTab(LibraryModel::Tab::search);
        model->lib().setQuery(QStringLiteral("синие провода"));
        model->lib().setResults(plain);
        libraryShot(gallery, QStringLiteral("list-search"), *model);
    }
    {
        const auto model = sampleModel(Skin::glass, 0, sample, &cover);
        model->lib().setShown(true);
        model->lib().setTab(LibraryModel::Tab::playlists);
        model->lib().setOpenPlaylist(LibItem{0, QStringLiteral("Вечерний город"), {}, {}, false, QStringLiteral("PLx")});
        QList<LibItem> tracks = plain;
        // The index is the last digit of the length, giving 3:40 to 3:48.
        for (LibItem& row : tracks)
            row.subtitle = QStringLiteral("Синие провода · 3:4") + QString::number(row.index);
        model->lib().setPlaylistTracks(tracks);
        Track playing = model->track();
        // The key of the third row. As no row here is flagged current, the id is the only link
        // between the playing track and the list.
        playing.videoId = QStringLiteral("v2");
        model->setTrack(playing);
        libraryShot(gallery, QStringLiteral("list-playlist"), *model);
    }

    for (const DrawerShot& row : drawerShots)
        drawerShot(gallery, row, cover);
    return gallery.allWritten();
}

bool icon(const QString& path)
{
    // Scale 1, so the side in points is also the side in pixels.
    const QByteArray png = Render::png(Render::draw(new AppIconView, QSizeF(AppIconView::side, AppIconView::side), 1));
    Render::Report report(notMade);
    if (!report.write(path, path, png))
        return false;
    Render::say(QStringLiteral("значок:"), path);
    return true;
}

} // namespace Snapshot
