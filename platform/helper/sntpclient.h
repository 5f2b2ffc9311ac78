#pragma once

#include <QHostAddress>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>

class QHostInfo;
class QUdpSocket;
class SystemClock;

// One SNTP query: resolves the host without blocking, sends one request and
// judges the first answer to it, all within a bounded total wait.
class SntpClient : public QObject
{
    Q_OBJECT

public:
    // An empty error means offsetNs is the server's time minus ours.
    using Done = std::function<void(const QString& error, qint64 offsetNs)>;

    static constexpr int DefaultWaitMs = 5000;

    SntpClient(const SystemClock& clock, quint16 port, int waitMs, QObject* parent = nullptr);
    ~SntpClient() override;

    // Answers through done exactly once.
    void query(const QString& host, Done done);

private:
    void resolved(const QHostInfo& info);
    void send();
    void readAnswer();
    void finish(const QString& error, qint64 offsetNs = 0);

    const SystemClock& clock;
    quint16 port;
    QTimer deadline;
    QString host;
    Done done;
    int lookupId = -1;
    QList<QHostAddress> addresses;
    QHostAddress server;
    QUdpSocket* socket = nullptr;
    quint64 cookie = 0; // our transmit timestamp, echoed by the server
    quint64 sent = 0;   // local time the request left
    bool unmatched = false;
};
