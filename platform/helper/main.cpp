/*
 * Turns the command line into settings, routes SIGTERM and SIGINT into the event loop, picks the
 * system bus (or the session bus in the sandbox), builds the clock, polkit authority, systemd unit
 * manager, config checker, file store and installer, and hands them to HelperService. The service
 * is then put on the bus under its object path and name. The event loop runs until the service
 * reports idle, a signal arrives or the bus connection is lost. Usage errors exit with 2 and other
 * setup failures with 1.
 */
#include "configchecker.h"
#include "configfilestore.h"
#include "configinstaller.h"
#include "helperinterface.h"
#include "helperservice.h"
#include "polkitauthority.h"
#include "realclock.h"
#include "recordingclock.h"
#include "systemdunitmanager.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace {

// Default quiet time before the helper quits; only a sandbox run can change it, through --idle-ms.
constexpr int IdleMs = 30000;
// The standard NTP UDP port; a sandbox run may point at a test server on another port.
constexpr quint16 NtpPort = 123;
// How often the bus connection is polled to see whether it is still up.
constexpr int BusWatchMs = 500;

// The defaults here are what every normal run uses; parseSettings changes them only under
// --sandbox.
struct Settings
{
    bool sandbox = false;
    QString root;
    QString chronyd = QStringLiteral("/usr/sbin/chronyd");
    quint16 ntpPort = NtpPort;
    int idleMs = IdleMs;
    SystemdUnitManager::Timeouts systemd;
};

// Write end of the pipe that turns SIGTERM and SIGINT into an event, so that
// the helper leaves through its event loop and destructors run (and leak
// checkers see a normal exit).
int signalPipe = -1;

// Runs as a signal handler, so it only calls write, which is async-signal-safe. errno is saved and
// restored because write may change it under the interrupted code. The pipe is non-blocking, so if
// it is full the byte is dropped instead of blocking, and one pending byte is already enough to
// wake the loop.
void onSignal(int)
{
    const int saved = errno;
    const char byte = 0;
    [[maybe_unused]] const ssize_t ignored = write(signalPipe, &byte, 1);
    errno = saved;
}

// The pipe is made and signalPipe set before either handler is installed, so a signal can never
// write to -1. Returns false if the pipe or either sigaction call fails, and main then exits with
// 1.
bool quitOnSignals(QCoreApplication& app)
{
    int fds[2];
    if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) {
        return false;
    }
    signalPipe = fds[1];
    // Parented to the application, so the notifier is destroyed with it.
    auto* notifier = new QSocketNotifier(fds[0], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, &QCoreApplication::quit);
    struct sigaction action
    {
    };
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    // System calls interrupted by the handler resume instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    return sigaction(SIGTERM, &action, nullptr) == 0 && sigaction(SIGINT, &action, nullptr) == 0;
}

// Sandbox settings come only from this command line, never from a caller
// or the environment.
bool parseSettings(const QCoreApplication& app, Settings* settings, QString* error)
{
    QCommandLineParser parser;
    const QCommandLineOption sandbox(QStringLiteral("sandbox"),
                                     QStringLiteral("Run on the session bus for tests."));
    const QCommandLineOption root(QStringLiteral("root"),
                                  QStringLiteral("Sandbox directory that stands for /."),
                                  QStringLiteral("dir"));
    const QCommandLineOption chronyd(QStringLiteral("chronyd"),
                                     QStringLiteral("Sandbox chronyd program."),
                                     QStringLiteral("path"));
    const QCommandLineOption ntpPort(QStringLiteral("ntp-port"),
                                     QStringLiteral("Sandbox NTP server port."),
                                     QStringLiteral("port"));
    const QCommandLineOption idleMs(QStringLiteral("idle-ms"),
                                    QStringLiteral("Sandbox idle time before exit."),
                                    QStringLiteral("ms"));
    const QCommandLineOption systemdMs(QStringLiteral("systemd-timeout-ms"),
                                       QStringLiteral("Sandbox bound on every wait for systemd."),
                                       QStringLiteral("ms"));
    parser.addOptions({sandbox, root, chronyd, ntpPort, idleMs, systemdMs});
    if (!parser.parse(app.arguments())) {
        *error = parser.errorText();
        return false;
    }
    // Positional arguments are refused outright, not ignored.
    if (!parser.positionalArguments().isEmpty()) {
        *error = QStringLiteral("unexpected arguments");
        return false;
    }
    settings->sandbox = parser.isSet(sandbox);
    // Any sandbox-only option without --sandbox is an error, so a normal run cannot have its
    // paths, port or timeouts changed.
    if (!settings->sandbox) {
        if (parser.isSet(root) || parser.isSet(chronyd) || parser.isSet(ntpPort) ||
            parser.isSet(idleMs) || parser.isSet(systemdMs)) {
            *error = QStringLiteral("--root, --chronyd, --ntp-port, --idle-ms and "
                                    "--systemd-timeout-ms need --sandbox");
            return false;
        }
        return true;
    }
    const QFileInfo rootInfo(parser.value(root));
    if (!parser.isSet(root) || !rootInfo.isAbsolute() || !rootInfo.isDir()) {
        *error = QStringLiteral("--sandbox needs --root with an existing absolute directory");
        return false;
    }
    // cleanPath drops a trailing slash and "." or ".." parts, e.g. "/tmp/sb/" becomes "/tmp/sb",
    // so appending "/clock-steps.log" later forms a single clean path.
    settings->root = QDir::cleanPath(rootInfo.absoluteFilePath());
    if (parser.isSet(chronyd)) {
        settings->chronyd = parser.value(chronyd);
        if (!QFileInfo(settings->chronyd).isAbsolute()) {
            *error = QStringLiteral("--chronyd needs an absolute path");
            return false;
        }
    }
    if (parser.isSet(ntpPort)) {
        bool ok = false;
        const uint port = parser.value(ntpPort).toUInt(&ok);
        // toUInt accepts values up to 4294967295, so the range is checked before narrowing; e.g.
        // 70000 is refused rather than wrapping to 4464.
        if (!ok || port == 0 || port > 65535) {
            *error = QStringLiteral("--ntp-port needs a port number");
            return false;
        }
        settings->ntpPort = static_cast<quint16>(port);
    }
    if (parser.isSet(idleMs)) {
        bool ok = false;
        settings->idleMs = parser.value(idleMs).toInt(&ok);
        if (!ok || settings->idleMs <= 0) {
            *error = QStringLiteral("--idle-ms needs a positive number");
            return false;
        }
    }
    if (parser.isSet(systemdMs)) {
        bool ok = false;
        const int ms = parser.value(systemdMs).toInt(&ok);
        if (!ok || ms <= 0) {
            *error = QStringLiteral("--systemd-timeout-ms needs a positive number");
            return false;
        }
        // One sandbox value bounds both fields of the systemd timeouts.
        settings->systemd = {ms, ms};
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    Settings settings;
    QString error;
    if (!parseSettings(app, &settings, &error)) {
        std::fprintf(stderr, "vornadmin-helper: %s\n", qPrintable(error));
        return 2;
    }
    if (!quitOnSignals(app)) {
        std::fprintf(stderr, "vornadmin-helper: cannot handle signals\n");
        return 1;
    }
    // The sandbox uses the session bus, so tests run without the system bus.
    QDBusConnection bus =
        settings.sandbox ? QDBusConnection::sessionBus() : QDBusConnection::systemBus();
    if (!bus.isConnected()) {
        std::fprintf(stderr, "vornadmin-helper: no bus\n");
        return 1;
    }
    // Declared before the service that holds a reference to it; in the sandbox, steps go to
    // clock-steps.log under the root instead of the real clock.
    std::unique_ptr<SystemClock> clock;
    if (settings.sandbox) {
        clock =
            std::make_unique<RecordingClock>(settings.root + QStringLiteral("/clock-steps.log"));
    } else {
        clock = std::make_unique<RealClock>();
    }
    // Each object here is referenced by the ones declared after it. Locals are destroyed in
    // reverse order, so the service goes first and never outlives anything it uses.
    PolkitAuthority authority(bus);
    SystemdUnitManager units(bus, settings.systemd);
    ConfigChecker checker(settings.chronyd);
    const ConfigFileStore store(settings.root);
    ConfigInstaller installer(units, checker, store);
    HelperService service(bus, {authority, units, installer, *clock, settings.ntpPort},
                          settings.idleMs);
    QObject::connect(&service, &HelperService::idle, &app, &QCoreApplication::quit);

    // The object is registered before the name is claimed, so once the name is owned, calls to the
    // object path already reach the service.
    if (!bus.registerVirtualObject(QLatin1String(VornAdmin::Helper::ObjectPath), &service) ||
        !bus.registerService(QLatin1String(VornAdmin::Helper::ServiceName))) {
        std::fprintf(stderr, "vornadmin-helper: cannot own %s\n", VornAdmin::Helper::ServiceName);
        return 1;
    }
    // Nobody can call a helper whose bus has gone: leave with it.
    QTimer busWatch;
    // Captures bus by reference; bus and busWatch are both locals of main that live until exec
    // returns.
    QObject::connect(&busWatch, &QTimer::timeout, &app, [&bus] {
        if (!bus.isConnected()) {
            std::fprintf(stderr, "vornadmin-helper: the bus went away\n");
            QCoreApplication::quit();
        }
    });
    busWatch.start(BusWatchMs);
    return app.exec();
}
