/*
 * Forwards start, stop, restart, enable and disable requests for a service to dbusService, and
 * keeps two settings in QSettings: the last sync server and whether the layout is kept.
 * loadSettings fills both fields. setKeepLayout and saveAddrAndSyncNow write their value through
 * at once. A sync only goes out through syncNow, which does nothing while networkAllowed is false.
 * getListServersToSync builds the choice of servers from the selected service's editor, with the
 * saved server first.
 */
#include "logiccontroller.h"

#include "abstractserviceclass.h"

#include <QSettings>

namespace {
const QString lastSyncServerKey = QStringLiteral("lastSyncServer");
const QString keepLayoutKey = QStringLiteral("keepLayout");
} // namespace

void LogicController::startServiceByDbus(const QString& service)
{
    dbusService.startService(service);
}

void LogicController::stopServiceByDbus(const QString& service)
{
    dbusService.stopService(service);
}

void LogicController::restartServiceByDbus(const QString& service)
{
    dbusService.restartService(service);
}

void LogicController::enableServiceByDbus(const QString& service)
{
    dbusService.enableService(service);
}

void LogicController::disableServiceByDbus(const QString& service)
{
    dbusService.disableService(service);
}

void LogicController::loadSettings()
{
    QSettings settings;
    lastSyncServer = settings.value(lastSyncServerKey).toString();
    // The layout is kept by default when the key was never stored.
    keepLayout = settings.value(keepLayoutKey, true).toBool();
}

bool LogicController::keepsLayout() const
{
    return keepLayout;
}

void LogicController::setKeepLayout(bool keep)
{
    keepLayout = keep;
    QSettings settings;
    settings.setValue(keepLayoutKey, keep);
}

void LogicController::syncNow(const QString& server)
{
    // Without leave to use the network, a sync request is silently dropped.
    if (networkAllowed)
        dbusService.NTPSync(server);
}

void LogicController::saveAddrAndSyncNow(const QString& server)
{
    lastSyncServer = server;
    QSettings settings;
    settings.setValue(lastSyncServerKey, lastSyncServer);
    syncNow(lastSyncServer);
}

QStringList LogicController::getListServersToSync() const
{
    AbstractServiceClass* editor = serviceWidgets.value(currentSelectedService);
    QStringList servers = editor ? editor->getServerNames() : QStringList();
    // An empty editor list always gets the saved server, even an empty one, so the result is never
    // empty: with no editor and no saved server it holds one empty entry.
    if (servers.isEmpty() || !lastSyncServer.isEmpty())
        servers.prepend(lastSyncServer);
    return servers;
}
