/*
 * Checks how page texts, lists and script replies become single lines of bounded length. Two
 * limits are in play: textLimit for page texts, list items and errors, and reportLimit for a text
 * a script returned. The expected values are built from those constants, so changing a limit does
 * not break the tests by itself.
 */
#include "devmodes/probeprint.h"
#include "sources/web/asynccalls.h"
#include "tests.h"

#include <QtTest>

// Lets a reply be stored in a column of the test table.
Q_DECLARE_METATYPE(AsyncOutcome)

namespace {
const QString longText = QString(3000000, QLatin1Char('x'));
// The ellipsis comes on top of the limit, so a cut text is textLimit + 1 characters long.
const QString cutText = QString(ProbePrint::textLimit, QLatin1Char('x')) + QStringLiteral("…");
} // namespace

// Page texts stay on one line and within a few hundred characters.
void ProbePrintTest::text_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("printed");
    QTest::newRow("plain") << QStringLiteral("Probe Song") << QStringLiteral("Probe Song");
    // Each line feed or carriage return turns into a backslash and a letter, so "\r\n" is printed
    // as four characters.
    QTest::newRow("line breaks") << QStringLiteral("context broken\nsecond line\r\nthird\r")
                                 << QStringLiteral("context broken\\nsecond line\\r\\nthird\\r");
    // A text of exactly textLimit characters is left whole and gets no ellipsis.
    QTest::newRow("at the limit") << QString(ProbePrint::textLimit, QLatin1Char('x'))
                                  << QString(ProbePrint::textLimit, QLatin1Char('x'));
    QTest::newRow("very long") << longText << cutText;
    // Never half a character.
    QTest::newRow("pair across the cut") << QString(ProbePrint::textLimit - 1, QLatin1Char('x')) + QStringLiteral("😀 tail")
                                         << QString(ProbePrint::textLimit - 1, QLatin1Char('x')) + QStringLiteral("…");
    // Cut first, so an escape is never cut in two.
    QTest::newRow("break at the cut") << QString(ProbePrint::textLimit - 1, QLatin1Char('x')) + QStringLiteral("\nmore")
                                      << QString(ProbePrint::textLimit - 1, QLatin1Char('x')) + QStringLiteral("\\n…");
}

void ProbePrintTest::text()
{
    QFETCH(QString, page);
    QFETCH(QString, printed);
    QCOMPARE(ProbePrint::text(page), printed);
}

void ProbePrintTest::list()
{
    // In a list, quotes and backslashes are escaped as well as line breaks, since each item stands
    // in quotes. Items are cut one by one: the long second item leaves the first whole.
    QCOMPARE(ProbePrint::list({QStringLiteral("a \"b\" \\ c\r\nd"), longText}),
             QStringLiteral("[\"a \\\"b\\\" \\\\ c\\r\\nd\", \"") + cutText + QStringLiteral("\"]"));
}

void ProbePrintTest::outcome_data()
{
    QTest::addColumn<AsyncOutcome>("reply");
    QTest::addColumn<QString>("printed");
    // The message has a closing bracket of its own, so the printed line ends in two.
    QTest::newRow("error with a line break") << AsyncOutcome{std::nullopt, QStringLiteral("context broken\nsecond line)")}
                                             << QStringLiteral("failure(context broken\\nsecond line))");
    QTest::newRow("very long error") << AsyncOutcome{std::nullopt, longText}
                                     << QStringLiteral("failure(") + cutText + QLatin1Char(')');
    // What the page threw had no text of its own (null, undefined, a null message), or the call never ran.
    QTest::newRow("no text") << AsyncOutcome{} << QStringLiteral("failure(сценарий не выполнился)");
    // A returned text is printed without quotes around it; only its line breaks are escaped.
    QTest::newRow("text with a line break") << AsyncOutcome{QVariant(QStringLiteral("a\r\nb")), {}}
                                            << QStringLiteral("success(a\\r\\nb)");
    // The reports of the probe's own scripts are longer than a page text, yet bounded too.
    const QString report = QStringLiteral("{\"text\":\"") + QString(700, QLatin1Char('t')) + QStringLiteral("\"}");
    // The report has 9 + 700 + 2 = 711 characters and must pass uncut with its quotes as they are,
    // so that the printed JSON can still be parsed.
    QTest::newRow("report") << AsyncOutcome{QVariant(report), {}} << QStringLiteral("success(") + report + QLatin1Char(')');
    QTest::newRow("very long value") << AsyncOutcome{QVariant(longText), {}}
                                     << QStringLiteral("success(") + QString(ProbePrint::reportLimit, QLatin1Char('x'))
                                            + QStringLiteral("…)");
    // A list value is printed as compact JSON: the number has no quotes and no blank follows the
    // comma, unlike the output of ProbePrint::list.
    QTest::newRow("list") << AsyncOutcome{QVariant(QVariantList{QStringLiteral("a\nb"), 2}), {}}
                          << QStringLiteral("success([\"a\\nb\",2])");
}

void ProbePrintTest::outcome()
{
    QFETCH(AsyncOutcome, reply);
    QFETCH(QString, printed);
    QCOMPARE(ProbePrint::outcome(reply), printed);
}
