/*
 * Tests the time sources model: its static text helpers for offsets and reach, value-based sorting
 * through SortRole in a proxy, tab-separated export with toText, and how setSources updates
 * existing rows. The local source helper fixes stratum and poll, so each test varies only the
 * address, state, offset and reach.
 */
#include "timesourcesmodel.h"

#include <QSortFilterProxyModel>
#include <QtTest>

namespace {

// Stratum 2 and a 64-second poll are fixed here; they appear as "2" and "64 s" in the toText
// expectations.
TimeSource source(const QString& address, TimeSource::State state, double offset, int reach)
{
    TimeSource s;
    s.address = address;
    s.state = state;
    s.stratum = 2;
    s.pollSeconds = 64;
    s.reach = reach;
    s.offsetSeconds = offset;
    return s;
}

} // namespace

class TestTimeSourcesModel : public QObject
{
    Q_OBJECT

private slots:
    void secondsText_data()
    {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<QString>("text");
        // NaN marks an unknown offset and gives empty text rather than a number.
        QTest::newRow("unknown stays empty") << double(NAN) << QString();
        QTest::newRow("seconds") << -1.5 << QStringLiteral("-1.500 s");
        // -0.0021 s is shown as -2.100 ms: the value moves to milliseconds with three decimals,
        // and the minus sign is kept.
        QTest::newRow("milliseconds keep their sign") << -0.0021 << QStringLiteral("-2.100 ms");
        // 0.0000123 s becomes 12.3 µs, with one decimal in the microsecond range.
        QTest::newRow("microseconds") << 0.0000123 << QStringLiteral("12.3 µs");
    }
    void secondsText()
    {
        QFETCH(double, seconds);
        QFETCH(QString, text);
        QCOMPARE(TimeSourcesModel::secondsText(seconds), text);
    }

    void reachShowsTheLastEightPolls()
    {
        // 0377 is octal for 255, so all eight bits are set. A value of 1 sets only the lowest
        // digit, and -1 gives empty text.
        QCOMPARE(TimeSourcesModel::reachText(0377), QStringLiteral("11111111"));
        QCOMPARE(TimeSourcesModel::reachText(1), QStringLiteral("00000001"));
        QCOMPARE(TimeSourcesModel::reachText(-1), QString());
    }

    // Offsets of different units sort by value, not by their text.
    void sortsByValue()
    {
        TimeSourcesModel model;
        // The offsets span seconds, milliseconds and microseconds, and one is unknown, so that
        // sorting by text would give a different order.
        model.setSources({source("a", TimeSource::State::Candidate, 0.5, 0377),
                          source("b", TimeSource::State::Selected, -0.002, 0377),
                          source("c", TimeSource::State::Unreachable, NAN, 0),
                          source("d", TimeSource::State::Candidate, 0.00001, 0377)});
        QSortFilterProxyModel sorted;
        sorted.setSourceModel(&model);
        sorted.setSortRole(TimeSourcesModel::SortRole);
        // With ascending order the NaN offset of c comes first, followed by -0.002, 0.00001 and
        // 0.5 by numeric value.
        sorted.sort(TimeSourcesModel::Offset, Qt::AscendingOrder);
        QStringList order;
        for (int row = 0; row < sorted.rowCount(); ++row)
            order << sorted.index(row, TimeSourcesModel::Address).data().toString();
        QCOMPARE(order, QStringList({"c", "b", "d", "a"}));
        // Sorting by state puts the Selected source first, ahead of the Candidate and Unreachable
        // ones.
        sorted.sort(TimeSourcesModel::State, Qt::AscendingOrder);
        QCOMPARE(sorted.index(0, TimeSourcesModel::State).data().toString(),
                 QStringLiteral("selected"));
    }

    void copiesAsTabSeparatedText()
    {
        TimeSourcesModel model;
        TimeSource clock = source("PPS0", TimeSource::State::Selected, 0.00000021, 0377);
        clock.refclock = true;
        // Octal 017 is 15, shown as 00001111. 0.0015 s is shown as 1.500 ms, and 0.00000021 s as
        // 0.2 µs. Name, Delay and Jitter stay empty because the helper never sets them.
        model.setSources({source("192.0.2.1", TimeSource::State::Candidate, 0.0015, 017), clock});
        // The heading lists nine tab-separated columns, and every row below it carries the same
        // nine fields.
        const QString heading = "Address\tName\tState\tStratum\tPoll\tReach\tOffset\tDelay\tJitter";
        QCOMPARE(model.toText(), heading +
                                     "\n192.0.2.1\t\tcandidate\t2\t64 s\t00001111\t1.500 ms\t\t\n"
                                     "PPS0 (reference clock)\t\tselected\t2\t64 s\t11111111\t0.2 "
                                     "µs\t\t\n");
        // Only the chosen rows, heading kept.
        QCOMPARE(model.toText({model.index(1, 3)}),
                 heading + "\nPPS0 (reference clock)\t\tselected\t2\t64 s\t11111111\t0.2 µs\t\t\n");
    }

    // New values for the same sources keep the view's selection.
    void refreshKeepsRows()
    {
        TimeSourcesModel model;
        model.setSources({source("a", TimeSource::State::Candidate, 0.5, 0377)});
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        // The same address with a new state and offset is reported as a single dataChanged,
        // without a reset.
        model.setSources({source("a", TimeSource::State::Selected, 0.4, 0377)});
        QCOMPARE(reset.count(), 0);
        QCOMPARE(changed.count(), 1);
        // A different address replaces the row set, which takes a full model reset.
        model.setSources({source("b", TimeSource::State::Selected, 0.4, 0377)});
        QCOMPARE(reset.count(), 1);
    }
};

QTEST_GUILESS_MAIN(TestTimeSourcesModel)
#include "tst_timesourcesmodel.moc"
