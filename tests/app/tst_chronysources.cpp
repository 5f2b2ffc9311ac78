#include "sourcescollector.h"

#include <fakentpserver.h>

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

#include <unistd.h>

// The sources collector fed by a real chronyd: started without clock control
// and without root, its command socket in a temporary directory, its one
// server the test's own NTP server on 127.0.0.1.
class TestChronySources : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    QProcess chronyd;
    FakeNtpServer server;
    QByteArray oldPath;

private slots:
    void initTestCase()
    {
        const QString daemon = QStringLiteral(VORN_TEST_CHRONYD);
        if (daemon.isEmpty())
            QSKIP("chronyd could not be fetched");
        const QString client = QFileInfo(daemon).dir().filePath("../bin/chronyc");
        QVERIFY(QFileInfo(client).isExecutable());
        QVERIFY(server.isListening());
        QVERIFY(dir.isValid());

        const QString socket = dir.filePath("chronyd.sock");
        QFile conf(dir.filePath("chrony.conf"));
        QVERIFY(conf.open(QIODevice::WriteOnly));
        conf.write(QStringLiteral("server 127.0.0.1 port %1 iburst minpoll -2 maxpoll -2\n"
                                  "bindcmdaddress %2\ncmdport 0\nport 0\n"
                                  "pidfile %3\n")
                       .arg(server.port())
                       .arg(socket, dir.filePath("chronyd.pid"))
                       .toUtf8());
        conf.close();

        // The program runs plain "chronyc"; this one talks to our daemon.
        QDir().mkpath(dir.filePath("bin"));
        QFile wrapper(dir.filePath("bin/chronyc"));
        QVERIFY(wrapper.open(QIODevice::WriteOnly));
        wrapper.write(
            QStringLiteral("#!/bin/sh\nexec '%1' -h '%2' \"$@\"\n").arg(client, socket).toUtf8());
        wrapper.close();
        wrapper.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                               QFileDevice::ExeOwner);
        oldPath = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(dir.filePath("bin")) + ':' + oldPath);

        // -x: never touch the clock; -U: no root needed. As root it would
        // switch to chrony's own user, which need not exist here.
        QStringList arguments{"-x", "-d", "-U", "-f", conf.fileName()};
        if (geteuid() == 0)
            arguments << "-u"
                      << "root";
        chronyd.setProcessChannelMode(QProcess::MergedChannels);
        chronyd.start(daemon, arguments);
        QVERIFY2(chronyd.waitForStarted(), qPrintable(chronyd.errorString()));
        QTRY_VERIFY2(QFile::exists(socket), chronyd.readAll().constData());
    }

    void cleanupTestCase()
    {
        if (chronyd.state() != QProcess::NotRunning) {
            chronyd.terminate();
            if (!chronyd.waitForFinished(5000))
                chronyd.kill();
        }
        if (!oldPath.isEmpty())
            qputenv("PATH", oldPath);
    }

    void listsTheSourceOnceItHasPolled()
    {
        SourcesCollector collector;
        collector.setService(Chrony);
        SourcesReport last;
        connect(&collector, &SourcesCollector::collected, this,
                [&last](const SourcesReport& report) { last = report; });
        // Looks again whenever the last look is done, until the wanted report comes.
        const auto seen = [&](const std::function<bool()>& wanted) {
            if (!collector.isBusy())
                collector.collect();
            return wanted();
        };
        QTRY_VERIFY2_WITH_TIMEOUT(seen([&] {
                                      return last.sources.size() == 1 &&
                                             last.sources.first().reach > 0 &&
                                             last.sources.first().stratum == 2;
                                  }),
                                  qPrintable(last.problem), 30000);
        const TimeSource& source = last.sources.first();
        QVERIFY2(last.problem.isEmpty(), qPrintable(last.problem));
        QCOMPARE(source.address, QStringLiteral("127.0.0.1"));
        QVERIFY(!source.refclock);
        QVERIFY(source.pollSeconds >= 0);
        QVERIFY(!std::isnan(source.offsetSeconds));
        // Once chrony follows the server, tracking names it one stratum below.
        QTRY_VERIFY2_WITH_TIMEOUT(
            seen([&] { return last.summary.startsWith("chrony follows 127.0.0.1 at stratum 3"); }),
            qPrintable(last.summary), 30000);
    }
};

QTEST_GUILESS_MAIN(TestChronySources)
#include "tst_chronysources.moc"
