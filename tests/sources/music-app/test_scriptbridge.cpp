/*
 * Tests how script text is quoted, how tab-separated lines are split, and how ScriptBridge caches
 * compiled scripts and reports failures. The cache and run tests create a FakeMusicApp before the
 * bridge, then read its record of compiled and executed texts to tell a cache hit from a new
 * compile. numbered() supplies distinct texts that fill the cache one entry at a time. The last
 * test creates no fake, so the bridge has no host to talk to.
 */
#include "test_musicapp.h"

#include "expectedscripts.h"
#include "fakemusicapp.h"
#include "sources/music-app/scriptbridge.h"

void TestScriptBridge::quoting_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("quoted");
    QTest::newRow("empty") << QString() << QStringLiteral("\"\"");
    QTest::newRow("plain") << QStringLiteral("abba") << QStringLiteral("\"abba\"");
    // Five characters become nine: one backslash each for the quote and the backslash, plus the
    // two enclosing quotes.
    QTest::newRow("quote and backslash grow by four")
        << QStringLiteral("a\"b\\c") << QStringLiteral("\"a\\\"b\\\\c\"");
    QTest::newRow("trailing backslash") << QStringLiteral("end\\") << QStringLiteral("\"end\\\\\"");
    // Input that already looks escaped gets no special treatment: its backslash is doubled and its
    // quote gets a backslash of its own.
    QTest::newRow("escaped quote stays escaped")
        << QStringLiteral("\\\"") << QStringLiteral("\"\\\\\\\"\"");
    QTest::newRow("line breaks, tabs, Cyrillic pass through")
        << QStringLiteral("Кино\n\tгруппа\r") << QStringLiteral("\"Кино\n\tгруппа\r\"");
}

void TestScriptBridge::quoting()
{
    QFETCH(QString, text);
    QFETCH(QString, quoted);
    QCOMPARE(appleScriptString(text), quoted);
    // Read back as the scripting language reads it, the literal ends exactly at its end.
    const auto literal = readLiteral(quoted, 0);
    QVERIFY(literal);
    QCOMPARE(literal->first, text);
    QCOMPARE(literal->second, quoted.size());
}

void TestScriptBridge::quoteAndBackslashAddFour()
{
    const QString text = QStringLiteral("say \"hi\\");
    // One quote and one backslash add a character each and the enclosing quotes add two, so 8
    // becomes 12.
    QCOMPARE(appleScriptString(text).size(), text.size() + 4);
}

void TestScriptBridge::fields_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("fields");
    // An empty line is one empty field, not zero fields: n tabs give n + 1 fields.
    QTest::newRow("empty line") << QString() << QStringList{QString()};
    QTest::newRow("no tab") << QStringLiteral("a") << QStringList{"a"};
    QTest::newRow("two tabs in a row") << QStringLiteral("a\t\tb") << QStringList{"a", "", "b"};
    QTest::newRow("ending in a tab") << QStringLiteral("a\tb\t") << QStringList{"a", "b", ""};
    QTest::newRow("blanks kept") << QStringLiteral(" a \t b") << QStringList{" a ", " b"};
}

void TestScriptBridge::fields()
{
    QFETCH(QString, line);
    QFETCH(QStringList, fields);
    QCOMPARE(tabFields(line), fields);
}

namespace {

QString numbered(int i)
{
    return Expected::tell(QStringLiteral("set sound volume to ") + QString::number(i));
}

} // namespace

void TestScriptBridge::cacheEmptiesBeforeTheSixtySecondEntry()
{
    FakeMusicApp app;
    ScriptBridge bridge;
    for (int i = 0; i < 60; ++i)
        QVERIFY(bridge.compile(numbered(i)));
    QCOMPARE(bridge.cacheSize(), 60);

    // Sixty entries are not yet enough to trigger emptying, so this one is simply added.
    QVERIFY(bridge.compile(numbered(60)));
    QCOMPARE(bridge.cacheSize(), 61);

    // At 61 a cached text is still handed out without compiling.
    const int compiles = int(app.compiled.size());
    QVERIFY(bridge.compile(numbered(3)));
    QCOMPARE(int(app.compiled.size()), compiles);
    QCOMPARE(bridge.cacheSize(), 61);

    // A new text that finds 61 entries empties the cache before it is stored, which leaves just
    // itself.
    QVERIFY(bridge.compile(numbered(61)));
    QCOMPARE(bridge.cacheSize(), 1);
    QVERIFY(bridge.isCached(numbered(61)));
    QVERIFY(!bridge.isCached(numbered(3)));
}

void TestScriptBridge::cachedTextCompilesOnce()
{
    FakeMusicApp app;
    ScriptBridge bridge;
    const auto first = bridge.compile(Expected::stateQuery);
    const auto second = bridge.compile(Expected::stateQuery);
    QCOMPARE(first, second);
    QCOMPARE(app.countCompiled(Expected::stateQuery), 1);
}

void TestScriptBridge::failedCompileIsNotStored()
{
    FakeMusicApp app;
    ScriptBridge bridge;
    const QString broken = Expected::tell(QStringLiteral("frobnicate"));
    app.uncompilable << broken;
    QVERIFY(!bridge.compile(broken));
    QVERIFY(!bridge.exec(broken));
    QCOMPARE(bridge.cacheSize(), 0);
    // compile() and exec() each reached the compiler, because a failure leaves nothing to reuse.
    QCOMPARE(app.countCompiled(broken), 2);
    QVERIFY(app.executed.isEmpty());

    // Even a failed compile empties a full cache first.
    for (int i = 0; i < 61; ++i)
        bridge.compile(numbered(i));
    QVERIFY(!bridge.compile(broken));
    QCOMPARE(bridge.cacheSize(), 0);
}

void TestScriptBridge::runErrorDropsTheResult()
{
    FakeMusicApp app;
    ScriptBridge bridge;
    const QString pause = Expected::tell(QStringLiteral("pause"));
    QVERIFY(bridge.exec(pause));
    // The same text ran well just above, so the failure that follows comes from running it, not
    // from compiling it.
    app.errorWithResult << pause;
    QVERIFY(!bridge.exec(pause));
    QVERIFY(!bridge.text(pause));
}

void TestScriptBridge::replyWithoutTextIsNoText()
{
    FakeMusicApp app;
    app.current = FakeMusicApp::Song{"a", "b", "c", "ABCDEF0123456789", 10};
    app.artwork = QByteArrayLiteral("bytes");
    ScriptBridge bridge;
    const QString art = Expected::tell(QStringLiteral("get raw data of artwork 1 of current track"));
    // exec() and text() differ here: there is a reply, but it cannot be read as text.
    QVERIFY(bridge.exec(art));
    QVERIFY(!bridge.text(art));
}

void TestScriptBridge::absentHostCompilesNothing()
{
    ScriptBridge bridge;
    QVERIFY(!bridge.compile(Expected::stateQuery));
    QVERIFY(!bridge.exec(Expected::stateQuery));
    QCOMPARE(bridge.cacheSize(), 0);
}
