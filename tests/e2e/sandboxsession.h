#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The sandbox a test runs in (started by sandbox/vorn-sandbox): its root
// standing for "/", the fake system's state and the samples both came from.
class SandboxSession
{
public:
    // False, with a reason, outside a sandbox.
    static bool available(QString* reason);

    // Puts the sample files and states back, undoing what a test changed.
    static bool reset();

    static QString rootPath(const QString& path);
    static QString statePath(const QString& relative);
    static QString samplePath(const QString& path);
    static QByteArray readFile(const QString& path);
    // What reached the fake systemd, "<Method> <unit>" per call.
    static QStringList systemdCalls();
    // A silent NTP server lets requests time out.
    static void setNtpServerSilent(bool silent);
};
