/*
 * Runs SntpClient against a local FakeNtpServer that answers with a set offset and one injected
 * fault per data row, and checks the single text the client reports through its callback. An empty
 * text means success, and then the reported offset must match the server's. Every row also checks
 * that the query ends within the client's wait, that the callback fires exactly once, and that the
 * request's transmit field is not the current time.
 */
#include "fakentpserver.h"
#include "realclock.h"
#include "sntpclient.h"
#include "sntppacket.h"

#include <QElapsedTimer>
#include <QtTest>

class TestSntpClient : public QObject
{
    Q_OBJECT

private slots:
    void answers_data();
    void answers();
};

// Lets the fault enum be a test-data column and be read back with QFETCH.
Q_DECLARE_METATYPE(FakeNtpServer::Fault)

void TestSntpClient::answers_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<FakeNtpServer::Fault>("fault");
    QTest::addColumn<QString>("error");

    using Fault = FakeNtpServer::Fault;
    QTest::newRow("good answer gives the offset") << "127.0.0.1" << Fault::None << QString();
    QTest::newRow("client-mode answer accepted")
        << "127.0.0.1" << Fault::ClientMode << "127.0.0.1 did not answer as a time server";
    QTest::newRow("stratum 0 accepted")
        << "127.0.0.1" << Fault::StratumZero << "127.0.0.1 is not synchronised";
    QTest::newRow("leap alarm accepted")
        << "127.0.0.1" << Fault::LeapAlarm << "127.0.0.1 is not synchronised";
    QTest::newRow("forged answer accepted")
        << "127.0.0.1" << Fault::WrongOriginate
        << "127.0.0.1 sent an answer that does not match the request";
    QTest::newRow("forged answer ends the wait") << "127.0.0.1" << Fault::ForgedFirst << QString();
    QTest::newRow("IPv6 server unreachable") << "::1" << Fault::None << QString();
    QTest::newRow("silence waits forever")
        << "127.0.0.1" << Fault::Silent << "no answer from 127.0.0.1";
    QTest::newRow("time before the build believed")
        << "127.0.0.1" << Fault::UnixEpoch << "127.0.0.1 sent a time before this program was built";
    QTest::newRow("era boundary believed")
        << "127.0.0.1" << Fault::EraBoundary << "127.0.0.1 sent a malformed answer";
    QTest::newRow("wildcard address asked")
        << "0.0.0.0" << Fault::None << "0.0.0.0 is not the address of a single server";
    QTest::newRow("multicast group asked")
        << "224.0.0.1" << Fault::None << "224.0.0.1 is not the address of a single server";
    QTest::newRow("unknown name not reported")
        << "no-such-host.invalid" << Fault::None << "cannot resolve no-such-host.invalid";
}

void TestSntpClient::answers()
{
    QFETCH(QString, host);
    QFETCH(FakeNtpServer::Fault, fault);
    QFETCH(QString, error);

    // 2.623456789 s, so a client that dropped either the fraction or the whole seconds would miss
    // the 50 ms check below.
    constexpr qint64 Offset = 2500000000LL + 123456789LL;
    constexpr int WaitMs = 1500;
    // Null for a host name such as no-such-host.invalid. In that case, as for a multicast group,
    // the server listens on IPv4 loopback, while the client is still asked for the original text.
    const QHostAddress literal(host);
    // A wildcard server socket answers requests sent to 0.0.0.0 too.
    FakeNtpServer server(literal.isNull() || literal.isMulticast()
                             ? QHostAddress(QHostAddress::LocalHost)
                             : literal);
    // Fails for ::1 on a machine without IPv6 loopback, which skips that row instead of failing
    // it.
    if (!server.isListening()) {
        QSKIP("no loopback address of this family");
    }
    server.setOffsetNs(Offset);
    server.setFault(fault);
    const RealClock clock;
    SntpClient client(clock, server.port(), WaitMs);

    int answers = 0;
    QString reported;
    qint64 offset = 0;
    QElapsedTimer elapsed;
    elapsed.start();
    client.query(host, [&](const QString& text, qint64 offsetNs) {
        ++answers;
        reported = text;
        offset = offsetNs;
    });
    // Spins the event loop for up to 4500 ms, three times the client's wait.
    QTRY_VERIFY_WITH_TIMEOUT(answers > 0, WaitMs * 3);
    // The silent row can only pass if the client gives up on its own: its report has to come
    // within 1500 + 1000 ms.
    QVERIFY(elapsed.elapsed() < WaitMs + 1000);
    QCOMPARE(reported, error);
    if (error.isEmpty()) {
        // Exact to within half the round trip's asymmetry, which a loaded
        // machine can stretch past a millisecond.
        QVERIFY2(qAbs(offset - Offset) < 50000000, qPrintable(QString::number(offset - Offset)));
    }
    if (server.requests() > 0) {
        // The transmit field is the random cookie: the send time there would
        // show our clock and let an off-path forger guess what to echo.
        const QByteArray request = server.lastRequest();
        QCOMPARE(request.size(), 48);
        quint64 transmit = 0;
        // Reassembles bytes 40 to 47 as a big-endian 64-bit value.
        for (int i = 40; i < 48; ++i) {
            transmit = (transmit << 8) | static_cast<quint8>(request.at(i));
        }
        // The unsigned difference is read as signed and shifted by 32 to keep whole seconds. A
        // transmit field a little before now therefore gives a small negative number rather than a
        // huge positive one.
        const qint64 fromNow =
            static_cast<qint64>(transmit - SntpPacket::fromUnixNs(clock.nowNs())) >> 32;
        // Requires the field to be more than 86400 s from the clock, in either direction.
        QVERIFY2(qAbs(fromNow) > 24 * 3600, qPrintable(QString::number(fromNow)));
    }
    // Gives any late second callback 50 ms to arrive, so a second report from a later reply would
    // be caught here.
    QTest::qWait(50);
    QCOMPARE(answers, 1);
}

QTEST_GUILESS_MAIN(TestSntpClient)
#include "tst_sntpclient.moc"
