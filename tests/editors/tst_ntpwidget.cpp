/*
 * Tests the NTP server editor by loading configuration text with fillFromConf and comparing what
 * getConfLines would write back. It also drives the modal server dialog and the main-settings
 * dialog through ModalDriver to check adding, editing, renaming and deleting records and the
 * drift-file path. Each test builds its own NtpWidget, so tests share only the metatype and icon
 * theme set up once in initTestCase. A dialog handler must be armed with onNextModal before the
 * click or signal that opens the dialog, because it acts on the next modal that appears. Form
 * gathers the editor's list and buttons by object name so each test can reach them.
 */
#include "customlistwidget.h"
#include "editortesthelpers.h"
#include "modaldriver.h"
#include "ntpwidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QGroupBox>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>

#include <functional>

// Lets QSignalSpy keep the PackageIndex argument of iAmChanged and lets tests read it back with
// QVariant::value.
Q_DECLARE_METATYPE(PackageIndex)

namespace {

// Two servers and one pool; the second server carries poll bounds and prefer. The listing,
// cancelling and idempotency tests share it.
const QByteArray exampleConf = "server 192.0.2.10 iburst\n"
                               "server 192.0.2.2 minpoll 4 maxpoll 10 prefer\n"
                               "pool 198.51.100.1 iburst\n";

// Every option ntpd and NTPsec take on server and pool lines, remote and
// reference clock, and a few words the editor only passes through.
const QByteArray allOptionsConf =
    "server 192.0.2.1 autokey burst iburst key 5 minpoll 4 maxpoll 10 mode 3 noselect "
    "preempt prefer true ttl 2 version 4 xleave bias 0.25 nts ca /etc/ca.pem aead AES_SIV\n"
    "pool pool.example.org iburst minpoll 5 maxpoll 12 version 3 preempt\n"
    "server 127.127.20.1 mode 16 minpoll 4 prefer subtype 2 path /dev/gps0 ppspath /dev/pps0 "
    "baud 9600 refid GPS stratum 1 time1 0.1 time2 -0.2 unit 1 flag1 1 flag2 0 flag3 1 "
    "flag4 0 noselect\n";

} // namespace

class TestNtpWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void identity();
    void writesGoldenFiles_data();
    void writesGoldenFiles();
    void listsServersInFileOrder();
    void writesLines_data();
    void writesLines();
    void writingIsIdempotent_data();
    void writingIsIdempotent();
    void emptyFileGivesNothing();

    void addsServers();
    void addingIsCancelled();
    void newServerMayNotKeepTakenDefault();
    void editsAndRenamesServer();
    void untouchedEditKeepsLine_data();
    void untouchedEditKeepsLine();
    void editChangesTypeAndKey();
    void editOffersOtherNamesOnly();
    void editWithoutItemDoesNothing();
    void deletesServers();
    void renamesAndDeletesRecords();
    void mainSettingsMerge_data();
    void mainSettingsMerge();

private:
    // The editor's server list and its add, delete and settings buttons, each found by object
    // name; identity checks that none is null.
    struct Form
    {
        CustomListWidget* list;
        QPushButton* plus;
        QPushButton* minus;
        QPushButton* sett;
    };
    // Looks up the four children afresh on each call, so tests can call it again after the editor
    // has changed.
    static Form form(NtpWidget& editor);
    // Runs the next server dialog: clears the name, types name, then act.
    static void driveServerDialog(const QString& name, std::function<void(QWidget*)> act = {},
                                  bool accept = true);
};

// Runs once before all test functions.
void TestNtpWidget::initTestCase()
{
    // Registration pairs with Q_DECLARE_METATYPE so the spy can record iAmChanged arguments at run
    // time.
    qRegisterMetaType<PackageIndex>("PackageIndex");
    // Static so the theme outlives this function and serves every test; listsServersInFileOrder
    // shows rows taking the computer icon for servers and vez-hosts for pools.
    static TestIconTheme icons({QStringLiteral("computer"), QStringLiteral("vez-hosts")});
}

TestNtpWidget::Form TestNtpWidget::form(NtpWidget& editor)
{
    return {child<CustomListWidget>(&editor, "serverListWidget"),
            child<QPushButton>(&editor, "plusBtn"), child<QPushButton>(&editor, "minusBtn"),
            child<QPushButton>(&editor, "settBtn")};
}

// The handler is only queued here, so the caller must open the dialog afterwards; the default act
// does nothing and accept picks accept() or reject().
void TestNtpWidget::driveServerDialog(const QString& name, std::function<void(QWidget*)> act,
                                      bool accept)
{
    ModalDriver::onNextModal([=](QWidget* modal) {
        auto* dialog = qobject_cast<QDialog*>(modal);
        // A QVERIFY failure inside the lambda returns from the lambda only, but it still marks the
        // test failed.
        QVERIFY(dialog);
        auto* nameLE = child<QLineEdit>(dialog, "nameLE");
        QVERIFY(nameLE);
        // The dialog can open with a name already filled in, either the edited record's or a
        // default, so typing without clearing would append to it.
        nameLE->clear();
        QTest::keyClicks(nameLE, name);
        // act runs after the name is typed, so it sees the fields the dialog loaded for the
        // record.
        if (act)
            act(dialog);
        if (accept)
            dialog->accept();
        else
            dialog->reject();
    });
}

// Checks the editor's fixed identity: package, service, conf path, index, title, tooltips and
// layout spacing.
void TestNtpWidget::identity()
{
    NtpWidget editor;
    QCOMPARE(editor.getPackageName(), QLatin1String("ntp"));
    QCOMPARE(editor.getServiceName(), QLatin1String("ntp"));
    QCOMPARE(editor.getAbsConfPath(), QLatin1String("/etc/ntp.conf"));
    QCOMPARE(editor.getPackageIndex(), Ntp);
    QCOMPARE(editor.getWidget(), &editor);
    QCOMPARE(editor.windowTitle(), QStringLiteral("NTP servers and pools"));
    const Form f = form(editor);
    QVERIFY(f.list && f.plus && f.minus && f.sett);
    QCOMPARE(f.plus->toolTip(), QStringLiteral("Add new record"));
    QCOMPARE(f.minus->toolTip(), QStringLiteral("Delete current record"));
    QCOMPARE(f.sett->toolTip(), QStringLiteral("Open server settings"));
    // The add button shows an icon only, with no text.
    QVERIFY(f.plus->text().isEmpty());
    QCOMPARE(child<QGroupBox>(&editor, "mainGroupBox")->title(),
             QStringLiteral("Servers and pools"));
    // These layouts must have zero margins and spacing so the list and buttons sit flush.
    QCOMPARE(child<QLayout>(&editor, "horizontalLayout_3")->contentsMargins(), QMargins());
    QCOMPARE(child<QLayout>(&editor, "verticalLayout")->spacing(), 0);
    QCOMPARE(child<QLayout>(&editor, "verticalLayout")->contentsMargins().top(), 0);
    QCOMPARE(child<QLayout>(&editor, "horizontalLayout")->spacing(), 0);
}

// Each row names a fixture pair, <name>.conf and <name>.expected, under the ntp fixtures
// directory.
void TestNtpWidget::writesGoldenFiles_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("example keeps every line and trailing space") << "example";
    QTest::newRow("refclocks keys comments and blank lines") << "debian";
    QTest::newRow("empty file writes nothing") << "empty";
}

void TestNtpWidget::writesGoldenFiles()
{
    QFETCH(QString, name);
    // VORN_FIXTURES_DIR is a string literal, so it joins the literal at compile time.
    const QString base = QStringLiteral(VORN_FIXTURES_DIR "/ntp/") + name;
    QFile expected(base + QStringLiteral(".expected"));
    QVERIFY(expected.open(QIODevice::ReadOnly));

    NtpWidget editor;
    // The file is read with the real reader, not the test's parseConf, so the whole read and write
    // path is compared byte for byte.
    editor.fillFromConf(LogicController::readPlainConfFile(base + QStringLiteral(".conf")));
    QCOMPARE(confText(editor.getConfLines()), expected.readAll());
}

// Rows follow the file's order, unlike the written lines.
void TestNtpWidget::listsServersInFileOrder()
{
    NtpWidget editor;
    editor.fillFromConf(parseConf(exampleConf));
    const QStringList names{"192.0.2.10", "192.0.2.2", "198.51.100.1"};
    QCOMPARE(editor.getServerNames(), names);

    const Form f = form(editor);
    // TypeRole is 0 for a server line and 1 for a pool line; the icon follows the type.
    const int types[] = {0, 0, 1};
    const char* iconNames[] = {"computer", "computer", "vez-hosts"};
    for (int row = 0; row < f.list->count(); ++row) {
        const QListWidgetItem* item = f.list->item(row);
        QCOMPARE(item->data(CustomListWidget::RealNameRole).toString(), names.at(row));
        QCOMPARE(item->data(CustomListWidget::TypeRole).toInt(), types[row]);
        QCOMPARE(item->icon().name(), QString::fromLatin1(iconNames[row]));
    }
    // After loading, the last row is current, so the delete button acts on it.
    QCOMPARE(f.list->currentRow(), 2);
    QVERIFY(f.minus->isEnabled());
}

// Written lines end every word with a space, and options after the address come out in
// alphabetical order, each followed by its value.
void TestNtpWidget::writesLines_data()
{
    QTest::addColumn<QByteArray>("conf");
    QTest::addColumn<QStringList>("lines");

    // "key 5 iburst" is written as "iburst key 5": iburst sorts before key.
    QTest::newRow("key identifier in ntpd's form kept")
        << QByteArray("server a key 5 iburst\n") << QStringList{"server a iburst key 5 "};
    // keyid is read as key and always written back as key.
    QTest::newRow("keyid read and written in ntpd's form")
        << QByteArray("server a keyid 5\n") << QStringList{"server a key 5 "};
    QTest::newRow("option arguments stay with their options")
        << QByteArray("server 127.127.28.0 mode 1 refid SHM stratum 10 time1 0.5\n")
        << QStringList{"server 127.127.28.0 mode 1 refid SHM stratum 10 time1 0.5 "};
    // Each value option must stay before its value; the idempotency row of
    // every option cannot see a mangled line that reads and writes alike.
    QTest::newRow("NTS options keep their values")
        << QByteArray("server a nts ca /etc/ca.pem aead AES_SIV_CMAC_256\n")
        << QStringList{"server a aead AES_SIV_CMAC_256 ca /etc/ca.pem nts "};
    QTest::newRow("reference clock options keep their values")
        << QByteArray("server 127.127.20.1 subtype 2 path /dev/gps0 ppspath /dev/pps0 baud 9600 "
                      "time2 -0.2 unit 1 flag1 1 flag2 0 flag3 1 flag4 0\n")
        << QStringList{"server 127.127.20.1 baud 9600 flag1 1 flag2 0 flag3 1 flag4 0 "
                       "path /dev/gps0 ppspath /dev/pps0 subtype 2 time2 -0.2 unit 1 "};
    QTest::newRow("ttl and bias keep arguments")
        << QByteArray("pool p ttl 4 bias -0.5\n") << QStringList{"pool p bias -0.5 ttl 4 "};
    // A trailing option with no value is dropped, but the rest of its line stays; server b is
    // written before server a because names of one directive go in descending order.
    QTest::newRow("option without argument ends the line")
        << QByteArray("server a minpoll\nserver b iburst key\n")
        << QStringList{"server b iburst ", "server a "};
    // Only the last driftfile line is kept, and only its first argument; the stray x is dropped.
    QTest::newRow("last drift file wins")
        << QByteArray("driftfile /a\ndriftfile /b x\n") << QStringList{"driftfile /b "};
    QTest::newRow("drift file without path dropped") << QByteArray("driftfile\n") << QStringList{};
    // Pool lines are written before server lines.
    QTest::newRow("pools before servers")
        << QByteArray("server s\npool p\n") << QStringList{"pool p ", "server s "};
    QTest::newRow("server line without address dropped")
        << QByteArray("server\npool\n") << QStringList{};
    // The address family flag is written straight after the directive, before the address.
    QTest::newRow("address family stays before the address")
        << QByteArray("server -4 ntp.example.org iburst\npool -6 p\n")
        << QStringList{"pool -6 p ", "server -4 ntp.example.org iburst "};
    QTest::newRow("address family alone is no address")
        << QByteArray("server -4\n") << QStringList{};
    // The words name and servertype are dropped, and a stays the address.
    QTest::newRow("stray record words do not replace the address")
        << QByteArray("server a name servertype\n") << QStringList{"server a "};
    // Other directives are grouped in descending order (restrict, leapfile, #), and lines within a
    // group keep their file order.
    QTest::newRow("other lines grouped by directive, descending")
        << QByteArray("restrict a\n# one\nrestrict b\nleapfile /l\n# two\n")
        << QStringList{"restrict a ", "restrict b ", "leapfile /l ", "# one ", "# two "};
    // A lone # is written as # followed by an empty argument, so it ends in two spaces.
    QTest::newRow("bare comment kept") << QByteArray("#\n") << QStringList{"#  "};
    // The later pool line replaces the server record of the same name, iburst included, so only
    // one line is written.
    QTest::newRow("server and pool of one name share a line")
        << QByteArray("server a iburst\npool a\n") << QStringList{"pool a "};
}

void TestNtpWidget::writesLines()
{
    QFETCH(QByteArray, conf);
    QFETCH(QStringList, lines);
    NtpWidget editor;
    editor.fillFromConf(parseConf(conf));
    QCOMPARE(editor.getConfLines(), lines);
}

// Covers inputs likely to shift on a second round trip: options used as names, unusual separators,
// non-ASCII text and mixed case.
void TestNtpWidget::writingIsIdempotent_data()
{
    QTest::addColumn<QByteArray>("conf");
    QTest::newRow("example") << exampleConf;
    QTest::newRow("every server option") << allOptionsConf;
    QTest::newRow("address families") << QByteArray("server -4 a\npool -6 b iburst -4\n");
    QTest::newRow("keys in both spellings") << QByteArray("server a keyid 3\nserver b key 4\n");
    QTest::newRow("duplicate names") << QByteArray("server a\nserver a prefer\npool a\n");
    // The address is read by position, so a name such as minpoll or key must survive as a name.
    QTest::newRow("options naming options")
        << QByteArray("server minpoll key minpoll\nserver x refid key\n");
    // Covers =, tabs and repeated spaces as separators, and comments with extra spaces.
    QTest::newRow("comments and separators")
        << QByteArray("#\n#  a  b \nrestrict=default\tkod\n= x\nfudge 127.127.1.0 stratum 10\n");
    // UTF-8 bytes for non-ASCII names and paths, plus upper-case directives and options.
    QTest::newRow("unicode and case")
        << QByteArray("Server A\nserver \xc3\xa9t\xc3\xa9 IBURST\ndriftfile /tmp/\xe2\x82\xac\n");
}

// getConfLines must not change the editor, and the written text must be a fixed point: reading it
// back writes the same lines.
void TestNtpWidget::writingIsIdempotent()
{
    QFETCH(QByteArray, conf);
    NtpWidget first;
    first.fillFromConf(parseConf(conf));
    const QStringList written = first.getConfLines();
    QCOMPARE(first.getConfLines(), written);

    NtpWidget second;
    second.fillFromConf(parseConf(confText(written)));
    QCOMPARE(second.getConfLines(), written);
}

// A second fillFromConf replaces the first load rather than merging into it.
void TestNtpWidget::emptyFileGivesNothing()
{
    NtpWidget editor;
    editor.fillFromConf(parseConf(exampleConf));
    editor.fillFromConf(PlainConfMap());
    QVERIFY(editor.getServerNames().isEmpty());
    QVERIFY(editor.getConfLines().isEmpty());
    const Form f = form(editor);
    QVERIFY(!f.minus->isEnabled());
    // Settings stays enabled after an empty load, unlike after deleting the last row in
    // deletesServers.
    QVERIFY(f.sett->isEnabled());
}

// Adds three records through the plus button and the list's createNewServer signal, in that order,
// and checks one change signal for each.
void TestNtpWidget::addsServers()
{
    NtpWidget editor;
    editor.fillFromConf(PlainConfMap());
    const Form f = form(editor);
    QSignalSpy changed(&editor, &AbstractServiceClass::iAmChanged);

    driveServerDialog(QStringLiteral("c"));
    f.plus->click();
    driveServerDialog(QStringLiteral("a"), [](QWidget* dialog) {
        child<QCheckBox>(dialog, "iburstChB")->setChecked(true);
    });
    // Emitting the list's signal directly starts the same add path as the plus button.
    emit f.list->createNewServer();
    driveServerDialog(QStringLiteral("b"), [](QWidget* dialog) {
        child<QComboBox>(dialog, "typeCB")->setCurrentIndex(1);
    });
    f.plus->click();

    QCOMPARE(changed.count(), 3);
    for (const QList<QVariant>& signal : qAsConst(changed))
        QCOMPARE(signal.at(0).value<PackageIndex>(), Ntp);
    QCOMPARE(editor.getServerNames(), (QStringList{"c", "a", "b"}));
    // The newest record's row becomes current.
    QCOMPARE(f.list->currentRow(), 2);
    QCOMPARE(f.list->item(2)->data(CustomListWidget::TypeRole).toInt(), 1);
    QCOMPARE(f.list->item(2)->icon().name(), QStringLiteral("vez-hosts"));
    QCOMPARE(f.list->item(0)->icon().name(), QStringLiteral("computer"));
    QVERIFY(f.minus->isEnabled() && f.sett->isEnabled());
    // Unchecked flags come back false from the dialog and are not written;
    // servers of one key go in descending name order.
    QCOMPARE(editor.getConfLines(), (QStringList{"pool b ", "server c ", "server a iburst "}));
}

// Rejecting the add dialog must leave the records as they were and emit no change.
void TestNtpWidget::addingIsCancelled()
{
    NtpWidget editor;
    editor.fillFromConf(parseConf(exampleConf));
    QSignalSpy changed(&editor, &AbstractServiceClass::iAmChanged);
    driveServerDialog(QStringLiteral("new"), {}, false);
    form(editor).plus->click();
    QCOMPARE(changed.count(), 0);
    QCOMPARE(editor.getServerNames().size(), 3);
}

// The add dialog opens with a default name; when that name is taken, OK must stay disabled until
// the name differs.
void TestNtpWidget::newServerMayNotKeepTakenDefault()
{
    NtpWidget editor;
    editor.fillFromConf(parseConf("server 0.0.0.0 prefer\n"));
    // Both flags start at the value the test rejects, so the test fails if the handler never runs.
    bool okAtOpen = true;
    bool okAfterTyping = false;
    ModalDriver::onNextModal([&](QWidget* dialog) {
        QPushButton* ok =
            child<QDialogButtonBox>(dialog, "buttonBox")->button(QDialogButtonBox::Ok);
        okAtOpen = ok->isEnabled();
        // Typing one more character turns the name into one not yet in use.
        QTest::keyClicks(child<QLineEdit>(dialog, "nameLE"), QStringLiteral("1"));
        okAfterTyping = ok->isEnabled();
        static_cast<QDialog*>(dialog)->reject();
    });
    form(editor).plus->click();
    // Accepting the default would have overwritten the existing server.
    QVERIFY(!okAtOpen);
    QVERIFY(okAfterTyping);
    QCOMPARE(editor.getConfLines(), QStringList{"server 0.0.0.0 prefer "});
}

// Edits the selected record through the settings button, renames it and clears prefer, then checks
// that a cancelled edit opened by signal changes nothing.
void TestNtpWidget::editsAndRenamesServer()
{
    NtpWidget editor;
    editor.fillFromConf(parseConf("server a minpoll 6 prefer\nserver z\n"));
    const Form f = form(editor);
    f.list->setCurrentRow(0);
    QSignalSpy changed(&editor, &AbstractServiceClass::iAmChanged);

    driveServerDialog(QStringLiteral("b"), [](QWidget* dialog) {
        // The record was loaded before the name was typed.
        QCOMPARE(child<QSpinBox>(dialog, "minPollSB")->value(), 6);
        QVERIFY(child<QCheckBox>(dialog, "preferChB")->isChecked());
        child<QCheckBox>(dialog, "preferChB")->setChecked(false);
    });
    f.sett->click();

    QVERIFY(!changed.isEmpty());
    QCOMPARE(changed.last().at(0).value<PackageIndex>(), Ntp);
    const QListWidgetItem* item = f.list->item(0);
    QCOMPARE(item->text(), QStringLiteral("b"));
    QCOMPARE(item->data(CustomListWidget::RealNameRole).toString(), QStringLiteral("b"));
    QCOMPARE(editor.getServerNames(), (QStringList{"b", "z"}));
    // The renamed record goes after z because names are written in descending order.
    QCOMPARE(editor.getConfLines(), (QStringList{"server z ", "server b minpoll 6 "}));

    // Cancelling changes nothing.
    changed.clear();
    driveServerDialog(QStringLiteral("q"), {}, false);
    // openServerSettings carries the name of the record to edit.
    emit f.list->openServerSettings(QStringLiteral("b"));
    QCOMPARE(changed.count(), 0);
    QCOMPARE(editor.getServerNames(), (QStringList{"b", "z"}));
}

// Each row holds values the dialog's fields cannot show or hold; accepting without any edit must
// write the line unchanged.
void TestNtpWidget::untouchedEditKeepsLine_data()
{
    QTest::addColumn<QByteArray>("conf");
    QTest::addColumn<QString>("line");
    QTest::newRow("options without a field")
        << QByteArray("server 127.127.20.0 mode 16 refid GPS version 4 true xleave iburst\n")
        << "server 127.127.20.0 iburst mode 16 refid GPS true version 4 xleave ";
    QTest::newRow("address family")
        << QByteArray("server -4 ntp.example.org iburst\n") << "server -4 ntp.example.org iburst ";
    QTest::newRow("equal poll bounds")
        << QByteArray("server a minpoll 4 maxpoll 4\n") << "server a maxpoll 4 minpoll 4 ";
    QTest::newRow("poll value the field shows as not set")
        << QByteArray("server a minpoll 3\n") << "server a minpoll 3 ";
    QTest::newRow("key identifier outside the field's range")
        << QByteArray("server a key 0 autokey\n") << "server a autokey key 0 ";
}

void TestNtpWidget::untouchedEditKeepsLine()
{
    QFETCH(QByteArray, conf);
    QFETCH(QString, line);
    NtpWidget editor;
    editor.fillFromConf(parseConf(conf));
    QSignalSpy changed(&editor, &AbstractServiceClass::iAmChanged);
    // Accepts at once without touching a field.
    ModalDriver::onNextModal([](QWidget* dialog) { static_cast<QDialog*>(dialog)->accept(); });
    // With one row loaded, that row is current, so settings opens it.
    form(editor).sett->click();
    QCOMPARE(editor.getConfLines(), QStringList{line});
    // Nothing to save either.
    QCOMPARE(changed.count(), 0);
}

// Return on the list opens the edit dialog for the current row, like the settings button.
void TestNtpWidget::editChangesTypeAndKey()
{
    NtpWidget editor;
    editor.fillFromConf(parseConf("server a keyid 9\n"));
    const Form f = form(editor);
    driveServerDialog(QStringLiteral("a"), [](QWidget* dialog) {
        QCOMPARE(child<QSpinBox>(dialog, "keySB")->value(), 9);
        // Clearing the key check box drops the key option from the line.
        child<QCheckBox>(dialog, "keyChB")->setChecked(false);
        // Type index 1 turns the record into a pool, with the pool icon.
        child<QComboBox>(dialog, "typeCB")->setCurrentIndex(1);
    });
    QTest::keyClick(f.list, Qt::Key_Return);
    QCOMPARE(f.list->item(0)->data(CustomListWidget::TypeRole).toInt(), 1);
    QCOMPARE(f.list->item(0)->icon().name(), QStringLiteral("vez-hosts"));
    QCOMPARE(editor.getConfLines(), QStringList{"pool a "});
}

// While editing a, the name b of another record must disable OK, and a's own name must enable it.
void TestNtpWidget::editOffersOtherNamesOnly()
{
    NtpWidget editor;
    editor.fillFromConf(parseConf("server a\nserver b\n"));
    form(editor).list->setCurrentRow(0);
    bool okForOther = true;
    bool okForOwn = false;
    ModalDriver::onNextModal([&](QWidget* dialog) {
        auto* nameLE = child<QLineEdit>(dialog, "nameLE");
        QPushButton* ok =
            child<QDialogButtonBox>(dialog, "buttonBox")->button(QDialogButtonBox::Ok);
        nameLE->clear();
        QTest::keyClicks(nameLE, QStringLiteral("b"));
        okForOther = ok->isEnabled();
        nameLE->clear();
        QTest::keyClicks(nameLE, QStringLiteral("a"));
        okForOwn = ok->isEnabled();
        static_cast<QDialog*>(dialog)->reject();
    });
    form(editor).sett->click();
    QVERIFY(!okForOther);
    QVERIFY(okForOwn);
}

// With no rows, neither the settings button nor Enter on the list may open a dialog or report a
// change.
void TestNtpWidget::editWithoutItemDoesNothing()
{
    NtpWidget editor;
    editor.fillFromConf(PlainConfMap());
    QSignalSpy changed(&editor, &AbstractServiceClass::iAmChanged);
    form(editor).sett->click();
    QTest::keyClick(form(editor).list, Qt::Key_Enter);
    QCOMPARE(changed.count(), 0);
    // No handler was armed, so a dialog left open would remain a child of the editor.
    QVERIFY(!editor.findChild<QDialog*>());
}

// Deleting row 0 makes b current, so the second click deletes b; after the last row is gone, both
// delete and settings are disabled.
void TestNtpWidget::deletesServers()
{
    NtpWidget editor;
    editor.fillFromConf(parseConf("server a\nserver b\n"));
    const Form f = form(editor);
    QSignalSpy changed(&editor, &AbstractServiceClass::iAmChanged);

    f.list->setCurrentRow(0);
    f.minus->click();
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).value<PackageIndex>(), Ntp);
    QCOMPARE(editor.getConfLines(), QStringList{"server b "});
    QVERIFY(f.minus->isEnabled() && f.sett->isEnabled());

    f.minus->click();
    QVERIFY(editor.getConfLines().isEmpty());
    QVERIFY(!f.minus->isEnabled());
    QVERIFY(!f.sett->isEnabled());
    QVERIFY(editor.getServerNames().isEmpty());
}

// Renaming and deleting go through the list's item changes and itemDeleted signal, not through a
// dialog.
void TestNtpWidget::renamesAndDeletesRecords()
{
    NtpWidget editor;
    editor.fillFromConf(parseConf("server a iburst\nserver c\n"));
    const Form f = form(editor);
    QSignalSpy changed(&editor, &AbstractServiceClass::iAmChanged);

    // Any role change of an item re-keys its record under the item's text.
    f.list->item(0)->setText(QStringLiteral("b"));
    QVERIFY(!changed.isEmpty());
    QCOMPARE(f.list->item(0)->data(CustomListWidget::RealNameRole).toString(), QStringLiteral("b"));
    QCOMPARE(editor.getConfLines(), (QStringList{"server c ", "server b iburst "}));

    // A record-less deletion still reports a change and touches nothing else.
    changed.clear();
    emit f.list->itemDeleted(QStringLiteral("missing"));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(editor.getConfLines().size(), 2);
    // itemDeleted removes the record of that name.
    emit f.list->itemDeleted(QStringLiteral("c"));
    QCOMPARE(editor.getConfLines(), QStringList{"server b iburst "});
}

// shown is the drift path the dialog should open with, typed is what the handler enters, and marks
// is whether exactly one iAmChanged is expected.
void TestNtpWidget::mainSettingsMerge_data()
{
    QTest::addColumn<QByteArray>("conf");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accept");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<bool>("marks");

    QTest::newRow("path replaced")
        << QByteArray("driftfile /old\n") << "/old"
        << "/new.drift" << true << QStringList{"driftfile /new.drift "} << true;
    QTest::newRow("path added") << QByteArray() << ""
                                << "/n" << true << QStringList{"driftfile /n "} << true;
    // Accepting an empty path removes the driftfile line.
    QTest::newRow("empty path writes no line") << QByteArray("driftfile /old\n") << "/old"
                                               << "" << true << QStringList{} << true;
    // Rejecting keeps the old path and reports nothing.
    QTest::newRow("cancel keeps path")
        << QByteArray("driftfile /old\n") << "/old"
        << "/new" << false << QStringList{"driftfile /old "} << false;
    QTest::newRow("path accepted as shown marks a change")
        << QByteArray("server a\ndriftfile /old\n") << "/old"
        << "/old" << true << QStringList{"driftfile /old ", "server a "} << false;
    QTest::newRow("no path accepted empty marks a change")
        << QByteArray("server a\n") << ""
        << "" << true << QStringList{"server a "} << false;
}

// Opens the main settings dialog, which edits only the drift-file path, and checks the lines
// written, the change signal and the value shown when the dialog opens again.
void TestNtpWidget::mainSettingsMerge()
{
    QFETCH(QByteArray, conf);
    QFETCH(QString, shown);
    QFETCH(QString, typed);
    QFETCH(bool, accept);
    QFETCH(QStringList, lines);
    QFETCH(bool, marks);

    NtpWidget editor;
    editor.fillFromConf(parseConf(conf));
    QSignalSpy changed(&editor, &AbstractServiceClass::iAmChanged);
    QString seen;
    ModalDriver::onNextModal([&](QWidget* modal) {
        auto* driftLE = child<QLineEdit>(modal, "driftLE");
        // Records what the dialog opened with before overwriting it.
        seen = driftLE->text();
        driftLE->setText(typed);
        if (accept)
            static_cast<QDialog*>(modal)->accept();
        else
            static_cast<QDialog*>(modal)->reject();
    });
    // Opens the main settings dialog by calling the editor directly; there is no button for it.
    editor.openMainSettings();
    QCOMPARE(seen, shown);
    QCOMPARE(changed.count(), marks ? 1 : 0);
    if (marks)
        QCOMPARE(changed.at(0).at(0).value<PackageIndex>(), Ntp);
    QCOMPARE(editor.getConfLines(), lines);

    // The next opening shows the stored value again, not the last typed one.
    ModalDriver::onNextModal([&](QWidget* modal) {
        seen = child<QLineEdit>(modal, "driftLE")->text();
        static_cast<QDialog*>(modal)->reject();
    });
    editor.openMainSettings();
    // After an accept the stored path is the typed one; after a reject it is still the original.
    QCOMPARE(seen, accept ? typed : shown);
}

QTEST_MAIN(TestNtpWidget)
#include "tst_ntpwidget.moc"
