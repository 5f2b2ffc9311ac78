#pragma once

#include <QString>

#include <functional>

// Controls systemd units. Every operation answers through its callback once
// the work is over: an empty error for success, otherwise a short sentence.
class UnitManager
{
public:
    enum class Command { Start, Stop, Restart, TryRestart };
    using Done = std::function<void(const QString& error)>;
    using StateDone = std::function<void(const QString& activeState)>;

    virtual ~UnitManager() = default;
    // Queues the job and answers when systemd reports it finished.
    virtual void run(Command command, const QString& unitFile, Done done) = 0;
    // Enables or disables the unit file, then reloads the manager.
    virtual void setEnabled(const QString& unitFile, bool enable, Done done) = 0;
    // The unit's ActiveState ("active", "failed", ...); empty when unknown.
    virtual void activeState(const QString& unitFile, StateDone done) = 0;
};
