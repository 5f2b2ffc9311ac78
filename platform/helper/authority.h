#pragma once

#include <QString>

#include <functional>

// Decides whether the sender of a request may perform an action.
class Authority
{
public:
    using Decision = std::function<void(bool allowed)>;

    virtual ~Authority() = default;
    // Answers through done exactly once, possibly after the user was asked.
    // cancellationId names the check for cancel(); unique among pending checks.
    virtual void check(const QString& busName, const QString& action, const QString& cancellationId,
                       Decision done) = 0;
    // Gives up a pending check (its caller left); done then answers not allowed.
    virtual void cancel(const QString& cancellationId) = 0;
};
