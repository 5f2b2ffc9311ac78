#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <atomic>

namespace VornAdmin {

// Runs a program found on PATH (never through a shell) and collects its
// standard output, bounded in time and size: a program that hangs or prints
// without end is killed at the bound instead of stalling the caller or
// filling memory. The program runs in a process group of its own, and the
// whole group is killed, so that nothing it started outlives the bound.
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

    // abandon, when given, is watched while the program runs: once it turns
    // true the program is killed as at the time bound.
    static Result run(const QString& program, const QStringList& args, int timeoutMs,
                      qint64 maxOutput, const std::atomic<bool>* abandon = nullptr);
};

} // namespace VornAdmin
