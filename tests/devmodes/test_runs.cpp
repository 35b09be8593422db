#include "apprun.h"
#include "player/playermodel.h"
#include "skins/cassette.h"
#include "skins/cassetteplayer.h"
#include "skins/digitalplayer.h"
#include "skins/discplayer.h"
#include "skins/spinningdisc.h"
#include "skins/digitalscreen.h"
#include "tests.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {
const QStringList skinShots = {
    QStringLiteral("digital-0"), QStringLiteral("digital-1"), QStringLiteral("digital-2"), QStringLiteral("digital-3"),
    QStringLiteral("disc-0"),    QStringLiteral("disc-1"),    QStringLiteral("disc-2"),    QStringLiteral("disc-3"),
    QStringLiteral("cassette-0"), QStringLiteral("cassette-1"), QStringLiteral("cassette-2"), QStringLiteral("cassette-3"),
    QStringLiteral("glass-0")};

// Where a part of a skin lands in a promo picture, in pixels: 48 points of margin, 2.4 per point.
QRect promoPixels(const QGraphicsItem& view, const QGraphicsItem& part)
{
    const QRectF r = view.mapRectFromItem(&part, part.boundingRect()).translated(48, 48);
    return QRectF(r.topLeft() * 2.4, r.size() * 2.4).toAlignedRect();
}

QRect cropOf(const QJsonObject& e)
{
    return QRect(e.value(QStringLiteral("x")).toInt(), e.value(QStringLiteral("y")).toInt(),
                 e.value(QStringLiteral("w")).toInt(), e.value(QStringLiteral("h")).toInt());
}

// What the promo writes, in order: the stills, the sequences with their frame counts, the panel
// stills, the covers and the sounds with their sample counts.
QStringList promoStills()
{
    QStringList stills = skinShots;
    for (const char* source : {"youtube", "spotify", "apple", "yandex"})
        stills << QStringLiteral("digital-src-") + QLatin1String(source);
    return stills;
}
const QStringList sequences = {QStringLiteral("wheel"), QStringLiteral("disc-spin"), QStringLiteral("disc-scratch"),
                               QStringLiteral("tape-play"), QStringLiteral("tape-wind")};
const QMap<QString, int> counts = {{QStringLiteral("wheel"), 13}, {QStringLiteral("disc-spin"), 72},
                                   {QStringLiteral("disc-scratch"), 55}, {QStringLiteral("tape-play"), 45},
                                   {QStringLiteral("tape-wind"), 48}};
const QStringList panelStills = {QStringLiteral("tab"), QStringLiteral("tab-hover"), QStringLiteral("lib-queue"),
                                 QStringLiteral("lib-search")};
const char* const covers[] = {"sunset", "neon", "ocean", "dunes"};
const std::pair<const char*, qint64> sounds[] = {{"tick", 3528},    {"click", 2205},   {"clunk", 7938},
                                                 {"scratch", 91875}, {"tape", 81585}, {"whoosh", 26460}};

// The snapshot's shots after the skin shots, in the order they are written.
const QStringList stateShots = {QStringLiteral("digital-login"), QStringLiteral("cassette-empty"),
                                QStringLiteral("glass-login"), QStringLiteral("disc-paused"), QStringLiteral("cassette-scrub")};
const QStringList listShots = {QStringLiteral("list-queue"), QStringLiteral("list-search"), QStringLiteral("list-playlist")};
const QStringList drawerShots = {QStringLiteral("edge-closed"),    QStringLiteral("edge-hover"),    QStringLiteral("edge-half"),
                                 QStringLiteral("edge-open"),      QStringLiteral("edge-left-open"), QStringLiteral("edge-low-open"),
                                 QStringLiteral("edge-disc-open"), QStringLiteral("edge-small"),     QStringLiteral("edge-big")};
const QStringList snapshotShots = skinShots + stateShots + listShots + drawerShots;

QStringList prefixed(const QString& label, const QStringList& names)
{
    QStringList out;
    for (const QString& name : names)
        out << label + QLatin1Char(' ') + name;
    return out;
}

QStringList pngs(const QString& dir)
{
    QStringList names = QDir(dir).entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name);
    for (QString& name : names)
        name.chop(4);
    return names;
}

QMap<QString, QByteArray> digests(const QString& root)
{
    QMap<QString, QByteArray> out;
    QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        out.insert(QDir(root).relativeFilePath(path), QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256));
    }
    return out;
}

// The samples of a 16-bit mono PCM WAV file.
qint64 samples(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray data = file.readAll();
    if (data.size() < 44 || !data.startsWith("RIFF") || data.mid(8, 4) != "WAVE")
        return -1;
    const auto u32 = [&data](int at) { return qint64(quint8(data[at])) | qint64(quint8(data[at + 1])) << 8
                                              | qint64(quint8(data[at + 2])) << 16 | qint64(quint8(data[at + 3])) << 24; };
    return data.mid(36, 4) == "data" ? u32(40) / 2 : -1;
}

// The sample and demo models assign skin and finish plainly: a run stores nothing.
bool settingsUntouched()
{
    return !QFile::exists(qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/wrenfold/wrenfold.conf"));
}

int entry(const QJsonObject& object, const char* key)
{
    return object.value(QLatin1String(key)).toInt(-1);
}

// What a promo export into `out` prints when it can write nothing: every file in the order it is
// written, a file of the output directory by its name and any other by its path.
QStringList promoFailures(const QString& out)
{
    QStringList names = promoStills();
    for (const QString& name : sequences) {
        for (int k = 0; k < counts.value(name); ++k)
            names << QStringLiteral("%1-%2").arg(name).arg(k, 3, 10, QLatin1Char('0'));
        names << name + QStringLiteral("-base");
    }
    names << panelStills;
    for (const char* name : covers)
        names << out + QStringLiteral("/../covers/%1.png").arg(QLatin1String(name));
    names << QStringLiteral("icon");
    for (const auto& [name, count] : sounds)
        names << out + QStringLiteral("/../sfx/%1.wav").arg(QLatin1String(name));
    names << out + QStringLiteral("/manifest.json");
    return prefixed(QStringLiteral("не вышло:"), names);
}

// A run that must fail: what it is given, what it prints, and a piece of its standard error. It
// runs in a directory of its own, named by the row, holding one empty regular file "file".
struct FailedRun {
    QString row;
    QString variable;
    QString value;
    QStringList lines;
    QString reason;
};

QList<FailedRun> failedRuns(const QString& root)
{
    const QString snapshot = QStringLiteral("WRENFOLD_SNAPSHOT");
    const QString promo = QStringLiteral("WRENFOLD_PROMO");
    const QString icon = QStringLiteral("WRENFOLD_ICON");
    const QString missing = root + QStringLiteral("/icon into a missing directory/missing/icon.png");
    const QString shots = root + QStringLiteral("/snapshot under a file/file/shots");
    const QString out = root + QStringLiteral("/promo under a file/file/out");
    // A refusal names its variable.
    return {{QStringLiteral("empty promo"), promo, QString(), {}, promo},
            {QStringLiteral("blank snapshot"), snapshot, QStringLiteral(" "), {}, snapshot},
            {QStringLiteral("empty icon"), icon, QString(), {}, icon},
            {QStringLiteral("icon into a full device"), icon, QStringLiteral("/dev/full"),
             {QStringLiteral("не получилось: /dev/full")}, QStringLiteral("/dev/full: No space left on device")},
            {QStringLiteral("icon into a missing directory"), icon, missing, {QStringLiteral("не получилось: ") + missing},
             missing + QStringLiteral(": No such file or directory")},
            {QStringLiteral("snapshot under a file"), snapshot, shots,
             prefixed(QStringLiteral("не получилось:"), snapshotShots), shots + QStringLiteral(": Not a directory")},
            {QStringLiteral("promo under a file"), promo, out, promoFailures(out), out + QStringLiteral(": Not a directory")}};
}
} // namespace

// The runs by name, and the directory they write into.
struct RunsBatch {
    QTemporaryDir root;
    QMap<QString, AppRun> runs;

    QString path(const QString& relative) const { return root.filePath(relative); }
};

RunsTest::RunsTest() = default;
RunsTest::~RunsTest() = default;

void RunsTest::initTestCase()
{
    m_batch = std::make_unique<RunsBatch>();
    QVERIFY(m_batch->root.isValid());
    QStringList names;
    QList<AppSetup> setups;
    const auto add = [&](const QString& name, const QString& variable, const QString& value, const QString& where) {
        names << name;
        setups << AppSetup{envWith({{variable, value}}), where};
    };
    add(QStringLiteral("snapshot"), QStringLiteral("WRENFOLD_SNAPSHOT"), m_batch->path(QStringLiteral("shots/nested")), {});
    add(QStringLiteral("promo"), QStringLiteral("WRENFOLD_PROMO"), m_batch->path(QStringLiteral("first/out")), {});
    add(QStringLiteral("promo again"), QStringLiteral("WRENFOLD_PROMO"), m_batch->path(QStringLiteral("second/out/")), {});
    for (const FailedRun& run : failedRuns(m_batch->root.path())) {
        const QString where = m_batch->path(run.row);
        QVERIFY(QDir().mkpath(where));
        QFile file(where + QStringLiteral("/file"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        add(run.row, run.variable, run.value, where);
    }
    const QList<AppRun> runs = AppRun::startAll(setups);
    for (qsizetype i = 0; i < runs.size(); ++i)
        m_batch->runs.insert(names[i], runs[i]);
}

void RunsTest::snapshot()
{
    const QString dir = m_batch->path(QStringLiteral("shots/nested"));
    const AppRun run = m_batch->runs.value(QStringLiteral("snapshot"));
    QCOMPARE(run.status, 0);
    QVERIFY2(!run.errors.contains("wrenfold:"), run.errors.constData());
    QVERIFY(settingsUntouched());

    const QStringList& order = snapshotShots;
    QCOMPARE(order.size(), 30);
    QCOMPARE(run.lines, prefixed(QStringLiteral("готово:"), order));
    QStringList sorted = order;
    sorted.sort();
    QCOMPARE(pngs(dir), sorted);

    for (const QString& name : order) {
        QSize size(680, 980);
        if (drawerShots.contains(name))
            size = QSize(2200, 1440);
        else if (name.startsWith(QLatin1String("disc")))
            size = QSize(720, 760);
        else if (!listShots.contains(name))
            size = QSize(704, 1160);
        QCOMPARE(QImage(QDir(dir).filePath(name + QStringLiteral(".png"))).size(), size);
    }
}

void RunsTest::promo()
{
    const QString dir = m_batch->path(QStringLiteral("first/out"));
    // The second export ran side by side with a trailing slash; it must write the same bytes.
    const AppRun run = m_batch->runs.value(QStringLiteral("promo"));
    QCOMPARE(run.status, 0);
    QCOMPARE(m_batch->runs.value(QStringLiteral("promo again")).status, 0);
    QVERIFY2(!run.errors.contains("wrenfold:"), run.errors.constData());
    QVERIFY(settingsUntouched());

    const QStringList stills = promoStills();
    QStringList expected = prefixed(QStringLiteral("кадр:"), stills);
    // The crop boxes are checked against the manifest below.
    for (const QString& name : sequences) {
        const QString head = QStringLiteral("серия: %1 %2 кадров, вырезка (").arg(name).arg(counts.value(name));
        const qsizetype at = run.lines.indexOf(QRegularExpression(QRegularExpression::escape(head) + QStringLiteral(".*")));
        expected << (at < 0 ? head : run.lines.at(at));
    }
    const QStringList late = panelStills + QStringList{QStringLiteral("icon")};
    expected << prefixed(QStringLiteral("кадр:"), late) << QStringLiteral("звуки: ") + dir + QStringLiteral("/../sfx")
             << QStringLiteral("готово: ") + dir;
    QCOMPARE(run.lines, expected);

    QCOMPARE(run.lines.size(), 29);

    QFile file(dir + QStringLiteral("/manifest.json"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray json = file.readAll();
    const QJsonObject manifest = QJsonDocument::fromJson(json).object();
    QCOMPARE(stills.size(), 17);
    QStringList keys = stills + late + sequences + QStringList{QStringLiteral("scratchAngles"), QStringLiteral("windOffsets")};
    keys.sort();
    QCOMPARE(manifest.keys(), keys);
    QVERIFY(json.indexOf("\"h\"") < json.indexOf("\"w\""));

    for (const QString& name : stills + late) {
        const QJsonObject e = manifest.value(name).toObject();
        QCOMPARE(e.keys(), (QStringList{QStringLiteral("h"), QStringLiteral("w")}));
        QCOMPARE(QImage(dir + QLatin1Char('/') + name + QStringLiteral(".png")).size(), QSize(entry(e, "w"), entry(e, "h")));
    }
    QCOMPARE(manifest.value(QStringLiteral("icon")).toObject(), (QJsonObject{{QStringLiteral("w"), 2688}, {QStringLiteral("h"), 2688}}));
    QCOMPARE(manifest.value(QStringLiteral("tab")).toObject(), (QJsonObject{{QStringLiteral("w"), 327}, {QStringLiteral("h"), 495}}));
    QCOMPARE(manifest.value(QStringLiteral("scratchAngles")).toArray().size(), 55);
    QCOMPARE(manifest.value(QStringLiteral("windOffsets")).toArray().size(), 48);

    for (const QString& name : sequences) {
        const QJsonObject e = manifest.value(name).toObject();
        QCOMPARE(entry(e, "count"), counts.value(name));
        const QRect box(entry(e, "x"), entry(e, "y"), entry(e, "w"), entry(e, "h"));
        QVERIFY2(QRect(0, 0, entry(e, "W"), entry(e, "H")).contains(box), qPrintable(name));
        QCOMPARE(QImage(dir + QLatin1Char('/') + name + QStringLiteral("-base.png")).size(), QSize(entry(e, "W"), entry(e, "H")));
        for (int k = 0; k < counts.value(name); ++k)
            QCOMPARE(QImage(dir + QStringLiteral("/%1-%2.png").arg(name).arg(k, 3, 10, QLatin1Char('0'))).size(), box.size());
    }

    // What each sequence crops to: the wheel's seek bar within the screen, the disc turning, the
    // reels within the cassette's window.
    for (const QString& name : sequences) {
        const QRect box = cropOf(manifest.value(name).toObject());
        const QString line = QStringLiteral("(%1.0, %2.0, %3.0, %4.0)").arg(box.x()).arg(box.y()).arg(box.width()).arg(box.height());
        QVERIFY2(run.lines.contains(QStringLiteral("серия: %1 %2 кадров, вырезка %3").arg(name).arg(counts.value(name)).arg(line)),
                 qPrintable(name));
    }
    {
        PlayerModel model;
        model.staticRender = true;
        const DigitalPlayer digital(model, false);
        QVERIFY(promoPixels(digital, digital.screen()).adjusted(-7, -7, 7, 7).contains(cropOf(manifest.value(QStringLiteral("wheel")).toObject())));
        const DiscPlayer disc(model, false);
        const QRect round = promoPixels(disc, disc.disc());
        const QRect spin = cropOf(manifest.value(QStringLiteral("disc-spin")).toObject());
        QVERIFY2(round.adjusted(-7, -7, 7, 7).contains(spin) && spin.contains(round.adjusted(6, 6, -6, -6)),
                 qPrintable(QDebug::toString(round) + QDebug::toString(spin)));
        const CassettePlayer deck(model, false);
        const QRect window = promoPixels(deck, deck.cassette().reels());
        QVERIFY2(window.adjusted(-7, -7, 7, 7).contains(cropOf(manifest.value(QStringLiteral("tape-play")).toObject())),
                 qPrintable(QDebug::toString(window)));
    }

    for (const char* name : covers)
        QCOMPARE(QImage(m_batch->path(QStringLiteral("first/covers/%1.png").arg(QLatin1String(name)))).size(), QSize(600, 600));
    for (const auto& [name, count] : sounds)
        QCOMPARE(samples(m_batch->path(QStringLiteral("first/sfx/%1.wav").arg(QLatin1String(name)))), count);

    QCOMPARE(digests(m_batch->path(QStringLiteral("second"))), digests(m_batch->path(QStringLiteral("first"))));
}

void RunsTest::failedWrites_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("reason");
    for (const FailedRun& run : failedRuns(m_batch->root.path()))
        QTest::newRow(qPrintable(run.row)) << run.lines << run.reason;
}

// A path that cannot be written to fails the run with the mode's failure line for each file, and
// writes nothing anywhere; an empty or blank one is refused before anything is drawn.
void RunsTest::failedWrites()
{
    QFETCH(QStringList, lines);
    QFETCH(QString, reason);
    const QString row = QString::fromUtf8(QTest::currentDataTag());
    const AppRun run = m_batch->runs.value(row);
    QCOMPARE(run.status, 1);
    QCOMPARE(run.lines, lines);
    const QString errors = QString::fromUtf8(run.errors);
    QVERIFY2(errors.contains(reason), qPrintable(errors));
    // A refusal is its one line.
    if (lines.isEmpty())
        QCOMPARE(errors.count(QLatin1Char('\n')), 1);
    QCOMPARE(QDir(m_batch->path(row)).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("file")});
    QCOMPARE(QFileInfo(m_batch->path(row + QStringLiteral("/file"))).size(), 0);
}
