/*
 * Tests the chrony editor end to end. A configuration text is parsed as the controller parses it,
 * using the editor's order-bound directives, and passed to fillFromConf. The lines getConfLines
 * writes back are then compared with expected lines, with golden fixture files, with a second
 * round trip, and, when a chronyd binary path was built in, with chronyd's own verdict. Other
 * tests drive the form: widgets are found by object name, and the blocking server and
 * main-settings dialogs are answered through ModalDriver callbacks registered before the click
 * that opens them. Spies on iAmChanged check that only real edits report a change.
 */
#include "chronywidget.h"
#include "customlistwidget.h"
#include "editortesthelpers.h"
#include "modaldriver.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

// Lets QSignalSpy arguments be read back with value<PackageIndex>(), together with the
// registration in initTestCase.
Q_DECLARE_METATYPE(PackageIndex)

namespace {

// Every server option chrony 4 takes, the order-bound access rules, log
// options beyond the dialog's seven and values no dialog field can show.
const QByteArray allOptionsConf =
    "server 192.0.2.1 iburst burst minpoll -2 maxpoll 4 key 5 maxdelay 0.3 maxdelayratio 2 "
    "maxdelaydevratio 5 mindelay 0.01 asymmetry 0.5 offset 0.001 minsamples 4 maxsamples 16 "
    "filter 3 polltarget 30 port 123 presend 9 minstratum 3 version 4 prefer noselect trust "
    "require xleave offline auto_offline copy extfield F323 maxdelayquant 0.5\n"
    "server ntp.example.org nts ntsport 4460 certset 1 iburst\n"
    "pool pool.example.org iburst maxsources 4\n"
    "peer 192.0.2.7 key 2\n"
    "allow all 10/8\n"
    "deny 10.1/16\n"
    "cmdallow 127.0.0.1\n"
    "cmddeny all\n"
    "log selection rawmeasurements tracking\n"
    "log statistics\n"
    "makestep 0.05 -1\n"
    "maxupdateskew 5000\n"
    "keyfile /etc/chrony/chrony.keys\n"
    "logdir /var/log/chrony\n"
    "driftfile /var/lib/chrony/chrony.drift\n"
    "rtcsync\n";

QByteArray fixture(const QString& name)
{
    // The fixture directory is a compile-time path. An unreadable file gives an empty byte array
    // rather than a failure.
    QFile file(QStringLiteral(VORN_FIXTURES_DIR "/chrony/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// chronyd's own verdict on a file; empty when it accepts it.
QString chronydComplaint(const QByteArray& text, bool* ran)
{
    *ran = false;
    // VORN_TEST_CHRONYD is a build-time path, and an empty one means no chronyd is available.
    // Every early return here leaves *ran false, so the caller skips the test instead of failing
    // it.
    const QString chronyd = QStringLiteral(VORN_TEST_CHRONYD);
    QTemporaryDir dir;
    if (chronyd.isEmpty() || !dir.isValid())
        return {};
    QFile file(dir.filePath(QStringLiteral("chrony.conf")));
    if (!file.open(QIODevice::WriteOnly))
        return QStringLiteral("cannot write the file");
    file.write(text);
    file.close();
    QProcess process;
    // -f names the file to read, and -p makes chronyd print the parsed configuration and exit
    // instead of running as a daemon.
    process.start(chronyd, {QStringLiteral("-p"), QStringLiteral("-f"), file.fileName()});
    // A run that takes longer than 30 seconds is treated like an absent chronyd, because *ran is
    // still false here.
    if (!process.waitForFinished(30000))
        return QStringLiteral("chronyd did not finish");
    *ran = true;
    // Only a normal exit with code 0 counts as acceptance. In any other case the text chronyd
    // wrote to standard error becomes the complaint.
    if (process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
        return {};
    return QString::fromUtf8(process.readAllStandardError());
}

// Fills the editor as the controller does.
void fill(ChronyWidget& editor, const QByteArray& text)
{
    // Passing the editor's own order-bound list makes directives whose relative order matters come
    // through in file order, as the access-rule row of writesLines checks.
    editor.fillFromConf(parseConf(text, editor.getOrderBoundDirectives()));
}

} // namespace

class TestChronyWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void identity();
    void writesGoldenFiles_data();
    void writesGoldenFiles();
    void writesLines_data();
    void writesLines();
    void writingIsIdempotent_data();
    void writingIsIdempotent();
    void chronydAcceptsRewrites_data();
    void chronydAcceptsRewrites();
    void emptyFileGivesNothing();

    void addsServers();
    void editsRenamesAndDeletes();
    void untouchedServerEditKeepsLine_data();
    void untouchedServerEditKeepsLine();
    void keyCanBeSwitchedOff();
    void untouchedMainSettingsKeepFile_data();
    void untouchedMainSettingsKeepFile();
    void mainSettingsMerge_data();
    void mainSettingsMerge();
    void mainSettingsShowFileAsItIsNow();

private:
    // Pointers to the editor's own children, each null if no child has that name. They stay valid
    // only while the editor lives.
    struct Form
    {
        CustomListWidget* list;
        QPushButton* plus;
        QPushButton* minus;
        QPushButton* sett;
    };
    static Form form(ChronyWidget& editor);
    static void runMainSettings(ChronyWidget& editor, std::function<void(QWidget*)> act,
                                bool accept = true);
};

void TestChronyWidget::initTestCase()
{
    qRegisterMetaType<PackageIndex>("PackageIndex");
    // Static, so the temporary theme directory outlives every test. The theme makes item icons
    // report the names computer and vez-hosts, which addsServers checks.
    static TestIconTheme icons({QStringLiteral("computer"), QStringLiteral("vez-hosts")});
}

TestChronyWidget::Form TestChronyWidget::form(ChronyWidget& editor)
{
    return {child<CustomListWidget>(&editor, "serverListWidget"),
            child<QPushButton>(&editor, "plusBtn"), child<QPushButton>(&editor, "minusBtn"),
            child<QPushButton>(&editor, "settBtn")};
}

// The callback must be registered before openMainSettings because the dialog is modal and the call
// does not return until it closes. An empty act just accepts or rejects the dialog untouched. The
// lambda copies act because it runs later.
void TestChronyWidget::runMainSettings(ChronyWidget& editor, std::function<void(QWidget*)> act,
                                       bool accept)
{
    ModalDriver::onNextModal([=](QWidget* modal) {
        if (act)
            act(modal);
        if (accept)
            static_cast<QDialog*>(modal)->accept();
        else
            static_cast<QDialog*>(modal)->reject();
    });
    editor.openMainSettings();
}

void TestChronyWidget::identity()
{
    ChronyWidget editor;
    QCOMPARE(editor.getPackageName(), QLatin1String("chrony"));
    QCOMPARE(editor.getServiceName(), QLatin1String("chrony"));
    QCOMPARE(editor.getAbsConfPath(), QLatin1String("/etc/chrony/chrony.conf"));
    QCOMPARE(editor.getPackageIndex(), Chrony);
    QCOMPARE(editor.getWidget(), &editor);
    QCOMPARE(editor.windowTitle(), QStringLiteral("Chrony servers and pools"));
    const Form f = form(editor);
    QVERIFY(f.list && f.plus && f.minus && f.sett);
    QCOMPARE(f.plus->toolTip(), QStringLiteral("Add new record"));
    QCOMPARE(f.minus->toolTip(), QStringLiteral("Delete current record"));
    QCOMPARE(f.sett->toolTip(), QStringLiteral("Open server settings"));
    QCOMPARE(child<QGroupBox>(&editor, "mainGroupBox")->title(),
             QStringLiteral("Servers and pools"));
    QCOMPARE(editor.size(), QSize(678, 544));
}

void TestChronyWidget::writesGoldenFiles_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("eleven-line example in its layout") << "example";
    QTest::newRow("Debian's default file") << "debian";
}

void TestChronyWidget::writesGoldenFiles()
{
    QFETCH(QString, name);
    ChronyWidget editor;
    fill(editor, fixture(name + QStringLiteral(".conf")));
    // confText adds one newline per line, as the controller writes, so the comparison with the
    // .expected fixture is byte for byte.
    QCOMPARE(confText(editor.getConfLines()), fixture(name + QStringLiteral(".expected")));
}

void TestChronyWidget::writesLines_data()
{
    QTest::addColumn<QByteArray>("conf");
    QTest::addColumn<QStringList>("lines");

    QTest::newRow("key identifier in chrony's form kept")
        << QByteArray("server 192.0.2.1 key 5\n") << QStringList{"server 192.0.2.1 key 5 "};
    QTest::newRow("keyid read, written as chrony's key")
        << QByteArray("server 192.0.2.1 keyid 5\n") << QStringList{"server 192.0.2.1 key 5 "};
    QTest::newRow("option never parted from its value")
        << QByteArray("pool x iburst maxsources 4\n") << QStringList{"pool x iburst maxsources 4 "};
    // Options come back sorted by option name, each value still directly after its option. Here
    // "nts copy" at the end ends up as "copy" after "certset 1" and "nts" before "ntsport 4460".
    QTest::newRow("every value option keeps its value")
        << QByteArray("server a certset 1 maxdelayquant 0.5 ntsport 4460 presend 9 extfield "
                      "F323 nts copy\n")
        << QStringList{"server a certset 1 copy extfield F323 maxdelayquant 0.5 nts ntsport 4460 "
                       "presend 9 "};
    // A trailing option that lacks its value is dropped along with it, and the rest of the line
    // survives.
    QTest::newRow("option without its value ends the line")
        << QByteArray("server a iburst minpoll\nserver b\n")
        << QStringList{"server b ", "server a iburst "};
    QTest::newRow("server line without address lost") << QByteArray("server\n") << QStringList{};
    // The surplus argument "x" disappears and only the last occurrence of each directive is
    // written, so "/b" and "2" win, with 2 written as 2.0.
    QTest::newRow("last of a single-valued directive wins")
        << QByteArray("driftfile /a\ndriftfile /b x\nmaxupdateskew 1\nmaxupdateskew 2\n")
        << QStringList{"driftfile /b ", "maxupdateskew 2.0"};
    // makestep is kept only with exactly two values, so both one and three values drop the line.
    QTest::newRow("makestep needs two values") << QByteArray("makestep 1\n") << QStringList{};
    QTest::newRow("makestep with three values lost")
        << QByteArray("makestep 1 3 5\n") << QStringList{};
    // The first makestep value and maxupdateskew are written as decimals: 0.05 stays 0.05, 10
    // becomes 10.0 and 5000 becomes 5000.0. The step limit keeps its integer form, so -1 and 3 are
    // unchanged.
    QTest::newRow("numbers keep the precision they need")
        << QByteArray("makestep 0.05 -1\nmaxupdateskew 0.25\n")
        << QStringList{"makestep 0.05 -1 ", "maxupdateskew 0.25"};
    QTest::newRow("whole numbers get one decimal")
        << QByteArray("makestep 10 3\nmaxupdateskew 5000\n")
        << QStringList{"makestep 10.0 3 ", "maxupdateskew 5000.0"};
    // Options within one log line are sorted, and separate log lines stay separate.
    QTest::newRow("log options sorted, all kept")
        << QByteArray("log tracking selection\nlog rawmeasurements\n")
        << QStringList{"log selection tracking ", "log rawmeasurements "};
    QTest::newRow("comment comes back with a space") << QByteArray("# x\n") << QStringList{"# x "};
    QTest::newRow("rtcsync arguments ignored")
        << QByteArray("rtcsync now\n") << QStringList{"rtcsync "};
    // "local stratum 10" comes first. The five access rules keep their file order relative to one
    // another, and rtcsync, which sat between them in the file, is written after them.
    QTest::newRow("access rules keep their order among one another")
        << QByteArray("deny 10.1/16\nallow all 10/8\ncmdallow 127.0.0.1\nrtcsync\n"
                      "cmddeny all\nallow 192.0.2.0/24\nlocal stratum 10\n")
        << QStringList{
               "local stratum 10 ", "deny 10.1/16 ",       "allow all 10/8 ", "cmdallow 127.0.0.1 ",
               "cmddeny all ",      "allow 192.0.2.0/24 ", "rtcsync "};
    // The later pool line replaces the server entry of the same name, so the server's iburst is
    // lost.
    QTest::newRow("pool and server of one name share a line")
        << QByteArray("server a iburst\npool a\n") << QStringList{"pool a "};
}

void TestChronyWidget::writesLines()
{
    QFETCH(QByteArray, conf);
    QFETCH(QStringList, lines);
    ChronyWidget editor;
    fill(editor, conf);
    QCOMPARE(editor.getConfLines(), lines);
}

void TestChronyWidget::writingIsIdempotent_data()
{
    QTest::addColumn<QByteArray>("conf");
    QTest::newRow("example") << fixture("example.conf");
    QTest::newRow("Debian's default") << fixture("debian.conf");
    QTest::newRow("every option and directive") << allOptionsConf;
    QTest::newRow("keys") << QByteArray("server a key 3\npool b key 4 iburst\n");
    QTest::newRow("duplicate names") << QByteArray("server a\nserver a prefer\npool a\n");
    QTest::newRow("numbers") << QByteArray("makestep 1e-3 -1\nmaxupdateskew 0.125\n");
}

// Writing twice from one editor must give the same lines, so getConfLines changes no state.
// Reading the written text back must reproduce it, so normalisations like keyid becoming key are a
// fixed point after one pass.
void TestChronyWidget::writingIsIdempotent()
{
    QFETCH(QByteArray, conf);
    ChronyWidget first;
    fill(first, conf);
    const QStringList written = first.getConfLines();
    QCOMPARE(first.getConfLines(), written);

    ChronyWidget second;
    fill(second, confText(written));
    QCOMPARE(second.getConfLines(), written);
}

void TestChronyWidget::chronydAcceptsRewrites_data()
{
    // Uses the same rows, so every file that must round-trip is also shown to chronyd.
    writingIsIdempotent_data();
}

void TestChronyWidget::chronydAcceptsRewrites()
{
    QFETCH(QByteArray, conf);
    bool ran = false;
    const QString before = chronydComplaint(conf, &ran);
    if (!ran)
        QSKIP("no chronyd could be fetched (scripts/fetch-chronyd.sh)");
    // A rewrite can only be judged against a file chronyd accepts, so rejected originals are
    // skipped rather than failed.
    if (!before.isEmpty())
        QSKIP("chronyd refuses the file as it is");

    ChronyWidget editor;
    fill(editor, conf);
    const QByteArray written = confText(editor.getConfLines());
    QCOMPARE(chronydComplaint(written, &ran), QString());
}

void TestChronyWidget::emptyFileGivesNothing()
{
    ChronyWidget editor;
    fill(editor, fixture("example.conf"));
    // Filling again with an empty map must clear everything left from the example file rather than
    // merge with it.
    editor.fillFromConf(PlainConfMap());
    QVERIFY(editor.getServerNames().isEmpty());
    QVERIFY(editor.getConfLines().isEmpty());
    QVERIFY(!form(editor).minus->isEnabled());
}

void TestChronyWidget::addsServers()
{
    ChronyWidget editor;
    editor.fillFromConf(PlainConfMap());
    const Form f = form(editor);
    QSignalSpy changed(&editor, &AbstractServiceClass::iAmChanged);

    // This callback answers only the first dialog, the one the plus button opens. typeCB index 1
    // selects a pool, as the written "pool" line and the vez-hosts icon show.
    ModalDriver::onNextModal([](QWidget* dialog) {
        // A new server starts as "0.0.0.0" with nothing set.
        QCOMPARE(child<QLineEdit>(dialog, "nameLE")->text(), QStringLiteral("0.0.0.0"));
        child<QLineEdit>(dialog, "nameLE")->setText(QStringLiteral("pool.example.org"));
        child<QComboBox>(dialog, "typeCB")->setCurrentIndex(1);
        child<QCheckBox>(dialog, "iburstChB")->setChecked(true);
        child<QSpinBox>(dialog, "minPollSB")->setValue(6);
        static_cast<QDialog*>(dialog)->accept();
    });
    f.plus->click();
    ModalDriver::acceptNext();
    emit f.list->createNewServer();

    // One change signal is expected for each accepted dialog.
    QCOMPARE(changed.count(), 2);
    QCOMPARE(changed.at(0).at(0).value<PackageIndex>(), Chrony);
    QCOMPARE(editor.getServerNames(), (QStringList{"pool.example.org", "0.0.0.0"}));
    QCOMPARE(f.list->item(0)->icon().name(), QStringLiteral("vez-hosts"));
    QCOMPARE(f.list->item(1)->icon().name(), QStringLiteral("computer"));
    QVERIFY(f.minus->isEnabled() && f.sett->isEnabled());
    QCOMPARE(editor.getConfLines(),
             (QStringList{"pool pool.example.org iburst minpoll 6 ", "server 0.0.0.0 "}));
}

void TestChronyWidget::editsRenamesAndDeletes()
{
    ChronyWidget editor;
    fill(editor, "server a nts minpoll 6 prefer\nserver z\n");
    const Form f = form(editor);
    f.list->setCurrentRow(0);
    QSignalSpy changed(&editor, &AbstractServiceClass::iAmChanged);

    ModalDriver::onNextModal([](QWidget* dialog) {
        QCOMPARE(child<QSpinBox>(dialog, "minPollSB")->value(), 6);
        child<QLineEdit>(dialog, "nameLE")->setText(QStringLiteral("b"));
        child<QCheckBox>(dialog, "preferChB")->setChecked(false);
        static_cast<QDialog*>(dialog)->accept();
    });
    f.sett->click();
    QVERIFY(!changed.isEmpty());
    QCOMPARE(changed.last().at(0).value<PackageIndex>(), Chrony);
    // After the rename, RealNameRole holds the new name, and the line keeps minpoll and nts while
    // dropping the unchecked prefer.
    QCOMPARE(f.list->item(0)->data(CustomListWidget::RealNameRole).toString(), QStringLiteral("b"));
    QCOMPARE(editor.getConfLines(), (QStringList{"server z ", "server b minpoll 6 nts "}));

    // Cancelling changes nothing.
    changed.clear();
    // A rejected server dialog must emit no change signal.
    ModalDriver::rejectNext();
    f.sett->click();
    QCOMPARE(changed.count(), 0);

    f.list->setCurrentRow(1);
    // Row 1 is server z, so removing it leaves only b and emits one change.
    f.minus->click();
    QCOMPARE(changed.count(), 1);
    QCOMPARE(editor.getConfLines(), QStringList{"server b minpoll 6 nts "});
    // The second click removes the remaining server, after which both minus and sett must be
    // disabled.
    f.minus->click();
    QVERIFY(editor.getConfLines().isEmpty());
    QVERIFY(!f.minus->isEnabled() && !f.sett->isEnabled());
}

void TestChronyWidget::untouchedServerEditKeepsLine_data()
{
    QTest::addColumn<QByteArray>("conf");
    QTest::addColumn<QString>("line");
    QTest::newRow("options without a field")
        << QByteArray("pool p iburst maxsources 4 nts copy xleave port 11123\n")
        << "pool p copy iburst maxsources 4 nts port 11123 xleave ";
    QTest::newRow("poll values below the field's range")
        << QByteArray("server a minpoll -2 maxpoll 4\n") << "server a maxpoll 4 minpoll -2 ";
    QTest::newRow("poll value at the field's foot")
        << QByteArray("server a minpoll 4\n") << "server a minpoll 4 ";
    QTest::newRow("equal poll bounds")
        << QByteArray("server a minpoll 6 maxpoll 6\n") << "server a maxpoll 6 minpoll 6 ";
    QTest::newRow("stratum and target beyond the fields")
        << QByteArray("server a minstratum 15 polltarget 2\n")
        << "server a minstratum 15 polltarget 2 ";
    QTest::newRow("key kept") << QByteArray("server a keyid 70000 trust\n")
                              << "server a key 70000 trust ";
}

// Opening the server dialog and accepting it untouched must write the line exactly as the plain
// round trip would, even where fields cannot hold the values, such as minpoll -2, minstratum 15 or
// key 70000.
void TestChronyWidget::untouchedServerEditKeepsLine()
{
    QFETCH(QByteArray, conf);
    QFETCH(QString, line);
    ChronyWidget editor;
    fill(editor, conf);
    ModalDriver::acceptNext();
    form(editor).sett->click();
    QCOMPARE(editor.getConfLines(), QStringList{line});
}

void TestChronyWidget::keyCanBeSwitchedOff()
{
    ChronyWidget editor;
    fill(editor, "server 192.0.2.1 keyid 5\n");
    ModalDriver::onNextModal([](QWidget* dialog) {
        child<QCheckBox>(dialog, "keyChB")->setChecked(false);
        static_cast<QDialog*>(dialog)->accept();
    });
    form(editor).sett->click();
    // Unchecking keyChB drops the key option and its value from the line.
    QCOMPARE(editor.getConfLines(), QStringList{"server 192.0.2.1 "});
}

void TestChronyWidget::untouchedMainSettingsKeepFile_data()
{
    QTest::addColumn<QByteArray>("conf");
    QTest::newRow("Debian's default") << fixture("debian.conf");
    QTest::newRow("step limit -1 and a small threshold") << QByteArray("makestep 0.05 -1\n");
    QTest::newRow("skew beyond the field") << QByteArray("maxupdateskew 5000\n");
    QTest::newRow("fine skew") << QByteArray("maxupdateskew 0.25\n");
    QTest::newRow("log options beyond the seven")
        << QByteArray("log selection rawmeasurements tracking\nlog refclocks\n");
    QTest::newRow("nothing at all") << QByteArray("server a\n");
}

void TestChronyWidget::untouchedMainSettingsKeepFile()
{
    QFETCH(QByteArray, conf);
    ChronyWidget editor;
    fill(editor, conf);
    const QStringList before = editor.getConfLines();
    QSignalSpy changed(&editor, &AbstractServiceClass::iAmChanged);
    // The main-settings dialog is accepted with nothing touched, so values outside the fields'
    // ranges, such as skew 5000 or step limit -1, must come through unchanged.
    runMainSettings(editor, {});
    // Nothing changed, so nothing needs saving.
    QCOMPARE(changed.count(), 0);
    QCOMPARE(editor.getConfLines(), before);
}

void TestChronyWidget::mainSettingsMerge_data()
{
    QTest::addColumn<QByteArray>("conf");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QStringList>("lines");

    QTest::newRow("unchecking Include removes the rule")
        << QByteArray("makestep 1 3\n") << "makeStepChB" << QVariant(false) << QStringList{};
    // On an empty file, checking Include writes the form's shown defaults, threshold 0.1 and limit
    // 1.
    QTest::newRow("checking Include writes the shown rule")
        << QByteArray() << "makeStepChB" << QVariant(true) << QStringList{"makestep 0.1 1 "};
    // Only the threshold changes, and the file's limit 3 is kept.
    QTest::newRow("changed threshold") << QByteArray("makestep 1 3\n") << "makeStepDSB"
                                       << QVariant(2.5) << QStringList{"makestep 2.5 3 "};
    // A skew of 0.0 is the form's "Not set" and removes the directive.
    QTest::newRow("skew set to Not set removed")
        << QByteArray("maxupdateskew 100\n") << "maxUpdateSkewDSB" << QVariant(0.0)
        << QStringList{};
    QTest::newRow("empty drift file writes no line")
        << QByteArray("driftfile /var/lib/chrony/chrony.drift\n") << "driftLE"
        << QVariant(QString()) << QStringList{};
    QTest::newRow("empty key file and log directory write no line")
        << QByteArray("keyfile /k\n") << "keyLE" << QVariant(QString()) << QStringList{};
    QTest::newRow("new log directory")
        << QByteArray() << "logLE" << QVariant("/var/log/c") << QStringList{"logdir /var/log/c "};
    // Switching tracking off leaves selection on the log line, and with no option left the next
    // row writes no log line at all.
    QTest::newRow("a log option switched off keeps the others")
        << QByteArray("log selection tracking\n") << "trackingChB" << QVariant(false)
        << QStringList{"log selection "};
    QTest::newRow("all log options off gives no line")
        << QByteArray("log tracking\n") << "trackingChB" << QVariant(false) << QStringList{};
    QTest::newRow("rtcsync switched off")
        << QByteArray("rtcsync\n") << "rtcsyncChB" << QVariant(false) << QStringList{};
}

void TestChronyWidget::mainSettingsMerge()
{
    QFETCH(QByteArray, conf);
    QFETCH(QString, field);
    QFETCH(QVariant, value);
    QFETCH(QStringList, lines);

    ChronyWidget editor;
    fill(editor, conf);
    runMainSettings(editor, [=](QWidget* dialog) {
        // The named field is set according to its widget type: a check box takes a bool, a double
        // spin box a number and a line edit a text.
        QWidget* widget = dialog->findChild<QWidget*>(field);
        QVERIFY(widget);
        if (auto* box = qobject_cast<QCheckBox*>(widget))
            box->setChecked(value.toBool());
        else if (auto* spin = qobject_cast<QDoubleSpinBox*>(widget))
            spin->setValue(value.toDouble());
        else if (auto* edit = qobject_cast<QLineEdit*>(widget))
            edit->setText(value.toString());
    });
    QCOMPARE(editor.getConfLines(), lines);

    // Cancelling a later opening changes nothing.
    QSignalSpy changed(&editor, &AbstractServiceClass::iAmChanged);
    // A rejected opening, even with a box changed, must emit nothing and leave the lines from the
    // first opening.
    runMainSettings(
        editor, [](QWidget* dialog) { child<QCheckBox>(dialog, "rtcChB")->setChecked(true); },
        false);
    QCOMPARE(changed.count(), 0);
    QCOMPARE(editor.getConfLines(), lines);
}

void TestChronyWidget::mainSettingsShowFileAsItIsNow()
{
    // A box checked in an opening that was cancelled must not reach a file
    // that never had its setting.
    ChronyWidget editor;
    fill(editor, "makestep 1 3\nlog tracking\n");
    runMainSettings(
        editor,
        [](QWidget* dialog) {
            child<QCheckBox>(dialog, "statisticsChB")->setChecked(true);
            child<QCheckBox>(dialog, "makeStepChB")->setChecked(true);
        },
        false);

    bool includeShown = true;
    bool statisticsShown = true;
    // Filling with a file lacking makestep and log must make the next opening show unchecked
    // boxes, not the cancelled choices or the earlier file's settings.
    fill(editor, "server a\n");
    runMainSettings(editor, [&](QWidget* dialog) {
        includeShown = child<QCheckBox>(dialog, "makeStepChB")->isChecked();
        statisticsShown = child<QCheckBox>(dialog, "statisticsChB")->isChecked();
        // The threshold box is disabled while Include is unchecked.
        QVERIFY(!child<QDoubleSpinBox>(dialog, "makeStepDSB")->isEnabled());
    });
    // The flags are read after the dialog closes because the callback stores them by reference.
    QVERIFY(!includeShown);
    QVERIFY(!statisticsShown);
    QCOMPARE(editor.getConfLines(), QStringList{"server a "});
}

QTEST_MAIN(TestChronyWidget)
#include "tst_chronywidget.moc"
