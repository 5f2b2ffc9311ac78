/*
 * Forwards administration requests to the privileged helper as asynchronous D-Bus calls on
 * adminBus() and turns each answer into signals. Unit commands end in unitCommandFinished, NTPSync
 * in syncOK or syncError. moveAndRestart reads a temporary file and sends its text to
 * InstallConfig, ending in confWriteFinished followed by confWrited or confWriteError. Each
 * temporary source file is removed once its answer arrives, or by the destructor while it is still
 * listed in pendingSources. The helper's own errors pass their message through, and bus failures
 * become fixed sentences.
 */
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

// These are the helper's own error names, whose messages are written for the user, unlike the
// bus's own errors.
bool isHelperError(const QDBusError& error)
{
    const QString name = error.name();
    return name == QLatin1String(Helper::ErrorInvalidArgument) ||
           name == QLatin1String(Helper::ErrorNotAuthorized) ||
           name == QLatin1String(Helper::ErrorFailed) ||
           name == QLatin1String(Helper::ErrorChanged);
}

// What the user is told of a failed request: the helper's own words when it
// answered, else why there was no answer.
QString describe(const QDBusError& error)
{
    if (isHelperError(error))
        return error.message();
    // A call that outlives helperTimeoutMs, such as a polkit prompt left open, also lands here.
    if (error.type() == QDBusError::NoReply || error.type() == QDBusError::Timeout)
        return DbusService::tr("The administration helper did not answer.");
    return DbusService::tr("The administration helper cannot be reached.");
}

// Reads the content to install into content, or answers why the file cannot
// be sent as a D-Bus string without changing it.
QString readConfig(const QString& path, QString& content)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return DbusService::tr("The new configuration cannot be read back from %1: %2")
            .arg(path, file.errorString());
    // Reads at most one byte past the limit: a file of 1048576 bytes passes, while a larger one
    // yields 1048577 bytes and is refused without the rest being read.
    const QByteArray bytes = file.read(maxConfigSize + 1);
    if (bytes.size() > maxConfigSize)
        return DbusService::tr("The new configuration is larger than 1 MiB.");
    // D-Bus strings may not hold NUL bytes, so such a file could not travel unchanged.
    if (bytes.contains('\0'))
        return DbusService::tr("The new configuration contains a NUL character.");
    QTextCodec::ConverterState state;
    // Decoding with a state counts invalid sequences instead of silently replacing them, so any
    // bad byte refuses the file.
    content = QTextCodec::codecForName("UTF-8")->toUnicode(bytes.constData(), bytes.size(), &state);
    if (state.invalidChars != 0)
        return DbusService::tr("The new configuration is not valid UTF-8 text.");
    return QString();
}
} // namespace

DbusService::DbusService(QObject* parent) : QObject(parent) {}

DbusService::~DbusService()
{
    // Nobody waits for these answers any more; the helper has the content.
    for (const QString& source : qAsConst(pendingSources))
        QFile::remove(source);
}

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
                                 const QString& service, const QString& readDigest)
{
    QString content;
    const QString unsendable = readConfig(source, content);
    // The unsendable file is removed at once, and the failure is reported from the event loop,
    // just as a helper answer would be, so signals connected after this call still fire.
    if (!unsendable.isEmpty()) {
        QFile::remove(source);
        QTimer::singleShot(0, this, [this, target, unsendable] {
            finishWrite(target, WriteOutcome::Failed, unsendable);
        });
        return;
    }
    // Remembered so the destructor can remove the file if this object goes before the answer does.
    pendingSources.insert(source);
    auto* watcher = new QDBusPendingCallWatcher(
        adminBus().asyncCall(
            helperCall(Helper::InstallConfig, {service, target, content, readDigest}),
            helperTimeoutMs),
        this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, source, target](QDBusPendingCallWatcher* call) {
                call->deleteLater();
                // The file is removed whatever the outcome, since its content has already gone to
                // the helper.
                pendingSources.remove(source);
                QFile::remove(source);
                if (!call->isError()) {
                    finishWrite(target, WriteOutcome::Written, QString());
                    return;
                }
                const QDBusError error = call->error();
                // ErrorChanged is singled out so the caller can tell a target changed since
                // readDigest apart from a plain failure.
                finishWrite(target,
                            error.name() == QLatin1String(Helper::ErrorChanged)
                                ? WriteOutcome::ChangedElsewhere
                                : WriteOutcome::Failed,
                            describe(error));
            });
}

void DbusService::finishWrite(const QString& target, WriteOutcome outcome, const QString& message)
{
    // confWriteFinished carries the details; the bare success or error signal follows it.
    emit confWriteFinished(target, outcome, message);
    if (outcome == WriteOutcome::Written)
        emit confWrited();
    else
        emit confWriteError();
}

void DbusService::NTPSync(const QString& server)
{
    const QString name = server.trimmed();
    if (name.isEmpty()) {
        // Deferred for the same reason as in moveAndRestart: the caller receives the error only
        // after this call returns.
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
                emit syncError(describe(call->error()));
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
                // An empty error string signals success; otherwise it is the text describe()
                // chose.
                emit unitCommandFinished(service,
                                         call->isError() ? describe(call->error()) : QString());
            });
}

} // namespace VornAdmin
