#pragma once

#include "othersources.h"

#include <QString>

// What systemd-timesyncd uses besides its main file: the drop-ins of
// timesyncd.conf.d in /etc, /run, /usr/local/lib and /usr/lib (all *.conf
// files in lexical order of their names, a name in an earlier directory
// hiding the same name in later ones), read after the main file, where an
// NTP= or FallbackNTP= line adds to its list and an empty one empties it; and
// the servers that DHCP gave a link, which come before all of them.
class TimesyncdSources
{
public:
    TimesyncdSources() = delete;

    static const QStringList dropInDirs;

    // mainFile is the edited file's system path; showTimesync is the output of
    // "timedatectl show-timesync" (empty when it is not known).
    static OtherSources resolve(const QString& mainFile, const QString& showTimesync = QString());

    // The link servers of a "timedatectl show-timesync" report, each with the
    // name of the link that has it where networkd's state says so.
    static QVector<OtherSources::Row> linkServers(const QString& showTimesync);
};
