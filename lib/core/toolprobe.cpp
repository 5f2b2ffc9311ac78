#include "toolprobe.h"

#include <QElapsedTimer>
#include <QProcess>

#include <algorithm>

ToolProbe::ToolProbe(const QString& program, const QStringList& arguments, int timeoutMs,
                     qint64 outputCap)
    : program(program), arguments(arguments), timeoutMs(timeoutMs), outputCap(outputCap)
{
}

std::optional<QString> ToolProbe::run() const
{
    QElapsedTimer clock;
    clock.start();
    QProcess process;
    // Only standard output is judged; an unread error channel would grow without bound.
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(program, arguments, QIODevice::ReadOnly);
    if (!process.waitForStarted(timeoutMs))
        return std::nullopt;

    QByteArray output;
    const auto readCapped = [&process, &output, this]() {
        output += process.read(outputCap - output.size() + 1);
        return output.size() <= outputCap;
    };
    const auto giveUp = [&process]() {
        process.kill();
        process.waitForFinished(-1);
        return std::nullopt;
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
        if (!readCapped())
            return std::nullopt;
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return std::nullopt;
    return QString::fromUtf8(output);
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
    return output && std::all_of(phrases.cbegin(), phrases.cend(),
                                 [&output](const QString& p) { return output->contains(p); });
}
