#pragma once

#include <QObject>
#include <QString>

namespace VornAdmin {

// Client of the privileged helper. Every request is asynchronous (polkit may
// ask the user for a password first) and answers with one of the signals
// below.
class DbusService : public QObject
{
    Q_OBJECT

public:
    explicit DbusService(QObject* parent = nullptr);
    ~DbusService() override;

    void startService(const QString& service);
    void stopService(const QString& service);
    void restartService(const QString& service);
    void enableService(const QString& service);
    void disableService(const QString& service);

    // Sends the content of the file at source to be installed as target and
    // the unit restarted; source is removed once the helper has answered.
    void moveAndRestart(const QString& source, const QString& target, const QString& service);

    void NTPSync(const QString& server);

    void setMainWindowId(unsigned long long id);
    unsigned long long mainWindowId() const { return windowId; }

signals:
    void confWrited();
    void confWriteError();
    void syncOK();
    void syncError(QString text);
    // A unit command for service ended; error is empty on success, otherwise
    // the helper's explanation.
    void unitCommandFinished(QString service, QString error);

private:
    void unitCommand(const char* method, const QString& service);

    unsigned long long windowId = 0;
};

} // namespace VornAdmin
