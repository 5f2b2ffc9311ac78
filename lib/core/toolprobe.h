#pragma once

#include <QString>
#include <QStringList>

#include <atomic>
#include <optional>

// Runs one status tool and judges its standard output. The run is bounded in
// time and in the amount of output kept, so that a tool that hangs or prints
// without end cannot stall the caller for longer than the bound or fill memory.
class ToolProbe
{
public:
    static constexpr int defaultTimeoutMs = 30000;
    static constexpr qint64 defaultOutputCap = 1024 * 1024;

    // abandon, when given, cuts the run short once it turns true.
    ToolProbe(const QString& program, const QStringList& arguments,
              int timeoutMs = defaultTimeoutMs, qint64 outputCap = defaultOutputCap,
              const std::atomic<bool>* abandon = nullptr);

    // The output of a run that started, exited normally with code 0 within the
    // bound and printed no more than the cap; nothing otherwise.
    std::optional<QString> run() const;

    // Case-sensitive searches in the output of one run; false when run() fails.
    bool outputContainsAny(const QStringList& phrases) const;
    bool outputContainsAll(const QStringList& phrases) const;

private:
    QString program;
    QStringList arguments;
    int timeoutMs;
    qint64 outputCap;
    const std::atomic<bool>* abandon;
};
