/*
 * Drives systemd's manager over D-Bus without blocking. Every operation sends a method call
 * through call(), whose watcher hands the reply to a callback and then deletes itself. run() needs
 * two events to answer: the reply that names the queued job's object path, and the JobRemoved
 * signal that reports its end. The signal can come before the reply, so results seen while replies
 * are outstanding are parked in earlyResults until a reply claims them. Otherwise the job waits in
 * waitingJobs until the signal or a jobMs timer settles it. setEnabled chains an enable or disable
 * call with Reload, and activeState chains LoadUnit with a Properties Get.
 */
#include "systemdunitmanager.h"

#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QTimer>

namespace {

const QString Systemd = QStringLiteral("org.freedesktop.systemd1");
const QString ManagerPath = QStringLiteral("/org/freedesktop/systemd1");
const QString ManagerInterface = QStringLiteral("org.freedesktop.systemd1.Manager");

// Maps each Command to its manager method; the empty string is reached only for a value outside
// the enum.
QString methodOf(UnitManager::Command command)
{
    switch (command) {
    case UnitManager::Command::Start:
        return QStringLiteral("StartUnit");
    case UnitManager::Command::Stop:
        return QStringLiteral("StopUnit");
    case UnitManager::Command::Restart:
        return QStringLiteral("RestartUnit");
    case UnitManager::Command::TryRestart:
        return QStringLiteral("TryRestartUnit");
    }
    return QString();
}

// A refused call carries systemd's own error text; any other kind of non-reply gets a fixed
// phrase.
QString callError(const QDBusMessage& reply)
{
    return reply.type() == QDBusMessage::ErrorMessage ? reply.errorMessage()
                                                      : QStringLiteral("unexpected answer");
}

} // namespace

SystemdUnitManager::SystemdUnitManager(const QDBusConnection& bus, const Timeouts& timeouts,
                                       QObject* parent)
    : QObject(parent), bus(bus), timeouts(timeouts)
{
    // The slot is connected before Subscribe is sent, since systemd emits JobRemoved only to
    // subscribed clients; the Subscribe reply is not awaited.
    this->bus.connect(Systemd, ManagerPath, ManagerInterface, QStringLiteral("JobRemoved"), this,
                      SLOT(jobRemoved(uint, QDBusObjectPath, QString, QString)));
    this->bus.asyncCall(QDBusMessage::createMethodCall(Systemd, ManagerPath, ManagerInterface,
                                                       QStringLiteral("Subscribe")));
}

void SystemdUnitManager::callManager(const QString& method, const QVariantList& arguments,
                                     ReplyDone done)
{
    QDBusMessage message =
        QDBusMessage::createMethodCall(Systemd, ManagerPath, ManagerInterface, method);
    message.setArguments(arguments);
    call(message, std::move(done));
}

void SystemdUnitManager::call(const QDBusMessage& message, ReplyDone done)
{
    // The call is bounded by callMs, after which the reply is an error message and done still runs
    // once; the watcher is parented to this manager.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(message, timeouts.callMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [done](QDBusPendingCallWatcher* finished) {
                // deleteLater rather than delete, because the watcher is still emitting finished.
                finished->deleteLater();
                done(finished->reply());
            });
}

void SystemdUnitManager::run(Command command, const QString& unitFile, Done done)
{
    // Counted before the call goes out, so JobRemoved signals that arrive while this reply is in
    // flight are parked in earlyResults rather than dropped.
    ++repliesAwaited;
    callManager(
        methodOf(command), {unitFile, QStringLiteral("replace")},
        [this, unitFile, done](const QDBusMessage& reply) {
            --repliesAwaited;
            // Anything but one object path (signature "o") means no job was queued, and done gets
            // systemd's reason.
            if (reply.type() != QDBusMessage::ReplyMessage ||
                reply.signature() != QLatin1String("o")) {
                // With no other reply outstanding, nothing can claim the parked results any more.
                // With two runs in flight, a refusal drops the count to 1 and the results stay for
                // the other.
                if (repliesAwaited == 0) {
                    earlyResults.clear();
                }
                done(QStringLiteral("systemd refused %1: %2").arg(unitFile, callError(reply)));
                return;
            }
            const QString job = reply.arguments().at(0).value<QDBusObjectPath>().path();
            // JobRemoved may have come before this reply, in which case its result already sits
            // under this job path.
            const auto early = earlyResults.constFind(job);
            if (early != earlyResults.constEnd()) {
                const QString result = early.value();
                earlyResults.erase(early);
                finishJob(unitFile, result, done);
            } else {
                // The key is the path string, the same form jobRemoved looks up with job.path().
                waitingJobs.insert(job, {unitFile, done});
                // systemd may never report the job's end; the caller must not wait for ever.
                QTimer::singleShot(timeouts.jobMs, this, [this, job] { jobOverdue(job); });
            }
            // Cleared only once every outstanding reply has had its chance to claim a parked
            // result.
            if (repliesAwaited == 0) {
                earlyResults.clear();
            }
        });
}

void SystemdUnitManager::jobRemoved(uint, const QDBusObjectPath& job, const QString&,
                                    const QString& result)
{
    // An unknown path is another client's job, or ours whose reply has not yet come; it is worth
    // keeping only while some reply is outstanding.
    const auto waiting = waitingJobs.find(job.path());
    if (waiting == waitingJobs.end()) {
        if (repliesAwaited > 0) {
            earlyResults.insert(job.path(), result);
        }
        return;
    }
    // The pair is copied out before the entry is erased, so the callback outlives its hash slot
    // and cannot be reached through it again.
    const auto [unitFile, done] = waiting.value();
    waitingJobs.erase(waiting);
    finishJob(unitFile, result, done);
}

void SystemdUnitManager::jobOverdue(const QString& job)
{
    // A job already settled by jobRemoved is gone from the hash, and the late timer does nothing.
    const auto waiting = waitingJobs.find(job);
    if (waiting == waitingJobs.end()) {
        return;
    }
    const auto [unitFile, done] = waiting.value();
    waitingJobs.erase(waiting);
    done(QStringLiteral("systemd did not finish the job for %1 in time").arg(unitFile));
}

void SystemdUnitManager::finishJob(const QString& unitFile, const QString& result, const Done& done)
{
    // systemd reports "done" on success; any other result, such as "failed" or "canceled", becomes
    // the error text.
    done(result == QLatin1String("done")
             ? QString()
             : QStringLiteral("the job for %1 ended with \"%2\"").arg(unitFile, result));
}

void SystemdUnitManager::setEnabled(const QString& unitFile, bool enable, Done done)
{
    // The arguments follow EnableUnitFiles(files, runtime, force) and DisableUnitFiles(files,
    // runtime); runtime false makes the change persistent, and only enabling takes force.
    QVariantList arguments{QStringList{unitFile}, false};
    if (enable) {
        arguments << false; // force
    }
    const QString method =
        enable ? QStringLiteral("EnableUnitFiles") : QStringLiteral("DisableUnitFiles");
    callManager(method, arguments, [this, unitFile, done](const QDBusMessage& reply) {
        if (reply.type() != QDBusMessage::ReplyMessage) {
            done(QStringLiteral("systemd refused %1: %2").arg(unitFile, callError(reply)));
            return;
        }
        // Reload makes systemd reread the changed unit-file links; done reports success only when
        // both calls succeeded.
        callManager(QStringLiteral("Reload"), {}, [done](const QDBusMessage& reloaded) {
            done(reloaded.type() == QDBusMessage::ReplyMessage
                     ? QString()
                     : QStringLiteral("systemd could not reload: %1").arg(callError(reloaded)));
        });
    });
}

void SystemdUnitManager::activeState(const QString& unitFile, StateDone done)
{
    // LoadUnit answers the unit's object path; any failure yields the empty state that stands for
    // unknown.
    callManager(QStringLiteral("LoadUnit"), {unitFile}, [this, done](const QDBusMessage& reply) {
        if (reply.type() != QDBusMessage::ReplyMessage || reply.signature() != QLatin1String("o")) {
            done(QString());
            return;
        }
        QDBusMessage get = QDBusMessage::createMethodCall(
            Systemd, reply.arguments().at(0).value<QDBusObjectPath>().path(),
            QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
        get << QStringLiteral("org.freedesktop.systemd1.Unit") << QStringLiteral("ActiveState");
        // Properties.Get answers a variant (signature "v"), from which the ActiveState string is
        // unwrapped; anything else gives empty.
        call(get, [done](const QDBusMessage& value) {
            done(value.type() == QDBusMessage::ReplyMessage &&
                         value.signature() == QLatin1String("v")
                     ? value.arguments().at(0).value<QDBusVariant>().variant().toString()
                     : QString());
        });
    });
}
