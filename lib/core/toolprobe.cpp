/*
 * Runs one program through ToolRunner with the stored time limit, output cap and abandon flag,
 * then tests its output for phrases. Each test call starts the program afresh. A run that did not
 * finish or exited non-zero gives no output, so both tests then return false.
 */
#include "toolprobe.h"

#include <toolrunner.h>

#include <algorithm>

ToolProbe::ToolProbe(const QString& program, const QStringList& arguments, int timeoutMs,
                     qint64 outputCap, const std::atomic<bool>* abandon)
    : program(program), arguments(arguments), timeoutMs(timeoutMs), outputCap(outputCap),
      abandon(abandon)
{
}

std::optional<QString> ToolProbe::run() const
{
    const VornAdmin::ToolRunner::Result result =
        VornAdmin::ToolRunner::run(program, arguments, timeoutMs, outputCap, abandon);
    if (!result.finished || result.exitCode != 0)
        return std::nullopt;
    return QString::fromUtf8(result.output);
}

bool ToolProbe::outputContainsAny(const QStringList& phrases) const
{
    const std::optional<QString> output = run();
    return output && std::any_of(phrases.cbegin(), phrases.cend(),
                                 [&output](const QString& p) { return output->contains(p); });
}

bool ToolProbe::outputContainsAll(const QStringList& phrases) const
{
    const std::optional<QString> output = run();
    // With an empty phrase list, a successful run passes this test but fails outputContainsAny.
    return output && std::all_of(phrases.cbegin(), phrases.cend(),
                                 [&output](const QString& p) { return output->contains(p); });
}
