#include "helperinterface.h"
#include "polkitauthority.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

namespace Helper = VornAdmin::Helper;

// The helper against Debian's own polkitd, which with-real-polkit.sh runs on
// a private bus with the project's .policy as its only actions. The fake
// polkit of the other suites would accept a malformed check; this one would not.
class TestRealPolkit : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void actionsLoad();
    void rootCallerAuthorised();
    void unprivilegedCallerRefused_data();
    void unprivilegedCallerRefused();
    void unknownActionFailsCleanly();

private:
    QByteArray readConfig() const;

    QTemporaryDir sandbox;
    QProcess helper;
};

namespace {

const QString PolkitService = QStringLiteral("org.freedesktop.PolicyKit1");

} // namespace

void TestRealPolkit::initTestCase()
{
    QVERIFY2(qEnvironmentVariableIsSet("DBUS_SYSTEM_BUS_ADDRESS"),
             "run through tests/helper/with-real-polkit.sh");
    QCOMPARE(geteuid(), uid_t(0));
    QDBusConnection bus = QDBusConnection::sessionBus();
    QVERIFY(bus.isConnected());
    QTRY_VERIFY_WITH_TIMEOUT(bus.interface()->isServiceRegistered(PolkitService), 10000);

    QVERIFY(sandbox.isValid());
    // The unprivileged caller must not be stopped by the sandbox's modes.
    QVERIFY(QDir().mkpath(sandbox.filePath("etc")));
    helper.setProcessChannelMode(QProcess::ForwardedChannels);
    helper.start(qEnvironmentVariable("VORN_BINARY_DIR") + "/platform/helper/vornadmin-helper",
                 {"--sandbox", "--root", sandbox.path(), "--systemd-timeout-ms", "2000"});
    QVERIFY(helper.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(bus.interface()->isServiceRegistered(Helper::ServiceName), 10000);
}

void TestRealPolkit::cleanupTestCase()
{
    if (helper.state() != QProcess::NotRunning) {
        helper.terminate();
        QVERIFY(helper.waitForFinished(5000));
        QCOMPARE(helper.exitCode(), 0);
    }
}

QByteArray TestRealPolkit::readConfig() const
{
    QFile file(sandbox.filePath("etc/ntp.conf"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void TestRealPolkit::actionsLoad()
{
    QDBusMessage call =
        QDBusMessage::createMethodCall(PolkitService, "/org/freedesktop/PolicyKit1/Authority",
                                       "org.freedesktop.PolicyKit1.Authority", "EnumerateActions");
    call << QString();
    const QDBusMessage reply = QDBusConnection::sessionBus().call(call);
    QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
    QCOMPARE(reply.signature(), QString("a(ssssssuuua{ss})"));

    // Each action with its implicit authorisations (any, inactive, active).
    QMap<QString, QList<uint>> actions;
    const QDBusArgument list = reply.arguments().at(0).value<QDBusArgument>();
    list.beginArray();
    while (!list.atEnd()) {
        QString id, description, message, vendor, url, icon;
        uint any = 0, inactive = 0, active = 0;
        QMap<QString, QString> annotations;
        list.beginStructure();
        list >> id >> description >> message >> vendor >> url >> icon >> any >> inactive >>
            active >> annotations;
        list.endStructure();
        actions.insert(id, {any, inactive, active});
    }
    list.endArray();
    // 4: an administrator's password, kept for a while.
    const QList<uint> adminKeep{4, 4, 4};
    const QMap<QString, QList<uint>> expected{{Helper::ActionManageUnits, adminKeep},
                                              {Helper::ActionWriteConfig, adminKeep},
                                              {Helper::ActionSetTime, adminKeep}};
    QCOMPARE(actions, expected);
}

void TestRealPolkit::rootCallerAuthorised()
{
    QFile::remove(sandbox.filePath("etc/ntp.conf"));
    QDBusMessage call = QDBusMessage::createMethodCall(Helper::ServiceName, Helper::ObjectPath,
                                                       Helper::Interface, Helper::InstallConfig);
    call << QString("ntp") << QString("/etc/ntp.conf") << QString("server root.example\n")
         << QString(Helper::DigestAbsent);
    const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, 30000);
    QVERIFY2(reply.type() == QDBusMessage::ReplyMessage, qPrintable(reply.errorMessage()));
    QCOMPARE(readConfig(), QByteArray("server root.example\n"));
}

void TestRealPolkit::unprivilegedCallerRefused_data()
{
    QTest::addColumn<QString>("method");
    QTest::addColumn<QStringList>("arguments");

    QTest::newRow("configuration written")
        << Helper::InstallConfig
        << QStringList{"string:ntp", "string:/etc/ntp.conf", "string:server evil.example",
                       QStringLiteral("string:") + Helper::DigestAbsent};
    QTest::newRow("unit started") << Helper::StartUnit << QStringList{"string:ntp"};
    QTest::newRow("clock set") << Helper::SyncClock << QStringList{"string:127.0.0.1"};
}

void TestRealPolkit::unprivilegedCallerRefused()
{
    QFETCH(QString, method);
    QFETCH(QStringList, arguments);

    QFile config(sandbox.filePath("etc/ntp.conf"));
    QVERIFY(config.open(QIODevice::WriteOnly | QIODevice::Truncate));
    config.write("server good.example\n");
    config.close();

    // No authentication agent runs, so nobody can be asked for a password.
    QProcess caller;
    caller.start("setpriv",
                 QStringList{"--reuid=nobody", "--regid=nogroup", "--clear-groups", "dbus-send",
                             "--bus=" + qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS"),
                             "--print-reply", "--reply-timeout=30000",
                             QString("--dest=") + Helper::ServiceName, Helper::ObjectPath,
                             QString(Helper::Interface) + '.' + method} +
                     arguments);
    QVERIFY(caller.waitForFinished(40000));
    const QString errors = QString::fromUtf8(caller.readAllStandardError());
    QVERIFY2(caller.exitCode() != 0, qPrintable(caller.readAllStandardOutput()));
    QVERIFY2(errors.contains(Helper::ErrorNotAuthorized), qPrintable(errors));

    QCOMPARE(readConfig(), QByteArray("server good.example\n"));
    QCOMPARE(QDir(sandbox.filePath("etc")).entryList(QDir::Files | QDir::Hidden),
             QStringList{"ntp.conf"});
    QVERIFY(!QFile::exists(sandbox.filePath("var/backups")));
    QVERIFY(!QFile::exists(sandbox.filePath("clock-steps.log")));
}

void TestRealPolkit::unknownActionFailsCleanly()
{
    PolkitAuthority authority(QDBusConnection::sessionBus());
    int answers = 0;
    bool allowed = true;
    authority.check(QDBusConnection::sessionBus().baseService(),
                    "org.vorn.admin.helper.no-such-action", "tst_realpolkit-1", [&](bool decision) {
                        ++answers;
                        allowed = decision;
                    });
    QTRY_COMPARE_WITH_TIMEOUT(answers, 1, 10000);
    QVERIFY(!allowed);

    // The same check for a known action: polkit took the malformed-free call.
    authority.check(QDBusConnection::sessionBus().baseService(), Helper::ActionSetTime,
                    "tst_realpolkit-2", [&](bool decision) {
                        ++answers;
                        allowed = decision;
                    });
    QTRY_COMPARE_WITH_TIMEOUT(answers, 2, 10000);
    QVERIFY(allowed);
    QTest::qWait(100);
    QCOMPARE(answers, 2);
}

QTEST_GUILESS_MAIN(TestRealPolkit)
#include "tst_realpolkit.moc"
