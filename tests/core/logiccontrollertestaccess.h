/*
 * Gives the tests static access to LogicController's private checks and fields, and supplies
 * StubEditor, an editor whose answers the test sets. setEditor puts a stub in place as a refresh
 * would: it wires the change signal to the controller and adds the index to the sorted installed
 * list. Tests can then drive the controller without real editors or configuration files.
 */
#pragma once

#include "abstractserviceclass.h"
#include "logiccontroller.h"
#include "servicecatalogue.h"

#include <algorithm>

// Reaches the controller's private state for the tests.
class LogicControllerTestAccess
{
public:
    static int timedatectlFlag(const QStringList& versions)
    {
        return LogicController::timedatectlFlag(versions);
    }
    static bool checkNtpqLeap(const LogicController& c) { return c.checkNtpqLeap(); }
    static bool checkChronyTracking(const LogicController& c) { return c.checkChronyTracking(); }
    static bool checkTimedatectlSync(const LogicController& c, bool newer)
    {
        return c.checkTimedatectlSync(newer);
    }
    static bool checkNtpctlSync(const LogicController& c) { return c.checkNtpctlSync(); }

    static PackageIndex activeService(const LogicController& c) { return c.activeService; }
    static PackageIndex selectedService(const LogicController& c)
    {
        return c.currentSelectedService;
    }
    static void setSelectedService(LogicController& c, PackageIndex i)
    {
        c.currentSelectedService = i;
    }
    static void setActiveService(LogicController& c, PackageIndex i) { c.activeService = i; }
    static QList<PackageIndex> installedServices(const LogicController& c)
    {
        return c.installedServices;
    }
    // The flag is stored as 1 or 0; true gives 1, the value a libsystemd version of 241 or above
    // produces in the tests.
    static void setNewTimedatectl(LogicController& c, bool on) { c.newTimedatectl = on ? 1 : 0; }
    static bool systemdAlive(const LogicController& c) { return c.systemdAlive; }
    static QString lastSyncServer(const LogicController& c) { return c.lastSyncServer; }
    static void setLastSyncServer(LogicController& c, const QString& s) { c.lastSyncServer = s; }
    static QMap<PackageIndex, QString> unreadableConfs(const LogicController& c)
    {
        return c.unreadableConfs;
    }
    static void markUnreadable(LogicController& c, PackageIndex i)
    {
        // The reason is a fixed marker; the tests only check that the index has an entry and that
        // the text reaches the user.
        c.unreadableConfs.insert(i, QStringLiteral("unreadable"));
    }
    static QMap<PackageIndex, bool> changedServices(const LogicController& c)
    {
        return c.changedServices;
    }
    static void setTempConfDir(LogicController& c, const QString& dir) { c.tempConfDir = dir; }
    static VornAdmin::DbusService& dbusService(LogicController& c) { return c.dbusService; }
    static QString createConf(const LogicController& c, PackageIndex i) { return c.createConf(i); }
    static void readConfAndFillWidgets(LogicController& c) { c.readConfAndFillWidgets(); }

    // Puts editor in place of index's editor, as a refresh would.
    static void setEditor(LogicController& c, PackageIndex index, AbstractServiceClass* editor)
    {
        // Any editor already at index is deleted first. value() yields null for a missing index,
        // and deleting null does nothing.
        delete c.serviceWidgets.value(index);
        c.serviceWidgets.insert(index, editor);
        // A null editor leaves index mapped to null and skips the wiring and the installed list.
        if (!editor)
            return;
        QObject::connect(editor, &AbstractServiceClass::iAmChanged, &c,
                         &LogicController::serviceChanged);
        c.trackDeletion(editor);
        // The index is added once and the list is sorted again. For example, adding Linuxptp to
        // {Ntp, Chrony} gives {Ntp, Linuxptp, Chrony}, which keeps rows in catalogue order.
        if (!c.installedServices.contains(index)) {
            c.installedServices.append(index);
            std::sort(c.installedServices.begin(), c.installedServices.end());
        }
    }
    static AbstractServiceClass* editor(const LogicController& c, PackageIndex index)
    {
        return c.serviceWidgets.value(index);
    }
};

// An editor that returns what the test gives it.
class StubEditor : public AbstractServiceClass
{
public:
    // Takes its names and path from the catalogue entry for index, so index must have one. The
    // stub is its own widget and starts Running.
    explicit StubEditor(PackageIndex index)
    {
        const ServiceCatalogue::Entry* e = ServiceCatalogue::entry(index);
        packageName = e->packageName;
        serviceName = e->serviceName;
        confPath = e->confPath;
        packageIndex = index;
        widget = this;
        setServiceState(Running);
    }

    QStringList getServerNames() override { return names; }
    // Keeps the last map given and counts the calls, so tests can see which fill path the
    // controller took.
    void fillFromConf(const PlainConfMap& conf) override
    {
        filledWith = conf;
        ++fills;
    }
    void fillFromSectionedConf(const SectionedConfMap&) override { ++sectionedFills; }
    QStringList getConfLines() override { return lines; }
    void openMainSettings() override { ++mainSettingsOpened; }
    // Emits the signal that setEditor connected to the controller, marking this index as edited.
    void change() { emit iAmChanged(packageIndex); }

    QStringList names;
    QStringList lines;
    PlainConfMap filledWith;
    int fills = 0;
    int sectionedFills = 0;
    int mainSettingsOpened = 0;

protected:
    // Left empty, so the server list comes only from names.
    void fillServerList() override {}
};
