/*
 * Tests the status menu, the autostart entry and the single-instance lock, each through its
 * visible results. Menu tests fill a StatusMenuState, pass it to StatusMenu::rebuild and then look
 * up the resulting actions by position, object name, title or attached data. Login tests read back
 * the file that LoginItem writes; they share one path, so a test that leaves an entry behind would
 * upset the next one. Lock tests work in a temporary directory of their own and tell three
 * outcomes apart: acquired, held by another, or failed with a problem text.
 */
#include "shared/lang.h"
#include "main/statusmenu.h"
#include "platform/loginitem.h"
#include "platform/singleinstance.h"
#include "testmain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QPainter>
#include <QTemporaryDir>
#include <csignal>
#include <sys/resource.h>
#include <tuple>

namespace {

// Leaves separators out, so positions in the result count real entries and differ from positions
// in menu.actions(). Entries of submenus are not included.
QList<QAction*> items(const QMenu& menu)
{
    QList<QAction*> list;
    for (QAction* a : menu.actions())
        if (!a->isSeparator())
            list << a;
    return list;
}

// Looks at the direct entries only. Matching a prefix lets a title carry a changing tail, as
// "Source: " does with the current source. Returns null when nothing matches.
QMenu* submenuAt(const QMenu& menu, const QString& prefix)
{
    for (QAction* a : menu.actions())
        if (a->menu() && a->text().startsWith(prefix))
            return a->menu();
    return nullptr;
}

// Searches all descendants, so an action owned by a submenu is found as well. Null means there is
// no such action, and several tests rely on that to show an item is absent.
QAction* named(const QMenu& menu, const char* action)
{
    for (QAction* a : menu.findChildren<QAction*>())
        if (a->objectName() == QLatin1String(action))
            return a;
    return nullptr;
}

// Marks inside submenus do not count here; pass the submenu itself to read those.
QStringList checkedTitles(const QMenu& menu)
{
    QStringList titles;
    for (QAction* a : menu.actions())
        if (a->isChecked())
            titles << a->text();
    return titles;
}

// A state with a loaded track; everything not set here keeps its default.
StatusMenuState withTrack(bool playing, const QString& artist)
{
    StatusMenuState s;
    s.track.title = "Song";
    s.track.artist = artist;
    s.track.playing = playing;
    return s;
}

// Files of this process cannot grow past `bytes` while it lives: a write past it fails as on a
// disk that filled up (the signal such a write raises is ignored meanwhile).
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_before);
        // Copying keeps the hard limit and lowers only the soft one. A process may raise its soft
        // limit again up to the hard one, whereas an unprivileged process could not undo a lowered
        // hard limit.
        rlimit limit = m_before;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
        // By default this signal ends the process. With it ignored, the write returns an error
        // that the tested code can report.
        m_signal = std::signal(SIGXFSZ, SIG_IGN);
    }
    ~FileSizeLimit()
    {
        // The limit goes back before the signal handler does, so there is no moment when a long
        // write could still raise the signal with its old effect restored.
        setrlimit(RLIMIT_FSIZE, &m_before);
        std::signal(SIGXFSZ, m_signal);
    }
    // A copy would put the old limit and handler back a second time, at the end of its own life.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_before {};
    void (*m_signal)(int) = nullptr;
};

} // namespace

// Each test builds its own QMenu, so no menu state passes from one test to the next.
class StatusMenuTest : public QObject {
    Q_OBJECT
private slots:
    // Without a track there is neither a now-playing line nor playback items, and the drawer item
    // moves up to first place.
    void nothingLoadedStartsWithTheDrawerItem()
    {
        QMenu menu;
        StatusMenu::rebuild(menu, StatusMenuState {});
        QCOMPARE(items(menu).first()->objectName(), QStringLiteral("toggleDrawer"));
        QCOMPARE(items(menu).first()->text(), L("Показать плеер", "Show Player"));
        QVERIFY(!named(menu, StatusMenu::togglePlay));
        QVERIFY(!named(menu, StatusMenu::nextTrack));
    }

    void nowPlayingLine_data()
    {
        QTest::addColumn<bool>("playing");
        QTest::addColumn<QString>("artist");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("toggle");
        // An empty artist drops the dash as well as the name. The toggle names what a click will
        // do, so a paused track offers Play.
        QTest::newRow("paused, no artist") << false << "" << "❙❙  Song" << L("Играть", "Play");
        QTest::newRow("playing with artist") << true << "Band" << "▶  Song — Band" << L("Пауза", "Pause");
    }
    void nowPlayingLine()
    {
        QFETCH(bool, playing);
        QFETCH(QString, artist);
        QFETCH(QString, line);
        QFETCH(QString, toggle);
        QMenu menu;
        StatusMenu::rebuild(menu, withTrack(playing, artist));
        const auto list = items(menu);
        QCOMPARE(list[0]->text(), line);
        QVERIFY(!list[0]->isEnabled());
        QCOMPARE(list[1]->text(), toggle);
        QCOMPARE(list[1]->objectName(), QStringLiteral("togglePlay"));
        QCOMPARE(list[2]->objectName(), QStringLiteral("nextTrack"));
        QCOMPARE(list[3]->objectName(), QStringLiteral("toggleDrawer"));
        // This index counts separators: line, toggle and next track take 0 to 2, the separator is
        // 3, and the drawer item that was list[3] above is really at 4.
        QVERIFY(menu.actions()[3]->isSeparator());
    }

    void keyEquivalents()
    {
        QMenu menu;
        StatusMenu::rebuild(menu, StatusMenuState {});
        QCOMPARE(named(menu, StatusMenu::toggleList)->shortcut(), QKeySequence("Ctrl+L"));
        QCOMPARE(named(menu, StatusMenu::openLibrary)->shortcut(), QKeySequence("Ctrl+O"));
        QCOMPARE(named(menu, StatusMenu::terminate)->shortcut(), QKeySequence("Ctrl+Q"));
        QCOMPARE(named(menu, StatusMenu::toggleDrawer)->shortcut(), QKeySequence());
    }

    // The default state has YouTube Music as source and no Apple Music app. The title says the app
    // is missing, yet the entry stays enabled and carries its "apple" data, so it can still be
    // picked.
    void missingMusicAppStaysChoosable()
    {
        QMenu menu;
        StatusMenu::rebuild(menu, StatusMenuState {});
        QMenu* sources = submenuAt(menu, L("Источник: ", "Source: "));
        QVERIFY(sources);
        const auto list = items(*sources);
        QCOMPARE(list.size(), 4);
        QCOMPARE(list[2]->text(), L("Apple Music — нет приложения", "Apple Music — app not installed"));
        QVERIFY(list[2]->isEnabled());
        QCOMPARE(list[2]->data().toString(), QStringLiteral("apple"));
        QCOMPARE(checkedTitles(*sources), QStringList {"YouTube Music"});
    }

    void openItemNamesTheAppOrTheWebsite()
    {
        QMenu menu;
        StatusMenuState s;
        StatusMenu::rebuild(menu, s);
        QCOMPARE(named(menu, StatusMenu::openLibrary)->text(),
                 L("Открыть сайт YouTube Music…", "Open YouTube Music Website…"));
        // The kind of source and whether it is a web source are separate fields, so both have to
        // change for the state to describe the Music app.
        s.source = SourceKind::apple;
        s.webSource = false;
        StatusMenu::rebuild(menu, s);
        QCOMPARE(named(menu, StatusMenu::openLibrary)->text(), L("Открыть Apple Music…", "Open Apple Music…"));
        QVERIFY(!named(menu, StatusMenu::reloadPage)); // no reload item for the Music app
    }

    // The disc skin has four finishes, numbered 0 to 3, so index 7 matches none. The skin keeps
    // its mark, and no finish is marked in place of the missing one.
    void finishOutOfRangeMarksOnlyTheSkin()
    {
        QMenu menu;
        StatusMenuState s;
        s.skin = Skin::disc;
        s.finishIndex = 7;
        StatusMenu::rebuild(menu, s);
        QMenu* skins = submenuAt(menu, L("Вид плеера", "Player Style"));
        QVERIFY(skins);
        QCOMPARE(checkedTitles(*skins), QStringList {Skin(Skin::disc).name()});
        QMenu* disc = submenuAt(*skins, Skin(Skin::disc).name());
        QVERIFY(checkedTitles(*disc).isEmpty());
        QCOMPARE(items(*disc).size(), 4);
        // A finish entry carries the skin's identifier and the finish index as a list, so the
        // fourth entry holds "disc" and 3.
        QCOMPARE(items(*disc)[3]->data().toList(), (QVariantList {"disc", 3}));
        QVERIFY(!items(*disc)[0]->icon().isNull());
        // The glass skin is picked straight from the skin list.
        QCOMPARE(items(*skins).last()->data().toList(), (QVariantList {"glass", 0}));
    }

    // A size is marked when the scale is close enough, not just equal. 1.04 still counts as
    // Regular, while 1.06 is too far from it and from every other size, so nothing is marked.
    void sizeMarks_data()
    {
        QTest::addColumn<double>("scale");
        QTest::addColumn<QStringList>("marked");
        QTest::newRow("1.04 is Regular") << 1.04 << QStringList {L("Обычный", "Regular")};
        QTest::newRow("1.06 is nothing") << 1.06 << QStringList {};
        QTest::newRow("1.4") << 1.4 << QStringList {L("Очень большой", "Extra Large")};
    }
    void sizeMarks()
    {
        QFETCH(double, scale);
        QFETCH(QStringList, marked);
        QMenu menu;
        StatusMenuState s;
        s.scale = scale;
        StatusMenu::rebuild(menu, s);
        QMenu* sizes = submenuAt(menu, L("Размер", "Size"));
        QCOMPARE(checkedTitles(*sizes), marked);
        QVERIFY(!items(*sizes).last()->isEnabled()); // the corner hint
    }

    // Each setting marks only its own item, so rows turn one on at a time (and the edge flips).
    void settingMarks_data()
    {
        QTest::addColumn<bool>("left");
        QTest::addColumn<bool>("sounds");
        QTest::addColumn<bool>("autoHide");
        QTest::addColumn<bool>("login");
        QTest::newRow("all off, right") << false << false << false << false;
        QTest::newRow("sounds, left") << true << true << false << false;
        QTest::newRow("auto-hide") << false << false << true << false;
        QTest::newRow("login, left") << true << false << false << true;
        QTest::newRow("all on") << false << true << true << true;
    }
    void settingMarks()
    {
        QFETCH(bool, left);
        QFETCH(bool, sounds);
        QFETCH(bool, autoHide);
        QFETCH(bool, login);
        StatusMenuState s;
        s.edge = left ? Edge::left : Edge::right;
        s.sounds = sounds;
        s.autoHide = autoHide;
        s.launchAtLogin = login;
        QMenu menu;
        StatusMenu::rebuild(menu, s);

        QMenu* edges = submenuAt(menu, L("Край экрана", "Screen Edge"));
        QVERIFY(edges);
        const auto sides = items(*edges);
        QCOMPARE(sides.size(), 2);
        // The right edge comes first in the submenu, and the data holds the edge's identifier,
        // independent of the translated title.
        QCOMPARE(sides[0]->data().toString(), QStringLiteral("right"));
        QCOMPARE(sides[1]->data().toString(), QStringLiteral("left"));
        QCOMPARE(checkedTitles(*edges), QStringList {left ? L("Слева", "Left") : L("Справа", "Right")});

        // One table of action name, title and expected state serves both the check of the single
        // items and the check of the whole top level.
        const std::tuple<const char*, QString, bool> toggles[] = {
            {StatusMenu::toggleSounds, L("Звуки плеера", "Player Sounds"), sounds},
            {StatusMenu::toggleAutoHide, L("Прятать при щелчке мимо", "Hide When Clicking Outside"), autoHide},
            {StatusMenu::toggleLogin, L("Запускать при входе", "Launch at Login"), login},
        };
        for (const auto& [action, title, on] : toggles) {
            QAction* a = named(menu, action);
            QVERIFY2(a, action);
            QCOMPARE(a->text(), title);
            QVERIFY(a->isCheckable());
            QCOMPARE(a->isChecked(), on);
        }
        // The top level marks nothing else.
        QStringList marked;
        // Titles are gathered in table order, so the comparison also fixes the order of the items
        // in the menu. With all three on it expects sounds, auto-hide, login. Edge and source
        // marks sit in submenus and do not show up.
        for (const auto& [action, title, on] : toggles)
            if (on)
                marked << title;
        QCOMPARE(checkedTitles(menu), marked);
    }

    void rebuildingReplacesEverything()
    {
        QMenu menu;
        StatusMenu::rebuild(menu, withTrack(true, "Band"));
        StatusMenu::rebuild(menu, StatusMenuState {});
        QVERIFY(!named(menu, StatusMenu::togglePlay));
        // The search goes through all levels, so a submenu left over from the first rebuild would
        // raise the count above seven. No event loop runs between the two calls, so the old
        // submenus must be gone by the time rebuild returns.
        QCOMPARE(menu.findChildren<QMenu*>().size(), 4 + 3); // four submenus, three finish menus
    }

    // The note stands out from light and dark panels alike: a good share of its pixels differ
    // strongly in lightness from the panel behind it.
    void statusNoteReadsOnLightAndDarkPanels_data()
    {
        QTest::addColumn<QColor>("panel");
        QTest::newRow("light") << QColor(0xf2, 0xf2, 0xf2);
        QTest::newRow("dark") << QColor(0x2b, 0x2b, 0x2b);
        // The hardest case: grey 128 leaves room for a difference above 90 only below 38 or above
        // 218, so the note needs pixels that are nearly black or nearly white.
        QTest::newRow("mid grey") << QColor(0x80, 0x80, 0x80);
    }

    void statusNoteReadsOnLightAndDarkPanels()
    {
        QFETCH(QColor, panel);
        const QImage note = StatusMenu::statusImage(2);
        QCOMPARE(note.size(), QSize(44, 44));
        QImage onPanel(note.size(), QImage::Format_ARGB32_Premultiplied);
        // Both images need the same pixel ratio. Otherwise the painter would scale the note while
        // drawing it, and the pixels counted below would not be those of the note.
        onPanel.setDevicePixelRatio(note.devicePixelRatio());
        onPanel.fill(panel);
        // The unnamed painter is destroyed at the end of this statement, so painting is finished
        // before the pixels are read.
        QPainter(&onPanel).drawImage(0, 0, note);
        int standingOut = 0;
        // Each comparison adds 1 or 0, giving the number of pixels that stand out. More than 60 of
        // the 44 × 44 = 1936 must do so.
        for (int y = 0; y < onPanel.height(); ++y)
            for (int x = 0; x < onPanel.width(); ++x)
                standingOut += std::abs(qGray(onPanel.pixel(x, y)) - qGray(panel.rgb())) > 90;
        QVERIFY2(standingOut > 60, qPrintable(QString::number(standingOut)));
        // With this variable naming a directory, each row also saves its picture there at four
        // times the size, for looking at by eye. Spaces are replaced in the file name only, as in
        // status-note-mid-grey.png; the directory is left as given.
        if (const QString dir = qEnvironmentVariable("WRENFOLD_TEST_PNG"); !dir.isEmpty())
            onPanel.scaled(note.size() * 4).save(dir + QStringLiteral("/status-note-%1.png").arg(QTest::currentDataTag()).replace(' ', '-'));
    }

    void swatch()
    {
        const Finish finish = Skin(Skin::digital).finishes().at(2);
        const QImage image = StatusMenu::finishSwatch(finish, 2);
        // The second argument is the scale, and the expected size is in pixels: 28 at scale 2.
        QCOMPARE(image.size(), QSize(28, 28));
        QCOMPARE(image.pixelColor(0, 0).alpha(), 0); // outside the oval
        // Light at the upper left, dark at the lower right.
        const QColor upper = image.pixelColor(9, 6);
        const QColor lower = image.pixelColor(18, 22);
        QVERIFY(upper.red() > lower.red());
    }
};

// All tests here use the one file at LoginItem::entryPath(). The first expects no entry at its
// start, and those that write one remove it again at the end.
class LoginItemTest : public QObject {
    Q_OBJECT
private slots:
    void writesAndRemovesTheAutostartEntry()
    {
        const QString path = LoginItem::entryPath();
        QVERIFY(path.startsWith(qEnvironmentVariable("XDG_CONFIG_HOME") + "/autostart/"));
        QVERIFY(!LoginItem::enabled());
        // The path holds a space and the three characters that need care in an Exec line. Quotes
        // around the path cover the space. Dollar and quote get a backslash for the quoted
        // argument, which is doubled because the value is a desktop entry string, so $ is stored
        // as \\$ in the file. A percent sign would begin a field code and is written as %%.
        QVERIFY(LoginItem::setEnabled(true, "/opt/my apps/wren$fold\"100%"));
        QVERIFY(LoginItem::enabled());
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString entry = QString::fromUtf8(file.readAll());
        QVERIFY(entry.contains("[Desktop Entry]"));
        QVERIFY2(entry.contains("Exec=\"/opt/my apps/wren\\\\$fold\\\\\"100%%\""), qPrintable(entry));
        QVERIFY(LoginItem::setEnabled(false, {}));
        QVERIFY(!LoginItem::enabled());
        QVERIFY(LoginItem::setEnabled(false, {})); // already off is not a failure
    }

    void failedWriteIsAFailure_data()
    {
        QTest::addColumn<QByteArray>("earlier"); // empty: no entry before
        QTest::newRow("no entry before") << QByteArray();
        QTest::newRow("an earlier entry") << QByteArray("[Desktop Entry]\nType=Application\nExec=/old/wrenfold\n");
    }
    // The entry is written whole or not at all: a write that runs out of room part way is
    // reported, and what was there before stays as it was.
    void failedWriteIsAFailure()
    {
        QFETCH(QByteArray, earlier);
        const QString path = LoginItem::entryPath();
        // The directory may not exist yet, and both the earlier entry and the listing further down
        // need it.
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        if (!earlier.isEmpty()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(earlier) == earlier.size());
        }
        bool written = true;
        {
            // "[Desktop Entry]" with its line feed is already 16 bytes, so no complete entry fits.
            // The inner block ends the limit right after the call, before the checks run and
            // print.
            const FileSizeLimit full(16);
            written = LoginItem::setEnabled(true, "/opt/wrenfold");
        }
        QVERIFY(!written);
        // Hidden files are listed too, so a partly written temporary file left beside the entry
        // would make the comparison fail.
        const QStringList left = QDir(QFileInfo(path).path()).entryList(QDir::Files | QDir::Hidden);
        QCOMPARE(left, earlier.isEmpty() ? QStringList() : QStringList{QFileInfo(path).fileName()});
        QFile file(path);
        // A file that cannot be opened reads as empty, which equals the empty "earlier" of the
        // first row, so both rows share one comparison.
        QCOMPARE(file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray(), earlier);
        QVERIFY(LoginItem::setEnabled(false, {}));
    }

    void pathCannotStartALineOfItsOwn_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("exec"); // empty: refused
        // The expected text has a backslash and the letter n where the path had a real line feed,
        // so the second "Exec=" stays inside the quoted value.
        QTest::newRow("line feed") << "/opt/a\nExec=/bin/evil" << "Exec=\"/opt/a\\nExec=/bin/evil\"";
        QTest::newRow("carriage return") << "/opt/a\rb" << "Exec=\"/opt/a\\rb\"";
        QTest::newRow("tab") << "/opt/a\tb" << "Exec=\"/opt/a\\tb\"";
        // The literal is split because a hex escape takes in every hex digit that follows: "\x01b"
        // would be the single character 0x1b instead of 0x01 and a b.
        QTest::newRow("other control character") << "/opt/a\x01" "b" << "";
    }
    void pathCannotStartALineOfItsOwn()
    {
        QFETCH(QString, program);
        QFETCH(QString, exec);
        QCOMPARE(LoginItem::setEnabled(true, program), !exec.isEmpty());
        QCOMPARE(LoginItem::enabled(), !exec.isEmpty());
        // A refused path left no entry behind, so there is nothing to read or remove.
        if (exec.isEmpty())
            return;
        QFile file(LoginItem::entryPath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        // Exactly one line may begin with "Exec=". A line feed written as it is would split the
        // first row's path and give two such lines.
        QCOMPARE(lines.filter(QRegularExpression(QStringLiteral("^Exec="))), QStringList{exec});
        QVERIFY(lines.filter(QStringLiteral("\r")).isEmpty());
        QVERIFY(LoginItem::setEnabled(false, {}));
    }
};

// heldByAnother and problem separate the two ways of not acquiring the lock: a running instance
// gives no problem text, any other failure tested here gives one.
class SingleInstanceTest : public QObject {
    Q_OBJECT
private slots:
    void onlyARunningInstanceStopsTheStart()
    {
        QTemporaryDir dir;
        // Stays in scope until the test ends, so the second object meets a lock that is still
        // held, even though both belong to the same process.
        const SingleInstance first(QStringLiteral("app.test"), dir.path());
        QVERIFY(first.acquired());
        QVERIFY(first.problem().isEmpty());
        const SingleInstance second(QStringLiteral("app.test"), dir.path());
        QVERIFY(!second.acquired());
        QVERIFY(second.heldByAnother());
        QVERIFY(second.problem().isEmpty());
    }

    void otherFailuresAreReportedNotSilent_data()
    {
        QTest::addColumn<QString>("blocker"); // what stands in the lock's way
        QTest::newRow("runtime directory is a file") << "dir";
        QTest::newRow("lock path is a directory") << "lock";
    }
    void otherFailuresAreReportedNotSilent()
    {
        QFETCH(QString, blocker);
        QTemporaryDir dir;
        QString directory = dir.path();
        // In the first case a plain file stands where the directory should be, so no lock can be
        // created beneath it. In the second the directory is fine, but the lock's own name, the
        // identifier plus ".lock", is taken by a directory.
        if (blocker == QLatin1String("dir")) {
            QFile file(dir.filePath(QStringLiteral("runtime")));
            QVERIFY(file.open(QIODevice::WriteOnly));
            directory = file.fileName();
        } else {
            QVERIFY(QDir(directory).mkdir(QStringLiteral("app.test.lock")));
        }
        const SingleInstance instance(QStringLiteral("app.test"), directory);
        QVERIFY(!instance.acquired());
        QVERIFY(!instance.heldByAnother());
        // The text begins with the full lock path, so the message shows where the trouble lies
        // whatever reason follows.
        QVERIFY2(instance.problem().startsWith(directory + QStringLiteral("/app.test.lock: ")),
                 qPrintable(instance.problem()));
    }

    void lockOfAnEndedProcessIsTakenOver()
    {
        QTemporaryDir dir;
        QProcess ended;
        // A real short-lived process supplies an id that was valid and no longer is. The brief
        // sleep leaves time to read the id, which QProcess reports as 0 once the process has
        // ended.
        ended.start(QStringLiteral("sleep"), {QStringLiteral("0.1")});
        QVERIFY(ended.waitForStarted());
        const qint64 pid = ended.processId();
        QVERIFY(ended.waitForFinished());
        QFile stale(dir.filePath(QStringLiteral("app.test.lock")));
        QVERIFY(stale.open(QIODevice::WriteOnly));
        // Imitates a lock left behind: the id on the first line, the program name on the second
        // and an empty third.
        stale.write(QByteArray::number(pid) + "\nwrenfold\n\n");
        // Closing writes out the buffered bytes; without it the lock file could still look empty
        // to SingleInstance.
        stale.close();
        const SingleInstance instance(QStringLiteral("app.test"), dir.path());
        QVERIFY(instance.acquired());
        QVERIFY(instance.problem().isEmpty());
    }
};

WRENFOLD_TEST_MAIN(StatusMenuTest, LoginItemTest, SingleInstanceTest)
#include "test_statusmenu.moc"
