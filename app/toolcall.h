#pragma once

#include <QByteArray>
#include <QObject>
#include <QProcess>
#include <QStringList>
#include <QTimer>

#include <functional>

// Runs a status tool without waiting for it: the answer comes through a
// callback once the tool has exited, failed to start, run past its time or
// printed more than anyone would read. It deletes itself after answering;
// deleting it earlier (or its parent) kills the tool and drops the answer.
class ToolCall : public QObject
{
    Q_OBJECT

public:
    struct Result
    {
        QByteArray output;
        QString error; // empty when the tool ran and exited with status 0
    };
    using Done = std::function<void(const Result&)>;

    static constexpr int TimeoutMs = 10000;
    static constexpr qint64 MaxOutput = 1 << 20;

    ToolCall(const QString& program, const QStringList& arguments, Done done,
             QObject* parent = nullptr);
    ~ToolCall() override;

private:
    void finish(const QString& error);

    QString program;
    QProcess process;
    QTimer deadline;
    QByteArray output;
    QByteArray errors;
    Done done;
};
