/*
 * Drives the main window of the time-synchronization tool through Qt Test against a FakeSystem
 * that supplies packages, systemd units and tool outputs, and, where needed, a HelperDouble that
 * answers the administration helper's calls. Most tests build a FakeSystem, start its systemd,
 * show a MainWindow and wait until the reload action is enabled again, which waitIdle treats as
 * the end of everything the window started. Modal dialogs are driven by ModalDriver::onNextModal
 * handlers registered before the action that opens them, and answerBox records what a message box
 * showed in a shared SeenBox that the test reads after the triggering call. initTestCase points
 * HOME, XDG_RUNTIME_DIR and VORN_SANDBOX_ROOT at temporary directories, writes a two-server
 * ntp.conf and a small icon theme, and init clears QSettings before each test so stored choices
 * never carry over.
 */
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
#include <servicecatalogue.h>
#include <vornintegration.h>

#include <QAbstractButton>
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
#include <QWindow>
#include <QX11Info>
#include <QtTest>

#include <xcb/xcb.h>

#include <cstdlib>
#include <functional>
#include <memory>

// Lets the two FakeSystem enums be QFETCH columns and QVariant values; initTestCase also registers
// them at run time with qRegisterMetaType.
Q_DECLARE_METATYPE(FakeSystem::Activity)
Q_DECLARE_METATYPE(FakeSystem::Enabling)

namespace {

// What a test saw of a message box it answered.
struct SeenBox
{
    // True only when the modal was a QMessageBox; any other dialog is rejected and leaves this
    // false, so tests can tell "no box" from "some other dialog".
    bool seen = false;
    QString title;
    QString text;
    // The exact set of standard buttons the box offered, compared against combinations such as Yes
    // | No | Cancel.
    QMessageBox::StandardButtons buttons;
    // False when the box has no default button, i.e. defaultButton() returned null.
    bool hasDefault = false;
    // Lets tests check that the box is parented to the main window and not shown as a separate
    // top-level window.
    QWidget* parent = nullptr;
    // Set first thing in the callback, before the type check, so it becomes true for any modal the
    // handler is called with; tests poll it with QTRY_VERIFY before reading seen.
    bool done = false; // the driver gave up waiting or answered
};

// Answers the next modal message box with answer (NoButton: Escape), then
// runs next, which may wait for the box that follows. A box that would come
// at all comes within timeoutMs.
std::shared_ptr<SeenBox> answerBox(QMessageBox::StandardButton answer,
                                   std::function<void()> next = {}, int timeoutMs = 5000)
{
    // Shared because the handler runs after this function has returned; the lambda holds one copy
    // and the caller the other, and the caller reads the fields once the modal is gone.
    auto box = std::make_shared<SeenBox>();
    // Must be registered before the action that opens the box: the box runs modally, and the tests
    // check the result right after the triggering call.
    ModalDriver::onNextModal(
        [box, answer, next](QWidget* modal) {
            box->done = true;
            auto* messageBox = qobject_cast<QMessageBox*>(modal);
            // Anything that is not a message box is rejected at once, so an unexpected dialog
            // cannot keep the test waiting.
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
            // NoButton stands for Escape, so a case can test how the box handles Escape rather
            // than a button click.
            if (answer == QMessageBox::NoButton)
                QTest::keyClick(messageBox, Qt::Key_Escape);
            else
                messageBox->button(answer)->click();
            // next runs inside the same callback after the click, so it can register the handler
            // for a box the click leads to, such as the save failure that follows a Yes.
            if (next)
                next();
        },
        timeoutMs);
    return box;
}

// The QVERIFY2 message printed when a dialog's flags or modality are not the title-only,
// window-modal kind that hasTitleOnlyFlags checks.
const QString titleOnlyMismatch = QStringLiteral("dialog window flags");

// True only for exactly Window | WindowTitleHint | CustomizeWindowHint, a title bar without the
// default close and resize buttons, together with window-level modality; any extra or missing flag
// gives false.
bool hasTitleOnlyFlags(const QWidget* dialog)
{
    return dialog->windowFlags() == (Qt::Window | Qt::WindowTitleHint | Qt::CustomizeWindowHint) &&
           dialog->windowModality() == Qt::WindowModal;
}

// The X11 window that window's WM_TRANSIENT_FOR names; 0 for none.
WId x11TransientFor(const QWidget* window)
{
    // Other platforms have no WM_TRANSIENT_FOR to read, so 0 is returned and
    // dialogsStayAboveWindow compares it only on X11.
    if (!QX11Info::isPlatformX11())
        return 0;
    xcb_connection_t* connection = QX11Info::connection();
    // Asks for one 32-bit item, offset 0 and length 1, of type WINDOW on the widget's native
    // window; winId() also creates that native window if it does not exist yet.
    const xcb_get_property_cookie_t cookie =
        xcb_get_property(connection, 0, static_cast<xcb_window_t>(window->winId()),
                         XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 0, 1);
    // The reply is fetched synchronously; a null error pointer means an error yields a null reply,
    // which the length check below treats as "no owner".
    xcb_get_property_reply_t* reply = xcb_get_property_reply(connection, cookie, nullptr);
    WId owner = 0;
    // The value length is in bytes, so 4 means exactly one window id; a missing property gives
    // length 0 and leaves owner at 0.
    if (reply && xcb_get_property_value_length(reply) == 4)
        owner = *static_cast<const xcb_window_t*>(xcb_get_property_value(reply));
    // xcb allocates the reply with malloc, so it is released with free; free on a null reply does
    // nothing.
    free(reply);
    return owner;
}

} // namespace

// Qt Test runs each private slot as a test, with its _data slot first where present; the temporary
// directories live as long as this object and so span the whole run.
class TestMainWindow : public QObject
{
    Q_OBJECT

public slots:
    // Registered in f1OpensHelpPage with QDesktopServices::setUrlHandler for "file" URLs, so
    // opening the help page is recorded here instead of starting a program.
    void openUrl(const QUrl& url) { openedUrls.append(url); }

private:
    QList<QUrl> openedUrls;
    // Becomes HOME in initTestCase, so anything the window writes under the home directory stays
    // inside the run.
    QTemporaryDir home;
    // Becomes XDG_RUNTIME_DIR; uninstallAsksFirst inspects its vorn-admin-time subdirectory for
    // files written for the package manager.
    QTemporaryDir runtime;
    // Becomes VORN_SANDBOX_ROOT and holds etc/ntp.conf, which several tests replace and restore
    // around a window.
    QTemporaryDir sandboxRoot;
    // Root of the vorntest icon theme, so icon().name() comparisons see real theme names.
    QTemporaryDir icons;
    // Stays empty; used as PATH when a test needs no external program, such as a browser or the
    // package manager, to be found.
    QTemporaryDir emptyBin;

    // A fake system with ntp installed; libsystemd0 new enough that chrony
    // can be offered.
    static void addNtp(FakeSystem& sys, FakeSystem::Activity activity,
                       FakeSystem::Enabling enabling = FakeSystem::Enabled)
    {
        sys.addPackage("libsystemd0", "252.30-1~deb12u2");
        sys.addPackage("ntp", "1:4.2.8p15+dfsg-2");
        // The unit carries the service's name, so the window's status query for ntp reads the
        // given activity and enabling.
        sys.addUnit("ntp", activity, enabling);
    }

    // Installs the named services (as the user sees them) with their units.
    static void installServices(FakeSystem& sys, const QStringList& services,
                                FakeSystem::Activity activity)
    {
        // Walks the catalogue from Ntp up to the NoPackage sentinel, so packages are added in
        // catalogue order whatever the order of the list passed in.
        for (PackageIndex index = Ntp; index != NoPackage; ++index) {
            const ServiceCatalogue::Entry* entry = ServiceCatalogue::entry(index);
            // Services are matched by the name the user sees, while the package is added under the
            // catalogue's package name, which may differ from it.
            if (!services.contains(entry->serviceName))
                continue;
            // Every installed service gets the same version and an enabled unit; only the activity
            // is chosen by the caller.
            sys.addPackage(entry->packageName, "1.0-1");
            sys.addUnit(entry->serviceName, activity, FakeSystem::Enabled);
        }
    }

    // Until nothing the window started is pending: the reload action comes
    // back with the end of every refresh, unit command and save.
    static bool waitIdle(MainWindow& window)
    {
        // Reload is disabled while a refresh, unit command or save is pending, so its coming back
        // is the one idle signal the tests use.
        QAction* reload = action(window, "reloadAction");
        // Gives up after 30 seconds and returns false, so callers can QVERIFY the result instead
        // of hanging.
        return QTest::qWaitFor([reload]() { return reload->isEnabled(); }, 30000);
    }

    static std::unique_ptr<MainWindow> showWindow(bool networkAllowed = true)
    {
        // networkAllowed goes straight to the window; syncNowNeedsNetwork shows it decides whether
        // "Sync time now" is enabled.
        auto window = std::make_unique<MainWindow>(networkAllowed);
        window->show();
        // Null when the first refresh does not end in time; callers QVERIFY the pointer before
        // using it.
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
        // Returns null when the fake systemd cannot be started, so the window is only shown on a
        // system whose units can be queried.
        return sys.startSystemd() ? showWindow(networkAllowed) : nullptr;
    }

    static QAction* action(MainWindow& window, const char* name)
    {
        // These lookups depend on the object names set in the form; a renamed widget or action
        // makes them return null.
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
        // The first LogicController among the window's children; tests emit its signals directly
        // to simulate results from the helper.
        return window.findChild<LogicController*>();
    }
    static QString statusText(MainWindow& window)
    {
        return window.findChild<QLabel*>("statusTextLabel")->text();
    }
    // The selected service row; invalid when the list is empty, as in
    // emptySystemSelectsNothingAndKeepsSyncResult.
    static QModelIndex currentRow(MainWindow& window) { return listView(window)->currentIndex(); }
    static QString selectionsAsked(const FakeSystem& sys)
    {
        // The fake package manager writes what it was asked to do here, one "package<TAB>action"
        // line each; a missing file reads as an empty string, so QTRY_COMPARE keeps polling until
        // the file appears.
        QFile file(sys.filePath("synaptic/selections"));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    // An edit in the ntp editor, as the controller sees it.
    static void editFirstService(MainWindow& window)
    {
        // Page 0 is the first row's editor; a failed QVERIFY here returns from this helper only
        // and marks the test failed, while the caller goes on.
        auto* editor = qobject_cast<AbstractServiceClass*>(stack(window)->widget(0));
        QVERIFY(editor);
        // Emitting the editor's own change signal with its package index is what the controller
        // receives from a real edit, and it enables Save.
        emit editor->iAmChanged(editor->getPackageIndex());
    }

    void writeIcon(const QString& name)
    {
        // 16 by 16 to match the single fixed 16 px directory in index.theme; the .png suffix
        // decides the saved format.
        QImage image(16, 16, QImage::Format_ARGB32);
        image.fill(Qt::red);
        QVERIFY(image.save(icons.filePath("vorntest/16x16/status/" + name + ".png")));
    }

private slots:
    void initTestCase()
    {
        // Registers the enums with the meta-type system at run time, in addition to the
        // compile-time declarations above.
        qRegisterMetaType<FakeSystem::Activity>();
        qRegisterMetaType<FakeSystem::Enabling>();
        // Keeps standard paths in test locations, away from the user's real ones.
        QStandardPaths::setTestModeEnabled(true);
        // Organization and application name select the QSettings store that init() clears and the
        // tests read back.
        QCoreApplication::setOrganizationName("vorn-test");
        QCoreApplication::setApplicationName("tst_mainwindow");
        // Set before any window exists, so the window and any process it starts see the temporary
        // directories.
        qputenv("HOME", QFile::encodeName(home.path()));
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
        // The window reads /etc/ntp.conf from under this root: unreadableFileShownInsteadOfEditor
        // writes the sandbox file and expects the message to name /etc/ntp.conf.
        qputenv("VORN_SANDBOX_ROOT", QFile::encodeName(sandboxRoot.path()));
        QDir().mkpath(sandboxRoot.filePath("etc"));
        QFile conf(sandboxRoot.filePath("etc/ntp.conf"));
        QVERIFY(conf.open(QIODevice::WriteOnly));
        // Two servers; syncDialogEscapeTouchesNothing expects exactly a.example and b.example, in
        // file order, in the sync dialog's combo box.
        conf.write("server a.example iburst\nserver b.example\n");
        conf.close();

        // A small icon theme, so that rows and actions carry named icons.
        QDir().mkpath(icons.filePath("vorntest/16x16/status"));
        QFile index(icons.filePath("vorntest/index.theme"));
        QVERIFY(index.open(QIODevice::WriteOnly));
        // A minimal theme: one fixed-size 16 px "status" directory holding every icon below.
        index.write("[Icon Theme]\nName=vorntest\nDirectories=16x16/status\n\n"
                    "[16x16/status]\nSize=16\nType=Fixed\n");
        index.close();
        // Every icon name the form and the window's states use, so each icon().name() comparison
        // resolves against this theme.
        for (const char* name :
             {"media-playback-stop", "media-playback-start", "dialog-warning", "dialog-ok-apply",
              "dialog-cancel", "timer", "document-save", "application-exit", "view-refresh",
              "stopwatch", "tools", "vez-service-restart", "list-add", "list-remove"})
            writeIcon(name);
        // Replaces the default search paths, so only the temporary theme is found and results do
        // not depend on the desktop's icons.
        QIcon::setThemeSearchPaths({icons.path()});
        QIcon::setThemeName("vorntest");
    }

    // Runs before every test function and every data row, so keepLayout, geometry and
    // lastSyncServer never carry over between tests.
    void init() { QSettings().clear(); }

    void formActions_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("toolTip"); // empty: none of its own
        QTest::addColumn<QString>("icon");
        QTest::addColumn<bool>("enabled");

        // Save starts disabled in the form, since nothing is unsaved before a controller exists.
        QTest::newRow("save") << "saveAction"
                              << "&Save changes"
                              << "Save changes"
                              << "document-save" << false;
        QTest::newRow("keep layout")
            << "keepLayoutAction"
            << "Keep the file's layout when saving" << QString() << QString() << true;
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
        // The form's tooltip ends in a blank; after the controller sets it,
        // rowStatusAndActionsFollowState expects the same text without that blank.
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
        // Ui::AppSkeleton is set up on a plain QMainWindow, so only what the form itself defines
        // is checked.
        Ui::AppSkeleton form;
        form.setupUi(&window);
        const auto* formAction = window.findChild<QAction*>(name);
        QVERIFY(formAction);
        QCOMPARE(formAction->text(), text);
        // Without a tooltip of its own an action shows its text.
        QCOMPARE(formAction->toolTip(), toolTip.isEmpty() ? QString(text).remove('&') : toolTip);
        QCOMPARE(formAction->icon().name(), icon);
        QCOMPARE(formAction->isEnabled(), enabled);
        // Only the help action has a shortcut, F1, which f1OpensHelpPage presses.
        QCOMPARE(formAction->shortcut(),
                 name == "helpAction" ? QKeySequence(Qt::Key_F1) : QKeySequence());
    }

    void formMenusAndToolBar()
    {
        QMainWindow window;
        Ui::AppSkeleton form;
        form.setupUi(&window);
        // Lists a widget's actions by object name with "-" for separators, so both order and
        // grouping are compared.
        auto names = [](const QWidget* widget) {
            QStringList list;
            for (const QAction* entry : widget->actions())
                list << (entry->isSeparator() ? QString("-") : entry->objectName());
            return list;
        };

        QStringList menus;
        // Each menu bar entry is the action of a menu; the menu's object name and the entry's text
        // are compared together.
        for (const QAction* entry : form.menubar->actions())
            menus << entry->menu()->objectName() + ' ' + entry->text();
        QCOMPARE(menus,
                 QStringList({"menuFirst_menu &File", "menuService Service", "menuHelp &Help"}));
        QCOMPARE(names(form.menuFirst_menu),
                 QStringList({"reloadAction", "saveAction", "keepLayoutAction", "-",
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
        // Size, minimum size and base size as the form sets them; geometrySurvivesRestart shows a
        // stored geometry replacing the size.
        QCOMPARE(window.size(), QSize(1004, 518));
        QCOMPARE(window.minimumSize(), QSize(500, 320));
        QCOMPARE(window.baseSize(), QSize(1064, 600));
    }

    void rowStatusAndActionsFollowState_data()
    {
        QTest::addColumn<FakeSystem::Activity>("activity");
        QTest::addColumn<QByteArray>("ntpq");
        QTest::addColumn<FakeSystem::Enabling>("enabling");
        // A value of the window's own state enum, Stopped, Running or Synchronized, stored as int.
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<QString>("status");

        QTest::newRow("stopped, disabled")
            << FakeSystem::Inactive << QByteArray() << FakeSystem::Disabled << int(Stopped)
            << "media-playback-stop"
            << "Synchronization service is not active.";
        // An active unit whose ntpq output reports leap_alarm counts as Running, not Synchronized;
        // with no output set, the third row shows an active unit as Synchronized.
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
        // An empty column sets no output, so the fake system's default ntpq answer applies.
        if (!ntpq.isEmpty())
            sys.setToolOutput("ntpq", ntpq);
        QVERIFY(sys.startSystemd());
        auto window = showWindow();
        QVERIFY(window);

        const QAbstractItemModel* model = listView(*window)->model();
        QCOMPARE(model->rowCount(), 1);
        const QModelIndex row = model->index(0, 0);
        QCOMPARE(row.data().toString(), QString("ntp"));
        // Rows are not editable, so a double click cannot rename a service.
        QVERIFY(!(model->flags(row) & Qt::ItemIsEditable));
        // The row keeps its state under UserRole + 3 and its enabling under UserRole + 4.
        QCOMPARE(row.data(Qt::UserRole + 3).toInt(), state);
        QCOMPARE(row.data(Qt::UserRole + 4).toInt(), int(enabling));
        QCOMPARE(row.data(Qt::DecorationRole).value<QIcon>().name(), icon);
        // With a single row the window selects it on its own, and the stack shows that row's page.
        QCOMPARE(currentRow(*window), row);
        QCOMPARE(stack(*window)->count(), 1);
        QCOMPARE(statusText(*window), status);
        QVERIFY(!window->findChild<QLabel*>("statusIconLabel")->pixmap(Qt::ReturnByValue).isNull());

        const QAction* startStop = action(*window, "startStopServiceAction");
        // Only a stopped service offers Start; a Running service with a leap alarm still offers
        // Stop.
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

    void allFiveServicesListedAndSelectable()
    {
        FakeSystem sys;
        sys.addPackage("libsystemd0", "252.30-1~deb12u2");
        // Three installed services stopped and two running, so the initial selection has to pick
        // among the running ones.
        installServices(sys, {"ntp", "timemaster", "systemd-timesyncd"}, FakeSystem::Inactive);
        installServices(sys, {"openntpd", "chrony"}, FakeSystem::Active);
        QVERIFY(sys.startSystemd());
        auto window = showWindow();
        QVERIFY(window);

        // The rows always follow catalogue order, not the order of installation.
        const QStringList names{"ntp", "timemaster", "openntpd", "chrony", "systemd-timesyncd"};
        // Checks row names and icons, that each editor knows its service name and row number and
        // is that row's page in the stack, and which row and page are current; the check expects
        // the map's values in row order.
        auto checkRows = [&](const QStringList& icons, int activeRow) {
            const QAbstractItemModel* model = listView(*window)->model();
            QCOMPARE(model->rowCount(), names.size());
            QCOMPARE(stack(*window)->count(), names.size());
            const QList<AbstractServiceClass*> editors =
                controller(*window)->getInstalledServicesMap().values();
            for (int row = 0; row < names.size(); ++row) {
                const QModelIndex index = model->index(row, 0);
                QCOMPARE(index.data().toString(), names.at(row));
                QCOMPARE(index.data(Qt::DecorationRole).value<QIcon>().name(), icons.at(row));
                // Each page is its row's editor widget.
                QCOMPARE(QString(editors.at(row)->getServiceName()), names.at(row));
                QCOMPARE(editors.at(row)->getModelIndex(), row);
                QCOMPARE(stack(*window)->widget(row), editors.at(row)->getWidget());
            }
            // The row selected at start is the active one, and the stack shows the same index.
            QCOMPARE(currentRow(*window).row(), activeRow);
            QCOMPARE(stack(*window)->currentIndex(), activeRow);
        };
        const QString stopped("media-playback-stop");
        const QString synced("dialog-ok-apply");
        // openntpd and chrony tie; the first in the catalogue is active.
        checkRows({stopped, stopped, synced, synced, stopped}, 2);
        QCOMPARE(statusText(*window), QString("Service is synchronized."));

        // What each service offers once its row is selected: service-wide
        // settings, removal, and its page.
        const QList<bool> settings{true, false, false, true, true};
        const QList<bool> removable{true, true, true, true, false};
        const QStringList pages{"NtpWidget", "NotImplWidget", "NotImplWidget", "ChronyWidget",
                                "SystemdWidget"};
        for (int row = 0; row < names.size(); ++row) {
            // Selecting a row updates the page and the two actions before this call returns; the
            // comparisons follow with no wait.
            listView(*window)->setCurrentIndex(listView(*window)->model()->index(row, 0));
            QCOMPARE(stack(*window)->currentIndex(), row);
            QCOMPARE(action(*window, "serviceSettAction")->isEnabled(), settings.at(row));
            QCOMPARE(action(*window, "deleteServiceAction")->isEnabled(), removable.at(row));
            // The page is identified by its class name, so each service's own editor type is
            // checked.
            QCOMPARE(stack(*window)->currentWidget()->metaObject()->className(),
                     qPrintable(pages.at(row)));
        }

        // Meanwhile ntp starts and openntpd stops; a reload makes ntp active.
        sys.setActivity("openntpd", FakeSystem::Inactive);
        sys.setActivity("ntp", FakeSystem::Active);
        // After the reload ntp is the first synchronized row in catalogue order and becomes the
        // selection, so row 0 is expected.
        action(*window, "reloadAction")->trigger();
        QVERIFY(waitIdle(*window));
        checkRows({synced, stopped, stopped, synced, stopped}, 0);
    }

    // Each case: the services installed and the libsystemd0 version; then
    // the services offered, in the chooser's order, each with the installed
    // services it would remove (empty: no conflict shown).
    void chooserOffersServicesNotInstalled_data()
    {
        QTest::addColumn<QStringList>("installed");
        QTest::addColumn<QString>("libsystemd");
        QTest::addColumn<QStringList>("offered");
        QTest::addColumn<QStringList>("conflicts");

        // Besides the three installed, chrony and openntpd are offered, and each names ntp as the
        // installed service it would remove.
        QTest::newRow("installed hand-edited services offered again")
            << QStringList{"ntp", "timemaster", "systemd-timesyncd"} << "252.30-1"
            << QStringList{"chrony", "openntpd"} << QStringList{"ntp", "ntp"};
        // ntp would remove both installed services, so its label lists them joined by ", "; the
        // other two offers conflict with nothing installed.
        QTest::newRow("a conflicting service not installed is named")
            << QStringList{"openntpd", "chrony"} << "252.30-1"
            << QStringList{"ntp", "systemd-timesyncd", "timemaster"}
            << QStringList{"chrony, openntpd", "", ""};
        // With libsystemd0 240-1 the chooser offers no chrony, only the three other services that
        // are not installed.
        QTest::newRow("chrony offered with the older timedatectl")
            << QStringList{"ntp"} << "240-1"
            << QStringList{"openntpd", "systemd-timesyncd", "timemaster"}
            << QStringList{"ntp", "", ""};
    }

    void chooserOffersServicesNotInstalled()
    {
        QFETCH(QStringList, installed);
        QFETCH(QString, libsystemd);
        QFETCH(QStringList, offered);
        QFETCH(QStringList, conflicts);

        FakeSystem sys;
        sys.addPackage("libsystemd0", libsystemd);
        installServices(sys, installed, FakeSystem::Inactive);
        QVERIFY(sys.startSystemd());
        auto window = showWindow();
        QCOMPARE(listView(*window)->model()->rowCount(), installed.size());

        QStringList shown;
        QStringList named;
        // For each offered service the handler selects it and records the conflict label, or an
        // empty string when the conflict group is hidden; isHidden reads the group's own hidden
        // flag, whatever its parents show.
        ModalDriver::onNextModal([&](QWidget* modal) {
            auto* dialog = qobject_cast<ChoosePackDialog*>(modal);
            if (!dialog)
                return;
            auto* combo = dialog->findChild<QComboBox*>("comboBox");
            for (int i = 0; i < combo->count(); ++i) {
                shown << combo->itemText(i);
                // Selecting an entry updates the conflict group synchronously, since it is read
                // right after.
                combo->setCurrentIndex(i);
                named << (dialog->findChild<QGroupBox*>("conflictGB")->isHidden()
                              ? QString()
                              : dialog->findChild<QLabel*>("conflictLabel")->text());
            }
            // Rejecting installs nothing and lets the triggering call return.
            dialog->reject();
        });
        action(*window, "addNewServiceAction")->trigger();
        QCOMPARE(shown, offered);
        QCOMPARE(named, conflicts);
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
        // With no service there is no state to describe, so the status label stays empty.
        QCOMPARE(statusText(*window), QString());

        // Commands without a selected service do nothing, and ask nothing.
        action(*window, "startStopServiceAction")->trigger();
        action(*window, "restartServiceAction")->trigger();
        action(*window, "deleteServiceAction")->trigger();
        // None of the three commands left a modal open: without a selection they neither act nor
        // ask.
        QVERIFY(!QApplication::activeModalWidget());

        // No service state was shown, so the result stays past 5000 ms.
        emit controller(*window)->syncOK();
        QCOMPARE(statusText(*window), QString("Time synced successfully"));
        // 5600 ms is past the 5000 ms after which a sync result otherwise gives way to the service
        // state, as syncResultShownThenStateRestored waits for.
        QTest::qWait(5600);
        QCOMPARE(statusText(*window), QString("Time synced successfully"));
    }

    void actionsFollowUnsavedEdits_data()
    {
        QTest::addColumn<FakeSystem::Activity>("activity");
        QTest::addColumn<bool>("unsaved");
        QTest::addColumn<bool>("stopFirst"); // Stop pressed after the edit
        QTest::addColumn<bool>("save");
        QTest::addColumn<bool>("restart");
        QTest::addColumn<bool>("startStop");
        QTest::addColumn<bool>("enDis");

        // Columns after the row name: unsaved edit, Stop pressed, then whether Save, Restart,
        // Start/Stop and Enable/Disable are enabled.
        QTest::newRow("stopped, clean") << FakeSystem::Inactive << false << false //
                                        << false << true << true << true;
        QTest::newRow("stopped, unsaved: no start") << FakeSystem::Inactive << true << false //
                                                    << true << false << false << false;
        QTest::newRow("running, clean") << FakeSystem::Active << false << false //
                                        << false << true << true << true;
        // A running service can still be stopped with unsaved edits; Restart and Enable/Disable
        // wait for the save.
        QTest::newRow("running, unsaved: stop stays") << FakeSystem::Active << true << false //
                                                      << true << false << true << false;
        // Starting now would run the daemon on the file without the edits.
        QTest::newRow("stopped while unsaved: start form stays disabled")
            << FakeSystem::Active << true << true //
            << true << false << false << false;
    }

    void actionsFollowUnsavedEdits()
    {
        QFETCH(FakeSystem::Activity, activity);
        QFETCH(bool, unsaved);
        QFETCH(bool, stopFirst);
        QFETCH(bool, save);
        QFETCH(bool, restart);
        QFETCH(bool, startStop);
        QFETCH(bool, enDis);

        FakeSystem sys;
        auto window = windowOnNtp(sys, activity);
        QVERIFY(window);
        // oneServiceChanged marks the configuration unsaved just as an edit would, without
        // touching an editor.
        if (unsaved)
            emit controller(*window)->oneServiceChanged();
        HelperDouble helper;
        if (stopFirst) {
            // What the helper would do; its double only answers.
            QVERIFY(helper.start());
            sys.setActivity("ntp", FakeSystem::Inactive);
            action(*window, "startStopServiceAction")->trigger();
            QVERIFY(waitIdle(*window));
            // The refresh after the command reads the stopped unit, so the action now has the
            // start form; the case's expected values then show it disabled.
            QCOMPARE(action(*window, "startStopServiceAction")->text(), QString("S&tart service"));
        }

        QCOMPARE(action(*window, "saveAction")->isEnabled(), save);
        QCOMPARE(action(*window, "restartServiceAction")->isEnabled(), restart);
        QCOMPARE(action(*window, "startStopServiceAction")->isEnabled(), startStop);
        QCOMPARE(action(*window, "enDisServiceAction")->isEnabled(), enDis);
        QVERIFY(action(*window, "reloadAction")->isEnabled());

        // A written configuration gives every action back.
        emit controller(*window)->confWrited();
        // After a written configuration there is nothing left to save.
        QVERIFY(!action(*window, "saveAction")->isEnabled());
        QVERIFY(action(*window, "restartServiceAction")->isEnabled());
        QVERIFY(action(*window, "startStopServiceAction")->isEnabled());
        QVERIFY(action(*window, "enDisServiceAction")->isEnabled());
    }

    void startThatLeavesUnitDownWarns_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<FakeSystem::Activity>("activity");
        // "-" marks the case without a warning box; an empty string means a warning whose text is
        // not checked for a particular Active: line.
        QTest::addColumn<QString>("activeLine"); // empty: no warning

        QTest::newRow("start, unit stays inactive")
            << "startStopServiceAction" << FakeSystem::Inactive << QString();
        QTest::newRow("start, unit failed") << "startStopServiceAction" << FakeSystem::Failed
                                            << "Active: failed (Result: exit-code)";
        QTest::newRow("restart, unit failed")
            << "restartServiceAction" << FakeSystem::Failed << "Active: failed (Result: exit-code)";
        QTest::newRow("restart, unit restarting in a loop")
            << "restartServiceAction" << FakeSystem::Restarting
            << "Active: activating (auto-restart)";
        QTest::newRow("restart, unit running: no warning")
            << "restartServiceAction" << FakeSystem::Active << "-";
    }

    void startThatLeavesUnitDownWarns()
    {
        QFETCH(QString, command);
        QFETCH(FakeSystem::Activity, activity);
        QFETCH(QString, activeLine);
        // Only the "-" row expects no box.
        const bool warned = activeLine != "-";

        FakeSystem sys;
        auto window = windowOnNtp(sys, activity);
        QVERIFY(window);
        HelperDouble helper;
        QVERIFY(helper.start());
        // The row's state before the command; the unit does not change, so the state read after it
        // must be the same.
        const int before = currentRow(*window).data(Qt::UserRole + 3).toInt();

        // The helper double starts nothing: the unit stays as it was.
        auto box = answerBox(QMessageBox::Ok, {}, warned ? 5000 : 300);
        action(*window, qPrintable(command))->trigger();
        QVERIFY(waitIdle(*window));
        // Waits until the driver has answered or given up, so seen is final before it is checked.
        QTRY_VERIFY(box->done);

        QCOMPARE(box->seen, warned);
        if (warned) {
            QCOMPARE(box->title, QString("Warning!"));
            QCOMPARE(box->buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
            QCOMPARE(box->parent, window.get());
            const QString prefix = "Service ntp can't start.\nAdditional information below:\n";
            QVERIFY2(box->text.startsWith(prefix), qPrintable(box->text));
            // The warning carries the unit's status report, with its Loaded: line, after the fixed
            // prefix.
            QVERIFY(box->text.contains("\nLoaded: loaded (/lib/systemd/system/ntp.service"));
            if (!activeLine.isEmpty())
                QVERIFY2(box->text.contains("\n" + activeLine), qPrintable(box->text));
            // Even when the unit stays inactive, the report shown contains no "inactive" line.
            QVERIFY(!box->text.contains("inactive"));
        }
        // The row and the action show the state read afresh.
        QCOMPARE(currentRow(*window).data(Qt::UserRole + 3).toInt(), before);
        QCOMPARE(action(*window, "startStopServiceAction")->text(),
                 before == Stopped ? QString("S&tart service") : QString("St&op service"));
    }

    void commandsRefreshRowFromSystem()
    {
        FakeSystem sys;
        // Active but disabled, so the first command stops the service and the second one enables
        // it.
        auto window = windowOnNtp(sys, FakeSystem::Active, FakeSystem::Disabled);
        QVERIFY(window);
        HelperDouble helper;
        QVERIFY(helper.start());
        // An active unit with the default ntpq output is shown as synchronized.
        QCOMPARE(currentRow(*window).data(Qt::UserRole + 3).toInt(), int(Synchronized));

        // Whatever the request did, the row shows what the system says after.
        sys.setActivity("ntp", FakeSystem::Inactive);
        action(*window, "startStopServiceAction")->trigger();
        QVERIFY(waitIdle(*window));
        const QModelIndex row = currentRow(*window);
        // Stopped, with the stop icon, the start form of the action and the inactive status text,
        // all from the state read after the command.
        QCOMPARE(row.data(Qt::UserRole + 3).toInt(), int(Stopped));
        QCOMPARE(row.data(Qt::DecorationRole).value<QIcon>().name(),
                 QString("media-playback-stop"));
        QCOMPARE(action(*window, "startStopServiceAction")->text(), QString("S&tart service"));
        QCOMPARE(statusText(*window), QString("Synchronization service is not active."));

        // The fake unit is enabled before the command, since the helper double does not change
        // units itself.
        sys.setEnabling("ntp", FakeSystem::Enabled);
        action(*window, "enDisServiceAction")->trigger();
        QVERIFY(waitIdle(*window));
        // The row's enabling value now matches the window's Enabled, and the action switches to
        // its disable form.
        QCOMPARE(row.data(Qt::UserRole + 4).toInt(), int(Enabled));
        QCOMPARE(action(*window, "enDisServiceAction")->text(), QString("D&isable service"));
    }

    // The first look at the system comes after the window is shown; its
    // warning about systemd comes with it, once.
    void unreachableSystemdWarnsAfterFirstRefresh()
    {
        FakeSystem sys;
        // The fake systemd is never started, so systemctl cannot be reached.
        addNtp(sys, FakeSystem::Active);
        // Registered before the window exists, because the warning appears during showWindow's
        // wait for the first refresh to end.
        auto box = answerBox(QMessageBox::Ok);
        auto window = showWindow();
        QVERIFY(window);
        QVERIFY(box->seen);
        QCOMPARE(box->title, QString("Warning!"));
        QCOMPARE(box->text, QString("The correct statuses of services are not available \ndue "
                                    "to the impossibility of starting systemctl."));
        QCOMPARE(box->parent, window.get());
        // Without systemd the service falls back to Stopped.
        QCOMPARE(currentRow(*window).data(Qt::UserRole + 3).toInt(), int(Stopped));
        // Gives a second warning time to appear; none may be open afterwards.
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
        // Every helper call is refused with the not-authorized error name and this text.
        const QString refusal = "Not authorized to manage units";
        helper.refuseWith(QLatin1String(VornAdmin::Helper::ErrorNotAuthorized), refusal);
        // Actions that must stay disabled while a unit command is pending; Save is among them even
        // though nothing is unsaved.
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
        // Service settings and sync now stay usable during a unit command.
        QVERIFY(action(*window, "serviceSettAction")->isEnabled());
        QVERIFY(action(*window, "syncNowAction")->isEnabled());
        QCOMPARE(window->statusBar()->currentMessage(),
                 QString("Waiting for the service command to finish..."));
        // The toolbar button of the command in progress shows a busy cursor until its answer
        // arrives.
        QCOMPARE(toolBar->widgetForAction(sent)->cursor().shape(), Qt::BusyCursor);

        QVERIFY(waitIdle(*window));
        // Exactly one helper call, naming the method and the unit, e.g. "StartUnit ntp" for the
        // start case.
        QCOMPARE(helper.calls(), QStringList{call});
        QVERIFY(box->seen);
        QCOMPARE(box->title, QString("Warning!"));
        QCOMPARE(box->parent, window.get());
        // A start that left the unit down says so with the reason first,
        // then the unit's report; other commands give the reason alone.
        if (activity == FakeSystem::Inactive)
            QVERIFY2(box->text.startsWith("Service ntp can't start.\nAdditional information "
                                          "below:\n" +
                                          refusal + "\n"),
                     qPrintable(box->text));
        else
            QCOMPARE(box->text, "The command for service ntp failed:\n" + refusal);
        // All the blocked actions come back except Save, which has nothing to save.
        for (const char* name : conflicting) {
            if (QByteArray(name) != "saveAction")
                QVERIFY2(action(*window, name)->isEnabled(), name);
        }
        QVERIFY(!action(*window, "saveAction")->isEnabled());
        QCOMPARE(window->statusBar()->currentMessage(), QString());
        // Both the status bar message and the busy cursor are cleared with the answer.
        QCOMPARE(toolBar->widgetForAction(sent)->cursor().shape(), Qt::ArrowCursor);
    }

    // While the services are probed, the window answers; what a refresh
    // replaces cannot be acted on until it ends.
    void refreshKeepsReplacedPartsUntilItEnds()
    {
        FakeSystem sys;
        auto window = windowOnNtp(sys, FakeSystem::Active);
        QVERIFY(window);
        // Slows timedatectl down, so the refresh is still running when the checks below come 100
        // ms later.
        sys.setToolDelay("timedatectl", 1);
        sys.setActivity("ntp", FakeSystem::Inactive);
        sys.setActivity("ntp", FakeSystem::Active);
        // After the refresh this output makes the active service Running, while until then the row
        // still shows Synchronized.
        sys.setToolOutput("ntpq", "leap_alarm\n");
        action(*window, "reloadAction")->trigger();

        QTest::qWait(100);
        for (const char* name :
             {"startStopServiceAction", "restartServiceAction", "enDisServiceAction",
              "reloadAction", "serviceSettAction", "deleteServiceAction", "addNewServiceAction"})
            QVERIFY2(!action(*window, name)->isEnabled(), name);
        QVERIFY(action(*window, "syncNowAction")->isEnabled());
        // The group box and the page stack are disabled for the length of the refresh, so nothing
        // the refresh replaces can be edited.
        QVERIFY(!window->findChild<QGroupBox*>("groupBox")->isEnabled());
        QVERIFY(!stack(*window)->isEnabled());
        QCOMPARE(window->statusBar()->currentMessage(),
                 QString("Reading the state of the services..."));
        // The row keeps the state read before the refresh until the refresh ends.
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
        // Leading empty lines are skipped and only the first non-empty line of the error is shown.
        QTest::newRow("first non-empty line of an error")
            << false << "\n\nno answer from pool.example\nsecond line"
            << "no answer from pool.example";
        // An error holding only newlines falls back to a fixed text.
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
        // Within 8 seconds the sync result gives way to the service state again.
        QTRY_COMPARE_WITH_TIMEOUT(statusText(*window), QString("Service is synchronized."), 8000);
    }

    void dialogsStayAboveWindow_data()
    {
        QTest::addColumn<QString>("actionName");
        QTest::newRow("sync now") << "syncNowAction";
        QTest::newRow("package chooser") << "addNewServiceAction";
    }

    void dialogsStayAboveWindow()
    {
        QFETCH(QString, actionName);
        FakeSystem sys;
        auto window = windowOnNtp(sys, FakeSystem::Active);
        QVERIFY(window);

        // Twice: the second opening reuses the dialog.
        for (int opening = 0; opening < 2; ++opening) {
            bool flagsRight = false;
            QWindow* transientParent = nullptr;
            WId transientFor = 0;
            ModalDriver::onNextModal([&](QWidget* modal) {
                auto* dialog = qobject_cast<QDialog*>(modal);
                if (!dialog)
                    return;
                flagsRight = hasTitleOnlyFlags(dialog);
                // The Qt-level transient parent, read while the dialog is still open.
                transientParent = dialog->windowHandle()->transientParent();
                // Runs the event loop for 50 ms, inside the modal, before the X11 property is
                // read.
                QTest::qWait(50);
                transientFor = x11TransientFor(dialog);
                dialog->reject();
            });
            action(*window, qPrintable(actionName))->trigger();
            // Checked after the trigger returns, from values the handler recorded while the dialog
            // was shown.
            QVERIFY2(flagsRight, qPrintable(titleOnlyMismatch));
            QVERIFY(window->windowHandle());
            QCOMPARE(transientParent, window->windowHandle());
            // What the window manager goes by; only an X11 run can tell.
            if (QX11Info::isPlatformX11())
                QCOMPARE(transientFor, window->winId());
        }
    }

    void saveIsConfirmedThenStateRestored_data()
    {
        QTest::addColumn<FakeSystem::Activity>("activity");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("state");

        QTest::newRow("running service restarted")
            << FakeSystem::Active << "Configuration saved, service restarted."
            << "Service is synchronized.";
        QTest::newRow("stopped service left stopped")
            << FakeSystem::Inactive << "Configuration saved, service left stopped."
            << "Synchronization service is not active.";
    }

    void saveIsConfirmedThenStateRestored()
    {
        QFETCH(FakeSystem::Activity, activity);
        QFETCH(QString, shown);
        QFETCH(QString, state);

        FakeSystem sys;
        auto window = windowOnNtp(sys, activity);
        QVERIFY(window);
        HelperDouble helper;
        QVERIFY(helper.start());
        // The edit enables Save, and the helper double answers the save with success.
        editFirstService(*window);
        action(*window, "saveAction")->trigger();
        // The confirmation depends on the service's state: restarted when it was running, left
        // stopped otherwise.
        QTRY_COMPARE(statusText(*window), shown);
        QVERIFY(!action(*window, "saveAction")->isEnabled());
        // The confirmation still stands after 4.5 seconds, then gives way to the service state
        // within 3 more seconds.
        QTest::qWait(4500);
        QCOMPARE(statusText(*window), shown);
        QTRY_COMPARE_WITH_TIMEOUT(statusText(*window), state, 3000);
    }

    void keepLayoutOptionIsStored()
    {
        FakeSystem sys;
        {
            auto window = windowOnNtp(sys, FakeSystem::Active);
            QVERIFY(window);
            QAction* keep = action(*window, "keepLayoutAction");
            QVERIFY(keep && keep->isCheckable());
            // Checked by default, since init() cleared the stored settings.
            QVERIFY(keep->isChecked());
            keep->trigger();
            // The choice is stored as soon as the action is triggered, not on close.
            QCOMPARE(QSettings().value("keepLayout"), QVariant(false));
        }
        // The next start shows the stored choice.
        auto window = showWindow(true);
        QVERIFY(window);
        QVERIFY(!action(*window, "keepLayoutAction")->isChecked());
        action(*window, "keepLayoutAction")->trigger();
        QCOMPARE(QSettings().value("keepLayout"), QVariant(true));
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
            // Escape closes the dialog without starting a sync.
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
        action(*window, "syncNowAction")->trigger();

        QVERIFY2(flagsRight, qPrintable(titleOnlyMismatch));
        // The combo offers the servers from ntp.conf, in file order.
        QCOMPARE(offered, QStringList({"a.example", "b.example"}));
        QCOMPARE(statusText(*window), before);
        // Closing with Escape stores no server.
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
            // Blanks around the address are kept as typed, as the stored value below shows.
            dialog->findChild<QComboBox*>("serverSyncNowCombo")->setEditText(" typed.example ");
            dialog->findChild<QPushButton*>("syncButton")->click();
        });
        action(*window, "syncNowAction")->trigger();

        // The address is stored before the sync is sent, exactly as typed.
        QCOMPARE(QSettings().value("lastSyncServer").toString(), QString(" typed.example "));
        // The waiting text is shown at once, before any answer arrives.
        QCOMPARE(statusText(*window), QString("Waiting for time sync"));
        // The helper is not on the test bus: a failure arrives and passes.
        QTRY_VERIFY(statusText(*window) != QString("Waiting for time sync"));
        QTRY_COMPARE_WITH_TIMEOUT(statusText(*window), QString("Service is synchronized."), 8000);
    }

    void syncDialogReadyForTypingAndOneSyncAtATime()
    {
        FakeSystem sys;
        auto window = windowOnNtp(sys, FakeSystem::Active);
        QVERIFY(window);
        QAction* syncNow = action(*window, "syncNowAction");

        // The first sync goes out with a click on "Synchronize", which then
        // holds the focus when the dialog closes.
        ModalDriver::onNextModal([](QWidget* modal) {
            if (auto* dialog = qobject_cast<SyncNowDialog*>(modal)) {
                auto* button = dialog->findChild<QPushButton*>("syncButton");
                button->setFocus();
                button->click();
            }
        });
        syncNow->trigger();
        QCOMPARE(statusText(*window), QString("Waiting for time sync"));
        // Only one sync at a time: the action stays disabled while one is pending.
        QVERIFY(!syncNow->isEnabled());
        // No helper on the test bus: the answer is a failure, and with it the
        // action is back.
        QTRY_VERIFY(statusText(*window) != QString("Waiting for time sync"));
        QVERIFY(syncNow->isEnabled());

        // Opened again, the dialog takes typing at the address at once.
        bool onAddress = false;
        ModalDriver::onNextModal([&onAddress](QWidget* modal) {
            auto* dialog = qobject_cast<SyncNowDialog*>(modal);
            if (!dialog)
                return;
            QWidget* focus = dialog->focusWidget();
            const auto* combo = dialog->findChild<QComboBox*>("serverSyncNowCombo");
            // Focus counts as on the address when it is the combo itself or a child of it, such as
            // its line edit.
            onAddress = focus && (focus == combo || combo->isAncestorOf(focus));
            QTest::keyClicks(focus, "typed.example");
            // Return in the address field sends the sync, as the stored server below shows.
            QTest::keyClick(focus, Qt::Key_Return);
            // Rejects the dialog if Return did not close it, so the triggering call still returns.
            if (dialog->isVisible())
                dialog->reject();
        });
        syncNow->trigger();
        QVERIFY(onAddress);
        QCOMPARE(QSettings().value("lastSyncServer").toString(), QString("typed.example"));
        // The second sync also fails, since no helper answers, and the action comes back.
        QTRY_VERIFY(syncNow->isEnabled());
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
        // Without network access the sync action is disabled.
        QCOMPARE(action(*window, "syncNowAction")->isEnabled(), networkAllowed);
    }

    void unsavedEditsOnCloseAndReload_data()
    {
        QTest::addColumn<bool>("reload");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("applied");
        QTest::addColumn<bool>("proceeds");
        // The file is empty, so the editor's result is empty and the save is
        // refused before it leaves.
        QTest::addColumn<bool>("refusedAtOnce");

        // Columns: reload rather than close, the answer to the question, whether a save is
        // attempted, whether the close or reload goes ahead, and whether the save fails before
        // reaching the helper.
        QTest::newRow("close, Yes saves and closes")
            << false << int(QMessageBox::Yes) << true << true << false;
        QTest::newRow("close, No closes unsaved")
            << false << int(QMessageBox::No) << false << true << false;
        QTest::newRow("close, Cancel stays open")
            << false << int(QMessageBox::Cancel) << false << false << false;
        QTest::newRow("close, Escape stays open")
            << false << int(QMessageBox::NoButton) << false << false << false;
        QTest::newRow("reload, Yes saves and reloads")
            << true << int(QMessageBox::Yes) << true << true << false;
        QTest::newRow("reload, No discards")
            << true << int(QMessageBox::No) << false << true << false;
        QTest::newRow("reload, Cancel keeps edits")
            << true << int(QMessageBox::Cancel) << false << false << false;
        // The save is refused before reaching the helper; the close must still go ahead after the
        // failure box is answered.
        QTest::newRow("close, Yes, save refused at once: no endless wait")
            << false << int(QMessageBox::Yes) << true << true << true;
        QTest::newRow("reload, Yes, save refused at once: no endless wait")
            << true << int(QMessageBox::Yes) << true << true << true;
    }

    void unsavedEditsOnCloseAndReload()
    {
        QFETCH(bool, reload);
        QFETCH(int, answer);
        QFETCH(bool, applied);
        QFETCH(bool, proceeds);
        QFETCH(bool, refusedAtOnce);

        const QString conf = sandboxRoot.filePath("etc/ntp.conf");
        const QString readable = sandboxRoot.filePath("etc/ntp.conf.readable");
        // For the refusedAtOnce rows ntp.conf becomes empty and the original is kept beside it
        // under a second name.
        if (refusedAtOnce) {
            QVERIFY(QFile::rename(conf, readable));
            QFile empty(conf);
            QVERIFY(empty.open(QIODevice::WriteOnly));
        }
        // Puts the original file back when the test function returns, including an early return
        // from a failed QVERIFY.
        const auto mend = qScopeGuard([&]() {
            if (refusedAtOnce) {
                QFile::remove(conf);
                QFile::rename(readable, conf);
            }
        });

        FakeSystem sys;
        auto window = windowOnNtp(sys, FakeSystem::Active);
        QVERIFY(window);
        editFirstService(*window);
        QVERIFY(action(*window, "saveAction")->isEnabled());
        // QPointer becomes null when the editor is destroyed, which a reload does when it replaces
        // the editors.
        const QPointer<QWidget> editor = stack(*window)->widget(0);

        // Saving goes to the helper, which is not on the test bus: the
        // failure warning that follows proves the save was asked for. Its
        // answer must come while the window and the edited editor are still
        // there, or a close would drop the save and a reload read the file
        // from before it.
        QSignalSpy writeErrors(controller(*window), &LogicController::confWriteError);
        std::shared_ptr<SeenBox> failure;
        bool answeredBeforeLeaving = false;
        // Answers the question; after a Yes the save failure box is expected next, and its handler
        // records whether the window and the edited editor still exist when it is answered.
        auto question = answerBox(QMessageBox::StandardButton(answer), [&]() {
            if (applied)
                failure = answerBox(QMessageBox::Ok, [&]() {
                    answeredBeforeLeaving = window->isVisible() && !editor.isNull();
                });
        });
        // A close or reload that would wait for ever is ended by a second
        // failure, and the test fails instead of hanging.
        bool returned = false;
        bool hung = false;
        std::shared_ptr<SeenBox> rescue;
        // Fires only if the close or reload has not returned after 10 seconds, and only then
        // records hung.
        QTimer::singleShot(10000, window.get(), [&]() {
            if (returned)
                return;
            hung = true;
            rescue = answerBox(QMessageBox::Ok);
            // Emitting a second write error with a handler ready for its box ends the wait, so the
            // failure shows up in the checks below.
            emit controller(*window)->confWriteError(QString(), false);
        });
        if (reload) {
            action(*window, "reloadAction")->trigger();
            returned = true;
            QVERIFY(waitIdle(*window));
        } else {
            // Closing asks the question modally, and close() returns only after the answer has
            // been handled.
            window->close();
            returned = true;
        }

        QVERIFY2(!hung, "the window waited for a save that had already failed");
        QVERIFY(question->seen);
        QCOMPARE(question->title, QString("Unsaved changes"));
        QCOMPARE(
            question->text,
            QString("Configuration was changed but not saved. \nDo you want to save changes?"));
        QCOMPARE(question->buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        // The question has no default button.
        QVERIFY(!question->hasDefault);

        if (applied) {
            QCOMPARE(writeErrors.count(), 1);
            QVERIFY(failure && failure->seen);
            QVERIFY(answeredBeforeLeaving);
            // The refused-at-once text starts with the same line, but its rest is not fixed here;
            // otherwise the helper cannot be reached, since none is on the test bus.
            if (refusedAtOnce)
                QVERIFY2(failure->text.startsWith("Config save failed due to unexpected errors."),
                         qPrintable(failure->text));
            else
                QCOMPARE(failure->text, QString("Config save failed due to unexpected errors.\nThe "
                                                "administration helper cannot be reached."));
        } else {
            // Gives a save that should not happen time to report; no write error may arrive.
            QTest::qWait(200);
            QCOMPARE(writeErrors.count(), 0);
        }

        if (reload) {
            // A reload replaces the editors and leaves nothing unsaved.
            QCOMPARE(editor.isNull(), proceeds);
            QCOMPARE(action(*window, "saveAction")->isEnabled(), !proceeds);
            QCOMPARE(stack(*window)->count(), 1);
            // After a reload the selection and the page shown still agree.
            QCOMPARE(currentRow(*window).row(), stack(*window)->currentIndex());
        } else {
            QCOMPARE(window->isVisible(), !proceeds);
            // Geometry is stored only when the window really closed.
            QCOMPARE(QSettings().contains("geometry"), proceeds);
        }
    }

    // The helper's answer to a save comes late (password prompt, restart);
    // the window stays usable meanwhile.
    void editDuringPendingSaveStaysUnsaved()
    {
        FakeSystem sys;
        auto window = windowOnNtp(sys, FakeSystem::Active);
        QVERIFY(window);
        HelperDouble helper;
        QVERIFY(helper.start());
        // The double keeps its answers to configuration installs until releaseHeld.
        helper.holdInstallAnswers();
        editFirstService(*window);
        action(*window, "saveAction")->trigger();
        // Exactly one save is waiting for its answer.
        QTRY_COMPARE(helper.heldAnswers(), 1);
        // Neither a second save nor a reload while the first is on its way.
        QVERIFY(!action(*window, "saveAction")->isEnabled());
        QVERIFY(!action(*window, "reloadAction")->isEnabled());

        // An edit while the save is pending neither enables Save nor gives Restart back.
        editFirstService(*window);
        QVERIFY(!action(*window, "saveAction")->isEnabled());
        QVERIFY(!action(*window, "restartServiceAction")->isEnabled());
        helper.releaseHeld();
        // Reload returns with the held answer, once nothing is pending.
        QTRY_VERIFY(action(*window, "reloadAction")->isEnabled());
        // The second edit is still unsaved: Save offers it, closing asks.
        QVERIFY(action(*window, "saveAction")->isEnabled());
        QVERIFY(!action(*window, "restartServiceAction")->isEnabled());
        auto question = answerBox(QMessageBox::Cancel);
        // Closing with the second edit unsaved asks again; Cancel keeps the window open.
        window->close();
        QVERIFY(question->seen);
        QVERIFY(window->isVisible());
    }

    void closeWaitsForEveryPendingAnswer_data()
    {
        QTest::addColumn<bool>("reload");
        QTest::newRow("close goes on after the first answer") << false;
        QTest::newRow("reload reads before the last answer") << true;
    }

    void closeWaitsForEveryPendingAnswer()
    {
        QFETCH(bool, reload);
        FakeSystem sys;
        auto window = windowOnNtp(sys, FakeSystem::Active);
        QVERIFY(window);
        HelperDouble helper;
        QVERIFY(helper.start());
        helper.holdInstallAnswers();
        editFirstService(*window);
        action(*window, "saveAction")->trigger();
        QTRY_COMPARE(helper.heldAnswers(), 1);
        // A second edit while the first save's answer is held.
        editFirstService(*window);

        // Yes saves the second edit too; it can only follow the first answer.
        LogicController* logic = controller(*window);
        bool pendingWhenLeaving = true;
        int installsWhenLeaving = 0;
        auto question = answerBox(QMessageBox::Yes);
        // Releases the held answer 300 ms on, while the question has been answered and the close
        // or reload waits.
        QTimer::singleShot(300, &helper, [&helper]() { helper.releaseHeld(); });
        if (reload) {
            const QPointer<QWidget> editor = stack(*window)->widget(0);
            // At each written configuration, the last one included, records whether a save is
            // still pending and how many helper calls were made.
            connect(logic, &LogicController::confWrited, this, [&]() {
                pendingWhenLeaving = logic->isSavePending();
                installsWhenLeaving = helper.calls().size();
            });
            action(*window, "reloadAction")->trigger();
            QVERIFY(waitIdle(*window));
            // The reload replaced the editor after both saves.
            QVERIFY(editor.isNull());
        } else {
            window->close();
            pendingWhenLeaving = logic->isSavePending();
            installsWhenLeaving = helper.calls().size();
            QVERIFY(!window->isVisible());
        }
        QVERIFY(question->seen);
        // Two installs: the first save and the one the Yes answer started after it.
        QCOMPARE(installsWhenLeaving, 2);
        QVERIFY(!pendingWhenLeaving);
        QVERIFY(!logic->isSavePending());
    }

    void saveFailureShowsHelpersText_data()
    {
        QTest::addColumn<QString>("errorName");
        QTest::addColumn<QString>("text");
        // Each row gives the helper's error name and the text it sends back; the box and the
        // status show that text.
        QTest::newRow("restart failure hidden")
            << VornAdmin::Helper::ErrorFailed
            << "ntp did not run with the new configuration; the previous file was put back";
        QTest::newRow("daemon's complaint hidden")
            << VornAdmin::Helper::ErrorFailed
            << "chrony rejected the configuration: Invalid directive at line 2";
        QTest::newRow("refusal hidden")
            << VornAdmin::Helper::ErrorNotAuthorized << "you are not authorised to do this";
    }

    void saveFailureShowsHelpersText()
    {
        QFETCH(QString, errorName);
        QFETCH(QString, text);
        FakeSystem sys;
        auto window = windowOnNtp(sys, FakeSystem::Active);
        QVERIFY(window);
        HelperDouble helper;
        QVERIFY(helper.start());
        helper.refuseWith(errorName, text);
        editFirstService(*window);

        auto box = answerBox(QMessageBox::Ok);
        action(*window, "saveAction")->trigger();
        QTRY_VERIFY(box->seen);
        QCOMPARE(box->title, QString("Warning!"));
        // The box starts with a fixed line followed by the helper's text, and the status label
        // shows the helper's text alone.
        QCOMPARE(box->text, "Config save failed due to unexpected errors.\n" + text);
        QCOMPARE(statusText(*window), text);
        // Nothing was saved: the edit can be saved again.
        QVERIFY(action(*window, "saveAction")->isEnabled());
    }

    void fileChangedElsewhereOffersReload_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("Yes keeps the stale editor") << int(QMessageBox::Yes);
        QTest::newRow("No drops the edits") << int(QMessageBox::No);
    }

    void fileChangedElsewhereOffersReload()
    {
        QFETCH(int, answer);
        FakeSystem sys;
        auto window = windowOnNtp(sys, FakeSystem::Active);
        QVERIFY(window);
        HelperDouble helper;
        QVERIFY(helper.start());
        const QString text = "/etc/ntp.conf was changed by someone else since it was read; "
                             "nothing was written";
        // The helper answers every install with the changed-elsewhere error.
        helper.refuseWith(VornAdmin::Helper::ErrorChanged, text);
        editFirstService(*window);
        const QPointer<QWidget> editor = stack(*window)->widget(0);

        auto box = answerBox(QMessageBox::StandardButton(answer));
        action(*window, "saveAction")->trigger();
        QTRY_VERIFY(box->seen);
        QCOMPARE(box->title, QString("Warning!"));
        QVERIFY2(box->text.startsWith("The configuration file was changed elsewhere since it was "
                                      "read, so nothing was saved:\n" +
                                      text),
                 qPrintable(box->text));
        // The box asks with Yes and No only.
        QCOMPARE(box->buttons, QMessageBox::Yes | QMessageBox::No);
        if (answer == QMessageBox::Yes) {
            // Yes replaces the editor with a fresh one and leaves nothing unsaved.
            QTRY_VERIFY(editor.isNull());
            QVERIFY(!action(*window, "saveAction")->isEnabled());
        } else {
            QTest::qWait(50);
            // No keeps the edited editor and Save, and shows the helper's text as the status.
            QCOMPARE(statusText(*window), text);
            QVERIFY(!editor.isNull());
            QVERIFY(action(*window, "saveAction")->isEnabled());
        }
    }

    void unitCommandFailureShown()
    {
        FakeSystem sys;
        auto window = windowOnNtp(sys, FakeSystem::Active);
        QVERIFY(window);
        HelperDouble helper;
        QVERIFY(helper.start());
        // Every call is refused, so the enable/disable command fails.
        helper.refuseWith(VornAdmin::Helper::ErrorNotAuthorized,
                          "you are not authorised to do this");
        auto box = answerBox(QMessageBox::Ok);
        action(*window, "enDisServiceAction")->trigger();
        QVERIFY(waitIdle(*window));
        QVERIFY(box->seen);
        QCOMPARE(box->title, QString("Warning!"));
        // A failed unit command gives the service name and the helper's reason, and the status
        // shows the reason alone.
        QCOMPARE(box->text,
                 QString("The command for service ntp failed:\nyou are not authorised to do this"));
        QCOMPARE(statusText(*window), QString("you are not authorised to do this"));
    }

    void unreadableFileShownInsteadOfEditor()
    {
        // A Latin-1 file, as an old editor may leave it.
        QFile conf(sandboxRoot.filePath("etc/ntp.conf"));
        QVERIFY(conf.open(QIODevice::ReadOnly));
        const QByteArray original = conf.readAll();
        conf.close();
        // The new content holds a byte that is not valid UTF-8, which the window must report
        // instead of showing an editor.
        QVERIFY(conf.open(QIODevice::WriteOnly | QIODevice::Truncate));
        conf.write("server caf\xe9.example iburst\n");
        conf.close();
        FakeSystem sys;
        auto window = windowOnNtp(sys, FakeSystem::Active);
        // The original content is put back right after the window has read the file and before any
        // check, so a failed check cannot leave the broken file for later tests.
        QVERIFY(conf.open(QIODevice::WriteOnly | QIODevice::Truncate));
        conf.write(original);
        conf.close();
        QVERIFY(window);

        QWidget* page = stack(*window)->currentWidget();
        QVERIFY(page);
        // The page shown is not an editor but a page that explains why the file could not be read.
        QVERIFY(!qobject_cast<AbstractServiceClass*>(page));
        auto* label = page->findChild<QLabel*>("reasonLabel");
        QVERIFY(label && label->isVisibleTo(window.get()));
        QCOMPARE(label->text(),
                 QString("The configuration file /etc/ntp.conf could not be read:\nIt is not valid "
                         "UTF-8 text.\n\nIt is not changed here. Correct it by hand, then reload "
                         "the configuration."));
        // The page offers no buttons at all.
        QVERIFY(page->findChildren<QAbstractButton*>().isEmpty());
        // Without an editor there are no service settings and nothing to save.
        QVERIFY(!action(*window, "serviceSettAction")->isEnabled());
        QVERIFY(!window->findChild<QPushButton*>("settBtn")->isEnabled());
        QVERIFY(!action(*window, "saveAction")->isEnabled());
    }

    void f1OpensHelpPage_data()
    {
        QTest::addColumn<bool>("launcher");
        QTest::newRow("page opened") << true;
        QTest::newRow("no program to open it: the user is told where it is") << false;
    }

    void f1OpensHelpPage()
    {
        QFETCH(bool, launcher);
        // Skipped when vornHelpPage() finds no help page.
        if (vornHelpPage().isEmpty())
            QSKIP("no help page installed or in the source tree");
        FakeSystem sys;
        QVERIFY(sys.startSystemd());
        auto window = showWindow();
        QVERIFY(window);
        // Waits until the window is active before the key click is sent.
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        QVERIFY(waitIdle(*window));

        openedUrls.clear();
        const QByteArray path = qgetenv("PATH");
        if (launcher) {
            // File URLs go to openUrl, so no program is started and the URL is recorded.
            QDesktopServices::setUrlHandler("file", this, "openUrl");
        } else {
            // Neither a browser nor a launcher to be found.
            qputenv("PATH", QFile::encodeName(emptyBin.path()));
            qunsetenv("BROWSER");
            qunsetenv("DEFAULT_BROWSER");
        }
        // 300 ms: in the launcher case no box comes, and done becomes true once the driver gives
        // up.
        auto box = answerBox(QMessageBox::Ok, {}, 300);
        QTest::keyClick(window.get(), Qt::Key_F1);
        // The handler and PATH are restored right after the key click, before any check could
        // return early.
        QDesktopServices::unsetUrlHandler("file");
        qputenv("PATH", path);
        QTRY_VERIFY(box->done);

        if (launcher) {
            QCOMPARE(openedUrls, QList<QUrl>{QUrl::fromLocalFile(vornHelpPage())});
            QVERIFY(!box->seen);
            return;
        }
        QVERIFY(box->seen);
        QCOMPARE(box->title, QString("Warning!"));
        QCOMPARE(box->text,
                 "No program to open the user's guide was found.\nThe guide is the file:\n" +
                     vornHelpPage());
        QCOMPARE(box->parent, window.get());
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
            // Closing stores the geometry, which the next window reads.
            QVERIFY(window->close());
        }
        QVERIFY(QSettings().contains("geometry"));
        auto window = showWindow();
        QVERIFY(window);
        // The size comes from the stored geometry, not from the form.
        QCOMPARE(window->size(), QSize(640, 400));
    }

    void installChosenService_data()
    {
        QTest::addColumn<bool>("starterFound");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("buttons");

        // When the package manager starts, a reminder with a Yes button follows; otherwise an
        // error with Ok names the package.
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
        // An empty PATH, so the package manager cannot be started.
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
            // Selects chrony by its text and reads the conflict label that selection produced.
            dialog->findChild<QComboBox*>("comboBox")->setCurrentText("chrony");
            conflictText = dialog->findChild<QLabel*>("conflictLabel")->text();
            QPushButton* ok =
                dialog->findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Ok);
            // OK is disabled until the agreement box is checked.
            okBeforeAgree = ok->isEnabled();
            dialog->findChild<QCheckBox*>("agreeChB")->setChecked(true);
            // Registered inside this handler, since the result box only follows the OK click.
            result = answerBox(QMessageBox::StandardButton(buttons));
            ok->click();
        });
        action(*window, "addNewServiceAction")->trigger();
        // PATH is restored once the trigger call returns.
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
        // Clears the tool's runtime directory, so the check below sees only files written during
        // this test.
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
            // The removal request reaches the package manager's selections file.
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
        // The packages behind every other catalogue service are present, so nothing is left to
        // offer.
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
        // No chooser was created; a box says why instead.
        QVERIFY(!window->findChild<ChoosePackDialog*>());
    }

    void secondOpeningShowsNewCandidates()
    {
        FakeSystem sys;
        auto window = windowOnNtp(sys, FakeSystem::Active);
        QVERIFY(window);

        // Registers a handler that lists the chooser's entries and whether its conflict group is
        // shown for the first entry, then opens the chooser.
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
        // chrony comes first among the offers, and its conflict group is shown because it would
        // remove ntp.
        QCOMPARE(first.first(), QString("chrony"));
        QVERIFY(firstGroup); // chrony would remove ntp

        // ntp is removed meanwhile; the user reloads as reminded.
        QFile packages(sys.filePath("packages"));
        QVERIFY(packages.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Rewrites the fake package list with only libsystemd0, so ntp is gone and the reload
        // finds no service.
        packages.write("libsystemd0 252.30-1~deb12u2 ii\n");
        packages.close();
        action(*window, "reloadAction")->trigger();
        QVERIFY(waitIdle(*window));
        QCOMPARE(listView(*window)->model()->rowCount(), 0);

        QStringList second;
        bool secondGroup = true;
        look(second, secondGroup);
        QVERIFY(second.contains("ntp"));
        // The second opening offers exactly one more service, ntp, and with nothing installed no
        // conflict group is shown.
        QCOMPARE(second.size(), first.size() + 1);
        QVERIFY(!secondGroup); // nothing installed left to remove
    }
};

// Creates the application object and runs every private slot of the test class; the .moc include
// is needed because a Q_OBJECT class is defined in this .cpp.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
