#include "sourcescollector.h"

#include <QFile>
#include <QtTest>

// Runs on a bus that would start systemd-timesyncd when asked for it: the
// sources view must look at a stopped daemon without starting it.
class TestTimesyncdActivation : public QObject
{
    Q_OBJECT

private slots:
    void lookingDoesNotStartTheDaemon()
    {
        const QString mark = QStringLiteral(VORN_ACTIVATION_DIR "/activated");
        QFile::remove(mark);
        SourcesCollector collector;
        collector.setService(Systemd);
        QSignalSpy collected(&collector, &SourcesCollector::collected);
        collector.collect();
        QVERIFY(collected.wait(15000));
        const auto report = collected.at(0).at(0).value<SourcesReport>();
        QVERIFY2(report.problem.startsWith("systemd-timesyncd did not answer on D-Bus"),
                 qPrintable(report.problem));
        // The bus would have run the activation file at once.
        QTest::qWait(500);
        QVERIFY(!QFile::exists(mark));
    }
};

QTEST_GUILESS_MAIN(TestTimesyncdActivation)
#include "tst_timesyncdactivation.moc"
