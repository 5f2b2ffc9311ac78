#pragma once

#include <QByteArray>
#include <QString>

#include <sys/types.h>

// Replaces configuration files atomically and keeps backups of what they held.
// Paths are those of the running system ("/etc/ntp.conf"); a non-empty root
// places all of them (backups included) under that directory instead.
class ConfigFileStore
{
public:
    // What a file held before it was replaced; a missing file is replaced by
    // a root-owned 0644 one and restored by removing it again.
    struct Previous
    {
        bool exists = false;
        QByteArray content;
        mode_t mode = 0644;
        uid_t owner = 0;
        gid_t group = 0;
    };

    static constexpr int KeptBackups = 5;
    // Larger files are not replaced: the old one is held in memory meanwhile.
    static constexpr qint64 MaxPreviousBytes = 16 * 1024 * 1024;

    explicit ConfigFileStore(const QString& root);

    // Every operation answers an empty string or the reason it failed.
    // A target that is a symbolic link or not a regular file is refused.
    QString readPrevious(const QString& path, Previous* previous) const;
    // Writes content to a new file beside path, with the previous file's mode
    // and owner, flushed to disk; its name is stored in temporary.
    QString writeTemporary(const QString& path, const QByteArray& content, const Previous& previous,
                           QString* temporary) const;
    // Renames temporary over path and flushes the directory; once renamed,
    // the file counts as written even if the flush fails (a warning is logged).
    QString commit(const QString& temporary, const QString& path) const;
    // Like commit, but only while path holds what digest (see helperinterface.h)
    // says the caller read; otherwise nothing is replaced, temporary is
    // discarded and changed is set. The comparison is made on the very file
    // that the rename displaces.
    QString commitIfUnchanged(const QString& temporary, const QString& path, const QString& digest,
                              bool* changed) const;
    void discard(const QString& temporary) const;
    // Newest backup is <name>.1; older ones move up and the oldest is dropped,
    // only once the new one is safely written. A previous file identical to
    // the newest backup is not stored again.
    QString backup(const QString& path, const Previous& previous) const;
    QString restore(const QString& path, const Previous& previous) const;

    // The refusal of a file that is not what the caller read.
    static QString changedSinceRead(const QString& path);

    QString backupDirectory() const;
    QString hostPath(const QString& path) const;

private:
    QString root;
};
