#include "toolrunner.h"

#include <QElapsedTimer>
#include <QProcess>

#include <algorithm>

namespace VornAdmin {

ToolRunner::Result ToolRunner::run(const QString& program, const QStringList& args, int timeoutMs,
                                   qint64 maxOutput)
{
    Result result;
    QElapsedTimer clock;
    clock.start();
    QProcess process;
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
        process.kill();
        process.waitForFinished(-1);
        result.output.clear();
        return result;
    };

    while (process.state() != QProcess::NotRunning) {
        const qint64 left = timeoutMs - clock.elapsed();
        if (left <= 0)
            return giveUp();
        if (!process.waitForReadyRead(static_cast<int>(left)) &&
            process.state() != QProcess::NotRunning)
            process.waitForFinished(
                static_cast<int>(std::max<qint64>(1, timeoutMs - clock.elapsed())));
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
