#pragma once

#include <QObject>
#include <QString>

#include <functional>

// Runs a daemon's own offline parser over a candidate configuration file, for
// the daemons that have one (chronyd -p, openntpd -n). A daemon whose program
// is not installed cannot be broken by its file, so the check is skipped.
class ConfigChecker : public QObject
{
    Q_OBJECT

public:
    using Done = std::function<void(const QString& complaint)>;

    static constexpr int TimeLimitMs = 10000;

    // chronydPath replaces /usr/sbin/chronyd (sandbox only).
    explicit ConfigChecker(const QString& chronydPath, QObject* parent = nullptr);

    // Judges the file at candidate, which will become target; answers an
    // empty complaint when the daemon accepts it or has no parser.
    void check(const QString& unit, const QString& candidate, const QString& target, Done done);

private:
    QString chronydPath;
};
