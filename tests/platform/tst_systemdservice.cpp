/*
 * Checks SystemdService against a FakeSystem whose fake systemd can be started and stopped and
 * which records systemd requests and tool calls. A unit's state lives in the files active and
 * enabled under units/<name>.service, which unitState writes directly before starting systemd. The
 * tests cover how those state strings map to isActive and isEnabled, that every query goes back to
 * systemd, how an unreachable systemd is reported, and that request runs a systemctl command for
 * "status" only.
 */
#include "fakesystem.h"
#include "systemdservice.h"

#include <QtTest>

using VornAdmin::SystemdService;

class TestSystemdService : public QObject
{
    Q_OBJECT

private slots:
    void unitState_data();
    void unitState();
    void stateIsNotCached();
    void unreachableSystemd();
    void statusReport_data();
    void statusReport();
    void onlyStatusIsAnswered();
};

void TestSystemdService::unitState_data()
{
    QTest::addColumn<QString>("activeFile");
    QTest::addColumn<QString>("enabledFile");
    QTest::addColumn<bool>("active");
    QTest::addColumn<bool>("enabled");

    // Expected mapping: active only for "active"; enabled for "enabled" and "enabled-runtime" but
    // not for "disabled" or "masked".
    QTest::newRow("running unit reported stopped") << "active"
                                                   << "enabled" << true << true;
    QTest::newRow("stopped unit reported running") << "inactive"
                                                   << "disabled" << false << false;
    QTest::newRow("failed unit reported running") << "failed"
                                                  << "enabled" << false << true;
    QTest::newRow("runtime enabling missed") << "inactive"
                                             << "enabled-runtime" << false << true;
    QTest::newRow("masked unit reported enabled") << "inactive"
                                                  << "masked" << false << false;
}

void TestSystemdService::unitState()
{
    QFETCH(QString, activeFile);
    QFETCH(QString, enabledFile);
    QFETCH(bool, active);
    QFETCH(bool, enabled);

    FakeSystem sys;
    sys.addUnit("chrony");
    QFile a(sys.filePath("units/chrony.service/active"));
    QFile e(sys.filePath("units/chrony.service/enabled"));
    QVERIFY(a.open(QIODevice::WriteOnly) && e.open(QIODevice::WriteOnly));
    a.write(activeFile.toUtf8());
    e.write(enabledFile.toUtf8());
    a.close();
    e.close();
    // Started after both files are written, so the fake systemd starts with the states written
    // above.
    QVERIFY(sys.startSystemd());

    const SystemdService unit("chrony");
    QVERIFY(unit.getAliveStatus());
    QCOMPARE(unit.isActive(), active);
    QCOMPARE(unit.isEnabled(), enabled);
    // The unit is looked up under its name with ".service" appended.
    QVERIFY(sys.systemdCalls().contains("LoadUnit chrony.service"));
    QVERIFY(sys.systemdCalls().contains("GetUnitFileState chrony.service"));
}

void TestSystemdService::stateIsNotCached()
{
    FakeSystem sys;
    sys.addUnit("ntp", FakeSystem::Active, FakeSystem::Enabled);
    sys.addUnit("chrony");
    QVERIFY(sys.startSystemd());

    const SystemdService ntp("ntp");
    QVERIFY(ntp.isActive());
    // Changed after construction; the checks below still see the new state, so nothing is cached.
    sys.setActivity("ntp", FakeSystem::Inactive);
    sys.setEnabling("ntp", FakeSystem::Disabled);
    QVERIFY(!ntp.isActive());
    QVERIFY(!ntp.isEnabled());

    // A unit never added still gets a live answer, reported as neither active nor enabled.
    const SystemdService unknown("openntpd");
    QVERIFY(unknown.getAliveStatus());
    QVERIFY(!unknown.isActive());
    QVERIFY(!unknown.isEnabled());
}

void TestSystemdService::unreachableSystemd()
{
    FakeSystem sys;
    sys.addUnit("ntp", FakeSystem::Active, FakeSystem::Enabled);
    // Built before systemd starts; the later checks show that reachability is asked again on each
    // getAliveStatus call.
    const SystemdService unit("ntp");
    QVERIFY(!unit.getAliveStatus());
    QVERIFY(!unit.isActive());
    QVERIFY(!unit.isEnabled());

    QVERIFY(sys.startSystemd());
    QVERIFY(unit.getAliveStatus());
    sys.stopSystemd();
    QVERIFY(!unit.getAliveStatus());
}

void TestSystemdService::statusReport_data()
{
    QTest::addColumn<int>("activity");
    QTest::addColumn<QString>("stateLine");

    // The inactive and failed rows expect the report to be returned as well.
    QTest::newRow("running report lost") << int(FakeSystem::Active) << "Active: active (running)";
    QTest::newRow("report of stopped unit dropped for exit status 3")
        << int(FakeSystem::Inactive) << "Active: inactive (dead)";
    QTest::newRow("report of failed unit dropped")
        << int(FakeSystem::Failed) << "Active: failed (Result: exit-code)";
}

void TestSystemdService::statusReport()
{
    QFETCH(int, activity);
    QFETCH(QString, stateLine);

    FakeSystem sys;
    sys.addUnit("systemd-timesyncd", FakeSystem::Activity(activity));
    const QString report = SystemdService("systemd-timesyncd").request("status");
    QVERIFY2(report.contains(stateLine), qPrintable(report));
    QVERIFY(report.contains("systemd-timesyncd.service"));
    // One call only, with --no-pager and -- placed before the unit name.
    QCOMPARE(sys.toolCalls(),
             QStringList{"systemctl status --no-pager -- systemd-timesyncd.service"});
}

void TestSystemdService::onlyStatusIsAnswered()
{
    FakeSystem sys;
    sys.addUnit("ntp", FakeSystem::Active);
    // Neither "stop" nor an empty word runs a tool or returns text.
    QVERIFY(SystemdService("ntp").request("stop").isEmpty());
    QVERIFY(SystemdService("ntp").request("").isEmpty());
    QVERIFY(sys.toolCalls().isEmpty());
    // ntp stays active, so the refused "stop" changed nothing.
    QCOMPARE(sys.activeState("ntp"), QStringLiteral("active"));
}

QTEST_GUILESS_MAIN(TestSystemdService)
#include "tst_systemdservice.moc"
