#pragma once

#include <QApplication>
#include <QPointer>
#include <QString>

class QLocalServer;
class QLocalSocket;
class QLockFile;

// An application object of which one instance runs per user and
// application id. The first instance holds a lock file and listens on a local
// socket, both in the user's runtime directory; a later one finds the lock
// held and passes its message to the first over that socket. A lock or
// socket left by a crashed instance is taken over.
class QtSingleApplication : public QApplication
{
    Q_OBJECT

public:
    // The id is the executable's name.
    QtSingleApplication(int& argc, char** argv, bool GUIenabled = true);
    QtSingleApplication(const QString& appId, int& argc, char** argv);
    ~QtSingleApplication() override;

    bool isRunning() const;
    QString id() const { return appId; }

    // Delivers message to the running instance; true once it confirmed
    // receipt within timeoutMs. False when this is the running instance.
    bool sendMessage(const QString& message, int timeoutMs = 5000);

    // The window raised and activated on each message when activateOnMessage.
    void setActivationWindow(QWidget* window, bool activateOnMessage = true);
    QWidget* activationWindow() const { return window; }

public slots:
    void activateWindow();

signals:
    void messageReceived(const QString& message);

private:
    void startInstance();
    QString pathFor(const QString& suffix) const;
    void acceptConnections();
    void readMessage(QLocalSocket* socket);

    QString appId;
    QLockFile* lock = nullptr;
    QLocalServer* server = nullptr;
    bool running = false;
    QPointer<QWidget> window;
    bool activateOnMessage = false;
};
