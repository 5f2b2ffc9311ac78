/*
 * Runs one external program without blocking and sends every way it can end (timeout, too much
 * output, failure to start, crash, non-zero or zero exit) into finish. finish calls the callback
 * at most once and then schedules the object's deletion. The deadline is armed before the process
 * starts, so even a program that never answers ends within TimeoutMs.
 */
#include "toolcall.h"

ToolCall::ToolCall(const QString& program, const QStringList& arguments, Done done, QObject* parent)
    : QObject(parent), program(program), done(std::move(done))
{
    deadline.setSingleShot(true);
    connect(&deadline, &QTimer::timeout, this, [this] {
        // 10000 / 1000 gives whole seconds, "within 10 s".
        finish(tr("%1 did not answer within %2 s").arg(this->program).arg(TimeoutMs / 1000));
    });
    connect(&process, &QProcess::readyReadStandardOutput, this, [this] {
        output += process.readAllStandardOutput();
        // Output beyond MaxOutput (1 MiB) ends the call as an error, and none of that output is
        // passed on.
        if (output.size() > MaxOutput)
            finish(tr("%1 printed more than expected").arg(this->program));
    });
    connect(&process, &QProcess::readyReadStandardError, this,
            [this] { errors += process.readAllStandardError().left(MaxOutput - errors.size()); });
    connect(&process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        // Only a failure to start ends the call here; other errors are left to finished or the
        // deadline.
        if (error == QProcess::FailedToStart)
            finish(tr("%1 could not be started (is it installed?)").arg(this->program));
    });
    connect(&process, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), this,
            [this](int code, QProcess::ExitStatus status) {
                // This picks up data that arrived after the last readyRead signal.
                output += process.readAllStandardOutput();
                errors += process.readAllStandardError().left(MaxOutput - errors.size());
                if (status != QProcess::NormalExit) {
                    finish(tr("%1 crashed").arg(this->program));
                    return;
                }
                if (code != 0) {
                    // The tool's own complaint is the best explanation there is.
                    QString said = QString::fromUtf8(errors).trimmed();
                    if (said.isEmpty())
                        said = QString::fromUtf8(output).trimmed();
                    // Only the first line is kept: "bad host\nusage: ..." gives "bad host".
                    said = said.section(QLatin1Char('\n'), 0, 0);
                    finish(said.isEmpty()
                               ? tr("%1 failed with exit status %2").arg(this->program).arg(code)
                               : tr("%1 failed: %2").arg(this->program, said));
                    return;
                }
                finish(QString());
            });
    deadline.start(TimeoutMs);
    process.start(program, arguments, QIODevice::ReadOnly);
}

ToolCall::~ToolCall()
{
    // With done cleared, any finish reached while killing returns at once, so the callback never
    // runs from the destructor.
    done = nullptr;
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished(1000);
    }
}

void ToolCall::finish(const QString& error)
{
    if (!done)
        return;
    deadline.stop();
    // The callback is taken out before the kill and the call, so any re-entry hits the guard
    // above.
    const Done report = std::move(done);
    done = nullptr;
    if (process.state() != QProcess::NotRunning)
        process.kill();
    report(Result{error.isEmpty() ? output : QByteArray(), error});
    // The object still exists while the callback runs and is deleted later by the event loop.
    deleteLater();
}
