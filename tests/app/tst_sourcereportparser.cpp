/*
 * Checks how SourceReportParser turns time-service tool output into SourcesReport rows, summary
 * and problem text. The inputs are chrony CSV, ntpq and ntpctl tables, and a timesyncd state
 * record. It also checks how ClockCollector reads timedatectl status. Each data-driven test
 * flattens every TimeSource through the local describe helper into a pipe-separated string, so one
 * QStringList comparison covers all fields. Unreadable rows are expected to be dropped and to
 * leave text in problem. Empty or header-only input gives neither rows nor a problem.
 */
#include "clockcollector.h"
#include "sourcereportparser.h"

#include <QtTest>

// Lets the timesyncd state struct be stored in a QTest data column.
Q_DECLARE_METATYPE(SourceReportParser::TimesyncdState)

namespace {

// One expected row, written compactly: address|name|state|stratum|poll|reach|
// offset µs|delay µs|jitter µs, with "-" for unknown values.
QString describe(const TimeSource& s)
{
    // Seconds become whole microseconds, with NaN meaning unknown: -0.000012345 s gives "-12".
    const auto number = [](double seconds) {
        return std::isnan(seconds) ? QStringLiteral("-") : QString::number(qRound64(seconds * 1e6));
    };
    // Negative integers mark an unknown value.
    const auto count = [](int value) {
        return value < 0 ? QStringLiteral("-") : QString::number(value);
    };
    // Indexed by the numeric value of the state enum, so this order has to follow the enum's
    // declaration order.
    static const char* const states[] = {"selected",    "candidate", "outlier", "falseticker",
                                         "unreachable", "unusable",  "unknown"};
    // Refclocks get a marker after the address, so refclock rows are told apart from network
    // peers.
    return QStringList{s.address + (s.refclock ? QStringLiteral(" (refclock)") : QString()),
                       s.name,
                       QString::fromLatin1(states[static_cast<int>(s.state)]),
                       count(s.stratum),
                       count(s.pollSeconds),
                       count(s.reach),
                       number(s.offsetSeconds),
                       number(s.delaySeconds),
                       number(s.jitterSeconds)}
        .join(QLatin1Char('|'));
}

QStringList describe(const SourcesReport& report)
{
    QStringList rows;
    for (const TimeSource& source : report.sources)
        rows << describe(source);
    return rows;
}

} // namespace

class TestSourceReportParser : public QObject
{
    Q_OBJECT

private slots:
    void chrony_data();
    void chrony();
    void chronyTracking();
    void ntpq_data();
    void ntpq();
    void ntpctl_data();
    void ntpctl();
    void timesyncd_data();
    void timesyncd();
    void timedatectl_data();
    void timedatectl();
};

void TestSourceReportParser::chrony_data()
{
    QTest::addColumn<QByteArray>("sources");
    QTest::addColumn<QByteArray>("sourcestats");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<bool>("problem");

    QTest::newRow("no sources") << QByteArray() << QByteArray() << QStringList() << false;
    QTest::newRow("selected, outlier, unreachable, IPv6, refclock")
        << QByteArray("^,*,192.0.2.10,2,6,377,34,-0.000012345,-0.000013000,0.000456789\n"
                      "^,-,2001:db8::123,3,10,17,512,0.001500000,0.001500000,0.020000000\n"
                      "^,?,198.51.100.7,0,6,0,4294967295,0.000000000,0.000000000,0.000000000\n"
                      "#,*,PPS0,0,4,377,14,0.000000250,0.000000250,0.000000100\n"
                      "=,~,203.0.113.5,4,-2,1,3,0.5,0.5,0.1\n")
        << QByteArray("192.0.2.10,12,7,720,-0.012,0.045,-0.000003000,0.000021000\n"
                      "2001:db8::123,5,3,4096,0.1,2.0,0.001200000,0.000900000\n"
                      "PPS0,30,14,480,0.000,0.001,0.000000010,0.000000090\n")
        << QStringList{"192.0.2.10||selected|2|64|255|-12|-|21",
                       "2001:db8::123||outlier|3|1024|15|1500|-|900",
                       "198.51.100.7||unreachable|0|64|0|-|-|-",
                       "PPS0 (refclock)||selected|0|16|255|0|-|0",
                       "203.0.113.5||unusable|4|0|1|500000|-|-"}
        << false;
    // The human-readable report is not the comma-separated one.
    QTest::newRow("not CSV: every line refused")
        << QByteArray("MS Name/IP address         Stratum Poll Reach LastRx Last sample\n"
                      "^* 192.0.2.10                    2   6   377    34    -12us[  -13us] +/-  "
                      "457us\n")
        << QByteArray() << QStringList() << true;
    // An unknown state character drops only its own row and sets problem, while the valid row
    // after it is still parsed.
    QTest::newRow("bad state letter skips that row only")
        << QByteArray("^,!,192.0.2.1,2,6,377,1,0.0,0.0,0.0\n"
                      "^,+,192.0.2.2,2,6,377,1,0.001,0.001,0.0\n")
        << QByteArray() << QStringList{"192.0.2.2||candidate|2|64|255|1000|-|-"} << true;
}

void TestSourceReportParser::chrony()
{
    QFETCH(QByteArray, sources);
    QFETCH(QByteArray, sourcestats);
    QFETCH(QStringList, rows);
    QFETCH(bool, problem);
    const SourcesReport report = SourceReportParser::chrony(sources, sourcestats);
    QCOMPARE(describe(report), rows);
    QCOMPARE(!report.problem.isEmpty(), problem);
}

void TestSourceReportParser::chronyTracking()
{
    SourcesReport report;
    // One tracking line in CSV form. The summary is expected to carry the reference address,
    // stratum, leap status and the offset in microseconds to one decimal: -0.000012873 s shows as
    // -12.9 µs.
    SourceReportParser::addChronyTracking(
        report, "C000020A,192.0.2.10,3,1765580000.123456789,-0.000012873,-0.000004312,"
                "0.000021544,-11.284,-0.001,0.034,0.021347218,0.000712831,1031.2,Normal\n");
    QVERIFY(report.problem.isEmpty());
    QVERIFY2(report.summary.contains(QLatin1String("192.0.2.10")), qPrintable(report.summary));
    QVERIFY(report.summary.contains(QLatin1String("stratum 3")));
    QVERIFY(report.summary.contains(QLatin1String("Normal")));
    QVERIFY(report.summary.contains(QStringLiteral("-12.9 µs")));

    SourcesReport broken;
    // A daemon error line is not CSV, so it is copied into problem and no summary is written.
    SourceReportParser::addChronyTracking(broken, "506 Cannot talk to daemon\n");
    QVERIFY(broken.summary.isEmpty());
    QVERIFY(broken.problem.contains(QLatin1String("506 Cannot talk to daemon")));
}

void TestSourceReportParser::ntpq_data()
{
    QTest::addColumn<QByteArray>("peers");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<bool>("problem");

    const QByteArray header =
        "     remote           refid      st t when poll reach   delay   offset  jitter\n"
        "==============================================================================\n";
    QTest::newRow("header only") << header << QStringList() << false;
    // ntpq's own "no associations" line is an empty result, not a problem.
    QTest::newRow("no associations")
        << QByteArray("No association ID's returned\n") << QStringList() << false;
    // Times are in milliseconds: -0.123 ms gives -123 µs and 1.234 ms gives 1234 µs. Reach is
    // octal, so 177 gives 127 and 376 gives 254. The "12m" in the when column must not break the
    // row. Tally characters map to states: '*' and 'o' selected, '+' candidate, '-' outlier, 'x'
    // falseticker. A pool entry (type p) keeps its name with no address and an unknown state. The
    // 127.127 local clock is flagged as a refclock.
    QTest::newRow("pool, selected, candidate, unreachable, refclock")
        << header +
               " 0.debian.pool.n .POOL.          16 p    -   64    0    0.000    0.000   0.000\n"
               "*192.0.2.10      .GPS.            1 u   34   64  377    1.234   -0.123   0.045\n"
               "+192.0.2.11      192.0.2.1        2 u  12m 1024  377    2.345    0.456   0.067\n"
               "-192.0.2.12      192.0.2.1        2 u   12   64  177   30.000   12.000   4.000\n"
               " 198.51.100.7    .INIT.          16 u    -   64    0    0.000    0.000   0.000\n"
               "x203.0.113.9     192.0.2.1        3 u   40   64  376    5.000  900.000   1.000\n"
               "o127.127.22.0    .PPS.            0 l    5   16  377    0.000    0.002   0.001\n"
        << QStringList{"|0.debian.pool.n|unknown|16|64|0|-|-|-",
                       "192.0.2.10||selected|1|64|255|-123|1234|45",
                       "192.0.2.11||candidate|2|1024|255|456|2345|67",
                       "192.0.2.12||outlier|2|64|127|12000|30000|4000",
                       "198.51.100.7||unreachable|16|64|0|-|-|-",
                       "203.0.113.9||falseticker|3|64|254|900000|5000|1000",
                       "127.127.22.0 (refclock)||selected|0|16|255|2|0|1"}
        << false;
    // An address too long for the remote column ends its line, and its measurements are read from
    // the following line.
    QTest::newRow("long IPv6 address on a line of its own")
        << header + "*2001:db8:4:5:6:7:8:9\n"
                    "                 .GPS.            1 u   34   64  377    1.000    0.500   "
                    "0.010\n"
        << QStringList{"2001:db8:4:5:6:7:8:9||selected|1|64|255|500|1000|10"} << false;
    // Text that is not the table leaves no rows and sets problem.
    QTest::newRow("error text instead of the table")
        << QByteArray("ntpq: read: Connection refused\n") << QStringList() << true;
}

void TestSourceReportParser::ntpq()
{
    QFETCH(QByteArray, peers);
    QFETCH(QStringList, rows);
    QFETCH(bool, problem);
    const SourcesReport report = SourceReportParser::ntpqPeers(peers);
    QCOMPARE(describe(report), rows);
    QCOMPARE(!report.problem.isEmpty(), problem);
}

void TestSourceReportParser::ntpctl_data()
{
    QTest::addColumn<QByteArray>("peers");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<bool>("problem");

    QTest::newRow("no peers") << QByteArray() << QStringList() << false;
    // Each peer is a description line followed by a measurement line, in the form "address name"
    // or "address from pool name". '*' means selected and no mark means candidate. A "peer not
    // valid" line gives unreachable, with stratum and measurements unknown but poll kept. Sensors
    // under the second header become refclock candidates with only an offset, e.g. 0.010 ms gives
    // 10 µs. ntpctl reports no reach, so it is "-" everywhere.
    QTest::newRow("pool peers, named server, invalid peer, sensor")
        << QByteArray("peer\n"
                      "   wt tl st  next  poll          offset       delay      jitter\n"
                      "192.0.2.10 from pool pool.ntp.org\n"
                      " *  1 10  2   12s   32s        -0.123ms     1.234ms     0.045ms\n"
                      "2001:db8::1 ntp.example.org\n"
                      "    1 10  3   18s   30s         0.456ms     2.345ms     0.067ms\n"
                      "198.51.100.7 time.example.net\n"
                      "    1  2  -  300s  300s             ---- peer not valid ----\n"
                      "sensor\n"
                      "   wt gd st  next  poll          offset  correction\n"
                      "nmea0  GPS\n"
                      "    1  1  0    5s   15s         0.010ms     0.000ms\n")
        << QStringList{"192.0.2.10|pool.ntp.org|selected|2|32|-|-123|1234|45",
                       "2001:db8::1|ntp.example.org|candidate|3|30|-|456|2345|67",
                       "198.51.100.7|time.example.net|unreachable|-|300|-|-|-|-",
                       "nmea0 (refclock)|GPS|candidate|0|15|-|10|-|-"}
        << false;
    // A measurement line with no description before it cannot be attributed, so it yields no row
    // and sets problem.
    QTest::newRow("measurements without a description line")
        << QByteArray(" *  1 10  2   12s   32s        -0.123ms     1.234ms     0.045ms\n")
        << QStringList() << true;
}

void TestSourceReportParser::ntpctl()
{
    QFETCH(QByteArray, peers);
    QFETCH(QStringList, rows);
    QFETCH(bool, problem);
    // The status output becomes the summary with its trailing newline removed; the next check
    // compares it verbatim.
    const SourcesReport report =
        SourceReportParser::ntpctl(peers, "4/4 peers valid, clock synced, stratum 3\n");
    QCOMPARE(describe(report), rows);
    QCOMPARE(!report.problem.isEmpty(), problem);
    QCOMPARE(report.summary, QStringLiteral("4/4 peers valid, clock synced, stratum 3"));
}

void TestSourceReportParser::timesyncd_data()
{
    using State = SourceReportParser::TimesyncdState;
    QTest::addColumn<State>("state");
    QTest::addColumn<QStringList>("rows");

    // A default state with no server still gives a non-empty summary (checked below) but no rows.
    QTest::newRow("no server in use") << State() << QStringList();

    State waiting;
    waiting.serverName = QStringLiteral("my time server");
    // Four raw address bytes are expected to print as a dotted IPv4 address and sixteen as IPv6.
    // The poll interval in microseconds shows as whole seconds, e.g. 32000000 gives 32.
    waiting.serverAddress = QByteArray::fromHex("c000020a");
    waiting.pollIntervalUsec = 32000000;
    QTest::newRow("name with spaces, no answer yet")
        << waiting << QStringList{"192.0.2.10|my time server|unknown|-|32|-|-|-|-"};

    State answered = waiting;
    answered.serverName = QStringLiteral("ntp.example.org");
    answered.serverAddress = QByteArray::fromHex("20010db8000000000000000000000123");
    answered.pollIntervalUsec = 2048000000;
    // With a message received the source is selected, and the summary gains stratum and reference
    // id.
    answered.hasMessage = true;
    answered.stratum = 2;
    // Sent at 1000 µs, received at 1600, answered at 1700, back at 2100:
    // offset ((600) + (-400)) / 2 = 100 µs, delay 1100 - 100 = 1000 µs.
    answered.originUsec = 1000;
    answered.receiveUsec = 1600;
    answered.transmitUsec = 1700;
    answered.destinationUsec = 2100;
    answered.jitterUsec = 35;
    answered.referenceId = QByteArray::fromHex("c0000201");
    QTest::newRow("IPv6 server that answered")
        << answered << QStringList{"2001:db8::123|ntp.example.org|selected|2|2048|-|100|1000|35"};

    State alarm = answered;
    // Leap value 3 turns the source into unusable. Offset becomes ((500 - 1000) + (600 - 2100)) /
    // 2 = -1000 µs, and delay stays (2100 - 1000) - (600 - 500) = 1000 µs.
    alarm.leap = 3;
    // Server clock behind ours: negative offset without unsigned wrap-around.
    alarm.receiveUsec = 500;
    alarm.transmitUsec = 600;
    QTest::newRow("unsynchronised server, negative offset")
        << alarm << QStringList{"2001:db8::123|ntp.example.org|unusable|2|2048|-|-1000|1000|35"};
}

void TestSourceReportParser::timesyncd()
{
    QFETCH(SourceReportParser::TimesyncdState, state);
    QFETCH(QStringList, rows);
    const SourcesReport report = SourceReportParser::timesyncd(state);
    QCOMPARE(describe(report), rows);
    QVERIFY(!report.summary.isEmpty());
    if (state.hasMessage)
        QVERIFY2(report.summary.contains("stratum 2, reference 192.0.2.1"),
                 qPrintable(report.summary));
    QVERIFY(report.problem.isEmpty());
}

void TestSourceReportParser::timedatectl_data()
{
    QTest::addColumn<QByteArray>("status");
    QTest::addColumn<int>("sync");
    // Enum values go through int so they fit a plain int data column.
    const int yes = int(ClockStatus::Sync::Synchronised);
    const int no = int(ClockStatus::Sync::NotSynchronised);
    const int unknown = int(ClockStatus::Sync::Unknown);
    // Two wordings of the status are accepted, "System clock synchronized" and "NTP synchronized";
    // output with neither line gives Unknown.
    QTest::newRow("newer wording, synchronised")
        << QByteArray("System clock synchronized: yes\n              NTP service: active\n") << yes;
    QTest::newRow("newer wording, not synchronised")
        << QByteArray("System clock synchronized: no\n") << no;
    QTest::newRow("older wording, synchronised")
        << QByteArray("Network time on: yes\nNTP synchronized: yes\n") << yes;
    QTest::newRow("older wording, not synchronised")
        << QByteArray("Network time on: yes\nNTP synchronized: no\n") << no;
    QTest::newRow("neither") << QByteArray("Failed to query server\n") << unknown;
}

void TestSourceReportParser::timedatectl()
{
    QFETCH(QByteArray, status);
    QFETCH(int, sync);
    QCOMPARE(int(ClockCollector::syncFromTimedatectl(status)), sync);
}

QTEST_GUILESS_MAIN(TestSourceReportParser)
#include "tst_sourcereportparser.moc"
