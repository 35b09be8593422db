#pragma once

#include <QGraphicsView>
#include <QImage>

class LibraryView;

// The panel window's view of the library scene. While the library view grows or fades in or
// out, the canvas shows one picture of the panel at rest, scaled and faded as the view is, the
// way a compositor animates a window: nothing in it is drawn again per frame. The items keep
// their real place meanwhile, so clicks land where the picture shows them.
class PanelCanvas final : public QGraphicsView {
    Q_OBJECT
public:
    PanelCanvas(QGraphicsScene* scene, LibraryView& content, QWidget* parent);

    // The panel as it shows at rest, at the window's pixel density. Kept until the scene paints
    // itself again or its content changes, so that the next motion moves this very picture: the
    // panel that faded out comes back as it left.
    const QImage& restPicture();

    // How many times the picture at rest has been drawn (for tests).
    int pictures() const { return m_pictures; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The picture where the view now is, scaled and placed as the view is.
    void showPicture(QPainter& painter, const QRegion& exposed) const;

    LibraryView& m_content;
    QImage m_picture; // its memory is kept while the scene paints itself, for the next picture
    bool m_shown = false; // m_picture is the panel as it shows at rest
    int m_pictures = 0;
};
