#pragma once

#include "confmaps.h"
#include "servicetypes.h"
#include "systemprobe.h"
#include "vornadmintime_export.h"

#include <dbusservice.h>

#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>

class AbstractDataClass;
class AbstractServiceClass;
class BlankWidget;
class QThread;
class QWidget;

// The service logic behind the program's main window and behind a host that
// embeds the running service's editor: catalogue, state probes, reading and
// writing of configuration files, unit control, one-shot sync and packages.
class VORNADMINTIME_EXPORT LogicController : public QObject
{
    Q_OBJECT

public:
    // When the constructor learns the state of the system: before it returns
    // (what an embedding host relies on), or later, when the host asks for
    // it with reloadSystemStateAsync().
    enum StartupRefresh { RefreshBeforeReturning, RefreshLater };

    // What probeServiceAsync() finds out.
    enum ProbeAspect { ProbeState = 0x1, ProbeEnabling = 0x2, ProbeStartResult = 0x4 };

    explicit LogicController(bool networkAllowed, QObject* parent = nullptr);
    LogicController(bool networkAllowed, QObject* parent, StartupRefresh startup);
    ~LogicController() override;

    // Catalogue. The caller owns what these return; null outside Ntp..Systemd.
    static AbstractServiceClass* createWidgetByPackageIndex(PackageIndex index);
    static AbstractDataClass* createDataClassByPackageIndex(PackageIndex index);

    // Lifecycle and discovery.
    void loadSettings();
    // Whether a save changes only what the edit changed in the file, or
    // writes the editor's own layout; kept in the program's settings.
    bool keepsLayout() const;
    void setKeepLayout(bool keep);
    void setMainWindowId(unsigned long long id);
    QMap<PackageIndex, AbstractServiceClass*> getInstalledServicesMap() const;
    QList<QWidget*> getInstalledServiceWidgets() const;
    QString getActiveServiceName() const;
    void setCurrentSelectedService(int row);
    bool isMainSettingsAvailable() const;
    void openMainSettingsDialog() const;
    void getSysAlive();
    QString getStartResult() const;

    // State probes.
    ServiceState getServiceStateFromSystem(PackageIndex index);
    ServiceEnable getServiceEnablingFromSystem(PackageIndex index) const;
    ServiceState getCurrentServiceState();
    ServiceEnable getCurrentServiceEnabling() const;
    void reloadSystemState();

    // The same without waiting, for a host whose thread must stay free: the
    // probes run on threads of their own, and the results are taken over in
    // one step on the controller's thread. reloadSystemStateAsync() ends with
    // systemStateReloaded(); a later refresh supersedes one still running,
    // which then ends without effect or signal. probeServiceAsync() asks the
    // ProbeAspect flags in aspects about one service, by name, and answers
    // with serviceProbed() carrying the number it returns.
    void reloadSystemStateAsync();
    int probeServiceAsync(const QString& service, int aspects);

    // Configuration reading. readable, when given, is false for a file that
    // exists but could not be read (a missing file counts as readable).
    static PlainConfMap readPlainConfFile(const QString& path, bool* readable = nullptr,
                                          const QStringList& orderBound = {});
    static SectionedConfMap readSectionedConfFile(const QString& path, bool* readable = nullptr);

    // Saving for a host that shows only the active service.
    QString saveCurrentConfig() const;
    QString getCurrentConfTarget() const;
    void moveAndRestartActive(const QString& source, const QString& target);

    // Unit control and one-shot sync. A unit command returns at once and ends
    // with unitCommandFinished().
    void startServiceByDbus(const QString& service);
    void stopServiceByDbus(const QString& service);
    void restartServiceByDbus(const QString& service);
    void enableServiceByDbus(const QString& service);
    void disableServiceByDbus(const QString& service);
    void syncNow(const QString& server);
    void saveAddrAndSyncNow(const QString& server);
    QStringList getListServersToSync() const;

    // Packages.
    QStringList getNotInstalledServicesNames() const;
    QStringList getConflictedServices(const QString& serviceName) const;
    QString getPackageNameByServiceName(const QString& serviceName) const;
    bool tryToInstallService(const QString& serviceName) const;
    bool tryToUninstallCurrentService() const;
    bool isServiceRemovable() const;

    // The widget an embedding host shows: the active service's editor, or a
    // placeholder when no service runs. The placeholder is created once and
    // returned again on later calls; the controller deletes it when it is
    // destroyed unless the host deleted it first (the host may also delete it
    // itself, e.g. together with the container it was put in).
    QWidget* getActiveServiceWidget();

    // Edits not yet written: a change that no successful save has covered.
    bool hasUnsavedChanges() const;
    // A save was asked of the helper and its answer has not come yet.
    bool isSavePending() const;

signals:
    // A save reached the file (one signal per answer of the helper).
    void confWrited();
    // A save failed; reason is the helper's or the program's own text.
    // changedElsewhere: the file was changed by someone else since it was
    // read, and nothing was written.
    void confWriteError(const QString& reason, bool changedElsewhere);
    void oneServiceChanged();
    void syncError(QString text);
    void syncOK();
    void loginctlUnavailable();
    // error is empty when the command succeeded, else the helper's reason.
    void unitCommandFinished(QString service, QString error);
    void systemStateReloaded();
    // Aspects that were not asked for are NotInstalled, Disabled and empty.
    void serviceProbed(int request, QString service, ServiceState state, ServiceEnable enabling,
                       QString startResult);

public slots:
    void applyConfig();

private slots:
    void serviceChanged(PackageIndex index);
    void confWriteFinished(const QString& target, VornAdmin::DbusService::WriteOutcome outcome,
                           const QString& message);

private:
    friend class LogicControllerTestAccess;

    // 1 when the first installed version of libsystemd0 is newer than 240.
    static int timedatectlFlag(const QStringList& libsystemdVersions);
    static int readTimedatectlFlag();
    // Deletes the editors once each, also when a host deleted some already.
    void deleteEditors();
    void trackDeletion(QObject* object);

    // The start report in a unit's status report: empty unless the unit is
    // reported inactive, else the report without its lines about that.
    static QString startResultFromReport(bool active, const QString& report);
    SystemProbe systemProbe() const;
    // Runs work on a thread of its own, then done with its findings on this
    // object's thread (never after the controller is gone).
    void inBackground(std::function<SystemProbe::Findings()> work,
                      std::function<void(const SystemProbe::Findings&)> done);
    void applySystemState(const SystemProbe::Findings& found);
    bool checkNtpqLeap() const;
    bool checkChronyTracking() const;
    bool checkTimedatectlSync(bool newTimedatectl) const;
    bool checkNtpctlSync() const;

    void fillServicesList();
    void getAllServiceStates(const SystemProbe::Findings& found);
    void readConfAndFillWidgets();
    void parseConfAndFillWidget(PackageIndex index) const;
    // What each daemon takes from elsewhere than its edited file, shown by its
    // editor; timesyncd's link servers are asked of timedatectl on a thread.
    void showOtherSources(PackageIndex index) const;
    void queryTimesyncLinks();

    // Writes the file of index and asks the helper to install it; on failure
    // answers why and asks nothing.
    QString writeConf(PackageIndex index);
    QString createConf(PackageIndex index) const;
    QStringList fileLines(PackageIndex index) const;
    void requestInstall(PackageIndex index, const QString& source);
    QWidget* pageOf(PackageIndex index) const;

    QString lastSyncServer;
    QMap<PackageIndex, AbstractServiceClass*> serviceWidgets;
    QMap<PackageIndex, AbstractDataClass*> dataClasses;
    QMap<PackageIndex, bool> changedServices;
    QList<PackageIndex> installedServices;
    PackageIndex activeService = NoPackage;
    PackageIndex currentSelectedService = NoPackage;
    PlainConfMap plainConf;
    SectionedConfMap sectionedConf;
    BlankWidget* blankWidget = nullptr;
    int newTimedatectl = 0;
    // Whether newTimedatectl has been read; a controller that refreshes later
    // reads it with its first refresh, off the calling thread.
    bool libsystemdRead = false;
    VornAdmin::DbusService dbusService;
    bool systemdAlive = true;
    bool networkAllowed = true;
    // Services whose configuration file exists but could not be read, with
    // the reason: never written back, and shown as unreadable instead of
    // their editor.
    QMap<PackageIndex, QString> unreadableConfs;
    QMap<PackageIndex, QPointer<QWidget>> unreadablePages;
    // What the helper is told was read of each file: what the last reading
    // found, or what the last successful save put there.
    QMap<PackageIndex, QString> readDigests;
    // What each file held when read or last saved, and the lines its editor
    // gave for it then: what a save carries the edit over onto.
    struct ReadLayout
    {
        QString text;
        QStringList lines;
    };
    QMap<PackageIndex, ReadLayout> readLayouts;
    bool keepLayout = true;
    // Counts every change of a service, so that the answer to a save clears
    // only the changes made before that save.
    QMap<PackageIndex, quint64> changeGenerations;
    struct PendingSave
    {
        PackageIndex index;
        quint64 generation;
        QString digest; // of what was sent
        int readEpoch;
        ReadLayout sent;
    };
    // Saves sent to the helper, by target path; one per file at a time.
    QMap<QString, PendingSave> pendingSaves;
    // Services asked to be saved again while their save was pending.
    QSet<PackageIndex> saveAgain;
    // Counts the readings of every file; an answer to a save sent before the
    // last reading says nothing about what that reading found.
    int readEpoch = 0;
    // Where temporary configuration files are written; empty: the user's
    // private directory.
    QString tempConfDir;
    // Probes running in the background, cut short when the controller goes.
    QList<QThread*> probeThreads;
    std::atomic<bool> abandonProbes{false};
    // Counts refreshes, so that only the newest one is taken over.
    int reloadGeneration = 0;
    int probeRequests = 0;
    // The last "timedatectl show-timesync" report and the run asking anew.
    QString timesyncReport;
    QPointer<QThread> timesyncQuery;
};
