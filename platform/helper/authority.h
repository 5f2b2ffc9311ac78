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
    virtual void check(const QString& busName, const QString& action, Decision done) = 0;
};
