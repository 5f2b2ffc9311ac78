/*
 * Tests the time sources window against a FakeSystem, which provides fake units, canned tool
 * output and a fake systemd on the session bus. Each test gives the window a service with
 * setService and shows it. Data arrives asynchronously, so the tests poll with the QTRY macros for
 * table rows, the labels found by name, the offset plot and the tool calls logged by FakeSystem.
 * initTestCase points HOME and Qt's standard paths at a temporary directory, so nothing the window
 * writes reaches the real home directory.
 */
#include "mainwindow.h"
#include "offsetplot.h"
#include "timesourceswindow.h"

#include <fakesystem.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolBar>
#include <QtTest>

namespace {

// ntpq peers output with three sources. The '*' row is the selected source, the '+' row is a
// candidate, and the blank-tally row has a reach of 0. ntpq's offsets are in milliseconds.
const QByteArray peers =
    "     remote           refid      st t when poll reach   delay   offset  jitter\n"
    "==============================================================================\n"
    "*192.0.2.10      .GPS.            1 u   34   64  377    1.234   -0.123   0.045\n"
    "+192.0.2.11      192.0.2.1        2 u   12   64  377    2.345    0.456   0.067\n"
    " 198.51.100.7    .INIT.          16 u    -   64    0    0.000    0.000   0.000\n";

// A label that is missing or hidden yields empty text, so a hidden warning counts as no warning.
QString labelText(QWidget& window, const char* name)
{
    auto* label = window.findChild<QLabel*>(name);
    return label && label->isVisible() ? label->text() : QString();
}

QTableView* table(QWidget& window)
{
    return window.findChild<QTableView*>("sourcesTV");
}

} // namespace

class TestTimeSourcesWindow : public QObject
{
    Q_OBJECT

    QTemporaryDir home;

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        // HOME is set once for the whole test case, before any window is built.
        qputenv("HOME", QFile::encodeName(home.path()));
    }

    // Two services running, ntpq's table in the window, the clock synchronised.
    void showsSourcesClockAndConflict()
    {
        FakeSystem sys;
        // Two active time services are set up deliberately, to produce the conflict warning
        // checked further down.
        sys.addUnit("ntp", FakeSystem::Active);
        sys.addUnit("chrony", FakeSystem::Active);
        sys.addUnit("openntpd", FakeSystem::Inactive);
        sys.setToolOutput("ntpq", peers);
        // The fake systemd must own its bus name before the window starts asking it anything.
        QVERIFY(sys.startSystemd());

        TimeSourcesWindow window;
        window.setService("ntp");
        window.show();
        // QTRY is needed because the rows only appear after the tool has run asynchronously.
        QTRY_COMPARE(table(window)->model()->rowCount(), 3);
        // Sorted by state: the selected source first.
        QCOMPARE(table(window)->model()->index(0, 0).data().toString(),
                 QStringLiteral("192.0.2.10"));
        // Column 6 is the offset. ntpq's -0.123 ms becomes -123.0 µs.
        QCOMPARE(table(window)->model()->index(0, 6).data().toString(),
                 QStringLiteral("-123.0 µs"));
        // The window runs ntpq with -n, so addresses are not resolved to names.
        QVERIFY(sys.toolCalls().contains("ntpq -c peers -n"));
        QTRY_VERIFY(!labelText(window, "conflictLabel").isEmpty());
        // Both active services are named in parentheses in the warning; on failure, the message
        // prints the actual text.
        QVERIFY2(labelText(window, "conflictLabel").contains("(ntp, chrony)"),
                 qPrintable(labelText(window, "conflictLabel")));
        QCOMPARE(labelText(window, "clockStateLabel"),
                 QStringLiteral("The system clock is synchronised."));
        QVERIFY(labelText(window, "steeringLabel").contains("ntp steers the clock, running since"));
        QVERIFY(labelText(window, "problemLabel").isEmpty());

        // Every look adds a point for each source that has an offset.
        auto* plot = window.findChild<OffsetPlot*>();
        QVERIFY(plot);
        // The plot has lines for the first two sources only; the third peer gets none.
        QCOMPARE(plot->lines(), QStringList({"192.0.2.10", "192.0.2.11"}));
        // Two points for one source mean that at least a second refresh ran within the 6 s
        // allowed.
        QTRY_VERIFY_WITH_TIMEOUT(plot->pointCount("192.0.2.10") >= 2, 6000);

        // Copying the selected row gives the heading and that row.
        table(window)->selectRow(0);
        window.findChild<QPushButton*>("copyBtn")->click();
        const QStringList copied = QApplication::clipboard()->text().split('\n');
        QCOMPARE(copied.value(0).section('\t', 0, 0), QStringLiteral("Address"));
        // Sections 0 to 2 are address, empty name and state, joined by tabs.
        QCOMPARE(copied.value(1).section('\t', 0, 2), QStringLiteral("192.0.2.10\t\tselected"));

        // Hidden, it asks no more.
        window.hide();
        // The first 300 ms let a run that is already in flight finish before calls are counted.
        QTest::qWait(300);
        const int calls = sys.toolCalls().count();
        // A full refresh interval plus 500 ms with no new call shows that polling stops while the
        // window is hidden.
        QTest::qWait(TimeSourcesWindow::RefreshMs + 500);
        QCOMPARE(sys.toolCalls().count(), calls);

        // One service left: no warning.
        sys.setActivity("chrony", FakeSystem::Inactive);
        window.show();
        // After the window is shown again it re-reads the units, and with a single active service
        // the warning is hidden.
        QTRY_VERIFY(window.findChild<QLabel*>("conflictLabel")->isHidden());
    }

    // A failing, missing or silent source of data is a line in the window.
    void problemsAreShown_data()
    {
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("tool");
        QTest::addColumn<QByteArray>("output");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("line");
        QTest::newRow("tool fails with its complaint")
            << "ntp"
            << "ntpq" << QByteArray("ntpq: read: Connection refused\n") << 1
            << "ntpq failed: ntpq: read: Connection refused";
        // No tool is configured in this row, so the systemd-timesyncd case depends only on D-Bus
        // not answering.
        QTest::newRow("daemon not on D-Bus") << "systemd-timesyncd" << QString() << QByteArray()
                                             << 0 << "systemd-timesyncd did not answer on D-Bus";
        QTest::newRow("tool prints something else")
            << "chrony"
            << "chronyc" << QByteArray("Reference ID    : C000020A (192.0.2.10)\n") << 0
            << "chronyc printed a line that is not understood";
    }
    void problemsAreShown()
    {
        QFETCH(QString, unit);
        QFETCH(QString, tool);
        QFETCH(QByteArray, output);
        QFETCH(int, exitCode);
        QFETCH(QString, line);
        FakeSystem sys;
        sys.addUnit("ntp", FakeSystem::Inactive);
        sys.addUnit("chrony", FakeSystem::Active);
        // An empty tool name leaves every tool at its default output.
        if (!tool.isEmpty())
            sys.setToolOutput(tool, output, exitCode);
        QVERIFY(sys.startSystemd());
        TimeSourcesWindow window;
        window.setService(unit);
        window.show();
        // startsWith is used because the line may carry more detail after the expected text.
        QTRY_VERIFY2(labelText(window, "problemLabel").startsWith(line),
                     qPrintable(labelText(window, "problemLabel")));
        // A problem also leaves the table empty, with no rows from a partial or failed report.
        QCOMPARE(table(window)->model()->rowCount(), 0);
    }

    // timemaster's sources come from whichever daemon beneath it answers.
    void timemasterSpeaksThroughItsDaemon()
    {
        FakeSystem sys;
        sys.addUnit("timemaster", FakeSystem::Active);
        // Only ntpq is given output, and the summary reports that the rows came from ntpd.
        sys.setToolOutput("ntpq", peers);
        QVERIFY(sys.startSystemd());
        TimeSourcesWindow window;
        window.setService("timemaster");
        window.show();
        QTRY_COMPARE(table(window)->model()->rowCount(), 3);
        QCOMPARE(labelText(window, "summaryLabel"),
                 QStringLiteral("As reported by ntpd, which timemaster runs."));

        // Neither answers: the window says so and shows no rows.
        sys.setToolOutput("ntpq", "ntpq: read: Connection refused\n", 1);
        sys.setToolOutput("chronyc", "506 Cannot talk to daemon\n", 1);
        QTRY_VERIFY2(labelText(window, "summaryLabel").startsWith("Neither daemon"),
                     qPrintable(labelText(window, "summaryLabel")));
        QCOMPARE(table(window)->model()->rowCount(), 0);
        QVERIFY(labelText(window, "summaryLabel").contains("506 Cannot talk to daemon"));
    }

    // A slow tool holds up neither the window nor the clock part.
    void slowToolDoesNotBlock()
    {
        FakeSystem sys;
        sys.addUnit("ntp", FakeSystem::Active);
        sys.setToolOutput("ntpq", peers);
        // ntpq takes 3 s to answer, far longer than the clock label needs to fill in.
        sys.setToolDelay("ntpq", 3);
        QVERIFY(sys.startSystemd());
        TimeSourcesWindow window;
        window.setService("ntp");
        window.show();
        QTRY_VERIFY(!labelText(window, "clockStateLabel").isEmpty());
        // The clock state is already shown while the table still waits for ntpq.
        QCOMPARE(table(window)->model()->rowCount(), 0);
        // Refreshes while it runs do not start it again.
        QTest::qWait(TimeSourcesWindow::RefreshMs + 200);
        // A refresh tick that falls during the slow run does not start a second ntpq.
        QCOMPARE(sys.toolCalls().filter("ntpq").count(), 1);
        // The timeout is above the 3 s delay, so the rows from the single slow call must arrive
        // within it.
        QTRY_COMPARE_WITH_TIMEOUT(table(window)->model()->rowCount(), 3, 6000);
    }

    // The main window's action opens the window for the selected service.
    void mainWindowAction()
    {
        FakeSystem sys;
        sys.addPackage("libsystemd0", "252.30-1~deb12u2");
        sys.addPackage("ntp", "1:4.2.8p15+dfsg-2");
        sys.addUnit("ntp", FakeSystem::Active, FakeSystem::Enabled);
        sys.setToolOutput("ntpq", peers);
        QVERIFY(sys.startSystemd());
        MainWindow main(true);
        main.show();
        auto* action = main.findChild<QAction*>("timeSourcesAction");
        QVERIFY(action);
        QCOMPARE(action->text(), QStringLiteral("Time sources…"));
        QCOMPARE(action->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_I));
        QVERIFY(!action->icon().isNull());
        QVERIFY(main.findChild<QMenu*>("menuService")->actions().contains(action));
        QVERIFY(main.findChild<QToolBar*>("toolBar")->actions().contains(action));
        action->trigger();
        // The window is found as a child of the main window, so the main window is its parent.
        auto* window = main.findChild<TimeSourcesWindow*>();
        QVERIFY(window);
        QVERIFY(window->isVisible());
        QVERIFY(!window->isModal());
        QCOMPARE(window->windowTitle(), QStringLiteral("Time sources"));
        // The action passes the selected ntp service on, so ntpq's three peers fill the table.
        QTRY_COMPARE(table(*window)->model()->rowCount(), 3);
    }
};

QTEST_MAIN(TestTimeSourcesWindow)
#include "tst_timesourceswindow.moc"
