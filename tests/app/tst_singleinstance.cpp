#include "mainwindow.h"
#include "qtsingleapplication.h"

#include <fakesystem.h>

#include <QAction>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QWidget>
#include <QtTest>

#include <memory>

#include <unistd.h>

namespace {

const int startTimeoutMs = 30000;

QString program()
{
    return qEnvironmentVariable("VORN_BINARY_DIR") + "/app/vorn-admin-time";
}

// Runtime files of the program for this user under dir.
QString runtimeFile(const QString& dir, const char* suffix)
{
    return QString("%1/vorn-admin-time-%2%3").arg(dir).arg(::getuid()).arg(suffix);
}

} // namespace

// Runs as the first instance of the program: the application object of this
// test carries the program's id, and the real program is started beside it.
class TestSingleInstance : public QObject
{
    Q_OBJECT

private:
    static void startProgram(QProcess& process, const QString& runtimeDir, const QString& home)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_RUNTIME_DIR", runtimeDir);
        env.insert("HOME", home);
        process.setProcessEnvironment(env);
        process.start(program(), {});
    }

    // Waits with the event loop running, so that this instance can answer.
    static bool finished(QProcess& process)
    {
        QDeadlineTimer deadline(startTimeoutMs);
        while (process.state() != QProcess::NotRunning && !deadline.hasExpired())
            QTest::qWait(20);
        return process.state() == QProcess::NotRunning;
    }

private slots:
    void secondStartRaisesFirstAndExits()
    {
        auto* app = qobject_cast<QtSingleApplication*>(qApp);
        QVERIFY(!app->isRunning());
        QWidget first;
        first.show();
        QWidget other;
        other.show();
        other.activateWindow();
        QTRY_VERIFY(other.isActiveWindow());
        app->setActivationWindow(&first, true);
        QSignalSpy messages(app, &QtSingleApplication::messageReceived);

        QTemporaryDir home;
        QProcess second;
        startProgram(second, qEnvironmentVariable("XDG_RUNTIME_DIR"), home.path());
        QVERIFY(finished(second));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QVERIFY2(second.exitCode() == 255, second.readAllStandardError().constData());

        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.first().first().toString(), QString("raise"));
        QTRY_VERIFY(first.isActiveWindow());
    }

    // The first instance's window is probing a status tool that hangs; the
    // second start is answered all the same.
    void secondStartAnsweredWhileFirstRefreshes()
    {
        auto* app = qobject_cast<QtSingleApplication*>(qApp);
        FakeSystem sys;
        sys.addPackage("ntp", "1:4.2.8p15+dfsg-2");
        sys.addUnit("ntp", FakeSystem::Active, FakeSystem::Enabled);
        sys.setToolDelay("ntpq", 3600);
        QVERIFY(sys.startSystemd());
        QTemporaryDir home;
        auto window = std::make_unique<MainWindow>(true);
        window->show();
        QWidget other;
        other.show();
        other.activateWindow();
        QTRY_VERIFY(other.isActiveWindow());
        app->setActivationWindow(window.get(), true);
        // The refresh reaches the tool after the package and unit queries, which
        // a loaded machine can stretch past QTRY's five seconds.
        QTRY_VERIFY_WITH_TIMEOUT(sys.toolCalls().contains("ntpq -c rv"), startTimeoutMs);
        QAction* reload = window->findChild<QAction*>("reloadAction");
        QVERIFY(!reload->isEnabled());

        QProcess second;
        startProgram(second, qEnvironmentVariable("XDG_RUNTIME_DIR"), home.path());
        QVERIFY(finished(second));
        QCOMPARE(second.exitCode(), 255);
        QTRY_VERIFY(window->isActiveWindow());
        // Still inside the refresh: the hung tool has not been given up.
        QVERIFY(!reload->isEnabled());
        app->setActivationWindow(nullptr, false);
        window.reset();
    }

    void leftoversOfADeadInstanceAreTakenOver_data()
    {
        QTest::addColumn<bool>("killedInstance");
        QTest::newRow("lock and socket of a killed instance") << true;
        QTest::newRow("socket file without a lock") << false;
    }

    void leftoversOfADeadInstanceAreTakenOver()
    {
        QFETCH(bool, killedInstance);

        // A runtime directory of their own, apart from this test's instance.
        QTemporaryDir runtime;
        QTemporaryDir home;
        FakeSystem sys;
        QVERIFY(sys.startSystemd());
        const QString lockPath = runtimeFile(runtime.path(), ".lock");
        const QString socketPath = runtimeFile(runtime.path(), ".socket");

        if (killedInstance) {
            QProcess dead;
            startProgram(dead, runtime.path(), home.path());
            QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(socketPath), startTimeoutMs);
            dead.kill();
            QVERIFY(dead.waitForFinished());
            QVERIFY(QFileInfo::exists(lockPath));
        } else {
            QFile leftover(socketPath);
            QVERIFY(leftover.open(QIODevice::WriteOnly));
        }
        QVERIFY(QFileInfo::exists(socketPath));

        QProcess next;
        startProgram(next, runtime.path(), home.path());
        QVERIFY(next.waitForStarted());
        // The new start holds the lock: its process id is written in it.
        auto lockHolder = [&lockPath]() {
            QFile lock(lockPath);
            return lock.open(QIODevice::ReadOnly) ? lock.readLine().trimmed().toLongLong() : 0;
        };
        QTRY_COMPARE_WITH_TIMEOUT(lockHolder(), next.processId(), startTimeoutMs);
        // It listens where the leftover was.
        auto listening = [&socketPath]() {
            QLocalSocket probe;
            probe.connectToServer(socketPath);
            return probe.waitForConnected(1000);
        };
        QTRY_VERIFY_WITH_TIMEOUT(listening(), startTimeoutMs);

        // And it answers a later start, which gives way.
        QProcess later;
        startProgram(later, runtime.path(), home.path());
        QVERIFY(finished(later));
        QCOMPARE(later.exitCode(), 255);
        QCOMPARE(next.state(), QProcess::Running);

        next.kill();
        QVERIFY(next.waitForFinished());
    }
};

int main(int argc, char* argv[])
{
    // A runtime directory of the test's own, so that no instance of the
    // user's interferes.
    QTemporaryDir runtime;
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    QtSingleApplication app(QStringLiteral("vorn-admin-time"), argc, argv);
    TestSingleInstance test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_singleinstance.moc"
