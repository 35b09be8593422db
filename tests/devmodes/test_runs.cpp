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

// The files of a sequence from frame `from` on, its base last.
QStringList sequenceFiles(const QString& name, int from)
{
    QStringList files;
    for (int k = from; k < counts.value(name); ++k)
        files << QStringLiteral("%1-%2").arg(name).arg(k, 3, 10, QLatin1Char('0'));
    return files << name + QStringLiteral("-base");
}

QStringList soundPaths(const QString& out)
{
    QStringList paths;
    for (const auto& [name, count] : sounds)
        paths << out + QStringLiteral("/../sfx/%1.wav").arg(QLatin1String(name));
    return paths;
}

// What a promo export into `out` prints when it can write nothing: every file in the order it is
// written, a file of the output directory by its name and any other by its path.
QStringList promoFailures(const QString& out)
{
    QStringList names = promoStills();
    for (const QString& name : sequences)
        names << sequenceFiles(name, 0);
    names << panelStills;
    for (const char* name : covers)
        names << out + QStringLiteral("/../covers/%1.png").arg(QLatin1String(name));
    names << QStringLiteral("icon");
    names << soundPaths(out) << out + QStringLiteral("/manifest.json");
    return prefixed(QStringLiteral("не вышло:"), names);
}

// A promo export whose output directory takes its stills and five entries more, and whose sound
// directory is full: every sequence writes `frames` frames, fails and drops them, so the room
// comes back for the next one and at last for the tab, library and icon stills; the covers go
// beside them, and the sounds and the manifest find no room.
QStringList promoPartlyWritten(const QString& out, int frames)
{
    QStringList lines = prefixed(QStringLiteral("кадр:"), promoStills());
    for (const QString& name : sequences)
        lines << prefixed(QStringLiteral("не вышло:"), sequenceFiles(name, frames));
    lines << prefixed(QStringLiteral("кадр:"), panelStills + QStringList{QStringLiteral("icon")});
    return lines << prefixed(QStringLiteral("не вышло:"), soundPaths(out) << out + QStringLiteral("/manifest.json"));
}

// Whole pages of what was there before a run, which the run must leave byte for byte.
QByteArray earlierFile(int pages)
{
    return QByteArray("earlier ").repeated(pages * 512);
}

// A run that must fail: what it is given, what it prints, and a piece of its standard error. It
// runs in a directory of its own, named by the row, holding one empty regular file "file". A run
// that fills a disk up gets small disks of its own (directories of the row, with the options of
// their tmpfs), the earlier files on them that it must leave as they were, and the files it must
// write whole: the same bytes as a complete run wrote. Paths are relative to the row's directory.
struct FailedRun {
    QString row;
    QString variable;
    QString value = {};
    QStringList lines = {};
    QString reason = {};
    QList<std::pair<QString, QString>> disks = {};
    QMap<QString, QByteArray> earlier = {};
    QMap<QString, QString> whole = {}; // and the complete run's file, relative to the batch's root
};

const QString noSpace = QStringLiteral("No space left on device");

// Seven pages left for a 42 KB icon: the write fails part way through.
FailedRun iconOnSmallDisk(const QString& root)
{
    FailedRun run{QStringLiteral("icon over a PNG on a small disk"), QStringLiteral("WRENFOLD_ICON")};
    run.value = root + QLatin1Char('/') + run.row + QStringLiteral("/disk/icon.png");
    run.lines = QStringList{QStringLiteral("не получилось: ") + run.value};
    run.reason = run.value + QStringLiteral(": ") + noSpace;
    run.disks = {{QStringLiteral("disk"), QStringLiteral("size=32k")}};
    run.earlier = {{QStringLiteral("disk/icon.png"), earlierFile(1)}};
    return run;
}

// Room for nine files beside the earlier last shot: the first nine shots are written, then none.
FailedRun snapshotOnSmallDisk(const QString& root)
{
    FailedRun run{QStringLiteral("snapshot onto a disk that fills up"), QStringLiteral("WRENFOLD_SNAPSHOT")};
    run.value = root + QLatin1Char('/') + run.row + QStringLiteral("/shots");
    constexpr int room = 9;
    run.lines = prefixed(QStringLiteral("готово:"), snapshotShots.mid(0, room))
        + prefixed(QStringLiteral("не получилось:"), snapshotShots.mid(room));
    run.reason = noSpace;
    // The disk's own root, the earlier shot and the room.
    run.disks = {{QStringLiteral("shots"), QStringLiteral("nr_inodes=%1").arg(1 + 1 + room)}};
    run.earlier = {{QStringLiteral("shots/edge-big.png"), earlierFile(1)}};
    for (const QString& name : snapshotShots.mid(0, room))
        run.whole.insert(QStringLiteral("shots/%1.png").arg(name), QStringLiteral("shots/nested/%1.png").arg(name));
    return run;
}

// The output directory has room for its stills and five entries more, beside an earlier export's
// frames of the first sequence: the ones it writes again before it fails as well as one it does
// not reach. A sequence takes a folder of its own and four frames before it fails; the sound
// directory is full with an earlier tick.
FailedRun promoOnSmallDisks(const QString& root)
{
    FailedRun run{QStringLiteral("promo onto disks that fill up"), QStringLiteral("WRENFOLD_PROMO")};
    run.value = root + QLatin1Char('/') + run.row + QStringLiteral("/out");
    constexpr int room = 5;
    const QStringList written = promoStills() + panelStills + QStringList{QStringLiteral("icon")};
    run.lines = promoPartlyWritten(run.value, room - 1);
    run.reason = noSpace;
    run.earlier = {{QStringLiteral("out/wheel-000.png"), earlierFile(1)}, {QStringLiteral("out/wheel-012.png"), earlierFile(1)},
                   {QStringLiteral("out/wheel-base.png"), earlierFile(1)}, {QStringLiteral("sfx/tick.wav"), earlierFile(2)}};
    // The disk's own root, the earlier frames, the stills and the room.
    const int inodes = 1 + 3 + int(promoStills().size()) + room;
    run.disks = {{QStringLiteral("out"), QStringLiteral("nr_inodes=%1").arg(inodes)}, {QStringLiteral("sfx"), QStringLiteral("size=8k")}};
    for (const QString& name : written)
        run.whole.insert(QStringLiteral("out/%1.png").arg(name), QStringLiteral("first/out/%1.png").arg(name));
    for (const char* name : covers)
        run.whole.insert(QStringLiteral("covers/%1.png").arg(QLatin1String(name)),
                         QStringLiteral("first/covers/%1.png").arg(QLatin1String(name)));
    return run;
}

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
            {QStringLiteral("promo under a file"), promo, out, promoFailures(out), out + QStringLiteral(": Not a directory")},
            iconOnSmallDisk(root), snapshotOnSmallDisk(root), promoOnSmallDisks(root)};
}
} // namespace

// The runs by name, and the directory they write into.
struct RunsBatch {
    QTemporaryDir root;
    QMap<QString, AppRun> runs;
    QMap<QString, FailedRun> failed;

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
        m_batch->failed.insert(run.row, run);
        const QString where = m_batch->path(run.row);
        QVERIFY(QDir().mkpath(where));
        QFile file(where + QStringLiteral("/file"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        for (const auto& [path, data] : run.earlier.asKeyValueRange()) {
            QVERIFY(QDir(where).mkpath(QFileInfo(path).path()));
            QFile earlier(where + QLatin1Char('/') + path);
            QVERIFY(earlier.open(QIODevice::WriteOnly) && earlier.write(data) == data.size());
        }
        add(run.row, run.variable, run.value, where);
        // Disks of their own, in a mount namespace (tests/fixtures/smalldisk.sh).
        if (!run.disks.isEmpty()) {
            QStringList& through = setups.last().through;
            through << QStringLiteral("bash") << QStringLiteral(WF_FIXTURES_DIR "/smalldisk.sh");
            for (const auto& [dir, options] : run.disks)
                through << QStringLiteral("--disk") << where + QLatin1Char('/') + dir << options;
            through << QStringLiteral("--");
        }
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
// an empty or blank one is refused before anything is drawn. What is on disk afterwards is what
// the run reported: whole files where it wrote, the earlier files where it failed, and nothing
// else, not a cut file nor a temporary one.
void RunsTest::failedWrites()
{
    QFETCH(QStringList, lines);
    QFETCH(QString, reason);
    const QString row = QString::fromUtf8(QTest::currentDataTag());
    const FailedRun& spec = m_batch->failed[row];
    const AppRun run = m_batch->runs.value(row);
    const QString errors = QString::fromUtf8(run.errors);
    if (!spec.disks.isEmpty() && run.status == 77)
        QSKIP(qPrintable(errors.trimmed()));
    QCOMPARE(run.status, 1);
    QCOMPARE(run.lines, lines);
    QVERIFY2(errors.contains(reason), qPrintable(errors));
    // A refusal is its one line.
    if (lines.isEmpty())
        QCOMPARE(errors.count(QLatin1Char('\n')), 1);

    const QDir where(m_batch->path(row));
    QStringList files = QStringList{QStringLiteral("file")} + spec.earlier.keys() + spec.whole.keys();
    QStringList entries;
    for (const QString& file : std::as_const(files))
        entries << file.section(QLatin1Char('/'), 0, 0);
    for (const auto& [dir, options] : spec.disks)
        entries << dir;
    entries.removeDuplicates();
    entries.sort();
    QCOMPARE(where.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name), entries);
    QStringList found;
    for (QDirIterator it(where.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();)
        found << where.relativeFilePath(it.next());
    found.sort();
    files.sort();
    QCOMPARE(found, files);

    const auto bytes = [](const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    QCOMPARE(bytes(where.filePath(QStringLiteral("file"))), QByteArray());
    for (const auto& [path, data] : spec.earlier.asKeyValueRange())
        QVERIFY2(bytes(where.filePath(path)) == data, qPrintable(path));
    for (const auto& [path, complete] : spec.whole.asKeyValueRange()) {
        const QByteArray expected = bytes(m_batch->path(complete));
        QVERIFY2(!expected.isEmpty() && bytes(where.filePath(path)) == expected, qPrintable(path));
    }
}
