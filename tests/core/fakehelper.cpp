/*
 * Registers this object's slots and the helper's service name on the session bus for the object's
 * lifetime, and unregisters both on destruction. Each slot formats its call as one line in calls,
 * InstallConfig also keeps its content, and record answers with failWith as an error whenever that
 * is set.
 */
#include "fakehelper.h"

#include <helperinterface.h>

#include <QDBusConnection>

using namespace VornAdmin::Helper;

FakeHelper::FakeHelper()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    // registered() is true only if both the object and the name were taken; when the object path
    // fails, && skips the service registration.
    isRegistered =
        bus.registerObject(QLatin1String(ObjectPath), this, QDBusConnection::ExportAllSlots) &&
        bus.registerService(QLatin1String(ServiceName));
}

FakeHelper::~FakeHelper()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    bus.unregisterService(QLatin1String(ServiceName));
    bus.unregisterObject(QLatin1String(ObjectPath));
}

void FakeHelper::record(const QString& call)
{
    calls.append(call);
    if (!failWith.isEmpty())
        sendErrorReply(QLatin1String(ErrorFailed), failWith);
}

void FakeHelper::StartUnit(const QString& unit)
{
    record(QStringLiteral("StartUnit ") + unit);
}

void FakeHelper::StopUnit(const QString& unit)
{
    record(QStringLiteral("StopUnit ") + unit);
}

void FakeHelper::RestartUnit(const QString& unit)
{
    record(QStringLiteral("RestartUnit ") + unit);
}

void FakeHelper::EnableUnit(const QString& unit)
{
    record(QStringLiteral("EnableUnit ") + unit);
}

void FakeHelper::DisableUnit(const QString& unit)
{
    record(QStringLiteral("DisableUnit ") + unit);
}

void FakeHelper::InstallConfig(const QString& unit, const QString& target, const QString& content)
{
    contents.append(content);
    record(QStringLiteral("InstallConfig %1 %2").arg(unit, target));
}

void FakeHelper::SyncClock(const QString& server)
{
    record(QStringLiteral("SyncClock ") + server);
}
