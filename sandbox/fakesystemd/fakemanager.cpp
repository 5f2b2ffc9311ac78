/*
 * Serves systemd's manager methods over D-Bus against a UnitStore, logging each call there before
 * checking it. known and validMode send the error reply themselves and return false, so callers
 * just return an empty value. Unit objects are registered at their store path the first time a
 * unit is looked up, run or exported. runJob numbers jobs from lastJob and announces their end
 * with JobRemoved from the event loop. Enabling and disabling change only the stored file state,
 * reporting a change just for files whose state moved.
 */
#include "fakemanager.h"

#include "fakeunit.h"
#include "unitstore.h"

#include <QDBusMetaType>
#include <QTimer>

namespace {
const QString noSuchUnit = QStringLiteral("org.freedesktop.systemd1.NoSuchUnit");
const QString invalidArgs = QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs");
const QString wantsDir = QStringLiteral("/etc/systemd/system/multi-user.target.wants/");
const QString unitDir = QStringLiteral("/lib/systemd/system/");
} // namespace

FakeManager::FakeManager(const UnitStore& store, const QDBusConnection& bus, QObject* parent)
    : QObject(parent), store(store), bus(bus)
{
    // Registered here so that the change lists can be marshalled in the replies of EnableUnitFiles
    // and DisableUnitFiles.
    qDBusRegisterMetaType<UnitFileChange>();
    qDBusRegisterMetaType<UnitFileChangeList>();
}

QString FakeManager::version() const
{
    return QStringLiteral("252 (fake)");
}

void FakeManager::exportUnits()
{
    const QStringList units = store.units();
    for (const QString& unit : units)
        unitObject(unit);
}

QDBusObjectPath FakeManager::GetUnit(const QString& name)
{
    store.logCall(QStringLiteral("GetUnit"), name);
    // Once known has sent an error reply, the client gets that error, and this empty path is not
    // what it sees.
    if (!known(name))
        return {};
    return unitObject(name);
}

QDBusObjectPath FakeManager::LoadUnit(const QString& name)
{
    store.logCall(QStringLiteral("LoadUnit"), name);
    if (!known(name))
        return {};
    return unitObject(name);
}

QDBusObjectPath FakeManager::StartUnit(const QString& name, const QString& mode)
{
    return runJob(QStringLiteral("StartUnit"), name, mode, Job::Start);
}

QDBusObjectPath FakeManager::StopUnit(const QString& name, const QString& mode)
{
    return runJob(QStringLiteral("StopUnit"), name, mode, Job::Stop);
}

QDBusObjectPath FakeManager::RestartUnit(const QString& name, const QString& mode)
{
    return runJob(QStringLiteral("RestartUnit"), name, mode, Job::Restart);
}

QDBusObjectPath FakeManager::TryRestartUnit(const QString& name, const QString& mode)
{
    return runJob(QStringLiteral("TryRestartUnit"), name, mode, Job::TryRestart);
}

bool FakeManager::EnableUnitFiles(const QStringList& files, bool runtime, bool,
                                  UnitFileChangeList& changes)
{
    if (!changeFiles(QStringLiteral("EnableUnitFiles"), files))
        return false;
    // runtime only picks the state name written; a file already in that state is left out of
    // changes, so enabling twice reports nothing the second time.
    const QString enabled = runtime ? QStringLiteral("enabled-runtime") : QStringLiteral("enabled");
    for (const QString& file : files) {
        if (store.fileState(file) == enabled)
            continue;
        store.setFileState(file, enabled);
        changes << UnitFileChange{QStringLiteral("symlink"), wantsDir + file, unitDir + file};
    }
    return true;
}

UnitFileChangeList FakeManager::DisableUnitFiles(const QStringList& files, bool)
{
    UnitFileChangeList changes;
    if (!changeFiles(QStringLiteral("DisableUnitFiles"), files))
        return changes;
    for (const QString& file : files) {
        // A file already disabled is left out of changes, so it gives no unlink entry.
        if (store.fileState(file) == QLatin1String("disabled"))
            continue;
        store.setFileState(file, QStringLiteral("disabled"));
        changes << UnitFileChange{QStringLiteral("unlink"), wantsDir + file, QString()};
    }
    return changes;
}

QString FakeManager::GetUnitFileState(const QString& file)
{
    store.logCall(QStringLiteral("GetUnitFileState"), file);
    if (!known(file))
        return {};
    return store.fileState(file);
}

void FakeManager::Reload()
{
    store.logCall(QStringLiteral("Reload"));
}

void FakeManager::Subscribe()
{
    store.logCall(QStringLiteral("Subscribe"));
}

void FakeManager::Unsubscribe()
{
    store.logCall(QStringLiteral("Unsubscribe"));
}

bool FakeManager::known(const QString& unit)
{
    if (store.exists(unit))
        return true;
    // A well-formed name missing from the store gets systemd's NoSuchUnit error; a malformed one
    // is rejected as an invalid argument.
    if (UnitStore::isValidName(unit))
        sendErrorReply(noSuchUnit, QStringLiteral("Unit %1 not loaded.").arg(unit));
    else
        sendErrorReply(invalidArgs, QStringLiteral("Unit name %1 is not valid.").arg(unit));
    return false;
}

bool FakeManager::validMode(const QString& mode)
{
    static const QStringList modes{QStringLiteral("replace"), QStringLiteral("fail"),
                                   QStringLiteral("isolate"), QStringLiteral("ignore-dependencies"),
                                   QStringLiteral("ignore-requirements")};
    if (modes.contains(mode))
        return true;
    sendErrorReply(invalidArgs, QStringLiteral("Job mode %1 invalid.").arg(mode));
    return false;
}

QDBusObjectPath FakeManager::unitObject(const QString& unit)
{
    const QString path = UnitStore::objectPath(unit);
    // Registering only once per path keeps one FakeUnit per unit, parented to this manager,
    // however often the unit is asked for.
    if (!bus.objectRegisteredAt(path))
        bus.registerObject(path, new FakeUnit(store, unit, this),
                           QDBusConnection::ExportAllProperties);
    return QDBusObjectPath(path);
}

QDBusObjectPath FakeManager::runJob(const QString& method, const QString& unit, const QString& mode,
                                    Job job)
{
    store.logCall(method, unit);
    if (!known(unit) || !validMode(mode))
        return {};
    unitObject(unit);
    // Each job takes a new number from lastJob by pre-increment, hung ones included.
    const uint id = ++lastJob;
    const QDBusObjectPath jobPath(QStringLiteral("/org/freedesktop/systemd1/job/%1").arg(id));
    // When takeHang says so, the caller gets a job path, but the unit's state stays as it was and
    // no JobRemoved follows.
    if (store.takeHang(unit))
        return jobPath; // queued, and never heard of again

    const bool wasActive = store.activeState(unit) == QLatin1String("active");
    QString result = QStringLiteral("done");
    if (job == Job::Stop) {
        store.setActiveState(unit, QStringLiteral("inactive"));
    } else if (job != Job::TryRestart || wasActive) {
        const bool fails = store.takeFailure(unit);
        // A daemon that dies right after starting: the job itself was done.
        const bool dies = !fails && store.takeDeath(unit);
        // A failure and a death both leave the unit "failed", but only a failure makes the job
        // result "failed"; takeDeath is asked only when takeFailure said no.
        store.setActiveState(unit,
                             fails || dies ? QStringLiteral("failed") : QStringLiteral("active"));
        if (fails)
            result = QStringLiteral("failed");
    }

    // Like systemd, the job is announced as finished only after the caller
    // has its reply.
    QTimer::singleShot(
        0, this, [this, id, jobPath, unit, result] { emit JobRemoved(id, jobPath, unit, result); });
    return jobPath;
}

// Every file is logged before any is checked. The first unknown one sends its error and stops the
// check, so a request naming one unknown file changes no state.
bool FakeManager::changeFiles(const QString& method, const QStringList& files)
{
    for (const QString& file : files)
        store.logCall(method, file);
    for (const QString& file : files) {
        if (!known(file))
            return false;
    }
    return true;
}
