#include "fakemanager.h"
#include "unitstore.h"

#include "adminbus.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDir>
#include <QTimer>
#include <cstdio>

// A stand-in for systemd on the administration bus. Units and their states
// live in $VORN_FAKE_STATE/units; "ready" on standard output tells the
// starter that the bus name is owned.
int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QString stateDir = qEnvironmentVariable("VORN_FAKE_STATE");
    if (stateDir.isEmpty() || !QDir(stateDir).exists()) {
        std::fprintf(stderr, "fake-systemd: VORN_FAKE_STATE must name an existing directory\n");
        return 2;
    }

    // Started by bus activation it serves the bus that started it.
    QDBusConnection bus = qEnvironmentVariableIsSet("DBUS_STARTER_ADDRESS")
                              ? QDBusConnection::connectToBus(QDBusConnection::ActivationBus,
                                                              QStringLiteral("starter"))
                              : VornAdmin::adminBus();
    const UnitStore store(stateDir);
    FakeManager manager(store, bus);
    if (!bus.registerObject(QStringLiteral("/org/freedesktop/systemd1"), &manager,
                            QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals |
                                QDBusConnection::ExportAllProperties)) {
        std::fprintf(stderr, "fake-systemd: cannot register the manager object\n");
        return 1;
    }
    manager.exportUnits();
    if (!bus.registerService(QStringLiteral("org.freedesktop.systemd1"))) {
        std::fprintf(stderr, "fake-systemd: cannot own org.freedesktop.systemd1: %s\n",
                     qPrintable(bus.lastError().message()));
        return 1;
    }
    // A test's private bus goes away with the test; so does this stand-in.
    QTimer busWatch;
    QObject::connect(&busWatch, &QTimer::timeout, &app, [&bus] {
        if (!bus.isConnected())
            QCoreApplication::exit(0);
    });
    busWatch.start(1000);
    std::printf("ready\n");
    std::fflush(stdout);
    return app.exec();
}
