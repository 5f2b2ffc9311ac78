/*
 * Gathers a SourcesReport for the selected time service without blocking. collect() marks the
 * collector busy and dispatches on the current service. Command-line daemons run through runAll,
 * which starts one ToolCall per argument list and calls a parser once all have answered;
 * systemd-timesyncd is asked for its properties over D-Bus. Every path that is not dropped ends in
 * finish(), which clears busy and emits collected. generation is copied when a look starts and
 * compared when the answer arrives, so an answer after setService switched services is dropped
 * without a signal.
 */
#include "sourcescollector.h"

#include "sourcereportparser.h"
#include "toolcall.h"

#include <adminbus.h>

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QStandardPaths>
#include <QVariantMap>

#include <memory>

namespace {

const char timesyncService[] = "org.freedesktop.timesync1";
const char timesyncPath[] = "/org/freedesktop/timesync1";
const char timesyncInterface[] = "org.freedesktop.timesync1.Manager";

// ntpctl lives in /usr/sbin, which an ordinary user's search path may lack.
QString ntpctlProgram()
{
    // When the search path has no ntpctl, the absolute path is tried. A program missing there too
    // shows up as the tool's error.
    const QString found = QStandardPaths::findExecutable(QStringLiteral("ntpctl"));
    return found.isEmpty() ? QStringLiteral("/usr/sbin/ntpctl") : found;
}

// Several tools asked at once; the last answer completes the look.
struct Outputs
{
    // One slot per call, filled by index, so results keep the order of the calls whatever order
    // the tools finish in.
    QVector<ToolCall::Result> results;
    // Counts the calls not yet answered. The callback that brings it to zero runs the parser.
    int pending = 0;
};

} // namespace

SourcesCollector::SourcesCollector(QObject* parent) : QObject(parent)
{
    // Registration lets SourcesReport travel through queued signal connections and QVariant.
    qRegisterMetaType<SourcesReport>();
}

PackageIndex SourcesCollector::serviceFromUnit(const QString& unit)
{
    // Keys are unit names; timemaster maps to Linuxptp, and any unit not listed, including an
    // empty one, maps to NoPackage.
    static const QMap<QString, PackageIndex> units{
        {QStringLiteral("ntp"), Ntp},
        {QStringLiteral("timemaster"), Linuxptp},
        {QStringLiteral("openntpd"), Openntpd},
        {QStringLiteral("chrony"), Chrony},
        {QStringLiteral("systemd-timesyncd"), Systemd},
    };
    return units.value(unit, NoPackage);
}

void SourcesCollector::setService(PackageIndex service)
{
    // Selecting the same service again leaves a running look untouched.
    if (service == current)
        return;
    current = service;
    // A new generation drops answers to looks already started. Clearing busy lets collect() begin
    // a look for the new service at once, instead of waiting for an answer that will be dropped.
    ++generation;
    busy = false;
}

void SourcesCollector::collect()
{
    // A call while a look runs returns with no signal; the caller receives only the answer to the
    // look already running.
    if (busy)
        return;
    busy = true;
    switch (current) {
    case Chrony:
        collectChrony();
        return;
    case Ntp:
        collectNtp();
        return;
    case Openntpd:
        collectOpenntpd();
        return;
    case Systemd:
        collectTimesyncd();
        return;
    case Linuxptp:
        collectTimemaster();
        return;
    case NoPackage:
        break;
    }
    // With no service selected, collected is emitted before collect() returns.
    SourcesReport report;
    report.problem = tr("No time service is selected.");
    finish(report);
}

// Runs the tools side by side and hands their results, in the order given,
// to parse once the last one has answered.
static void runAll(SourcesCollector* owner, const QString& program, const QList<QStringList>& calls,
                   std::function<void(const QVector<ToolCall::Result>&)> parse)
{
    // Outputs is shared by every callback, so it lives until the last of them is gone.
    auto outputs = std::make_shared<Outputs>();
    outputs->results.resize(calls.size());
    outputs->pending = calls.size();
    for (int i = 0; i < calls.size(); ++i) {
        // Each ToolCall gets owner as its last argument and reports through the callback. With an
        // empty list of calls, none is started and parse never runs.
        new ToolCall(
            program, calls.at(i),
            [outputs, i, parse](const ToolCall::Result& result) {
                outputs->results[i] = result;
                if (--outputs->pending == 0)
                    parse(outputs->results);
            },
            owner);
    }
}

void SourcesCollector::collectReport(const QString& program, const QList<QStringList>& calls,
                                     const Parse& parse)
{
    const int asked = generation;
    runAll(this, program, calls, [this, asked, parse](const QVector<ToolCall::Result>& results) {
        // A look begun for another service is dropped.
        if (asked != generation)
            return;
        SourcesReport report;
        // Only the first call's error becomes the problem; parse must cope with failures of the
        // later calls.
        if (!results.at(0).error.isEmpty())
            report.problem = results.at(0).error;
        else
            report = parse(results);
        finish(report);
    });
}

void SourcesCollector::collectChrony()
{
    collectReport(QStringLiteral("chronyc"),
                  {{"-c", "-n", "sources"}, {"-c", "-n", "sourcestats"}, {"-c", "-n", "tracking"}},
                  [](const QVector<ToolCall::Result>& results) {
                      SourcesReport report =
                          SourceReportParser::chrony(results.at(0).output, results.at(1).output);
                      // A failed tracking call leaves the report without a summary rather than
                      // failing the whole look.
                      if (results.at(2).error.isEmpty())
                          SourceReportParser::addChronyTracking(report, results.at(2).output);
                      return report;
                  });
}

void SourcesCollector::collectNtp()
{
    collectReport(QStringLiteral("ntpq"), {{"-c", "peers", "-n"}},
                  [](const QVector<ToolCall::Result>& results) {
                      return SourceReportParser::ntpqPeers(results.at(0).output);
                  });
}

void SourcesCollector::collectOpenntpd()
{
    collectReport(ntpctlProgram(), {{"-s", "peers"}, {"-s", "status"}},
                  [](const QVector<ToolCall::Result>& results) {
                      return SourceReportParser::ntpctl(results.at(0).output, results.at(1).output);
                  });
}

void SourcesCollector::collectTimemaster()
{
    // timemaster runs ntpd or chronyd beneath it; whichever answers speaks for it.
    const int asked = generation;
    // The daemons are tried one after another: chronyc runs only after ntpq has failed. When
    // neither answers, both errors go into the summary, with no sources and no problem.
    runAll(this, QStringLiteral("ntpq"), {{"-c", "peers", "-n"}},
           [this, asked](const QVector<ToolCall::Result>& ntp) {
               if (asked != generation)
                   return;
               if (ntp.at(0).error.isEmpty()) {
                   SourcesReport report = SourceReportParser::ntpqPeers(ntp.at(0).output);
                   report.summary = tr("As reported by ntpd, which timemaster runs.");
                   finish(report);
                   return;
               }
               const QString ntpError = ntp.at(0).error;
               runAll(this, QStringLiteral("chronyc"),
                      {{"-c", "-n", "sources"}, {"-c", "-n", "sourcestats"}},
                      [this, asked, ntpError](const QVector<ToolCall::Result>& chrony) {
                          // The generation is checked again because setService may run while
                          // chronyc is running.
                          if (asked != generation)
                              return;
                          SourcesReport report;
                          if (chrony.at(0).error.isEmpty()) {
                              report = SourceReportParser::chrony(chrony.at(0).output,
                                                                  chrony.at(1).output);
                              report.summary = tr("As reported by chronyd, which timemaster runs.");
                          } else {
                              report.summary =
                                  tr("Neither daemon that timemaster runs answered (%1; %2): the "
                                     "system clock above is all there is to show.")
                                      .arg(ntpError, chrony.at(0).error);
                          }
                          finish(report);
                      });
           });
}

void SourcesCollector::collectTimesyncd()
{
    QDBusMessage call = QDBusMessage::createMethodCall(
        QLatin1String(timesyncService), QLatin1String(timesyncPath),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("GetAll"));
    // GetAll takes the interface name as its one argument and returns all of that interface's
    // properties as a map.
    call << QLatin1String(timesyncInterface);
    // Looking must not start the daemon: the bus would activate a stopped one.
    call.setAutoStartService(false);
    // The bus call waits at most 10000 ms.
    auto* watcher = new QDBusPendingCallWatcher(VornAdmin::adminBus().asyncCall(call, 10000), this);
    const int asked = generation;
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, asked](QDBusPendingCallWatcher* finished) {
                // deleteLater keeps the watcher valid until this lambda returns; it runs for stale
                // answers too.
                finished->deleteLater();
                if (asked == generation)
                    timesyncdAnswered(finished);
            });
}

void SourcesCollector::timesyncdAnswered(QDBusPendingCallWatcher* watcher)
{
    const QDBusPendingReply<QVariantMap> reply = *watcher;
    SourcesReport report;
    if (reply.isError()) {
        report.problem =
            tr("systemd-timesyncd did not answer on D-Bus: %1").arg(reply.error().message());
        finish(report);
        return;
    }
    const QVariantMap properties = reply.value();
    SourceReportParser::TimesyncdState state;
    state.serverName = properties.value(QStringLiteral("ServerName")).toString();
    state.pollIntervalUsec = properties.value(QStringLiteral("PollIntervalUSec")).toULongLong();
    const QVariant address = properties.value(QStringLiteral("ServerAddress"));
    // ServerAddress arrives as a structure of address family and address bytes. The family is read
    // only to reach the bytes, whose length alone later decides the address kind.
    if (address.canConvert<QDBusArgument>()) {
        const QDBusArgument argument = address.value<QDBusArgument>();
        int family = 0;
        argument.beginStructure();
        argument >> family >> state.serverAddress;
        argument.endStructure();
    }
    const QVariant message = properties.value(QStringLiteral("NTPMessage"));
    if (message.canConvert<QDBusArgument>()) {
        const QDBusArgument argument = message.value<QDBusArgument>();
        quint32 version = 0;
        quint32 mode = 0;
        qint32 precision = 0;
        quint64 rootDelay = 0;
        quint64 rootDispersion = 0;
        bool spike = false;
        quint64 packets = 0;
        argument.beginStructure();
        // The structure's fields must be read in order even when unused, which is why version,
        // mode, precision, the root values and spike are extracted and then ignored.
        argument >> state.leap >> version >> mode >> state.stratum >> precision >> rootDelay >>
            rootDispersion >> state.referenceId >> state.originUsec >> state.receiveUsec >>
            state.transmitUsec >> state.destinationUsec >> spike >> packets >> state.jitterUsec;
        argument.endStructure();
        // A message counts as received when the packet count is above zero or a transmit time is
        // set. When the property is missing, hasMessage stays false.
        state.hasMessage = packets > 0 || state.transmitUsec != 0;
    }
    finish(SourceReportParser::timesyncd(state));
}

void SourcesCollector::finish(const SourcesReport& report)
{
    // busy is cleared before the signal, so a slot connected to collected can start the next look
    // straight away.
    busy = false;
    emit collected(report);
}
