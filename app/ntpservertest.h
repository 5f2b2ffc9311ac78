#pragma once

#include <QHostAddress>
#include <QObject>
#include <QString>
#include <QTimer>

class QHostInfo;
class QUdpSocket;

// Asks one NTP server for the time, once, as an ordinary user: no privileges
// and no change to the clock. The answer is finished(), exactly once per test.
class NtpServerTest : public QObject
{
    Q_OBJECT

public:
    struct Outcome
    {
        QString error; // empty when the server answered usefully
        int stratum = 0;
        QString reference;
        int leap = 0;
        qint64 offsetNs = 0;
        qint64 delayNs = 0;
    };

    static constexpr quint16 NtpPort = 123;
    static constexpr int DefaultWaitMs = 5000;

    explicit NtpServerTest(QObject* parent = nullptr);
    ~NtpServerTest() override;

    void setWaitMs(int ms) { deadline.setInterval(ms); }
    bool isRunning() const { return running; }

    // "host", "host:port", "[IPv6]:port" or a bare IPv6 address.
    static bool splitServer(const QString& text, QString& host, quint16& port);
    // The outcome as the lines the window shows.
    static QString describe(const Outcome& outcome);

    // False, with nothing sent, when text names no server.
    bool start(const QString& text);

signals:
    void finished(const NtpServerTest::Outcome& outcome);

private:
    void resolved(const QHostInfo& info);
    void readAnswer();
    void finish(const Outcome& outcome);
    void fail(const QString& error);

    QTimer deadline;
    QString host;
    quint16 port = NtpPort;
    int lookupId = -1;
    QHostAddress server;
    QUdpSocket* socket = nullptr;
    quint64 cookie = 0;
    quint64 sent = 0;
    bool running = false;
};

Q_DECLARE_METATYPE(NtpServerTest::Outcome)
