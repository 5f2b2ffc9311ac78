/*
 * End-to-end tests that drive the main window against a sandboxed fake system. initTestCase checks
 * the sandbox and installs a small icon theme so that row icons can be compared by name; init
 * resets the sandbox files, opens a fresh window and waits until the reload action is enabled
 * again, which the tests take as the sign that nothing is pending. Modal dialogs and message boxes
 * are answered through ModalDriver::onNextModal, which has to be registered before the action that
 * opens them. Results are checked in three places: the window's model rows and status text, the
 * files under the sandbox root compared with the samples, and the fake systemd call log and unit
 * state files.
 */
#include "mainwindow.h"
#include "modaldriver.h"
#include "sandboxsession.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QProcess>
#include <QPushButton>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// Service states as the window stores them in its rows.
enum { Stopped = 1, Running = 2, Synchronized = 3 };
// Values compared with a row's MainWindow::EnablingRole data.
enum { Disabled = 0, Enabled = 1 };

// A row as "name state enabling icon".
QString rowText(const QString& name, int state, int enabling, const QString& icon)
{
    // Chained arg calls fill the placeholders in order, e.g. ("ntp", 3, 1, "dialog-ok-apply")
    // gives "ntp 3 1 dialog-ok-apply".
    return QStringLiteral("%1 %2 %3 %4").arg(name).arg(state).arg(enabling).arg(icon);
}

// The sample system's services in the window's order: ntp runs and is
// synchronised, the other installed services are stopped; openntpd was
// removed and is not listed.
QStringList sampleServices()
{
    const QString stopped = QStringLiteral("media-playback-stop");
    // The order matters, because shownRows is compared as a whole list.
    return {
        rowText(QStringLiteral("ntp"), Synchronized, Enabled, QStringLiteral("dialog-ok-apply")),
        rowText(QStringLiteral("timemaster"), Stopped, Disabled, stopped),
        rowText(QStringLiteral("chrony"), Stopped, Disabled, stopped),
        rowText(QStringLiteral("systemd-timesyncd"), Stopped, Disabled, stopped),
    };
}

// A theme holding the icons the window uses, so that a row's icon can be
// told by its name without a desktop theme.
bool installIconTheme(const QString& dir)
{
    // Each icon name a test compares has to be listed here, so that the theme lookup finds a file
    // under that name.
    const QStringList names = {
        QStringLiteral("dialog-ok-apply"),     QStringLiteral("dialog-warning"),
        QStringLiteral("media-playback-stop"), QStringLiteral("media-playback-start"),
        QStringLiteral("dialog-cancel"),       QStringLiteral("timer"),
    };
    QDir(dir).mkpath(QStringLiteral("e2e/16x16/actions"));
    QFile index(dir + QStringLiteral("/e2e/index.theme"));
    if (!index.open(QIODevice::WriteOnly))
        return false;
    // One fixed 16-pixel directory is enough for the lookup, since only the icon names are ever
    // compared.
    index.write("[Icon Theme]\nName=e2e\nDirectories=16x16/actions\n\n"
                "[16x16/actions]\nSize=16\nType=Fixed\n");
    index.close();
    // Every icon gets the same green image; the icons differ only by file name.
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::darkGreen);
    for (const QString& name : names) {
        if (!image.save(dir + QStringLiteral("/e2e/16x16/actions/%1.png").arg(name)))
            return false;
    }
    // The search paths are replaced, so only this theme's directory is searched.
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
    void addedServiceIsListedAfterReload();
    void editedServerIsInstalledWithBackupAndRestart();
    void fileEditedInShellIsKept();
    void failedRestartShowsHelpersText();
    void timesyncdEditReachesItsFile();
    void chronyEditReachesItsFile();
    void stopAndStartChangeIconAndAction();
    void failedStartShowsTheUnitsReport();
    void disableAndEnableChangeUnitFileState();
    void syncNowReportsTheHelpersAnswer_data();
    void syncNowReportsTheHelpersAnswer();

private:
    QAction* action(const char* name) const;
    QAbstractItemModel* services() const;
    QModelIndex rowOf(const QString& service) const;
    QStringList shownRows() const;
    QString statusText() const;
    // Adds a server through the ntp editor's dialog, as the user would.
    bool addNtpServer(const QString& name);
    // Answers the next message box with answer once it came (the helper's
    // answer may take a while) and returns its text.
    QString answerNextBox(QMessageBox::StandardButton answer);
    // The names in the server lists of the editor shown.
    QStringList shownServers() const;
    void screenshot(const QString& name, QWidget* box = nullptr) const;
    // Until nothing the window started is pending: reload comes back with the
    // end of every refresh, unit command and save.
    bool waitIdle() const;

    // Must live for the whole run, because the theme search path points into it and the directory
    // is removed when it is destroyed.
    QTemporaryDir iconDir;
    // Rebuilt in init and destroyed in cleanup, so each case starts from the window's first load.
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
    // The reset comes before the window is built, so the window first reads the sample files and
    // not what an earlier case left.
    QVERIFY(SandboxSession::reset());
    window = std::make_unique<MainWindow>(true);
    window->show();
    QVERIFY(waitIdle());
    // The helpers below call services without checking it, so a missing list view is caught here.
    QVERIFY(services());
}

bool MainWindowE2eTest::waitIdle() const
{
    QAction* reload = action("reloadAction");
    // Polls while processing events until reload is enabled; false after 30 s without that.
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
    // Searches from row 0 for at most one row whose display text equals service exactly; an
    // invalid index when no row matches.
    const QModelIndexList found =
        services()->match(services()->index(0, 0), Qt::DisplayRole, service, 1, Qt::MatchExactly);
    return found.isEmpty() ? QModelIndex() : found.first();
}

QString MainWindowE2eTest::statusText() const
{
    // The status bar holds the icon label, then the text label.
    const QList<QLabel*> labels =
        window->statusBar()->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
    // Any other set of direct labels gives an empty string, so status comparisons fail instead of
    // reading the wrong label.
    return labels.size() == 2 ? labels.at(1)->text() : QString();
}

// With VORN_E2E_SCREENSHOTS naming a directory, the window (with the message
// box over it, if any) is saved there as name.png, to look at what a user sees.
void MainWindowE2eTest::screenshot(const QString& name, QWidget* box) const
{
    const QString dir = qEnvironmentVariable("VORN_E2E_SCREENSHOTS");
    if (dir.isEmpty())
        return;
    // Lets the layouts follow the texts just set.
    QTest::qWait(100);
    const QPixmap windowPicture = window->grab();
    const QPixmap boxPicture = box ? box->grab() : QPixmap();
    // Each side is the larger of the window's and the box's size plus 40 px, e.g. a 800x600 window
    // with a 400x200 box stays 800x600, and a 900x200 box makes it 940x600.
    QPixmap picture(windowPicture.size().expandedTo(boxPicture.size() + QSize(40, 40)));
    picture.fill(Qt::darkGray);
    QPainter painter(&picture);
    painter.drawPixmap(0, 0, windowPicture);
    if (box) {
        // Centres the box: in the 800x600 example with a 400x200 box its top left is (200, 200).
        const QRect place(QPoint((picture.width() - boxPicture.width()) / 2,
                                 (picture.height() - boxPicture.height()) / 2),
                          boxPicture.size());
        painter.drawPixmap(place.topLeft(), boxPicture);
        painter.setPen(Qt::black);
        // Widening the rectangle by one pixel at the top and left draws the frame around the box
        // instead of over its first row and column.
        painter.drawRect(place.adjusted(-1, -1, 0, 0));
    }
    painter.end();
    QVERIFY(picture.save(dir + QLatin1Char('/') + name + QStringLiteral(".png")));
}

QStringList MainWindowE2eTest::shownRows() const
{
    QStringList rows;
    QAbstractItemModel* model = services();
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex index = model->index(row, 0);
        // The state and enabling numbers come from the window's own roles, and the icon name from
        // the theme lookup the test installed.
        rows << rowText(index.data().toString(), index.data(MainWindow::StateRole).toInt(),
                        index.data(MainWindow::EnablingRole).toInt(),
                        index.data(Qt::DecorationRole).value<QIcon>().name());
    }
    return rows;
}

void MainWindowE2eTest::listsInstalledServicesWithTheirStates()
{
    const QModelIndex ntp = rowOf(QStringLiteral("ntp"));
    QVERIFY(ntp.isValid());
    auto* view = window->findChild<QListView*>(QStringLiteral("servicesListView"));
    // At startup the window selects ntp, the first row.
    QCOMPARE(view->currentIndex(), ntp);
    QCOMPARE(statusText(), QStringLiteral("Service is synchronized."));
    QCOMPARE(shownRows(), sampleServices());

    // The services whose file is edited by hand show where it is.
    auto* stack = window->findChild<QStackedWidget*>(QStringLiteral("stackedWidget"));
    // Selecting a row changes the stacked page to that service's editor.
    view->setCurrentIndex(rowOf(QStringLiteral("timemaster")));
    auto* label = stack->currentWidget()->findChild<QLabel*>(QStringLiteral("label"));
    QVERIFY(label);
    QVERIFY(label->text().endsWith(QLatin1String("\nin the file /etc/linuxptp/timemaster.conf")));
}

void MainWindowE2eTest::addedServiceIsListedAfterReload()
{
    QStringList offered;
    QString conflicts;
    // Returns without acting when the modal is not the add-service dialog, so offered stays empty
    // and the comparison below fails.
    ModalDriver::onNextModal([&](QWidget* dialog) {
        auto* combo = dialog ? dialog->findChild<QComboBox*>(QStringLiteral("comboBox")) : nullptr;
        if (!combo)
            return;
        for (int i = 0; i < combo->count(); ++i)
            offered << combo->itemText(i);
        // The conflict label is read only after openntpd is chosen, so its text belongs to that
        // choice.
        combo->setCurrentText(QStringLiteral("openntpd"));
        conflicts = dialog->findChild<QLabel*>(QStringLiteral("conflictLabel"))->text();
        dialog->findChild<QCheckBox*>(QStringLiteral("agreeChB"))->setChecked(true);
        auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        buttons->button(QDialogButtonBox::Ok)->click();
        // Then the reminder to reload.
        ModalDriver::onNextModal([](QWidget* reminder) {
            if (auto* box = qobject_cast<QMessageBox*>(reminder))
                box->button(QMessageBox::Yes)->click();
        });
    });
    action("addNewServiceAction")->trigger();
    // These checks right after trigger rely on the dialog having been shown and answered within
    // trigger.
    QCOMPARE(offered, QStringList{"openntpd"});
    QCOMPARE(conflicts, QStringLiteral("chrony, ntp"));
    // The install goes through a fake synaptic that writes its arguments and selections into the
    // state directory; up to 20 s for it to run.
    QTRY_VERIFY_WITH_TIMEOUT(
        QFile::exists(SandboxSession::statePath(QStringLiteral("synaptic/args"))), 20000);
    QCOMPARE(
        SandboxSession::readFile(SandboxSession::statePath(QStringLiteral("synaptic/selections"))),
        QByteArray("openntpd\tinstall\n"));

    // Listed only once the user reloads.
    QVERIFY(!rowOf(QStringLiteral("openntpd")).isValid());
    action("reloadAction")->trigger();
    QVERIFY(waitIdle());
    QStringList expected = sampleServices();
    // openntpd is expected at index 2, between timemaster and chrony, running, synchronised and
    // enabled.
    expected.insert(2, rowText(QStringLiteral("openntpd"), Synchronized, Enabled,
                               QStringLiteral("dialog-ok-apply")));
    QCOMPARE(shownRows(), expected);

    // Nothing is left to offer.
    QString warning;
    // With every service installed, the action opens a message box instead of the dialog; it is
    // accepted so the test can go on.
    ModalDriver::onNextModal([&warning](QWidget* modal) {
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            warning = box->text();
            box->accept();
        }
    });
    action("addNewServiceAction")->trigger();
    QCOMPARE(warning,
             QStringLiteral("Every supported time synchronization service is already installed."));
}

void MainWindowE2eTest::editedServerIsInstalledWithBackupAndRestart()
{
    const QString confPath = QStringLiteral("/etc/ntp.conf");
    auto* stack = window->findChild<QStackedWidget*>(QStringLiteral("stackedWidget"));
    QVERIFY(stack && stack->currentWidget());
    // The ntp page is the current one at startup, so this plus button belongs to the ntp editor.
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
    // Adding a server counts as an unsaved change and enables saving.
    QVERIFY(action("saveAction")->isEnabled());

    action("saveAction")->trigger();
    QVERIFY(waitIdle());
    // A successful save disables saving again until the next change.
    QVERIFY(!action("saveAction")->isEnabled());

    const QByteArray written = SandboxSession::readFile(SandboxSession::rootPath(confPath));
    QVERIFY2(written.contains("ntp.sandbox.example"), written.constData());
    QVERIFY(written.contains("pool 0.debian.pool.ntp.org"));
    // The administrator's file is kept as it was; the new server's line is
    // added at its end, the file having no server line.
    const QByteArray sample = SandboxSession::readFile(SandboxSession::samplePath(confPath));
    QVERIFY2(written.startsWith(sample), written.constData());
    // Exactly one newline after the sample's bytes means the new server's line is the only line
    // added.
    QVERIFY(written.mid(sample.size()).startsWith("server ntp.sandbox.example"));
    QCOMPARE(written.mid(sample.size()).count('\n'), 1);
    const QByteArray backup = SandboxSession::readFile(
        SandboxSession::rootPath(QStringLiteral("/var/backups/vornadmin-helper/etc_ntp.conf.1")));
    QCOMPARE(backup, SandboxSession::readFile(SandboxSession::samplePath(confPath)));
    // TryRestartUnit restarts a unit only if it is running, and ntp was running.
    QVERIFY(SandboxSession::systemdCalls().contains(QStringLiteral("TryRestartUnit ntp.service")));
    QCOMPARE(rowOf(QStringLiteral("ntp")).data(MainWindow::StateRole).toInt(), int(Synchronized));
    QCOMPARE(statusText(), QStringLiteral("Configuration saved, service restarted."));
    screenshot(QStringLiteral("after-save"));
}

bool MainWindowE2eTest::addNtpServer(const QString& serverName)
{
    auto* stack = window->findChild<QStackedWidget*>(QStringLiteral("stackedWidget"));
    auto* plus = stack && stack->currentWidget()
                     ? stack->currentWidget()->findChild<QPushButton*>(QStringLiteral("plusBtn"))
                     : nullptr;
    if (!plus)
        return false;
    bool dialogSeen = false;
    // serverName is captured by value; dialogSeen is read right after click, which relies on the
    // modal being handled within the click.
    ModalDriver::onNextModal([&dialogSeen, serverName](QWidget* dialog) {
        auto* name = dialog ? dialog->findChild<QLineEdit*>(QStringLiteral("nameLE")) : nullptr;
        auto* buttons =
            dialog ? dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox")) : nullptr;
        if (!name || !buttons)
            return;
        dialogSeen = true;
        name->setText(serverName);
        buttons->button(QDialogButtonBox::Ok)->click();
    });
    plus->click();
    // False when no dialog came during the click or it lacked the name field or buttons.
    return dialogSeen;
}

QString MainWindowE2eTest::answerNextBox(QMessageBox::StandardButton answer)
{
    // Shared pointers because the callback may still run after this function returns, 20 s being
    // allowed for the box to come; references to locals would then dangle.
    auto text = std::make_shared<QString>();
    auto seen = std::make_shared<bool>(false);
    ModalDriver::onNextModal(
        [text, seen, answer](QWidget* modal) {
            *seen = true;
            auto* box = qobject_cast<QMessageBox*>(modal);
            if (!box)
                return;
            *text = box->text();
            box->button(answer)->click();
        },
        20000);
    QElapsedTimer waited;
    waited.start();
    // Polls every 20 ms for up to 25 s, longer than the 20 s given to onNextModal; returns empty
    // text if no box came or the modal was not a message box.
    while (!*seen && waited.elapsed() < 25000)
        QTest::qWait(20);
    return *text;
}

QStringList MainWindowE2eTest::shownServers() const
{
    QStringList names;
    auto* stack = window->findChild<QStackedWidget*>(QStringLiteral("stackedWidget"));
    if (!stack || !stack->currentWidget())
        return names;
    // Every list widget on the current page is read, so the names from all its lists are returned
    // together.
    for (const QListWidget* list : stack->currentWidget()->findChildren<QListWidget*>()) {
        for (int row = 0; row < list->count(); ++row)
            names << list->item(row)->text();
    }
    return names;
}

void MainWindowE2eTest::fileEditedInShellIsKept()
{
    const QString conf = SandboxSession::rootPath(QStringLiteral("/etc/ntp.conf"));
    // While the program shows the file, an administrator edits it in a shell.
    QCOMPARE(QProcess::execute(QStringLiteral("/bin/sh"),
                               {QStringLiteral("-c"),
                                QStringLiteral("printf 'server shell.example iburst\\n' >> \"$1\""),
                                QStringLiteral("sh"), conf}),
             0);
    const QByteArray shellEdited = SandboxSession::readFile(conf);
    QVERIFY(shellEdited.endsWith("server shell.example iburst\n"));

    QVERIFY(addNtpServer(QStringLiteral("program.example")));
    action("saveAction")->trigger();
    // The save is refused, so the program's own change is not written; Yes answers the box that
    // reports it.
    const QString question = answerNextBox(QMessageBox::Yes);
    QVERIFY2(
        question.startsWith(QStringLiteral("The configuration file was changed elsewhere since "
                                           "it was read, so nothing was saved:\n")),
        qPrintable(question));
    QVERIFY2(question.contains(QStringLiteral("/etc/ntp.conf was changed by someone else")),
             qPrintable(question));

    // Nothing was written and nothing restarted; the reload shows the shell's edit.
    QCOMPARE(SandboxSession::readFile(conf), shellEdited);
    QVERIFY(!SandboxSession::systemdCalls().contains(QStringLiteral("TryRestartUnit ntp.service")));
    // QTRY because the reload that brings in the shell's edit comes after the box is answered.
    QTRY_VERIFY(shownServers().contains(QStringLiteral("shell.example")));
    QVERIFY(!shownServers().contains(QStringLiteral("program.example")));
    QVERIFY(!action("saveAction")->isEnabled());

    // Saved again over the file as it is now, the program's edit goes in beside the shell's.
    QVERIFY(addNtpServer(QStringLiteral("program.example")));
    action("saveAction")->trigger();
    // The second save meets no conflict, so it ends when reload is enabled again; up to 20 s.
    QTRY_VERIFY_WITH_TIMEOUT(action("reloadAction")->isEnabled(), 20000);
    QVERIFY(!action("saveAction")->isEnabled());
    const QByteArray written = SandboxSession::readFile(conf);
    QVERIFY2(written.contains("shell.example") && written.contains("program.example"),
             written.constData());
}

void MainWindowE2eTest::failedRestartShowsHelpersText()
{
    // The file makes the fake ntp unit fail on its next start, so the restart after the save
    // fails.
    QFile failNext(SandboxSession::statePath(QStringLiteral("units/ntp.service/failnext")));
    QVERIFY(failNext.open(QIODevice::WriteOnly));
    failNext.write("1\n");
    failNext.close();
    const QString conf = SandboxSession::rootPath(QStringLiteral("/etc/ntp.conf"));
    const QByteArray before = SandboxSession::readFile(conf);

    QVERIFY(addNtpServer(QStringLiteral("program.example")));
    action("saveAction")->trigger();
    const QString warning = answerNextBox(QMessageBox::Ok);
    QCOMPARE(warning,
             QStringLiteral("Config save failed due to unexpected errors.\nntp did not run "
                            "with the new configuration; the previous file was put back"));
    QCOMPARE(statusText(),
             QStringLiteral("ntp did not run with the new configuration; the previous file was put "
                            "back"));
    // The helper put the previous file back, so it equals what was read before the save.
    QCOMPARE(SandboxSession::readFile(conf), before);
    // Saving stays enabled, because the change was not kept.
    QVERIFY(action("saveAction")->isEnabled());
}

void MainWindowE2eTest::timesyncdEditReachesItsFile()
{
    const QString confPath = QStringLiteral("/etc/systemd/timesyncd.conf");
    auto* view = window->findChild<QListView*>(QStringLiteral("servicesListView"));
    const QModelIndex row = rowOf(QStringLiteral("systemd-timesyncd"));
    QVERIFY(row.isValid());
    // Setting the current index through the selection model switches the page as a user's click
    // would.
    view->selectionModel()->setCurrentIndex(row, QItemSelectionModel::ClearAndSelect);
    auto* stack = window->findChild<QStackedWidget*>(QStringLiteral("stackedWidget"));
    QCOMPARE(stack->currentWidget()->objectName(), QStringLiteral("SystemdWidget"));
    auto* list =
        stack->currentWidget()->findChild<QListWidget*>(QStringLiteral("serverListWidget"));
    QVERIFY(list);
    QCOMPARE(list->count(), 3);
    QCOMPARE(list->item(0)->text(), QStringLiteral("ntp2.sandbox.example"));

    bool dialogSeen = false;
    ModalDriver::onNextModal([&dialogSeen](QWidget* dialog) {
        auto* name = dialog ? dialog->findChild<QLineEdit*>(QStringLiteral("nameLE")) : nullptr;
        auto* buttons =
            dialog ? dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox")) : nullptr;
        if (!name || !buttons)
            return;
        dialogSeen = true;
        name->setText(QStringLiteral("ntp3.sandbox.example"));
        buttons->button(QDialogButtonBox::Ok)->click();
    });
    stack->currentWidget()->findChild<QPushButton*>(QStringLiteral("plusBtn"))->click();
    QVERIFY(dialogSeen);

    action("saveAction")->trigger();
    // Reload stays disabled until the helper has answered.
    QTRY_VERIFY_WITH_TIMEOUT(action("reloadAction")->isEnabled(), 20000);
    QVERIFY(!action("saveAction")->isEnabled());

    const QByteArray written = SandboxSession::readFile(SandboxSession::rootPath(confPath));
    // Only the server line changed, in its place.
    QCOMPARE(written, SandboxSession::readFile(SandboxSession::samplePath(confPath))
                          .replace("\nNTP=ntp1.sandbox.example ntp2.sandbox.example\n",
                                   "\nNTP=ntp3.sandbox.example ntp2.sandbox.example "
                                   "ntp1.sandbox.example\n"));
    const QByteArray backup = SandboxSession::readFile(SandboxSession::rootPath(
        QStringLiteral("/var/backups/vornadmin-helper/etc_systemd_timesyncd.conf.1")));
    QCOMPARE(backup, SandboxSession::readFile(SandboxSession::samplePath(confPath)));
    // Saving a stopped service does not start it.
    QVERIFY(!SandboxSession::systemdCalls().contains(
        QStringLiteral("StartUnit systemd-timesyncd.service")));
    // The unit's state file still reads inactive, so the save did not start the service.
    QCOMPARE(SandboxSession::readFile(
                 SandboxSession::statePath("units/systemd-timesyncd.service/active")),
             QByteArray("inactive\n"));
    QCOMPARE(rowOf(QStringLiteral("systemd-timesyncd")).data(MainWindow::StateRole).toInt(),
             int(Stopped));
}

void MainWindowE2eTest::chronyEditReachesItsFile()
{
    const QString confPath = QStringLiteral("/etc/chrony/chrony.conf");
    auto* view = window->findChild<QListView*>(QStringLiteral("servicesListView"));
    const QModelIndex chrony = rowOf(QStringLiteral("chrony"));
    QVERIFY(chrony.isValid());
    view->selectionModel()->setCurrentIndex(chrony, QItemSelectionModel::ClearAndSelect);
    auto* stack = window->findChild<QStackedWidget*>(QStringLiteral("stackedWidget"));
    QVERIFY(stack && stack->currentWidget());
    // The chrony page is recognised by its window title.
    QCOMPARE(stack->currentWidget()->windowTitle(), QStringLiteral("Chrony servers and pools"));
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
        name->setText(QStringLiteral("chrony.sandbox.example"));
        buttons->button(QDialogButtonBox::Ok)->click();
    });
    plus->click();
    QVERIFY(dialogSeen);
    action("saveAction")->trigger();
    // Reload stays disabled until the helper has answered.
    QTRY_VERIFY_WITH_TIMEOUT(action("reloadAction")->isEnabled(), 20000);
    QVERIFY(!action("saveAction")->isEnabled());

    // The new server goes after the last server; every other line stays.
    const QByteArray written = SandboxSession::readFile(SandboxSession::rootPath(confPath));
    QCOMPARE(written, SandboxSession::readFile(SandboxSession::samplePath(confPath))
                          .replace("\nserver 192.0.2.10 iburst minpoll 4 maxpoll 8\n",
                                   "\nserver 192.0.2.10 iburst minpoll 4 maxpoll 8\n"
                                   "server chrony.sandbox.example\n"));
    const QByteArray backup = SandboxSession::readFile(SandboxSession::rootPath(
        QStringLiteral("/var/backups/vornadmin-helper/etc_chrony_chrony.conf.1")));
    QCOMPARE(backup, SandboxSession::readFile(SandboxSession::samplePath(confPath)));
    // The sample's ntp is untouched by chrony's save.
    QCOMPARE(SandboxSession::readFile(SandboxSession::rootPath(QStringLiteral("/etc/ntp.conf"))),
             SandboxSession::readFile(SandboxSession::samplePath(QStringLiteral("/etc/ntp.conf"))));
}

void MainWindowE2eTest::stopAndStartChangeIconAndAction()
{
    QAction* startStop = action("startStopServiceAction");
    // The ampersand marks the shortcut letter; this text is shown while the service runs.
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
    // Only job calls are kept, leaving out any other methods in the log; exactly Stop then Start
    // means the two triggers caused no other jobs.
    static const QRegularExpression jobs(QStringLiteral("^(Start|Stop|Restart|TryRestart)Unit "));
    QCOMPARE(SandboxSession::systemdCalls().filter(jobs),
             QStringList({QStringLiteral("StopUnit ntp.service"),
                          QStringLiteral("StartUnit ntp.service")}));
}

void MainWindowE2eTest::failedStartShowsTheUnitsReport()
{
    QAction* startStop = action("startStopServiceAction");
    // The service is stopped first, so the next trigger is a start.
    startStop->trigger();
    QVERIFY(waitIdle());
    QCOMPARE(startStop->text(), QStringLiteral("S&tart service"));

    // The daemon dies at once: the start job fails and the unit is "failed".
    QFile failNext(SandboxSession::statePath(QStringLiteral("units/ntp.service/failnext")));
    // write returns the number of bytes written, 2 for "1\n".
    QVERIFY(failNext.open(QIODevice::WriteOnly) && failNext.write("1\n") == 2);
    failNext.close();
    QString text;
    // this is captured for screenshot, which runs before the click so the box is still open in the
    // picture.
    ModalDriver::onNextModal([this, &text](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (!box)
            return;
        text = box->text();
        screenshot(QStringLiteral("after-failed-start"), box);
        box->button(QMessageBox::Ok)->click();
    });
    startStop->trigger();
    QVERIFY(waitIdle());

    // The text begins with a fixed sentence and then carries the unit's status report.
    QVERIFY2(text.startsWith(QStringLiteral("Service ntp can't start.\n")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("\nActive: failed (Result: exit-code)")),
             qPrintable(text));
    QCOMPARE(rowOf(QStringLiteral("ntp")).data(MainWindow::StateRole).toInt(), int(Stopped));
    QCOMPARE(startStop->text(), QStringLiteral("S&tart service"));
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
    // The unit's enabled file tracks its unit file state; trimmed drops the trailing newline.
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
    // Set before the dialog opens, so the fake server is already silent when the request is sent.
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
        // The server is typed into the combo's edit text rather than chosen from its items.
        combo->setEditText(QStringLiteral("127.0.0.1"));
        sync->click();
    });
    action("syncNowAction")->trigger();
    QVERIFY(dialogSeen);

    // Up to 20 s, enough for the silent server's request to time out.
    QTRY_COMPARE_WITH_TIMEOUT(statusText(), status, 20000);
    const QString steps = SandboxSession::rootPath(QStringLiteral("/clock-steps.log"));
    // The sandbox logs each clock step in this file; a non-empty file means the clock was stepped.
    QCOMPARE(!SandboxSession::readFile(steps).isEmpty(), clockStepped);
}

QTEST_MAIN(MainWindowE2eTest)
#include "tst_mainwindowe2e.moc"
