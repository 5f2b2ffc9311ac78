/*
 * Tests the config file store in a fresh temporary root per test, with the C library's fsync
 * replaced in this program so that a test can make file flushes or directory flushes fail. Each
 * test writes real files under the root, drives the store through its read, write, backup and
 * commit calls, and then checks both the returned error text and what is left on disk. The failure
 * switch is reset in init and in cleanup, so a test that stops early never leaves a failing disk
 * for the next one.
 */
#include "configfilestore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <dlfcn.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

// What fails on a full or failing disk: fsync of files or of directories.
enum class FailingFlush { None, Files, Directories };
// Read on every fsync call; tests set it just before the step that should fail and clear it again
// before reading files back.
static FailingFlush failingFlush = FailingFlush::None;

// Stands in for the C library's fsync in this program (the store is linked
// into it), so that a test can make the disk fail where it needs to.
extern "C" int fsync(int fd)
{
    // Empty braces start it zeroed; it is only read after fstat has succeeded.
    struct stat info
    {
    };
    // Fails only when the descriptor's kind matches the mode. With Files, a regular file gives
    // S_ISDIR false, which equals (Files == Directories), also false, so the call fails. A
    // directory under Files gives true against false and is passed through. If fstat itself fails,
    // the call is forwarded too.
    if (failingFlush != FailingFlush::None && fstat(fd, &info) == 0 &&
        S_ISDIR(info.st_mode) == (failingFlush == FailingFlush::Directories)) {
        // Files get ENOSPC and directories get EIO, and the caller sees that errno with the -1.
        errno = failingFlush == FailingFlush::Files ? ENOSPC : EIO;
        return -1;
    }
    using Fsync = int (*)(int);
    // The next fsync in library search order, looked up on the first forwarded call and kept in
    // the function-local static.
    static const auto real = reinterpret_cast<Fsync>(dlsym(RTLD_NEXT, "fsync"));
    return real(fd);
}

class TestConfigFileStore : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void directoryFlushAfterRename();
    void failedBackupKeepsTheOldest();
    void oversizedPreviousFile();

private:
    // Joins the temporary directory with an absolute-looking path, so "/etc/ntp.conf" names a file
    // inside the test root, matching the relative names the store is given.
    QString root(const QString& path) const { return dir->path() + path; }
    void write(const QString& path, const QByteArray& content);
    QByteArray read(const QString& path) const;

    // Replaced in each init, which destroys the previous directory and its contents, so each test
    // starts from an empty root.
    std::unique_ptr<QTemporaryDir> dir;
};

void TestConfigFileStore::init()
{
    failingFlush = FailingFlush::None;
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
    // write() opens files without creating directories, so /etc has to exist before any test
    // writes its target.
    QVERIFY(QDir().mkpath(root("/etc")));
}

void TestConfigFileStore::cleanup()
{
    failingFlush = FailingFlush::None;
}

// A QVERIFY failure here returns from this helper only; the calling test goes on.
void TestConfigFileStore::write(const QString& path, const QByteArray& content)
{
    QFile file(root(path));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

QByteArray TestConfigFileStore::read(const QString& path) const
{
    QFile file(root(path));
    // "<missing>" marks a file that cannot be opened, so a comparison can tell an absent file from
    // an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void TestConfigFileStore::directoryFlushAfterRename()
{
    // Once renamed the new file is in place: saying it failed would have the
    // caller believe the old one is still there.
    const ConfigFileStore store(dir->path());
    write("/etc/ntp.conf", "server old\n");
    ConfigFileStore::Previous previous;
    QCOMPARE(store.readPrevious("/etc/ntp.conf", &previous), QString());
    QString temporary;
    QCOMPARE(store.writeTemporary("/etc/ntp.conf", "server new\n", previous, &temporary),
             QString());
    // Switched on only after the temporary file is written, so the only flush that fails is the
    // one for /etc after the rename.
    failingFlush = FailingFlush::Directories;
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^cannot flush .*/etc: "));
    // Commit still reports success and gives the failed directory flush as a warning instead;
    // ignoreMessage makes the test fail if that warning never appears.
    QCOMPARE(store.commit(temporary, "/etc/ntp.conf"), QString());
    QCOMPARE(read("/etc/ntp.conf"), QByteArray("server new\n"));
    // Hidden entries are listed too, so a dot-named temporary left behind would show.
    QCOMPARE(QDir(root("/etc")).entryList(QDir::Files | QDir::Hidden), QStringList{"ntp.conf"});
}

void TestConfigFileStore::failedBackupKeepsTheOldest()
{
    const ConfigFileStore store(dir->path());
    write("/etc/ntp.conf", "version 6\n");
    ConfigFileStore::Previous previous;
    QCOMPARE(store.readPrevious("/etc/ntp.conf", &previous), QString());
    QVERIFY(QDir().mkpath(root("/var/backups/vornadmin-helper")));
    QVERIFY(QFile::setPermissions(root("/var/backups/vornadmin-helper"),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    // Fills every kept slot: backup n holds "version 6-n", so .1 holds version 5 while the current
    // file is version 6.
    for (int n = 1; n <= ConfigFileStore::KeptBackups; ++n) {
        write("/var/backups/vornadmin-helper/etc_ntp.conf." + QString::number(n),
              QByteArray("version ") + QByteArray::number(6 - n) + '\n');
    }

    failingFlush = FailingFlush::Files; // the disk is full
    const QString error = store.backup("/etc/ntp.conf", previous);
    // The path in the message is relative to the store root, and the next check confirms the root
    // never appears.
    QVERIFY(error.startsWith("cannot write /var/backups/vornadmin-helper/etc_ntp.conf.1: "));
    QVERIFY2(!error.contains(dir->path()), qPrintable(error));
    failingFlush = FailingFlush::None;
    for (int n = 1; n <= ConfigFileStore::KeptBackups; ++n) {
        QCOMPARE(read("/var/backups/vornadmin-helper/etc_ntp.conf." + QString::number(n)),
                 QByteArray("version ") + QByteArray::number(6 - n) + '\n');
    }
    // An entry count of KeptBackups plus two proves that no partly written backup remains beside
    // the kept ones.
    QCOMPARE(QDir(root("/var/backups/vornadmin-helper")).count(),
             uint(ConfigFileStore::KeptBackups + 2)); // with . and ..

    // With room again the newest goes first and the oldest is dropped.
    QCOMPARE(store.backup("/etc/ntp.conf", previous), QString());
    // Backup n now holds version 7-n: .1 is the current version 6, each older backup has moved up
    // by one, and the one that held version 6-KeptBackups is gone.
    for (int n = 1; n <= ConfigFileStore::KeptBackups; ++n) {
        QCOMPARE(read("/var/backups/vornadmin-helper/etc_ntp.conf." + QString::number(n)),
                 QByteArray("version ") + QByteArray::number(7 - n) + '\n');
    }
}

void TestConfigFileStore::oversizedPreviousFile()
{
    const ConfigFileStore store(dir->path());
    write("/etc/ntp.conf", "");
    // One byte over the limit is refused, and previous.content stays empty.
    QVERIFY(QFile::resize(root("/etc/ntp.conf"), ConfigFileStore::MaxPreviousBytes + 1));
    ConfigFileStore::Previous previous;
    QCOMPARE(store.readPrevious("/etc/ntp.conf", &previous),
             QString("/etc/ntp.conf is larger than 16 MiB and was left as it is"));
    QVERIFY(previous.content.isEmpty());

    // A file of exactly the limit is accepted, so the limit is inclusive.
    QVERIFY(QFile::resize(root("/etc/ntp.conf"), ConfigFileStore::MaxPreviousBytes));
    QCOMPARE(store.readPrevious("/etc/ntp.conf", &previous), QString());
    QCOMPARE(previous.content.size(), ConfigFileStore::MaxPreviousBytes);
}

// Expands to a main that runs the tests without a GUI application.
QTEST_GUILESS_MAIN(TestConfigFileStore)
#include "tst_configfilestore.moc"
