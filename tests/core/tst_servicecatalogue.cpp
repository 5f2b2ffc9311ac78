/*
 * Checks the per-package factories of LogicController and the ServiceCatalogue lookup against the
 * PackageIndex enumeration. One test casts raw integers to PackageIndex and expects every lookup
 * to return null. Another walks the enumeration with its increment operator. A data-driven test
 * then builds the data class and the editor for each package, and compares the package name,
 * service name and configuration path each reports with the table and with the catalogue entry.
 */
#include "abstractdataclass.h"
#include "abstractserviceclass.h"
#include "logiccontroller.h"
#include "servicecatalogue.h"

#include <QtTest>

#include <memory>

// Registering PackageIndex as a metatype is what lets it serve as a QTest data column and a QFETCH
// target in dataClassNames.
Q_DECLARE_METATYPE(PackageIndex)

class TestServiceCatalogue : public QObject
{
    Q_OBJECT

private slots:
    void factoriesRejectUnknownIndices_data()
    {
        QTest::addColumn<int>("value");
        QTest::newRow("NoPackage given an object") << int(NoPackage);
        QTest::newRow("negative value read out of bounds") << -1;
        QTest::newRow("value past NoPackage read out of bounds") << 6;
        QTest::newRow("large value read out of bounds") << 1000;
    }

    void factoriesRejectUnknownIndices()
    {
        QFETCH(int, value);
        // The cast does no range check, so the rows reach the factories with NoPackage itself and
        // with integers outside the named enumerators; all three lookups must answer nullptr for
        // each of them.
        const auto index = static_cast<PackageIndex>(value);
        QCOMPARE(LogicController::createWidgetByPackageIndex(index), nullptr);
        QCOMPARE(LogicController::createDataClassByPackageIndex(index), nullptr);
        QCOMPARE(ServiceCatalogue::entry(index), nullptr);
    }

    void incrementStopsAtNoPackage()
    {
        PackageIndex index = NoPackage;
        // Prefix increment stops at NoPackage: applied to it, it still yields NoPackage, which is
        // what ends the loop below.
        QCOMPARE(++index, NoPackage);
        QList<PackageIndex> visited;
        for (PackageIndex i = Ntp; i != NoPackage; ++i)
            visited.append(i);
        // The walk fixes the order of the packages, so a package added to the enumeration changes
        // this expected list.
        QCOMPARE(visited, (QList<PackageIndex>{Ntp, Linuxptp, Openntpd, Chrony, Systemd}));
    }

    void dataClassNames_data()
    {
        QTest::addColumn<PackageIndex>("index");
        QTest::addColumn<QString>("package");
        QTest::addColumn<QString>("service");
        QTest::addColumn<QString>("confPath");
        QTest::newRow("ntp") << Ntp << "ntp"
                             << "ntp"
                             << "/etc/ntp.conf";
        // Here and for systemd the package name and the service unit differ, so the rows can tell
        // which getter returns which.
        QTest::newRow("linuxptp package differs from unit") << Linuxptp << "linuxptp"
                                                            << "timemaster"
                                                            << "/etc/linuxptp/timemaster.conf";
        QTest::newRow("openntpd") << Openntpd << "openntpd"
                                  << "openntpd"
                                  << "/etc/openntpd/ntpd.conf";
        QTest::newRow("chrony") << Chrony << "chrony"
                                << "chrony"
                                << "/etc/chrony/chrony.conf";
        QTest::newRow("systemd package differs from unit") << Systemd << "systemd"
                                                           << "systemd-timesyncd"
                                                           << "/etc/systemd/timesyncd.conf";
    }

    void dataClassNames()
    {
        QFETCH(PackageIndex, index);
        QFETCH(QString, package);
        QFETCH(QString, service);
        QFETCH(QString, confPath);
        const std::unique_ptr<AbstractDataClass> data(
            LogicController::createDataClassByPackageIndex(index));
        // The caller owns what the factory returns; the unique_ptr frees it at the end of each
        // row.
        QVERIFY(data);
        QCOMPARE(QString(data->getPackageName()), package);
        QCOMPARE(QString(data->getServiceName()), service);
        QCOMPARE(QString(ServiceCatalogue::entry(index)->confPath), confPath);

        // Every service has an editor, naming the same service as the data class.
        const std::unique_ptr<AbstractServiceClass> editor(
            LogicController::createWidgetByPackageIndex(index));
        QVERIFY(editor);
        QCOMPARE(editor->getPackageIndex(), index);
        QCOMPARE(QString(editor->getPackageName()), package);
        QCOMPARE(QString(editor->getServiceName()), service);
        QCOMPARE(QString(editor->getAbsConfPath()), confPath);
        // The editor is built without a parent, so Qt never deletes it and the unique_ptr above is
        // what frees it.
        QCOMPARE(editor->parentWidget(), nullptr);
    }
};

QTEST_MAIN(TestServiceCatalogue)
#include "tst_servicecatalogue.moc"
