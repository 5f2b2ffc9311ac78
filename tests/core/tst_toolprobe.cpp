/*
 * Tests ToolProbe and the LogicController checks that read sync state from ntpq, chronyc,
 * timedatectl and ntpctl. ToolProbe runs an external program under a time bound, an output cap and
 * an optional abandon flag, and yields the output only for a good run. The first tests run real
 * shell commands. The last feeds canned tool output and exit codes through FakeSystem, and calls
 * the private checks through LogicControllerTestAccess; the byte arrays below are that canned
 * output.
 */
#include "fakesystem.h"
#include "logiccontrollertestaccess.h"
#include "toolprobe.h"

#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <atomic>
#include <memory>

#include <signal.h>

namespace {
// Canned ntpq system variables whose status line reports leap_none; ntpqAlarm below reports
// leap_alarm with stratum 16.
const QByteArray ntpqSynced =
    "associd=0 status=0615 leap_none, sync_ntp, 1 event, clock_sync,\n"
    "version=\"ntpd 4.2.8p15@1.3728-o (1)\",\n"
    "processor=\"x86_64\", system=\"Linux/6.1.0-13-amd64\", leap=00, stratum=2,\n"
    "precision=-24, rootdelay=1.016, rootdisp=22.459, refid=192.168.1.1,\n";
const QByteArray ntpqAlarm =
    "associd=0 status=c016 leap_alarm, sync_unspec, 1 event, restart,\n"
    "version=\"ntpd 4.2.8p15@1.3728-o (1)\",\n"
    "processor=\"x86_64\", system=\"Linux/6.1.0-13-amd64\", leap=11, stratum=16,\n";
const QByteArray chronyNormal = "Reference ID    : C0A80101 (router.lan)\n"
                                "Stratum         : 3\n"
                                "System time     : 0.000012 seconds fast of NTP time\n"
                                "Leap status     : Normal\n";
const QByteArray chronyUnsynced = "Reference ID    : 00000000 ()\n"
                                  "Stratum         : 0\n"
                                  "Leap status     : Not synchronised\n";
// timedatectl output in the newer wording, with a "System clock synchronized" line; the Old
// variants carry "Network time on" and "NTP synchronized" lines instead.
const QByteArray timedatectlNewYes = "               Local time: Sat 2026-12-12 15:00:00 UTC\n"
                                     "                Time zone: Etc/UTC (UTC, +0000)\n"
                                     "System clock synchronized: yes\n"
                                     "              NTP service: active\n"
                                     "          RTC in local TZ: no\n";
const QByteArray timedatectlNewNo = "               Local time: Sat 2026-12-12 15:00:00 UTC\n"
                                    "System clock synchronized: no\n"
                                    "              NTP service: active\n";
const QByteArray timedatectlOldYes = "      Local time: Mon 2018-10-01 12:00:00 UTC\n"
                                     "       Time zone: Etc/UTC (UTC, +0000)\n"
                                     " Network time on: yes\n"
                                     "NTP synchronized: yes\n"
                                     " RTC in local TZ: no\n";
const QByteArray timedatectlOldNotSynced = " Network time on: yes\n"
                                           "NTP synchronized: no\n";
const QByteArray timedatectlOldNetworkOff = " Network time on: no\n"
                                            "NTP synchronized: yes\n";
const QByteArray ntpctlSynced = "4/4 peers valid, clock synced, stratum 3\n";
const QByteArray ntpctlUnsynced = "0/4 peers valid, clock unsynced, clock offset is 3.1ms\n";

// A process that has exited but has not been reaped still answers kill(pid, 0). Its /proc stat
// line then shows state Z right after the parenthesised command name, which this looks for. An
// unreadable file gives false.
bool isZombie(pid_t pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    return stat.open(QIODevice::ReadOnly) && stat.readAll().contains(") Z ");
}
} // namespace

class TestToolProbe : public QObject
{
    Q_OBJECT

private slots:
    void runJudgesTheExit_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("succeeds");
        // run() yields output only when the program started and exited normally with code 0. The
        // output comes back exactly as printed, here without a trailing newline.
        QTest::newRow("output of a good run lost")
            << "sh" << QStringList{"-c", "printf 'a\\nb'"} << true;
        QTest::newRow("missing tool counted as a run")
            << "vorn-no-such-tool" << QStringList{} << false;
        // The output is dropped on a non-zero exit, even though its text would pass the leap
        // check.
        QTest::newRow("non-zero exit accepted")
            << "sh" << QStringList{"-c", "echo leap_none; exit 1"} << false;
        QTest::newRow("killed tool accepted") << "sh" << QStringList{"-c", "kill -9 $$"} << false;
    }

    void runJudgesTheExit()
    {
        QFETCH(QString, program);
        QFETCH(QStringList, arguments);
        QFETCH(bool, succeeds);
        const std::optional<QString> output = ToolProbe(program, arguments).run();
        QCOMPARE(output.has_value(), succeeds);
        if (succeeds)
            QCOMPARE(*output, QStringLiteral("a\nb"));
    }

    // Without the bound this test would hang until ctest gives up.
    void hangingToolIsCutShort()
    {
        // exec makes sleep replace the shell, so the process itself hangs. Only the 200 ms bound
        // in the third argument ends the run, with no value.
        const ToolProbe probe(QStringLiteral("sh"), {"-c", "echo leap_none; exec sleep 3600"}, 200);
        QVERIFY(!probe.run());
    }

    // A tool that leaves a child behind: the child goes at the bound too.
    void hangingToolGoesWithItsChildren()
    {
        QTemporaryDir dir;
        const QString pidFile = dir.filePath(QStringLiteral("child"));
        const ToolProbe probe(
            QStringLiteral("sh"),
            {"-c", QStringLiteral("sleep 3600 & echo $! > '%1'; wait").arg(pidFile)}, 300);
        QVERIFY(!probe.run());
        QFile file(pidFile);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const pid_t child = static_cast<pid_t>(file.readAll().trimmed().toLongLong());
        QVERIFY(child > 0);
        // Killed, it stays a zombie of init only for a moment.
        QTRY_VERIFY(::kill(child, 0) != 0 || isZombie(child));
    }

    // Without the flag this test would wait for the hour-long bound.
    void abandonedToolIsCutShort()
    {
        // The probe reads this flag while it runs; setting it from this thread ends the run long
        // before the hour-long bound.
        std::atomic<bool> abandon{false};
        const ToolProbe probe(QStringLiteral("sleep"), {QStringLiteral("3600")}, 3600 * 1000,
                              ToolProbe::defaultOutputCap, &abandon);
        // Starts true, so the check below fails unless run() actually returned with no value.
        bool succeeded = true;
        std::unique_ptr<QThread> thread(
            QThread::create([&probe, &succeeded]() { succeeded = probe.run().has_value(); }));
        thread->start();
        // The 100 ms wait lets the thread enter run() before the flag is set, and isRunning shows
        // that it had not ended on its own.
        QTest::qWait(100);
        QVERIFY(thread->isRunning());
        abandon = true;
        // Gives run() up to 10 s to notice the flag.
        QVERIFY(thread->wait(10000));
        QVERIFY(!succeeded);
    }

    // Only the cap stops this tool: the time bound is far away.
    void endlessOutputIsCapped()
    {
        // yes prints without end, so the 64 KiB cap is reached long before the hour-long bound and
        // the run yields nothing.
        const ToolProbe probe(QStringLiteral("yes"), {QStringLiteral("leap_none")}, 3600 * 1000,
                              64 * 1024);
        QVERIFY(!probe.run());
    }

    void outputAtTheCapIsKept()
    {
        // Ten bytes against a cap of 10: output that only reaches the cap is kept whole.
        const ToolProbe probe(QStringLiteral("sh"), {"-c", "printf 1234567890"}, 5000, 10);
        QCOMPARE(probe.run().value_or(QString()), QStringLiteral("1234567890"));
    }

    void controllerProbes_data()
    {
        QTest::addColumn<QString>("probe");
        QTest::addColumn<QByteArray>("output");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<bool>("expected");

        // Each row names the check and the result it must give. ntpq passes for leap_none and
        // leap_add_sec, and fails for leap_alarm and for exit code 1.
        QTest::newRow("ntpq leap_none missed") << "ntpq" << ntpqSynced << 0 << true;
        QTest::newRow("ntpq leap_alarm taken for sync") << "ntpq" << ntpqAlarm << 0 << false;
        QTest::newRow("ntpq leap_add_sec missed")
            << "ntpq" << QByteArray("status=4615 leap_add_sec, sync_ntp,\n") << 0 << true;
        QTest::newRow("ntpq failing exit ignored") << "ntpq" << ntpqSynced << 1 << false;
        QTest::newRow("chronyc Normal missed") << "chronyc" << chronyNormal << 0 << true;
        QTest::newRow("chronyc Not synchronised taken for sync")
            << "chronyc" << chronyUnsynced << 0 << false;
        QTest::newRow("chronyc Insert second missed")
            << "chronyc" << QByteArray("Leap status     : Insert second\n") << 0 << true;
        // With the new wording only "System clock synchronized: yes" counts. The old wording needs
        // "Network time on: yes" as well as "NTP synchronized: yes". Neither wording accepts the
        // other's output.
        QTest::newRow("new wording yes missed")
            << "timedatectl-new" << timedatectlNewYes << 0 << true;
        QTest::newRow("new wording no taken for sync")
            << "timedatectl-new" << timedatectlNewNo << 0 << false;
        QTest::newRow("old output read with new wording")
            << "timedatectl-new" << timedatectlOldYes << 0 << false;
        QTest::newRow("old wording yes missed")
            << "timedatectl-old" << timedatectlOldYes << 0 << true;
        QTest::newRow("old wording network on but not synced")
            << "timedatectl-old" << timedatectlOldNotSynced << 0 << false;
        QTest::newRow("old wording network off")
            << "timedatectl-old" << timedatectlOldNetworkOff << 0 << false;
        QTest::newRow("new output read with old wording")
            << "timedatectl-old" << timedatectlNewYes << 0 << false;
        QTest::newRow("timedatectl failing exit ignored")
            << "timedatectl-new" << timedatectlNewYes << 1 << false;
        QTest::newRow("ntpctl synced missed") << "ntpctl" << ntpctlSynced << 0 << true;
        QTest::newRow("ntpctl unsynced taken for sync") << "ntpctl" << ntpctlUnsynced << 0 << false;
    }

    void controllerProbes()
    {
        QFETCH(QString, probe);
        QFETCH(QByteArray, output);
        QFETCH(int, exitCode);
        QFETCH(bool, expected);

        FakeSystem sys;
        // The row label up to the first '-' names the tool that FakeSystem fakes. So
        // "timedatectl-new" and "timedatectl-old" fake the same timedatectl and differ only in the
        // wording flag passed in the last branch.
        const QString tool = probe.section(QLatin1Char('-'), 0, 0);
        sys.setToolOutput(tool, output, exitCode);
        LogicController controller(true);
        using A = LogicControllerTestAccess;
        bool result = false;
        if (tool == QLatin1String("ntpq"))
            result = A::checkNtpqLeap(controller);
        else if (tool == QLatin1String("chronyc"))
            result = A::checkChronyTracking(controller);
        else if (tool == QLatin1String("ntpctl"))
            result = A::checkNtpctlSync(controller);
        else
            result = A::checkTimedatectlSync(controller, probe.endsWith(QLatin1String("new")));
        QCOMPARE(result, expected);
    }
};

QTEST_MAIN(TestToolProbe)
#include "tst_toolprobe.moc"
