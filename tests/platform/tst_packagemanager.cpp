/*
 * Checks PackageManager's static helpers against a FakeSystem, which holds a small package table
 * and records each external tool call as a string. init builds a fresh FakeSystem with ntp, chrony
 * in state "rc" and libstdc++6, and points XDG_RUNTIME_DIR at a per-object temporary directory.
 * The tests compare results with the expected values, count recorded calls to prove that rejected
 * names start no tool, and inspect the selections file and its arguments that the fake synaptic
 * records. The last test empties PATH to check that a synaptic that cannot be found is reported as
 * a failure.
 */
#include "fakesystem.h"
#include "packagemanager.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

using VornAdmin::PackageManager;

class TestPackageManager : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void installedTest_data();
    void installedTest();
    void severalPackagesInOneQuestion();
    void invalidNameNeverReachesDpkg_data();
    void invalidNameNeverReachesDpkg();
    void versions_data();
    void versions();

    void synapticGetsPrivateSelections_data();
    void synapticGetsPrivateSelections();
    void synapticMissingIsFailure();

private:
    // Rebuilt in init and deleted in cleanup, so no test sees packages or recorded calls from
    // another.
    FakeSystem* sys = nullptr;
    // Created once per test object, so every test shares one runtime directory for the whole run.
    QTemporaryDir runtimeDir;
};

void TestPackageManager::init()
{
    sys = new FakeSystem;
    sys->addPackage("ntp", "1:4.2.8p15+dfsg-2");
    sys->addPackage("chrony", "4.3-2", "rc");
    sys->addPackage("libstdc++6", "12.2.0-14");
    // Selection files must land here; synapticGetsPrivateSelections checks that the file given to
    // synaptic lies under this path.
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtimeDir.path()));
}

void TestPackageManager::cleanup()
{
    delete sys;
    sys = nullptr;
}

void TestPackageManager::installedTest_data()
{
    QTest::addColumn<QString>("package");
    QTest::addColumn<bool>("installed");

    QTest::newRow("installed package found") << "ntp" << true;
    QTest::newRow("config-files only counted as installed") << "chrony" << false;
    QTest::newRow("unknown package counted as installed") << "openntpd" << false;
    QTest::newRow("regex characters in name not escaped") << "libstdc++6" << true;
}

void TestPackageManager::installedTest()
{
    QFETCH(QString, package);
    QFETCH(bool, installed);
    // At runtime the pattern is ii\s%1 with %1 replaced by the name; the libstdc++6 row expects
    // true even though its name holds + characters.
    QCOMPARE(PackageManager::isPackageInstalled(package, "ii\\s%1"), installed);
}

void TestPackageManager::severalPackagesInOneQuestion()
{
    // An unknown package makes dpkg-query fail, but the others are answered;
    // an invalid name is left out of the question.
    const QStringList installed = PackageManager::installedPackages(
        {"chrony", "openntpd", "ntp", "-x", "libstdc++6"}, "ii\\s%1");
    // Output keeps request order and drops chrony ("rc") and openntpd; the three valid names are
    // still asked in one call.
    QCOMPARE(installed, (QStringList{"ntp", "libstdc++6"}));
    QCOMPARE(sys->toolCalls().size(), 1);
    QVERIFY(!sys->toolCalls().first().contains("-x"));
    // A list holding only rejected names returns empty without a second recorded call.
    QVERIFY(PackageManager::installedPackages({"-x"}, "ii\\s%1").isEmpty());
    QCOMPARE(sys->toolCalls().size(), 1);
}

void TestPackageManager::invalidNameNeverReachesDpkg_data()
{
    QTest::addColumn<QString>("package");

    // Every row, including upper case, glob and semicolon names, must be refused by all three
    // functions before any tool runs.
    QTest::newRow("option passed as package") << "-x";
    QTest::newRow("blank splits into two arguments") << "a b";
    QTest::newRow("empty name lists everything") << "";
    QTest::newRow("upper case accepted") << "Ntp";
    QTest::newRow("glob pattern accepted") << "ntp*";
    QTest::newRow("shell metacharacters accepted") << "ntp;true";
}

void TestPackageManager::invalidNameNeverReachesDpkg()
{
    QFETCH(QString, package);
    QVERIFY(!PackageManager::isPackageInstalled(package, "ii\\s%1"));
    QVERIFY(PackageManager::getInstalledPackagesVersions(package).isEmpty());
    QVERIFY(!PackageManager::runSynapticWithPackageSelected(package, false));
    QVERIFY(sys->toolCalls().isEmpty());
}

void TestPackageManager::versions_data()
{
    QTest::addColumn<QString>("package");
    QTest::addColumn<QStringList>("versions");

    QTest::newRow("installed version lost") << "ntp" << QStringList{"1:4.2.8p15+dfsg-2"};
    // Both the "rc" package and the unknown one yield an empty list.
    QTest::newRow("removed package reports a version") << "chrony" << QStringList{};
    QTest::newRow("unknown package reports a version") << "openntpd" << QStringList{};
}

void TestPackageManager::versions()
{
    QFETCH(QString, package);
    QFETCH(QStringList, versions);
    QCOMPARE(PackageManager::getInstalledPackagesVersions(package), versions);
}

void TestPackageManager::synapticGetsPrivateSelections_data()
{
    QTest::addColumn<bool>("remove");
    QTest::addColumn<QString>("selection");

    // remove=false expects the install word and true expects deinstall, each on one tab-separated
    // line.
    QTest::newRow("install marked as removal") << false << "ntp\tinstall\n";
    QTest::newRow("removal marked as install") << true << "ntp\tdeinstall\n";
}

void TestPackageManager::synapticGetsPrivateSelections()
{
    QFETCH(bool, remove);
    QFETCH(QString, selection);

    QVERIFY(PackageManager::runSynapticWithPackageSelected("ntp", remove));
    // Polled with QTRY_VERIFY because the args file only appears once the started process has run.
    QTRY_VERIFY(QFile::exists(sys->filePath("synaptic/args")));

    QFile argsFile(sys->filePath("synaptic/args"));
    QVERIFY(argsFile.open(QIODevice::ReadOnly));
    // Exactly two arguments: the option and the path of the selections file.
    const QStringList args = QString::fromUtf8(argsFile.readAll()).trimmed().split(' ');
    QCOMPARE(args.size(), 2);
    QCOMPARE(args.at(0), QStringLiteral("--set-selections-file"));

    QFile given(sys->filePath("synaptic/selections"));
    QVERIFY(given.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(given.readAll()), selection);

    // Only the user may read what is about to be installed or removed.
    const QFileInfo file(args.at(1));
    QVERIFY(file.absoluteFilePath().startsWith(runtimeDir.path() + '/'));
    // The mask keeps the User, Group and Other bits and drops the Owner ones, so the checks below
    // require mode 0600 on the file and 0700 on its directory.
    const QFile::Permissions visible(0x0777);
    QCOMPARE(file.permissions() & visible, QFile::ReadUser | QFile::WriteUser);
    QCOMPARE(QFileInfo(file.absolutePath()).permissions() & visible,
             QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);
}

void TestPackageManager::synapticMissingIsFailure()
{
    const QTemporaryDir emptyBin;
    const QByteArray path = qgetenv("PATH");
    // PATH is restored before QVERIFY, since a failing QVERIFY returns early and would leave PATH
    // empty for later tests.
    qputenv("PATH", QFile::encodeName(emptyBin.path()));
    const bool started = PackageManager::runSynapticWithPackageSelected("ntp", false);
    qputenv("PATH", path);
    QVERIFY(!started);
}

QTEST_GUILESS_MAIN(TestPackageManager)
#include "tst_packagemanager.moc"
