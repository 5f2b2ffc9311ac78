/*
 * Writes a configuration file's new text to a uniquely named file in a directory that only the
 * effective user can reach. write() uses the caller's directory or privateDirectory().
 * privateDirectory() prefers XDG_RUNTIME_DIR once isPrivateDirectory approves it, and otherwise
 * falls back to one temporary directory per process.
 */
#include "tempconffile.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTextStream>

#include <unistd.h>

namespace {
bool isPrivateDirectory(const QString& path)
{
    const QFileInfo info(path);
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                            QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                            QFileDevice::WriteOther | QFileDevice::ExeOther;
    // A relative path, a symlink, another owner or any group or other permission bit disqualifies
    // the directory.
    return info.isAbsolute() && info.isDir() && !info.isSymLink() &&
           info.ownerId() == static_cast<uint>(geteuid()) && !(info.permissions() & others);
}
} // namespace

QString TempConfFile::privateDirectory()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && isPrivateDirectory(runtime))
        return runtime;
    // Created with mode 0700 under a unique name; removed when the process ends.
    static QTemporaryDir fallback(QDir::tempPath() + QStringLiteral("/vorn-admin-time-XXXXXX"));
    return fallback.isValid() ? fallback.path() : QString();
}

QString TempConfFile::write(const QString& confPath, const QStringList& lines, const QString& dir)
{
    const QString directory = dir.isEmpty() ? privateDirectory() : dir;
    if (directory.isEmpty())
        return QString();
    // Example: a confPath of /etc/chrony/chrony.conf gives chrony.conf.XXXXXX, with the Xs
    // replaced by a unique suffix.
    QTemporaryFile file(directory + QLatin1Char('/') + QFileInfo(confPath).fileName() +
                        QStringLiteral(".XXXXXX"));
    // The file must outlive this object so the helper can read it.
    file.setAutoRemove(false);
    if (!file.open())
        return QString();
    QTextStream out(&file);
    // Configuration files are UTF-8 whatever the user's locale.
    out.setCodec("UTF-8");
    for (const QString& line : lines)
        out << line << '\n';
    out.flush();
    if (out.status() != QTextStream::Ok || !file.flush()) {
        // A partly written file is removed, so a failure leaves no file behind.
        file.remove();
        return QString();
    }
    return file.fileName();
}
