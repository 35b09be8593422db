#include "test_scripts.h"

#include "player/playermodel.h"
#include "sources/web/musicpage.h"
#include "sources/web/pagescripts.h"
#include "webfixture.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace WebFixture;

void ScriptTests::youtubeToggleProbe()
{
    PlayerModel model;
    MusicPage page(model, SourceKind::youtube);
    QVERIFY(load(page, QUrl(QStringLiteral("https://music.youtube.com/"))));
    QCOMPARE(await(page, QStringLiteral("fixture.loadTrack({title:'T', artist:'A', duration: 20})")).toDouble(), 20.0);
    QCOMPARE(eval(page, PageScripts::commandCall(SourceKind::youtube, QStringLiteral("toggle"), 0)).toString(), QStringLiteral("ok"));
    QTest::qWait(1500);
    qDebug() << eval(page, PageScripts::state(SourceKind::youtube)).toString();
    qDebug() << eval(page, QStringLiteral("JSON.stringify(fixtureLog)")).toString();
}
