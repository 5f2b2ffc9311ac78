#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>

// The servers and pools a daemon uses from elsewhere than the file its editor
// edits (drop-ins, included files, source directories, DHCP), in the order the
// daemon considers them, and plain notes on how they relate to the edited list.
// Everything is read unprivileged and never written.
class OtherSources
{
public:
    struct Row
    {
        QString address;
        // The file it comes from, or "DHCP on <link>".
        QString origin;
        // The directive that names it: server, pool, peer, NTP, FallbackNTP, DHCP.
        QString kind;

        bool operator==(const Row& other) const
        {
            return address == other.address && origin == other.origin && kind == other.kind;
        }
    };

    QVector<Row> rows;
    QStringList notes;

    bool isEmpty() const { return rows.isEmpty() && notes.isEmpty(); }

    // A relative path is taken from the root directory, the daemons' own
    // working directory.
    // The text of the file at systemPath (read under the system root), or
    // nothing when it is missing or cannot be read; an unreadable file is
    // said so in the notes.
    std::optional<QString> readFile(const QString& systemPath);

    // The names of the files in the directory at systemPath whose names end
    // with suffix, in lexical order; none when it is missing, and none when
    // it cannot be read, which is said so in the notes.
    QStringList fileNames(const QString& systemDir, const QString& suffix);
    // The paths of the files of several directories whose names end with
    // suffix, in lexical order of their names; a name in an earlier directory
    // hides the same name in later ones.
    QStringList filesOfDirs(const QStringList& systemDirs, const QString& suffix);
    // The names of the directories (or links to them) in the directory at
    // systemPath, in lexical order.
    static QStringList dirNames(const QString& systemDir);

    // The lines of a file of directives as words: comment lines (starting
    // with #, !, ; or %) and empty lines are left out, a line is cut at a word
    // that starts with #.
    static QVector<QStringList> directiveLines(const QString& text);

    // Adds a row when words is a server, pool or peer line; an option word
    // (e.g. -4) before the address is passed over. False for other lines.
    bool addSourceLine(const QStringList& words, const QString& origin);

    // Notes that count more sources coming from a place.
    void noteMore(int count, const QString& from);
};
