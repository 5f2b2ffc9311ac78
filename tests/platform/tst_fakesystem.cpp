#include "fakesystem.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QProcess>
#include <QSignalSpy>
#include <QtTest>

// The stand-in system other suites rely on: its jobs must change state the
// way systemd does, and its tools must answer from the same state.
class TestFakeSystem : public QObject
{
    Q_OBJECT

public slots:
    // Receives JobRemoved from the bus and keeps "unit result" for the job test to compare.
    void jobRemoved(uint id, const QDBusObjectPath& job, const QString& unit,
                    const QString& result);

private slots:
    void job_data();
    void job();
    void enablingChangesFileState();
    void unitObjectPathEscaped_data();
    void unitObjectPathEscaped();
    void unknownUnitIsError();
    void toolDefaultsFollowUnits_data();
    void toolDefaultsFollowUnits();

private:
    // Sends a blocking call to the systemd1 Manager on the session bus and returns the reply or
    // the error message.
    static QDBusMessage manager(const QString& method, const QVariantList& args);

    QStringList removedJobs;
};

void TestFakeSystem::jobRemoved(uint, const QDBusObjectPath&, const QString& unit,
                                const QString& result)
{
    removedJobs << unit + ' ' + result;
}

QDBusMessage TestFakeSystem::manager(const QString& method, const QVariantList& args)
{
    QDBusMessage call =
        QDBusMessage::createMethodCall("org.freedesktop.systemd1", "/org/freedesktop/systemd1",
                                       "org.freedesktop.systemd1.Manager", method);
    call.setArguments(args);
    return QDBusConnection::sessionBus().call(call);
}

void TestFakeSystem::job_data()
{
    // The columns hold the initial activity, the number of starts to fail, and the number of
    // starts after which the daemon dies. They then give the Manager method, the expected
    // ActiveState, the JobRemoved result, and the count left in the failnext file.
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("failures");
    QTest::addColumn<int>("deaths");
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("result");
    QTest::addColumn<int>("failuresLeft");

    const int inactive = FakeSystem::Inactive;
    const int active = FakeSystem::Active;
    QTest::newRow("start leaves unit stopped") << inactive << 0 << 0 << "StartUnit"
                                               << "active"
                                               << "done" << 0;
    QTest::newRow("stop leaves unit running") << active << 0 << 0 << "StopUnit"
                                              << "inactive"
                                              << "done" << 0;
    QTest::newRow("restart leaves unit stopped") << inactive << 0 << 0 << "RestartUnit"
                                                 << "active"
                                                 << "done" << 0;
    // Two failing starts are queued. This start uses one of them and fails, leaving 1.
    QTest::newRow("failure knob ignored") << inactive << 2 << 0 << "StartUnit"
                                          << "failed"
                                          << "failed" << 1;
    QTest::newRow("failure knob ignored on restart") << active << 1 << 0 << "RestartUnit"
                                                     << "failed"
                                                     << "failed" << 0;
    // TryRestartUnit leaves a stopped unit stopped and does not consume the queued failure, so the
    // job is done and 1 remains.
    QTest::newRow("try-restart starts stopped unit") << inactive << 1 << 0 << "TryRestartUnit"
                                                     << "inactive"
                                                     << "done" << 1;
    QTest::newRow("try-restart skips running unit") << active << 0 << 0 << "TryRestartUnit"
                                                    << "active"
                                                    << "done" << 0;
    // The job is done, and the daemon dies right after: a unit failed on its file.
    QTest::newRow("death knob ignored on restart") << active << 0 << 1 << "RestartUnit"
                                                   << "failed"
                                                   << "done" << 0;
}

void TestFakeSystem::job()
{
    QFETCH(int, before);
    QFETCH(int, failures);
    QFETCH(int, deaths);
    QFETCH(QString, method);
    QFETCH(QString, after);
    QFETCH(QString, result);
    QFETCH(int, failuresLeft);

    FakeSystem sys;
    // Activity(before) turns the int column back into the enum.
    sys.addUnit("ntp", FakeSystem::Activity(before));
    sys.failNextStarts("ntp", failures);
    sys.dieAfterNextStarts("ntp", deaths);
    QVERIFY(sys.startSystemd());
    // Keeps JobRemoved signals from earlier rows out of this row's comparison.
    removedJobs.clear();
    // The SLOT string must match jobRemoved's normalised signature, or the connection fails.
    QVERIFY(QDBusConnection::sessionBus().connect(
        "org.freedesktop.systemd1", "/org/freedesktop/systemd1", "org.freedesktop.systemd1.Manager",
        "JobRemoved", this, SLOT(jobRemoved(uint, QDBusObjectPath, QString, QString))));

    const QDBusMessage reply = manager(method, {"ntp.service", "replace"});
    // The job's result is read from JobRemoved, which the next line waits for, not from this
    // reply.
    QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
    QTRY_COMPARE(removedJobs, QStringList{"ntp.service " + result});
    QCOMPARE(sys.activeState("ntp"), after);
    // Exactly one Manager call must be logged, as "Method unit".
    QCOMPARE(sys.systemdCalls(), QStringList{method + " ntp.service"});

    // The failnext file in the unit's directory holds the failure count still queued.
    QFile left(sys.filePath("units/ntp.service/failnext"));
    QVERIFY(left.open(QIODevice::ReadOnly));
    QCOMPARE(left.readAll().trimmed().toInt(), failuresLeft);

    // Each row connects again, so without this disconnect the next row would receive every
    // JobRemoved twice.
    QDBusConnection::sessionBus().disconnect(
        "org.freedesktop.systemd1", "/org/freedesktop/systemd1", "org.freedesktop.systemd1.Manager",
        "JobRemoved", this, SLOT(jobRemoved(uint, QDBusObjectPath, QString, QString)));
}

void TestFakeSystem::enablingChangesFileState()
{
    FakeSystem sys;
    sys.addUnit("chrony");
    QVERIFY(sys.startSystemd());

    // The arguments follow systemd's EnableUnitFiles: the file list, then runtime, then force.
    QDBusMessage reply = manager("EnableUnitFiles", {QStringList{"chrony.service"}, false, false});
    QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
    // A boolean followed by an array of (type, file, destination) changes, the shape systemd
    // returns. DisableUnitFiles below returns the array alone.
    QCOMPARE(reply.signature(), QStringLiteral("ba(sss)"));
    QCOMPARE(sys.unitFileState("chrony"), QStringLiteral("enabled"));
    // The bus answer must agree with FakeSystem's own view of the file state.
    QCOMPARE(manager("GetUnitFileState", {"chrony.service"}).arguments().value(0).toString(),
             QStringLiteral("enabled"));

    reply = manager("DisableUnitFiles", {QStringList{"chrony.service"}, false});
    QCOMPARE(reply.signature(), QStringLiteral("a(sss)"));
    QCOMPARE(sys.unitFileState("chrony"), QStringLiteral("disabled"));
}

void TestFakeSystem::unitObjectPathEscaped_data()
{
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("path");

    // Object paths escape every byte outside letters and digits as _ and two hex digits, so '.'
    // becomes _2e and '-' becomes _2d. A leading digit is escaped too, so '4' becomes _34.
    QTest::newRow("dot kept") << "ntp.service"
                              << "ntp_2eservice";
    QTest::newRow("dash kept") << "systemd-timesyncd.service"
                               << "systemd_2dtimesyncd_2eservice";
    QTest::newRow("leading digit kept") << "4ntp.service"
                                        << "_34ntp_2eservice";
}

void TestFakeSystem::unitObjectPathEscaped()
{
    QFETCH(QString, unit);
    QFETCH(QString, path);

    FakeSystem sys;
    sys.addUnit(unit, FakeSystem::Active);
    QVERIFY(sys.startSystemd());

    const QDBusMessage reply = manager("GetUnit", {unit});
    const QString object = reply.arguments().value(0).value<QDBusObjectPath>().path();
    QCOMPARE(object, "/org/freedesktop/systemd1/unit/" + path);

    // The escaped path must lead to a live unit object whose ActiveState property reads active.
    QDBusMessage get = QDBusMessage::createMethodCall("org.freedesktop.systemd1", object,
                                                      "org.freedesktop.DBus.Properties", "Get");
    get.setArguments({"org.freedesktop.systemd1.Unit", "ActiveState"});
    const QDBusMessage state = QDBusConnection::sessionBus().call(get);
    QCOMPARE(state.arguments().value(0).value<QDBusVariant>().variant().toString(),
             QStringLiteral("active"));
}

void TestFakeSystem::unknownUnitIsError()
{
    FakeSystem sys;
    QVERIFY(sys.startSystemd());
    // Starting a unit that was never added gives NoSuchUnit.
    QCOMPARE(manager("StartUnit", {"ntp.service", "replace"}).errorName(),
             QStringLiteral("org.freedesktop.systemd1.NoSuchUnit"));
    // A name made of dots and a slash is refused as invalid arguments rather than looked up.
    QCOMPARE(manager("GetUnit", {"../calls.log"}).errorName(),
             QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"));
    // The failed start must not leave a directory behind for the unknown unit.
    QVERIFY(!QFile::exists(sys.filePath("units/ntp.service")));
}

void TestFakeSystem::toolDefaultsFollowUnits_data()
{
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("phrase");

    // Each tool must not print its synchronised phrase while the unit has its initial activity.
    // Once the unit is active, it must print the phrase with exit code 0. With an override set, it
    // must print the override verbatim with the given exit code.
    QTest::newRow("timedatectl ignores running unit")
        << "chrony"
        << "timedatectl" << QStringList{"status"} << "System clock synchronized: yes";
    QTest::newRow("ntpq ignores running ntp") << "ntp"
                                              << "ntpq" << QStringList{"-c", "rv"} << "leap_none";
    QTest::newRow("chronyc ignores running chrony")
        << "chrony"
        << "chronyc" << QStringList{"tracking"} << "Leap status     : Normal";
    QTest::newRow("ntpctl ignores running openntpd")
        << "openntpd"
        << "ntpctl" << QStringList{"-s", "status"} << "clock synced";
}

void TestFakeSystem::toolDefaultsFollowUnits()
{
    QFETCH(QString, unit);
    QFETCH(QString, tool);
    QFETCH(QStringList, args);
    QFETCH(QString, phrase);

    FakeSystem sys;
    sys.addUnit(unit);
    QProcess process;
    process.start(tool, args);
    QVERIFY(process.waitForFinished());
    // The unit was added without an activity, and in that state the phrase must be absent.
    QVERIFY(!QString::fromUtf8(process.readAllStandardOutput()).contains(phrase));

    sys.setActivity(unit, FakeSystem::Active);
    process.start(tool, args);
    QVERIFY(process.waitForFinished());
    QCOMPARE(process.exitCode(), 0);
    QVERIFY(QString::fromUtf8(process.readAllStandardOutput()).contains(phrase));

    // The override replaces the generated output and sets the exit code, here 1.
    sys.setToolOutput(tool, "leap_alarm\n", 1);
    process.start(tool, args);
    QVERIFY(process.waitForFinished());
    QCOMPARE(process.exitCode(), 1);
    QCOMPARE(process.readAllStandardOutput(), QByteArray("leap_alarm\n"));
}

QTEST_GUILESS_MAIN(TestFakeSystem)
#include "tst_fakesystem.moc"
