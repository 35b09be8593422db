/*
 * Table-driven checks of three functions: the choice of Russian from an environment value and a
 * list of preferred languages, the text for a time in seconds, and a hash into the unit range. Qt
 * Test runs a slot ending in _data first, then the slot of the same name once per row. QFETCH
 * finds columns by name, so names and types must agree in both.
 */
#include "shared/lang.h"
#include "shared/timeformat.h"
#include "shared/noise.h"
#include "testmain.h"

#include <cmath>
#include <limits>

class HelpersTest : public QObject {
    Q_OBJECT
private slots:
    void language_data()
    {
        QTest::addColumn<QVariant>("env");
        QTest::addColumn<QStringList>("preferred");
        QTest::addColumn<bool>("russian");
        QTest::newRow("env en beats russian system") << QVariant("en") << QStringList {"ru-RU"} << false;
        QTest::newRow("env empty is english") << QVariant("") << QStringList {"ru"} << false;
        QTest::newRow("env ru_RU") << QVariant("ru_RU") << QStringList {"en"} << true;
        QTest::newRow("env prefix is case-sensitive") << QVariant("RU") << QStringList {"ru"} << false;
        QTest::newRow("first preferred russian") << QVariant() << QStringList {"ru-RU", "en"} << true;
        QTest::newRow("first preferred english") << QVariant() << QStringList {"en", "ru"} << false;
        QTest::newRow("no preferred languages") << QVariant() << QStringList {} << false;
    }
    void language()
    {
        QFETCH(QVariant, env);
        QFETCH(QStringList, preferred);
        QFETCH(bool, russian);
        // An invalid QVariant stands for an absent value and becomes nullopt, while an empty
        // string stays a value. So "" with "ru" expects false, though an absent value with "ru-RU"
        // first expects true.
        const std::optional<QString> value = env.isValid() ? std::optional(env.toString()) : std::nullopt;
        QCOMPARE(Lang::russianFor(value, preferred), russian);
    }

    void formatTime_data()
    {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<QString>("text");
        const double inf = std::numeric_limits<double>::infinity();
        QTest::newRow("zero") << 0.0 << "0:00";
        QTest::newRow("negative zero") << -0.0 << "0:00";
        // Fractions are cut, not rounded: 59.9 must not become 1:00.
        QTest::newRow("59.9") << 59.9 << "0:59";
        QTest::newRow("61") << 61.0 << "1:01";
        QTest::newRow("3599") << 3599.0 << "59:59";
        QTest::newRow("3600") << 3600.0 << "1:00:00";
        QTest::newRow("3661.5") << 3661.5 << "1:01:01";
        QTest::newRow("36000") << 36000.0 << "10:00:00";
        QTest::newRow("negative") << -1.0 << "0:00";
        QTest::newRow("nan") << std::nan("") << "0:00";
        QTest::newRow("infinity") << inf << "0:00";
        // 1e19 is past the largest signed 64-bit integer, about 9.22e18.
        QTest::newRow("beyond whole seconds") << 1e19 << "0:00";
    }
    void formatTime()
    {
        QFETCH(double, seconds);
        QFETCH(QString, text);
        // The leading :: is needed, as the plain name would find this slot, which takes no
        // arguments.
        QCOMPARE(::formatTime(seconds), text);
    }

    void noiseHash_data()
    {
        QTest::addColumn<long long>("input");
        QTest::addColumn<double>("value");
        QTest::newRow("0") << 0LL << 0.1829;
        QTest::newRow("1") << 1LL << 0.7401;
        QTest::newRow("-1") << -1LL << 0.2568;
    }
    void noiseHash()
    {
        QFETCH(long long, input);
        QFETCH(double, value);
        // The table holds four decimals, so half a unit of the last one is allowed.
        QVERIFY2(std::abs(hash01(input) - value) < 5e-5, qPrintable(QString::number(hash01(input))));
        QCOMPARE(hash01(input), hash01(input));
    }

    void noiseHashStaysInUnitRange()
    {
        for (long long i = -100000; i <= 100000; i += 7) {
            const double h = hash01(i);
            QVERIFY(h >= 0 && h < 1);
        }
    }
};

WRENFOLD_TEST_MAIN(HelpersTest)
#include "test_helpers.moc"
