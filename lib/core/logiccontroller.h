#pragma once

#include "confmaps.h"
#include "servicetypes.h"
#include "vornadmintime_export.h"

#include <dbusservice.h>

#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>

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
    explicit LogicController(bool networkAllowed, QObject* parent = nullptr);
    ~LogicController() override;

    // Catalogue. The caller owns what these return; null outside Ntp..Systemd.
    static AbstractServiceClass* createWidgetByPackageIndex(PackageIndex index);
    static AbstractDataClass* createDataClassByPackageIndex(PackageIndex index);

    // Lifecycle and discovery.
    void loadSettings();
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

    // Configuration reading. readable, when given, is false for a file that
    // exists but could not be read (a missing file counts as readable).
    static PlainConfMap readPlainConfFile(const QString& path, bool* readable = nullptr);
    static SectionedConfMap readSectionedConfFile(const QString& path, bool* readable = nullptr);

    // Saving for a host that shows only the active service.
    QString saveCurrentConfig() const;
    QString getCurrentConfTarget() const;
    void moveAndRestartActive(const QString& source, const QString& target);

    // Unit control and one-shot sync.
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

signals:
    void confWrited();
    void confWriteError();
    void oneServiceChanged();
    void syncError(QString text);
    void syncOK();
    void loginctlUnavailable();

public slots:
    void applyConfig();

private slots:
    void serviceChanged(PackageIndex index);

private:
    friend class LogicControllerTestAccess;

    // 1 when the first installed version of libsystemd0 is newer than 240.
    static int timedatectlFlag(const QStringList& libsystemdVersions);
    // Deletes the editors once each, also when a host deleted some already.
    void deleteEditors();
    void trackDeletion(QObject* object);

    bool isServiceInstalled(PackageIndex index) const;
    bool checkNtpqLeap() const;
    bool checkChronyTracking() const;
    bool checkTimedatectlSync(bool newTimedatectl) const;
    bool checkNtpctlSync() const;

    void fillServicesList();
    void getAllServiceStates();
    void readConfAndFillWidgets();
    void parseConfAndFillWidget(PackageIndex index) const;
    // What each daemon takes from elsewhere than its edited file, shown by its
    // editor; timesyncd's link servers are asked of timedatectl on a thread.
    void showOtherSources(PackageIndex index) const;
    void queryTimesyncLinks();

    bool writeConf(PackageIndex index);
    QString createConf(PackageIndex index) const;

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
    VornAdmin::DbusService dbusService;
    bool systemdAlive = true;
    bool networkAllowed = true;
    // Services whose configuration file exists but could not be read: never
    // written back, so that an unreadable file is not replaced.
    QSet<PackageIndex> unreadableConfs;
    // Where temporary configuration files are written; empty: the user's
    // private directory.
    QString tempConfDir;
    // The last "timedatectl show-timesync" report and the run asking anew.
    QString timesyncReport;
    QPointer<QThread> timesyncQuery;
};
