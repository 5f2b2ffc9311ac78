#pragma once

#include "timesource.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QString>

// Turns what each time daemon's own tool or interface reports about its
// sources into rows. A line that does not fit the tool's format is left out
// and named in the report's problem, so a changed tool never fills the table
// with nonsense.
class SourceReportParser
{
    Q_DECLARE_TR_FUNCTIONS(SourceReportParser)

public:
    SourceReportParser() = delete;

    // chronyc -c -n sources and chronyc -c -n sourcestats.
    static SourcesReport chrony(const QByteArray& sources, const QByteArray& sourcestats);
    // chronyc -c -n tracking: the reference and leap status, as a summary.
    static void addChronyTracking(SourcesReport& report, const QByteArray& tracking);
    // ntpq -c peers -n.
    static SourcesReport ntpqPeers(const QByteArray& peers);
    // ntpctl -s peers and ntpctl -s status.
    static SourcesReport ntpctl(const QByteArray& peers, const QByteArray& status);

    // The properties of systemd-timesyncd's manager object that matter here.
    struct TimesyncdState
    {
        QString serverName;
        QByteArray serverAddress; // 4 or 16 bytes; empty when none is in use
        quint64 pollIntervalUsec = 0;
        bool hasMessage = false; // an NTP message was received
        quint32 leap = 0;
        quint32 stratum = 0;
        QByteArray referenceId;
        quint64 originUsec = 0;
        quint64 receiveUsec = 0;
        quint64 transmitUsec = 0;
        quint64 destinationUsec = 0;
        quint64 jitterUsec = 0;
    };
    static SourcesReport timesyncd(const TimesyncdState& state);

    // The leap indicator in words.
    static QString leapText(int leap);
    // A reference identifier: four letters from a stratum 1 server or a kiss
    // code (stratum 0), an IPv4 address (or a hash of an IPv6 one) from others.
    static QString referenceText(quint32 id, int stratum);
};
