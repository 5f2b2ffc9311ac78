/*
 * Builds a per-test fake system inside a QTemporaryDir. The constructor puts sandbox/bin first on
 * PATH and exports the directory as VORN_FAKE_STATE. Each setter writes one small file under that
 * directory: a unit's active, enabled, failnext, dienext or hangnext file, a tool's out, rc or
 * sleep file, or the packages list. Call logs come back line by line from calls.log and tools.log.
 * startSystemd launches fake-systemd and waits for its "ready" line, and the destructor stops it
 * and restores both environment variables.
 */
#include "fakesystem.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

namespace {
// Restarting maps to "activating", the text a unit shows while systemd restarts it; an unlisted
// value gives an empty string.
QString activityText(FakeSystem::Activity activity)
{
    switch (activity) {
    case FakeSystem::Inactive:
        return QStringLiteral("inactive");
    case FakeSystem::Active:
        return QStringLiteral("active");
    case FakeSystem::Failed:
        return QStringLiteral("failed");
    case FakeSystem::Restarting:
        return QStringLiteral("activating");
    }
    return {};
}
} // namespace

// PATH and VORN_FAKE_STATE are saved before they are changed, so the destructor can put them back.
FakeSystem::FakeSystem() : oldPath(qgetenv("PATH")), oldState(qgetenv("VORN_FAKE_STATE"))
{
    const QString bin = qEnvironmentVariable("VORN_SOURCE_DIR") + QStringLiteral("/sandbox/bin");
    // Prepending to PATH makes the sandbox tools shadow any real tools of the same name.
    qputenv("PATH", QFile::encodeName(bin) + ':' + oldPath);
    qputenv("VORN_FAKE_STATE", QFile::encodeName(dir.path()));
    QDir(dir.path()).mkpath(QStringLiteral("units"));
    QDir(dir.path()).mkpath(QStringLiteral("tools"));
    // The packages file is created empty, so it exists even when a test adds no package.
    writeFile(QStringLiteral("packages"), {});
}

FakeSystem::~FakeSystem()
{
    stopSystemd();
    qputenv("PATH", oldPath);
    // qgetenv returns a null array for an unset variable, which tells "was unset" apart from "was
    // set but empty".
    if (oldState.isNull())
        qunsetenv("VORN_FAKE_STATE");
    else
        qputenv("VORN_FAKE_STATE", oldState);
}

void FakeSystem::addPackage(const QString& name, const QString& version, const QString& status)
{
    QFile file(filePath(QStringLiteral("packages")));
    // Append mode makes each call add one "name version status" line; if the file cannot be
    // opened, the call does nothing.
    if (file.open(QIODevice::Append))
        file.write(QStringLiteral("%1 %2 %3\n").arg(name, version, status).toUtf8());
}

void FakeSystem::addUnit(const QString& unit, Activity activity, Enabling enabling)
{
    // unitName turns "ntp" into "ntp.service", so both spellings reach the same directory.
    QDir(dir.path()).mkpath(QStringLiteral("units/") + unitName(unit));
    setActivity(unit, activity);
    setEnabling(unit, enabling);
}

void FakeSystem::setActivity(const QString& unit, Activity activity)
{
    writeFile(QStringLiteral("units/%1/active").arg(unitName(unit)),
              activityText(activity).toUtf8() + '\n');
}

void FakeSystem::setEnabling(const QString& unit, Enabling enabling)
{
    writeFile(QStringLiteral("units/%1/enabled").arg(unitName(unit)),
              enabling == Enabled ? "enabled\n" : "disabled\n");
}

void FakeSystem::failNextStarts(const QString& unit, int count)
{
    writeFile(QStringLiteral("units/%1/failnext").arg(unitName(unit)),
              QByteArray::number(count) + '\n');
}

void FakeSystem::dieAfterNextStarts(const QString& unit, int count)
{
    writeFile(QStringLiteral("units/%1/dienext").arg(unitName(unit)),
              QByteArray::number(count) + '\n');
}

void FakeSystem::hangNextJobs(const QString& unit, int count)
{
    writeFile(QStringLiteral("units/%1/hangnext").arg(unitName(unit)),
              QByteArray::number(count) + '\n');
}

QString FakeSystem::activeState(const QString& unit) const
{
    // trimmed drops the newline that setActivity wrote after the state.
    return QString::fromUtf8(readFile(QStringLiteral("units/%1/active").arg(unitName(unit))))
        .trimmed();
}

QString FakeSystem::unitFileState(const QString& unit) const
{
    return QString::fromUtf8(readFile(QStringLiteral("units/%1/enabled").arg(unitName(unit))))
        .trimmed();
}

void FakeSystem::setToolOutput(const QString& tool, const QByteArray& output, int exitCode)
{
    // Output and exit code are always written together; the exit code defaults to 0.
    writeFile(QStringLiteral("tools/%1.out").arg(tool), output);
    setToolExitCode(tool, exitCode);
}

void FakeSystem::setToolExitCode(const QString& tool, int exitCode)
{
    writeFile(QStringLiteral("tools/%1.rc").arg(tool), QByteArray::number(exitCode) + '\n');
}

void FakeSystem::setToolDelay(const QString& tool, int seconds)
{
    writeFile(QStringLiteral("tools/%1.sleep").arg(tool), QByteArray::number(seconds) + '\n');
}

QStringList FakeSystem::systemdCalls() const
{
    return readLines(QStringLiteral("calls.log"));
}

QStringList FakeSystem::toolCalls() const
{
    return readLines(QStringLiteral("tools.log"));
}

bool FakeSystem::startSystemd(int timeoutMs)
{
    const QString program = qEnvironmentVariable("VORN_BINARY_DIR") +
                            QStringLiteral("/sandbox/fakesystemd/fake-systemd");
    systemd.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    systemd.start(program, {}, QIODevice::ReadOnly);
    QElapsedTimer timer;
    timer.start();
    // The loop ends once a whole line is buffered or time runs out. The time left is recomputed on
    // each pass, so the total wait stays within timeoutMs.
    while (!systemd.canReadLine()) {
        const int left = timeoutMs - static_cast<int>(timer.elapsed());
        if (left <= 0 || !systemd.waitForReadyRead(left))
            break;
    }
    // After a timeout, readLine returns nothing and the comparison fails.
    if (systemd.readLine().trimmed() == "ready")
        return true;
    // A process that never became ready is stopped, so it does not linger past a failed start.
    stopSystemd();
    return false;
}

void FakeSystem::stopSystemd()
{
    if (systemd.state() == QProcess::NotRunning)
        return;
    // terminate is tried first. Only if the process is still running after 5 s is it killed, then
    // waited for again.
    systemd.terminate();
    if (!systemd.waitForFinished(5000)) {
        systemd.kill();
        systemd.waitForFinished(5000);
    }
}

QString FakeSystem::unitName(const QString& unit)
{
    // A name with a dot, such as "chrony.timer", is kept as it is; otherwise ".service" is
    // appended.
    return unit.contains(QLatin1Char('.')) ? unit : unit + QStringLiteral(".service");
}

void FakeSystem::writeFile(const QString& relative, const QByteArray& content) const
{
    QFile file(filePath(relative));
    // Truncate replaces any earlier content. An open that fails leaves the old file in place.
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(content);
}

QByteArray FakeSystem::readFile(const QString& relative) const
{
    QFile file(filePath(relative));
    // A missing or unreadable file reads as empty, which makes activeState and the call lists
    // empty too.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList FakeSystem::readLines(const QString& relative) const
{
    // SkipEmptyParts drops the empty piece after the final newline, as well as any blank lines.
    return QString::fromUtf8(readFile(relative)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}
