#pragma once

#include <QString>

// systemd's time spans as its configuration files take them: "2048", "5min",
// "1h 30s", "1.5h", "infinity". A bare number counts in seconds.
class TimeSpan
{
public:
    TimeSpan() = delete;

    // The span in whole seconds; false when the text is not a span, is
    // infinite, or has a part of a second.
    static bool wholeSeconds(const QString& text, qint64* seconds);
};
