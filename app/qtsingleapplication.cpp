#include "qtsingleapplication.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QThread>
#include <QWidget>

#include <unistd.h>

namespace {

// A message is one line of UTF-8; the receiver answers with one line.
const char ackLine[] = "ack\n";
const qint64 maxMessageBytes = 4096;
const int connectRetryMs = 50;

} // namespace

QtSingleApplication::QtSingleApplication(int& argc, char** argv, bool GUIenabled)
    : QApplication(argc, argv), appId(QFileInfo(QCoreApplication::applicationFilePath()).fileName())
{
    // Qt 5 knows no application object without a GUI beside QCoreApplication;
    // the flag stays for the callers that pass it.
    Q_UNUSED(GUIenabled)
    startInstance();
}

QtSingleApplication::QtSingleApplication(const QString& appId, int& argc, char** argv)
    : QApplication(argc, argv), appId(appId)
{
    startInstance();
}

QtSingleApplication::~QtSingleApplication()
{
    delete server;
    delete lock;
}

QString QtSingleApplication::pathFor(const QString& suffix) const
{
    // The runtime directory is the user's own (mode 0700), so no other user
    // can reach the socket or take the lock.
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty())
        dir = QDir::tempPath();
    return dir + QLatin1Char('/') + appId + QLatin1Char('-') + QString::number(::getuid()) + suffix;
}

void QtSingleApplication::startInstance()
{
    lock = new QLockFile(pathFor(QStringLiteral(".lock")));
    // A lock is stale only when its process is gone; a live holder keeps it
    // however old it is.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0)) {
        running = lock->error() == QLockFile::LockFailedError;
        return;
    }

    const QString socketPath = pathFor(QStringLiteral(".socket"));
    // We hold the lock, so a socket file left here belongs to a dead instance.
    QLocalServer::removeServer(socketPath);
    server = new QLocalServer;
    server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server, &QLocalServer::newConnection, this, &QtSingleApplication::acceptConnections);
    server->listen(socketPath);
}

bool QtSingleApplication::isRunning() const
{
    return running;
}

bool QtSingleApplication::sendMessage(const QString& message, int timeoutMs)
{
    if (!running || message.contains(QLatin1Char('\n')))
        return false;

    QDeadlineTimer deadline(timeoutMs);
    QLocalSocket socket;
    const QString socketPath = pathFor(QStringLiteral(".socket"));
    // The running instance may hold the lock but not listen yet.
    forever
    {
        socket.connectToServer(socketPath);
        if (socket.waitForConnected(int(deadline.remainingTime())))
            break;
        if (deadline.hasExpired())
            return false;
        QThread::msleep(
            static_cast<unsigned long>(qMin<qint64>(connectRetryMs, deadline.remainingTime())));
        if (deadline.hasExpired())
            return false;
    }

    socket.write(message.toUtf8() + '\n');
    if (!socket.waitForBytesWritten(int(deadline.remainingTime())))
        return false;
    while (!socket.canReadLine()) {
        if (deadline.hasExpired() || !socket.waitForReadyRead(int(deadline.remainingTime())))
            return false;
    }
    return socket.readLine() == ackLine;
}

void QtSingleApplication::setActivationWindow(QWidget* window, bool activateOnMessage)
{
    this->window = window;
    this->activateOnMessage = activateOnMessage;
}

void QtSingleApplication::activateWindow()
{
    if (!window)
        return;
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->raise();
    window->activateWindow();
}

void QtSingleApplication::acceptConnections()
{
    while (QLocalSocket* socket = server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket]() { readMessage(socket); });
    }
}

void QtSingleApplication::readMessage(QLocalSocket* socket)
{
    if (!socket->canReadLine()) {
        // A peer that sends no line end within the bound is not one of ours.
        if (socket->bytesAvailable() > maxMessageBytes)
            socket->abort();
        return;
    }
    const QString message = QString::fromUtf8(socket->readLine(maxMessageBytes + 1)).trimmed();
    socket->write(ackLine);
    socket->flush();
    socket->disconnectFromServer();
    emit messageReceived(message);
    if (activateOnMessage)
        activateWindow();
}
