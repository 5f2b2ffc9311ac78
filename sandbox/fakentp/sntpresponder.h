#pragma once

#include <QObject>
#include <QString>
#include <QUdpSocket>

// Answers SNTP requests on 127.0.0.1 with this machine's clock, as a
// synchronised stratum 2 server would. While the file silentFlag exists it
// answers nothing, so that a client's timeout can be seen.
class SntpResponder : public QObject
{
    Q_OBJECT

public:
    explicit SntpResponder(const QString& silentFlag, QObject* parent = nullptr);

    bool listen(quint16 port);
    quint16 port() const { return socket.localPort(); }

private:
    void answer();

    QUdpSocket socket;
    QString silentFlag;
};
