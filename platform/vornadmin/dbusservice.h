#pragma once

#include <QObject>
#include <QSet>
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

    enum class WriteOutcome { Written, Failed, ChangedElsewhere };
    Q_ENUM(WriteOutcome)

    // Sends the content of the file at source to be installed as target and
    // the unit restarted; readDigest says what the caller read of target
    // (Helper::contentDigest, or Helper::DigestAbsent), and the helper writes
    // nothing when target holds anything else by then. source is removed once
    // the helper has answered, when it cannot be sent, or when this object
    // goes before the answer.
    void moveAndRestart(const QString& source, const QString& target, const QString& service,
                        const QString& readDigest);

    void NTPSync(const QString& server);

    void setMainWindowId(unsigned long long id);
    unsigned long long mainWindowId() const { return windowId; }

signals:
    void confWrited();
    void confWriteError();
    // Every answer to moveAndRestart, before confWrited or confWriteError:
    // the target it was for and, unless written, the reason for the user.
    void confWriteFinished(const QString& target, VornAdmin::DbusService::WriteOutcome outcome,
                           const QString& message);
    void syncOK();
    void syncError(QString text);
    // A unit command for service ended; error is empty on success, otherwise
    // the helper's explanation.
    void unitCommandFinished(QString service, QString error);

private:
    void unitCommand(const char* method, const QString& service);
    void finishWrite(const QString& target, WriteOutcome outcome, const QString& message);

    unsigned long long windowId = 0;
    QSet<QString> pendingSources;
};

} // namespace VornAdmin
