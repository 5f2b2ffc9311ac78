#include "dbusservice.h"

#include "adminbus.h"
#include "helperinterface.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QFile>
#include <QTextCodec>
#include <QTimer>

namespace VornAdmin {

namespace {
// polkit may ask the user for a password before the helper answers.
constexpr int helperTimeoutMs = 120000;
constexpr qint64 maxConfigSize = 1024 * 1024;

QDBusMessage helperCall(const char* method, const QVariantList& args)
{
    QDBusMessage call = QDBusMessage::createMethodCall(
        QLatin1String(Helper::ServiceName), QLatin1String(Helper::ObjectPath),
        QLatin1String(Helper::Interface), QLatin1String(method));
    call.setArguments(args);
    return call;
}

bool isHelperError(const QDBusError& error)
{
    const QString name = error.name();
    return name == QLatin1String(Helper::ErrorInvalidArgument) ||
           name == QLatin1String(Helper::ErrorNotAuthorized) ||
           name == QLatin1String(Helper::ErrorFailed);
}

// What the user is told about a request the helper refused or never answered.
QString errorText(const QDBusError& error)
{
    if (isHelperError(error))
        return error.message();
    if (error.type() == QDBusError::NoReply || error.type() == QDBusError::Timeout)
        return DbusService::tr("The administration helper did not answer.");
    return DbusService::tr("The administration helper cannot be reached.");
}

// The content to install, or nothing when the file cannot be sent as a
// D-Bus string without changing it (unreadable, too big, not UTF-8, NUL).
bool readConfig(const QString& path, QString& content)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.read(maxConfigSize + 1);
    if (bytes.size() > maxConfigSize || bytes.contains('\0'))
        return false;
    QTextCodec::ConverterState state;
    content = QTextCodec::codecForName("UTF-8")->toUnicode(bytes.constData(), bytes.size(), &state);
    return state.invalidChars == 0;
}
} // namespace

DbusService::DbusService(QObject* parent) : QObject(parent) {}

DbusService::~DbusService() = default;

void DbusService::startService(const QString& service)
{
    unitCommand(Helper::StartUnit, service);
}

void DbusService::stopService(const QString& service)
{
    unitCommand(Helper::StopUnit, service);
}

void DbusService::restartService(const QString& service)
{
    unitCommand(Helper::RestartUnit, service);
}

void DbusService::enableService(const QString& service)
{
    unitCommand(Helper::EnableUnit, service);
}

void DbusService::disableService(const QString& service)
{
    unitCommand(Helper::DisableUnit, service);
}

void DbusService::moveAndRestart(const QString& source, const QString& target,
                                 const QString& service)
{
    QString content;
    if (!readConfig(source, content)) {
        QTimer::singleShot(0, this, &DbusService::confWriteError);
        return;
    }
    auto* watcher = new QDBusPendingCallWatcher(
        adminBus().asyncCall(helperCall(Helper::InstallConfig, {service, target, content}),
                             helperTimeoutMs),
        this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, source](QDBusPendingCallWatcher* call) {
                call->deleteLater();
                QFile::remove(source);
                if (call->isError())
                    emit confWriteError();
                else
                    emit confWrited();
            });
}

void DbusService::NTPSync(const QString& server)
{
    const QString name = server.trimmed();
    if (name.isEmpty()) {
        QTimer::singleShot(0, this, [this] { emit syncError(tr("No time server was given.")); });
        return;
    }
    auto* watcher = new QDBusPendingCallWatcher(
        adminBus().asyncCall(helperCall(Helper::SyncClock, {name}), helperTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this](QDBusPendingCallWatcher* call) {
                call->deleteLater();
                if (!call->isError()) {
                    emit syncOK();
                    return;
                }
                emit syncError(errorText(call->error()));
            });
}

void DbusService::setMainWindowId(unsigned long long id)
{
    windowId = id;
}

void DbusService::unitCommand(const char* method, const QString& service)
{
    auto* watcher = new QDBusPendingCallWatcher(
        adminBus().asyncCall(helperCall(method, {service}), helperTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, service](QDBusPendingCallWatcher* call) {
                call->deleteLater();
                emit unitCommandFinished(service,
                                         call->isError() ? errorText(call->error()) : QString());
            });
}

} // namespace VornAdmin
