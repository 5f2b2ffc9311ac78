/*
 * Drives DbusService against HelperDouble, which takes the privileged helper's place on the test
 * bus, and checks the signals the service emits once the helper has answered. Unit commands,
 * configuration installs through moveAndRestart and clock syncs through NTPSync are each tried
 * with the helper answering, refusing with a named error, and absent. The assertions cover the
 * text reported to the caller and the calls and arguments the double records. They also check that
 * input the service must refuse never reaches the helper. Install sources are written into a
 * temporary directory held by the test object.
 */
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
// Lets a pointer to a DbusService unit command be a test-data column.
Q_DECLARE_METATYPE(UnitCommand)

class TestDbusService : public QObject
{
    Q_OBJECT

private slots:
    // QSignalSpy can record the WriteOutcome argument of confWriteFinished only once that type is
    // registered.
    void initTestCase() { qRegisterMetaType<DbusService::WriteOutcome>(); }
    void unitCommandAnswer_data();
    void unitCommandAnswer();

    void installAnswer_data();
    void installAnswer();
    void unsendableConfigIsRefusedLocally_data();
    void unsendableConfigIsRefusedLocally();
    void sourceRemovedWhenClientGoesBeforeAnswer();

    void syncAnswer_data();
    void syncAnswer();
    void emptyServerNeverReachesHelper_data();
    void emptyServerNeverReachesHelper();

private:
    QString writeSource(const QByteArray& content);

    QTemporaryDir home;
};

// Always writes chrony.conf in the temporary directory and truncates earlier content, so each call
// replaces the previous source. The path is returned whether or not the write succeeded.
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

    // Each command must reach the helper as the matching method with the unit name as its only
    // argument, recorded as "Method unit".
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
    // A refusal must reach the caller as the helper's own message, not as the error name.
    QTest::newRow("refusal reported as success or without the helper's reason")
        << UnitCommand(&DbusService::startService) << "StartUnit chrony" << true
        << Helper::ErrorNotAuthorized << "not allowed here";
    // Without start() the double is not on the bus. No call is recorded, and the service must
    // report a fixed text.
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
    // The message given here is the text the refusal row expects in the signal.
    if (!refusal.isEmpty())
        helper.refuseWith(refusal, "not allowed here");
    DbusService service;
    QSignalSpy finished(&service, &DbusService::unitCommandFinished);
    (service.*command)("chrony");
    // The command returns before the helper's answer is read.
    QCOMPARE(finished.count(), 0);
    // Waits, spinning the event loop, for the single finish signal. Its first argument is the unit
    // name and its second is the error text, empty on success.
    QTRY_COMPARE(finished.count(), 1);
    QCOMPARE(finished.first().at(0).toString(), QString("chrony"));
    QCOMPARE(finished.first().at(1).toString(), error);
    QCOMPARE(helper.calls(), expected.isEmpty() ? QStringList() : QStringList{expected});
}

void TestDbusService::installAnswer_data()
{
    QTest::addColumn<bool>("helperPresent");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<DbusService::WriteOutcome>("outcome");
    QTest::addColumn<QString>("message");

    // Each row pairs the helper's refusal name with the outcome the service must report. No
    // refusal gives Written with an empty message; ErrorFailed gives Failed and ErrorChanged gives
    // ChangedElsewhere, each with the helper's message.
    QTest::newRow("success reported as error")
        << true << QString() << DbusService::WriteOutcome::Written << QString();
    QTest::newRow("refusal reported as success, its text lost")
        << true << Helper::ErrorFailed << DbusService::WriteOutcome::Failed << "cannot write";
    QTest::newRow("file changed elsewhere not told apart")
        << true << Helper::ErrorChanged << DbusService::WriteOutcome::ChangedElsewhere
        << "cannot write";
    QTest::newRow("missing helper reported as success")
        << false << QString() << DbusService::WriteOutcome::Failed
        << "The administration helper cannot be reached.";
}

void TestDbusService::installAnswer()
{
    QFETCH(bool, helperPresent);
    QFETCH(QString, refusal);
    QFETCH(DbusService::WriteOutcome, outcome);
    QFETCH(QString, message);
    const bool written = outcome == DbusService::WriteOutcome::Written;

    HelperDouble helper;
    if (helperPresent)
        QVERIFY(helper.start());
    if (!refusal.isEmpty())
        helper.refuseWith(refusal, "cannot write");

    // The non-ASCII comment checks that the file's bytes reach the helper as the same UTF-8 text.
    const QByteArray content = "server ntp.example.org iburst\n# Grüße\n";
    const QString source = writeSource(content);
    DbusService service;
    QSignalSpy ok(&service, &DbusService::confWrited);
    QSignalSpy failed(&service, &DbusService::confWriteError);
    QSignalSpy finished(&service, &DbusService::confWriteFinished);
    // The digest of an earlier content must be handed to the helper unchanged, as compared below.
    const QString digest = Helper::contentDigest("server old.example\n");
    service.moveAndRestart(source, "/etc/chrony/chrony.conf", "chrony", digest);
    // The helper may still need the file until it has answered.
    QVERIFY(QFile::exists(source));

    // Exactly one of confWrited and confWriteError fires, whatever the outcome.
    QTRY_COMPARE(ok.count() + failed.count(), 1);
    QCOMPARE(ok.count(), written ? 1 : 0);
    // confWriteFinished also fires exactly once, carrying the target path, the outcome and the
    // message.
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.at(0).at(0).toString(), QString("/etc/chrony/chrony.conf"));
    QCOMPARE(finished.at(0).at(1).value<DbusService::WriteOutcome>(), outcome);
    QCOMPARE(finished.at(0).at(2).toString(), message);
    // Once the answer is in, the source must be gone in every row, written or not.
    QVERIFY(!QFile::exists(source));
    if (helperPresent) {
        // InstallConfig is recorded with unit and target only; content and digest are checked
        // through their own lists.
        QCOMPARE(helper.calls(), QStringList{"InstallConfig chrony /etc/chrony/chrony.conf"});
        QCOMPARE(helper.contents(), QStringList{QString::fromUtf8(content)});
        QCOMPARE(helper.digests(), QStringList{digest});
    }
}

void TestDbusService::unsendableConfigIsRefusedLocally_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("exists");

    // Each row is a source the service must turn down before calling the helper: absent, 1048577
    // bytes long, invalid UTF-8, or carrying a NUL byte.
    QTest::newRow("missing source sent") << QByteArray() << false;
    QTest::newRow("oversized source sent, or left behind")
        << QByteArray(1024 * 1024 + 1, 'x') << true;
    QTest::newRow("invalid UTF-8 silently replaced, or left behind")
        << QByteArray("server \xff\xfe\n") << true;
    // The explicit length 11 keeps the NUL and the bytes after it in the array.
    QTest::newRow("NUL byte truncates content, or left behind")
        << QByteArray("server a\0b\n", 11) << true;
}

void TestDbusService::unsendableConfigIsRefusedLocally()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, exists);

    HelperDouble helper;
    QVERIFY(helper.start());
    // In the absent row the path lies in the temporary directory but is never written.
    const QString source = exists ? writeSource(content) : home.filePath("absent.conf");
    DbusService service;
    QSignalSpy ok(&service, &DbusService::confWrited);
    QSignalSpy failed(&service, &DbusService::confWriteError);
    QSignalSpy finished(&service, &DbusService::confWriteFinished);
    service.moveAndRestart(source, "/etc/chrony/chrony.conf", "chrony", Helper::DigestAbsent);

    // The local refusal comes through confWriteError and confWriteFinished, just as a helper's
    // answer would, and its message must not be empty.
    QTRY_COMPARE(failed.count(), 1);
    QCOMPARE(ok.count(), 0);
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.at(0).at(1).value<DbusService::WriteOutcome>(),
             DbusService::WriteOutcome::Failed);
    QVERIFY(!finished.at(0).at(2).toString().isEmpty());
    QVERIFY(helper.calls().isEmpty());
    QVERIFY(helper.contents().isEmpty());
    // The new text is in the user's temporary directory; it is not left there.
    QVERIFY(!QFile::exists(source));
}

void TestDbusService::sourceRemovedWhenClientGoesBeforeAnswer()
{
    HelperDouble helper;
    QVERIFY(helper.start());
    // The double keeps InstallConfig answers back, so the service is destroyed while its call is
    // still open.
    helper.holdInstallAnswers();
    const QString source = writeSource("server a\n");
    {
        DbusService service;
        service.moveAndRestart(source, "/etc/chrony/chrony.conf", "chrony", Helper::DigestAbsent);
        // Waits until the double holds the call; the source must still exist at this point.
        QTRY_COMPARE(helper.heldAnswers(), 1);
        QVERIFY(QFile::exists(source));
    }
    // Destroying the service before any answer must still remove the source.
    QVERIFY(!QFile::exists(source));
    // The held answer is let go only after the file check.
    helper.releaseHeld();
}

void TestDbusService::syncAnswer_data()
{
    QTest::addColumn<bool>("helperPresent");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("synced");
    QTest::addColumn<QString>("error");

    // A plain answer gives syncOK. Each refusal gives syncError with the helper's message
    // unchanged, and an absent helper gives a fixed text.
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
    // The surrounding spaces must be trimmed, so that the helper receives ntp.example.org.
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

    // An empty server and one that is blank once trimmed must both fail locally, with a message
    // and without any helper call.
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

    // Waits for the single syncError, which must carry a non-empty message.
    QTRY_COMPARE(failed.count(), 1);
    QVERIFY(!failed.at(0).at(0).toString().isEmpty());
    QCOMPARE(ok.count(), 0);
    QVERIFY(helper.calls().isEmpty());
}

QTEST_GUILESS_MAIN(TestDbusService)
#include "tst_dbusservice.moc"
