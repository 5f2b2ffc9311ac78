#include "mainwindow.h"
#include "modaldriver.h"
#include "sandboxsession.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// Service states as the window stores them in its rows.
enum { Stopped = 1, Running = 2, Synchronized = 3 };
enum { Disabled = 0, Enabled = 1 };

struct ExpectedRow
{
    int state;
    int enabling;
    QString icon;
};

// The sample system: ntp runs and is synchronised, the other installed
// services are stopped; openntpd was removed and must not be listed.
const QHash<QString, ExpectedRow>& sampleServices()
{
    static const QHash<QString, ExpectedRow> services = {
        {QStringLiteral("ntp"), {Synchronized, Enabled, QStringLiteral("dialog-ok-apply")}},
        {QStringLiteral("chrony"), {Stopped, Disabled, QStringLiteral("media-playback-stop")}},
        {QStringLiteral("systemd-timesyncd"),
         {Stopped, Disabled, QStringLiteral("media-playback-stop")}},
        {QStringLiteral("timemaster"), {Stopped, Disabled, QStringLiteral("media-playback-stop")}},
    };
    return services;
}

// A theme holding the icons the window uses, so that a row's icon can be
// told by its name without a desktop theme.
bool installIconTheme(const QString& dir)
{
    const QStringList names = {
        QStringLiteral("dialog-ok-apply"),     QStringLiteral("dialog-warning"),
        QStringLiteral("media-playback-stop"), QStringLiteral("media-playback-start"),
        QStringLiteral("dialog-cancel"),       QStringLiteral("timer"),
    };
    QDir(dir).mkpath(QStringLiteral("e2e/16x16/actions"));
    QFile index(dir + QStringLiteral("/e2e/index.theme"));
    if (!index.open(QIODevice::WriteOnly))
        return false;
    index.write("[Icon Theme]\nName=e2e\nDirectories=16x16/actions\n\n"
                "[16x16/actions]\nSize=16\nType=Fixed\n");
    index.close();
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::darkGreen);
    for (const QString& name : names) {
        if (!image.save(dir + QStringLiteral("/e2e/16x16/actions/%1.png").arg(name)))
            return false;
    }
    QIcon::setThemeSearchPaths({dir});
    QIcon::setThemeName(QStringLiteral("e2e"));
    return true;
}

} // namespace

class MainWindowE2eTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void listsInstalledServicesWithTheirStates();
    void editedServerIsInstalledWithBackupAndRestart();
    void stopAndStartChangeIconAndAction();
    void disableAndEnableChangeUnitFileState();
    void syncNowReportsTheHelpersAnswer_data();
    void syncNowReportsTheHelpersAnswer();

private:
    QAction* action(const char* name) const;
    QAbstractItemModel* services() const;
    QModelIndex rowOf(const QString& service) const;
    QString statusText() const;
    // Until nothing the window started is pending: reload comes back with the
    // end of every refresh, unit command and save.
    bool waitIdle() const;

    QTemporaryDir iconDir;
    std::unique_ptr<MainWindow> window;
};

void MainWindowE2eTest::initTestCase()
{
    QString reason;
    if (!SandboxSession::available(&reason))
        QFAIL(qPrintable(reason));
    QVERIFY(installIconTheme(iconDir.path()));
}

void MainWindowE2eTest::init()
{
    QVERIFY(SandboxSession::reset());
    window = std::make_unique<MainWindow>(true);
    window->show();
    QVERIFY(waitIdle());
    QVERIFY(services());
}

bool MainWindowE2eTest::waitIdle() const
{
    QAction* reload = action("reloadAction");
    return QTest::qWaitFor([reload]() { return reload->isEnabled(); }, 30000);
}

void MainWindowE2eTest::cleanup()
{
    window.reset();
}

QAction* MainWindowE2eTest::action(const char* name) const
{
    return window->findChild<QAction*>(QLatin1String(name));
}

QAbstractItemModel* MainWindowE2eTest::services() const
{
    auto* view = window->findChild<QListView*>(QStringLiteral("servicesListView"));
    return view ? view->model() : nullptr;
}

QModelIndex MainWindowE2eTest::rowOf(const QString& service) const
{
    const QModelIndexList found =
        services()->match(services()->index(0, 0), Qt::DisplayRole, service, 1, Qt::MatchExactly);
    return found.isEmpty() ? QModelIndex() : found.first();
}

QString MainWindowE2eTest::statusText() const
{
    // The status bar holds the icon label, then the text label.
    const QList<QLabel*> labels =
        window->statusBar()->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
    return labels.size() == 2 ? labels.at(1)->text() : QString();
}

void MainWindowE2eTest::listsInstalledServicesWithTheirStates()
{
    QAbstractItemModel* model = services();
    const QModelIndex ntp = rowOf(QStringLiteral("ntp"));
    QVERIFY(ntp.isValid());
    auto* view = window->findChild<QListView*>(QStringLiteral("servicesListView"));
    QCOMPARE(view->currentIndex(), ntp);
    QCOMPARE(statusText(), QStringLiteral("Service is synchronized."));

    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex index = model->index(row, 0);
        const QString name = index.data().toString();
        QVERIFY2(sampleServices().contains(name), qPrintable(name + " is not installed"));
        const ExpectedRow expected = sampleServices().value(name);
        QCOMPARE(index.data(MainWindow::StateRole).toInt(), expected.state);
        QCOMPARE(index.data(MainWindow::EnablingRole).toInt(), expected.enabling);
        QCOMPARE(index.data(Qt::DecorationRole).value<QIcon>().name(), expected.icon);
    }
}

void MainWindowE2eTest::editedServerIsInstalledWithBackupAndRestart()
{
    const QString confPath = QStringLiteral("/etc/ntp.conf");
    auto* stack = window->findChild<QStackedWidget*>(QStringLiteral("stackedWidget"));
    QVERIFY(stack && stack->currentWidget());
    auto* plus = stack->currentWidget()->findChild<QPushButton*>(QStringLiteral("plusBtn"));
    QVERIFY(plus);

    bool dialogSeen = false;
    ModalDriver::onNextModal([&dialogSeen](QWidget* dialog) {
        auto* name = dialog ? dialog->findChild<QLineEdit*>(QStringLiteral("nameLE")) : nullptr;
        auto* buttons =
            dialog ? dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox")) : nullptr;
        if (!name || !buttons)
            return;
        dialogSeen = true;
        name->setText(QStringLiteral("ntp.sandbox.example"));
        buttons->button(QDialogButtonBox::Ok)->click();
    });
    plus->click();
    QVERIFY(dialogSeen);
    QVERIFY(action("saveAction")->isEnabled());

    action("saveAction")->trigger();
    QVERIFY(waitIdle());
    QVERIFY(!action("saveAction")->isEnabled());

    const QByteArray written = SandboxSession::readFile(SandboxSession::rootPath(confPath));
    QVERIFY2(written.contains("ntp.sandbox.example"), written.constData());
    QVERIFY(written.contains("pool 0.debian.pool.ntp.org"));
    const QByteArray backup = SandboxSession::readFile(
        SandboxSession::rootPath(QStringLiteral("/var/backups/vornadmin-helper/etc_ntp.conf.1")));
    QCOMPARE(backup, SandboxSession::readFile(SandboxSession::samplePath(confPath)));
    QVERIFY(SandboxSession::systemdCalls().contains(QStringLiteral("TryRestartUnit ntp.service")));
    QCOMPARE(rowOf(QStringLiteral("ntp")).data(MainWindow::StateRole).toInt(), int(Synchronized));
}

void MainWindowE2eTest::stopAndStartChangeIconAndAction()
{
    QAction* startStop = action("startStopServiceAction");
    QCOMPARE(startStop->text(), QStringLiteral("St&op service"));

    startStop->trigger();
    QVERIFY(waitIdle());
    QModelIndex ntp = rowOf(QStringLiteral("ntp"));
    QCOMPARE(ntp.data(MainWindow::StateRole).toInt(), int(Stopped));
    QCOMPARE(ntp.data(Qt::DecorationRole).value<QIcon>().name(),
             QStringLiteral("media-playback-stop"));
    QCOMPARE(startStop->text(), QStringLiteral("S&tart service"));
    QCOMPARE(statusText(), QStringLiteral("Synchronization service is not active."));
    QCOMPARE(SandboxSession::readFile(SandboxSession::statePath("units/ntp.service/active")),
             QByteArray("inactive\n"));

    startStop->trigger();
    QVERIFY(waitIdle());
    ntp = rowOf(QStringLiteral("ntp"));
    QCOMPARE(ntp.data(MainWindow::StateRole).toInt(), int(Synchronized));
    QCOMPARE(ntp.data(Qt::DecorationRole).value<QIcon>().name(), QStringLiteral("dialog-ok-apply"));
    QCOMPARE(startStop->text(), QStringLiteral("St&op service"));
    static const QRegularExpression jobs(QStringLiteral("^(Start|Stop|Restart|TryRestart)Unit "));
    QCOMPARE(SandboxSession::systemdCalls().filter(jobs),
             QStringList({QStringLiteral("StopUnit ntp.service"),
                          QStringLiteral("StartUnit ntp.service")}));
}

void MainWindowE2eTest::disableAndEnableChangeUnitFileState()
{
    QAction* enDis = action("enDisServiceAction");
    const QString enabledFile =
        SandboxSession::statePath(QStringLiteral("units/ntp.service/enabled"));
    QCOMPARE(enDis->text(), QStringLiteral("D&isable service"));

    enDis->trigger();
    QVERIFY(waitIdle());
    QCOMPARE(enDis->text(), QStringLiteral("E&nable service"));
    QCOMPARE(rowOf(QStringLiteral("ntp")).data(MainWindow::EnablingRole).toInt(), int(Disabled));
    QCOMPARE(SandboxSession::readFile(enabledFile).trimmed(), QByteArray("disabled"));

    enDis->trigger();
    QVERIFY(waitIdle());
    QCOMPARE(enDis->text(), QStringLiteral("D&isable service"));
    QCOMPARE(SandboxSession::readFile(enabledFile).trimmed(), QByteArray("enabled"));
}

void MainWindowE2eTest::syncNowReportsTheHelpersAnswer_data()
{
    QTest::addColumn<bool>("silent");
    QTest::addColumn<QString>("status");
    QTest::addColumn<bool>("clockStepped");
    QTest::newRow("answer shown as success") << false << "Time synced successfully" << true;
    QTest::newRow("timeout shown as the helper's error")
        << true << "no answer from 127.0.0.1" << false;
}

void MainWindowE2eTest::syncNowReportsTheHelpersAnswer()
{
    QFETCH(bool, silent);
    QFETCH(QString, status);
    QFETCH(bool, clockStepped);
    SandboxSession::setNtpServerSilent(silent);

    bool dialogSeen = false;
    ModalDriver::onNextModal([&dialogSeen](QWidget* dialog) {
        auto* combo =
            dialog ? dialog->findChild<QComboBox*>(QStringLiteral("serverSyncNowCombo")) : nullptr;
        auto* sync =
            dialog ? dialog->findChild<QPushButton*>(QStringLiteral("syncButton")) : nullptr;
        if (!combo || !sync)
            return;
        dialogSeen = true;
        combo->setEditText(QStringLiteral("127.0.0.1"));
        sync->click();
    });
    action("syncNowAction")->trigger();
    QVERIFY(dialogSeen);

    QTRY_COMPARE_WITH_TIMEOUT(statusText(), status, 20000);
    const QString steps = SandboxSession::rootPath(QStringLiteral("/clock-steps.log"));
    QCOMPARE(!SandboxSession::readFile(steps).isEmpty(), clockStepped);
}

QTEST_MAIN(MainWindowE2eTest)
#include "tst_mainwindowe2e.moc"
