/*
 * Checks three parts of SntpPacket: how it builds client requests, how it parses server replies
 * into a verdict with offset and delay, and how it converts Unix time to NTP timestamps. A local
 * helper builds each reply byte by byte from chosen header fields and timestamps. The reply is
 * then parsed against the request's send time and its arrival time. Every data row names the
 * expected verdict. Offset and delay are compared, to within 1 ns, only when that verdict is Ok.
 */
#include "sntppacket.h"

#include <QtTest>

namespace {

// One second in the 32.32 fixed-point format: the high 32 bits count seconds and the low 32 bits
// count fractions.
constexpr quint64 Second = quint64(1) << 32;
// Timestamps of a round trip: t1 sent, t2 received by the server, t3 sent
// back, t4 received; in 32.32 seconds counted from an arbitrary base.
constexpr quint64 Base = quint64(3900000000) << 32;

// Puts the leap indicator in the top two bits of byte 0, version 4 in the next three and the mode
// in the low three, so leap 0 with mode 4 gives 0x24. The stratum goes in byte 1. The originate,
// receive and transmit stamps go big-endian at bytes 24, 32 and 40.
QByteArray reply(int leap, int mode, int stratum, quint64 originate, quint64 receive,
                 quint64 transmit)
{
    QByteArray packet(SntpPacket::Size, '\0');
    packet[0] = static_cast<char>((leap << 6) | (4 << 3) | mode);
    packet[1] = static_cast<char>(stratum);
    const quint64 stamps[] = {originate, receive, transmit};
    for (int s = 0; s < 3; ++s) {
        for (int i = 0; i < 8; ++i) {
            packet[24 + 8 * s + i] = static_cast<char>((stamps[s] >> (56 - 8 * i)) & 0xff);
        }
    }
    return packet;
}

} // namespace

class TestSntpPacket : public QObject
{
    Q_OBJECT

private slots:
    void request();
    void parse_data();
    void parse();
    void randomCookieIsNotTheSendTime();
    void fromUnixNs();
};

Q_DECLARE_METATYPE(SntpPacket::Verdict)

void TestSntpPacket::request()
{
    const QByteArray packet = SntpPacket::request(0x0102030405060708ULL);
    QCOMPARE(packet.size(), SntpPacket::Size);
    QCOMPARE(static_cast<quint8>(packet.at(0)), quint8(0x23)); // version 4, client
    // The cookie passed in fills bytes 40 to 47, most significant byte first.
    QCOMPARE(packet.mid(40), QByteArray::fromHex("0102030405060708"));
    QCOMPARE(packet.mid(1, 39), QByteArray(39, '\0'));
}

void TestSntpPacket::parse_data()
{
    QTest::addColumn<QByteArray>("packet");
    QTest::addColumn<quint64>("sent");
    QTest::addColumn<quint64>("destination");
    QTest::addColumn<SntpPacket::Verdict>("verdict");
    QTest::addColumn<qint64>("offsetNs");
    QTest::addColumn<qint64>("delayNs");

    using V = SntpPacket::Verdict;
    const quint64 t1 = Base;
    // Server 10 s ahead, 0.2 s each way, 0.1 s inside the server.
    const quint64 t2 = t1 + 10 * Second + Second / 5;
    const quint64 t3 = t2 + Second / 10;
    // With these stamps the offset is ((t2 - t1) + (t3 - t4)) / 2 = (10.2 + 9.8) / 2 = 10 s. The
    // delay is (t4 - t1) - (t3 - t2) = 0.5 - 0.1 = 0.4 s. These are the values expected in the
    // first row.
    const quint64 t4 = t1 + Second / 2;
    QTest::newRow("offset from the four timestamps wrong")
        << reply(0, 4, 2, t1, t2, t3) << t1 << t4 << V::Ok << qint64(10000000000)
        << qint64(400000000);
    // Server 5 s behind with a zero round trip: the offset is (-5 + -5) / 2 = -5 s and the delay
    // is 0.
    QTest::newRow("sign of the offset inverted")
        << reply(0, 4, 2, t1, t1 - 5 * Second, t1 - 5 * Second) << t1 << t1 << V::Ok
        << qint64(-5000000000) << qint64(0);
    // t1 is one second before the 64-bit value wraps, t4 is just under a second after t1, and t2
    // and t3 are 2 s past the wrap. Taken modulo 2^64, t2 - t1 is 3 s and t3 - t4 is just over 2
    // s, so the offset is 2.5 s and the delay about 1 s.
    QTest::newRow("offset overflows across the 2036 era")
        << reply(0, 4, 1, ~quint64(0) - Second + 1, 2 * Second, 2 * Second)
        << ~quint64(0) - Second + 1 << ~quint64(0) << V::Ok << qint64(2500000000)
        << qint64(1000000000);
    // One byte short of the end of the transmit stamp.
    QTest::newRow("truncated packet read") << reply(0, 4, 2, t1, t2, t3).left(47) << t1 << t4
                                           << V::Malformed << qint64(0) << qint64(0);
    // This row and the next give a transmit stamp whose seconds half is zero, and both expect
    // Malformed.
    QTest::newRow("transmit at an era boundary accepted")
        << reply(0, 4, 2, t1, 0x40000000u, 0x40000000u) << t1 << t4 << V::Malformed << qint64(0)
        << qint64(0);
    QTest::newRow("zero transmit accepted")
        << reply(0, 4, 2, t1, t2, 0) << t1 << t4 << V::Malformed << qint64(0) << qint64(0);
    // Mode 3 here and mode 5 in the next row both give NotServer.
    QTest::newRow("client mode accepted")
        << reply(0, 3, 2, t1, t2, t3) << t1 << t4 << V::NotServer << qint64(0) << qint64(0);
    QTest::newRow("broadcast mode accepted")
        << reply(0, 5, 2, t1, t2, t3) << t1 << t4 << V::NotServer << qint64(0) << qint64(0);
    // Stratum 0, stratum 16 and leap indicator 3 each give NotSynchronised.
    QTest::newRow("stratum 0 accepted")
        << reply(0, 4, 0, t1, t2, t3) << t1 << t4 << V::NotSynchronised << qint64(0) << qint64(0);
    QTest::newRow("stratum 16 accepted")
        << reply(0, 4, 16, t1, t2, t3) << t1 << t4 << V::NotSynchronised << qint64(0) << qint64(0);
    QTest::newRow("leap alarm accepted")
        << reply(3, 4, 2, t1, t2, t3) << t1 << t4 << V::NotSynchronised << qint64(0) << qint64(0);
    // Leap indicator 1 with stratum 15 is still Ok, with the same offset and delay as the first
    // row.
    QTest::newRow("leap warning refused") << reply(1, 4, 15, t1, t2, t3) << t1 << t4 << V::Ok
                                          << qint64(10000000000) << qint64(400000000);
    // An originate just one fraction unit (2^-32 s) off the send time already gives NotOurRequest.
    QTest::newRow("foreign originate accepted")
        << reply(0, 4, 2, t1 + 1, t2, t3) << t1 << t4 << V::NotOurRequest << qint64(0) << qint64(0);
    // The server claims 1 s between receive and transmit inside a 0.5 s round trip, which would
    // make the delay 0.5 - 1 = -0.5 s.
    QTest::newRow("server time longer than round trip accepted")
        << reply(0, 4, 2, t1, t2, t2 + Second) << t1 << t4 << V::Inconsistent << qint64(0)
        << qint64(0);
    QTest::newRow("transmit before receive accepted")
        << reply(0, 4, 2, t1, t2, t2 - 1) << t1 << t4 << V::Inconsistent << qint64(0) << qint64(0);
    // Receive 0 and transmit 2^63 put 2^31 s between the server's stamps, far beyond the 0.5 s
    // round trip.
    QTest::newRow("huge server time overflows the delay")
        << reply(0, 4, 2, t1, 0, quint64(1) << 63) << t1 << t4 << V::Inconsistent << qint64(0)
        << qint64(0);
}

void TestSntpPacket::parse()
{
    QFETCH(QByteArray, packet);
    QFETCH(quint64, sent);
    QFETCH(quint64, destination);
    QFETCH(SntpPacket::Verdict, verdict);
    QFETCH(qint64, offsetNs);
    QFETCH(qint64, delayNs);

    // In this three-argument form, the send time serves both as the expected originate and as t1:
    // the foreign-originate row and the first row's numbers depend on each role.
    const SntpPacket::Result result = SntpPacket::parse(packet, sent, destination);
    QCOMPARE(result.verdict, verdict);
    if (verdict == SntpPacket::Verdict::Ok) {
        // One nanosecond of slack absorbs rounding when 32.32 fractions are turned into
        // nanoseconds.
        QVERIFY(qAbs(result.offsetNs - offsetNs) <= 1);
        QVERIFY(qAbs(result.delayNs - delayNs) <= 1);
    }
}

void TestSntpPacket::randomCookieIsNotTheSendTime()
{
    const quint64 cookie = 0x0123456789abcdefULL;
    const quint64 t1 = Base;
    const quint64 t2 = t1 + 10 * Second;
    // With t2 = t3 = t1 + 10 s and t4 = t1 + 0.5 s, the offset is (10 + 9.5) / 2 = 9.75 s and the
    // delay is 0.5 s, both reckoned from t1.
    const quint64 t4 = t1 + Second / 2;
    // The offset is reckoned from the send time, never from the cookie.
    SntpPacket::Result result = SntpPacket::parse(reply(0, 4, 2, cookie, t2, t2), cookie, t1, t4);
    QCOMPARE(result.verdict, SntpPacket::Verdict::Ok);
    QVERIFY(qAbs(result.offsetNs - 9750000000LL) <= 1);
    QVERIFY(qAbs(result.delayNs - 500000000LL) <= 1);
    // An echo of the send time is not an echo of the cookie.
    result = SntpPacket::parse(reply(0, 4, 2, t1, t2, t2), cookie, t1, t4);
    QCOMPARE(result.verdict, SntpPacket::Verdict::NotOurRequest);
}

void TestSntpPacket::fromUnixNs()
{
    // 1970 is 2208988800 s after the NTP epoch; half a second is 0x80000000.
    QCOMPARE(SntpPacket::fromUnixNs(500000000), (quint64(2208988800) << 32) | 0x80000000u);
    // Near 1.7e18 ns the conversion must still resolve single nanoseconds. Adding 123456789 ns
    // should grow the stamp by 123456789 * 2^32 / 10^9 units, give or take one.
    const quint64 step = SntpPacket::fromUnixNs(1700000000123456789LL) -
                         SntpPacket::fromUnixNs(1700000000000000000LL);
    QVERIFY(qAbs(static_cast<qint64>(step - (quint64(123456789) << 32) / 1000000000)) <= 1);
}

QTEST_GUILESS_MAIN(TestSntpPacket)
#include "tst_sntppacket.moc"
