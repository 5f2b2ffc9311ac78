/*
 * Tests the program's integration helpers. MACDetect reads a module list and a per-process label
 * under a temporary root. vornInit sets the application's names, version and settings path.
 * vornHelpShow opens the help page through QDesktopServices, with the "file" handler redirected to
 * openUrl.
 */
#include <macdetect.h>
#include <vornintegration.h>

#include <QDesktopServices>
#include <QDir>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

class TestIntegration : public QObject
{
    Q_OBJECT

public slots:
    // Registered as the handler for "file" URLs, so opened URLs are collected here instead of
    // launching a viewer.
    void openUrl(const QUrl& url) { openedUrls.append(url); }

private:
    QList<QUrl> openedUrls;

    // The parent directories are created first. A failed QVERIFY here returns only from this
    // helper, but the failure is still recorded for the test.
    static void writeFile(const QString& path, const QByteArray& content)
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

private slots:
    void accessControlLabel_data()
    {
        // A null QByteArray means the file is not written at all. An empty but non-null one, like
        // "\n", writes an empty file.
        QTest::addColumn<QByteArray>("lsmList"); // null: securityfs not mounted
        QTest::addColumn<bool>("attrDir");
        QTest::addColumn<QByteArray>("label"); // null: no label file
        QTest::addColumn<bool>("networkAllowed");

        QTest::newRow("no securityfs, no module") << QByteArray() << false << QByteArray() << true;
        QTest::newRow("other modules only")
            << QByteArray("lockdown,capability,yama,apparmor\n") << false << QByteArray() << true;
        // The module list must be matched by whole entry: "orbelx" does not count as "orbel".
        QTest::newRow("module name as substring is not the module")
            << QByteArray("capability,orbelx\n") << false << QByteArray() << true;
        QTest::newRow("module with empty label")
            << QByteArray("capability,orbel\n") << true << QByteArray("\n") << true;
        // A list without a trailing newline still names the module, and a label made of one NUL
        // byte counts as empty.
        QTest::newRow("NUL-ended empty label")
            << QByteArray("orbel") << true << QByteArray("\0", 1) << true;
        QTest::newRow("module with a label restricts")
            << QByteArray("capability,orbel\n") << true << QByteArray("1:0:0x0\n") << false;
        // If the module is listed but its label cannot be read, the process is treated as
        // restricted.
        QTest::newRow("listed but label unreadable restricts")
            << QByteArray("orbel\n") << false << QByteArray() << false;
        // The attribute directory alone decides when there is no module list.
        QTest::newRow("attribute directory without securityfs")
            << QByteArray() << true << QByteArray("2:0\n") << false;
    }

    void accessControlLabel()
    {
        QFETCH(QByteArray, lsmList);
        QFETCH(bool, attrDir);
        QFETCH(QByteArray, label);
        QFETCH(bool, networkAllowed);

        // The temporary root stands in for "/": the helper reads sys/kernel/security/lsm and
        // proc/self/attr/orbel/current beneath the path it is given.
        QTemporaryDir root;
        if (!lsmList.isNull())
            writeFile(root.filePath("sys/kernel/security/lsm"), lsmList);
        if (attrDir)
            QDir().mkpath(root.filePath("proc/self/attr/orbel"));
        if (!label.isNull())
            writeFile(root.filePath("proc/self/attr/orbel/current"), label);

        QCOMPARE(MACDetect::isCurrentProcessHasEmptyMAC(root.path()), networkAllowed);
    }

    void initGivesSettingsAHome()
    {
        // The settings file then lands under the organization name as vorn/vorn-admin-time.conf.
        vornInit("1.2.11", "Vorn admin time");
        QCOMPARE(QCoreApplication::applicationName(), QString("vorn-admin-time"));
        QCOMPARE(QCoreApplication::organizationName(), QString("vorn"));
        QCOMPARE(QCoreApplication::applicationVersion(), QString("1.2.11"));
        QCOMPARE(QGuiApplication::applicationDisplayName(), QString("Vorn admin time"));
        QVERIFY(QSettings().fileName().endsWith("vorn/vorn-admin-time.conf"));
    }

    void initToleratesMissingArguments()
    {
        vornInit("1.2.11", "Vorn admin time");
        // Null arguments leave the values set by the earlier call in place.
        vornInit(nullptr, nullptr);
        QCOMPARE(QCoreApplication::applicationName(), QString("vorn-admin-time"));
        QCOMPARE(QCoreApplication::applicationVersion(), QString("1.2.11"));
    }

    void helpOpensPageWithTopic_data()
    {
        QTest::addColumn<QString>("topic");
        QTest::newRow("no topic, no fragment") << QString();
        QTest::newRow("topic becomes the fragment") << QString("sync");
    }

    void helpOpensPageWithTopic()
    {
        QFETCH(QString, topic);
        // vornHelpPage() returns an empty string when no page is found, and the test skips in that
        // case.
        const QString page = vornHelpPage();
        if (page.isEmpty())
            QSKIP("no help page installed or in the source tree");
        // This test runs from the build directory, so the page is found.
        QVERIFY(QFileInfo(page).isFile());

        openedUrls.clear();
        QDesktopServices::setUrlHandler("file", this, "openUrl");
        const bool opened = vornHelpShow(topic);
        // The handler is removed before any check, so a failing check cannot leave it installed.
        QDesktopServices::unsetUrlHandler("file");

        QVERIFY(opened);

        QCOMPARE(openedUrls.size(), 1);
        QCOMPARE(openedUrls.first().toLocalFile(), page);
        // The topic becomes the URL fragment; with no topic the fragment is empty.
        QCOMPARE(openedUrls.first().fragment(), topic);
    }
};

QTEST_MAIN(TestIntegration)
#include "tst_integration.moc"
