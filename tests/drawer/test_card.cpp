#include "test_card.h"

#include "cardstage.h"
#include "drawer/card/cover.h"
#include "drawer/card/keys.h"
#include "drawer/card/playercard.h"
#include "drawer/controls/iconbutton.h"
#include "drawer/controls/marquee.h"
#include "drawer/controls/scrubber.h"
#include "drawer/controls/slim.h"
#include "drawer/card/keys.h"
#include "drawer/drawermodel.h"
#include "drawer/views/drawerroot.h"
#include "player/playermodel.h"

#include <QDir>
#include <QGraphicsScene>
#include <QPainter>
#include <QtTest>

namespace {
QImage render(QGraphicsScene& scene, const QRectF& source, double zoom = 1)
{
    QImage image((source.size() * zoom).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(40, 44, 52));
    QPainter p(&image);
    p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
    scene.render(&p, QRectF(QPointF(0, 0), image.size()), source);
    return image;
}

void saveIfAsked(const QImage& image, const QString& name)
{
    const QString dir = qEnvironmentVariable("WRENFOLD_TEST_PNG");
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    image.save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}
} // namespace

void CardTest::rendersEveryState_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<double>("scale");
    for (const char* state : {"empty", "loading", "signin", "playing", "paused", "ad", "long", "notice"})
        for (double scale : {1.0, 1.4})
            QTest::addRow("%s@%g", state, scale) << QString::fromLatin1(state) << scale;
}

void CardTest::rendersEveryState()
{
    QFETCH(QString, state);
    QFETCH(double, scale);
    PlayerModel model;
    DrawerModel drawer;
    drawer.setScale(scale);
    drawer.setOpen(true);
    CardStage::stage(model, state);
    QGraphicsScene scene;
    auto* root = new DrawerRoot(model, drawer);
    scene.addItem(root);
    const QImage image = render(scene, root->boundingRect());
    QCOMPARE(image.size(), root->contentSize().toSize());
    saveIfAsked(image, QStringLiteral("card-%1-%2").arg(state).arg(scale));
}
