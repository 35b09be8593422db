/*
 * Lays out the player card and keeps its controls in step with the player model. The constructor
 * creates the controls at fixed places, ties them to the model, then fills them in. From there
 * control runs in a loop: a press or drag sends a command to the model, and the model's signals
 * lead back to refresh(), which reads the whole state again. The card itself paints just its
 * shadow; the rest is drawn by its child items.
 */
#include "drawer/card/playercard.h"

#include "drawer/card/cover.h"
#include "drawer/card/keys.h"
#include "drawer/controls/backdrop.h"
#include "drawer/controls/iconbutton.h"
#include "drawer/controls/layercache.h"
#include "drawer/controls/marquee.h"
#include "drawer/controls/scrubber.h"
#include "drawer/controls/shadow.h"
#include "drawer/controls/slim.h"
#include "drawer/controls/symbolitem.h"
#include "drawer/controls/fonttable.h"
#include "shared/lang.h"
#include "player/playermodel.h"

#include <QLinearGradient>
#include <QPainter>

namespace {
// The vertical budget: 20 + 272 + 18 + 46 + 14 + 30 + 10 + 64 + 14 + 30, then free space.
constexpr double inset = 20;
// 312 - 2 * 20 = 272, the same as coverSide, so the cover fills the column exactly; change one and
// the other has to follow.
constexpr double contentW = PlayerCard::width - 2 * inset;
constexpr double coverTop = 20;
constexpr double coverSide = 272;
constexpr double titleTop = coverTop + coverSide + 18;
constexpr double titleRowH = 46;
constexpr double seekTop = titleTop + titleRowH + 14;
constexpr double keysTop = seekTop + 30 + 10;
constexpr double keysH = 64;
// The tops add up to 310 for the title, 370 for the seek bar, 410 for the keys and 488 here. The
// volume row ends at 518, which leaves 12 of the card's 530 free.
constexpr double volumeTop = keysTop + keysH + 14;
constexpr double volumeRowH = 30;
constexpr double rowSpacing = 10;
constexpr double likeSide = 34;
constexpr double sideKey = 52;
constexpr double listSide = 30;
constexpr double speakerW = 10;
constexpr double waveW = 15;
const QRectF cardRect(0, 0, PlayerCard::width, PlayerCard::height);

const QColor likedRed = QColor::fromRgbF(1, 0.33, 0.42);
} // namespace

PlayerCard::PlayerCard(PlayerModel& model, bool running, QGraphicsItem* parent)
    : CardItem(parent)
    , m_model(model)
    , m_running(running)
{
    // The order matters: wire() and refresh() use the child pointers that build() sets.
    build();
    wire();
    // The track the card appears with is where its keys start, not a change to animate.
    refresh(false);
}

void PlayerCard::build()
{
    // Only the backdrop and the cover's shadow reach the rounded corners: they round themselves,
    // and the card clips no child.
    m_backdrop = new Backdrop(m_model, cardRect.size(), this);
    m_backdrop->setCorner(corner);
    m_backdrop->setRimmed(true);
    m_cover = new Cover(m_model, coverSide, this);
    m_cover->setPos(inset, coverTop);
    m_cover->setBound(shape());
    // The cover answers in the card's coordinates, so its rectangle is mapped into the backdrop's
    // own. It is a callback because the hidden part changes with the cover's art and scale.
    m_backdrop->setHidden([this] { return m_backdrop->mapRectFromParent(m_cover->hiddenInParent()); });

    // The two lines and their gap take 23 + 3 + 18 = 44 of the row's 46, so the column starts 1
    // down, at 311, and the subtitle at 337.
    const double titleColumnTop = titleTop + (titleRowH - (23 + 3 + 18)) / 2;
    m_title = new Marquee({}, FontTable::font(18, QFont::DemiBold), Qt::white, 23, false, this);
    m_title->setPos(inset, titleColumnTop);
    m_subtitle = new Marquee({}, FontTable::font(14), QColor::fromRgbF(1, 1, 1, 0.62), 18, false, this);
    m_subtitle->setPos(inset, titleColumnTop + 23 + 3);
    m_like = new IconButton(QStringLiteral("heart"), 17, Qt::white, this);
    m_like->setSize(QSizeF(likeSide, likeSide));
    m_like->setPos(inset + contentW - likeSide, titleTop + (titleRowH - likeSide) / 2);

    m_scrubber = new Scrubber(contentW, this);
    m_scrubber->setPos(inset, seekTop);

    // Four equal flexible spaces around previous, play/pause and next.
    const double space = (contentW - 2 * sideKey - PlayKey::side) / 4;
    m_previous = new IconButton(QStringLiteral("backward.fill"), 22, QColor::fromRgbF(1, 1, 1, 0.92), this);
    m_previous->setSize(QSizeF(sideKey, sideKey));
    m_previous->setPos(inset + space, keysTop + (keysH - sideKey) / 2);
    m_play = new PlayKey(this);
    m_play->setPos(inset + 2 * space + sideKey, keysTop);
    m_next = new IconButton(QStringLiteral("forward.fill"), 22, QColor::fromRgbF(1, 1, 1, 0.92), this);
    m_next->setSize(QSizeF(sideKey, sideKey));
    m_next->setPos(inset + 3 * space + sideKey + PlayKey::side, keysTop + (keysH - sideKey) / 2);
    // Shares the row with the transport keys; refresh() shows one or the other. The 50 below
    // repeats the height that SignInKey gives itself, and the two must agree for the key to stay
    // centred.
    m_signIn = new SignInKey(contentW - 60, this);
    m_signIn->setPos(inset + 30, keysTop + (keysH - 50) / 2);

    const QColor speakerColor = QColor::fromRgbF(1, 1, 1, 0.5);
    auto* quiet = new SymbolItem(QStringLiteral("speaker.fill"), 10, Glyphs::Weight::regular, speakerColor,
                                 QSizeF(speakerW, volumeRowH), this);
    quiet->setPos(inset, volumeTop);
    // The slider takes what the fixed parts leave: 272 - 10 - 15 - 30 - 3 * 10 = 187. It runs from
    // 40 to 227, the loud speaker from 237 to 252, and the list key starts at 262.
    const double slimW = contentW - speakerW - waveW - listSide - 3 * rowSpacing;
    m_volume = new Slim(slimW, QColor::fromRgbF(1, 1, 1, 0.8), QColor::fromRgbF(1, 1, 1, 0.2), this);
    m_volume->setPos(inset + speakerW + rowSpacing, volumeTop + (volumeRowH - Slim::height) / 2);
    auto* loud = new SymbolItem(QStringLiteral("speaker.wave.3.fill"), 10, Glyphs::Weight::regular, speakerColor,
                                QSizeF(waveW, volumeRowH), this);
    loud->setPos(inset + speakerW + slimW + 2 * rowSpacing, volumeTop);
    m_list = new IconButton(QStringLiteral("music.note.list"), 15, QColor::fromRgbF(1, 1, 1, 0.75), this);
    m_list->setSize(QSizeF(listSide, listSide));
    m_list->setPos(inset + contentW - listSide, volumeTop);
    m_list->setToolTip(L("Очередь, плейлисты, поиск", "Queue, Playlists, Search"));
}

// The callbacks hold the model by reference, so it must outlive the card. They change nothing on
// the card themselves: a new look arrives through the model's signals.
void PlayerCard::wire()
{
    PlayerModel& m = m_model;
    m_scrubber->onSeek = [&m](double seconds) { m.send(Command::seek(seconds)); };
    m_like->action = [&m] { m.send(Command::like()); };
    m_previous->action = [&m] { m.send(Command::previous()); };
    m_play->action = [&m] { m.send(Command::toggle()); };
    m_next->action = [&m] { m.send(Command::next()); };
    // The slider's fraction goes out times 100, 0.25 as 25, and refresh() divides by 100 on the
    // way back; the two must change together.
    m_volume->onChange = [&m](double v) { m.send(Command::volume(v * 100)); };
    m_list->action = [&m] { m.onToggleList(); };
    m_signIn->action = [&m] { m.onOpenLibrary(); };

    for (auto signal : {&PlayerModel::trackChanged, &PlayerModel::pageReadyChanged, &PlayerModel::noticeChanged,
                        &PlayerModel::sourceChanged, &PlayerModel::tintChanged})
        connect(&m_model, signal, this, [this] { refresh(!m_model.staticRender); });
}

void PlayerCard::setRunning(bool running)
{
    m_running = running;
    refresh(!m_model.staticRender);
}

// Sets every control from the model, whichever signal came, so no caller needs to know what
// changed. The flag affects only the like and play symbols.
void PlayerCard::refresh(bool animated)
{
    const Track& track = m_model.track();
    const PlayerModel::Display display = m_model.display();
    const bool scrolling = m_running && !m_model.staticRender;

    const bool likeShown = !track.isEmpty();
    // With a track the lines give up 10 + 34 and are 228 wide, ending at 248, short of the heart
    // at 258. With none the heart is hidden and they take all 272.
    const double columnW = likeShown ? contentW - rowSpacing - likeSide : contentW;
    m_title->setWidth(columnW);
    m_title->setText(display.title);
    m_title->setRunning(scrolling);
    m_subtitle->setWidth(columnW);
    m_subtitle->setText(display.subtitle);
    m_subtitle->setRunning(scrolling);
    m_like->setVisible(likeShown);
    m_like->setSymbol(track.liked ? QStringLiteral("heart.fill") : QStringLiteral("heart"), animated);
    m_like->setColor(track.liked ? likedRed : QColor::fromRgbF(1, 1, 1, 0.8));

    m_scrubber->setTime(track.time);
    m_scrubber->setDuration(track.duration);
    // An advertisement cannot be sought in, yet its bar keeps full opacity; only an empty track
    // dims it.
    m_scrubber->setEnabled(!track.isEmpty() && !track.ad);
    m_scrubber->setOpacity(track.isEmpty() ? 0.35 : 1);

    const bool signIn = m_model.needLogin();
    m_signIn->setVisible(signIn);
    for (QGraphicsItem* key : {static_cast<QGraphicsItem*>(m_previous), static_cast<QGraphicsItem*>(m_play),
                               static_cast<QGraphicsItem*>(m_next)})
        key->setVisible(!signIn);
    // Set even while the sign-in key hides it, so the play key is already right when it shows
    // again.
    m_play->setPlaying(track.playing, animated);
    m_play->setGlow(m_model.tint());

    m_volume->setValue(track.volume / 100);
}

QRectF PlayerCard::boundingRect() const
{
    return cardRect.adjusted(-40, -40, 40, 60); // room for the shadow
}

QPainterPath PlayerCard::shape() const
{
    QPainterPath path;
    path.addRoundedRect(cardRect, corner, corner);
    return path;
}

void PlayerCard::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    // The opaque backdrop hides the shadow inside the card, short of the rounded corners.
    const QList<QRectF> hidden{cardRect.adjusted(1, corner, -1, -corner), cardRect.adjusted(corner, 1, -corner, -1)};
    m_shadow.paint(*painter, boundingRect(), LayerCache::key(0), [](QPainter& p) {
        Shadow::draw(p, cardRect, corner, QColor::fromRgbF(0, 0, 0, 0.5), 24, QPointF(0, 14));
    }, hidden);
}
