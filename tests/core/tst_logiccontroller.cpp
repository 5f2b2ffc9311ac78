/*
 * Exercises LogicController against a FakeSystem, on which each test adds packages, units and tool
 * output, and against a HelperDouble on the bus that records privileged calls. Each test builds
 * its own FakeSystem and controller, probes states and enabling, and then drives editors, saves,
 * syncs and unit commands. It checks signals with QSignalSpy and the calls the double recorded.
 * Stub editors installed through LogicControllerTestAccess stand in for real editors where a test
 * needs set answers. VORN_SANDBOX_ROOT is set around reads so that configuration files come from a
 * temporary root.
 */
#include "blankwidget.h"
#include "fakesystem.h"
#include "helperdouble.h"
#include "helperinterface.h"
#include "logiccontrollertestaccess.h"
#include "modaldriver.h"
#include "notimplwidget.h"

#include <QAbstractButton>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <utility>

// Lets these enums travel through QFETCH columns and QVariant signal arguments.
Q_DECLARE_METATYPE(PackageIndex)
Q_DECLARE_METATYPE(ServiceState)
Q_DECLARE_METATYPE(ServiceEnable)

using A = LogicControllerTestAccess;

namespace {
// Its version decides the timedatectl flag: 241 or above gives 1, as the first tests show.
const QString libsystemd = QStringLiteral("libsystemd0");

// Adds the package at a fixed version and the unit, both named by index's catalogue entry.
// Enabling defaults to disabled.
void installService(FakeSystem& sys, PackageIndex index, FakeSystem::Activity activity,
                    FakeSystem::Enabling enabling = FakeSystem::Disabled)
{
    const ServiceCatalogue::Entry* e = ServiceCatalogue::entry(index);
    sys.addPackage(e->packageName, QStringLiteral("1.0-1"));
    sys.addUnit(e->serviceName, activity, enabling);
}
} // namespace

class TestLogicController : public QObject
{
    Q_OBJECT

private:
    // Lives for the whole run, so the bus service is registered once; init clears its record
    // before each test.
    std::unique_ptr<HelperDouble> helper;

    // Stub editors at the given indices of a controller that found nothing.
    static QList<StubEditor*> addStubs(LogicController& c, const QList<PackageIndex>& indices)
    {
        QList<StubEditor*> stubs;
        for (PackageIndex i : indices) {
            auto* stub = new StubEditor(i);
            // setEditor deletes any editor already at i and adds i to the installed list, so the
            // controller treats each stub as an installed service.
            A::setEditor(c, i, stub);
            stubs.append(stub);
        }
        return stubs;
    }

private slots:
    void initTestCase()
    {
        // Test mode moves the standard writable locations to test ones. Clearing the settings
        // removes a last server or layout choice left by an earlier run.
        QStandardPaths::setTestModeEnabled(true);
        QCoreApplication::setOrganizationName(QStringLiteral("vorn-tests"));
        QCoreApplication::setApplicationName(QStringLiteral("tst_logiccontroller"));
        QSettings().clear();
        // Registering by name lets queued signals and spies carry these enums.
        qRegisterMetaType<ServiceState>("ServiceState");
        qRegisterMetaType<ServiceEnable>("ServiceEnable");
        helper = std::make_unique<HelperDouble>();
        // Every bus test needs the double; if it fails to start, the test case fails here.
        QVERIFY(helper->start());
    }

    void init() { helper->reset(); }

    void cleanupTestCase()
    {
        helper.reset();
        QSettings().clear();
    }

    void libsystemdVersionChoosesWording_data()
    {
        QTest::addColumn<QStringList>("versions");
        QTest::addColumn<int>("flag");
        // The rows fix the flag as read from the first version only: 247.3-7 and 241 give 1, while
        // 240, 232-25 and 99.1 give 0. {232, 252} gives 0 because only 232 is read, and an empty
        // list gives 0.
        QTest::newRow("247.3-7 not newer") << QStringList{"247.3-7"} << 1;
        QTest::newRow("241 boundary not newer") << QStringList{"241"} << 1;
        QTest::newRow("240 taken as newer") << QStringList{"240"} << 0;
        QTest::newRow("232-25 taken as newer") << QStringList{"232-25"} << 0;
        QTest::newRow("99.1 read past the point") << QStringList{"99.1"} << 0;
        QTest::newRow("only first version read") << QStringList{"232", "252"} << 0;
        QTest::newRow("no version crashes") << QStringList{} << 0;
    }

    void libsystemdVersionChoosesWording()
    {
        QFETCH(QStringList, versions);
        QFETCH(int, flag);
        QCOMPARE(A::timedatectlFlag(versions), flag);
    }

    void constructorReadsLibsystemdVersion()
    {
        FakeSystem sys;
        // 247.3-7 gives flag 1, the same as setNewTimedatectl(true), so chrony joins ntp's
        // conflicts as in packageQueries.
        sys.addPackage(libsystemd, QStringLiteral("247.3-7"));
        LogicController controller(false);
        QCOMPARE(controller.getConflictedServices(QStringLiteral("ntp")),
                 (QStringList{"chrony", "openntpd"}));
    }

    void mainSettingsAvailability_data()
    {
        QTest::addColumn<PackageIndex>("selected");
        QTest::addColumn<bool>("newer");
        QTest::addColumn<bool>("available");
        // Expected: ntp always offers main settings, chrony and systemd only with the newer flag,
        // and linuxptp, openntpd or no selection never.
        QTest::newRow("ntp old") << Ntp << false << true;
        QTest::newRow("ntp new") << Ntp << true << true;
        QTest::newRow("chrony old offered") << Chrony << false << false;
        QTest::newRow("chrony new") << Chrony << true << true;
        QTest::newRow("systemd old offered") << Systemd << false << false;
        QTest::newRow("systemd new") << Systemd << true << true;
        QTest::newRow("linuxptp offered") << Linuxptp << true << false;
        QTest::newRow("openntpd offered") << Openntpd << true << false;
        QTest::newRow("nothing selected offered") << NoPackage << true << false;
    }

    void mainSettingsAvailability()
    {
        QFETCH(PackageIndex, selected);
        QFETCH(bool, newer);
        QFETCH(bool, available);
        FakeSystem sys;
        LogicController controller(false);
        A::setNewTimedatectl(controller, newer);
        StubEditor* stub = nullptr;
        if (selected != NoPackage)
            stub = addStubs(controller, {selected}).first();
        A::setSelectedService(controller, selected);
        QCOMPARE(controller.isMainSettingsAvailable(), available);
        // The dialog is asked for whatever availability said; the stub's counter shows that it
        // opened only when available.
        controller.openMainSettingsDialog();
        if (stub)
            QCOMPARE(stub->mainSettingsOpened, available ? 1 : 0);
    }

    void serviceStates_data()
    {
        QTest::addColumn<PackageIndex>("index");
        QTest::addColumn<int>("activity");
        QTest::addColumn<bool>("network");
        QTest::addColumn<QString>("tool");
        QTest::addColumn<QByteArray>("toolOutput");
        QTest::addColumn<ServiceState>("expected");

        // Output lines in each tool's format. A row sets one tool's output, and the other tools
        // keep the fake system's output for a synchronised clock.
        const QByteArray alarm("associd=0 status=c016 leap_alarm, sync_unspec, 1 event,\n");
        const QByteArray notSynced("System clock synchronized: no\n");
        const QByteArray unsynced("0/4 peers valid, clock unsynced\n");
        const int on = FakeSystem::Active;
        const int off = FakeSystem::Inactive;
        const auto row = [](const char* name, PackageIndex i, int activity, bool network,
                            const QString& tool, const QByteArray& out, ServiceState s) {
            QTest::newRow(name) << i << activity << network << tool << out << s;
        };
        // Expected per row: an inactive or failed unit gives Stopped. An active unit gives
        // Synchronized, or Running when there is no network or when the tool set in the row
        // reports no sync.
        row("ntp stopped", Ntp, off, true, {}, {}, Stopped);
        row("ntp failed unit counted as running", Ntp, FakeSystem::Failed, true, {}, {}, Stopped);
        row("ntp synchronised", Ntp, on, true, {}, {}, Synchronized);
        row("ntp without network probed", Ntp, on, false, {}, {}, Running);
        row("ntp leap_alarm taken for sync", Ntp, on, true, "ntpq", alarm, Running);
        row("ntp timedatectl disagreement ignored", Ntp, on, true, "timedatectl", notSynced,
            Running);
        row("linuxptp judged by ntpq", Linuxptp, on, true, "ntpq", alarm, Running);
        row("linuxptp synchronised", Linuxptp, on, true, {}, {}, Synchronized);
        row("chrony Normal but clock not synchronised", Chrony, on, true, "timedatectl", notSynced,
            Running);
        row("chrony synchronised", Chrony, on, true, {}, {}, Synchronized);
        row("chrony without network probed", Chrony, on, false, {}, {}, Running);
        row("openntpd synchronised", Openntpd, on, true, {}, {}, Synchronized);
        row("openntpd own report ignored", Openntpd, on, true, "ntpctl", unsynced, Running);
        row("systemd synchronised", Systemd, on, true, {}, {}, Synchronized);
        row("systemd stopped", Systemd, off, true, {}, {}, Stopped);
        row("systemd without network probed", Systemd, on, false, {}, {}, Running);
    }

    void serviceStates()
    {
        QFETCH(PackageIndex, index);
        QFETCH(int, activity);
        QFETCH(bool, network);
        QFETCH(QString, tool);
        QFETCH(QByteArray, toolOutput);
        QFETCH(ServiceState, expected);

        FakeSystem sys;
        // 252.19-1 gives flag 1.
        sys.addPackage(libsystemd, QStringLiteral("252.19-1"));
        installService(sys, index, static_cast<FakeSystem::Activity>(activity),
                       FakeSystem::Enabled);
        if (!tool.isEmpty())
            sys.setToolOutput(tool, toolOutput);
        // Must succeed before the controller is built; without it the controller sees systemd as
        // unreachable, as unreachableSystemdIsReported shows.
        QVERIFY(sys.startSystemd());
        LogicController controller(network);
        // Keeps only calls to the four status tools, matched by program name at the start of the
        // call, so package and unit queries do not count.
        const auto statusToolCalls = [&sys]() {
            return sys.toolCalls().filter(
                QRegularExpression(QStringLiteral("^(ntpq|chronyc|timedatectl|ntpctl) ")));
        };
        const QStringList toolsAtStart = statusToolCalls();
        QCOMPARE(controller.getServiceStateFromSystem(index), expected);
        // The unit was added enabled, and every row expects Enabled whatever its state.
        QCOMPARE(controller.getServiceEnablingFromSystem(index), Enabled);
        // The same answer when all services are asked at once.
        QCOMPARE(SystemProbe(network, true)
                     .probe({Ntp, Linuxptp, Openntpd, Chrony, Systemd}, SystemProbe::State)
                     .states.value(index),
                 expected);
        // Without network the single-service probe must not have run any status tool.
        if (!network)
            QCOMPARE(statusToolCalls(), toolsAtStart);
        // Steps PackageIndex from Ntp up to NoPackage, visiting every other catalogue service;
        // none of them was installed.
        for (PackageIndex other = Ntp; other != NoPackage; ++other) {
            if (other != index)
                QCOMPARE(controller.getServiceStateFromSystem(other), NotInstalled);
        }
    }

    void notInstalledStates_data()
    {
        QTest::addColumn<QString>("status");
        // Both rows expect NotInstalled and Disabled, although the unit itself is active and
        // enabled.
        QTest::newRow("removed package with configuration left") << "rc";
        QTest::newRow("unknown package") << QString();
    }

    void notInstalledStates()
    {
        QFETCH(QString, status);
        FakeSystem sys;
        if (!status.isEmpty())
            sys.addPackage(QStringLiteral("ntp"), QStringLiteral("1:4.2.8p15"), status);
        // The unit is active and enabled, so only the package's status decides the result here.
        sys.addUnit(QStringLiteral("ntp"), FakeSystem::Active, FakeSystem::Enabled);
        QVERIFY(sys.startSystemd());
        LogicController controller(true);
        QCOMPARE(controller.getServiceStateFromSystem(Ntp), NotInstalled);
        QCOMPARE(controller.getServiceEnablingFromSystem(Ntp), Disabled);
        QVERIFY(controller.getInstalledServicesMap().isEmpty());
    }

    // One row per case: each service's unit ("-" not installed, "off", "on"),
    // in catalogue order, and output of the status tools that differs from a
    // synchronised system.
    void activeServiceAmongAllFive_data()
    {
        QTest::addColumn<QStringList>("units");
        QTest::addColumn<QString>("tool");
        QTest::addColumn<QByteArray>("toolOutput");
        QTest::addColumn<QList<ServiceState>>("states");
        QTest::addColumn<PackageIndex>("active");

        const QByteArray alarm("associd=0 status=c016 leap_alarm, sync_unspec, 1 event,\n");
        const QByteArray notTracking("Leap status     : Not synchronised\n");
        const QList<ServiceState> allSynchronized{Synchronized, Synchronized, Synchronized,
                                                  Synchronized, Synchronized};
        // Expected active service: the lowest-index Synchronized one, ahead of any Running one at
        // a lower index; NoPackage when every unit is stopped. For example, {Running, Running, -,
        // Synchronized, Stopped} gives Chrony.
        QTest::newRow("tie among all five not won by the lowest index")
            << QStringList{"on", "on", "on", "on", "on"} << QString() << QByteArray()
            << allSynchronized << Ntp;
        QTest::newRow("timemaster not chosen when ntp stops")
            << QStringList{"off", "on", "on", "on", "on"} << QString() << QByteArray()
            << QList<ServiceState>{Stopped, Synchronized, Synchronized, Synchronized, Synchronized}
            << Linuxptp;
        QTest::newRow("running at a lower index beats synchronised")
            << QStringList{"on", "on", "-", "on", "off"} << "ntpq" << alarm
            << QList<ServiceState>{Running, Running, Stopped, Synchronized, Stopped} << Chrony;
        QTest::newRow("chrony's own tool ignored")
            << QStringList{"-", "off", "on", "on", "-"} << "chronyc" << notTracking
            << QList<ServiceState>{Synchronized, Stopped, Synchronized, Running, Stopped}
            << Openntpd;
        QTest::newRow("timesyncd alone not chosen")
            << QStringList{"off", "off", "off", "off", "on"} << QString() << QByteArray()
            << QList<ServiceState>{Stopped, Stopped, Stopped, Stopped, Synchronized} << Systemd;
        QTest::newRow("stopped service made active")
            << QStringList{"off", "off", "off", "off", "off"} << QString() << QByteArray()
            << QList<ServiceState>{Stopped, Stopped, Stopped, Stopped, Stopped} << NoPackage;
    }

    void activeServiceAmongAllFive()
    {
        QFETCH(QStringList, units);
        QFETCH(QString, tool);
        QFETCH(QByteArray, toolOutput);
        QFETCH(QList<ServiceState>, states);
        QFETCH(PackageIndex, active);
        // Editor class names by PackageIndex, checked through each editor's meta-object.
        static const QStringList editorClasses{"NtpWidget", "LinuxptpWidget", "OpenntpdWidget",
                                               "ChronyWidget", "SystemdWidget"};

        FakeSystem sys;
        sys.addPackage(libsystemd, QStringLiteral("252.19-1"));
        QList<PackageIndex> installed;
        QStringList notInstalled;
        // units is indexed by PackageIndex, so each row must list all five services.
        for (PackageIndex index = Ntp; index != NoPackage; ++index) {
            const QString& unit = units.at(index);
            if (unit == QLatin1String("-")) {
                notInstalled << ServiceCatalogue::entry(index)->serviceName;
                continue;
            }
            installed << index;
            installService(sys, index,
                           unit == QLatin1String("on") ? FakeSystem::Active : FakeSystem::Inactive,
                           FakeSystem::Enabled);
        }
        if (!tool.isEmpty())
            sys.setToolOutput(tool, toolOutput);
        QVERIFY(sys.startSystemd());
        LogicController controller(true);

        // Every installed service has its editor, in catalogue order.
        QCOMPARE(A::installedServices(controller), installed);
        const QMap<PackageIndex, AbstractServiceClass*> editors =
            controller.getInstalledServicesMap();
        QCOMPARE(editors.keys(), installed);
        const QList<QWidget*> widgets = controller.getInstalledServiceWidgets();
        QCOMPARE(widgets.size(), installed.size());
        // Widget rows follow the installed order, so row and index are matched through installed.
        for (int row = 0; row < installed.size(); ++row) {
            const PackageIndex index = installed.at(row);
            AbstractServiceClass* editor = editors.value(index);
            QCOMPARE(editor->metaObject()->className(), qPrintable(editorClasses.at(index)));
            QCOMPARE(editor->getServiceState(), states.at(index));
            QCOMPARE(editor->getServiceEnabling(), Enabled);
            QCOMPARE(widgets.at(row), editor->getWidget());
            // The services whose file is edited by hand show a placeholder.
            const bool byHand = index == Linuxptp || index == Openntpd;
            QCOMPARE(qobject_cast<NotImplWidget*>(widgets.at(row)) != nullptr, byHand);
        }

        QCOMPARE(A::activeService(controller), active);
        QCOMPARE(A::selectedService(controller), active);
        QCOMPARE(controller.getActiveServiceName(),
                 active == NoPackage ? QString()
                                     : QString(ServiceCatalogue::entry(active)->serviceName));
        // With nothing active the controller returns a placeholder widget instead of null.
        if (active != NoPackage)
            QCOMPARE(controller.getActiveServiceWidget(), editors.value(active)->getWidget());
        else
            QVERIFY(qobject_cast<BlankWidget*>(controller.getActiveServiceWidget()));
        // Only what is not installed is offered.
        QCOMPARE(controller.getNotInstalledServicesNames(), notInstalled);
    }

    void handEditedServicesAreNeverWritten()
    {
        QTemporaryDir root;
        // The sample files come from the source tree, so VORN_SOURCE_DIR must point at it.
        const QString sample =
            qEnvironmentVariable("VORN_SOURCE_DIR") + QStringLiteral("/sandbox/root");
        for (const char* path : {"/etc/openntpd/ntpd.conf", "/etc/linuxptp/timemaster.conf"}) {
            QVERIFY(QDir().mkpath(QFileInfo(root.path() + QLatin1String(path)).path()));
            QVERIFY(QFile::copy(sample + QLatin1String(path), root.path() + QLatin1String(path)));
        }
        FakeSystem sys;
        installService(sys, Linuxptp, FakeSystem::Active);
        installService(sys, Openntpd, FakeSystem::Active);
        QVERIFY(sys.startSystemd());
        // Configuration is read under this root while the variable is set; it stays set through
        // applyConfig.
        qputenv("VORN_SANDBOX_ROOT", QFile::encodeName(root.path()));
        // Removing the stored last server keeps it out of the sync lists checked below.
        QSettings().remove(QStringLiteral("lastSyncServer"));
        LogicController controller(false);
        QSignalSpy changed(&controller, &LogicController::oneServiceChanged);
        QSignalSpy writeError(&controller, &LogicController::confWriteError);

        // OpenNTPD's servers and pools are offered for a one-shot sync.
        controller.setCurrentSelectedService(1);
        // Row 1 is OpenNTPD because installed rows are sorted: Linuxptp (1) comes before Openntpd
        // (2).
        QCOMPARE(controller.getListServersToSync(),
                 (QStringList{"0.debian.pool.ntp.org", "1.debian.pool.ntp.org",
                              "2.debian.pool.ntp.org", "3.debian.pool.ntp.org"}));
        controller.setCurrentSelectedService(0);
        // linuxptp offers nothing, which comes back as one empty entry, as the serversToSync row
        // with nothing to offer also expects.
        QCOMPARE(controller.getListServersToSync(), QStringList{""});

        // Their dialogs change nothing, and a save writes nothing.
        for (AbstractServiceClass* editor : controller.getInstalledServicesMap()) {
            // Queued before each call, so that a dialog run with exec() is accepted from inside
            // its event loop.
            ModalDriver::acceptNext();
            editor->openMainSettings();
        }
        controller.applyConfig();
        qunsetenv("VORN_SANDBOX_ROOT");
        // Gives any queued bus call or signal time to arrive before the checks that nothing
        // happened.
        QTest::qWait(50);
        QCOMPARE(changed.count(), 0);
        QVERIFY(A::changedServices(controller).isEmpty());
        QVERIFY(helper->calls().isEmpty());
        QCOMPARE(writeError.count(), 0);
    }

    // The editors show what their daemons take from elsewhere: chrony's at
    // once from its files, timesyncd's link servers once timedatectl has
    // answered on its own thread; a stopped timesyncd is not asked (asking
    // could start it).
    void editorsShowOtherSources_data()
    {
        QTest::addColumn<bool>("timesyncdRuns");
        QTest::newRow("timesyncd running") << true;
        QTest::newRow("timesyncd stopped") << false;
    }

    void editorsShowOtherSources()
    {
        QFETCH(bool, timesyncdRuns);
        QTemporaryDir root;
        const QString fixtures = qEnvironmentVariable("VORN_SOURCE_DIR") +
                                 QStringLiteral("/tests/fixtures/othersources/");
        // Each fixture tree is copied file by file under root, keeping its paths relative to the
        // tree's top.
        for (const char* tree : {"timesyncd-reset", "chrony-debian"}) {
            const QString from = fixtures + QLatin1String(tree);
            QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                // mid(from.size()) strips the fixture prefix: a file at from + "/etc/x" goes to
                // root + "/etc/x".
                const QString target = root.path() + it.next().mid(from.size());
                QVERIFY(QDir().mkpath(QFileInfo(target).path()));
                QVERIFY(QFile::copy(it.filePath(), target));
            }
        }
        FakeSystem sys;
        installService(sys, Chrony, FakeSystem::Active);
        installService(sys, Systemd, timesyncdRuns ? FakeSystem::Active : FakeSystem::Inactive);
        // The link server in this output is expected in the systemd editor's note only when
        // timesyncd runs.
        sys.setToolOutput(QStringLiteral("timedatectl"),
                          "System clock synchronized: yes\nLinkNTPServers=192.0.2.1\n");
        QVERIFY(sys.startSystemd());
        qputenv("VORN_SANDBOX_ROOT", QFile::encodeName(root.path()));
        LogicController controller(true);

        // Finds the label by object name. "(none)" makes a missing label show up in a failed
        // comparison rather than crash the test.
        const auto note = [&controller](PackageIndex index) {
            const auto* label =
                controller.getInstalledServicesMap().value(index)->findChild<QLabel*>(
                    QStringLiteral("otherSourcesNote"));
            return label ? label->text() : QStringLiteral("(none)");
        };
        QVERIFY(note(Chrony).contains("3 more sources come from /etc/chrony/sources.d"));
        // The chrony-debian fixture is expected to yield seven entries in this list.
        QCOMPARE(controller.getInstalledServicesMap()
                     .value(Chrony)
                     ->findChild<QListWidget*>(QStringLiteral("otherSourcesList"))
                     ->count(),
                 7);
        const QString replaced =
            "Servers in /etc/systemd/timesyncd.conf.d/50-site.conf replace this list";
        QVERIFY(note(Systemd).startsWith(replaced));
        if (timesyncdRuns) {
            // Waits for the background answer; the note's first two lines must be the link line
            // followed by the replaced line.
            QTRY_COMPARE(note(Systemd).section(QLatin1Char('\n'), 0, 1),
                         "DHCP on enp3s0 provides 192.0.2.1, used before these\n" + replaced);
        } else {
            // A fixed wait gives a background answer time to arrive, so that an unchanged note is
            // meaningful.
            QTest::qWait(300);
            QVERIFY(note(Systemd).startsWith(replaced));
        }
        qunsetenv("VORN_SANDBOX_ROOT");
        // The show-timesync call appears only when the unit runs.
        QCOMPARE(sys.toolCalls().contains(QStringLiteral("timedatectl show-timesync")),
                 timesyncdRuns);
    }

    // Whole systems: what one refresh finds for every service at once must be
    // what probing each service alone finds.
    void refreshMatchesServicesProbedAlone_data()
    {
        // One activity per catalogue service.
        QTest::addColumn<QList<int>>("activities"); // by PackageIndex
        QTest::addColumn<bool>("network");
        QTest::addColumn<QString>("tool");
        QTest::addColumn<QByteArray>("toolOutput");
        const int on = FakeSystem::Active;
        const int off = FakeSystem::Inactive;
        const int failed = FakeSystem::Failed;
        QTest::newRow("all synchronised")
            << QList<int>{on, on, on, on, on} << true << QString() << QByteArray();
        QTest::newRow("ntpq verdict given to one of its two services")
            << QList<int>{on, on, on, on, on} << true << "ntpq"
            << QByteArray("status=c016 leap_alarm, sync_unspec\n");
        QTest::newRow("timedatectl verdict not shared")
            << QList<int>{on, off, on, on, on} << true << "timedatectl"
            << QByteArray("System clock synchronized: no\n");
        QTest::newRow("chrony verdict leaks to others")
            << QList<int>{on, off, off, on, off} << true << "chronyc"
            << QByteArray("Leap status     : Not synchronised\n");
        QTest::newRow("stopped and failed units probed by tools")
            << QList<int>{off, failed, on, off, on} << true << QString() << QByteArray();
        QTest::newRow("tools run without network")
            << QList<int>{on, on, on, on, on} << false << QString() << QByteArray();
        QTest::newRow("nothing running")
            << QList<int>{off, off, off, off, off} << true << QString() << QByteArray();
    }

    void refreshMatchesServicesProbedAlone()
    {
        QFETCH(QList<int>, activities);
        QFETCH(bool, network);
        QFETCH(QString, tool);
        QFETCH(QByteArray, toolOutput);
        const int on = FakeSystem::Active;

        FakeSystem sys;
        sys.addPackage(libsystemd, QStringLiteral("252.19-1"));
        // Every service is installed. Odd indices (Linuxptp, Chrony) are enabled and even ones
        // disabled, so the enablings vary.
        for (PackageIndex i = Ntp; i != NoPackage; ++i)
            installService(sys, i, static_cast<FakeSystem::Activity>(activities.at(i)),
                           i % 2 ? FakeSystem::Enabled : FakeSystem::Disabled);
        if (!tool.isEmpty())
            sys.setToolOutput(tool, toolOutput);
        QVERIFY(sys.startSystemd());
        LogicController controller(network);

        // The single-service answers are taken first, before the call count below, so the batch's
        // calls can be counted on their own.
        QMap<PackageIndex, ServiceState> alone;
        QMap<PackageIndex, ServiceEnable> aloneEnabling;
        for (PackageIndex i = Ntp; i != NoPackage; ++i) {
            alone.insert(i, controller.getServiceStateFromSystem(i));
            aloneEnabling.insert(i, controller.getServiceEnablingFromSystem(i));
        }

        // Calls after this point belong to the batch probe.
        const int before = sys.toolCalls().size();
        const SystemProbe::Findings found = SystemProbe(network, true)
                                                .probe({Ntp, Linuxptp, Openntpd, Chrony, Systemd},
                                                       SystemProbe::State | SystemProbe::Enabling);
        QCOMPARE(found.states, alone);
        QCOMPARE(found.enablings, aloneEnabling);

        // Each program at most once, the packages in one question, and no
        // status tool for a service that does not run.
        const QStringList calls = sys.toolCalls().mid(before);
        QStringList programs;
        for (const QString& call : calls) {
            // Asked for the editor's list, not for the state.
            if (call != QLatin1String("timedatectl show-timesync"))
                programs << call.section(QLatin1Char(' '), 0, 0);
        }
        // All package states come from one dpkg-query call.
        QCOMPARE(programs.count(QStringLiteral("dpkg-query")), 1);
        // No program may run twice in one batch.
        for (const QString& program : programs)
            QCOMPARE(programs.count(program), 1);
        const bool anyRunning = activities.contains(on);
        // timedatectl runs only with network and at least one active unit, ntpq only when ntp or
        // linuxptp is active, and chronyc only when chrony is active.
        QCOMPARE(programs.contains(QStringLiteral("timedatectl")), network && anyRunning);
        QCOMPARE(programs.contains(QStringLiteral("ntpq")),
                 network && (activities.at(Ntp) == on || activities.at(Linuxptp) == on));
        QCOMPARE(programs.contains(QStringLiteral("chronyc")),
                 network && activities.at(Chrony) == on);

        // The refresh without waiting ends as the one that waits.
        controller.reloadSystemState();
        const auto editorStates = [&controller]() {
            QList<QPair<int, int>> states;
            // The map iterates in key order, so the two lists compare editor by editor.
            for (AbstractServiceClass* editor : controller.getInstalledServicesMap())
                states.append({editor->getServiceState(), editor->getServiceEnabling()});
            return states;
        };
        // The blocking reload above set the reference that the asynchronous reload must match once
        // its signal arrives.
        const QList<QPair<int, int>> waited = editorStates();
        const PackageIndex waitedActive = A::activeService(controller);
        QSignalSpy reloaded(&controller, &LogicController::systemStateReloaded);
        controller.reloadSystemStateAsync();
        QVERIFY(reloaded.wait());
        QCOMPARE(editorStates(), waited);
        QCOMPARE(A::activeService(controller), waitedActive);
        QCOMPARE(A::selectedService(controller), waitedActive);
    }

    // The refresh returns before the tools have answered, keeps the old state
    // meanwhile, and only the newest of two refreshes is taken over.
    void refreshInBackground()
    {
        FakeSystem sys;
        sys.addPackage(libsystemd, QStringLiteral("252.19-1"));
        installService(sys, Ntp, FakeSystem::Active);
        QVERIFY(sys.startSystemd());
        LogicController controller(true);
        QCOMPARE(controller.getInstalledServicesMap().value(Ntp)->getServiceState(), Synchronized);
        AbstractServiceClass* before = controller.getInstalledServicesMap().value(Ntp);

        // Delays timedatectl, so neither refresh can finish before the checks that follow.
        sys.setToolDelay(QStringLiteral("timedatectl"), 1);
        // The alarm makes ntp Running after the refresh, which tells the new result from the old
        // Synchronized.
        sys.setToolOutput(QStringLiteral("ntpq"), "leap_alarm\n");
        QSignalSpy reloaded(&controller, &LogicController::systemStateReloaded);
        controller.reloadSystemStateAsync();
        controller.reloadSystemStateAsync();
        // Right after both calls the map still holds the old editor.
        QCOMPARE(controller.getInstalledServicesMap().value(Ntp), before);
        QVERIFY(reloaded.wait());
        QCOMPARE(controller.getInstalledServicesMap().value(Ntp)->getServiceState(), Running);
        // After the first signal, a further wait shows that no second signal comes: only one
        // result is taken over.
        QTest::qWait(200);
        QCOMPARE(reloaded.count(), 1);

        // A refresh still running when the controller goes is cut short.
        sys.setToolDelay(QStringLiteral("ntpq"), 3600);
        // The ntpq delay of 3600 keeps this refresh inside ntpq until the deletion. As
        // laterRefreshReadsLibsystemd shows, a RefreshLater controller runs no tool while it is
        // built.
        auto* doomed = new LogicController(true, nullptr, LogicController::RefreshLater);
        QSignalSpy doomedReloaded(doomed, &LogicController::systemStateReloaded);
        doomed->reloadSystemStateAsync();
        // Waits until the refresh has reached ntpq, so the deletion cuts short a refresh in
        // flight.
        QTRY_VERIFY(sys.toolCalls().contains(QStringLiteral("ntpq -c rv")));
        delete doomed;
        // No reload signal arrives from the deleted controller.
        QCOMPARE(doomedReloaded.count(), 0);
    }

    void serviceProbedInBackground()
    {
        FakeSystem sys;
        installService(sys, Ntp, FakeSystem::Inactive, FakeSystem::Enabled);
        QVERIFY(sys.startSystemd());
        LogicController controller(true, nullptr, LogicController::RefreshLater);
        QVERIFY(controller.getInstalledServicesMap().isEmpty());
        QSignalSpy probed(&controller, &LogicController::serviceProbed);
        // The returned id is the first argument of serviceProbed, so each answer can be matched to
        // its request.
        const int first = controller.probeServiceAsync(
            QStringLiteral("ntp"), LogicController::ProbeState | LogicController::ProbeStartResult);
        QVERIFY(probed.wait());
        // takeFirst removes the id from the stored arguments, so the rest are read from index 0:
        // name, state, enabling, start report.
        QCOMPARE(probed.last().takeFirst().toInt(), first);
        QCOMPARE(probed.last().at(0).toString(), QStringLiteral("ntp"));
        QCOMPARE(probed.last().at(1).value<ServiceState>(), Stopped);
        // Enabling was not asked for, so it reads Disabled although the unit is enabled.
        QCOMPARE(probed.last().at(2).value<ServiceEnable>(), Disabled);
        QVERIFY(probed.last().at(3).toString().contains(QLatin1String("Loaded: loaded (")));

        const int second =
            controller.probeServiceAsync(QStringLiteral("ntp"), LogicController::ProbeEnabling);
        QVERIFY(second != first);
        QVERIFY(probed.wait());
        QCOMPARE(probed.last().takeFirst().toInt(), second);
        // Without ProbeState the state reads NotInstalled, and without ProbeStartResult the report
        // is empty.
        QCOMPARE(probed.last().at(1).value<ServiceState>(), NotInstalled);
        QCOMPARE(probed.last().at(2).value<ServiceEnable>(), Enabled);
        QCOMPARE(probed.last().at(3).toString(), QString());
    }

    // A controller that refreshes later reads libsystemd0 with its first
    // refresh, and not on the constructing thread.
    void laterRefreshReadsLibsystemd()
    {
        FakeSystem sys;
        sys.addPackage(libsystemd, QStringLiteral("247.3-7"));
        installService(sys, Ntp, FakeSystem::Active);
        QVERIFY(sys.startSystemd());
        LogicController controller(true, nullptr, LogicController::RefreshLater);
        // No tool ran while the controller was built.
        QVERIFY(sys.toolCalls().isEmpty());
        // Before the first refresh the flag is still 0, so ntp conflicts only with openntpd.
        QCOMPARE(controller.getConflictedServices(QStringLiteral("ntp")), QStringList{"openntpd"});
        QSignalSpy reloaded(&controller, &LogicController::systemStateReloaded);
        controller.reloadSystemStateAsync();
        QVERIFY(reloaded.wait());
        // After the refresh has read 247.3-7 the flag is 1, and chrony joins the list.
        QCOMPARE(controller.getConflictedServices(QStringLiteral("ntp")),
                 (QStringList{"chrony", "openntpd"}));
        QCOMPARE(controller.getActiveServiceName(), QStringLiteral("ntp"));
        QCOMPARE(controller.getInstalledServicesMap().value(Ntp)->getServiceState(), Synchronized);
    }

    void refreshWithNothingInstalled()
    {
        FakeSystem sys;
        QVERIFY(sys.startSystemd());
        LogicController controller(true);
        QSignalSpy unavailable(&controller, &LogicController::loginctlUnavailable);
        controller.reloadSystemState();
        QVERIFY(A::installedServices(controller).isEmpty());
        QVERIFY(controller.getInstalledServiceWidgets().isEmpty());
        QCOMPARE(A::activeService(controller), NoPackage);
        QCOMPARE(controller.getActiveServiceName(), QString());
        QCOMPARE(controller.getStartResult(), QString());
        // With nothing installed or selected, uninstalling returns false.
        QVERIFY(!controller.tryToUninstallCurrentService());
        // No libsystemd0 means flag 0, so chrony is left out, as in notInstalledServices before
        // the flag is set.
        QCOMPARE(controller.getNotInstalledServicesNames(),
                 (QStringList{"ntp", "timemaster", "openntpd", "systemd-timesyncd"}));
        // A reachable systemd gives no unavailability signal, even when nothing is installed.
        QCOMPARE(unavailable.count(), 0);
    }

    void unreachableSystemdIsReported()
    {
        FakeSystem sys;
        installService(sys, Ntp, FakeSystem::Active);
        // Without startSystemd the controller is built with systemd unreachable.
        LogicController controller(true);
        QVERIFY(!A::systemdAlive(controller));
        QSignalSpy unavailable(&controller, &LogicController::loginctlUnavailable);
        // Each check, direct or through a reload, emits the signal again while systemd stays
        // unreachable.
        controller.getSysAlive();
        QCOMPARE(unavailable.count(), 1);
        controller.reloadSystemState();
        QCOMPARE(unavailable.count(), 2);
        // The installed ntp reads Stopped and nothing is active while systemd cannot be asked.
        QCOMPARE(controller.getInstalledServicesMap().value(Ntp)->getServiceState(), Stopped);
        QCOMPARE(A::activeService(controller), NoPackage);

        QVERIFY(sys.startSystemd());
        controller.reloadSystemState();
        QVERIFY(A::systemdAlive(controller));
        // Once systemd answers, a reload emits no further signal.
        QCOMPARE(unavailable.count(), 2);
    }

    void selectionOutsideRowsIsIgnored_data()
    {
        QTest::addColumn<int>("row");
        QTest::newRow("negative row") << -1;
        // Only ntp is installed, so row 1 is already past the end.
        QTest::newRow("row past the end") << 1;
    }

    void selectionOutsideRowsIsIgnored()
    {
        QFETCH(int, row);
        FakeSystem sys;
        installService(sys, Ntp, FakeSystem::Inactive);
        QVERIFY(sys.startSystemd());
        LogicController controller(true);
        QCOMPARE(A::selectedService(controller), NoPackage);
        // A row outside the list leaves the selection unchanged.
        controller.setCurrentSelectedService(row);
        QCOMPARE(A::selectedService(controller), NoPackage);
        controller.setCurrentSelectedService(0);
        QCOMPARE(A::selectedService(controller), Ntp);
    }

    void startResult_data()
    {
        QTest::addColumn<int>("activity");
        QTest::addColumn<bool>("explained");
        // Every unit that is not active gets a report, while the active one gets an empty string.
        QTest::newRow("inactive unit not explained") << int(FakeSystem::Inactive) << true;
        QTest::newRow("failed unit not explained") << int(FakeSystem::Failed) << true;
        QTest::newRow("unit restarting in a loop not explained")
            << int(FakeSystem::Restarting) << true;
        QTest::newRow("running unit explained") << int(FakeSystem::Active) << false;
    }

    void startResult()
    {
        QFETCH(int, activity);
        QFETCH(bool, explained);
        FakeSystem sys;
        installService(sys, Ntp, static_cast<FakeSystem::Activity>(activity));
        QVERIFY(sys.startSystemd());
        LogicController controller(false);
        controller.setCurrentSelectedService(0);
        const QString result = controller.getStartResult();
        if (!explained) {
            QCOMPARE(result, QString());
            return;
        }
        // The report must end with a newline, hold no "inactive" line, include the Loaded line,
        // and have every line trimmed.
        QVERIFY(result.endsWith(QLatin1Char('\n')));
        QVERIFY(!result.contains(QLatin1String("inactive")));
        QVERIFY(result.contains(QLatin1String("Loaded: loaded (")));
        const QStringList lines = result.split(QLatin1Char('\n'));
        for (const QString& line : lines)
            QCOMPARE(line, line.trimmed());
    }

    void startResultReport_data()
    {
        QTest::addColumn<QByteArray>("report");
        QTest::addColumn<QString>("expected");
        // Expected transformation: the output is split at newlines, each piece containing
        // lowercase "inactive" is dropped, and the rest are trimmed, each followed by a newline.
        // "a\ninactive b\n c inactive\nd" gives "a\nd\n", and an empty report gives "\n".
        QTest::newRow("empty parts dropped")
            << QByteArray("\xe2\x97\x8f ntp.service\n   Loaded: loaded  \n"
                          "     Active: inactive (dead)\n\n\tDocs: man:ntpd(8)\n")
            << QString::fromUtf8(
                   "\xe2\x97\x8f ntp.service\nLoaded: loaded\n\nDocs: man:ntpd(8)\n\n");
        QTest::newRow("only the first inactive line dropped")
            << QByteArray("a\ninactive b\n c inactive\nd") << QStringLiteral("a\nd\n");
        QTest::newRow("failed unit's report dropped")
            << QByteArray("   Active: failed (Result: exit-code)\n  Process: 1\n")
            << QStringLiteral("Active: failed (Result: exit-code)\nProcess: 1\n\n");
        QTest::newRow("match made case-insensitive")
            << QByteArray("   Active: Inactive (dead)\n")
            << QStringLiteral("Active: Inactive (dead)\n\n");
        // systemctl could not run: the unit is not active all the same.
        QTest::newRow("no report, no warning") << QByteArray() << QStringLiteral("\n");
    }

    void startResultReport()
    {
        QFETCH(QByteArray, report);
        QFETCH(QString, expected);
        FakeSystem sys;
        // A status tool of the test's own, ahead of the fake system's.
        const QString reportFile = sys.filePath(QStringLiteral("report"));
        // The script prints the report file unchanged and exits with status 3.
        const QString tool = sys.filePath(QStringLiteral("bin/systemctl"));
        QVERIFY(QDir().mkpath(QFileInfo(tool).path()));
        QFile out(reportFile);
        QVERIFY(out.open(QIODevice::WriteOnly) && out.write(report) == report.size());
        out.close();
        QFile script(tool);
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\ncat '" + QFile::encodeName(reportFile) + "'\nexit 3\n");
        script.close();
        QVERIFY(script.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        qputenv("PATH",
                QFile::encodeName(sys.filePath(QStringLiteral("bin"))) + ':' + qgetenv("PATH"));
        LogicController controller(false);
        // Selected directly with nothing installed, since the report comes from the script alone.
        A::setSelectedService(controller, Ntp);
        QCOMPARE(controller.getStartResult(), expected);
    }

    void helperSignalsAreRelayed()
    {
        FakeSystem sys;
        LogicController controller(true);
        QSignalSpy ok(&controller, &LogicController::syncOK);
        QSignalSpy error(&controller, &LogicController::syncError);
        QSignalSpy written(&controller, &LogicController::confWrited);
        QSignalSpy writeError(&controller, &LogicController::confWriteError);

        // The double answers this first sync with success. refuseWith then makes later calls fail
        // with its error name and text until the double is reset.
        controller.syncNow(QStringLiteral("ntp.example.org"));
        QVERIFY(ok.wait());
        const QString noAnswer = QStringLiteral("no answer from ntp.example.org");
        helper->refuseWith(QLatin1String(VornAdmin::Helper::ErrorFailed), noAnswer);
        controller.syncNow(QStringLiteral("ntp.example.org"));
        QVERIFY(error.wait());
        // The error signal carries the helper's text as its first argument.
        QCOMPARE(error.first().first().toString(), noAnswer);

        QTemporaryDir dir;
        const QString source = dir.filePath(QStringLiteral("c"));
        // Two rounds with the same source file: the first accepted and the second refused, giving
        // one confWrited and one confWriteError.
        for (int i = 0; i < 2; ++i) {
            QFile file(source);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("server a\n");
            file.close();
            if (i == 0)
                helper->reset();
            else
                helper->refuseWith(QLatin1String(VornAdmin::Helper::ErrorFailed),
                                   QStringLiteral("denied"));
            A::dbusService(controller)
                .moveAndRestart(source, QStringLiteral("/etc/ntp.conf"), QStringLiteral("ntp"),
                                QLatin1String(VornAdmin::Helper::DigestAbsent));
            // Round 0 waits on written, round 1 on writeError.
            QSignalSpy& spy = i ? writeError : written;
            QVERIFY(spy.wait());
        }
        QCOMPARE(ok.count(), 1);
        QCOMPARE(error.count(), 1);
        QCOMPARE(written.count(), 1);
        QCOMPARE(writeError.count(), 1);
        QCOMPARE(writeError.first().at(0).toString(), QStringLiteral("denied"));
        // False for a plain refusal; in failedSaveKeepsEditsAndSaysWhy only ErrorChanged gives
        // true.
        QCOMPARE(writeError.first().at(1).toBool(), false);

        QSignalSpy commandError(&controller, &LogicController::unitCommandFinished);
        helper->refuseWith(QLatin1String(VornAdmin::Helper::ErrorNotAuthorized),
                           QStringLiteral("you are not authorised to do this"));
        // A refused unit command reports through unitCommandFinished with the unit and the
        // helper's text.
        controller.startServiceByDbus(QStringLiteral("ntp"));
        QTRY_COMPARE(commandError.count(), 1);
        QCOMPARE(commandError.first(), (QVariantList{"ntp", "you are not authorised to do this"}));
    }

    void syncNeedsNetwork()
    {
        FakeSystem sys;
        LogicController controller(false);
        QSignalSpy ok(&controller, &LogicController::syncOK);
        // Without network nothing is sent, yet the address is stored: a new controller reads it
        // back.
        controller.saveAddrAndSyncNow(QStringLiteral("kept.example.org"));
        QTest::qWait(50);
        QVERIFY(helper->calls().isEmpty());
        QCOMPARE(ok.count(), 0);
        LogicController later(false);
        QCOMPARE(A::lastSyncServer(later), QStringLiteral("kept.example.org"));

        LogicController online(true);
        QSignalSpy onlineOk(&online, &LogicController::syncOK);
        online.saveAddrAndSyncNow(QStringLiteral("now.example.org"));
        QVERIFY(onlineOk.wait());
        // With network the double records one SyncClock call for the given server.
        QCOMPARE(helper->calls(), QStringList{"SyncClock now.example.org"});
    }

    void unitCommandsReachTheHelper()
    {
        FakeSystem sys;
        LogicController controller(false);
        const QString unit = QStringLiteral("chrony");
        // Sent back to back. The spy is made after them and still counts all five, so the finish
        // signals arrive later, from the event loop.
        controller.startServiceByDbus(unit);
        controller.stopServiceByDbus(unit);
        controller.restartServiceByDbus(unit);
        controller.enableServiceByDbus(unit);
        controller.disableServiceByDbus(unit);
        QSignalSpy finished(&controller, &LogicController::unitCommandFinished);
        QTRY_COMPARE(finished.count(), 5);
        QCOMPARE(helper->calls(),
                 (QStringList{"StartUnit chrony", "StopUnit chrony", "RestartUnit chrony",
                              "EnableUnit chrony", "DisableUnit chrony"}));
        // An empty second argument means success.
        QCOMPARE(finished.last(), (QVariantList{unit, QString()}));

        helper->refuseWith(QLatin1String(VornAdmin::Helper::ErrorNotAuthorized),
                           QStringLiteral("Not authorized"));
        controller.startServiceByDbus(unit);
        QVERIFY(finished.wait());
        QCOMPARE(finished.last(), (QVariantList{unit, QStringLiteral("Not authorized")}));
    }

    void serversToSync_data()
    {
        QTest::addColumn<QStringList>("servers");
        QTest::addColumn<QString>("last");
        QTest::addColumn<QStringList>("expected");
        // Expected: the last server first when it is not empty, then the editor's names. A last
        // server equal to a name appears twice, and an empty result gives one empty entry.
        QTest::newRow("last server not first")
            << QStringList{"a", "b"} << "c" << QStringList{"c", "a", "b"};
        QTest::newRow("empty last server added")
            << QStringList{"a", "b"} << "" << QStringList{"a", "b"};
        QTest::newRow("nothing to offer gives no entry") << QStringList{} << "" << QStringList{""};
        QTest::newRow("duplicate dropped")
            << QStringList{"a", "b"} << "a" << QStringList{"a", "a", "b"};
    }

    void serversToSync()
    {
        QFETCH(QStringList, servers);
        QFETCH(QString, last);
        QFETCH(QStringList, expected);
        FakeSystem sys;
        LogicController controller(false);
        StubEditor* stub = addStubs(controller, {Chrony}).first();
        stub->names = servers;
        A::setSelectedService(controller, Chrony);
        A::setLastSyncServer(controller, last);
        QCOMPARE(controller.getListServersToSync(), expected);
    }

    void changedServicesAreWritten()
    {
        FakeSystem sys;
        LogicController controller(false);
        QTemporaryDir dir;
        A::setTempConfDir(controller, dir.path());
        const QList<StubEditor*> stubs = addStubs(controller, {Ntp, Linuxptp, Chrony});
        // Trailing blanks and an empty line show that lines are written as given, each followed by
        // a newline, with nothing trimmed.
        stubs[0]->lines = QStringList{"server a iburst ", "driftfile /var/lib/ntp/ntp.drift ", ""};
        stubs[2]->lines = QStringList{"pool b "};
        QSignalSpy changed(&controller, &LogicController::oneServiceChanged);
        QSignalSpy written(&controller, &LogicController::confWrited);
        // Changed as chrony, then ntp; the install calls below still come in index order, ntp
        // first.
        stubs[2]->change();
        stubs[0]->change();
        QCOMPARE(changed.count(), 2);

        controller.applyConfig();
        QTRY_COMPARE(written.count(), 2);
        // Only changed services are installed; linuxptp was never changed and gets no call.
        QCOMPARE(helper->calls(), (QStringList{"InstallConfig ntp /etc/ntp.conf",
                                               "InstallConfig chrony /etc/chrony/chrony.conf"}));
        QCOMPARE(
            helper->contents(),
            (QStringList{"server a iburst \ndriftfile /var/lib/ntp/ntp.drift \n\n", "pool b \n"}));
        // Each temporary file is gone once the helper answered.
        QTRY_VERIFY(QDir(dir.path()).isEmpty());

        // A saved change is saved once: a second save writes nothing again.
        QVERIFY(!controller.hasUnsavedChanges());
        controller.applyConfig();
        QTest::qWait(50);
        QCOMPARE(helper->calls().size(), 2);
        // A reload after the save finds no changed services left.
        controller.reloadSystemState();
        QVERIFY(A::changedServices(controller).isEmpty());
    }

    // The helper's answer comes late (password prompt, restart); the window
    // stays usable meanwhile.
    void answerClearsOnlyWhatItSaved()
    {
        FakeSystem sys;
        LogicController controller(false);
        QTemporaryDir dir;
        A::setTempConfDir(controller, dir.path());
        StubEditor* stub = addStubs(controller, {Ntp}).first();
        stub->lines = QStringList{"server a "};
        stub->change();
        // The double holds install answers back until releaseHeld, so the save stays pending.
        helper->holdInstallAnswers();
        controller.applyConfig();
        QTRY_COMPARE(helper->heldAnswers(), 1);
        QVERIFY(controller.isSavePending());

        // Edited again before the answer: that edit is not saved by it.
        stub->lines = QStringList{"server a ", "server b "};
        // Recorded while the first save is still unanswered.
        stub->change();
        QSignalSpy written(&controller, &LogicController::confWrited);
        helper->releaseHeld();
        QVERIFY(written.wait());
        QVERIFY(!controller.isSavePending());
        // The answer cleared only the first edit; the second one is still unsaved.
        QVERIFY(controller.hasUnsavedChanges());

        // The next save carries the second edit over onto the file the first
        // one wrote: its line stays as it was, the new one comes after it.
        controller.applyConfig();
        QVERIFY(written.wait());
        // Expected: the first line kept byte for byte, trailing blank included, and the new line
        // written as "server b" without one. The digest sent with the second save is that of the
        // first save's content.
        QCOMPARE(helper->contents(), (QStringList{"server a \n", "server a \nserver b\n"}));
        QCOMPARE(helper->digests().at(1), VornAdmin::Helper::contentDigest("server a \n"));
        QVERIFY(!controller.hasUnsavedChanges());
    }

    void saveAskedWhilePendingFollowsTheAnswer()
    {
        FakeSystem sys;
        LogicController controller(false);
        QTemporaryDir dir;
        A::setTempConfDir(controller, dir.path());
        const QList<StubEditor*> stubs = addStubs(controller, {Ntp, Chrony});
        for (StubEditor* stub : stubs) {
            stub->lines = QStringList{"server a "};
            stub->change();
        }
        helper->holdInstallAnswers();
        controller.applyConfig();
        // Both files, ntp's and chrony's, are held unanswered.
        QTRY_COMPARE(helper->heldAnswers(), 2);
        stubs[0]->lines = QStringList{"server b "};
        stubs[0]->change();
        // One save of a file at a time: the helper would refuse a second one,
        // or the second would be judged against the file before the first.
        controller.applyConfig();
        QTest::qWait(50);
        // Still only two calls: the second save waits for the held answers.
        QCOMPARE(helper->calls().size(), 2);

        // Pending until every answer came, the follow-up's included.
        QList<bool> pendingAtAnswer;
        // Records at each confWrited whether a save is still pending.
        connect(&controller, &LogicController::confWrited, this,
                [&]() { pendingAtAnswer << controller.isSavePending(); });
        helper->releaseHeld();
        QTRY_COMPARE(pendingAtAnswer.size(), 3);
        // Three answers: the two held ones, then ntp's follow-up, after which nothing is pending.
        QCOMPARE(pendingAtAnswer, (QList<bool>{true, true, false}));
        // The follow-up writes the new line and names the first ntp content as the file it
        // replaces.
        QCOMPARE(helper->contents().last(), QStringLiteral("server b\n"));
        QCOMPARE(helper->digests().last(), VornAdmin::Helper::contentDigest("server a \n"));
        QVERIFY(!controller.hasUnsavedChanges());
    }

    void failedSaveKeepsEditsAndSaysWhy_data()
    {
        QTest::addColumn<QString>("errorName");
        QTest::addColumn<bool>("changedElsewhere");
        // Each error name passes the text through unchanged; only ErrorChanged sets the second
        // argument to true.
        QTest::newRow("rejected file reported without the daemon's complaint")
            << VornAdmin::Helper::ErrorFailed << false;
        QTest::newRow("refusal reported without its text")
            << VornAdmin::Helper::ErrorNotAuthorized << false;
        QTest::newRow("file changed elsewhere not told apart")
            << VornAdmin::Helper::ErrorChanged << true;
    }

    void failedSaveKeepsEditsAndSaysWhy()
    {
        QFETCH(QString, errorName);
        QFETCH(bool, changedElsewhere);
        FakeSystem sys;
        LogicController controller(false);
        QTemporaryDir dir;
        A::setTempConfDir(controller, dir.path());
        StubEditor* stub = addStubs(controller, {Ntp}).first();
        stub->lines = QStringList{"server a "};
        stub->change();
        const QString text = QStringLiteral("ntp did not run with the new configuration; the "
                                            "previous file was put back");
        helper->refuseWith(errorName, text);
        QSignalSpy writeError(&controller, &LogicController::confWriteError);
        controller.applyConfig();
        QVERIFY(writeError.wait());
        QCOMPARE(writeError.first(), (QVariantList{text, changedElsewhere}));
        // A failed save keeps the change for another try and leaves nothing pending.
        QVERIFY(controller.hasUnsavedChanges());
        QVERIFY(!controller.isSavePending());
    }

    void digestTellsWhatWasRead_data()
    {
        QTest::addColumn<QByteArray>("content"); // empty: no file
        QTest::addColumn<QString>("digest");
        // Expected digest: contentDigest of the exact bytes read, carriage return included, or
        // DigestAbsent when no file exists.
        QTest::newRow("file read sent as absent")
            << QByteArray("server a\n") << VornAdmin::Helper::contentDigest("server a\n");
        QTest::newRow("missing file sent as a file")
            << QByteArray() << QString(VornAdmin::Helper::DigestAbsent);
        QTest::newRow("CRLF bytes digested as text")
            << QByteArray("server a\r\n") << VornAdmin::Helper::contentDigest("server a\r\n");
    }

    void digestTellsWhatWasRead()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, digest);
        QTemporaryDir root;
        QVERIFY(QDir().mkpath(root.filePath(QStringLiteral("etc"))));
        if (!content.isEmpty()) {
            QFile conf(root.filePath(QStringLiteral("etc/ntp.conf")));
            QVERIFY(conf.open(QIODevice::WriteOnly) && conf.write(content) == content.size());
        }
        FakeSystem sys;
        LogicController controller(false);
        QTemporaryDir dir;
        A::setTempConfDir(controller, dir.path());
        StubEditor* stub = addStubs(controller, {Ntp}).first();
        // The file is read under root and the variable unset right after, so the save runs without
        // the sandbox.
        qputenv("VORN_SANDBOX_ROOT", QFile::encodeName(root.path()));
        A::readConfAndFillWidgets(controller);
        qunsetenv("VORN_SANDBOX_ROOT");
        stub->lines = QStringList{"server b"};
        stub->change();
        QSignalSpy written(&controller, &LogicController::confWrited);
        controller.applyConfig();
        QVERIFY(written.wait());
        // The double records one digest per install call.
        QCOMPARE(helper->digests(), QStringList{digest});
    }

    void unreadableFileOffersNoEdits_data()
    {
        QTest::addColumn<QByteArray>("content"); // empty: a directory in place of the file
        QTest::addColumn<QString>("reason");
        QTest::newRow("Latin-1 file rewritten with replacement characters")
            << QByteArray("server caf\xe9.example\n") << "It is not valid UTF-8 text.";
        // An explicit length of 10 keeps the NUL inside the content.
        QTest::newRow("NUL byte read as text")
            << QByteArray("server a\0\n", 10) << "It contains a NUL character.";
        // No fixed reason for the directory; any non-empty reason passes.
        QTest::newRow("directory opened as an empty editor") << QByteArray() << "";
    }

    void unreadableFileOffersNoEdits()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, reason);
        QTemporaryDir root;
        const QString path = root.filePath(QStringLiteral("etc/ntp.conf"));
        QVERIFY(QDir().mkpath(root.filePath(QStringLiteral("etc"))));
        if (content.isEmpty()) {
            QVERIFY(QDir().mkpath(path));
        } else {
            QFile conf(path);
            QVERIFY(conf.open(QIODevice::WriteOnly) && conf.write(content) == content.size());
        }
        FakeSystem sys;
        LogicController controller(false);
        QTemporaryDir dir;
        A::setTempConfDir(controller, dir.path());
        StubEditor* stub = addStubs(controller, {Ntp}).first();
        qputenv("VORN_SANDBOX_ROOT", QFile::encodeName(root.path()));
        A::readConfAndFillWidgets(controller);
        qunsetenv("VORN_SANDBOX_ROOT");

        // The editor area says so instead of offering an empty editor.
        const QString shownReason = A::unreadableConfs(controller).value(Ntp);
        QVERIFY(!shownReason.isEmpty());
        if (!reason.isEmpty())
            QCOMPARE(shownReason, reason);
        const QList<QWidget*> pages = controller.getInstalledServiceWidgets();
        QCOMPARE(pages.size(), 1);
        // The controller shows a reason page in place of the stub.
        QVERIFY(pages.first() != stub);
        const QString text = pages.first()->findChild<QLabel*>("reasonLabel")->text();
        QVERIFY2(text.contains("/etc/ntp.conf") && text.contains(shownReason), qPrintable(text));
        // The reason page offers no buttons.
        QVERIFY(pages.first()->findChildren<QAbstractButton*>().isEmpty());
        A::setSelectedService(controller, Ntp);
        A::setActiveService(controller, Ntp);
        // Even with ntp active, its widget is the reason page.
        QCOMPARE(controller.getActiveServiceWidget(), pages.first());
        QVERIFY(!controller.isMainSettingsAvailable());
        controller.openMainSettingsDialog();
        QCOMPARE(stub->mainSettingsOpened, 0);

        // Never rewritten, and the reason reaches the user.
        stub->lines = QStringList{"server a"};
        stub->change();
        QSignalSpy writeError(&controller, &LogicController::confWriteError);
        controller.applyConfig();
        // The refusal is signalled during applyConfig itself, with no bus round trip.
        QCOMPARE(writeError.count(), 1);
        QVERIFY(writeError.first().at(0).toString().contains(shownReason));
        QTest::qWait(50);
        QVERIFY(helper->calls().isEmpty());
        // No temporary file is left behind.
        QVERIFY(QDir(dir.path()).isEmpty());
    }

    void temporaryFileIsPrivate()
    {
        FakeSystem sys;
        QTemporaryDir runtime;
        // The runtime directory is made owner-only, as XDG_RUNTIME_DIR must be.
        QVERIFY(QFile::setPermissions(runtime.path(), QFileDevice::ReadOwner |
                                                          QFileDevice::WriteOwner |
                                                          QFileDevice::ExeOwner));
        // Restored right after the save, so later tests see the original runtime directory.
        const QByteArray oldRuntime = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
        LogicController controller(false);
        addStubs(controller, {Ntp}).first()->lines = QStringList{"a", "b", "c"};
        // saveCurrentConfig writes the active service's lines, as activeServiceIsSaved shows.
        A::setActiveService(controller, Ntp);
        const QString path = controller.saveCurrentConfig();
        qputenv("XDG_RUNTIME_DIR", oldRuntime);

        QCOMPARE(QFileInfo(path).absolutePath(), runtime.path());
        QVERIFY(QFileInfo(path).fileName() != QLatin1String("ntp.conf"));
        // 0x7777 keeps every permission bit; only read and write for the owning user may be set,
        // that is 0600.
        QCOMPARE(QFileInfo(path).permissions() & 0x7777,
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
                     QFileDevice::WriteUser);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("a\nb\nc\n"));
        // A second save does not reuse or replace the first file.
        const QString second = controller.saveCurrentConfig();
        // Each save makes a new file name and leaves the first file in place.
        QVERIFY(!second.isEmpty() && second != path && QFile::exists(path));
    }

    void refusedWrites_data()
    {
        QTest::addColumn<QString>("fault");
        // Each fault must be refused up front for both changed services: one error signal, no
        // helper call and no file left.
        QTest::newRow("unwritable temporary file reported as success") << "unwritable";
        QTest::newRow("empty result replaces the file") << "empty";
        QTest::newRow("unreadable file replaced") << "unreadable";
    }

    void refusedWrites()
    {
        QFETCH(QString, fault);
        FakeSystem sys;
        LogicController controller(false);
        QTemporaryDir dir;
        A::setTempConfDir(controller, dir.path());
        const QList<StubEditor*> stubs = addStubs(controller, {Ntp, Chrony});
        for (StubEditor* stub : stubs) {
            stub->lines = QStringList{"server a "};
            stub->change();
        }
        // The unwritable case points at a directory that does not exist, so no temporary file can
        // be created.
        if (fault == QLatin1String("unwritable"))
            A::setTempConfDir(controller, dir.filePath(QStringLiteral("missing/dir")));
        else if (fault == QLatin1String("empty"))
            stubs.first()->lines.clear();
        else
            A::markUnreadable(controller, Ntp);

        QSignalSpy writeError(&controller, &LogicController::confWriteError);
        controller.applyConfig();
        QCOMPARE(writeError.count(), 1);
        // A further wait shows that no second error arrives later.
        QTest::qWait(50);
        QCOMPARE(writeError.count(), 1);
        QVERIFY(helper->calls().isEmpty());
        QVERIFY(QDir(dir.path()).isEmpty());
    }

    void activeServiceIsSaved()
    {
        FakeSystem sys;
        LogicController controller(false);
        QTemporaryDir dir;
        A::setTempConfDir(controller, dir.path());
        const QList<StubEditor*> stubs = addStubs(controller, {Ntp, Chrony});
        stubs[0]->lines = QStringList{"ntp line"};
        stubs[1]->lines = QStringList{"chrony line"};
        // With chrony active and ntp selected, the target and the saved lines follow the active
        // service.
        A::setActiveService(controller, Chrony);
        A::setSelectedService(controller, Ntp);

        QCOMPARE(controller.getCurrentConfTarget(), QStringLiteral("/etc/chrony/chrony.conf"));
        const QString source = controller.saveCurrentConfig();
        QFile file(source);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("chrony line\n"));

        QSignalSpy written(&controller, &LogicController::confWrited);
        // Calls with an empty source or target send nothing; only the third one reaches the
        // double.
        controller.moveAndRestartActive(source, QString());
        controller.moveAndRestartActive(QString(), controller.getCurrentConfTarget());
        controller.moveAndRestartActive(source, controller.getCurrentConfTarget());
        QVERIFY(written.wait());
        QCOMPARE(helper->calls(), QStringList{"InstallConfig chrony /etc/chrony/chrony.conf"});

        A::setActiveService(controller, NoPackage);
        QCOMPARE(controller.getCurrentConfTarget(), QString());
        // With nothing active there is no target and no file.
        QCOMPARE(controller.saveCurrentConfig(), QString());
    }

    void saveKeepsTheFilesLayout()
    {
        // A comment, extra blanks, an inline comment and a blank line, all to be written back
        // unchanged while nothing is edited.
        const QByteArray handKept = "# office clocks\n"
                                    "server 192.0.2.1   iburst # the main one\n"
                                    "\n"
                                    "server 192.0.2.2\n"
                                    "driftfile /var/lib/ntp/ntp.drift\n";
        QTemporaryDir root;
        QVERIFY(QDir().mkpath(root.filePath(QStringLiteral("etc"))));
        QFile conf(root.filePath(QStringLiteral("etc/ntp.conf")));
        QVERIFY(conf.open(QIODevice::WriteOnly));
        conf.write(handKept);
        conf.close();
        FakeSystem sys;
        installService(sys, Ntp, FakeSystem::Active);
        QVERIFY(sys.startSystemd());
        qputenv("VORN_SANDBOX_ROOT", QFile::encodeName(root.path()));
        LogicController controller(false);
        qunsetenv("VORN_SANDBOX_ROOT");
        QTemporaryDir dir;
        A::setTempConfDir(controller, dir.path());
        A::setActiveService(controller, Ntp);
        AbstractServiceClass* editor = controller.getInstalledServicesMap().value(Ntp);
        QVERIFY(editor);
        const auto saved = [&controller] {
            QFile file(controller.saveCurrentConfig());
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        };

        // With layout keeping on, an unedited editor saves the file byte for byte.
        QVERIFY(controller.keepsLayout());
        QCOMPARE(saved(), handKept);
        // An edit: the second server goes, the first gets an option.
        PlainConfMap edited;
        // Filling the editor with this map acts as an edit.
        edited.insert(QStringLiteral("#"), {"office clocks"});
        edited.insert(QStringLiteral("server"), {"192.0.2.1", "iburst", "prefer"});
        edited.insert(QStringLiteral("driftfile"), {"/var/lib/ntp/ntp.drift"});
        editor->fillFromConf(edited);
        // Expected: the comment, blank line and drift line stay. The first server line is rebuilt
        // from its values, losing extra blanks and its inline comment, and the second server line
        // goes.
        QCOMPARE(saved(), QByteArray("# office clocks\n"
                                     "server 192.0.2.1 iburst prefer\n"
                                     "\n"
                                     "driftfile /var/lib/ntp/ntp.drift\n"));

        // Off, the editor's own layout is written, and the choice is kept.
        controller.setKeepLayout(false);
        // The expected bytes are the editor's own lines, each followed by a newline.
        QByteArray own;
        for (const QString& line : editor->getConfLines())
            own += line.toUtf8() + '\n';
        QCOMPARE(saved(), own);
        // A new controller sees the stored choice, so setKeepLayout persists; turning it back on
        // is seen as well.
        QVERIFY(!LogicController(false).keepsLayout());
        controller.setKeepLayout(true);
        QVERIFY(LogicController(false).keepsLayout());
    }

    void configurationIsReadUnderSandboxRoot()
    {
        QTemporaryDir root;
        QVERIFY(QDir().mkpath(root.filePath(QStringLiteral("etc"))));
        QFile conf(root.filePath(QStringLiteral("etc/ntp.conf")));
        QVERIFY(conf.open(QIODevice::WriteOnly));
        conf.write("server sandbox.example.org iburst\n");
        conf.close();
        FakeSystem sys;
        installService(sys, Ntp, FakeSystem::Active);
        QVERIFY(sys.startSystemd());
        // The variable stays set through both reloads. The comparisons come after it is unset, so
        // a failing check cannot leave it set.
        qputenv("VORN_SANDBOX_ROOT", QFile::encodeName(root.path()));
        LogicController controller(false);
        const QStringList names = controller.getInstalledServicesMap().value(Ntp)->getServerNames();
        const QString path = controller.getInstalledServicesMap().value(Ntp)->getAbsConfPath();

        // An unreadable file is remembered until the next refresh.
        QVERIFY(conf.remove());
        // A directory at the file's path makes it unreadable.
        QVERIFY(QDir().mkpath(conf.fileName()));
        controller.reloadSystemState();
        const QList<PackageIndex> unreadable = A::unreadableConfs(controller).keys();
        const QString refusedSave = controller.saveCurrentConfig();

        // Mended and reloaded, it is read and saved again.
        QVERIFY(QDir(conf.fileName()).removeRecursively());
        QVERIFY(conf.open(QIODevice::WriteOnly));
        conf.write("server mended.example.org\n");
        conf.close();
        controller.reloadSystemState();
        const QList<PackageIndex> unreadableAfterMend = A::unreadableConfs(controller).keys();
        const QStringList mendedNames =
            controller.getInstalledServicesMap().value(Ntp)->getServerNames();
        const QString save = controller.saveCurrentConfig();
        qunsetenv("VORN_SANDBOX_ROOT");

        QCOMPARE(names, QStringList{"sandbox.example.org"});
        // The editor reports the path without the sandbox root.
        QCOMPARE(path, QStringLiteral("/etc/ntp.conf"));
        QCOMPARE(unreadable, QList<PackageIndex>{Ntp});
        QCOMPARE(refusedSave, QString());
        QCOMPARE(unreadableAfterMend, QList<PackageIndex>());
        QCOMPARE(mendedNames, QStringList{"mended.example.org"});
        QVERIFY(!save.isEmpty());
        QVERIFY(QFile::remove(save));
    }

    void eachInstalledEditorIsFilledFromItsFile()
    {
        QTemporaryDir root;
        QVERIFY(QDir().mkpath(root.filePath(QStringLiteral("etc/chrony"))));
        // Only ntp and chrony get files; linuxptp's file is missing and is still read as a
        // sectioned file.
        for (const auto& file : {std::pair<const char*, QByteArray>{"etc/ntp.conf", "server a\n"},
                                 {"etc/chrony/chrony.conf", "server c\n"}}) {
            QFile conf(root.filePath(QLatin1String(file.first)));
            QVERIFY(conf.open(QIODevice::WriteOnly) && conf.write(file.second) > 0);
        }
        FakeSystem sys;
        LogicController controller(false);
        const QList<StubEditor*> stubs = addStubs(controller, {Ntp, Linuxptp, Chrony});
        // A stub that reports NotInstalled is skipped by the read and dropped from the installed
        // lists.
        stubs[2]->setServiceState(NotInstalled);
        qputenv("VORN_SANDBOX_ROOT", QFile::encodeName(root.path()));
        A::readConfAndFillWidgets(controller);
        qunsetenv("VORN_SANDBOX_ROOT");

        QCOMPARE(stubs[0]->fills, 1);
        QCOMPARE(stubs[0]->filledWith.values(QStringLiteral("server")),
                 QList<QStringList>{QStringList{"a"}});
        QCOMPARE(stubs[0]->sectionedFills, 0);
        // The sectioned file goes to its editor as such, never as a plain map.
        QCOMPARE(stubs[1]->fills, 0);
        QCOMPARE(stubs[1]->sectionedFills, 1);
        // An editor that reports its service not installed is neither read nor listed.
        QCOMPARE(stubs[2]->fills, 0);
        QCOMPARE(controller.getInstalledServicesMap().keys(), (QList<PackageIndex>{Ntp, Linuxptp}));
        QCOMPARE(controller.getInstalledServiceWidgets(),
                 (QList<QWidget*>{stubs[0]->getWidget(), stubs[1]->getWidget()}));
    }

    void packageQueries_data()
    {
        QTest::addColumn<bool>("newer");
        QTest::addColumn<QString>("service");
        QTest::addColumn<QStringList>("conflicts");
        QTest::addColumn<QString>("package");
        // Expected: the flag decides whether chrony conflicts with ntp. timemaster and
        // systemd-timesyncd have no conflicts and map to linuxptp and systemd. Lookup is
        // case-sensitive, and unknown names give an empty package.
        QTest::newRow("chrony offered without new wording")
            << false << "ntp" << QStringList{"openntpd"} << "ntp";
        QTest::newRow("ntp conflicts")
            << true << "ntp" << QStringList{"chrony", "openntpd"} << "ntp";
        QTest::newRow("openntpd conflict order")
            << true << "openntpd" << QStringList{"chrony", "ntp"} << "openntpd";
        QTest::newRow("chrony conflicts")
            << true << "chrony" << QStringList{"ntp", "openntpd"} << "chrony";
        QTest::newRow("timemaster given conflicts")
            << true << "timemaster" << QStringList{} << "linuxptp";
        QTest::newRow("timesyncd given conflicts")
            << true << "systemd-timesyncd" << QStringList{} << "systemd";
        QTest::newRow("case ignored") << true << "Chrony" << QStringList{} << "";
        QTest::newRow("unknown service given a package") << true << "xntpd" << QStringList{} << "";
    }

    void packageQueries()
    {
        QFETCH(bool, newer);
        QFETCH(QString, service);
        QFETCH(QStringList, conflicts);
        QFETCH(QString, package);
        FakeSystem sys;
        LogicController controller(false);
        A::setNewTimedatectl(controller, newer);
        QCOMPARE(controller.getConflictedServices(service), conflicts);
        QCOMPARE(controller.getPackageNameByServiceName(service), package);
    }

    void notInstalledServices()
    {
        FakeSystem sys;
        LogicController controller(false);
        // With openntpd installed the rest are offered, and chrony only once the flag is set.
        addStubs(controller, {Openntpd});
        QCOMPARE(controller.getNotInstalledServicesNames(),
                 (QStringList{"ntp", "timemaster", "systemd-timesyncd"}));
        A::setNewTimedatectl(controller, true);
        QCOMPARE(controller.getNotInstalledServicesNames(),
                 (QStringList{"ntp", "timemaster", "chrony", "systemd-timesyncd"}));
    }

    void removability_data()
    {
        QTest::addColumn<PackageIndex>("selected");
        QTest::addColumn<bool>("removable");
        // Every selection but systemd is removable, no selection included.
        QTest::newRow("ntp") << Ntp << true;
        QTest::newRow("linuxptp") << Linuxptp << true;
        QTest::newRow("openntpd") << Openntpd << true;
        QTest::newRow("chrony") << Chrony << true;
        QTest::newRow("systemd offered for removal") << Systemd << false;
        QTest::newRow("nothing selected") << NoPackage << true;
    }

    void removability()
    {
        QFETCH(PackageIndex, selected);
        QFETCH(bool, removable);
        FakeSystem sys;
        LogicController controller(false);
        A::setSelectedService(controller, selected);
        QCOMPARE(controller.isServiceRemovable(), removable);
    }

    void packageManagerIsStarted()
    {
        FakeSystem sys;
        LogicController controller(false);
        // Waits until synaptic/args exists in the fake system's file tree.
        QVERIFY(controller.tryToInstallService(QStringLiteral("timemaster")));
        QTRY_VERIFY(QFile::exists(sys.filePath(QStringLiteral("synaptic/args"))));
        A::setSelectedService(controller, Chrony);
        QVERIFY(controller.tryToUninstallCurrentService());
        // With the tool set to exit 1 and nothing selected, uninstalling returns false.
        sys.setToolExitCode(QStringLiteral("synaptic-pkexec"), 1);
        A::setSelectedService(controller, NoPackage);
        QVERIFY(!controller.tryToUninstallCurrentService());
    }

    void placeholderWhenNothingRuns()
    {
        FakeSystem sys;
        auto controller = std::make_unique<LogicController>(false);
        QWidget* first = controller->getActiveServiceWidget();
        QVERIFY(qobject_cast<BlankWidget*>(first));
        // The same placeholder comes back while nothing is active.
        QCOMPARE(controller->getActiveServiceWidget(), first);

        StubEditor* stub = addStubs(*controller, {Chrony}).first();
        A::setActiveService(*controller, Chrony);
        QCOMPARE(controller->getActiveServiceWidget(), stub);

        // A host that deleted the placeholder gets a new one; nothing is deleted twice.
        delete first;
        A::setActiveService(*controller, NoPackage);
        QVERIFY(qobject_cast<BlankWidget*>(controller->getActiveServiceWidget()));
        controller.reset();
    }

    void editorsDeletedByHostAreNotDeletedAgain()
    {
        FakeSystem sys;
        installService(sys, Ntp, FakeSystem::Active);
        QVERIFY(sys.startSystemd());
        auto controller = std::make_unique<LogicController>(false);
        auto container = std::make_unique<QWidget>();
        const QList<QWidget*> widgets = controller->getInstalledServiceWidgets();
        QCOMPARE(widgets.size(), 1);
        // Reparenting hands the editor to the container, whose destruction deletes it.
        widgets.first()->setParent(container.get());
        container.reset();
        // The controller drops the deleted editor at once, and nothing is active afterwards.
        QVERIFY(controller->getInstalledServicesMap().isEmpty());
        QCOMPARE(controller->getActiveServiceName(), QString());
        controller->reloadSystemState();
        // A reload builds a fresh editor for ntp.
        QCOMPARE(controller->getInstalledServicesMap().size(), 1);
        controller.reset();
    }
};

QTEST_MAIN(TestLogicController)
#include "tst_logiccontroller.moc"
