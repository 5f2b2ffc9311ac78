/*
 * Runs a daemon's configuration parser as a child process on a candidate file and turns the
 * outcome into a complaint string for the caller's callback, where an empty string means accepted.
 * check picks the program and flags by unit and collects standard error in a capped shared buffer.
 * It also arms a single-shot timer that kills the process after TimeLimitMs. The answer comes
 * either from the start-failure handler or from the finished handler. complaintOf condenses the
 * captured output into one line that names the target rather than the candidate.
 */
#include "configchecker.h"

#include <QFileInfo>
#include <QProcess>
#include <QTimer>

#include <memory>

namespace {

constexpr int MaxComplaintLength = 300;
constexpr int MaxErrorBytes = 16 * 1024;

// The daemon's complaint: its "Fatal error" line, else its first line.
QString complaintOf(const QByteArray& errors, const QString& candidate, const QString& target)
{
    const QString marker = QStringLiteral("Fatal error : ");
    QString first;
    const QStringList lines = QString::fromUtf8(errors).split(QLatin1Char('\n'));
    // If any line holds the "Fatal error : " marker, the text after it wins; otherwise the first
    // non-blank line is used, trimmed. For example, "\nwarning x\nFatal error : bad directive"
    // gives "bad directive".
    for (const QString& line : lines) {
        const int at = line.indexOf(marker);
        if (at >= 0) {
            first = line.mid(at + marker.size());
            break;
        }
        if (first.isEmpty()) {
            first = line.trimmed();
        }
    }
    // The parser only ever saw the temporary file's name, so that name is swapped for target to
    // name the file the user knows, then the result is cut to 300 characters.
    first.replace(candidate, target);
    return first.left(MaxComplaintLength);
}

} // namespace

ConfigChecker::ConfigChecker(const QString& chronydPath, QObject* parent)
    : QObject(parent), chronydPath(chronydPath)
{
}

void ConfigChecker::check(const QString& unit, const QString& candidate, const QString& target,
                          Done done)
{
    QString program;
    QStringList arguments;
    if (unit == QLatin1String("chrony")) {
        program = chronydPath;
        arguments = QStringList{QStringLiteral("-p"), QStringLiteral("-f"), candidate};
    } else if (unit == QLatin1String("openntpd")) {
        // The package's own name for its daemon; /usr/sbin/ntpd may belong to another one.
        program = QStringLiteral("/usr/sbin/openntpd");
        arguments = QStringList{QStringLiteral("-n"), QStringLiteral("-f"), candidate};
    }
    // An unknown unit leaves program empty; both that case and a missing program answer an empty
    // complaint, which counts as accepted.
    if (program.isEmpty() || !QFileInfo(program).isFile()) {
        done(QString());
        return;
    }
    auto* process = new QProcess(this);
    QProcessEnvironment environment;
    // The child gets a fresh environment holding only a fixed PATH and the C locale, so its
    // messages stay untranslated and the English marker that complaintOf searches for can match.
    environment.insert(QStringLiteral("PATH"), QStringLiteral("/usr/sbin:/usr/bin:/sbin:/bin"));
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    process->setProcessEnvironment(environment);
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    // Only the start of the complaint is kept, however much the daemon writes.
    auto errors = std::make_shared<QByteArray>();
    connect(process, &QProcess::readyReadStandardError, process, [process, errors] {
        const QByteArray chunk = process->readAllStandardError();
        // Each chunk is cut to the room left under MaxErrorBytes, so the buffer never grows past
        // 16 KiB.
        errors->append(chunk.left(MaxErrorBytes - errors->size()));
    });
    auto* limit = new QTimer(process);
    limit->setSingleShot(true);
    // kill ends the process as a crash; the finished handler tells this crash from others because
    // the single-shot timer is no longer active once it has fired.
    connect(limit, &QTimer::timeout, process, &QProcess::kill);
    connect(process, &QProcess::errorOccurred, this,
            [process, unit, done](QProcess::ProcessError error) {
                // Only a failed start is answered here, since Qt emits no finished signal in that
                // case; for any other error, the finished handler gives the answer.
                if (error == QProcess::FailedToStart) {
                    process->deleteLater();
                    done(QStringLiteral("the configuration check of %1 could not run").arg(unit));
                }
            });
    connect(
        process, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), this,
        [process, limit, errors, unit, candidate, target, done](int code,
                                                                QProcess::ExitStatus status) {
            process->deleteLater();
            // Exit code 0 means accepted. A crash after the timer fired means the time limit ended
            // the run. Any other ending becomes the daemon's complaint, or a generic rejection
            // when standard error held nothing usable.
            if (status == QProcess::NormalExit && code == 0) {
                done(QString());
            } else if (status == QProcess::CrashExit && !limit->isActive()) {
                done(QStringLiteral("the configuration check of %1 took too long").arg(unit));
            } else {
                // Standard error still unread at exit is appended, and the whole buffer is cut to
                // MaxErrorBytes again before it is condensed.
                const QString complaint =
                    complaintOf(errors->append(process->readAllStandardError()).left(MaxErrorBytes),
                                candidate, target);
                done(complaint.isEmpty() ? QStringLiteral("%1 rejected the configuration").arg(unit)
                                         : complaint);
            }
        });
    process->start(program, arguments);
    // The timer is started after start() and is a child of process, so it is destroyed together
    // with the process.
    limit->start(TimeLimitMs);
}
