#include "toolrunner.h"

#include <QProcess>

namespace VornAdmin {

ToolRunner::Result ToolRunner::run(const QString& program, const QStringList& args, int timeoutMs,
                                   int maxOutput)
{
    Result result;
    QProcess process;
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(program, args, QIODevice::ReadOnly);
    if (!process.waitForStarted(timeoutMs))
        return result;
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished(1000);
        return result;
    }
    result.finished = process.exitStatus() == QProcess::NormalExit;
    result.exitCode = process.exitCode();
    result.output = process.readAllStandardOutput().left(maxOutput);
    return result;
}

} // namespace VornAdmin
