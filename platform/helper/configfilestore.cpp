#include "configfilestore.h"

#include "helperinterface.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString systemError(const QString& what, const QString& path)
{
    return QStringLiteral("cannot %1 %2: %3")
        .arg(what, path, QString::fromLocal8Bit(strerror(errno)));
}

// Called once a rename or removal is done: the change is in place whatever
// happens here, so a failure is only worth a warning in the log.
void syncDirectory(const QString& directory)
{
    const int fd =
        open(QFile::encodeName(directory).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0 || fsync(fd) != 0) {
        qWarning("%s", qPrintable(systemError(QStringLiteral("flush"), directory)));
    }
    if (fd >= 0) {
        close(fd);
    }
}

// The backup directory must be a real directory of ours, not a link that a
// write as root would follow to some other place. Errors name it as shown.
QString makePrivateDirectory(const QString& directory, const QString& shown)
{
    if (!QDir().mkpath(QFileInfo(directory).absolutePath())) {
        return systemError(QStringLiteral("create"), shown);
    }
    const QByteArray name = QFile::encodeName(directory);
    if (mkdir(name.constData(), 0700) != 0 && errno != EEXIST) {
        return systemError(QStringLiteral("create"), shown);
    }
    const int fd = open(name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        return QStringLiteral("%1 is not a directory").arg(shown);
    }
    struct stat info
    {
    };
    const bool ours = fstat(fd, &info) == 0 && info.st_uid == geteuid();
    const QString error = !ours ? QStringLiteral("%1 does not belong to the helper").arg(shown)
                          : fchmod(fd, 0700) != 0 ? systemError(QStringLiteral("protect"), shown)
                                                  : QString();
    close(fd);
    return error;
}

bool writeAll(int fd, const QByteArray& content)
{
    qint64 written = 0;
    while (written < content.size()) {
        const ssize_t step =
            write(fd, content.constData() + written, static_cast<size_t>(content.size() - written));
        if (step < 0 && errno == EINTR) {
            continue;
        }
        if (step <= 0) {
            return false;
        }
        written += step;
    }
    return true;
}

// Reads at most limit bytes of the file; false when it holds more or cannot be read.
bool readBounded(QFile& file, qint64 limit, QByteArray* content)
{
    *content = file.read(limit + 1);
    return file.error() == QFileDevice::NoError && content->size() <= limit;
}

// The digest of what the regular file at path holds; empty when it is no
// regular file or cannot be read (never the digest of a caller's file then).
QString digestOfFile(const QString& path)
{
    const int fd =
        open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return errno == ENOENT ? QLatin1String(VornAdmin::Helper::DigestAbsent) : QString();
    }
    struct stat info
    {
    };
    QFile file;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) ||
        !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        close(fd);
        return QString();
    }
    QByteArray content;
    return readBounded(file, ConfigFileStore::MaxPreviousBytes, &content)
               ? VornAdmin::Helper::contentDigest(content)
               : QString();
}

} // namespace

ConfigFileStore::ConfigFileStore(const QString& root) : root(root) {}

QString ConfigFileStore::changedSinceRead(const QString& path)
{
    return QStringLiteral("%1 was changed by someone else since it was read; nothing was written")
        .arg(path);
}

QString ConfigFileStore::hostPath(const QString& path) const
{
    return root + path;
}

QString ConfigFileStore::backupDirectory() const
{
    return hostPath(QStringLiteral("/var/backups/vornadmin-helper"));
}

QString ConfigFileStore::readPrevious(const QString& path, Previous* previous) const
{
    *previous = Previous();
    previous->owner = geteuid();
    previous->group = getegid();
    // A link is never followed: replacing it would hand the link's target's
    // mode and owner to the new file and silently cut the link.
    const int fd = open(QFile::encodeName(hostPath(path)).constData(),
                        O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) {
            return QString();
        }
        return errno == ELOOP ? QStringLiteral("%1 is a symbolic link").arg(path)
                              : systemError(QStringLiteral("examine"), path);
    }
    struct stat info
    {
    };
    QFile current;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        return QStringLiteral("%1 is not a regular file").arg(path);
    }
    if (info.st_size > MaxPreviousBytes) {
        close(fd);
        return QStringLiteral("%1 is larger than 16 MiB and was left as it is").arg(path);
    }
    if (!current.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        close(fd);
        return QStringLiteral("cannot read %1").arg(path);
    }
    // It may have grown since fstat.
    if (!readBounded(current, MaxPreviousBytes, &previous->content)) {
        return QStringLiteral("cannot read %1").arg(path);
    }
    previous->exists = true;
    // Permission bits only: a set-user-id bit must not pass to what a caller wrote.
    previous->mode = info.st_mode & 0777;
    previous->owner = info.st_uid;
    previous->group = info.st_gid;
    return QString();
}

QString ConfigFileStore::writeTemporary(const QString& path, const QByteArray& content,
                                        const Previous& previous, QString* temporary) const
{
    const QFileInfo target(hostPath(path));
    QByteArray name = QFile::encodeName(target.absolutePath() + QStringLiteral("/.") +
                                        target.fileName() + QStringLiteral(".XXXXXX"));
    const int fd = mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) {
        return systemError(QStringLiteral("write beside"), path);
    }
    *temporary = QFile::decodeName(name);
    struct stat created
    {
    };
    const bool written = writeAll(fd, content) && fstat(fd, &created) == 0 &&
                         ((created.st_uid == previous.owner && created.st_gid == previous.group) ||
                          fchown(fd, previous.owner, previous.group) == 0) &&
                         fchmod(fd, previous.mode) == 0 && fsync(fd) == 0;
    const QString error = written ? QString() : systemError(QStringLiteral("write"), path);
    if (close(fd) != 0 || !written) {
        discard(*temporary);
        return error.isEmpty() ? systemError(QStringLiteral("write"), path) : error;
    }
    return QString();
}

QString ConfigFileStore::commit(const QString& temporary, const QString& path) const
{
    const QString file = hostPath(path);
    if (rename(QFile::encodeName(temporary).constData(), QFile::encodeName(file).constData()) !=
        0) {
        const QString error = systemError(QStringLiteral("replace"), path);
        discard(temporary);
        return error;
    }
    syncDirectory(QFileInfo(file).absolutePath());
    return QString();
}

QString ConfigFileStore::commitIfUnchanged(const QString& temporary, const QString& path,
                                           const QString& digest, bool* changed) const
{
    *changed = false;
    const QString file = hostPath(path);
    const QByteArray from = QFile::encodeName(temporary);
    const QByteArray to = QFile::encodeName(file);
    const auto refuse = [&]() {
        discard(temporary);
        *changed = true;
        return changedSinceRead(path);
    };
    const auto fail = [&]() {
        const QString error = systemError(QStringLiteral("replace"), path);
        discard(temporary);
        return error;
    };
    const bool absent = digest == QLatin1String(VornAdmin::Helper::DigestAbsent);
    const QString ours = absent ? QString() : digestOfFile(temporary);
    // The file system may know neither flag; then only the comparison right
    // before the rename is left.
    const unsigned flags = absent ? RENAME_NOREPLACE : RENAME_EXCHANGE;
    if (renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), flags) != 0) {
        if ((absent && errno == EEXIST) || (!absent && errno == ENOENT)) {
            return refuse();
        }
        if (errno != EINVAL) {
            return fail();
        }
        if (digestOfFile(file) != digest) {
            return refuse();
        }
        return commit(temporary, path);
    }
    if (!absent) {
        // The names were swapped: temporary now holds the file that was in
        // place, which is judged before it goes. Anything else is swapped back.
        if (digestOfFile(temporary) != digest) {
            // What comes back must be ours: a file renamed into place in
            // between is kept, never discarded.
            if (renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_EXCHANGE) !=
                    0 ||
                digestOfFile(temporary) != ours) {
                *changed = true;
                return QStringLiteral("%1 was changed by someone else since it was read, and "
                                      "the changed file could not be put back: it is kept as %2")
                    .arg(path, temporary.mid(root.size()));
            }
            return refuse();
        }
        discard(temporary);
    }
    syncDirectory(QFileInfo(file).absolutePath());
    return QString();
}

void ConfigFileStore::discard(const QString& temporary) const
{
    unlink(QFile::encodeName(temporary).constData());
}

QString ConfigFileStore::backup(const QString& path, const Previous& previous) const
{
    if (!previous.exists) {
        return QString();
    }
    const QString directory = backupDirectory();
    const QString error = makePrivateDirectory(directory, directory.mid(root.size()));
    if (!error.isEmpty()) {
        return error;
    }
    QString flat = path.mid(1);
    flat.replace(QLatin1Char('/'), QLatin1Char('_'));
    const QString base = directory + QLatin1Char('/') + flat + QLatin1Char('.');
    // Installs that were rolled back would otherwise fill every place with
    // the same file and push the older versions out.
    QFile newest(base + QLatin1Char('1'));
    QByteArray kept;
    if (newest.open(QIODevice::ReadOnly) && readBounded(newest, previous.content.size(), &kept) &&
        kept == previous.content) {
        return QString();
    }
    newest.close();
    // Backups are private: a configuration may hold keys.
    Previous privateCopy = previous;
    privateCopy.mode = 0600;
    const QString backupPath = (base + QLatin1Char('1')).mid(root.size());
    QString temporary;
    const QString written = writeTemporary(backupPath, previous.content, privateCopy, &temporary);
    if (!written.isEmpty()) {
        return written; // nothing rotated: the oldest backup is still there
    }
    for (int n = KeptBackups - 1; n >= 1; --n) {
        const QByteArray older = QFile::encodeName(base + QString::number(n));
        const QByteArray newer = QFile::encodeName(base + QString::number(n + 1));
        if (rename(older.constData(), newer.constData()) != 0 && errno != ENOENT) {
            const QString rotateError = systemError(QStringLiteral("rotate the backups of"), path);
            discard(temporary);
            return rotateError;
        }
    }
    return commit(temporary, backupPath);
}

QString ConfigFileStore::restore(const QString& path, const Previous& previous) const
{
    if (!previous.exists) {
        if (unlink(QFile::encodeName(hostPath(path)).constData()) != 0 && errno != ENOENT) {
            return systemError(QStringLiteral("remove"), path);
        }
        syncDirectory(QFileInfo(hostPath(path)).absolutePath());
        return QString();
    }
    QString temporary;
    const QString error = writeTemporary(path, previous.content, previous, &temporary);
    return error.isEmpty() ? commit(temporary, path) : error;
}
