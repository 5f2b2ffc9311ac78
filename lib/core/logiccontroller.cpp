/*
 * Ties each service's editor and data class to the D-Bus helper, and answers a host's questions
 * about installed, selected and active services. The constructor may read the libsystemd version,
 * loads settings, then either reloads the system state or only fills the service list. A host may
 * delete editors or the placeholder, so trackDeletion nulls their entries and deleteEditors
 * deletes each at most once. The destructor joins background threads before deleting what it owns.
 */
#include "logiccontroller.h"

#include "abstractserviceclass.h"
#include "blankwidget.h"
#include "chronydataclass.h"
#include "chronywidget.h"
#include "linuxptpdataclass.h"
#include "linuxptpwidget.h"
#include "ntpdataclass.h"
#include "ntpwidget.h"
#include "openntpddataclass.h"
#include "openntpdwidget.h"
#include "serveroptionkeywords.h"
#include "servicecatalogue.h"
#include "systemddataclass.h"
#include "systemdwidget.h"

#include <packagemanager.h>
#include <systemdservice.h>

#include <QThread>

namespace {
const QLatin1String inactiveWord("inactive");
} // namespace

LogicController::LogicController(bool networkAllowed, QObject* parent)
    : LogicController(networkAllowed, parent, RefreshBeforeReturning)
{
}

LogicController::LogicController(bool networkAllowed, QObject* parent, StartupRefresh startup)
    : QObject(parent), networkAllowed(networkAllowed)
{
    // Only the blocking startup reads the flag here; otherwise newTimedatectl stays 0 and
    // libsystemdRead stays false until a later refresh.
    if (startup == RefreshBeforeReturning) {
        newTimedatectl = readTimedatectlFlag();
        libsystemdRead = true;
    }
    loadSettings();
    if (startup == RefreshBeforeReturning)
        reloadSystemState();
    else
        fillServicesList();
    // syncOK, syncError and unitCommandFinished are relayed signal to signal; confWriteFinished
    // goes to the slot that settles a pending save.
    connect(&dbusService, &VornAdmin::DbusService::syncOK, this, &LogicController::syncOK);
    connect(&dbusService, &VornAdmin::DbusService::syncError, this, &LogicController::syncError);
    connect(&dbusService, &VornAdmin::DbusService::confWriteFinished, this,
            &LogicController::confWriteFinished);
    connect(&dbusService, &VornAdmin::DbusService::unitCommandFinished, this,
            &LogicController::unitCommandFinished);
}

LogicController::~LogicController()
{
    // Set before joining so that running probes can stop early; each thread is waited on before it
    // is deleted, so none runs past this destructor.
    abandonProbes = true;
    for (QThread* thread : qAsConst(probeThreads)) {
        thread->wait();
        delete thread;
    }
    if (timesyncQuery) {
        timesyncQuery->wait();
        delete timesyncQuery;
    }
    qDeleteAll(dataClasses);
    dataClasses.clear();
    deleteEditors();
    delete blankWidget;
}

// Reads the first three characters of the first version as a decimal number: "245.4-1" gives 245,
// so 1; "240-2" gives 240, so 0; "24.1" gives "24.", which is not a number, so 0.
int LogicController::timedatectlFlag(const QStringList& libsystemdVersions)
{
    if (libsystemdVersions.isEmpty())
        return 0;
    bool isNumber = false;
    const int major = libsystemdVersions.first().left(3).toInt(&isNumber, 10);
    return isNumber && major > 240 ? 1 : 0;
}

int LogicController::readTimedatectlFlag()
{
    return timedatectlFlag(VornAdmin::PackageManager::getInstalledPackagesVersions(
        ServiceCatalogue::libsystemdPackage));
}

// Entries are copied out and nulled before deleting, so the destroyed handler set by trackDeletion
// finds nothing to clear. Entries a host already deleted are null, and deleting null does nothing.
void LogicController::deleteEditors()
{
    const QList<AbstractServiceClass*> editors = serviceWidgets.values();
    for (auto it = serviceWidgets.begin(); it != serviceWidgets.end(); ++it)
        it.value() = nullptr;
    qDeleteAll(editors);
    // QPointer: a host may have deleted a page it was given.
    for (const QPointer<QWidget>& page : qAsConst(unreadablePages))
        delete page.data();
    unreadablePages.clear();
}

void LogicController::trackDeletion(QObject* object)
{
    // A host may delete what it was given (e.g. with the container showing it);
    // forget it then, so that it is never deleted twice.
    connect(object, &QObject::destroyed, this, [this](QObject* gone) {
        for (auto it = serviceWidgets.begin(); it != serviceWidgets.end(); ++it) {
            if (it.value() == gone)
                it.value() = nullptr;
        }
        if (blankWidget == gone)
            blankWidget = nullptr;
    });
}

AbstractServiceClass* LogicController::createWidgetByPackageIndex(PackageIndex index)
{
    switch (index) {
    case Ntp:
        return new NtpWidget(nullptr);
    case Linuxptp:
        return new LinuxptpWidget(nullptr);
    case Openntpd:
        return new OpenntpdWidget(nullptr);
    case Chrony:
        return new ChronyWidget(nullptr);
    case Systemd:
        return new SystemdWidget(nullptr);
    case NoPackage:
        return nullptr;
    }
    return nullptr;
}

AbstractDataClass* LogicController::createDataClassByPackageIndex(PackageIndex index)
{
    switch (index) {
    case Ntp:
        return new NtpDataClass;
    case Linuxptp:
        return new LinuxptpDataClass;
    case Openntpd:
        return new OpenntpdDataClass;
    case Chrony:
        return new ChronyDataClass;
    case Systemd:
        return new SystemdDataClass;
    case NoPackage:
        return nullptr;
    }
    return nullptr;
}

void LogicController::setMainWindowId(unsigned long long id)
{
    dbusService.setMainWindowId(id);
}

QMap<PackageIndex, AbstractServiceClass*> LogicController::getInstalledServicesMap() const
{
    QMap<PackageIndex, AbstractServiceClass*> installed;
    for (auto it = serviceWidgets.cbegin(); it != serviceWidgets.cend(); ++it) {
        if (it.value() && it.value()->getServiceState() != NotInstalled)
            installed.insert(it.key(), it.value());
    }
    return installed;
}

// One widget per installed service, in PackageIndex order; pageOf puts an unreadable file's page
// in place of its editor.
QList<QWidget*> LogicController::getInstalledServiceWidgets() const
{
    QList<QWidget*> widgets;
    const QMap<PackageIndex, AbstractServiceClass*> installed = getInstalledServicesMap();
    for (auto it = installed.cbegin(); it != installed.cend(); ++it)
        widgets.append(pageOf(it.key()));
    return widgets;
}

QString LogicController::getActiveServiceName() const
{
    const AbstractServiceClass* editor = serviceWidgets.value(activeService);
    return editor ? QString(editor->getServiceName()) : QString();
}

void LogicController::setCurrentSelectedService(int row)
{
    if (row < 0 || row >= installedServices.size())
        return;
    currentSelectedService = installedServices.at(row);
}

// Only ntpd always offers main settings. Chrony and systemd need newTimedatectl set (libsystemd
// newer than 240), and the rest never offer them.
bool LogicController::isMainSettingsAvailable() const
{
    // A file that could not be read offers no edits.
    if (unreadableConfs.contains(currentSelectedService))
        return false;
    switch (currentSelectedService) {
    case Ntp:
        return true;
    case Chrony:
    case Systemd:
        return newTimedatectl != 0;
    case Linuxptp:
    case Openntpd:
    case NoPackage:
        return false;
    }
    return false;
}

void LogicController::openMainSettingsDialog() const
{
    AbstractServiceClass* editor = serviceWidgets.value(currentSelectedService);
    if (isMainSettingsAvailable() && editor)
        editor->openMainSettings();
}

void LogicController::getSysAlive()
{
    if (!systemdAlive)
        emit loginctlUnavailable();
}

// Empty with no data class or with an active unit; otherwise the unit's status report, filtered by
// startResultFromReport and passed false because the unit was just found not active.
QString LogicController::getStartResult() const
{
    const AbstractDataClass* data = dataClasses.value(currentSelectedService);
    if (!data)
        return QString();
    const VornAdmin::SystemdService unit(data->getServiceName());
    if (unit.isActive())
        return QString();
    return startResultFromReport(false, unit.request(ServerOptionKeywords::status));
}

// Example: "Active: inactive (dead)\n  Process: 12 failed\n" gives "Process: 12 failed\n\n". The
// first line is dropped; every other line is trimmed and ended with a newline, including the empty
// piece after the last newline.
QString LogicController::startResultFromReport(bool active, const QString& report)
{
    // Judged by the unit's state, not by the report's wording: a unit that
    // failed, or that systemd restarts in a loop, never says "inactive".
    if (active)
        return QString();
    QString result;
    const QStringList lines = report.split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        if (!line.contains(inactiveWord))
            result += line.trimmed() + QLatin1Char('\n');
    }
    return result;
}

// Made only when the active service has no page. If the host deletes it, trackDeletion nulls
// blankWidget and the next call makes a new one.
QWidget* LogicController::getActiveServiceWidget()
{
    QWidget* page = pageOf(activeService);
    if (page)
        return page;
    if (!blankWidget) {
        blankWidget = new BlankWidget(nullptr);
        trackDeletion(blankWidget);
    }
    return blankWidget;
}
