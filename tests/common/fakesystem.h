#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A stand-in system for one test: a fresh state directory, the fake tools of
// sandbox/bin first on PATH, and (after startSystemd) the fake systemd on the
// session bus. Everything is undone by the destructor.
//
//     FakeSystem sys;
//     sys.addPackage("ntp", "1:4.2.8p15");
//     sys.addUnit("ntp", FakeSystem::Active, FakeSystem::Enabled);
//     QVERIFY(sys.startSystemd());
//
// Units are named like the services ("ntp") or in full ("ntp.service").
class FakeSystem
{
public:
    // Restarting: systemd restarts the unit after every crash ("activating").
    enum Activity { Inactive, Active, Failed, Restarting };
    enum Enabling { Disabled, Enabled };

    FakeSystem();
    ~FakeSystem();
    FakeSystem(const FakeSystem&) = delete;
    FakeSystem& operator=(const FakeSystem&) = delete;

    QString stateDir() const { return dir.path(); }
    QString filePath(const QString& relative) const { return dir.filePath(relative); }

    // status is dpkg's two-letter abbreviation: "ii" installed, "rc" removed
    // with its configuration left.
    void addPackage(const QString& name, const QString& version, const QString& status = "ii");
    void addUnit(const QString& unit, Activity activity = Inactive, Enabling enabling = Disabled);
    void setActivity(const QString& unit, Activity activity);
    void setEnabling(const QString& unit, Enabling enabling);
    // The next count starts or restarts of the unit fail.
    void failNextStarts(const QString& unit, int count);
    // The next count starts or restarts are jobs "done" after which the unit is "failed".
    void dieAfterNextStarts(const QString& unit, int count);
    // systemd never reports the end of the next count jobs of the unit.
    void hangNextJobs(const QString& unit, int count);
    QString activeState(const QString& unit) const;
    QString unitFileState(const QString& unit) const;

    // Replaces a tool's default report (timedatectl, chronyc, ntpq, ntpctl).
    void setToolOutput(const QString& tool, const QByteArray& output, int exitCode = 0);
    void setToolExitCode(const QString& tool, int exitCode);
    void setToolDelay(const QString& tool, int seconds);

    // What reached the fake systemd ("StartUnit ntp.service") and the tools
    // ("ntpq -c rv"), oldest first.
    QStringList systemdCalls() const;
    QStringList toolCalls() const;

    // Starts fake-systemd and waits until it owns its bus name.
    bool startSystemd(int timeoutMs = 10000);
    void stopSystemd();

private:
    static QString unitName(const QString& unit);
    void writeFile(const QString& relative, const QByteArray& content) const;
    QByteArray readFile(const QString& relative) const;
    QStringList readLines(const QString& relative) const;

    QTemporaryDir dir;
    QProcess systemd;
    QByteArray oldPath;
    QByteArray oldState;
};
