/*
 * Runs NtpServerTest against a local FakeNtpServer. It checks how a server argument is split into
 * host and port, and what outcome is reported once a query ends. Each answers row sets a fault on
 * the fake server and starts one query with a one-second wait. It then reads the Outcome carried
 * by the single finished signal. Rows that should succeed also check the measured values and the
 * text built by describe.
 */
#include "ntpservertest.h"

#include <fakentpserver.h>

#include <QtTest>

// Registers the fault enum as a metatype so it can be a QTest data column and be read back with
// QFETCH.
Q_DECLARE_METATYPE(FakeNtpServer::Fault)

class TestNtpServerTest : public QObject
{
    Q_OBJECT

private slots:
    void splitServer_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("expectedHost");
        QTest::addColumn<int>("expectedPort");
        // Surrounding spaces are trimmed, and a missing port falls back to 123.
        QTest::newRow("name") << " ntp.example.org " << true << "ntp.example.org" << 123;
        QTest::newRow("name and port") << "127.0.0.1:4123" << true << "127.0.0.1" << 4123;
        // Several colons with no brackets mean an IPv6 address, so nothing after the last colon is
        // taken as a port; a port needs the bracketed form in the next row.
        QTest::newRow("bare IPv6 is no port") << "2001:db8::1" << true << "2001:db8::1" << 123;
        QTest::newRow("bracketed IPv6 and port") << "[::1]:999" << true << "::1" << 999;
        // Ports must fit in 1..65535, so 70000 and 0 are both refused.
        QTest::newRow("port out of range") << "host:70000" << false << "" << 0;
        QTest::newRow("port zero") << "host:0" << false << "" << 0;
        // Text starting with '-' is refused, as are inner spaces and empty input.
        QTest::newRow("option-like") << "-x" << false << "" << 0;
        QTest::newRow("space inside") << "a b" << false << "" << 0;
        QTest::newRow("empty") << "" << false << "" << 0;
    }
    void splitServer()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QString host;
        quint16 port = 0;
        // host and port are only compared on success; their contents after a refusal are not part
        // of the contract.
        QCOMPARE(NtpServerTest::splitServer(text, host, port), valid);
        if (valid) {
            QFETCH(QString, expectedHost);
            QFETCH(int, expectedPort);
            QCOMPARE(host, expectedHost);
            QCOMPARE(int(port), expectedPort);
        }
    }

    void answers_data()
    {
        QTest::addColumn<FakeNtpServer::Fault>("fault");
        QTest::addColumn<QString>("error");
        QTest::newRow("answers") << FakeNtpServer::Fault::None << QString();
        // The fake sends a forged reply before the real one; the test expects the forged reply to
        // be ignored and the query to still succeed.
        QTest::newRow("forged answer first, true one kept")
            << FakeNtpServer::Fault::ForgedFirst << QString();
        QTest::newRow("silent") << FakeNtpServer::Fault::Silent
                                << "No answer from 127.0.0.1 within 1 s.";
        QTest::newRow("not synchronised")
            << FakeNtpServer::Fault::LeapAlarm
            << "127.0.0.1 is not synchronised (leap status not synchronised, stratum 2).";
        QTest::newRow("kiss-o'-death")
            << FakeNtpServer::Fault::StratumZero
            << "127.0.0.1 refused to serve the time (kiss-o'-death code RATE).";
        QTest::newRow("wrong mode")
            << FakeNtpServer::Fault::ClientMode << "127.0.0.1 did not answer as a time server.";
        // A reply whose originate stamp does not match is treated as no reply at all, so the error
        // is the same timeout text as the silent server.
        QTest::newRow("only a stale answer")
            << FakeNtpServer::Fault::WrongOriginate << "No answer from 127.0.0.1 within 1 s.";
    }
    void answers()
    {
        QFETCH(FakeNtpServer::Fault, fault);
        QFETCH(QString, error);
        FakeNtpServer server;
        QVERIFY(server.isListening());
        server.setFault(fault);
        // The fake server runs 250 ms ahead; the check below accepts anything within 50 ms of
        // that, e.g. 230 ms passes and 310 ms fails.
        server.setOffsetNs(250000000);
        NtpServerTest test;
        test.setWaitMs(1000);
        QSignalSpy finished(&test, &NtpServerTest::finished);
        QVERIFY(test.start(QStringLiteral("127.0.0.1:%1").arg(server.port())));
        QVERIFY(test.isRunning());
        // A second start while a query is running must be refused without disturbing the first
        // one.
        QVERIFY(!test.start(QStringLiteral("127.0.0.1")));
        QVERIFY(finished.wait(5000));
        const auto outcome = finished.at(0).at(0).value<NtpServerTest::Outcome>();
        QCOMPARE(outcome.error, error);
        if (error.isEmpty()) {
            QCOMPARE(outcome.stratum, 2);
            QCOMPARE(outcome.reference, QStringLiteral("192.0.2.1"));
            QVERIFY2(qAbs(outcome.offsetNs - 250000000) < 50000000,
                     qPrintable(QString::number(outcome.offsetNs)));
            QVERIFY(outcome.delayNs >= 0);
            const QString text = NtpServerTest::describe(outcome);
            QVERIFY2(text.contains("Stratum 2, reference 192.0.2.1") &&
                         text.contains("Leap status: normal"),
                     qPrintable(text));
        }
        // Waiting another 300 ms confirms that finished fires exactly once, including for faults
        // where a second reply arrives late.
        QVERIFY(!finished.wait(300));
        QCOMPARE(finished.count(), 1);
    }

    void unresolvableHost()
    {
        NtpServerTest test;
        QSignalSpy finished(&test, &NtpServerTest::finished);
        // Names under .invalid never resolve. The longer 10 s wait gives the resolver time to fail
        // before the test checks the message.
        QVERIFY(test.start(QStringLiteral("no-such-host.invalid")));
        QVERIFY(finished.wait(10000));
        QCOMPARE(finished.at(0).at(0).value<NtpServerTest::Outcome>().error,
                 QStringLiteral("Cannot resolve no-such-host.invalid."));
    }
};

QTEST_GUILESS_MAIN(TestNtpServerTest)
#include "tst_ntpservertest.moc"
