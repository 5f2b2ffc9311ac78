// A refresh with all five services installed and running on the fake system.
//
//     dbus-run-session -- env VORNADMIN_BUS=session build/bench/bench_reload [rounds]
//
// 1. Without delay: reloadSystemState() against a baseline that starts the
//    same external programs one after another.
// 2. With every status tool taking 1 s: the time of a refresh that waits and
//    of one that does not, and the longest gap between two event-loop
//    iterations during the latter and during a unit command in the window.

#include "fakesystem.h"
#include "helperdouble.h"
#include "logiccontroller.h"
#include "mainwindow.h"
#include "servicecatalogue.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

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

struct Responsiveness
{
    double totalMs = 0;
    double longestGapMs = 0;
};

// Starts the work, then runs the event loop until done() holds, timing the
// iterations by a timer that fires every 2 ms.
Responsiveness whileLooping(const std::function<void()>& start, const std::function<bool()>& done)
{
    Responsiveness seen;
    QElapsedTimer total;
    QElapsedTimer sinceLast;
    // A short precise timer rather than a zero-delay one, which would keep a
    // core busy and slow down the very tools being waited for.
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    tick.setInterval(2);
    QObject::connect(&tick, &QTimer::timeout, [&]() {
        seen.longestGapMs = std::max(seen.longestGapMs, sinceLast.nsecsElapsed() / 1e6);
        sinceLast.restart();
    });
    total.start();
    sinceLast.start();
    tick.start();
    start();
    seen.longestGapMs = std::max(seen.longestGapMs, sinceLast.nsecsElapsed() / 1e6);
    sinceLast.restart();
    while (!done())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    seen.totalMs = total.nsecsElapsed() / 1e6;
    return seen;
}

void setStatusToolDelay(FakeSystem& sys, int seconds)
{
    for (const char* tool : {"timedatectl", "ntpq", "chronyc", "ntpctl"})
        sys.setToolDelay(QString::fromLatin1(tool), seconds);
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
    QStandardPaths::setTestModeEnabled(true);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 21;

    FakeSystem sys;
    sys.addPackage(QStringLiteral("libsystemd0"), QStringLiteral("252.19-1"));
    for (PackageIndex i = Ntp; i != NoPackage; ++i) {
        const ServiceCatalogue::Entry* e = ServiceCatalogue::entry(i);
        sys.addPackage(e->packageName, QStringLiteral("1.0-1"));
        sys.addUnit(e->serviceName, FakeSystem::Active, FakeSystem::Enabled);
    }
    HelperDouble helper;
    if (!sys.startSystemd() || !helper.start()) {
        std::fputs("fake systemd or helper double did not start\n", stderr);
        return 1;
    }

    LogicController controller(true);
    const int before = sys.toolCalls().size();
    controller.reloadSystemState();
    const QStringList calls = sys.toolCalls().mid(before);

    const auto backToBack = [&calls]() {
        for (const QString& call : calls) {
            QStringList args = QProcess::splitCommand(call);
            const QString program = args.takeFirst();
            QProcess process;
            process.start(program, args);
            process.waitForFinished(-1);
            process.readAllStandardOutput();
        }
    };
    const double refresh = medianMs(rounds, [&controller]() { controller.reloadSystemState(); });
    const double baseline = medianMs(rounds, backToBack);

    std::printf("processes started per refresh: %d\n", int(calls.size()));
    for (const QString& call : calls)
        std::printf("  %s\n", qPrintable(call));
    std::printf("no delay, median of %d rounds\n", rounds);
    std::printf("  baseline (same programs, in turn): %8.2f ms\n", baseline);
    std::printf("  reloadSystemState():               %8.2f ms\n", refresh);
    std::printf("  ratio:                             %8.2f x\n", refresh / baseline);

    // Slow tools: a few rounds are enough, each takes seconds.
    setStatusToolDelay(sys, 1);
    const int slowRounds = std::min(rounds, 5);
    const double slowBaseline = medianMs(slowRounds, backToBack);
    const double slowRefresh =
        medianMs(slowRounds, [&controller]() { controller.reloadSystemState(); });
    // What the machine itself allows: the event loop doing nothing for as long.
    std::vector<Responsiveness> idle;
    std::vector<Responsiveness> async;
    std::vector<Responsiveness> startup;
    std::vector<Responsiveness> command;
    for (int i = 0; i < slowRounds; ++i) {
        QElapsedTimer idleTime;
        idle.push_back(whileLooping([&idleTime]() { idleTime.start(); },
                                    [&idleTime]() { return idleTime.elapsed() >= 1100; }));
        bool reloaded = false;
        const QMetaObject::Connection c = QObject::connect(
            &controller, &LogicController::systemStateReloaded, [&reloaded]() { reloaded = true; });
        async.push_back(whileLooping([&controller]() { controller.reloadSystemStateAsync(); },
                                     [&reloaded]() { return reloaded; }));
        QObject::disconnect(c);

        // The window: its start-up refresh, then a restart of the selected
        // service (the helper's stand-in answers at once; the probes after
        // it take their time).
        std::unique_ptr<MainWindow> window;
        QAction* reload = nullptr;
        startup.push_back(whileLooping(
            [&window, &reload]() {
                window = std::make_unique<MainWindow>(true);
                window->show();
                reload = window->findChild<QAction*>(QStringLiteral("reloadAction"));
            },
            [&reload]() { return reload->isEnabled(); }));
        QAction* restart = window->findChild<QAction*>(QStringLiteral("restartServiceAction"));
        command.push_back(whileLooping([restart]() { restart->trigger(); },
                                       [&reload]() { return reload->isEnabled(); }));
    }

    const auto report = [](const char* what, std::vector<Responsiveness> seen) {
        std::sort(seen.begin(), seen.end(), [](const Responsiveness& a, const Responsiveness& b) {
            return a.totalMs < b.totalMs;
        });
        const double medianTime = seen[seen.size() / 2].totalMs;
        std::sort(seen.begin(), seen.end(), [](const Responsiveness& a, const Responsiveness& b) {
            return a.longestGapMs < b.longestGapMs;
        });
        std::printf("  %-34s %8.2f ms; longest event-loop gap: median %6.2f ms, worst %6.2f ms\n",
                    what, medianTime, seen[seen.size() / 2].longestGapMs, seen.back().longestGapMs);
    };
    std::printf("status tools taking 1 s each, %d rounds (medians unless said)\n", slowRounds);
    std::printf("  baseline (same programs, in turn): %8.2f ms\n", slowBaseline);
    std::printf("  reloadSystemState():               %8.2f ms\n", slowRefresh);
    report("idle event loop, for reference:", idle);
    report("reloadSystemStateAsync():", async);
    report("window start-up until idle:", startup);
    report("window restart until idle:", command);
    return 0;
}
