#pragma once

#include <QList>
#include <QObject>

class QGraphicsScene;
class QPaintDevice;

// Whether some motion is scaling or moving drawn pictures by fractions of a pixel right now (a
// press spring, the cover's pause spring, a skin's entrance, a resize drag): the way animations
// move pictures that are already drawn, as a compositor does, instead of drawing them again.
//
// - Caches: LayerCache, Shadow::draw, SoftShadow::picture and ::inner and Glyphs::draw keep
//   their pictures at the device transform they were drawn at. While active(), a picture of the
//   same content at another scale or sub-pixel offset is drawn stretched to where it now lies
//   (a little soft, never misplaced) instead of being drawn again.
// - Motions: an AnimatedValue that scales or moves an item calls setRescaling(true) and holds a
//   Token while it runs; anything else (a drag) keeps a std::optional<Rescaling::Token> from its
//   start to its end.
// - Scenes: once the last motion ends, settled() is emitted, and a scene in one of whose views a
//   picture was drawn stretched repaints once, so that every picture is drawn sharp where it
//   rests (whoever owns the scene asks for this with repaintWhenSettled()). A scene where nothing
//   was stretched already shows every picture sharp: it is not drawn again.
//
// - A cache drawing a picture it will keep holds a Sharp meanwhile: a stretched copy drawn into a
//   kept picture would stay soft at rest.
class Rescaling final : public QObject {
    Q_OBJECT
public:
    // Counts one motion as running while it lives; hold it in a std::optional to begin and end.
    class Token {
    public:
        Token();
        ~Token();
        Token(const Token&) = delete;
        Token& operator=(const Token&) = delete;
    };

    // Pictures drawn while it lives are kept: nothing is stretched into them.
    class Sharp {
    public:
        Sharp();
        ~Sharp();
        Sharp(const Sharp&) = delete;
        Sharp& operator=(const Sharp&) = delete;
    };

    static Rescaling& shared();
    // Repaints scene once the motions settle, if a picture was stretched in one of its views or
    // in a picture drawn offscreen (which may show in any scene).
    static void repaintWhenSettled(QGraphicsScene& scene);

    // Some motion runs, and no kept picture is being drawn: a cache may stretch a picture.
    bool active() const { return s_keeping == 0 && m_motions > 0; }
    // A cache drew a picture stretched on device.
    void stretchedOn(const QPaintDevice* device);

signals:
    // The last motion ended. Emitted from the event loop, not inside the motion's own step, and
    // only if no other motion has started meanwhile.
    void settled();

private:
    Rescaling() = default;
    void begin();
    void end();
    void settleIfIdle();
    bool stretchedIn(const QGraphicsScene& scene) const;

    int m_motions = 0;
    // Sharp scopes open on this thread: a picture drawn ahead on another thread keeps the main
    // thread's motions stretching, and reads none of their state.
    static thread_local int s_keeping;
    bool m_settlePending = false;
    // Since the last settle: the views' viewports stretched on, and whether anything offscreen was.
    QList<const QPaintDevice*> m_stretchedViewports;
    bool m_stretchedOffscreen = false;
};
