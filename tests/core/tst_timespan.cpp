/*
 * Drives TimeSpan::wholeSeconds with one table of spans. Text that adds up to a whole number of
 * seconds must parse and report that number. Anything else, from a fraction of a second to an
 * unknown unit or an overflow, must be refused.
 */
#include "timespan.h"

#include <QTest>

class TestTimeSpan : public QObject
{
    Q_OBJECT

private slots:
    void wholeSeconds_data();
    void wholeSeconds();
};

void TestTimeSpan::wholeSeconds_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("whole");
    QTest::addColumn<qlonglong>("seconds");

    QTest::newRow("bare number counts in seconds") << "2048" << true << 2048LL;
    QTest::newRow("zero") << "0" << true << 0LL;
    QTest::newRow("seconds unit") << "2048s" << true << 2048LL;
    QTest::newRow("minutes") << "5min" << true << 300LL;
    QTest::newRow("m is minutes, M months") << "1m" << true << 60LL;
    // A month counts as 2629800 s, that is 30.4375 days of 86400 s, and a year as 31557600 s, or
    // 365.25 days.
    QTest::newRow("month") << "1M" << true << 2629800LL;
    QTest::newRow("year") << "1y" << true << 31557600LL;
    // Parts add up: 1h is 3600 s, plus 30 s gives 3630.
    QTest::newRow("parts added") << "1h 30s" << true << 3630LL;
    QTest::newRow("parts without blank") << "1h30s" << true << 3630LL;
    QTest::newRow("blank before unit") << "5 min" << true << 300LL;
    QTest::newRow("fraction to whole seconds") << "1.5min" << true << 90LL;
    // Parts are summed before wholeness is judged: 1500 ms + 500 ms = 2000 ms = 2 s, while 500 ms
    // alone is refused further down.
    QTest::newRow("milliseconds adding to seconds") << "1500ms 500ms" << true << 2LL;
    // Two weeks are 1209600 s; one more day of 86400 s gives 1296000.
    QTest::newRow("long unit names") << "2 weeks 1 day" << true << 1296000LL;
    QTest::newRow("micro sign") << QString::fromUtf8("1000000\xc2\xb5s") << true << 1LL;
    QTest::newRow("outer blanks") << "  32 " << true << 32LL;

    QTest::newRow("part of a second") << "1.5s" << false << 0LL;
    QTest::newRow("milliseconds") << "500ms" << false << 0LL;
    QTest::newRow("infinity") << "infinity" << false << 0LL;
    QTest::newRow("empty") << "" << false << 0LL;
    QTest::newRow("negative") << "-5" << false << 0LL;
    QTest::newRow("unknown unit") << "5 fortnights" << false << 0LL;
    QTest::newRow("unit without number") << "min" << false << 0LL;
    QTest::newRow("lone dot") << "." << false << 0LL;
    QTest::newRow("letters case-sensitive") << "5MIN" << false << 0LL;
    QTest::newRow("overflow refused, not wrapped") << "99999999999999999999999y" << false << 0LL;
    QTest::newRow("large unit overflow refused") << "9999999999y" << false << 0LL;
}

void TestTimeSpan::wholeSeconds()
{
    QFETCH(QString, text);
    QFETCH(bool, whole);
    QFETCH(qlonglong, seconds);
    // Seeded with -1 so that the else branch can tell that a refused text leaves the output
    // untouched.
    qint64 got = -1;
    QCOMPARE(TimeSpan::wholeSeconds(text, &got), whole);
    if (whole)
        QCOMPARE(qlonglong(got), seconds);
    else
        QCOMPARE(got, qint64(-1));
}

QTEST_MAIN(TestTimeSpan)
#include "tst_timespan.moc"
