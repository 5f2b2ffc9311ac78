#pragma once

#include <QMetaType>
#include <QString>
#include <QVector>

#include <cmath>

// One time source as a daemon reports it. Values a tool does not give stay
// unknown: NaN for the seconds, -1 for the counters.
struct TimeSource
{
    enum class State { Selected, Candidate, Outlier, Falseticker, Unreachable, Unusable, Unknown };

    QString address; // or the reference clock's name
    QString name;    // host or pool name, where the tool gives one
    bool refclock = false;
    State state = State::Unknown;
    int stratum = -1;
    int pollSeconds = -1;
    int reach = -1; // the last eight polls, newest in the lowest bit
    double offsetSeconds = NAN;
    double delaySeconds = NAN;
    double jitterSeconds = NAN;
};

// What one look at a service gave: its sources, a line about the service as a
// whole, and what went wrong on the way (empty when nothing did).
struct SourcesReport
{
    QVector<TimeSource> sources;
    QString summary;
    QString problem;
};

Q_DECLARE_METATYPE(SourcesReport)
