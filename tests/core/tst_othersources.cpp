/*
 * Tests that the chrony, ntpd and timesyncd resolvers list the time sources found outside the main
 * configuration file, with their origins and the notes that go with them. Each test points
 * VORN_SANDBOX_ROOT at a fixture tree or at a temporary copy of one, then resolves the usual
 * absolute paths such as /etc/chrony/chrony.conf. Expected origins are written as those absolute
 * paths, not as paths inside the fixture directory. cleanup unsets the variable after every test
 * row, so one row's root never reaches the next row or chronydAgrees, which reads real temporary
 * paths.
 */
#include "chronysources.h"
#include "ntpdsources.h"
#include "timesyncdsources.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

namespace {

// The directory comes from a compile-time macro joined to the literal, so it is fixed when the
// test is built.
const QString fixtures = QStringLiteral(VORN_FIXTURES_DIR "/othersources");

// "kind address origin", one string a row, to compare whole lists at once.
QStringList rowTexts(const OtherSources& sources)
{
    QStringList texts;
    for (const OtherSources::Row& row : sources.rows)
        texts << row.kind + QLatin1Char(' ') + row.address + QLatin1Char(' ') + row.origin;
    return texts;
}

// Any daemon name other than timesyncd or chrony falls through to ntpd. showTimesync is a
// key=value report like the one built in rowsAndNotes_data and reaches only the timesyncd
// resolver.
OtherSources resolve(const QString& daemon, const QString& showTimesync = QString())
{
    if (daemon == QLatin1String("timesyncd"))
        return TimesyncdSources::resolve(QStringLiteral("/etc/systemd/timesyncd.conf"),
                                         showTimesync);
    if (daemon == QLatin1String("chrony"))
        return ChronySources::resolve(QStringLiteral("/etc/chrony/chrony.conf"));
    return NtpdSources::resolve(QStringLiteral("/etc/ntp.conf"));
}

// Copies a fixture tree to dir; with movePaths, the absolute paths in its
// files are moved under dir.
void copyTree(const QString& from, const QString& to, bool movePaths)
{
    // Only files are listed, so an empty fixture directory is not recreated in the copy.
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        // The part after the fixture root is kept: ".../chrony-debian/etc/chrony/chrony.conf"
        // becomes to + "/etc/chrony/chrony.conf".
        const QString target = to + source.mid(from.size());
        // The parent directories must exist before QFile can create the target.
        QDir().mkpath(QFileInfo(target).path());
        QFile in(source);
        QVERIFY(in.open(QIODevice::ReadOnly));
        QString text = QString::fromUtf8(in.readAll());
        for (const char* top : {" /etc/", " /usr/", " /run/"}) {
            if (movePaths)
                text.replace(QLatin1String(top), QLatin1Char(' ') + to + QLatin1String(top).mid(1));
        }
        QFile out(target);
        QVERIFY(out.open(QIODevice::WriteOnly));
        // Even without movePaths the text passes through UTF-8 decoding and encoding. The file is
        // closed when out goes out of scope at the end of the iteration.
        out.write(text.toUtf8());
    }
}

} // namespace

class TestOtherSources : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls cleanup after each data row, so no row inherits another row's sandbox root.
    void cleanup() { qunsetenv("VORN_SANDBOX_ROOT"); }

    void rowsAndNotes_data()
    {
        QTest::addColumn<QString>("daemon");
        QTest::addColumn<QString>("tree");
        QTest::addColumn<QString>("showTimesync");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QStringList>("notes");

        // The trailing slash lets expected file names be appended directly.
        const QString dropIns = QStringLiteral("/etc/systemd/timesyncd.conf.d/");
        const QString vendorDropIns = QStringLiteral("/usr/lib/systemd/timesyncd.conf.d/");
        // Drop-ins of all directories in one lexical order, /etc hiding the
        // same name in /usr/lib, other sections and other suffixes ignored,
        // the main file's own servers left to the editor.
        QTest::newRow("timesyncd drop-ins add")
            << "timesyncd"
            << "timesyncd-add" << QString()
            << QStringList{"NTP vendor.example.org " + vendorDropIns + "05-vendor.conf",
                           "NTP site1.example.org " + dropIns + "10-site.conf",
                           "NTP site2.example.org " + dropIns + "10-site.conf",
                           "FallbackNTP fallback.example.org "
                           "/run/systemd/timesyncd.conf.d/20-run.conf"}
            << QStringList{"1 more source comes from " + vendorDropIns + "05-vendor.conf",
                           "2 more sources come from " + dropIns + "10-site.conf",
                           "1 more source comes from /run/systemd/timesyncd.conf.d/20-run.conf"};
        // An empty NTP= drops what came before it (main file and earlier
        // drop-ins); a later drop-in adds again. DHCP's servers come first.
        const QString report = QStringLiteral("LinkNTPServers=192.0.2.1\nSystemNTPServers=\n"
                                              "FallbackNTPServers=fb.example.org\n"
                                              "ServerName=192.0.2.1\n");
        // The report names only the address. The link name enp3s0 in the expected row must
        // therefore come from the fixture tree, unlike in the next row.
        QTest::newRow("timesyncd reset and DHCP")
            << "timesyncd"
            << "timesyncd-reset" << report
            << QStringList{"DHCP 192.0.2.1 DHCP on enp3s0",
                           "NTP 192.0.2.10 " + dropIns + "50-site.conf",
                           "NTP late.example.org " + vendorDropIns + "60-late.conf"}
            << QStringList{"DHCP on enp3s0 provides 192.0.2.1, used before these",
                           "Servers in " + dropIns + "50-site.conf replace this list",
                           "1 more source comes from " + vendorDropIns + "60-late.conf"};
        QTest::newRow("timesyncd link unknown to networkd")
            << "timesyncd"
            << "timesyncd-add"
            << "LinkNTPServers=198.51.100.7\n"
            << QStringList{"DHCP 198.51.100.7 DHCP",
                           "NTP vendor.example.org " + vendorDropIns + "05-vendor.conf",
                           "NTP site1.example.org " + dropIns + "10-site.conf",
                           "NTP site2.example.org " + dropIns + "10-site.conf",
                           "FallbackNTP fallback.example.org "
                           "/run/systemd/timesyncd.conf.d/20-run.conf"}
            << QStringList{"DHCP provides 198.51.100.7, used before these",
                           "1 more source comes from " + vendorDropIns + "05-vendor.conf",
                           "2 more sources come from " + dropIns + "10-site.conf",
                           "1 more source comes from /run/systemd/timesyncd.conf.d/20-run.conf"};
        // confdir and include at their place, source directories after the
        // configuration; files of the DHCP client named by their link.
        QTest::newRow("chrony Debian layout")
            << "chrony"
            << "chrony-debian" << QString()
            << QStringList{"server vendor.example.org /usr/share/chrony/conf.d/05-vendor.conf",
                           "server 192.0.2.20 /etc/chrony/conf.d/10-local.conf",
                           "peer 192.0.2.30 /etc/chrony/extra/peer.conf",
                           "server 192.0.2.1 DHCP on enp3s0",
                           "server ntp1.example.org /etc/chrony/sources.d/site.sources",
                           "pool pool.example.org /etc/chrony/sources.d/site.sources",
                           "server ntp2.example.org /etc/chrony/sources.d/site.sources"}
            << QStringList{"2 more sources come from /etc/chrony/conf.d, /usr/share/chrony/conf.d",
                           "1 more source comes from /etc/chrony/extra/*.conf",
                           "1 more source comes from /run/chrony-dhcp",
                           "3 more sources come from /etc/chrony/sources.d"};
        // The nested file's pool is counted in the note for site.conf, the file that includes it.
        // The missing include adds neither a row nor a note.
        QTest::newRow("ntpd includefile, nested and missing")
            << "ntpd"
            << "ntpd-include" << QString()
            << QStringList{"server inc.example.org /etc/ntp.d/site.conf",
                           "pool nested.example.org /etc/ntp.d/nested.conf"}
            << QStringList{"2 more sources come from /etc/ntp.d/site.conf"};
        // A sandbox with no configuration at all yields no rows and no notes, rather than a note
        // about an unreadable file.
        QTest::newRow("no tree at all") << "chrony"
                                        << "absent" << QString() << QStringList() << QStringList();
    }

    void rowsAndNotes()
    {
        QFETCH(QString, daemon);
        QFETCH(QString, tree);
        QFETCH(QString, showTimesync);
        QFETCH(QStringList, rows);
        QFETCH(QStringList, notes);
        // The variable must be set before resolve is called, since resolve reads the tree
        // immediately.
        qputenv("VORN_SANDBOX_ROOT", (fixtures + QLatin1Char('/') + tree).toUtf8());

        const OtherSources sources = resolve(daemon, showTimesync);
        // QStringList comparison also checks order, so the expected lists fix the resolution
        // order.
        QCOMPARE(rowTexts(sources), rows);
        QCOMPARE(sources.notes, notes);
    }

    // A file or directory that cannot be read is skipped and said so; the
    // rest still counts.
    void unreadableSkipped_data()
    {
        QTest::addColumn<QString>("daemon");
        QTest::addColumn<QString>("tree");
        QTest::addColumn<QString>("blocked");
        QTest::addColumn<QString>("lost");
        QTest::addColumn<QString>("kept");
        // lost is a source that only the blocked path provides. kept comes from elsewhere in the
        // same tree and shows that resolution went on.
        QTest::newRow("timesyncd drop-in") << "timesyncd"
                                           << "timesyncd-add"
                                           << "/etc/systemd/timesyncd.conf.d/10-site.conf"
                                           << "site1.example.org"
                                           << "vendor.example.org";
        QTest::newRow("chrony source directory") << "chrony"
                                                 << "chrony-debian"
                                                 << "/etc/chrony/sources.d"
                                                 << "ntp1.example.org"
                                                 << "192.0.2.1";
    }

    void unreadableSkipped()
    {
        QFETCH(QString, daemon);
        QFETCH(QString, tree);
        QFETCH(QString, blocked);
        QFETCH(QString, lost);
        QFETCH(QString, kept);
        // Permissions are changed only on a copy, so the shared fixtures stay readable. Paths are
        // not moved because the sandbox root already maps them.
        QTemporaryDir root;
        QVERIFY(root.isValid());
        copyTree(fixtures + QLatin1Char('/') + tree, root.path(), false);
        // Empty permissions clear every bit. For a directory this also stops it from being listed.
        QFile::setPermissions(root.path() + blocked, QFileDevice::Permissions());
        QFile probe(root.path() + blocked);
        // An owner who can still open the file or list the directory, such as root, would make the
        // test meaningless, so the test skips in that case.
        if (QFileInfo(probe).isFile() ? probe.open(QIODevice::ReadOnly)
                                      : !QDir(probe.fileName()).entryList().isEmpty())
            QSKIP("running with rights that read any file");
        qputenv("VORN_SANDBOX_ROOT", root.path().toUtf8());

        const OtherSources sources = resolve(daemon);
        const QString rows = rowTexts(sources).join(QLatin1Char('\n'));
        QVERIFY(!rows.contains(lost));
        QVERIFY(rows.contains(kept));
        // The note names the blocked path as seen inside the sandbox, for example
        // /etc/chrony/sources.d.
        QVERIFY(sources.notes.contains(blocked + " cannot be read and is skipped"));
        // Owner rights are restored so that QTemporaryDir can remove the tree when root is
        // destroyed.
        QFile::setPermissions(root.path() + blocked, QFileDevice::ReadOwner |
                                                         QFileDevice::WriteOwner |
                                                         QFileDevice::ExeOwner);
    }

    // chronyd's own parser expands confdir and include (not sourcedir): the
    // sources it lists besides the main file's are ours, in the same order.
    void chronydAgrees()
    {
        // The macro may expand to an empty string when no chronyd binary was provided at build
        // time.
        const QString chronyd = QStringLiteral(VORN_TEST_CHRONYD);
        if (chronyd.isEmpty() || !QFile::exists(chronyd))
            QSKIP("chronyd could not be fetched");
        QTemporaryDir root;
        QVERIFY(root.isValid());
        // chronyd reads real absolute paths, not the sandbox, so the copied files must point into
        // the temporary directory.
        copyTree(fixtures + QStringLiteral("/chrony-debian"), root.path(), true);
        const QString mainFile = root.path() + QStringLiteral("/etc/chrony/chrony.conf");

        QProcess process;
        // With -p, chronyd prints the configuration it parsed and exits without starting the
        // daemon.
        process.start(chronyd, {QStringLiteral("-p"), QStringLiteral("-f"), mainFile});
        // The wait is capped at 30 seconds, so a hung chronyd fails the test instead of blocking
        // it.
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(process.exitCode(), 0);
        QStringList expected;
        QFile main(mainFile);
        QVERIFY(main.open(QIODevice::ReadOnly));
        const QVector<QStringList> mainLines =
            OtherSources::directiveLines(QString::fromUtf8(main.readAll()));
        QVector<QStringList> printed =
            OtherSources::directiveLines(QString::fromUtf8(process.readAllStandardOutput()));
        // removeOne drops one printed copy for each main-file line. What is left came from confdir
        // and include expansion, in chronyd's order.
        for (const QStringList& line : mainLines)
            printed.removeOne(line);
        for (const QStringList& line : qAsConst(printed)) {
            // Only source directives are compared, reduced to kind and address. chronyd's printout
            // has no origin to compare.
            if (QStringList{"server", "pool", "peer"}.contains(line.first()))
                expected << line.first() + QLatin1Char(' ') + line.at(1);
        }
        // Without this check, empty output from chronyd would make the final comparison pass
        // trivially.
        QVERIFY(!expected.isEmpty());

        // No sandbox variable is set here, so the resolver reads the absolute temporary path
        // directly.
        const OtherSources sources = ChronySources::resolve(mainFile);
        QStringList ours;
        for (const OtherSources::Row& row : sources.rows) {
            // Only rows from .sources files are left out, because chronyd does not expand
            // sourcedir. Every other row, the DHCP one included, must match chronyd in both
            // content and order.
            if (row.origin.endsWith(QLatin1String(".sources")))
                continue;
            ours << row.kind + QLatin1Char(' ') + row.address;
        }
        QCOMPARE(ours, expected);
    }
};

// Expands to a main function that runs the tests with a QCoreApplication instead of a GUI
// application.
QTEST_GUILESS_MAIN(TestOtherSources)
#include "tst_othersources.moc"
