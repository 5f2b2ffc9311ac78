#include "dbusservice.h"
#include "helperdouble.h"
#include "helperinterface.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using VornAdmin::DbusService;
namespace Helper = VornAdmin::Helper;

using UnitCommand = void (DbusService::*)(const QString&);
Q_DECLARE_METATYPE(UnitCommand)

class TestDbusService : public QObject
{
    Q_OBJECT

private slots:
    void unitCommandAnswer_data();
    void unitCommandAnswer();

    void installAnswer_data();
    void installAnswer();
    void unsendableConfigIsRefusedLocally_data();
    void unsendableConfigIsRefusedLocally();

    void syncAnswer_data();
    void syncAnswer();
    void emptyServerNeverReachesHelper_data();
    void emptyServerNeverReachesHelper();

private:
    QString writeSource(const QByteArray& content);

    QTemporaryDir home;
};

QString TestDbusService::writeSource(const QByteArray& content)
{
    const QString path = home.filePath("chrony.conf");
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(content);
    return path;
}

void TestDbusService::unitCommandAnswer_data()
{
    QTest::addColumn<UnitCommand>("command");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("helperPresent");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QString>("error");

    QTest::newRow("start sent as another command")
        << UnitCommand(&DbusService::startService) << "StartUnit chrony" << true << QString()
        << QString();
    QTest::newRow("stop sent as another command")
        << UnitCommand(&DbusService::stopService) << "StopUnit chrony" << true << QString()
        << QString();
    QTest::newRow("restart sent as another command")
        << UnitCommand(&DbusService::restartService) << "RestartUnit chrony" << true << QString()
        << QString();
    QTest::newRow("enable sent as another command")
        << UnitCommand(&DbusService::enableService) << "EnableUnit chrony" << true << QString()
        << QString();
    QTest::newRow("disable sent as another command")
        << UnitCommand(&DbusService::disableService) << "DisableUnit chrony" << true << QString()
        << QString();
    QTest::newRow("refusal reported as success or without the helper's reason")
        << UnitCommand(&DbusService::startService) << "StartUnit chrony" << true
        << Helper::ErrorNotAuthorized << "not allowed here";
    QTest::newRow("missing helper reported as success")
        << UnitCommand(&DbusService::stopService) << QString() << false << QString()
        << "The administration helper cannot be reached.";
}

void TestDbusService::unitCommandAnswer()
{
    QFETCH(UnitCommand, command);
    QFETCH(QString, expected);
    QFETCH(bool, helperPresent);
    QFETCH(QString, refusal);
    QFETCH(QString, error);

    HelperDouble helper;
    if (helperPresent)
        QVERIFY(helper.start());
    if (!refusal.isEmpty())
        helper.refuseWith(refusal, "not allowed here");
    DbusService service;
    QSignalSpy finished(&service, &DbusService::unitCommandFinished);
    (service.*command)("chrony");
    // The command returns before the helper's answer is read.
    QCOMPARE(finished.count(), 0);
    QTRY_COMPARE(finished.count(), 1);
    QCOMPARE(finished.first().at(0).toString(), QString("chrony"));
    QCOMPARE(finished.first().at(1).toString(), error);
    QCOMPARE(helper.calls(), expected.isEmpty() ? QStringList() : QStringList{expected});
}

void TestDbusService::installAnswer_data()
{
    QTest::addColumn<bool>("helperPresent");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<bool>("written");

    QTest::newRow("success reported as error") << true << QString() << true;
    QTest::newRow("refusal reported as success") << true << Helper::ErrorFailed << false;
    QTest::newRow("missing helper reported as success") << false << QString() << false;
}

void TestDbusService::installAnswer()
{
    QFETCH(bool, helperPresent);
    QFETCH(QString, refusal);
    QFETCH(bool, written);

    HelperDouble helper;
    if (helperPresent)
        QVERIFY(helper.start());
    if (!refusal.isEmpty())
        helper.refuseWith(refusal, "cannot write");

    const QByteArray content = "server ntp.example.org iburst\n# Grüße\n";
    const QString source = writeSource(content);
    DbusService service;
    QSignalSpy ok(&service, &DbusService::confWrited);
    QSignalSpy failed(&service, &DbusService::confWriteError);
    service.moveAndRestart(source, "/etc/chrony/chrony.conf", "chrony");
    // The helper may still need the file until it has answered.
    QVERIFY(QFile::exists(source));

    QTRY_COMPARE(ok.count() + failed.count(), 1);
    QCOMPARE(ok.count(), written ? 1 : 0);
    QVERIFY(!QFile::exists(source));
    if (helperPresent) {
        QCOMPARE(helper.calls(), QStringList{"InstallConfig chrony /etc/chrony/chrony.conf"});
        QCOMPARE(helper.contents(), QStringList{QString::fromUtf8(content)});
    }
}

void TestDbusService::unsendableConfigIsRefusedLocally_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("exists");

    QTest::newRow("missing source sent") << QByteArray() << false;
    QTest::newRow("oversized source sent") << QByteArray(1024 * 1024 + 1, 'x') << true;
    QTest::newRow("invalid UTF-8 silently replaced") << QByteArray("server \xff\xfe\n") << true;
    QTest::newRow("NUL byte truncates content") << QByteArray("server a\0b\n", 11) << true;
}

void TestDbusService::unsendableConfigIsRefusedLocally()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, exists);

    HelperDouble helper;
    QVERIFY(helper.start());
    const QString source = exists ? writeSource(content) : home.filePath("absent.conf");
    DbusService service;
    QSignalSpy ok(&service, &DbusService::confWrited);
    QSignalSpy failed(&service, &DbusService::confWriteError);
    service.moveAndRestart(source, "/etc/chrony/chrony.conf", "chrony");

    QTRY_COMPARE(failed.count(), 1);
    QCOMPARE(ok.count(), 0);
    QVERIFY(helper.calls().isEmpty());
    QVERIFY(helper.contents().isEmpty());
    QCOMPARE(QFile::exists(source), exists);
}

void TestDbusService::syncAnswer_data()
{
    QTest::addColumn<bool>("helperPresent");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("synced");
    QTest::addColumn<QString>("error");

    QTest::newRow("success reported as error") << true << QString() << QString() << true << "";
    QTest::newRow("helper message lost")
        << true << Helper::ErrorFailed << "no answer from ntp.example.org" << false
        << "no answer from ntp.example.org";
    QTest::newRow("refused request reported as success")
        << true << Helper::ErrorNotAuthorized << "Not authorized." << false << "Not authorized.";
    QTest::newRow("missing helper gives a raw bus error")
        << false << QString() << QString() << false
        << "The administration helper cannot be reached.";
}

void TestDbusService::syncAnswer()
{
    QFETCH(bool, helperPresent);
    QFETCH(QString, refusal);
    QFETCH(QString, message);
    QFETCH(bool, synced);
    QFETCH(QString, error);

    HelperDouble helper;
    if (helperPresent)
        QVERIFY(helper.start());
    if (!refusal.isEmpty())
        helper.refuseWith(refusal, message);

    DbusService service;
    QSignalSpy ok(&service, &DbusService::syncOK);
    QSignalSpy failed(&service, &DbusService::syncError);
    service.NTPSync(" ntp.example.org ");

    QTRY_COMPARE(ok.count() + failed.count(), 1);
    QCOMPARE(ok.count(), synced ? 1 : 0);
    if (!synced)
        QCOMPARE(failed.at(0).at(0).toString(), error);
    if (helperPresent)
        QCOMPARE(helper.calls(), QStringList{"SyncClock ntp.example.org"});
}

void TestDbusService::emptyServerNeverReachesHelper_data()
{
    QTest::addColumn<QString>("server");

    QTest::newRow("empty server sent") << "";
    QTest::newRow("blank server sent") << " \t ";
}

void TestDbusService::emptyServerNeverReachesHelper()
{
    QFETCH(QString, server);

    HelperDouble helper;
    QVERIFY(helper.start());
    DbusService service;
    QSignalSpy ok(&service, &DbusService::syncOK);
    QSignalSpy failed(&service, &DbusService::syncError);
    service.NTPSync(server);

    QTRY_COMPARE(failed.count(), 1);
    QVERIFY(!failed.at(0).at(0).toString().isEmpty());
    QCOMPARE(ok.count(), 0);
    QVERIFY(helper.calls().isEmpty());
}

QTEST_GUILESS_MAIN(TestDbusService)
#include "tst_dbusservice.moc"
