#pragma once

#include <QObject>
#include <QUdpSocket>

// A one-socket SNTP server on a loopback address for tests. It answers each
// request with its own clock ahead of ours by offsetNs, spoiled as a test asks.
class FakeNtpServer : public QObject
{
    Q_OBJECT

public:
    // ForgedFirst: a reply with a wrong originate comes before the true one.
    // EraBoundary: a clock read as zero seconds of an NTP era; UnixEpoch: one
    // that reads 1970-01-01.
    enum class Fault {
        None,
        ClientMode,
        StratumZero,
        LeapAlarm,
        WrongOriginate,
        ForgedFirst,
        EraBoundary,
        UnixEpoch,
        Silent
    };

    explicit FakeNtpServer(const QHostAddress& address = QHostAddress::LocalHost,
                           QObject* parent = nullptr);

    bool isListening() const { return socket.state() == QAbstractSocket::BoundState; }
    quint16 port() const { return socket.localPort(); }
    void setOffsetNs(qint64 offset) { offsetNs = offset; }
    void setFault(Fault value) { fault = value; }
    int requests() const { return received; }
    // The last request as it arrived.
    QByteArray lastRequest() const { return request; }

private:
    void answer();

    QUdpSocket socket;
    qint64 offsetNs = 0;
    Fault fault = Fault::None;
    int received = 0;
    QByteArray request;
};
