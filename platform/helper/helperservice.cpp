/*
 * Serves the helper's D-Bus interface as a virtual object. Each method call is checked for name,
 * signature and arguments, authorised through the Authority, and then sent on to unit control,
 * configuration install or clock synchronisation. A pending counter tracks accepted requests, and
 * the idle timer runs only while it is zero, so idle() is reached after idleMs with no work in
 * flight. Every accepted request ends in exactly one answer() or release(), while refuse() sends
 * an error without touching the counter. authorise ties each request to a watcher on the caller's
 * bus name so that work for a caller who left is skipped.
 */
#include "helperservice.h"

#include "authority.h"
#include "configinstaller.h"
#include "helperinterface.h"
#include "requestvalidator.h"
#include "sntpclient.h"
#include "systemclock.h"
#include "unitmanager.h"

#include <QDBusMessage>
#include <QDBusServiceWatcher>

#include <memory>

namespace Helper = VornAdmin::Helper;

namespace {

// Unit commands: the method, what systemd is asked to do.
enum class UnitRequest { Start, Stop, Restart, Enable, Disable };

struct UnitMethod
{
    const char* name;
    UnitRequest request;
};

// Both introspection and findUnitMethod walk this table, so an entry added here is advertised and
// accepted at the same time.
constexpr UnitMethod UnitMethods[] = {
    {Helper::StartUnit, UnitRequest::Start},     {Helper::StopUnit, UnitRequest::Stop},
    {Helper::RestartUnit, UnitRequest::Restart}, {Helper::EnableUnit, UnitRequest::Enable},
    {Helper::DisableUnit, UnitRequest::Disable},
};

// A linear search by member name; nullptr means the member is not a unit command.
const UnitMethod* findUnitMethod(const QString& member)
{
    for (const UnitMethod& method : UnitMethods) {
        if (member == QLatin1String(method.name)) {
            return &method;
        }
    }
    return nullptr;
}

// The advertised argument lists match the signatures that handleMessage enforces: one string for
// each unit command and for SyncClock, and four for InstallConfig.
QString introspection()
{
    QString xml =
        QStringLiteral("  <interface name=\"%1\">\n").arg(QLatin1String(Helper::Interface));
    for (const UnitMethod& method : UnitMethods) {
        xml += QStringLiteral("    <method name=\"%1\"><arg name=\"unit\" type=\"s\" "
                              "direction=\"in\"/></method>\n")
                   .arg(QLatin1String(method.name));
    }
    xml += QStringLiteral("    <method name=\"%1\"><arg name=\"unit\" type=\"s\" direction=\"in\"/>"
                          "<arg name=\"target\" type=\"s\" direction=\"in\"/>"
                          "<arg name=\"content\" type=\"s\" direction=\"in\"/>"
                          "<arg name=\"digest\" type=\"s\" direction=\"in\"/></method>\n")
               .arg(QLatin1String(Helper::InstallConfig));
    xml += QStringLiteral("    <method name=\"%1\"><arg name=\"server\" type=\"s\" "
                          "direction=\"in\"/></method>\n")
               .arg(QLatin1String(Helper::SyncClock));
    return xml + QStringLiteral("  </interface>\n");
}

// A member name as sent by a caller, shown without anything unprintable.
QString printableName(const QString& name)
{
    // At most 64 characters are kept, and anything other than letters, digits and underscores
    // becomes '?'; for example, "Foo-bar\n" is shown as "Foo?bar?".
    QString shown = name.left(64);
    for (QChar& c : shown) {
        if (!c.isLetterOrNumber() && c != QLatin1Char('_')) {
            c = QLatin1Char('?');
        }
    }
    return shown;
}

} // namespace

HelperService::HelperService(const QDBusConnection& bus, const Parts& parts, int idleMs,
                             QObject* parent)
    : QDBusVirtualObject(parent), bus(bus), parts(parts)
{
    // The timer runs from construction, so a helper started without any request still reaches
    // idle() after idleMs.
    idleTimer.setSingleShot(true);
    idleTimer.setInterval(idleMs);
    connect(&idleTimer, &QTimer::timeout, this, &HelperService::idle);
    idleTimer.start();
}

QString HelperService::introspect(const QString&) const
{
    return introspection();
}

bool HelperService::handleMessage(const QDBusMessage& message, const QDBusConnection&)
{
    // Returning false leaves signals and calls on other interfaces to Qt. Every call on this
    // interface is answered here, so true is returned even for refusals.
    if (message.type() != QDBusMessage::MethodCallMessage ||
        message.interface() != QLatin1String(Helper::Interface)) {
        return false;
    }
    const QString member = message.member();
    const bool install = member == QLatin1String(Helper::InstallConfig);
    if (!install && !findUnitMethod(member) && member != QLatin1String(Helper::SyncClock)) {
        refuse(message, "org.freedesktop.DBus.Error.UnknownMethod",
               QStringLiteral("%1 has no method %2")
                   .arg(QLatin1String(Helper::Interface), printableName(member)));
        return true;
    }
    // InstallConfig takes unit, target, content and digest; every other method takes one string.
    const char* signature = install ? "ssss" : "s";
    if (message.signature() != QLatin1String(signature)) {
        refuse(message, Helper::ErrorInvalidArgument,
               QStringLiteral("%1 takes the arguments (%2)").arg(member, signature));
        return true;
    }
    const QList<QVariant> arguments = message.arguments();
    const QString first = arguments.at(0).toString();
    const QString error =
        install
            ? RequestValidator::checkInstall(first, arguments.at(1).toString(),
                                             arguments.at(2).toString(), arguments.at(3).toString())
        : member == QLatin1String(Helper::SyncClock) ? RequestValidator::checkHost(first)
                                                     : RequestValidator::checkUnit(first);
    // Refused before polkit is asked: nobody is prompted for a request that cannot succeed.
    if (!error.isEmpty()) {
        refuse(message, Helper::ErrorInvalidArgument, error);
        return true;
    }
    // From here the request counts as pending and must end in answer() or release(); the refusals
    // above never incremented the counter.
    ++pending;
    idleTimer.stop();
    if (install) {
        installConfig(message);
    } else if (member == QLatin1String(Helper::SyncClock)) {
        syncClock(message);
    } else {
        controlUnit(message);
    }
    return true;
}

void HelperService::answer(const QDBusMessage& message, const QString& error, const char* errorName)
{
    // An empty error sends a plain reply; errorName is used only when error is non-empty. Either
    // way the pending request is released.
    if (error.isEmpty()) {
        bus.send(message.createReply());
    } else {
        bus.send(message.createErrorReply(QLatin1String(errorName), error));
    }
    release();
}

void HelperService::release()
{
    // The idle countdown restarts only when the last pending request ends.
    if (--pending == 0) {
        idleTimer.start();
    }
}

void HelperService::refuse(const QDBusMessage& message, const char* errorName, const QString& text)
{
    // Sends an error without changing pending; callers that had counted the request release it
    // themselves.
    bus.send(message.createErrorReply(QLatin1String(errorName), text));
}

void HelperService::authorise(const QDBusMessage& message, const char* action, Action act)
{
    // A caller may leave while polkit asks for a password or the work is under
    // way: the check is then cancelled and nothing more is done for it.
    const QString checkId = QStringLiteral("vornadmin-helper-%1").arg(++checks);
    // The watcher's deleter hands it to deleteLater, so it is destroyed from the event loop once
    // the last shared reference is gone.
    const std::shared_ptr<QDBusServiceWatcher> watcher(
        new QDBusServiceWatcher(message.service(), bus,
                                QDBusServiceWatcher::WatchForUnregistration),
        [](QDBusServiceWatcher* done) { done->deleteLater(); });
    struct Caller
    {
        bool gone = false;
        bool decided = false;
    };
    const auto caller = std::make_shared<Caller>();
    // If the caller leaves before the decision, the check is cancelled; after the decision, gone
    // is only recorded so that present can report it.
    connect(watcher.get(), &QDBusServiceWatcher::serviceUnregistered, this,
            [this, caller, checkId] {
                caller->gone = true;
                if (!caller->decided) {
                    parts.authority.cancel(checkId);
                }
            });
    // present holds a reference to the watcher, so the caller keeps being watched for as long as
    // any stage of the work holds a copy.
    const Present present = [watcher, caller] {
        return !caller->gone;
    };
    parts.authority.check(message.service(), QLatin1String(action), checkId,
                          [this, message, act, present, caller](bool allowed) {
                              caller->decided = true;
                              // The Authority answers exactly once. A cancelled check answers not
                              // allowed while present is false, so the request is only released.
                              if (!present()) {
                                  release(); // nobody to act for, nobody to answer
                                  return;
                              }
                              if (allowed) {
                                  // act takes over the pending request and must answer or release
                                  // it.
                                  act(present);
                                  return;
                              }
                              refuse(message, Helper::ErrorNotAuthorized,
                                     QStringLiteral("you are not authorised to do this"));
                              release();
                          });
}

void HelperService::controlUnit(const QDBusMessage& message)
{
    const QString unit = message.arguments().at(0).toString();
    // handleMessage has already matched the member against UnitMethods, so this lookup cannot
    // return nullptr here.
    const UnitRequest request = findUnitMethod(message.member())->request;
    // The Present argument is ignored: once authorised, a unit command runs even if its caller
    // leaves.
    authorise(message, Helper::ActionManageUnits, [this, message, unit, request](const Present&) {
        const QString unitFile = RequestValidator::unitFile(unit);
        const auto done = [this, message](const QString& error) {
            answer(message, error);
        };
        // Each case answers through done, which sends the reply and releases the request.
        switch (request) {
        case UnitRequest::Start:
            parts.units.run(UnitManager::Command::Start, unitFile, done);
            return;
        case UnitRequest::Stop:
            parts.units.run(UnitManager::Command::Stop, unitFile, done);
            return;
        case UnitRequest::Restart:
            parts.units.run(UnitManager::Command::Restart, unitFile, done);
            return;
        case UnitRequest::Enable:
            parts.units.setEnabled(unitFile, true, done);
            return;
        case UnitRequest::Disable:
            parts.units.setEnabled(unitFile, false, done);
            return;
        }
    });
}

void HelperService::installConfig(const QDBusMessage& message)
{
    const QList<QVariant> arguments = message.arguments();
    // The target argument is not read here: RequestValidator::checkInstall has already judged it,
    // and the installer derives the path from the unit.
    const QString unit = arguments.at(0).toString();
    const QString content = arguments.at(2).toString();
    const QString digest = arguments.at(3).toString();
    authorise(message, Helper::ActionWriteConfig,
              [this, message, unit, content, digest](const Present& present) {
                  // Content arrives as a D-Bus string and is written as UTF-8 bytes. present
                  // doubles as the installer's wanted check, and a file changed since it was read
                  // is answered under ErrorChanged.
                  parts.installer.install(
                      unit, content.toUtf8(), digest,
                      [this, message](const QString& error) { answer(message, error); },
                      [this, message](const QString& error) {
                          answer(message, error, Helper::ErrorChanged);
                      },
                      present);
              });
}

void HelperService::syncClock(const QDBusMessage& message)
{
    const QString host = message.arguments().at(0).toString();
    authorise(message, Helper::ActionSetTime, [this, message, host](const Present& present) {
        // The client is a child of the service and is deleted after its single answer.
        auto* client = new SntpClient(parts.clock, parts.ntpPort, SntpClient::DefaultWaitMs, this);
        client->query(host,
                      [this, message, client, present](const QString& error, qint64 offsetNs) {
                          client->deleteLater();
                          // If the caller left during the query, the clock is left alone.
                          // Otherwise a successful query steps the clock by the measured offset,
                          // and the step's own error, if any, becomes the answer.
                          if (!present()) {
                              release();
                              return;
                          }
                          answer(message, error.isEmpty() ? parts.clock.step(offsetNs) : error);
                      });
    });
}
