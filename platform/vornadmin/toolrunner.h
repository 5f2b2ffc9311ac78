#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace VornAdmin {

// Runs a program found on PATH (never through a shell) and collects its
// standard output, bounded in time and size: a program that hangs or prints
// without end is killed at the bound instead of stalling the caller or
// filling memory.
class ToolRunner
{
public:
    ToolRunner() = delete;

    struct Result
    {
        bool finished = false; // started and exited on its own, in time, within the size bound
        int exitCode = -1;
        QByteArray output;
    };

    static Result run(const QString& program, const QStringList& args, int timeoutMs,
                      qint64 maxOutput);
};

} // namespace VornAdmin
