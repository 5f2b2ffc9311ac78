#include "toolrunner.h"

#include <QElapsedTimer>
#include <QProcess>

#include <algorithm>

#include <signal.h>
#include <unistd.h>

namespace VornAdmin {

namespace {
// How often a running program's caller looks whether it was abandoned.
constexpr qint64 pollMs = 50;

// A process that leads a group of its own, so that its children can be
// killed together with it.
class GroupLeaderProcess : public QProcess
{
protected:
    void setupChildProcess() override { ::setpgid(0, 0); }
};
} // namespace

ToolRunner::Result ToolRunner::run(const QString& program, const QStringList& args, int timeoutMs,
                                   qint64 maxOutput, const std::atomic<bool>* abandon)
{
    Result result;
    QElapsedTimer clock;
    clock.start();
    GroupLeaderProcess process;
    process.setStandardInputFile(QProcess::nullDevice());
    // Only standard output is wanted; an unread error channel would grow without bound.
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(program, args, QIODevice::ReadOnly);
    if (!process.waitForStarted(timeoutMs))
        return result;

    // Output is read as it comes, so that the size bound holds while the
    // program still runs.
    const auto readCapped = [&process, &result, maxOutput]() {
        result.output += process.read(maxOutput - result.output.size() + 1);
        return result.output.size() <= maxOutput;
    };
    const auto giveUp = [&process, &result]() {
        const qint64 leader = process.processId();
        if (leader > 0)
            ::kill(-static_cast<pid_t>(leader), SIGKILL);
        process.kill();
        process.waitForFinished(-1);
        result.output.clear();
        return result;
    };
    const auto abandoned = [abandon]() {
        return abandon && abandon->load();
    };

    while (process.state() != QProcess::NotRunning) {
        const qint64 left = timeoutMs - clock.elapsed();
        if (left <= 0 || abandoned())
            return giveUp();
        // Returns early when output arrives or the program ends.
        process.waitForReadyRead(static_cast<int>(std::min(left, pollMs)));
        if (!readCapped())
            return giveUp();
    }
    while (process.bytesAvailable() > 0) {
        if (!readCapped()) {
            result.output.clear();
            return result;
        }
    }
    result.finished = process.exitStatus() == QProcess::NormalExit;
    result.exitCode = process.exitCode();
    return result;
}

} // namespace VornAdmin
