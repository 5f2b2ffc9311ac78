// A refresh with all five services installed and running on the fake system,
// against a baseline that starts the same external programs one after another.
//
//     dbus-run-session -- env VORNADMIN_BUS=session build/bench/bench_reload [rounds]

#include "fakesystem.h"
#include "logiccontroller.h"
#include "servicecatalogue.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {
double medianMs(int rounds, const std::function<void()>& work)
{
    std::vector<double> times;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}
} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("VORN_SOURCE_DIR"))
        qputenv("VORN_SOURCE_DIR", VORN_SOURCE_DIR);
    if (qEnvironmentVariableIsEmpty("VORN_BINARY_DIR"))
        qputenv("VORN_BINARY_DIR", VORN_BINARY_DIR);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 21;

    FakeSystem sys;
    sys.addPackage(QStringLiteral("libsystemd0"), QStringLiteral("252.19-1"));
    for (PackageIndex i = Ntp; i != NoPackage; ++i) {
        const ServiceCatalogue::Entry* e = ServiceCatalogue::entry(i);
        sys.addPackage(e->packageName, QStringLiteral("1.0-1"));
        sys.addUnit(e->serviceName, FakeSystem::Active, FakeSystem::Enabled);
    }
    if (!sys.startSystemd()) {
        std::fputs("fake systemd did not start\n", stderr);
        return 1;
    }

    LogicController controller(true);
    const int before = sys.toolCalls().size();
    controller.reloadSystemState();
    const QStringList calls = sys.toolCalls().mid(before);

    const double refresh = medianMs(rounds, [&controller]() { controller.reloadSystemState(); });
    const double baseline = medianMs(rounds, [&calls]() {
        for (const QString& call : calls) {
            QStringList args = QProcess::splitCommand(call);
            const QString program = args.takeFirst();
            QProcess process;
            process.start(program, args);
            process.waitForFinished(-1);
            process.readAllStandardOutput();
        }
    });

    std::printf("processes started per refresh: %d\n", int(calls.size()));
    for (const QString& call : calls)
        std::printf("  %s\n", qPrintable(call));
    std::printf("median of %d rounds\n", rounds);
    std::printf("baseline (same programs, in turn): %8.2f ms\n", baseline);
    std::printf("reloadSystemState():               %8.2f ms\n", refresh);
    std::printf("ratio:                             %8.2f x\n", refresh / baseline);
    return 0;
}
