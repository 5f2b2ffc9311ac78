// Reading a 10,000-line configuration file, against a baseline that only reads
// the same file and splits it into lines.
//
//     build/bench/bench_confreader [rounds]

#include "logiccontroller.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {
QByteArray mixedFile(int lines)
{
    const char* const samples[] = {
        "server %1.pool.example.org iburst minpoll 4 maxpoll 10",
        "pool %1.debian.pool.ntp.org iburst",
        "# comment number %1 with some words",
        "restrict -4 default kod notrap nomodify nopeer noquery limited",
        "driftfile /var/lib/ntp/ntp.drift",
        "NTP=alpha%1 beta gamma",
        "   ",
        "statsdir /var/log/ntpstats/ # trailing %1",
        "filegen loopstats file loopstats type day enable",
        "key%1 = value%1",
    };
    QByteArray out;
    for (int i = 0; i < lines; ++i)
        out += QByteArray(samples[i % 10]).replace("%1", QByteArray::number(i)) + '\n';
    return out;
}

double medianMs(int rounds, const std::function<int()>& work)
{
    std::vector<double> times;
    // Summing each round's result into sink and testing it makes the work's result used, so the
    // compiler cannot drop it; counts are never negative, so nothing is printed.
    int sink = 0;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer timer;
        timer.start();
        sink += work();
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    if (sink < 0)
        std::puts("");
    // After sorting, the middle entry is the median: for 51 rounds, index 25.
    return times[times.size() / 2];
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // A missing number or a zero from atoi still gives at least one round; without an argument, 51
    // rounds run.
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 51;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.conf"));
    QFile file(path);
    // If the file cannot be created or written, the program returns 1 before any timing.
    if (!file.open(QIODevice::WriteOnly) || file.write(mixedFile(10000)) < 0)
        return 1;
    file.close();

    const double baseline = medianMs(rounds, [&path]() {
        QFile in(path);
        if (!in.open(QIODevice::ReadOnly | QIODevice::Text))
            return 0;
        QTextStream stream(&in);
        QStringList lines;
        QString line;
        while (stream.readLineInto(&line))
            lines.append(line);
        return int(lines.size());
    });
    // Both lambdas return a count so sink has work to absorb; a ratio above 1 means
    // readPlainConfFile takes longer than a plain read and split.
    const double reader = medianMs(
        rounds, [&path]() { return int(LogicController::readPlainConfFile(path).size()); });

    std::printf("10000 lines, median of %d rounds\n", rounds);
    std::printf("baseline (read + split into lines): %8.3f ms\n", baseline);
    std::printf("readPlainConfFile:                  %8.3f ms\n", reader);
    std::printf("ratio:                              %8.2f x\n", reader / baseline);
    return 0;
}
