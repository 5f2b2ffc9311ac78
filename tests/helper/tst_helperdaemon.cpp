/*
 * Runs the helper program in sandbox mode as a child process and drives it over the session bus. A
 * fake systemd, a fake polkit process and a fake NTP server in this process stand in for the
 * system. initTestCase starts the fakes and one shared helper; init clears logs, backups, polkit
 * controls and unit states before every test, while the helper itself keeps running. Each test
 * checks the D-Bus reply and then the side effects: lines polkit logged, systemd calls made, and
 * files and backups left under the sandbox root. Tests that need other helper options restart it
 * and then start it plain again, and helperExitsCleanly stops it, so it runs last.
 */
#include "fakentpserver.h"
#include "fakesystem.h"
#include "helperinterface.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/stat.h>

namespace Helper = VornAdmin::Helper;

// Lets FakeSystem::Activity be used as a column type in the data tables below.
Q_DECLARE_METATYPE(FakeSystem::Activity)

// The real helper in sandbox mode, with the fake systemd and the fake polkit
// authority on the test's private bus.
class TestHelperDaemon : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void unitCommands_data();
    void unitCommands();
    void deniedCallerChangesNothing_data();
    void deniedCallerChangesNothing();
    void forgedAuthorisationIgnored();
    void callerLeavingIsNotServed_data();
    void callerLeavingIsNotServed();
    void invalidRequestNeverReachesPolkit_data();
    void invalidRequestNeverReachesPolkit();
    void unknownMethodAnswered();
    void install_data();
    void install();
    void backupsRotate();
    void rolledBackInstallsKeepHistory();
    void failedRestartPutsOldFileBack_data();
    void failedRestartPutsOldFileBack();
    void silentSystemdIsBounded();
    void helperLeavesWithItsBus();
    void plantedLinkNotFollowed_data();
    void plantedLinkNotFollowed();
    void chronyParserJudgesFile();
    void fileChangedSinceReadIsKept_data();
    void fileChangedSinceReadIsKept();
    void fileChangedDuringCheckIsKept_data();
    void fileChangedDuringCheckIsKept();
    void syncClockStepsByOffset();
    void syncDoesNotBlockOtherCallers();
    // Last: it stops the shared helper.
    void helperExitsCleanly_data();
    void helperExitsCleanly();

private:
    void startHelper(const QStringList& extra = {});
    void restartHelper(const QStringList& extra = {});
    void writeState(const QString& relative, const QByteArray& content);
    QDBusMessage call(const char* method, const QVariantList& arguments, int timeoutMs = 20000);
    // An InstallConfig request given without the digest of what was read gets
    // the digest of the file as it is now: the caller read it just before.
    // For the rows of a table shared with other methods.
    QVariantList asRead(const QString& method, QVariantList arguments) const;
    // Maps a system path into the sandbox the helper was given as its root, so "/etc/ntp.conf"
    // here is the file that requests name as /etc/ntp.conf.
    QString root(const QString& path) const { return sandbox.path() + path; }
    void writeConfig(const QString& path, const QByteArray& content, mode_t mode);
    QByteArray readConfig(const QString& path) const;
    // What a client that read path now sends as the digest.
    QString digestOf(const QString& path) const;
    QStringList polkitCalls() const;
    QStringList backupsOf(const QString& flatName) const;

    // Fake systemd; the control and log files of the fakes, such as polkit.log and calls.log, live
    // under its filePath.
    FakeSystem sys;
    QTemporaryDir sandbox;
    // The fake polkit authority, started once and stopped in cleanupTestCase; tests steer its
    // answers through files written with writeState.
    QProcess polkit;
    // Restarted by several tests; every test except the last must leave it running with its name
    // registered.
    QProcess helper;
    // Answers inside this process's event loop, so every call to the helper must keep that loop
    // running; its request counter is not reset between tests.
    FakeNtpServer ntp;
};

namespace {

// Registered with the fake systemd at start, and reset to inactive and disabled before each test.
const QStringList Units = {"ntp", "timemaster", "openntpd", "chrony", "systemd-timesyncd"};

// Succeeds only if the child's first stdout line is exactly "ready" and arrives within 10 s;
// stderr goes through to the test log.
bool startAndAwaitReady(QProcess& process)
{
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(QIODevice::ReadOnly);
    return process.waitForReadyRead(10000) && process.readLine().trimmed() == "ready";
}

// Sends SIGTERM and waits up to 5 s; a process that has already exited is left alone.
void stop(QProcess& process)
{
    if (process.state() != QProcess::NotRunning) {
        process.terminate();
        process.waitForFinished(5000);
    }
}

} // namespace

// Order matters: the units are added before the fake systemd starts, and polkit is ready before
// the helper starts, because authorised requests go through it. VORN_BINARY_DIR points at the
// build tree that holds both programs.
void TestHelperDaemon::initTestCase()
{
    QVERIFY(sandbox.isValid());
    for (const QString& unit : Units) {
        sys.addUnit(unit);
    }
    QVERIFY(sys.startSystemd());
    const QString binaries = qEnvironmentVariable("VORN_BINARY_DIR");
    polkit.setProgram(binaries + "/sandbox/fakepolkit/fake-polkit");
    QVERIFY(startAndAwaitReady(polkit));

    // Parent directories of the config targets; writeConfig uses QFile, which does not create
    // them.
    for (const char* dir : {"/etc/chrony", "/etc/linuxptp", "/etc/openntpd", "/etc/systemd"}) {
        QVERIFY(QDir().mkpath(root(dir)));
    }
    startHelper();
}

void TestHelperDaemon::startHelper(const QStringList& extra)
{
    // The helper gets the sandbox as its root and the port of the in-process fake NTP server.
    QStringList arguments = {"--sandbox", "--root", sandbox.path(), "--ntp-port",
                             QString::number(ntp.port())};
    // VORN_TEST_CHRONYD is set at build time and is empty when no chronyd is available, in which
    // case the option is left out.
    const QString chronyd = QStringLiteral(VORN_TEST_CHRONYD);
    if (!chronyd.isEmpty()) {
        arguments << "--chronyd" << chronyd;
    }
    // Forwarded channels put the helper's own output into the test log.
    helper.setProcessChannelMode(QProcess::ForwardedChannels);
    helper.start(qEnvironmentVariable("VORN_BINARY_DIR") + "/platform/helper/vornadmin-helper",
                 arguments + extra);
    QVERIFY(helper.waitForStarted());
    // Readiness means the helper's well-known name has appeared on the session bus, waited for up
    // to 10 s.
    QTRY_VERIFY_WITH_TIMEOUT(QDBusConnection::sessionBus().interface()->isServiceRegistered(
                                 QLatin1String(Helper::ServiceName)),
                             10000);
}

void TestHelperDaemon::restartHelper(const QStringList& extra)
{
    stop(helper);
    // Waits until the old instance's name is gone; otherwise startHelper's check could pass on the
    // name of the process being stopped.
    QTRY_VERIFY(!QDBusConnection::sessionBus().interface()->isServiceRegistered(
        QLatin1String(Helper::ServiceName)));
    startHelper(extra);
}

void TestHelperDaemon::writeState(const QString& relative, const QByteArray& content)
{
    // Parents are created because init removes the whole polkit control directory.
    QVERIFY(QDir().mkpath(QFileInfo(sys.filePath(relative)).absolutePath()));
    QFile file(sys.filePath(relative));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

void TestHelperDaemon::cleanupTestCase()
{
    stop(helper);
    stop(polkit);
}

// The helper keeps running between tests, so the state it acts on is put back here: polkit's log
// and control directory, the systemd call log, the clock step log, every backup, each unit's state
// and the NTP fault. The NTP offset and request count are not reset.
void TestHelperDaemon::init()
{
    QFile::remove(sys.filePath("polkit.log"));
    QDir(sys.filePath("polkit")).removeRecursively();
    QFile::remove(sys.filePath("calls.log"));
    QFile::remove(root("/clock-steps.log"));
    QDir(root("/var/backups")).removeRecursively();
    for (const QString& unit : Units) {
        sys.setActivity(unit, FakeSystem::Inactive);
        sys.setEnabling(unit, FakeSystem::Disabled);
    }
    ntp.setFault(FakeNtpServer::Fault::None);
}

QDBusMessage TestHelperDaemon::call(const char* method, const QVariantList& arguments,
                                    int timeoutMs)
{
    QDBusMessage message = QDBusMessage::createMethodCall(Helper::ServiceName, Helper::ObjectPath,
                                                          Helper::Interface, method);
    message.setArguments(arguments);
    // Asynchronous, so that the fake NTP server in this process can answer meanwhile.
    QDBusPendingCallWatcher watcher(QDBusConnection::sessionBus().asyncCall(message, timeoutMs));
    QSignalSpy finished(&watcher, &QDBusPendingCallWatcher::finished);
    // Waits one second longer than the D-Bus timeout, so that the bus's own timeout error arrives
    // as the reply before this wait runs out.
    if (!watcher.isFinished()) {
        finished.wait(timeoutMs + 1000);
    }
    return watcher.reply();
}

QVariantList TestHelperDaemon::asRead(const QString& method, QVariantList arguments) const
{
    // The digest is read at the moment of the call; other methods and other argument counts pass
    // through as given, so rows meant to be invalid stay invalid.
    if (method == QLatin1String(Helper::InstallConfig) && arguments.size() == 3)
        arguments << digestOf(arguments.at(1).toString());
    return arguments;
}

void TestHelperDaemon::writeConfig(const QString& path, const QByteArray& content, mode_t mode)
{
    QFile file(root(path));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
    file.close();
    // chmod after closing sets the exact mode, including set-id and sticky bits, which creating
    // the file through QFile does not give.
    QCOMPARE(chmod(QFile::encodeName(root(path)).constData(), mode), 0);
}

QByteArray TestHelperDaemon::readConfig(const QString& path) const
{
    QFile file(root(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

QString TestHelperDaemon::digestOf(const QString& path) const
{
    QFile file(root(path));
    // An absent or unreadable file gives Helper::DigestAbsent, which is what a client that found
    // no file would send.
    return file.open(QIODevice::ReadOnly) ? Helper::contentDigest(file.readAll())
                                          : QString(Helper::DigestAbsent);
}

// One entry per polkit log line; without a log no check has been made since init, and the list is
// empty.
QStringList TestHelperDaemon::polkitCalls() const
{
    QFile log(sys.filePath("polkit.log"));
    if (!log.open(QIODevice::ReadOnly)) {
        return {};
    }
    return QString::fromUtf8(log.readAll()).split('\n', Qt::SkipEmptyParts);
}

// Backups are named after the path without its leading slash, with slashes turned into
// underscores, plus ".n". Sorting by name orders .1 to .9 correctly.
QStringList TestHelperDaemon::backupsOf(const QString& flatName) const
{
    return QDir(root("/var/backups/vornadmin-helper"))
        .entryList({flatName + ".*"}, QDir::Files, QDir::Name);
}

// Start, stop and restart expect one matching systemd call and the new activity. Enable and
// disable expect the unit-file call followed by Reload, and leave the activity as it was.
void TestHelperDaemon::unitCommands_data()
{
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<FakeSystem::Activity>("before");
    QTest::addColumn<QStringList>("systemdCalls");
    QTest::addColumn<QString>("activeAfter");
    QTest::addColumn<QString>("enabledAfter");

    QTest::newRow("start lost") << Helper::StartUnit << "chrony" << FakeSystem::Inactive
                                << QStringList{"StartUnit chrony.service"} << "active"
                                << "disabled";
    QTest::newRow("stop lost") << Helper::StopUnit << "ntp" << FakeSystem::Active
                               << QStringList{"StopUnit ntp.service"} << "inactive"
                               << "disabled";
    QTest::newRow("restart lost") << Helper::RestartUnit << "openntpd" << FakeSystem::Active
                                  << QStringList{"RestartUnit openntpd.service"} << "active"
                                  << "disabled";
    QTest::newRow("enable without reload")
        << Helper::EnableUnit << "systemd-timesyncd" << FakeSystem::Inactive
        << QStringList{"EnableUnitFiles systemd-timesyncd.service", "Reload"} << "inactive"
        << "enabled";
    QTest::newRow("disable without reload")
        << Helper::DisableUnit << "timemaster" << FakeSystem::Inactive
        << QStringList{"DisableUnitFiles timemaster.service", "Reload"} << "inactive"
        << "disabled";
}

void TestHelperDaemon::unitCommands()
{
    QFETCH(QString, method);
    QFETCH(QString, unit);
    QFETCH(FakeSystem::Activity, before);
    QFETCH(QStringList, systemdCalls);
    QFETCH(QString, activeAfter);
    QFETCH(QString, enabledAfter);

    sys.setActivity(unit, before);
    const QDBusMessage reply = call(qPrintable(method), {unit});
    QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
    QStringList calls = sys.systemdCalls();
    // Subscribe is dropped from every call list in this file, so only calls that act on units or
    // files are compared.
    calls.removeAll("Subscribe");
    QCOMPARE(calls, systemdCalls);
    QCOMPARE(sys.activeState(unit), activeAfter);
    QCOMPARE(sys.unitFileState(unit), enabledAfter);
    // One polkit check per request, for the manage-units action, with this connection's unique bus
    // name as the subject followed by "1".
    QCOMPARE(polkitCalls().size(), 1);
    QVERIFY2(polkitCalls().at(0).startsWith(QString(Helper::ActionManageUnits) +
                                            " system-bus-name " +
                                            QDBusConnection::sessionBus().baseService() + " 1"),
             qPrintable(polkitCalls().at(0)));
}

// An empty deny file refuses outright; "challenge" asks for an authentication that no agent can
// give. The install rows send the digest of the file's real content, so only the authorisation can
// stop them.
void TestHelperDaemon::deniedCallerChangesNothing_data()
{
    QTest::addColumn<QString>("method");
    QTest::addColumn<QVariantList>("arguments");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QByteArray>("answer"); // what polkit/deny holds

    QTest::newRow("start despite denial")
        << Helper::StartUnit << QVariantList{"ntp"} << Helper::ActionManageUnits << QByteArray();
    QTest::newRow("enable despite denial")
        << Helper::EnableUnit << QVariantList{"ntp"} << Helper::ActionManageUnits << QByteArray();
    QTest::newRow("install despite denial") << Helper::InstallConfig
                                            << QVariantList{"ntp", "/etc/ntp.conf", "server evil\n",
                                                            Helper::contentDigest("server good\n")}
                                            << Helper::ActionWriteConfig << QByteArray();
    QTest::newRow("clock set despite denial")
        << Helper::SyncClock << QVariantList{"127.0.0.1"} << Helper::ActionSetTime << QByteArray();
    // Not authorised but open to a challenge: a password would be needed and
    // no agent can ask for it (a session over ssh).
    QTest::newRow("start on a challenge") << Helper::StartUnit << QVariantList{"ntp"}
                                          << Helper::ActionManageUnits << QByteArray("challenge");
    QTest::newRow("install on a challenge") << Helper::InstallConfig
                                            << QVariantList{"ntp", "/etc/ntp.conf", "server evil\n",
                                                            Helper::contentDigest("server good\n")}
                                            << Helper::ActionWriteConfig << QByteArray("challenge");
    QTest::newRow("clock set on a challenge") << Helper::SyncClock << QVariantList{"127.0.0.1"}
                                              << Helper::ActionSetTime << QByteArray("challenge");
}

void TestHelperDaemon::deniedCallerChangesNothing()
{
    QFETCH(QString, method);
    QFETCH(QVariantList, arguments);
    QFETCH(QString, action);
    QFETCH(QByteArray, answer);

    writeConfig("/etc/ntp.conf", "server good\n", 0644);
    writeState("polkit/deny", answer);

    // The NTP server's counter is not reset per test, so the count before the call is the baseline
    // for proving that no query was sent.
    const int requestsBefore = ntp.requests();
    const QDBusMessage reply = call(qPrintable(method), arguments);
    QCOMPARE(reply.errorName(), QString(Helper::ErrorNotAuthorized));
    QCOMPARE(polkitCalls().size(), 1);
    QVERIFY(polkitCalls().at(0).startsWith(action + ' '));
    QStringList calls = sys.systemdCalls();
    calls.removeAll("Subscribe");
    QCOMPARE(calls, QStringList());
    QCOMPARE(readConfig("/etc/ntp.conf"), QByteArray("server good\n"));
    // Hidden entries are included, so a temporary file left beside the target would show.
    QCOMPARE(QDir(root("/etc")).entryList(QDir::Files | QDir::Hidden), QStringList{"ntp.conf"});
    QCOMPARE(ntp.requests(), requestsBefore);
    QVERIFY(!QFile::exists(root("/clock-steps.log")));
}

void TestHelperDaemon::forgedAuthorisationIgnored()
{
    // polkit says no, but another client of the bus answers "yes" first: the
    // session bus lets such unrequested replies through.
    writeConfig("/etc/ntp.conf", "server good\n", 0644);
    // deny makes the real answer a refusal, forge has a forged yes sent first, and delay holds the
    // real answer back by 300 so that the forged one comes first.
    writeState("polkit/deny", "");
    writeState("polkit/forge", "");
    writeState("polkit/delay", "300");
    const QDBusMessage reply =
        call(Helper::InstallConfig,
             {"ntp", "/etc/ntp.conf", "server evil\n", Helper::contentDigest("server good\n")});
    QCOMPARE(reply.errorName(), QString(Helper::ErrorNotAuthorized));
    QCOMPARE(readConfig("/etc/ntp.conf"), QByteArray("server good\n"));
    QCOMPARE(polkitCalls().size(), 1);
    QTest::qWait(500); // the true answer, then nothing more
    // After the wait there are still no systemd calls and the file is untouched, so there was no
    // late reaction to the forged reply.
    QStringList calls = sys.systemdCalls();
    calls.removeAll("Subscribe");
    QCOMPARE(calls, QStringList());
    QCOMPARE(readConfig("/etc/ntp.conf"), QByteArray("server good\n"));
}

// The first three rows carry no digest; asRead adds the current one when the request is sent, so
// each request is otherwise valid and only the caller's leaving stops it.
void TestHelperDaemon::callerLeavingIsNotServed_data()
{
    QTest::addColumn<QString>("method");
    QTest::addColumn<QVariantList>("arguments");
    QTest::addColumn<bool>("duringCheck"); // else while polkit decides

    QTest::newRow("install for a caller gone during polkit")
        << Helper::InstallConfig << QVariantList{"ntp", "/etc/ntp.conf", "server evil\n"} << false;
    QTest::newRow("start for a caller gone during polkit")
        << Helper::StartUnit << QVariantList{"ntp"} << false;
    QTest::newRow("clock set for a caller gone during polkit")
        << Helper::SyncClock << QVariantList{"127.0.0.1"} << false;
    // Uses the chrony target, whose install runs the program given by --chronyd, here a slow
    // script.
    QTest::newRow("install for a caller gone during the daemon's check")
        << Helper::InstallConfig
        << QVariantList{"chrony", "/etc/chrony/chrony.conf", "server evil\n"} << true;
}

void TestHelperDaemon::callerLeavingIsNotServed()
{
    QFETCH(QString, method);
    QFETCH(QVariantList, arguments);
    QFETCH(bool, duringCheck);

    writeConfig("/etc/ntp.conf", "server good\n", 0644);
    writeConfig("/etc/chrony/chrony.conf", "server good\n", 0644);
    QTemporaryDir bin;
    const QString checked = bin.filePath("checked");
    if (duringCheck) {
        // A chronyd whose parser takes its time, and says when it has begun.
        const QString slow = bin.filePath("chronyd");
        QFile script(slow);
        QVERIFY(script.open(QIODevice::WriteOnly));
        // The script marks the start of the check by creating "checked", then sleeps 1 s, so the
        // caller can leave in the middle of the check.
        script.write(QString("#!/bin/sh\n: > '%1'\nsleep 1\n").arg(checked).toUtf8());
        script.close();
        // Owner read and execute only.
        QVERIFY(script.setPermissions(QFile::ReadOwner | QFile::ExeOwner));
        restartHelper({"--chronyd", slow});
    } else {
        // Here polkit's answer is held back instead, leaving the caller time to leave before it
        // comes.
        writeState("polkit/delay", "1000");
    }

    {
        // A separate named connection, so closing it makes only this caller leave the bus while
        // the test's own connection stays.
        QDBusConnection caller =
            QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("leaving"));
        QDBusMessage message = QDBusMessage::createMethodCall(
            Helper::ServiceName, Helper::ObjectPath, Helper::Interface, method);
        message.setArguments(asRead(method, arguments));
        // send does not wait for a reply; the caller is gone before any answer could come.
        QVERIFY(caller.send(message));
        if (duringCheck) {
            // The caller leaves only once the check has begun, or once polkit has logged the
            // request.
            QTRY_VERIFY(QFile::exists(checked));
        } else {
            QTRY_COMPARE(polkitCalls().size(), 1);
        }
    }
    QDBusConnection::disconnectFromBus(QStringLiteral("leaving")); // the last reference: it closes

    QTest::qWait(1500); // past polkit's decision and the check
    if (!duringCheck) {
        // The last field of polkit's first log line identifies the check, and the helper must then
        // cancel that same id.
        const QString id = polkitCalls().at(0).section(' ', -1);
        QVERIFY(!id.isEmpty());
        QCOMPARE(polkitCalls().value(1), "cancel " + id);
    }
    QCOMPARE(readConfig("/etc/ntp.conf"), QByteArray("server good\n"));
    QCOMPARE(readConfig("/etc/chrony/chrony.conf"), QByteArray("server good\n"));
    QCOMPARE(QDir(root("/etc/chrony")).entryList(QDir::Files | QDir::Hidden),
             QStringList{"chrony.conf"});
    QStringList calls = sys.systemdCalls();
    calls.removeAll("Subscribe");
    QCOMPARE(calls, QStringList());
    QVERIFY(!QFile::exists(root("/clock-steps.log")));
    // Still serving the others.
    QCOMPARE(call(Helper::StartUnit, {"chrony"}).type(), QDBusMessage::ReplyMessage);
    // Puts the plain helper back for the tests that follow.
    if (duringCheck) {
        restartHelper();
    }
}

void TestHelperDaemon::invalidRequestNeverReachesPolkit_data()
{
    QTest::addColumn<QString>("method");
    QTest::addColumn<QVariantList>("arguments");

    // One character over 1 MiB, for the oversized-content row.
    const QString big(1024 * 1024 + 1, 'x');
    QTest::newRow("unknown unit started") << Helper::StartUnit << QVariantList{"sshd"};
    QTest::newRow("unit file name stopped") << Helper::StopUnit << QVariantList{"ntp.service"};
    QTest::newRow("path as unit enabled") << Helper::EnableUnit << QVariantList{"../ntp"};
    QTest::newRow("number as unit") << Helper::RestartUnit << QVariantList{42};
    QTest::newRow("missing argument") << Helper::DisableUnit << QVariantList{};
    // The install rows with four arguments carry a digest, so each is refused for the argument its
    // row names.
    QTest::newRow("unknown unit installed")
        << Helper::InstallConfig << QVariantList{"sshd", "/etc/ssh/sshd_config", "x", "absent"};
    QTest::newRow("other unit's target written")
        << Helper::InstallConfig << QVariantList{"chrony", "/etc/ntp.conf", "server a\n", "absent"};
    QTest::newRow("foreign target written")
        << Helper::InstallConfig << QVariantList{"ntp", "/etc/shadow", "root::0:0\n", "absent"};
    QTest::newRow("oversized content written")
        << Helper::InstallConfig << QVariantList{"ntp", "/etc/ntp.conf", big, "absent"};
    // Three arguments and no asRead here: a missing digest is itself invalid.
    QTest::newRow("install without digest overwrites unseen")
        << Helper::InstallConfig << QVariantList{"ntp", "/etc/ntp.conf", "server a\n"};
    QTest::newRow("empty digest skips the check")
        << Helper::InstallConfig << QVariantList{"ntp", "/etc/ntp.conf", "server a\n", ""};
    QTest::newRow("path as digest")
        << Helper::InstallConfig
        << QVariantList{"ntp", "/etc/ntp.conf", "server a\n", "/etc/ntp.conf"};
    // SyncClock rows: hosts that are empty, look like options, hold spaces or shell characters,
    // run to 300 characters, end in a line feed, or name multicast, broadcast or wildcard
    // addresses.
    QTest::newRow("empty host looked up") << Helper::SyncClock << QVariantList{""};
    QTest::newRow("option as host") << Helper::SyncClock << QVariantList{"-o"};
    QTest::newRow("host with space") << Helper::SyncClock << QVariantList{"a b"};
    QTest::newRow("host with shell command") << Helper::SyncClock << QVariantList{"x;rm"};
    QTest::newRow("300-character host") << Helper::SyncClock << QVariantList{QString(300, 'a')};
    QTest::newRow("host ending in a line feed")
        << Helper::SyncClock << QVariantList{"ntp.example\n"};
    QTest::newRow("address ending in a line feed")
        << Helper::SyncClock << QVariantList{"127.0.0.1\n"};
    QTest::newRow("multicast server") << Helper::SyncClock << QVariantList{"224.0.0.1"};
    QTest::newRow("broadcast server") << Helper::SyncClock << QVariantList{"255.255.255.255"};
    QTest::newRow("wildcard server") << Helper::SyncClock << QVariantList{"::"};
}

void TestHelperDaemon::invalidRequestNeverReachesPolkit()
{
    QFETCH(QString, method);
    QFETCH(QVariantList, arguments);

    writeConfig("/etc/ntp.conf", "server good\n", 0644);
    const QDBusMessage reply = call(qPrintable(method), arguments);
    QCOMPARE(reply.errorName(), QString(Helper::ErrorInvalidArgument));
    QVERIFY(!reply.errorMessage().isEmpty());
    for (const QChar c : reply.errorMessage()) {
        QVERIFY2(c.category() != QChar::Other_Control, qPrintable(reply.errorMessage()));
    }
    // The refusal comes before authorisation: polkit is never asked and systemd is never called.
    QCOMPARE(polkitCalls(), QStringList());
    QStringList calls = sys.systemdCalls();
    calls.removeAll("Subscribe");
    QCOMPARE(calls, QStringList());
    QCOMPARE(readConfig("/etc/ntp.conf"), QByteArray("server good\n"));
}

void TestHelperDaemon::unknownMethodAnswered()
{
    // A method the interface does not have gets the standard D-Bus unknown-method error, and no
    // polkit check.
    const QDBusMessage reply = call("RemoveFile", {"/etc/shadow"});
    QCOMPARE(reply.errorName(), QString("org.freedesktop.DBus.Error.UnknownMethod"));
    QCOMPARE(polkitCalls(), QStringList());
}

// modeAfter keeps the old file's permission bits but drops set-id and sticky bits (06755 gives
// 0755, 01640 gives 0640), and a new file gets 0644. An active unit expects LoadUnit,
// TryRestartUnit, LoadUnit; inactive and failed units expect only LoadUnit and keep their state.
void TestHelperDaemon::install_data()
{
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("previousMode"); // 0: no previous file
    QTest::addColumn<FakeSystem::Activity>("activity");
    QTest::addColumn<QStringList>("systemdCalls");
    QTest::addColumn<int>("modeAfter");

    QTest::newRow("running unit not restarted, mode lost")
        << "systemd-timesyncd"
        << "/etc/systemd/timesyncd.conf" << 0640 << FakeSystem::Active
        << QStringList{"LoadUnit systemd-timesyncd.service",
                       "TryRestartUnit systemd-timesyncd.service",
                       "LoadUnit systemd-timesyncd.service"}
        << 0640;
    QTest::newRow("stopped unit started") << "ntp"
                                          << "/etc/ntp.conf" << 0600 << FakeSystem::Inactive
                                          << QStringList{"LoadUnit ntp.service"} << 0600;
    QTest::newRow("failed unit started")
        << "timemaster"
        << "/etc/linuxptp/timemaster.conf" << 0644 << FakeSystem::Failed
        << QStringList{"LoadUnit timemaster.service"} << 0644;
    QTest::newRow("new file not 0644") << "ntp"
                                       << "/etc/ntp.conf" << 0 << FakeSystem::Inactive
                                       << QStringList{"LoadUnit ntp.service"} << 0644;
    QTest::newRow("set-id bits copied") << "ntp"
                                        << "/etc/ntp.conf" << 06755 << FakeSystem::Inactive
                                        << QStringList{"LoadUnit ntp.service"} << 0755;
    QTest::newRow("sticky bit copied") << "ntp"
                                       << "/etc/ntp.conf" << 01640 << FakeSystem::Inactive
                                       << QStringList{"LoadUnit ntp.service"} << 0640;
}

void TestHelperDaemon::install()
{
    QFETCH(QString, unit);
    QFETCH(QString, path);
    QFETCH(int, previousMode);
    QFETCH(FakeSystem::Activity, activity);
    QFETCH(QStringList, systemdCalls);
    QFETCH(int, modeAfter);

    // Removed first, so the only previous file is the one this row asks for.
    QFile::remove(root(path));
    if (previousMode != 0) {
        writeConfig(path, "old\n", static_cast<mode_t>(previousMode));
    }
    sys.setActivity(unit, activity);
    // Ends in non-ASCII UTF-8 bytes and is sent as a QString, so the file must match byte for byte
    // after crossing the bus.
    const QByteArray content = "server new.example iburst # \xc3\xa9t\xc3\xa9\n";
    const QDBusMessage reply =
        call(Helper::InstallConfig, {unit, path, QString::fromUtf8(content), digestOf(path)});
    QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
    QCOMPARE(readConfig(path), content);

    struct stat info
    {
    };
    QCOMPARE(stat(QFile::encodeName(root(path)).constData(), &info), 0);
    // Masked with 07777, so set-id and sticky bits are compared too.
    QCOMPARE(static_cast<int>(info.st_mode & 07777), modeAfter);
    const QFileInfo target(root(path));
    // Only the target is in its directory: no temporary file is left behind.
    QCOMPARE(QDir(target.absolutePath()).entryList(QDir::Files | QDir::Hidden),
             QStringList{target.fileName()});

    // Flat backup name: "/etc/ntp.conf" becomes "etc_ntp.conf".
    QString flat = path.mid(1);
    flat.replace('/', '_');
    // Exactly one backup holding the old content when there was a previous file, none otherwise.
    if (previousMode != 0) {
        QCOMPARE(backupsOf(flat), QStringList{flat + ".1"});
        QFile backup(root("/var/backups/vornadmin-helper/") + flat + ".1");
        QVERIFY(backup.open(QIODevice::ReadOnly));
        QCOMPARE(backup.readAll(), QByteArray("old\n"));
    } else {
        QCOMPARE(backupsOf(flat), QStringList());
    }

    QStringList calls = sys.systemdCalls();
    calls.removeAll("Subscribe");
    QCOMPARE(calls, systemdCalls);
    // The activity is still as set, so the install left inactive and failed units as they were.
    QCOMPARE(sys.activeState(unit), activity == FakeSystem::Active   ? QString("active")
                                    : activity == FakeSystem::Failed ? QString("failed")
                                                                     : QString("inactive"));
    QCOMPARE(polkitCalls().size(), 1);
    QVERIFY(polkitCalls().at(0).startsWith(QString(Helper::ActionWriteConfig) + ' '));
}

void TestHelperDaemon::backupsRotate()
{
    writeConfig("/etc/ntp.conf", "version 0\n", 0644);
    // Each install backs up the file it replaces: the install of version k saves version k-1.
    for (int version = 1; version <= 7; ++version) {
        const QDBusMessage reply = call(
            Helper::InstallConfig, {"ntp", "/etc/ntp.conf", QString("version %1\n").arg(version),
                                    digestOf("/etc/ntp.conf")});
        QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
    }
    // After seven installs only five backups are kept, with .n holding version 7-n: .1 is version
    // 6, .5 is version 2, and versions 0 and 1 are gone.
    QCOMPARE(backupsOf("etc_ntp.conf").size(), 5);
    for (int n = 1; n <= 5; ++n) {
        QFile backup(root("/var/backups/vornadmin-helper/etc_ntp.conf.") + QString::number(n));
        QVERIFY(backup.open(QIODevice::ReadOnly));
        QCOMPARE(backup.readAll(), QString("version %1\n").arg(7 - n).toUtf8());
    }
}

void TestHelperDaemon::rolledBackInstallsKeepHistory()
{
    writeConfig("/etc/ntp.conf", "version 0\n", 0644);
    // Three installs leave .1 as version 2, .2 as version 1, .3 as version 0, and the file at
    // version 3.
    for (int version = 1; version <= 3; ++version) {
        QCOMPARE(call(Helper::InstallConfig,
                      {"ntp", "/etc/ntp.conf", QString("version %1\n").arg(version),
                       digestOf("/etc/ntp.conf")})
                     .type(),
                 QDBusMessage::ReplyMessage);
    }
    // Five saves that the daemon does not survive, each rolled back to version 3.
    sys.setActivity("ntp", FakeSystem::Active);
    for (int attempt = 0; attempt < 5; ++attempt) {
        // Makes the unit's next start fail, so each install ends with ErrorFailed and puts version
        // 3 back.
        sys.failNextStarts("ntp", 1);
        QCOMPARE(call(Helper::InstallConfig,
                      {"ntp", "/etc/ntp.conf", "broken\n", digestOf("/etc/ntp.conf")})
                     .errorName(),
                 QString(Helper::ErrorFailed));
        QCOMPARE(readConfig("/etc/ntp.conf"), QByteArray("version 3\n"));
    }
    // The five rolled-back attempts add only one backup of version 3 between them, so .4 still
    // holds version 0.
    QCOMPARE(backupsOf("etc_ntp.conf").size(), 4);
    for (int n = 1; n <= 4; ++n) {
        QFile backup(root("/var/backups/vornadmin-helper/etc_ntp.conf.") + QString::number(n));
        QVERIFY(backup.open(QIODevice::ReadOnly));
        QCOMPARE(backup.readAll(), QString("version %1\n").arg(4 - n).toUtf8());
    }
}

void TestHelperDaemon::failedRestartPutsOldFileBack_data()
{
    // false: the restart job itself fails; true: the job is reported done but the unit dies
    // afterwards.
    QTest::addColumn<bool>("jobDone");

    QTest::newRow("failed restart job kept") << false;
    // systemd reports the job "done" and the unit "failed": the daemon died
    // on the new file right after starting.
    QTest::newRow("daemon dying after a done job kept") << true;
}

void TestHelperDaemon::failedRestartPutsOldFileBack()
{
    QFETCH(bool, jobDone);

    writeConfig("/etc/ntp.conf", "server good\n", 0644);
    sys.setActivity("ntp", FakeSystem::Active);
    if (jobDone) {
        sys.dieAfterNextStarts("ntp", 1);
    } else {
        sys.failNextStarts("ntp", 1);
    }
    const QDBusMessage reply = call(
        Helper::InstallConfig, {"ntp", "/etc/ntp.conf", "server bad\n", digestOf("/etc/ntp.conf")});
    // Either way the install fails, says the previous file was put back, and restores the old
    // content.
    QCOMPARE(reply.errorName(), QString(Helper::ErrorFailed));
    QVERIFY2(reply.errorMessage().contains("previous file was put back"),
             qPrintable(reply.errorMessage()));
    QCOMPARE(readConfig("/etc/ntp.conf"), QByteArray("server good\n"));
    QStringList calls = sys.systemdCalls();
    // TryRestartUnit applied the new file; RestartUnit then runs the unit on the restored file,
    // leaving it active.
    QVERIFY(calls.contains("TryRestartUnit ntp.service"));
    QVERIFY(calls.contains("RestartUnit ntp.service"));
    QCOMPARE(sys.activeState("ntp"), QString("active"));
}

void TestHelperDaemon::silentSystemdIsBounded()
{
    // A short systemd timeout and idle time, so both bounds fall within the test.
    restartHelper({"--systemd-timeout-ms", "1000", "--idle-ms", "3000"});
    // A chrony job that systemd never finishes: the start must fail after the timeout with a fixed
    // message.
    sys.hangNextJobs("chrony", 1);
    QDBusMessage reply = call(Helper::StartUnit, {"chrony"}, 10000);
    QCOMPARE(reply.errorName(), QString(Helper::ErrorFailed));
    QCOMPARE(reply.errorMessage(),
             QString("systemd did not finish the job for chrony.service in time"));

    // A save whose restart is never reported is answered and rolled back,
    // and frees the file for the next one.
    writeConfig("/etc/ntp.conf", "server good\n", 0644);
    sys.setActivity("ntp", FakeSystem::Active);
    sys.hangNextJobs("ntp", 1);
    // A 10 s call timeout, well above the 1 s systemd bound.
    reply = call(Helper::InstallConfig,
                 {"ntp", "/etc/ntp.conf", "server new\n", digestOf("/etc/ntp.conf")}, 10000);
    QCOMPARE(reply.errorName(), QString(Helper::ErrorFailed));
    QCOMPARE(readConfig("/etc/ntp.conf"), QByteArray("server good\n"));
    // The same install now succeeds, which needs the earlier one to have released the file.
    reply = call(Helper::InstallConfig,
                 {"ntp", "/etc/ntp.conf", "server new\n", digestOf("/etc/ntp.conf")}, 10000);
    QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
    QCOMPARE(readConfig("/etc/ntp.conf"), QByteArray("server new\n"));

    // Nothing left pending: the helper goes idle and leaves.
    QVERIFY(helper.waitForFinished(10000));
    QCOMPARE(helper.exitCode(), 0);
    // Starts the default helper again for the tests that follow, since this one has exited.
    startHelper();
}

void TestHelperDaemon::helperLeavesWithItsBus()
{
    QProcess bus;
    bus.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // A private bus daemon that prints its address as its first line.
    bus.start("dbus-daemon", {"--session", "--nofork", "--print-address"});
    QVERIFY(bus.waitForReadyRead(10000));
    const QString address = QString::fromUtf8(bus.readLine().trimmed());
    QProcess leaver;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DBUS_SESSION_BUS_ADDRESS", address);
    leaver.setProcessEnvironment(environment);
    leaver.setProcessChannelMode(QProcess::ForwardedChannels);
    // This helper connects to the private bus and is given no NTP port; the test only checks how
    // it leaves.
    leaver.start(qEnvironmentVariable("VORN_BINARY_DIR") + "/platform/helper/vornadmin-helper",
                 {"--sandbox", "--root", sandbox.path()});
    {
        // A named connection to the private bus, closed after the block, so that only the bus's
        // death remains.
        QDBusConnection other = QDBusConnection::connectToBus(address, "other");
        QTRY_VERIFY_WITH_TIMEOUT(
            other.interface()->isServiceRegistered(QLatin1String(Helper::ServiceName)), 10000);
    }
    QDBusConnection::disconnectFromBus("other");
    // Killing the bus daemon severs the helper's only connection.
    bus.kill();
    bus.waitForFinished();
    // Long before its idle time of 30 s.
    QVERIFY(leaver.waitForFinished(5000));
    QCOMPARE(leaver.exitStatus(), QProcess::NormalExit);
    QCOMPARE(leaver.exitCode(), 0);
}

// Either the target itself or the backup directory becomes a symbolic link pointing outside the
// sandbox.
void TestHelperDaemon::plantedLinkNotFollowed_data()
{
    QTest::addColumn<QString>("link");

    QTest::newRow("link at the target written through") << "/etc/ntp.conf";
    QTest::newRow("linked backup directory written into") << "/var/backups/vornadmin-helper";
}

void TestHelperDaemon::plantedLinkNotFollowed()
{
    QFETCH(QString, link);

    // Removed first, so writeConfig creates a fresh regular file even if an earlier row ended
    // before removing its link.
    QFile::remove(root("/etc/ntp.conf"));
    writeConfig("/etc/ntp.conf", "server good\n", 0644);
    QTemporaryDir elsewhere;
    QVERIFY(elsewhere.isValid());
    const QString victim = elsewhere.filePath("victim");
    QFile victimFile(victim);
    QVERIFY(victimFile.open(QIODevice::WriteOnly));
    victimFile.write("untouched\n");
    victimFile.close();
    // The directory's mode is fixed at 0755, so a chmod done through the link would be detected
    // below.
    QVERIFY(chmod(QFile::encodeName(elsewhere.path()).constData(), 0755) == 0);
    QVERIFY(QDir().mkpath(QFileInfo(root(link)).absolutePath()));
    // For the target row this removes the file just written, so the target becomes a link to the
    // victim file; for the other row the link takes the backup directory's place.
    QFile::remove(root(link));
    QVERIFY(QFile::link(link.startsWith("/etc") ? victim : elsewhere.path(), root(link)));

    // The digest is of the content written before the link was planted.
    const QDBusMessage reply =
        call(Helper::InstallConfig,
             {"ntp", "/etc/ntp.conf", "server evil\n", Helper::contentDigest("server good\n")});
    QCOMPARE(reply.errorName(), QString(Helper::ErrorFailed));
    // The caller learns what went wrong, not where the helper keeps its files.
    QVERIFY2(!reply.errorMessage().contains(sandbox.path()), qPrintable(reply.errorMessage()));
    // The link is left in place, nothing is created in the linked directory, and the victim file
    // is unchanged.
    QVERIFY(QFileInfo(root(link)).isSymLink());
    QCOMPARE(QDir(elsewhere.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"victim"});
    QVERIFY(victimFile.open(QIODevice::ReadOnly));
    QCOMPARE(victimFile.readAll(), QByteArray("untouched\n"));
    // With the backup directory linked, the install stops before replacing the target.
    if (!link.startsWith("/etc")) {
        QCOMPARE(readConfig("/etc/ntp.conf"), QByteArray("server good\n"));
    }
    struct stat info
    {
    };
    QCOMPARE(stat(QFile::encodeName(elsewhere.path()).constData(), &info), 0);
    QCOMPARE(static_cast<int>(info.st_mode & 07777), 0755);
    QStringList calls = sys.systemdCalls();
    calls.removeAll("Subscribe");
    QCOMPARE(calls, QStringList());
    // Removes the link so that later tests find none.
    QFile::remove(root(link));
}

void TestHelperDaemon::chronyParserJudgesFile()
{
    // Needs the real chronyd parser, which is absent when VORN_TEST_CHRONYD is empty.
    if (QStringLiteral(VORN_TEST_CHRONYD).isEmpty()) {
        QSKIP("no chronyd could be fetched (scripts/fetch-chronyd.sh)");
    }
    writeConfig("/etc/chrony/chrony.conf", "pool old.example iburst\n", 0644);
    QDBusMessage reply =
        call(Helper::InstallConfig,
             {"chrony", "/etc/chrony/chrony.conf", "pool new.example iburst\nnosuchdirective 1\n",
              digestOf("/etc/chrony/chrony.conf")});
    QCOMPARE(reply.errorName(), QString(Helper::ErrorFailed));
    // The parser's own complaint reaches the caller, naming the line and the path as the request
    // gave it.
    QVERIFY2(reply.errorMessage().contains("Invalid directive at line 2 in file "
                                           "/etc/chrony/chrony.conf"),
             qPrintable(reply.errorMessage()));
    QCOMPARE(readConfig("/etc/chrony/chrony.conf"), QByteArray("pool old.example iburst\n"));
    QCOMPARE(QDir(root("/etc/chrony")).entryList(QDir::Files | QDir::Hidden),
             QStringList{"chrony.conf"});
    // No backup is made for a file the parser rejected.
    QCOMPARE(backupsOf("etc_chrony_chrony.conf"), QStringList());

    // The same file with a valid second line is accepted.
    reply = call(Helper::InstallConfig,
                 {"chrony", "/etc/chrony/chrony.conf", "pool new.example iburst\nmakestep 1 3\n",
                  digestOf("/etc/chrony/chrony.conf")});
    QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
    QCOMPARE(readConfig("/etc/chrony/chrony.conf"),
             QByteArray("pool new.example iburst\nmakestep 1 3\n"));
}

// The digest is what the client read; each row's file on disk differs from it by new content, by
// existing where it was absent, by being gone, or by one appended byte.
void TestHelperDaemon::fileChangedSinceReadIsKept_data()
{
    QTest::addColumn<QByteArray>("onDisk"); // empty: no file
    QTest::addColumn<QString>("digest");

    QTest::newRow("edit made in a shell overwritten")
        << QByteArray("server shell.example\n") << Helper::contentDigest("server old.example\n");
    QTest::newRow("file created since overwritten")
        << QByteArray("server created.example\n") << QString(Helper::DigestAbsent);
    QTest::newRow("file removed since recreated")
        << QByteArray() << Helper::contentDigest("server old.example\n");
    QTest::newRow("one byte appended overwritten")
        << QByteArray("server old.example\n\n") << Helper::contentDigest("server old.example\n");
}

void TestHelperDaemon::fileChangedSinceReadIsKept()
{
    QFETCH(QByteArray, onDisk);
    QFETCH(QString, digest);

    QFile::remove(root("/etc/ntp.conf"));
    if (!onDisk.isEmpty()) {
        writeConfig("/etc/ntp.conf", onDisk, 0644);
    }
    // Active, so an install that went ahead would show up as a restart among the systemd calls.
    sys.setActivity("ntp", FakeSystem::Active);
    const QDBusMessage reply =
        call(Helper::InstallConfig, {"ntp", "/etc/ntp.conf", "server mine.example\n", digest});
    QCOMPARE(reply.errorName(), QString(Helper::ErrorChanged));
    QVERIFY2(reply.errorMessage().contains("/etc/ntp.conf was changed by someone else"),
             qPrintable(reply.errorMessage()));
    QCOMPARE(readConfig("/etc/ntp.conf"), onDisk.isEmpty() ? QByteArray("<missing>") : onDisk);
    // Hidden names are listed too, so a temporary next to the target would show; in the removed
    // row nothing may be created.
    QCOMPARE(QDir(root("/etc")).entryList({"*ntp*"}, QDir::Files | QDir::Hidden),
             onDisk.isEmpty() ? QStringList() : QStringList{"ntp.conf"});
    QCOMPARE(backupsOf("etc_ntp.conf"), QStringList());
    QStringList calls = sys.systemdCalls();
    calls.removeAll("Subscribe");
    QCOMPARE(calls, QStringList());
    QFile::remove(root("/etc/ntp.conf"));
}

// The fake parser runs each edit with $target set to the file's sandbox path; after is what the
// file must hold afterwards, or "<missing>" once it is removed.
void TestHelperDaemon::fileChangedDuringCheckIsKept_data()
{
    QTest::addColumn<QString>("edit"); // shell command run while the parser judges the file
    QTest::addColumn<QByteArray>("after");

    QTest::newRow("line appended in place overwritten")
        << "printf 'server shell.example\\n' >> \"$target\""
        << QByteArray("pool old.example iburst\nserver shell.example\n");
    QTest::newRow("file saved by rename overwritten")
        << "printf 'pool shell.example\\n' > \"$target.new\" && mv \"$target.new\" \"$target\""
        << QByteArray("pool shell.example\n");
    QTest::newRow("file removed recreated") << "rm \"$target\"" << QByteArray("<missing>");
}

void TestHelperDaemon::fileChangedDuringCheckIsKept()
{
    QFETCH(QString, edit);
    QFETCH(QByteArray, after);

    // A parser that accepts every file, but meanwhile someone else edits the
    // target: the helper must compare where it replaces the file, not only
    // when the request came.
    QTemporaryDir bin;
    QVERIFY(bin.isValid());
    const QString parser = bin.filePath("chronyd");
    QFile script(parser);
    QVERIFY(script.open(QIODevice::WriteOnly));
    // The script sets target and then runs the row's edit, so its exit status is that of the edit.
    script.write(QString("#!/bin/sh\ntarget='%1'\n%2\n")
                     .arg(root("/etc/chrony/chrony.conf"), edit)
                     .toUtf8());
    script.close();
    QVERIFY(script.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    // Restarts the helper with the script as its chronyd.
    stop(helper);
    QTRY_VERIFY(!QDBusConnection::sessionBus().interface()->isServiceRegistered(
        QLatin1String(Helper::ServiceName)));
    startHelper({"--chronyd", parser});

    writeConfig("/etc/chrony/chrony.conf", "pool old.example iburst\n", 0644);
    sys.setActivity("chrony", FakeSystem::Active);
    const QDBusMessage reply =
        call(Helper::InstallConfig, {"chrony", "/etc/chrony/chrony.conf", "pool mine.example\n",
                                     digestOf("/etc/chrony/chrony.conf")});
    // The plain helper is restored before any check, because a failed QCOMPARE returns from this
    // test and would otherwise leave the script in place for later tests.
    stop(helper);
    QTRY_VERIFY(!QDBusConnection::sessionBus().interface()->isServiceRegistered(
        QLatin1String(Helper::ServiceName)));
    startHelper();

    // The helper found the edit made after the request was read and answered ErrorChanged; the
    // edit survives, not overwritten by the request's content.
    QCOMPARE(reply.errorName(), QString(Helper::ErrorChanged));
    QCOMPARE(readConfig("/etc/chrony/chrony.conf"), after);
    QCOMPARE(QDir(root("/etc/chrony")).entryList(QDir::Files | QDir::Hidden),
             after == "<missing>" ? QStringList() : QStringList{"chrony.conf"});
    QStringList calls = sys.systemdCalls();
    calls.removeAll("Subscribe");
    QCOMPARE(calls, QStringList());
}

void TestHelperDaemon::syncClockStepsByOffset()
{
    // -3600 s plus 0.25 s, in nanoseconds: -3 599 750 000 000.
    constexpr qint64 Offset = -3600LL * 1000000000LL + 250000000LL;
    ntp.setOffsetNs(Offset);
    const QDBusMessage reply = call(Helper::SyncClock, {"127.0.0.1"});
    QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
    QFile steps(root("/clock-steps.log"));
    QVERIFY(steps.open(QIODevice::ReadOnly));
    // One step line plus the empty piece after its final line feed gives two entries, so exactly
    // one step was made.
    const QList<QByteArray> lines = steps.readAll().split('\n');
    QCOMPARE(lines.size(), 2);
    // The offset is exact to within half the round trip's asymmetry, which a
    // loaded machine can stretch past a millisecond.
    QVERIFY2(qAbs(lines.at(0).toLongLong() - Offset) < 50000000, lines.at(0).constData());
    QVERIFY(polkitCalls().at(0).startsWith(QString(Helper::ActionSetTime) + ' '));

    // LeapAlarm marks the server as unsynchronised, and the helper refuses to step with a fixed
    // message.
    ntp.setFault(FakeNtpServer::Fault::LeapAlarm);
    const QDBusMessage refused = call(Helper::SyncClock, {"127.0.0.1"});
    QCOMPARE(refused.errorName(), QString(Helper::ErrorFailed));
    QCOMPARE(refused.errorMessage(), QString("127.0.0.1 is not synchronised"));
}

void TestHelperDaemon::syncDoesNotBlockOtherCallers()
{
    // The server stays silent, so the sync waits for its own timeout.
    ntp.setFault(FakeNtpServer::Fault::Silent);
    QDBusMessage sync = QDBusMessage::createMethodCall(Helper::ServiceName, Helper::ObjectPath,
                                                       Helper::Interface, Helper::SyncClock);
    sync << QString("127.0.0.1");
    QDBusPendingCallWatcher pending(QDBusConnection::sessionBus().asyncCall(sync, 20000));
    // Waits until the helper has queried the server, so the sync is under way.
    QTRY_VERIFY(ntp.requests() > 0);

    // A start must be answered while the sync is still pending, as the next check confirms.
    const QDBusMessage start = call(Helper::StartUnit, {"chrony"});
    QCOMPARE(start.type(), QDBusMessage::ReplyMessage);
    QVERIFY(!pending.isFinished());

    QSignalSpy finished(&pending, &QDBusPendingCallWatcher::finished);
    // The sync ends within 10 s with a no-answer error.
    QVERIFY(finished.wait(10000));
    QCOMPARE(pending.reply().errorMessage(), QString("no answer from 127.0.0.1"));
}

void TestHelperDaemon::helperExitsCleanly_data()
{
    QTest::addColumn<int>("signal"); // 0: left idle
    QTest::addColumn<QStringList>("extra");

    QTest::newRow("SIGTERM skips destructors and leak check") << int(SIGTERM) << QStringList();
    QTest::newRow("SIGINT skips destructors and leak check") << int(SIGINT) << QStringList();
    // --idle-ms 300 lets this row's helper exit on its own shortly after its request.
    QTest::newRow("idle helper never exits") << 0 << QStringList{"--idle-ms", "300"};
}

void TestHelperDaemon::helperExitsCleanly()
{
    QFETCH(int, signal);
    QFETCH(QStringList, extra);

    // Restarted so that the row's extra arguments apply to a fresh process.
    stop(helper);
    QTRY_VERIFY(!QDBusConnection::sessionBus().interface()->isServiceRegistered(
        QLatin1String(Helper::ServiceName)));
    startHelper(extra);
    // A request first, so the exit also follows real work.
    QCOMPARE(call(Helper::StartUnit, {"chrony"}).type(), QDBusMessage::ReplyMessage);
    if (signal != 0) {
        // kill returns 0 once the signal has been sent.
        QCOMPARE(kill(static_cast<pid_t>(helper.processId()), signal), 0);
    }
    // Either the signal or the idle timer must end the helper within 10 s.
    QVERIFY(helper.waitForFinished(10000));
    // A leak or a sanitizer report would make the exit code non-zero.
    QCOMPARE(helper.exitStatus(), QProcess::NormalExit);
    QCOMPARE(helper.exitCode(), 0);
}

// Runs the tests from a main without a GUI application.
QTEST_GUILESS_MAIN(TestHelperDaemon)
#include "tst_helperdaemon.moc"
