#pragma once

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QStringList>
#include <QThread>

// Stands in for the privileged helper on the test's bus, recording every
// request instead of acting. It answers from a connection and a thread of its
// own, so that a client's blocking calls get their reply.
class HelperDouble : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.vorn.admin.helper")

public:
    HelperDouble();
    ~HelperDouble() override;

    // Takes the helper's name on the bus; false when it could not.
    bool start();

    // Every request is refused with this error while it is set.
    void refuseWith(const QString& name, const QString& message);
    // While holding, the answers to InstallConfig are kept back, as when the
    // password prompt or the restart takes a while; releaseHeld sends them,
    // oldest first, and answers the following ones again at once.
    void holdInstallAnswers();
    int heldAnswers() const;
    void releaseHeld();
    // Forgets what was received and answers every request again.
    void reset();

    // "Method arg1 arg2 ...", oldest first; a configuration's content is kept
    // apart, in contents().
    QStringList calls() const;
    // The content of every InstallConfig, oldest first.
    QStringList contents() const;
    // The digest of every InstallConfig, oldest first.
    QStringList digests() const;

public slots:
    void StartUnit(const QString& unit);
    void StopUnit(const QString& unit);
    void RestartUnit(const QString& unit);
    void EnableUnit(const QString& unit);
    void DisableUnit(const QString& unit);
    void InstallConfig(const QString& unit, const QString& target, const QString& content,
                       const QString& digest);
    void SyncClock(const QString& server);

private:
    void record(const QStringList& call, bool install = false);

    QThread thread;
    QDBusConnection bus;
    mutable QMutex mutex;
    QStringList received;
    QStringList installed;
    QStringList installDigests;
    bool holding = false;
    QList<QDBusMessage> held;
    QString errorName;
    QString errorMessage;
};
