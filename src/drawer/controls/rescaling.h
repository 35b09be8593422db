#pragma once

#include <QObject>

// Whether some motion is scaling or moving drawn pictures by fractions of a pixel right now (a
// press spring, the cover's pause spring, a skin's entrance, a resize drag).
//
// Still layers are cached at the device transform they rest at. While rescaling is active, a cache
// whose picture was drawn at another scale or sub-pixel offset draws that picture transformed
// (a little soft) instead of drawing the layer again; once no motion runs, settled() is emitted,
// and whoever owns a scene repaints it once, so every layer is drawn sharp where it rests:
//
//     connect(&Rescaling::shared(), &Rescaling::settled, scene, [scene] { scene->update(); });
//
// A motion marks itself by holding a Token while it runs: AnimatedValue::setRescaling(true) does it
// for an animated value; anything else (a drag) keeps a std::optional<Rescaling::Token>.
// A cache drawing a picture it keeps holds a Sharp while it draws: what goes into a kept picture is
// never a stretched copy, or it would stay soft at rest.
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

    // Some motion runs, and no kept picture is being drawn: a cache may stretch a picture.
    bool active() const { return m_motions > 0 && m_keeping == 0; }

signals:
    // The last motion ended. Emitted from the event loop, not inside the motion's own step, and
    // only if no other motion has started meanwhile.
    void settled();

private:
    Rescaling() = default;
    void begin();
    void end();
    void settleIfIdle();

    int m_motions = 0;
    int m_keeping = 0; // Sharp scopes open
    bool m_settlePending = false;
};
