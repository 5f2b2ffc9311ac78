/*
 * Answers questions about one systemd unit by calling systemd's manager and unit objects over
 * adminBus(), and gets the readable status report by running systemctl through ToolRunner. ask
 * sends one blocking method call, and property wraps it in a Properties.Get call and unwraps the
 * variant. A failed query reads as false or empty, not as an error. The unit name is fixed at
 * construction, so every query works on the same unit.
 */
#include "systemdservice.h"

#include "adminbus.h"
#include "toolrunner.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>

namespace VornAdmin {

namespace {
const QString systemdService = QStringLiteral("org.freedesktop.systemd1");
const QString systemdPath = QStringLiteral("/org/freedesktop/systemd1");
const QString managerInterface = QStringLiteral("org.freedesktop.systemd1.Manager");
const QString unitInterface = QStringLiteral("org.freedesktop.systemd1.Unit");
const QString propertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");
// A systemd that does not answer quickly is treated as absent.
constexpr int queryTimeoutMs = 5000;
constexpr int statusTimeoutMs = 10000;
constexpr int maxStatusOutput = 256 * 1024;

// The first reply argument, or an invalid QVariant on any failure.
QVariant ask(const QString& path, const QString& interface, const QString& method,
             const QVariantList& args)
{
    QDBusMessage call = QDBusMessage::createMethodCall(systemdService, path, interface, method);
    call.setArguments(args);
    // Error replies, a timeout after queryTimeoutMs and replies without arguments all take the
    // early return below; the calling thread waits meanwhile.
    const QDBusMessage reply = adminBus().call(call, QDBus::Block, queryTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return {};
    return reply.arguments().constFirst();
}

QVariant property(const QString& path, const QString& interface, const QString& name)
{
    // Get answers a variant wrapped in QDBusVariant. When the call fails, value<QDBusVariant>() of
    // the invalid QVariant gives an empty QDBusVariant, whose variant() is invalid again.
    return ask(path, propertiesInterface, QStringLiteral("Get"), {interface, name})
        .value<QDBusVariant>()
        .variant();
}
} // namespace

// The suffix is added once here, so "ntp" becomes "ntp.service" in every call below.
SystemdService::SystemdService(const QString& service) : unit(service + QStringLiteral(".service"))
{
}

bool SystemdService::getAliveStatus() const
{
    // Any valid answer counts as alive; the version string itself is never looked at.
    return property(systemdPath, managerInterface, QStringLiteral("Version")).isValid();
}

bool SystemdService::isActive() const
{
    const QDBusObjectPath path =
        ask(systemdPath, managerInterface, QStringLiteral("LoadUnit"), {unit})
            .value<QDBusObjectPath>();
    // A failed LoadUnit leaves a default QDBusObjectPath with an empty path, which counts as not
    // active.
    if (path.path().isEmpty())
        return false;
    return property(path.path(), unitInterface, QStringLiteral("ActiveState")).toString() ==
           QLatin1String("active");
}

bool SystemdService::isEnabled() const
{
    const QString state =
        ask(systemdPath, managerInterface, QStringLiteral("GetUnitFileState"), {unit}).toString();
    // Only these two states count; "static", "masked", "disabled" and the empty string from a
    // failed call all give false.
    return state == QLatin1String("enabled") || state == QLatin1String("enabled-runtime");
}

QString SystemdService::request(const QString& what) const
{
    // Any other request word gives an empty string.
    if (what != QLatin1String("status"))
        return {};
    // systemctl exits 3 for a unit that is not running; the report is
    // wanted all the same.
    const ToolRunner::Result result = ToolRunner::run(
        QStringLiteral("systemctl"),
        {QStringLiteral("status"), QStringLiteral("--no-pager"), QStringLiteral("--"), unit},
        statusTimeoutMs, maxStatusOutput);
    // The exit code is not checked, so exit 3 still returns its report; a timeout, the size bound
    // or an abnormal exit give an empty string instead.
    if (!result.finished)
        return {};
    return QString::fromUtf8(result.output);
}

} // namespace VornAdmin
