#include "fakeauthority.h"

#include "adminbus.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusError>
#include <QDir>
#include <cstdio>

// A stand-in for polkit's authority on the administration bus; decisions and
// the call log live in $VORN_FAKE_STATE. "ready" on standard output tells the
// starter that the bus name is owned.
int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QString stateDir = qEnvironmentVariable("VORN_FAKE_STATE");
    if (stateDir.isEmpty() || !QDir(stateDir).exists()) {
        std::fprintf(stderr, "fake-polkit: VORN_FAKE_STATE must name an existing directory\n");
        return 2;
    }
    QDBusConnection bus = VornAdmin::adminBus();
    const QDBusConnection forger = QDBusConnection::connectToBus(
        qgetenv("VORNADMIN_BUS") == "session" ? QDBusConnection::SessionBus
                                              : QDBusConnection::SystemBus,
        QStringLiteral("forger"));
    FakeAuthority authority(stateDir, forger);
    if (!bus.registerVirtualObject(QStringLiteral("/org/freedesktop/PolicyKit1/Authority"),
                                   &authority) ||
        !bus.registerService(QStringLiteral("org.freedesktop.PolicyKit1"))) {
        std::fprintf(stderr, "fake-polkit: cannot own org.freedesktop.PolicyKit1: %s\n",
                     qPrintable(bus.lastError().message()));
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    return app.exec();
}
