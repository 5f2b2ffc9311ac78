/*
 * Implements a D-Bus object that records each helper method call as a "Method arg ..." line and
 * then answers it. It answers with the configured error if one is set, or, for InstallConfig while
 * holding, keeps a prepared reply to send later. The object uses a named session-bus connection of
 * its own and moves itself to its own thread in start, so its slots run off the test's thread. The
 * mutex guards every piece of state shared between that thread and the test's calls.
 */
#include "helperdouble.h"

#include "helperinterface.h"

#include <QMutexLocker>

using namespace VornAdmin;

namespace {
const QString connectionName = QStringLiteral("helper-double");
} // namespace

HelperDouble::HelperDouble()
    : bus(QDBusConnection::connectToBus(QDBusConnection::SessionBus, connectionName))
{
}

HelperDouble::~HelperDouble()
{
    // The name and object are unregistered before the thread stops, so no new call is dispatched
    // to a thread that has ended.
    bus.unregisterService(QLatin1String(Helper::ServiceName));
    bus.unregisterObject(QLatin1String(Helper::ObjectPath));
    thread.quit();
    thread.wait();
    QDBusConnection::disconnectFromBus(connectionName);
}

bool HelperDouble::start()
{
    // The thread is started and the object moved into it before registering, so calls arriving on
    // the bus are handled in that thread.
    thread.start();
    moveToThread(&thread);
    return bus.registerObject(QLatin1String(Helper::ObjectPath), this,
                              QDBusConnection::ExportAllSlots) &&
           bus.registerService(QLatin1String(Helper::ServiceName));
}

void HelperDouble::refuseWith(const QString& name, const QString& message)
{
    QMutexLocker lock(&mutex);
    errorName = name;
    errorMessage = message;
}

void HelperDouble::holdInstallAnswers()
{
    QMutexLocker lock(&mutex);
    holding = true;
}

int HelperDouble::heldAnswers() const
{
    QMutexLocker lock(&mutex);
    return held.size();
}

void HelperDouble::releaseHeld()
{
    QMutexLocker lock(&mutex);
    holding = false;
    // Replies are sent in the order they were held, so the oldest goes first.
    for (const QDBusMessage& reply : qAsConst(held))
        bus.send(reply);
    held.clear();
}

void HelperDouble::reset()
{
    // releaseHeld takes the mutex itself, so it must run before this method locks it.
    releaseHeld();
    QMutexLocker lock(&mutex);
    received.clear();
    installed.clear();
    installDigests.clear();
    errorName.clear();
    errorMessage.clear();
}

QStringList HelperDouble::calls() const
{
    QMutexLocker lock(&mutex);
    return received;
}

QStringList HelperDouble::contents() const
{
    QMutexLocker lock(&mutex);
    return installed;
}

QStringList HelperDouble::digests() const
{
    QMutexLocker lock(&mutex);
    return installDigests;
}

void HelperDouble::StartUnit(const QString& unit)
{
    record({Helper::StartUnit, unit});
}

void HelperDouble::StopUnit(const QString& unit)
{
    record({Helper::StopUnit, unit});
}

void HelperDouble::RestartUnit(const QString& unit)
{
    record({Helper::RestartUnit, unit});
}

void HelperDouble::EnableUnit(const QString& unit)
{
    record({Helper::EnableUnit, unit});
}

void HelperDouble::DisableUnit(const QString& unit)
{
    record({Helper::DisableUnit, unit});
}

void HelperDouble::InstallConfig(const QString& unit, const QString& target, const QString& content,
                                 const QString& digest)
{
    {
        QMutexLocker lock(&mutex);
        installed << content;
        installDigests << digest;
    }
    record({Helper::InstallConfig, unit, target}, true);
}

void HelperDouble::SyncClock(const QString& server)
{
    record({Helper::SyncClock, server});
}

void HelperDouble::record(const QStringList& call, bool install)
{
    QMutexLocker lock(&mutex);
    received << call.join(QLatin1Char(' '));
    // setDelayedReply stops the slot's return from answering the call. The reply, or error reply,
    // is built now from the current error setting and sent later by releaseHeld.
    if (install && holding) {
        setDelayedReply(true);
        held << (errorName.isEmpty() ? message().createReply()
                                     : message().createErrorReply(errorName, errorMessage));
        return;
    }
    // Without a set error, returning from the slot sends the normal empty reply.
    if (!errorName.isEmpty())
        sendErrorReply(errorName, errorMessage);
}
