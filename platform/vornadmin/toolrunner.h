#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace VornAdmin {

// Runs a program found on PATH (never through a shell) and collects its
// standard output, bounded in time and size.
class ToolRunner
{
public:
    ToolRunner() = delete;

    struct Result
    {
        bool finished = false; // started and exited on its own in time
        int exitCode = -1;
        QByteArray output;
    };

    static Result run(const QString& program, const QStringList& args, int timeoutMs,
                      int maxOutput);
};

} // namespace VornAdmin
