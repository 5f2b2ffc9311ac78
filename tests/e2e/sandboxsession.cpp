/*
 * Locates the sandbox a test runs in through three environment variables: the root standing for
 * "/", the fake system's state directory, and the source tree that holds the launcher and the
 * sample root. The path helpers only join those variables with the given path, so available should
 * pass before any of them is used. The state directory also holds the call log that systemdCalls
 * splits into lines and the ntp/silent flag file.
 */
#include "sandboxsession.h"

#include <QDir>
#include <QFile>
#include <QProcess>

bool SandboxSession::available(QString* reason)
{
    // The first unset or empty variable stops the check, and the reason names it.
    for (const char* name : {"VORN_SANDBOX_ROOT", "VORN_FAKE_STATE", "VORN_SOURCE_DIR"}) {
        if (qEnvironmentVariableIsEmpty(name)) {
            *reason = QStringLiteral("%1 is not set: run this test through sandbox/vorn-sandbox")
                          .arg(QLatin1String(name));
            return false;
        }
    }
    return true;
}

bool SandboxSession::reset()
{
    const QString launcher =
        qEnvironmentVariable("VORN_SOURCE_DIR") + QStringLiteral("/sandbox/vorn-sandbox");
    return QProcess::execute(launcher, {QStringLiteral("--reset")}) == 0;
}

QString SandboxSession::rootPath(const QString& path)
{
    return qEnvironmentVariable("VORN_SANDBOX_ROOT") + path;
}

QString SandboxSession::statePath(const QString& relative)
{
    return qEnvironmentVariable("VORN_FAKE_STATE") + QLatin1Char('/') + relative;
}

QString SandboxSession::samplePath(const QString& path)
{
    return qEnvironmentVariable("VORN_SOURCE_DIR") + QStringLiteral("/sandbox/root") + path;
}

QByteArray SandboxSession::readFile(const QString& path)
{
    QFile file(path);
    // A missing or unreadable file reads as empty, so an absent call log gives no calls.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList SandboxSession::systemdCalls()
{
    return QString::fromUtf8(readFile(statePath(QStringLiteral("calls.log"))))
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

void SandboxSession::setNtpServerSilent(bool silent)
{
    const QString flag = statePath(QStringLiteral("ntp/silent"));
    if (!silent) {
        QFile::remove(flag);
        return;
    }
    QDir().mkpath(statePath(QStringLiteral("ntp")));
    QFile file(flag);
    // The flag is the file's presence; opening it for writing creates it empty.
    file.open(QIODevice::WriteOnly);
}
