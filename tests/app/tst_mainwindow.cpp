#include "choosepackdialog.h"
#include "mainwindow.h"
#include "syncnowdialog.h"
#include "ui_mainwindow.h"

#include <abstractserviceclass.h>
#include <fakesystem.h>
#include <helperdouble.h>
#include <helperinterface.h>
#include <logiccontroller.h>
#include <modaldriver.h>
#include <vornintegration.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QToolBar>
#include <QtTest>

#include <functional>
#include <memory>

Q_DECLARE_METATYPE(FakeSystem::Activity)
Q_DECLARE_METATYPE(FakeSystem::Enabling)

namespace {

// What a test saw of a message box it answered.
struct SeenBox
{
    bool seen = false;
    QString title;
    QString text;
    QMessageBox::StandardButtons buttons;
    bool hasDefault = false;
    QWidget* parent = nullptr;
};

// Answers the next modal message box with answer (NoButton: Escape), then
// runs next, which may wait for the box that follows.
std::shared_ptr<SeenBox> answerBox(QMessageBox::StandardButton answer,
                                   std::function<void()> next = {})
{
    auto box = std::make_shared<SeenBox>();
    ModalDriver::onNextModal([box, answer, next](QWidget* modal) {
        auto* messageBox = qobject_cast<QMessageBox*>(modal);
        if (!messageBox) {
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->reject();
            return;
        }
        box->seen = true;
        box->title = messageBox->windowTitle();
        box->text = messageBox->text();
        box->buttons = messageBox->standardButtons();
        box->hasDefault = messageBox->defaultButton() != nullptr;
        box->parent = messageBox->parentWidget();
        if (answer == QMessageBox::NoButton)
            QTest::keyClick(messageBox, Qt::Key_Escape);
        else
            messageBox->button(answer)->click();
        if (next)
            next();
    });
    return box;
}

const QString titleOnlyMismatch = QStringLiteral("dialog window flags");

bool hasTitleOnlyFlags(const QWidget* dialog)
{
    return dialog->windowFlags() == (Qt::Window | Qt::WindowTitleHint | Qt::CustomizeWindowHint) &&
           dialog->windowModality() == Qt::WindowModal;
}

} // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT

public slots:
    void openUrl(const QUrl& url) { openedUrls.append(url); }

private:
    QList<QUrl> openedUrls;
    QTemporaryDir home;
    QTemporaryDir runtime;
    QTemporaryDir sandboxRoot;
    QTemporaryDir icons;
    QTemporaryDir emptyBin;

    // A fake system with ntp installed; libsystemd0 new enough that chrony
    // can be offered.
    static void addNtp(FakeSystem& sys, FakeSystem::Activity activity,
                       FakeSystem::Enabling enabling = FakeSystem::Enabled)
    {
        sys.addPackage("libsystemd0", "252.30-1~deb12u2");
        sys.addPackage("ntp", "1:4.2.8p15+dfsg-2");
        sys.addUnit("ntp", activity, enabling);
    }

    // Until nothing the window started is pending: the reload action comes
    // back with the end of every refresh, unit command and save.
    static bool waitIdle(MainWindow& window)
    {
        QAction* reload = action(window, "reloadAction");
        return QTest::qWaitFor([reload]() { return reload->isEnabled(); }, 30000);
    }

    static std::unique_ptr<MainWindow> showWindow(bool networkAllowed = true)
    {
        auto window = std::make_unique<MainWindow>(networkAllowed);
        window->show();
        if (!waitIdle(*window))
            return nullptr;
        return window;
    }

    // The window on a fake system with only ntp installed; null when the fake
    // systemd did not start.
    static std::unique_ptr<MainWindow>
    windowOnNtp(FakeSystem& sys, FakeSystem::Activity activity,
                FakeSystem::Enabling enabling = FakeSystem::Enabled, bool networkAllowed = true)
    {
        addNtp(sys, activity, enabling);
        return sys.startSystemd() ? showWindow(networkAllowed) : nullptr;
    }

    static QAction* action(MainWindow& window, const char* name)
    {
        return window.findChild<QAction*>(name);
    }
    static QListView* listView(MainWindow& window)
    {
        return window.findChild<QListView*>("servicesListView");
    }
    static QStackedWidget* stack(MainWindow& window)
    {
        return window.findChild<QStackedWidget*>("stackedWidget");
    }
    static LogicController* controller(MainWindow& window)
    {
        return window.findChild<LogicController*>();
    }
    static QString statusText(MainWindow& window)
    {
        return window.findChild<QLabel*>("statusTextLabel")->text();
    }
    static QModelIndex currentRow(MainWindow& window) { return listView(window)->currentIndex(); }
    static QString selectionsAsked(const FakeSystem& sys)
    {
        QFile file(sys.filePath("synaptic/selections"));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    // An edit in the ntp editor, as the controller sees it.
    static void editFirstService(MainWindow& window)
    {
        auto* editor = qobject_cast<AbstractServiceClass*>(stack(window)->widget(0));
        QVERIFY(editor);
        emit editor->iAmChanged(editor->getPackageIndex());
    }

    void writeIcon(const QString& name)
    {
        QImage image(16, 16, QImage::Format_ARGB32);
        image.fill(Qt::red);
        QVERIFY(image.save(icons.filePath("vorntest/16x16/status/" + name + ".png")));
    }

private slots:
    void initTestCase()
    {
        qRegisterMetaType<FakeSystem::Activity>();
        qRegisterMetaType<FakeSystem::Enabling>();
        QStandardPaths::setTestModeEnabled(true);
        QCoreApplication::setOrganizationName("vorn-test");
        QCoreApplication::setApplicationName("tst_mainwindow");
        qputenv("HOME", QFile::encodeName(home.path()));
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
        qputenv("VORN_SANDBOX_ROOT", QFile::encodeName(sandboxRoot.path()));
        QDir().mkpath(sandboxRoot.filePath("etc"));
        QFile conf(sandboxRoot.filePath("etc/ntp.conf"));
        QVERIFY(conf.open(QIODevice::WriteOnly));
        conf.write("server a.example iburst\nserver b.example\n");
        conf.close();

        // A small icon theme, so that rows and actions carry named icons.
        QDir().mkpath(icons.filePath("vorntest/16x16/status"));
        QFile index(icons.filePath("vorntest/index.theme"));
        QVERIFY(index.open(QIODevice::WriteOnly));
        index.write("[Icon Theme]\nName=vorntest\nDirectories=16x16/status\n\n"
                    "[16x16/status]\nSize=16\nType=Fixed\n");
        index.close();
        for (const char* name :
             {"media-playback-stop", "media-playback-start", "dialog-warning", "dialog-ok-apply",
              "dialog-cancel", "timer", "document-save", "application-exit", "view-refresh",
              "stopwatch", "tools", "vez-service-restart", "list-add", "list-remove"})
            writeIcon(name);
        QIcon::setThemeSearchPaths({icons.path()});
        QIcon::setThemeName("vorntest");
    }

    void init() { QSettings().clear(); }

    void formActions_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("toolTip"); // empty: none of its own
        QTest::addColumn<QString>("icon");
        QTest::addColumn<bool>("enabled");

        QTest::newRow("save") << "saveAction"
                              << "&Save changes"
                              << "Save changes"
                              << "document-save" << false;
        QTest::newRow("exit") << "exitAction"
                              << "&Exit" << QString() << "application-exit" << true;
        QTest::newRow("help") << "helpAction"
                              << "Show &help" << QString() << QString() << true;
        QTest::newRow("reload") << "reloadAction"
                                << "&Reload configuration"
                                << "Reload configuration from system"
                                << "view-refresh" << true;
        QTest::newRow("sync now") << "syncNowAction"
                                  << "Sync &time now" << QString() << "stopwatch" << true;
        QTest::newRow("service settings") << "serviceSettAction"
                                          << "Ser&vice settings"
                                          << "Open service settings"
                                          << "tools" << true;
        QTest::newRow("start/stop")
            << "startStopServiceAction"
            << "St&op service" << QString() << "media-playback-stop" << true;
        QTest::newRow("restart") << "restartServiceAction"
                                 << "Rest&art service"
                                 << "Restart service"
                                 << "vez-service-restart" << true;
        QTest::newRow("enable/disable, tooltip with a trailing blank")
            << "enDisServiceAction"
            << "D&isable service"
            << "The service starts \nat system startup. \nPress if you want to change this. "
            << "dialog-cancel" << true;
        QTest::newRow("add") << "addNewServiceAction"
                             << "&Add service"
                             << "Install new service package"
                             << "list-add" << true;
        QTest::newRow("delete") << "deleteServiceAction"
                                << "&Delete service"
                                << "Uninstall service package"
                                << "list-remove" << true;
    }

    void formActions()
    {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(QString, toolTip);
        QFETCH(QString, icon);
        QFETCH(bool, enabled);

        // The form alone, without a controller changing what it set.
        QMainWindow window;
        Ui::AppSkeleton form;
        form.setupUi(&window);
        const auto* formAction = window.findChild<QAction*>(name);
        QVERIFY(formAction);
        QCOMPARE(formAction->text(), text);
        // Without a tooltip of its own an action shows its text.
        QCOMPARE(formAction->toolTip(), toolTip.isEmpty() ? QString(text).remove('&') : toolTip);
        QCOMPARE(formAction->icon().name(), icon);
        QCOMPARE(formAction->isEnabled(), enabled);
        QCOMPARE(formAction->shortcut(),
                 name == "helpAction" ? QKeySequence(Qt::Key_F1) : QKeySequence());
    }

    void formMenusAndToolBar()
    {
        QMainWindow window;
        Ui::AppSkeleton form;
        form.setupUi(&window);
        auto names = [](const QWidget* widget) {
            QStringList list;
            for (const QAction* entry : widget->actions())
                list << (entry->isSeparator() ? QString("-") : entry->objectName());
            return list;
        };

        QStringList menus;
        for (const QAction* entry : form.menubar->actions())
            menus << entry->menu()->objectName() + ' ' + entry->text();
        QCOMPARE(menus,
                 QStringList({"menuFirst_menu &File", "menuService Service", "menuHelp &Help"}));
        QCOMPARE(names(form.menuFirst_menu), QStringList({"reloadAction", "saveAction", "-",
                                                          "syncNowAction", "-", "exitAction"}));
        QCOMPARE(
            names(form.menuService),
            QStringList({"enDisServiceAction", "startStopServiceAction", "restartServiceAction",
                         "-", "serviceSettAction", "addNewServiceAction", "deleteServiceAction"}));
        QCOMPARE(names(form.menuHelp), QStringList({"helpAction"}));
        QCOMPARE(names(form.toolBar), QStringList({"reloadAction", "saveAction", "-",
                                                   "enDisServiceAction", "startStopServiceAction",
                                                   "restartServiceAction", "-", "syncNowAction"}));
        QVERIFY(!form.toolBar->isMovable());
        QCOMPARE(window.toolBarArea(form.toolBar), Qt::TopToolBarArea);
        QCOMPARE(window.windowTitle(), QString("Time synchronization"));
        QCOMPARE(window.size(), QSize(1004, 518));
        QCOMPARE(window.minimumSize(), QSize(500, 320));
        QCOMPARE(window.baseSize(), QSize(1064, 600));
    }

    void rowStatusAndActionsFollowState_data()
    {
        QTest::addColumn<FakeSystem::Activity>("activity");
        QTest::addColumn<QByteArray>("ntpq");
        QTest::addColumn<FakeSystem::Enabling>("enabling");
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<QString>("status");

        QTest::newRow("stopped, disabled")
            << FakeSystem::Inactive << QByteArray() << FakeSystem::Disabled << int(Stopped)
            << "media-playback-stop"
            << "Synchronization service is not active.";
        QTest::newRow("running, leap alarm")
            << FakeSystem::Active << QByteArray("associd=0 status=c618 leap_alarm, sync_unspec\n")
            << FakeSystem::Enabled << int(Running) << "dialog-warning"
            << "Service is out of sync. Perhaps it will sync a little later.";
        QTest::newRow("synchronized, enabled")
            << FakeSystem::Active << QByteArray() << FakeSystem::Enabled << int(Synchronized)
            << "dialog-ok-apply"
            << "Service is synchronized.";
    }

    void rowStatusAndActionsFollowState()
    {
        QFETCH(FakeSystem::Activity, activity);
        QFETCH(QByteArray, ntpq);
        QFETCH(FakeSystem::Enabling, enabling);
        QFETCH(int, state);
        QFETCH(QString, icon);
        QFETCH(QString, status);

        FakeSystem sys;
        addNtp(sys, activity, enabling);
        if (!ntpq.isEmpty())
            sys.setToolOutput("ntpq", ntpq);
        QVERIFY(sys.startSystemd());
        auto window = showWindow();
        QVERIFY(window);

        const QAbstractItemModel* model = listView(*window)->model();
        QCOMPARE(model->rowCount(), 1);
        const QModelIndex row = model->index(0, 0);
        QCOMPARE(row.data().toString(), QString("ntp"));
        QVERIFY(!(model->flags(row) & Qt::ItemIsEditable));
        QCOMPARE(row.data(Qt::UserRole + 3).toInt(), state);
        QCOMPARE(row.data(Qt::UserRole + 4).toInt(), int(enabling));
        QCOMPARE(row.data(Qt::DecorationRole).value<QIcon>().name(), icon);
        QCOMPARE(currentRow(*window), row);
        QCOMPARE(stack(*window)->count(), 1);
        QCOMPARE(statusText(*window), status);
        QVERIFY(!window->findChild<QLabel*>("statusIconLabel")->pixmap(Qt::ReturnByValue).isNull());

        const QAction* startStop = action(*window, "startStopServiceAction");
        const bool startForm = state == Stopped;
        QCOMPARE(startStop->text(),
                 startForm ? QString("S&tart service") : QString("St&op service"));
        QCOMPARE(startStop->toolTip(),
                 startForm ? QString("Start service") : QString("Stop service"));
        QCOMPARE(startStop->icon().name(),
                 startForm ? QString("media-playback-start") : QString("media-playback-stop"));
        const QAction* enDis = action(*window, "enDisServiceAction");
        const bool disableForm = enabling == FakeSystem::Enabled;
        QCOMPARE(enDis->text(),
                 disableForm ? QString("D&isable service") : QString("E&nable service"));
        QCOMPARE(enDis->icon().name(),
                 disableForm ? QString("dialog-cancel") : QString("dialog-ok-apply"));
        QCOMPARE(enDis->toolTip(),
                 disableForm ? QString("The service starts \nat system startup. \nPress if you "
                                       "want to change this.")
                             : QString("The service does not start \nat system startup. \nPress "
                                       "if you want to change this."));
        // ntp has service-wide settings and can be removed.
        QVERIFY(action(*window, "serviceSettAction")->isEnabled());
        QVERIFY(action(*window, "deleteServiceAction")->isEnabled());
        QCOMPARE(window->findChild<QPushButton*>("minusBtn")->toolTip(),
                 QString("Delete current service"));
    }

    void activeRowSelectedAndPagesAlignedAfterReload()
    {
        const std::unique_ptr<AbstractServiceClass> chronyEditor(
            LogicController::createWidgetByPackageIndex(Chrony));
        if (!chronyEditor)
            QSKIP("the library has no chrony editor yet");

        FakeSystem sys;
        addNtp(sys, FakeSystem::Inactive);
        sys.addPackage("chrony", "4.3-2+deb12u1");
        sys.addUnit("chrony", FakeSystem::Active, FakeSystem::Enabled);
        QVERIFY(sys.startSystemd());
        auto window = showWindow();
        QVERIFY(window);

        auto checkAligned = [&window](int activeRow) {
            const QAbstractItemModel* model = listView(*window)->model();
            QCOMPARE(model->rowCount(), 2);
            QCOMPARE(stack(*window)->count(), 2);
            for (int row = 0; row < 2; ++row) {
                auto* editor = qobject_cast<AbstractServiceClass*>(stack(*window)->widget(row));
                QVERIFY(editor);
                QCOMPARE(QString(editor->getServiceName()), model->index(row, 0).data().toString());
                QCOMPARE(editor->getModelIndex(), row);
            }
            QCOMPARE(currentRow(*window).row(), activeRow);
            QCOMPARE(stack(*window)->currentIndex(), activeRow);
        };
        // ntp comes first, chrony runs.
        checkAligned(1);
        QCOMPARE(statusText(*window), QString("Service is synchronized."));

        // The user looks at ntp; meanwhile ntp starts and chrony stops.
        listView(*window)->setCurrentIndex(listView(*window)->model()->index(0, 0));
        QCOMPARE(stack(*window)->currentIndex(), 0);
        sys.setActivity("chrony", FakeSystem::Inactive);
        sys.setActivity("ntp", FakeSystem::Active);
        listView(*window)->setCurrentIndex(listView(*window)->model()->index(1, 0));
        action(*window, "reloadAction")->trigger();
        QVERIFY(waitIdle(*window));
        checkAligned(0);
        QCOMPARE(statusText(*window), QString("Service is synchronized."));
    }

    void emptySystemSelectsNothingAndKeepsSyncResult()
    {
        FakeSystem sys;
        QVERIFY(sys.startSystemd());
        auto window = showWindow();
        QVERIFY(window);
        QCOMPARE(listView(*window)->model()->rowCount(), 0);
        QCOMPARE(stack(*window)->count(), 0);
        QVERIFY(!currentRow(*window).isValid());
        QCOMPARE(statusText(*window), QString());

        // Commands without a selected service do nothing, and ask nothing.
        action(*window, "startStopServiceAction")->trigger();
        action(*window, "restartServiceAction")->trigger();
        action(*window, "deleteServiceAction")->trigger();
        QVERIFY(!QApplication::activeModalWidget());

        // No service state was shown, so the result stays past 5000 ms.
        emit controller(*window)->syncOK();
        QCOMPARE(statusText(*window), QString("Time synced successfully"));
        QTest::qWait(5600);
        QCOMPARE(statusText(*window), QString("Time synced successfully"));
    }

    void actionsFollowUnsavedEdits_data()
    {
        QTest::addColumn<FakeSystem::Activity>("activity");
        QTest::addColumn<bool>("unsaved");
        QTest::addColumn<bool>("save");
        QTest::addColumn<bool>("restart");
        QTest::addColumn<bool>("startStop");
        QTest::addColumn<bool>("enDis");

        QTest::newRow("stopped, clean") << FakeSystem::Inactive << false //
                                        << false << true << true << true;
        QTest::newRow("stopped, unsaved: no start") << FakeSystem::Inactive << true //
                                                    << true << false << false << false;
        QTest::newRow("running, clean") << FakeSystem::Active << false //
                                        << false << true << true << true;
        QTest::newRow("running, unsaved: stop stays") << FakeSystem::Active << true //
                                                      << true << false << true << false;
    }

    void actionsFollowUnsavedEdits()
    {
        QFETCH(FakeSystem::Activity, activity);
        QFETCH(bool, unsaved);
        QFETCH(bool, save);
        QFETCH(bool, restart);
        QFETCH(bool, startStop);
        QFETCH(bool, enDis);

        FakeSystem sys;
        auto window = windowOnNtp(sys, activity);
        QVERIFY(window);
        if (unsaved)
            emit controller(*window)->oneServiceChanged();

        QCOMPARE(action(*window, "saveAction")->isEnabled(), save);
        QCOMPARE(action(*window, "restartServiceAction")->isEnabled(), restart);
        QCOMPARE(action(*window, "startStopServiceAction")->isEnabled(), startStop);
        QCOMPARE(action(*window, "enDisServiceAction")->isEnabled(), enDis);
        QVERIFY(action(*window, "reloadAction")->isEnabled());

        // A written configuration gives every action back.
        emit controller(*window)->confWrited();
        QVERIFY(!action(*window, "saveAction")->isEnabled());
        QVERIFY(action(*window, "restartServiceAction")->isEnabled());
        QVERIFY(action(*window, "startStopServiceAction")->isEnabled());
        QVERIFY(action(*window, "enDisServiceAction")->isEnabled());
    }

    void failedStartWarnsWithStatusReport()
    {
        FakeSystem sys;
        auto window = windowOnNtp(sys, FakeSystem::Inactive);
        QVERIFY(window);

        // The helper's stand-in only records: the unit stays inactive.
        HelperDouble helper;
        QVERIFY(helper.start());
        auto box = answerBox(QMessageBox::Ok);
        action(*window, "startStopServiceAction")->trigger();
        QVERIFY(waitIdle(*window));
        QCOMPARE(helper.calls(), QStringList{"StartUnit ntp"});
        QVERIFY(box->seen);
        QCOMPARE(box->title, QString("Warning!"));
        QCOMPARE(box->buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        QCOMPARE(box->parent, window.get());
        const QString prefix = "Service ntp can't start.\nAdditional information below:\n";
        QVERIFY2(box->text.startsWith(prefix), qPrintable(box->text));
        QVERIFY(box->text.contains("Loaded: loaded (/lib/systemd/system/ntp.service"));
        QVERIFY(!box->text.contains("inactive"));

        QCOMPARE(currentRow(*window).data(Qt::UserRole + 3).toInt(), int(Stopped));
        QCOMPARE(action(*window, "startStopServiceAction")->text(), QString("S&tart service"));
    }

    void commandsRefreshRowFromSystem()
    {
        FakeSystem sys;
        auto window = windowOnNtp(sys, FakeSystem::Active, FakeSystem::Disabled);
        QVERIFY(window);
        QCOMPARE(currentRow(*window).data(Qt::UserRole + 3).toInt(), int(Synchronized));

        // Whatever the request did, the row shows what the system says after.
        HelperDouble helper;
        QVERIFY(helper.start());
        sys.setActivity("ntp", FakeSystem::Inactive);
        action(*window, "startStopServiceAction")->trigger();
        QVERIFY(waitIdle(*window));
        const QModelIndex row = currentRow(*window);
        QCOMPARE(row.data(Qt::UserRole + 3).toInt(), int(Stopped));
        QCOMPARE(row.data(Qt::DecorationRole).value<QIcon>().name(),
                 QString("media-playback-stop"));
        QCOMPARE(action(*window, "startStopServiceAction")->text(), QString("S&tart service"));
        QCOMPARE(statusText(*window), QString("Synchronization service is not active."));

        sys.setEnabling("ntp", FakeSystem::Enabled);
        action(*window, "enDisServiceAction")->trigger();
        QVERIFY(waitIdle(*window));
        QCOMPARE(row.data(Qt::UserRole + 4).toInt(), int(Enabled));
        QCOMPARE(action(*window, "enDisServiceAction")->text(), QString("D&isable service"));
    }

    // The first look at the system comes after the window is shown; its
    // warning about systemd comes with it, once.
    void unreachableSystemdWarnsAfterFirstRefresh()
    {
        FakeSystem sys;
        addNtp(sys, FakeSystem::Active);
        auto box = answerBox(QMessageBox::Ok);
        auto window = showWindow();
        QVERIFY(window);
        QVERIFY(box->seen);
        QCOMPARE(box->title, QString("Warning!"));
        QCOMPARE(box->text, QString("The correct statuses of services are not available \ndue "
                                    "to the impossibility of starting systemctl."));
        QCOMPARE(box->parent, window.get());
        QCOMPARE(currentRow(*window).data(Qt::UserRole + 3).toInt(), int(Stopped));
        QTest::qWait(100);
        QVERIFY(!QApplication::activeModalWidget());
    }

    void pendingCommandBlocksConflictsAndReportsItsError_data()
    {
        QTest::addColumn<FakeSystem::Activity>("activity");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("call");
        QTest::newRow("start") << FakeSystem::Inactive << "startStopServiceAction"
                               << "StartUnit ntp";
        QTest::newRow("restart") << FakeSystem::Active << "restartServiceAction"
                                 << "RestartUnit ntp";
        QTest::newRow("disable") << FakeSystem::Active << "enDisServiceAction"
                                 << "DisableUnit ntp";
    }

    void pendingCommandBlocksConflictsAndReportsItsError()
    {
        QFETCH(FakeSystem::Activity, activity);
        QFETCH(QString, command);
        QFETCH(QString, call);

        FakeSystem sys;
        auto window = windowOnNtp(sys, activity);
        QVERIFY(window);
        HelperDouble helper;
        QVERIFY(helper.start());
        const QString refusal = "Not authorized to manage units";
        helper.refuseWith(QLatin1String(VornAdmin::Helper::ErrorNotAuthorized), refusal);
        const char* conflicting[] = {"startStopServiceAction", "restartServiceAction",
                                     "enDisServiceAction", "reloadAction", "saveAction"};
        QToolBar* toolBar = window->findChild<QToolBar*>("toolBar");
        QAction* sent = action(*window, qPrintable(command));

        // One box only: the helper's reason, not a status report besides.
        auto box = answerBox(QMessageBox::Ok);
        sent->trigger();
        // The helper's answer can only come through the event loop.
        for (const char* name : conflicting)
            QVERIFY2(!action(*window, name)->isEnabled(), name);
        QVERIFY(action(*window, "serviceSettAction")->isEnabled());
        QVERIFY(action(*window, "syncNowAction")->isEnabled());
        QCOMPARE(window->statusBar()->currentMessage(),
                 QString("Waiting for the service command to finish..."));
        QCOMPARE(toolBar->widgetForAction(sent)->cursor().shape(), Qt::BusyCursor);

        QVERIFY(waitIdle(*window));
        QCOMPARE(helper.calls(), QStringList{call});
        QVERIFY(box->seen);
        QCOMPARE(box->title, QString("Warning!"));
        QCOMPARE(box->parent, window.get());
        QCOMPARE(box->text, "The command for service ntp failed:\n" + refusal);
        for (const char* name : conflicting) {
            if (QByteArray(name) != "saveAction")
                QVERIFY2(action(*window, name)->isEnabled(), name);
        }
        QVERIFY(!action(*window, "saveAction")->isEnabled());
        QCOMPARE(window->statusBar()->currentMessage(), QString());
        QCOMPARE(toolBar->widgetForAction(sent)->cursor().shape(), Qt::ArrowCursor);
    }

    // While the services are probed, the window answers; what a refresh
    // replaces cannot be acted on until it ends.
    void refreshKeepsReplacedPartsUntilItEnds()
    {
        FakeSystem sys;
        auto window = windowOnNtp(sys, FakeSystem::Active);
        QVERIFY(window);
        sys.setToolDelay("timedatectl", 1);
        sys.setActivity("ntp", FakeSystem::Inactive);
        sys.setActivity("ntp", FakeSystem::Active);
        sys.setToolOutput("ntpq", "leap_alarm\n");
        action(*window, "reloadAction")->trigger();

        QTest::qWait(100);
        for (const char* name :
             {"startStopServiceAction", "restartServiceAction", "enDisServiceAction",
              "reloadAction", "serviceSettAction", "deleteServiceAction", "addNewServiceAction"})
            QVERIFY2(!action(*window, name)->isEnabled(), name);
        QVERIFY(action(*window, "syncNowAction")->isEnabled());
        QVERIFY(!window->findChild<QGroupBox*>("groupBox")->isEnabled());
        QVERIFY(!stack(*window)->isEnabled());
        QCOMPARE(window->statusBar()->currentMessage(),
                 QString("Reading the state of the services..."));
        QCOMPARE(currentRow(*window).data(Qt::UserRole + 3).toInt(), int(Synchronized));

        QVERIFY(waitIdle(*window));
        QCOMPARE(currentRow(*window).data(Qt::UserRole + 3).toInt(), int(Running));
        QVERIFY(window->findChild<QGroupBox*>("groupBox")->isEnabled());
        QVERIFY(stack(*window)->isEnabled());
        for (const char* name : {"startStopServiceAction", "restartServiceAction",
                                 "serviceSettAction", "deleteServiceAction"})
            QVERIFY2(action(*window, name)->isEnabled(), name);
        QCOMPARE(window->statusBar()->currentMessage(), QString());
        QCOMPARE(statusText(*window),
                 QString("Service is out of sync. Perhaps it will sync a little later."));
    }

    void syncResultShownThenStateRestored_data()
    {
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");

        QTest::newRow("success") << true << QString() << "Time synced successfully";
        QTest::newRow("first non-empty line of an error")
            << false << "\n\nno answer from pool.example\nsecond line"
            << "no answer from pool.example";
        QTest::newRow("empty error") << false << "\n\n"
                                     << "Time sync error";
    }

    void syncResultShownThenStateRestored()
    {
        QFETCH(bool, ok);
        QFETCH(QString, message);
        QFETCH(QString, shown);

        FakeSystem sys;
        auto window = windowOnNtp(sys, FakeSystem::Active);
        QVERIFY(window);
        if (ok)
            emit controller(*window)->syncOK();
        else
            emit controller(*window)->syncError(message);
        QCOMPARE(statusText(*window), shown);
        QTRY_COMPARE_WITH_TIMEOUT(statusText(*window), QString("Service is synchronized."), 8000);
    }

    void syncDialogEscapeTouchesNothing()
    {
        FakeSystem sys;
        auto window = windowOnNtp(sys, FakeSystem::Active);
        QVERIFY(window);
        const QString before = statusText(*window);

        bool flagsRight = false;
        QStringList offered;
        ModalDriver::onNextModal([&](QWidget* modal) {
            auto* dialog = qobject_cast<SyncNowDialog*>(modal);
            if (!dialog)
                return;
            flagsRight = hasTitleOnlyFlags(dialog);
            auto* combo = dialog->findChild<QComboBox*>("serverSyncNowCombo");
            for (int i = 0; i < combo->count(); ++i)
                offered << combo->itemText(i);
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
        action(*window, "syncNowAction")->trigger();

        QVERIFY2(flagsRight, qPrintable(titleOnlyMismatch));
        QCOMPARE(offered, QStringList({"a.example", "b.example"}));
        QCOMPARE(statusText(*window), before);
        QVERIFY(!QSettings().contains("lastSyncServer"));
    }

    void syncDialogSendsTypedAddress()
    {
        FakeSystem sys;
        auto window = windowOnNtp(sys, FakeSystem::Active);
        QVERIFY(window);

        ModalDriver::onNextModal([](QWidget* modal) {
            auto* dialog = qobject_cast<SyncNowDialog*>(modal);
            if (!dialog)
                return;
            dialog->findChild<QComboBox*>("serverSyncNowCombo")->setEditText(" typed.example ");
            dialog->findChild<QPushButton*>("syncButton")->click();
        });
        action(*window, "syncNowAction")->trigger();

        QCOMPARE(QSettings().value("lastSyncServer").toString(), QString(" typed.example "));
        QCOMPARE(statusText(*window), QString("Waiting for time sync"));
        // The helper is not on the test bus: a failure arrives and passes.
        QTRY_VERIFY(statusText(*window) != QString("Waiting for time sync"));
        QTRY_COMPARE_WITH_TIMEOUT(statusText(*window), QString("Service is synchronized."), 8000);
    }

    void syncNowNeedsNetwork_data()
    {
        QTest::addColumn<bool>("networkAllowed");
        QTest::newRow("network allowed") << true;
        QTest::newRow("restricted label") << false;
    }

    void syncNowNeedsNetwork()
    {
        QFETCH(bool, networkAllowed);
        FakeSystem sys;
        auto window = windowOnNtp(sys, FakeSystem::Active, FakeSystem::Enabled, networkAllowed);
        QVERIFY(window);
        QCOMPARE(action(*window, "syncNowAction")->isEnabled(), networkAllowed);
    }

    void unsavedEditsOnCloseAndReload_data()
    {
        QTest::addColumn<bool>("reload");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("applied");
        QTest::addColumn<bool>("proceeds");

        QTest::newRow("close, Yes saves and closes")
            << false << int(QMessageBox::Yes) << true << true;
        QTest::newRow("close, No closes unsaved") << false << int(QMessageBox::No) << false << true;
        QTest::newRow("close, Cancel stays open")
            << false << int(QMessageBox::Cancel) << false << false;
        QTest::newRow("close, Escape stays open")
            << false << int(QMessageBox::NoButton) << false << false;
        QTest::newRow("reload, Yes saves and reloads")
            << true << int(QMessageBox::Yes) << true << true;
        QTest::newRow("reload, No discards") << true << int(QMessageBox::No) << false << true;
        QTest::newRow("reload, Cancel keeps edits")
            << true << int(QMessageBox::Cancel) << false << false;
    }

    void unsavedEditsOnCloseAndReload()
    {
        QFETCH(bool, reload);
        QFETCH(int, answer);
        QFETCH(bool, applied);
        QFETCH(bool, proceeds);

        FakeSystem sys;
        auto window = windowOnNtp(sys, FakeSystem::Active);
        QVERIFY(window);
        editFirstService(*window);
        QVERIFY(action(*window, "saveAction")->isEnabled());
        const QPointer<QWidget> editor = stack(*window)->widget(0);

        // Saving goes to the helper, which is not on the test bus: the
        // failure warning that follows proves the save was asked for. Its
        // answer must come while the window and the edited editor are still
        // there, or a close would drop the save and a reload read the file
        // from before it.
        QSignalSpy writeErrors(controller(*window), &LogicController::confWriteError);
        std::shared_ptr<SeenBox> failure;
        bool answeredBeforeLeaving = false;
        auto question = answerBox(QMessageBox::StandardButton(answer), [&]() {
            if (applied)
                failure = answerBox(QMessageBox::Ok, [&]() {
                    answeredBeforeLeaving = window->isVisible() && !editor.isNull();
                });
        });
        if (reload) {
            action(*window, "reloadAction")->trigger();
            QVERIFY(waitIdle(*window));
        } else {
            window->close();
        }

        QVERIFY(question->seen);
        QCOMPARE(question->title, QString("Unsaved changes"));
        QCOMPARE(
            question->text,
            QString("Configuration was changed but not saved. \nDo you want to save changes?"));
        QCOMPARE(question->buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        QVERIFY(!question->hasDefault);

        if (applied) {
            QCOMPARE(writeErrors.count(), 1);
            QVERIFY(failure && failure->seen);
            QVERIFY(answeredBeforeLeaving);
            QCOMPARE(failure->text, QString("Config save failed due to unexpected errors."));
        } else {
            QTest::qWait(200);
            QCOMPARE(writeErrors.count(), 0);
        }

        if (reload) {
            // A reload replaces the editors and leaves nothing unsaved.
            QCOMPARE(editor.isNull(), proceeds);
            QCOMPARE(action(*window, "saveAction")->isEnabled(), !proceeds);
            QCOMPARE(stack(*window)->count(), 1);
            QCOMPARE(currentRow(*window).row(), stack(*window)->currentIndex());
        } else {
            QCOMPARE(window->isVisible(), !proceeds);
            QCOMPARE(QSettings().contains("geometry"), proceeds);
        }
    }

    void f1OpensHelpPage()
    {
        if (vornHelpPage().isEmpty())
            QSKIP("no help page installed or in the source tree");
        FakeSystem sys;
        QVERIFY(sys.startSystemd());
        auto window = showWindow();
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowActive(window.get()));

        openedUrls.clear();
        QDesktopServices::setUrlHandler("file", this, "openUrl");
        QTest::keyClick(window.get(), Qt::Key_F1);
        QDesktopServices::unsetUrlHandler("file");
        QCOMPARE(openedUrls, QList<QUrl>{QUrl::fromLocalFile(vornHelpPage())});
    }

    void geometrySurvivesRestart()
    {
        FakeSystem sys;
        addNtp(sys, FakeSystem::Active);
        QVERIFY(sys.startSystemd());
        {
            auto window = showWindow();
            QVERIFY(window);
            window->resize(640, 400);
            QVERIFY(window->close());
        }
        QVERIFY(QSettings().contains("geometry"));
        auto window = showWindow();
        QVERIFY(window);
        QCOMPARE(window->size(), QSize(640, 400));
    }

    void installChosenService_data()
    {
        QTest::addColumn<bool>("starterFound");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("buttons");

        QTest::newRow("started: reminder to reload")
            << true << "Warning!"
            << "Don't forget to reload the configuration after changing the list of services."
            << int(QMessageBox::Yes);
        QTest::newRow("not started: names the package")
            << false << "Error!"
            << "Synaptic failed to start. Try to install chrony package manually."
            << int(QMessageBox::Ok);
    }

    void installChosenService()
    {
        QFETCH(bool, starterFound);
        QFETCH(QString, title);
        QFETCH(QString, text);
        QFETCH(int, buttons);

        FakeSystem sys;
        auto window = windowOnNtp(sys, FakeSystem::Active);
        QVERIFY(window);
        const QByteArray path = qgetenv("PATH");
        if (!starterFound)
            qputenv("PATH", QFile::encodeName(emptyBin.path()));

        bool flagsRight = false;
        QString conflictText;
        bool okBeforeAgree = true;
        std::shared_ptr<SeenBox> result;
        ModalDriver::onNextModal([&](QWidget* modal) {
            auto* dialog = qobject_cast<ChoosePackDialog*>(modal);
            if (!dialog)
                return;
            flagsRight = hasTitleOnlyFlags(dialog);
            dialog->findChild<QComboBox*>("comboBox")->setCurrentText("chrony");
            conflictText = dialog->findChild<QLabel*>("conflictLabel")->text();
            QPushButton* ok =
                dialog->findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Ok);
            okBeforeAgree = ok->isEnabled();
            dialog->findChild<QCheckBox*>("agreeChB")->setChecked(true);
            result = answerBox(QMessageBox::StandardButton(buttons));
            ok->click();
        });
        action(*window, "addNewServiceAction")->trigger();
        qputenv("PATH", path);

        QVERIFY2(flagsRight, qPrintable(titleOnlyMismatch));
        // Of chrony's conflicts only the installed one is named.
        QCOMPARE(conflictText, QString("ntp"));
        QVERIFY(!okBeforeAgree);
        QVERIFY(result && result->seen);
        QCOMPARE(result->title, title);
        QCOMPARE(result->text, text);
        QCOMPARE(int(result->buttons), buttons);
        QCOMPARE(result->parent, window.get());
        if (starterFound)
            QTRY_COMPARE(selectionsAsked(sys), QString("chrony\tinstall\n"));
    }

    void uninstallAsksFirst_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("Yes starts the removal") << int(QMessageBox::Yes);
        QTest::newRow("Cancel starts nothing") << int(QMessageBox::Cancel);
        QTest::newRow("Escape starts nothing") << int(QMessageBox::NoButton);
    }

    void uninstallAsksFirst()
    {
        QFETCH(int, answer);
        const bool yes = answer == QMessageBox::Yes;

        FakeSystem sys;
        auto window = windowOnNtp(sys, FakeSystem::Active);
        QVERIFY(window);
        QDir(runtime.filePath("vorn-admin-time")).removeRecursively();

        std::shared_ptr<SeenBox> reminder;
        auto question = answerBox(QMessageBox::StandardButton(answer), [&reminder, yes]() {
            if (yes)
                reminder = answerBox(QMessageBox::Yes);
        });
        action(*window, "deleteServiceAction")->trigger();

        QVERIFY(question->seen);
        QCOMPARE(question->title, QString("Warning!"));
        QCOMPARE(question->text, QString("Do you really want to uninstall ntp service?"));
        QCOMPARE(question->buttons, QMessageBox::Yes | QMessageBox::Cancel);
        QVERIFY(!question->hasDefault);
        if (yes) {
            QTRY_VERIFY(reminder && reminder->seen);
            QCOMPARE(reminder->title, QString("Warning!"));
            QTRY_COMPARE(selectionsAsked(sys), QString("ntp\tdeinstall\n"));
        } else {
            // No selections file was even written for the package manager.
            QVERIFY(QDir(runtime.filePath("vorn-admin-time"))
                        .entryList(QDir::Files | QDir::NoDotAndDotDot)
                        .isEmpty());
        }
    }

    void nothingInstallableIsSaidInsteadOfAnEmptyChooser()
    {
        FakeSystem sys;
        addNtp(sys, FakeSystem::Active);
        for (const char* package : {"linuxptp", "openntpd", "chrony", "systemd"})
            sys.addPackage(package, "1.0-1");
        QVERIFY(sys.startSystemd());
        auto window = showWindow();
        QVERIFY(window);

        auto box = answerBox(QMessageBox::Ok);
        action(*window, "addNewServiceAction")->trigger();
        QVERIFY(box->seen);
        QCOMPARE(box->title, QString("Warning!"));
        QCOMPARE(box->text,
                 QString("Every supported time synchronization service is already installed."));
        QCOMPARE(box->buttons, QMessageBox::Ok);
        QCOMPARE(box->parent, window.get());
        QVERIFY(!window->findChild<ChoosePackDialog*>());
    }

    void secondOpeningShowsNewCandidates()
    {
        FakeSystem sys;
        auto window = windowOnNtp(sys, FakeSystem::Active);
        QVERIFY(window);

        auto look = [&window](QStringList& names, bool& groupShown) {
            ModalDriver::onNextModal([&names, &groupShown](QWidget* modal) {
                auto* dialog = qobject_cast<ChoosePackDialog*>(modal);
                if (!dialog)
                    return;
                auto* combo = dialog->findChild<QComboBox*>("comboBox");
                for (int i = 0; i < combo->count(); ++i)
                    names << combo->itemText(i);
                groupShown = !dialog->findChild<QGroupBox*>("conflictGB")->isHidden();
                dialog->reject();
            });
            action(*window, "addNewServiceAction")->trigger();
        };

        QStringList first;
        bool firstGroup = false;
        look(first, firstGroup);
        QVERIFY(!first.contains("ntp"));
        QCOMPARE(first.first(), QString("chrony"));
        QVERIFY(firstGroup); // chrony would remove ntp

        // ntp is removed meanwhile; the user reloads as reminded.
        QFile packages(sys.filePath("packages"));
        QVERIFY(packages.open(QIODevice::WriteOnly | QIODevice::Truncate));
        packages.write("libsystemd0 252.30-1~deb12u2 ii\n");
        packages.close();
        action(*window, "reloadAction")->trigger();
        QVERIFY(waitIdle(*window));
        QCOMPARE(listView(*window)->model()->rowCount(), 0);

        QStringList second;
        bool secondGroup = true;
        look(second, secondGroup);
        QVERIFY(second.contains("ntp"));
        QCOMPARE(second.size(), first.size() + 1);
        QVERIFY(!secondGroup); // nothing installed left to remove
    }
};

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
