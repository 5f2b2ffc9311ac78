/*
 * Rebuilds systemd-timesyncd's NTP and FallbackNTP lists the way the daemon assembles them.
 * resolve() replays the main file and then each drop-in through applyFile, which appends to or
 * empties the two lists in order and records which file emptied each last. It then asks
 * linkServers for the DHCP servers of networkd's links. The result's rows list link servers first,
 * then every entry not from the main file; its notes name each link's servers, any file that
 * replaced a list, and each other file's count.
 */
#include "timesyncdsources.h"

#include <QCoreApplication>
#include <QHash>
#include <QRegularExpression>
#include <QVector>

namespace {

struct Entry
{
    QString address;
    QString origin;
};

// One list as the daemon builds it, and the file that last emptied it.
struct ServerList
{
    QString key;
    QVector<Entry> entries;
    // This stays set even when later files add to the list again, and it is empty when nothing
    // emptied the list.
    QString emptiedBy;
};

QStringList words(const QString& value)
{
    return value.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
}

// Applies the [Time] section's lines of one file to the lists.
void applyFile(const QString& text, const QString& origin, QVector<ServerList>& lists)
{
    // Lines before any section header are ignored, and only the exact header "[Time]" turns
    // reading on.
    bool inTime = false;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')) ||
            line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            inTime = line == QLatin1String("[Time]");
            continue;
        }
        const int equals = line.indexOf(QLatin1Char('='));
        if (!inTime || equals < 0)
            continue;
        const QString key = line.left(equals).trimmed();
        // Keys must match a list's key exactly, so only "NTP" and "FallbackNTP" lines count.
        for (ServerList& list : lists) {
            if (list.key != key)
                continue;
            const QStringList addresses = words(line.mid(equals + 1));
            // An empty value such as "NTP=" clears the entries of every earlier file, the main
            // file included.
            if (addresses.isEmpty()) {
                list.entries.clear();
                list.emptiedBy = origin;
            }
            for (const QString& address : addresses)
                list.entries.append({address, origin});
        }
    }
}

QString readSmall(OtherSources& reader, const QString& path)
{
    // A missing or unreadable file reads as empty text, which adds nothing.
    return reader.readFile(path).value_or(QString());
}

// The value of KEY=VALUE lines of a state file.
QString stateValue(const QString& text, const QString& key)
{
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        // The first matching line wins. "NTP=a b" gives "a b", and a missing key gives an empty
        // string.
        if (line.startsWith(key + QLatin1Char('=')))
            return line.mid(key.size() + 1).trimmed();
    }
    return QString();
}

} // namespace

const QStringList TimesyncdSources::dropInDirs = {
    QStringLiteral("/etc/systemd/timesyncd.conf.d"),
    QStringLiteral("/run/systemd/timesyncd.conf.d"),
    QStringLiteral("/usr/local/lib/systemd/timesyncd.conf.d"),
    QStringLiteral("/usr/lib/systemd/timesyncd.conf.d"),
};

QVector<OtherSources::Row> TimesyncdSources::linkServers(const QString& showTimesync)
{
    const QStringList addresses = words(stateValue(showTimesync, QStringLiteral("LinkNTPServers")));
    // Without link servers in the report, no network state is read.
    if (addresses.isEmpty())
        return {};

    // networkd keeps each link's servers in a state file named by the link's
    // index; the kernel names the index.
    OtherSources scratch;
    QHash<QString, QString> linkOf;
    const QString netDir = QStringLiteral("/sys/class/net");
    const QString statesDir = QStringLiteral("/run/systemd/netif/links");
    QHash<QString, QString> nameOfIndex;
    const QStringList links = OtherSources::dirNames(netDir);
    for (const QString& name : links) {
        const QString index =
            readSmall(scratch, netDir + QLatin1Char('/') + name + QStringLiteral("/ifindex"))
                .trimmed();
        if (!index.isEmpty())
            nameOfIndex.insert(index, name);
    }
    const QStringList states = scratch.fileNames(statesDir, QString());
    for (const QString& index : states) {
        const QString text = readSmall(scratch, statesDir + QLatin1Char('/') + index);
        const QStringList servers = words(stateValue(text, QStringLiteral("NTP")));
        for (const QString& server : servers) {
            // When several links list one server, the first state file read names it.
            if (!linkOf.contains(server))
                linkOf.insert(server, nameOfIndex.value(index));
        }
    }

    QVector<OtherSources::Row> rows;
    for (const QString& address : addresses) {
        const QString link = linkOf.value(address);
        // Example: a server in the state file named 2, where /sys/class/net/eth0/ifindex holds 2,
        // shows as "DHCP on eth0". A server with no match shows as plain "DHCP".
        const QString origin =
            link.isEmpty() ? QStringLiteral("DHCP") : QStringLiteral("DHCP on ") + link;
        rows.append({address, origin, QStringLiteral("DHCP")});
    }
    return rows;
}

OtherSources TimesyncdSources::resolve(const QString& mainFile, const QString& showTimesync)
{
    OtherSources result;
    QVector<ServerList> lists = {{QStringLiteral("NTP"), {}, {}},
                                 {QStringLiteral("FallbackNTP"), {}, {}}};
    // The main file goes first so that an empty line in a drop-in can clear its servers too.
    applyFile(readSmall(result, mainFile), mainFile, lists);

    const QStringList dropIns = result.filesOfDirs(dropInDirs, QStringLiteral(".conf"));
    for (const QString& path : dropIns) {
        if (const auto text = result.readFile(path))
            applyFile(*text, path, lists);
    }

    // Link servers come first; the fallback servers only when no others.
    const QVector<OtherSources::Row> dhcp = linkServers(showTimesync);
    // byLink collects each origin's addresses and linkOrder keeps the order in which origins first
    // appear, giving one note per link.
    QMap<QString, QStringList> byLink;
    QStringList linkOrder;
    for (const OtherSources::Row& row : dhcp) {
        result.rows.append(row);
        if (!byLink.contains(row.origin))
            linkOrder << row.origin;
        byLink[row.origin] << row.address;
    }
    for (const QString& origin : qAsConst(linkOrder)) {
        result.notes << QCoreApplication::translate("OtherSources",
                                                    "%1 provides %2, used before these")
                            .arg(origin, byLink.value(origin).join(QStringLiteral(", ")));
    }

    for (const ServerList& list : qAsConst(lists)) {
        QStringList fileOrder;
        QHash<QString, int> counts;
        for (const Entry& entry : list.entries) {
            // The main file's own entries are the ones being edited, so they are not listed as
            // other sources.
            if (entry.origin == mainFile)
                continue;
            result.rows.append({entry.address, entry.origin, list.key});
            if (!counts.contains(entry.origin))
                fileOrder << entry.origin;
            ++counts[entry.origin];
        }
        // An empty line in the main file clears only its own earlier entries, so it earns no note.
        if (!list.emptiedBy.isEmpty() && list.emptiedBy != mainFile) {
            result.notes << (list.key == QLatin1String("NTP")
                                 ? QCoreApplication::translate("OtherSources",
                                                               "Servers in %1 replace this list")
                                 : QCoreApplication::translate(
                                       "OtherSources",
                                       "Fallback servers in %1 replace those of this list"))
                                .arg(list.emptiedBy);
        }
        // The emptying file already has its note, so it gets no count note. Example: a drop-in
        // with "NTP=" then "NTP=a b" yields rows a and b and only the replace note.
        for (const QString& origin : qAsConst(fileOrder)) {
            if (origin != list.emptiedBy)
                result.noteMore(counts.value(origin), origin);
        }
    }
    return result;
}
