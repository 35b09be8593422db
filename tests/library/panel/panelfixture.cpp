/*
 * Puts a library view on a scene without a window, so tests can change the models, render the
 * scene to an image and send it mouse events.
 */
#include "panelfixture.h"

#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include "shared/lang.h"

#include <QtTest>

PanelFixture::PanelFixture(bool still)
{
    // Set before the view is built, so the view finds it in place from its constructor on.
    player.staticRender = still;
    lib().setShown(true);
    view = new LibraryView(player.lib(), player);
    // The scene takes ownership of the view. It is declared after player, so it is destroyed
    // first, while the models still exist.
    scene.addItem(view);
}

QImage PanelFixture::render(double density)
{
    QImage image((QSizeF(LibraryView::panelWidth, LibraryView::panelHeight) * density).toSize(),
                 QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(density);
    // A new QImage holds undefined pixels until filled.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    scene.render(&painter, QRectF(0, 0, LibraryView::panelWidth, LibraryView::panelHeight), scene.sceneRect());
    return image;
}

void PanelFixture::keep(const QString& name)
{
    const QString dir = qEnvironmentVariable("WRENFOLD_RENDER_DIR");
    const QImage image = render();
    QVERIFY(!image.isNull());
    if (!dir.isEmpty())
        image.save(dir + QLatin1Char('/') + name + QLatin1Char('-') + (L("ru", "en")) + QStringLiteral(".png"));
}

void PanelFixture::click(const QPointF& scenePos)
{
    for (auto type : {QEvent::GraphicsSceneMousePress, QEvent::GraphicsSceneMouseRelease}) {
        QGraphicsSceneMouseEvent event(type);
        event.setScenePos(scenePos);
        event.setButton(Qt::LeftButton);
        // On release the button is no longer held, so buttons is empty while button still names
        // it.
        event.setButtons(type == QEvent::GraphicsSceneMousePress ? Qt::LeftButton : Qt::NoButton);
        event.setButtonDownScenePos(Qt::LeftButton, scenePos);
        QCoreApplication::sendEvent(&scene, &event);
    }
}

void PanelFixture::clickItem(QGraphicsItem* item)
{
    QVERIFY(item);
    click(item->mapToScene(item->boundingRect().center()));
}

QList<LibItem> PanelFixture::rows(int count, int currentAt, const QString& thumb)
{
    QList<LibItem> items;
    // Row 0 is "Song 1", "Artist 1 · 3:10" with key k0; i % 50 keeps the seconds within 10 to 59.
    for (int i = 0; i < count; ++i)
        items.append({i, QStringLiteral("Song %1").arg(i + 1), QStringLiteral("Artist %1 · 3:%2").arg(i + 1).arg(10 + i % 50),
                      thumb, i == currentAt, QStringLiteral("k%1").arg(i)});
    return items;
}
