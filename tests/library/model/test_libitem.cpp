/*
 * Checks how LibItem turns a JSON reply into rows, identifies and orders them and vets keys, then
 * how LibraryModel names its tabs, starts out and announces writes. Each test builds its own
 * values, so the slots share no state and don't depend on their order. Both classes are declared
 * in a .cpp file, so it has to include its own moc output at the end.
 */
#include "library/model/librarymodel.h"
#include "testmain.h"

#include <QSignalSpy>

class LibItemTest : public QObject {
    Q_OBJECT
private slots:
    void rejectedReplies_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::newRow("empty array") << QByteArray("[]");
        QTest::newRow("object") << QByteArray(R"({"title":"A"})");
        QTest::newRow("not json") << QByteArray("nope");
        QTest::newRow("empty text") << QByteArray("");
        // One element that isn't an object rejects the whole reply; the good rows around it aren't
        // kept.
        QTest::newRow("a number among objects") << QByteArray(R"([{"title":"A"},3,{"title":"B"}])");
        QTest::newRow("nested array") << QByteArray(R"([{"title":"A"},[{"title":"B"}]])");
        // The brackets balance, so this is well-formed JSON nested 5000 deep; it still has to end
        // as an empty list, not as a crash.
        QTest::newRow("deep nesting") << QByteArray("[").repeated(5000) + QByteArray("]").repeated(5000);
        QTest::newRow("invalid utf-8") << QByteArray("[{\"title\":\"\xff\xfe\"}");
        QTest::newRow("truncated") << QByteArray(R"([{"title":"A")");
    }
    void rejectedReplies()
    {
        QFETCH(QByteArray, reply);
        QVERIFY(LibItem::parseList(QString::fromUtf8(reply)).isEmpty());
    }

    void parsesRowsWithTheirRules()
    {
        // A value of the wrong type falls back to its default and the row stays; only a title that
        // is blank after trimming drops the row.
        const auto rows = LibItem::parseList(QStringLiteral(R"([)"
            R"({"i": 2.9, "title": " \n Song \n", "sub": "  Artist ", "thumb": "https://x/a.jpg", "cur": true, "id": "abc"},)"
            R"({"title": "   "},)"
            R"({"title": "No index", "thumb": "http://x/b.jpg"},)"
            R"({"i": "7", "title": "Text index", "thumb": "x/c.jpg", "cur": "yes"},)"
            R"({"i": 1e300, "title": "Huge"},)"
            R"({"i": -3.5, "title": "Negative", "sub": 5, "id": 12})"
            R"(])"));
        // Six objects go in and five rows come out.
        QCOMPARE(rows.size(), 5);
        // The fraction is cut off, 2.9 to 2, and the whitespace around title and sub is trimmed.
        QCOMPARE(rows[0], (LibItem {2, "Song", "Artist", "https://x/a.jpg", true, "abc"}));
        // The dropped blank title still counts for the next row's position.
        QCOMPARE(rows[1], (LibItem {2, "No index", "", "", false, ""}));
        // An index given as text isn't converted: "7" is ignored and the row's position, 3, is
        // used.
        QCOMPARE(rows[2], (LibItem {3, "Text index", "", "", false, ""}));
        // Only the title is compared, so the index that 1e300 ends up with is left open.
        QCOMPARE(rows[3].title, QStringLiteral("Huge"));
        // Cutting goes towards zero: -3.5 gives -3, where rounding down would give -4.
        QCOMPARE(rows[4], (LibItem {-3, "Negative", "", "", false, ""}));
    }

    void identityJoinsIndexKeyAndTitle()
    {
        const LibItem a {3, "Song", "", "", false, "abc"};
        QCOMPARE(a.id(), QStringLiteral("3-abc-Song"));
        LibItem b = a;
        // The same song queued twice stays two rows, since the index takes part: 3-abc-Song
        // against 4-abc-Song.
        b.index = 4;
        QVERIFY(a.id() != b.id());
    }

    void songsFirstIsStable()
    {
        // A sub that mentions views marks a video, in either language and any letter case; a
        // duration such as 3:35 doesn't. Songs at 1 and 3 move ahead of videos at 0, 2 and 4, and
        // both groups keep their order.
        const QList<LibItem> items {
            {0, "v1", "Channel · 1.2M views", "", false, "a"},
            {1, "s1", "Artist", "", false, "b"},
            {2, "v2", "Канал · 3 тыс. ПРОСМОТРОВ", "", false, "c"},
            {3, "s2", "Artist · 3:35", "", false, "d"},
            {4, "v3", "12 Views", "", false, "e"},
        };
        QStringList order;
        for (const LibItem& item : LibItem::songsFirst(items))
            order << item.title;
        QCOMPARE(order, (QStringList {"s1", "s2", "v1", "v2", "v3"}));
    }

    void safeKey_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("safe");
        QTest::newRow("empty") << "" << false;
        QTest::newRow("64 chars") << QString(64, 'a') << true;
        QTest::newRow("65 chars") << QString(65, 'a') << false;
        QTest::newRow("ascii letters digits - _") << "PLab-12_Z" << true;
        QTest::newRow("blank") << "a b" << false;
        QTest::newRow("slash") << "a/b" << false;
        QTest::newRow("dot") << "a.b" << false;
        QTest::newRow("quote") << "a'b" << false;
        QTest::newRow("cyrillic letter") << "ключ" << false;
        // Digits of other scripts pass, while letters have to be ASCII, as the fullwidth letter in
        // the next row shows.
        QTest::newRow("arabic-indic digits") << "٣٤٥" << true;
        QTest::newRow("fullwidth letter") << "ａ" << false;
    }
    void safeKey()
    {
        QFETCH(QString, key);
        QFETCH(bool, safe);
        QCOMPARE(LibItem::safeKey(key), safe);
    }
};

class LibraryModelTest : public QObject {
    Q_OBJECT
private slots:
    void tabs()
    {
        QCOMPARE(LibraryModel::allTabs(),
                 (QList {LibraryModel::Tab::queue, LibraryModel::Tab::playlists, LibraryModel::Tab::search}));
        QCOMPARE(LibraryModel::tabFromRaw("playlists"), LibraryModel::Tab::playlists);
        // Raw names are matched by exact case, and an unknown one gives an empty result, not a
        // default tab.
        QVERIFY(!LibraryModel::tabFromRaw("Queue"));
        QCOMPARE(LibraryModel::rawValue(LibraryModel::Tab::search), QStringLiteral("search"));
    }

    void startsEmptyWithAllTabs()
    {
        LibraryModel model;
        QCOMPARE(model.tab(), LibraryModel::Tab::queue);
        QCOMPARE(model.supported().size(), 3);
        QVERIFY(!model.openPlaylist());
        // The callbacks start as harmless no-ops.
        model.onTab(LibraryModel::Tab::queue);
        model.onPlay(LibraryModel::Tab::search, LibItem {});
        model.onOpenSite();
    }

    void everyWriteIsAnnounced()
    {
        LibraryModel model;
        QSignalSpy spy(&model, &LibraryModel::queryChanged);
        model.setQuery("a");
        model.setQuery("a");
        // Writing the same value again still signals, so a listener can't take queryChanged as
        // proof that the text differs.
        QCOMPARE(spy.count(), 2);
    }
};

WRENFOLD_TEST_MAIN(LibItemTest, LibraryModelTest)
#include "test_libitem.moc"
