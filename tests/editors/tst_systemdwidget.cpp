/*
 * Tests SystemdWidget, the editor for timesyncd's configuration. It fills from parsed conf text,
 * lists names from NTP lines as type 0 and from FallbackNTP lines as type 2, and getConfLines
 * renders the file back as lines. Form finds the list and its buttons by object name, and
 * driveServerDialog or inline ModalDriver callbacks fill and accept the server and main-settings
 * dialogs. Golden fixtures, table-driven line checks and a re-read round trip pin the output:
 * header first, each line's server names reversed, value settings without a trailing space. The
 * change tests count iAmChanged signals and check that the first carries Systemd.
 */
#include "customlistwidget.h"
#include "editortesthelpers.h"
#include "modaldriver.h"
#include "systemdwidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>

#include <functional>

// Lets PackageIndex travel in a QVariant, which is how QSignalSpy stores iAmChanged arguments that
// the tests read back with value<PackageIndex>().
Q_DECLARE_METATYPE(PackageIndex)

namespace {

// Shared input with two NTP names, one fallback, a commented setting and a value setting; the
// expected outputs below show the comment rewritten as "# RootDistanceMaxSec=5 ".
const QByteArray exampleConf = "[Time]\n"
                               "NTP=192.0.2.1 192.0.2.2\n"
                               "FallbackNTP=198.51.100.1\n"
                               "#RootDistanceMaxSec=5\n"
                               "PollIntervalMinSec=32\n";

QDialog* modalDialog(QWidget* modal)
{
    auto* dialog = qobject_cast<QDialog*>(modal);
    // qFail records the failure but cannot return from the caller the way QFAIL does, so every
    // caller checks for null and returns itself.
    if (!dialog)
        QTest::qFail("no modal dialog", __FILE__, __LINE__);
    return dialog;
}

} // namespace

class TestSystemdWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void identityAndForm();
    void writesGoldenFiles_data();
    void writesGoldenFiles();
    void listsServers();
    void writesLines_data();
    void writesLines();
    void writingIsIdempotent_data();
    void writingIsIdempotent();

    void addedServerGetsHeaderAndType();
    void typeChangeMovesServerBetweenLines_data();
    void typeChangeMovesServerBetweenLines();
    void deletingAllServersKeepsOtherLines();
    void domainControllerWrittenButNotOffered();
    void mainSettings_data();
    void mainSettings();
    void mainSettingsCancelled();

private:
    // Pointers to the editor's own children, found by object name; they live as long as the
    // editor.
    struct Form
    {
        CustomListWidget* list;
        QPushButton* plus;
        QPushButton* minus;
        QPushButton* sett;
    };
    static Form form(SystemdWidget& editor);
    // Runs the next server dialog: types name unless null, sets the type
    // index unless negative, then accepts.
    static void driveServerDialog(const QString& name, int typeIndex = -1);
};

void TestSystemdWidget::initTestCase()
{
    // Registered by name so QSignalSpy can record the PackageIndex argument of iAmChanged.
    qRegisterMetaType<PackageIndex>("PackageIndex");
    // Static so the icon names outlive this slot for all tests.
    static TestIconTheme icons({QStringLiteral("computer"), QStringLiteral("vez-hosts")});
}

TestSystemdWidget::Form TestSystemdWidget::form(SystemdWidget& editor)
{
    return {child<CustomListWidget>(&editor, "serverListWidget"),
            child<QPushButton>(&editor, "plusBtn"), child<QPushButton>(&editor, "minusBtn"),
            child<QPushButton>(&editor, "settBtn")};
}

void TestSystemdWidget::driveServerDialog(const QString& name, int typeIndex)
{
    // Captures name and typeIndex by value because the callback runs later, when the editor opens
    // its dialog after this function has returned.
    ModalDriver::onNextModal([=](QWidget* modal) {
        QDialog* dialog = modalDialog(modal);
        if (!dialog)
            return;
        if (!name.isNull()) {
            auto* nameLE = child<QLineEdit>(dialog, "nameLE");
            // Cleared first so the typed name replaces whatever the dialog shows.
            nameLE->clear();
            QTest::keyClicks(nameLE, name);
        }
        if (typeIndex >= 0) {
            // extCheckBox is checked along with the type; typeCB index 1 yields a type 2 item, as
            // addedServerGetsHeaderAndType expects.
            child<QCheckBox>(dialog, "extCheckBox")->setChecked(true);
            child<QComboBox>(dialog, "typeCB")->setCurrentIndex(typeIndex);
        }
        dialog->accept();
    });
}

void TestSystemdWidget::identityAndForm()
{
    SystemdWidget editor;
    QCOMPARE(editor.getPackageName(), QLatin1String("systemd"));
    QCOMPARE(editor.getServiceName(), QLatin1String("systemd-timesyncd"));
    QCOMPARE(editor.getAbsConfPath(), QLatin1String("/etc/systemd/timesyncd.conf"));
    QCOMPARE(editor.getPackageIndex(), Systemd);
    QCOMPARE(editor.getWidget(), &editor);
    QCOMPARE(editor.windowTitle(), QStringLiteral("Systemd servers and pools"));
    QCOMPARE(editor.size(), QSize(678, 544));
    const Form f = form(editor);
    QVERIFY(f.list && f.plus && f.minus && f.sett);
    QCOMPARE(f.plus->toolTip(), QStringLiteral("Add new record"));
    QCOMPARE(f.minus->toolTip(), QStringLiteral("Delete current record"));
    QCOMPARE(f.sett->toolTip(), QStringLiteral("Open server settings"));
    QVERIFY(f.plus->text().isEmpty() && f.minus->text().isEmpty() && f.sett->text().isEmpty());
    QCOMPARE(child<QGroupBox>(&editor, "serverGroupBox")->title(),
             QStringLiteral("Servers and pools"));
    QCOMPARE(child<QLayout>(&editor, "verticalLayout_2")->contentsMargins(), QMargins());
    QCOMPARE(child<QLayout>(&editor, "verticalLayout")->spacing(), 0);
    auto* row = child<QHBoxLayout>(&editor, "horizontalLayout_4");
    QVERIFY(row);
    QCOMPARE(row->spacing(), 0);
    // Positions inside the button row: plus is its second item and sett its fourth.
    QCOMPARE(row->indexOf(f.plus), 1);
    QCOMPARE(row->indexOf(f.sett), 3);
}

void TestSystemdWidget::writesGoldenFiles_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("example: header first, names of a key descending") << "example";
    QTest::newRow("Debian's default: comments only") << "debian";
    QTest::newRow("file without header gets one") << "noheader";
    QTest::newRow("lower-case header stays where it stands") << "lowercase";
}

void TestSystemdWidget::writesGoldenFiles()
{
    QFETCH(QString, name);
    // VORN_FIXTURES_DIR is a string literal macro joined by literal concatenation; each row reads
    // name.conf and compares against name.expected.
    const QString base = QStringLiteral(VORN_FIXTURES_DIR "/systemd/") + name;
    QFile expected(base + QStringLiteral(".expected"));
    QVERIFY(expected.open(QIODevice::ReadOnly));

    SystemdWidget editor;
    editor.fillFromConf(LogicController::readPlainConfFile(base + QStringLiteral(".conf")));
    // confText joins the lines, each ending in a newline, so the comparison is byte for byte with
    // the fixture.
    QCOMPARE(confText(editor.getConfLines()), expected.readAll());
}

void TestSystemdWidget::listsServers()
{
    SystemdWidget editor;
    editor.fillFromConf(parseConf(exampleConf + "NTP=192.0.2.3\nFallbackNTP=f1 f2\n"));
    // Lines in file order, the names of one line right to left.
    const QStringList names{"192.0.2.2", "192.0.2.1", "192.0.2.3", "198.51.100.1", "f2", "f1"};
    QCOMPARE(editor.getServerNames(), names);
    const Form f = form(editor);
    for (int row = 0; row < f.list->count(); ++row) {
        const QListWidgetItem* item = f.list->item(row);
        // All NTP lines come before all FallbackNTP lines, so rows 0 to 2 hold the three NTP names
        // and rows 3 to 5 the fallbacks, with type 2 and the vez-hosts icon.
        const bool fallback = row >= 3;
        QCOMPARE(item->data(CustomListWidget::RealNameRole).toString(), names.at(row));
        QCOMPARE(item->data(CustomListWidget::TypeRole).toInt(), fallback ? 2 : 0);
        QCOMPARE(item->icon().name(), fallback ? QString("vez-hosts") : QString("computer"));
    }
    // A filled list enables the minus button.
    QVERIFY(f.minus->isEnabled());
}

void TestSystemdWidget::writesLines_data()
{
    QTest::addColumn<QByteArray>("conf");
    QTest::addColumn<QStringList>("lines");

    // Header and server lines carry a trailing space; an NTP line with no names adds no line of
    // its own.
    QTest::newRow("empty NTP line gives no entry and no line")
        << QByteArray("[Time]\nNTP=\n") << QStringList{"[Time] "};
    // The empty NTP line clears a and the empty FallbackNTP line clears f, so only b c remain,
    // written right to left as "NTP=c b ".
    QTest::newRow("empty NTP line drops the names above it, as timesyncd does")
        << QByteArray("[Time]\nNTP=a\nFallbackNTP=f\nNTP=\nNTP=b c\nFallbackNTP=\n")
        << QStringList{"[Time] ", "NTP=c b "};
    // The names of all NTP lines merge into one line, later lines first and each line reversed: a
    // b, then c, gives "c b a".
    QTest::newRow("servers of several lines on one line")
        << QByteArray("[Time]\nNTP=a b\nNTP=c\nFallbackNTP=f\n")
        << QStringList{"[Time] ", "NTP=c b a ", "FallbackNTP=f "};
    // Time span values are copied as text, inner spaces included, with no trailing space.
    QTest::newRow("time spans kept whole")
        << QByteArray("[Time]\nPollIntervalMaxSec=1h 30s\nRootDistanceMaxSec=infinity\n")
        << QStringList{"[Time] ", "PollIntervalMaxSec=1h 30s", "RootDistanceMaxSec=infinity"};
    // Of two PollIntervalMinSec lines only 64 is kept, and RootDistanceMaxSec with no value yields
    // no line.
    QTest::newRow("last value line wins, empty value dropped")
        << QByteArray("[Time]\nPollIntervalMinSec=16\nPollIntervalMinSec=64\n"
                      "RootDistanceMaxSec=\n")
        << QStringList{"[Time] ", "PollIntervalMinSec=64"};
    // Unknown settings lose the spaces around the equals sign and keep a trailing space when they
    // have a value; "Foo=" is written as it stands.
    QTest::newRow("other settings keep their equals sign")
        << QByteArray("[Time]\nConnectionRetrySec=30\nSaveIntervalSec = 60\nFoo=\n")
        << QStringList{"[Time] ", "SaveIntervalSec=60 ", "Foo=", "ConnectionRetrySec=30 "};
    // A comment that stood above the header is written after it.
    QTest::newRow("header moved first, only once")
        << QByteArray("# a\n[Time]\nNTP=x\n[Time]\n")
        << QStringList{"[Time] ", "[Time] ", "# a ", "NTP=x "};
    // Any section header satisfies the header rule, so no [Time] is put in front of [Other].
    QTest::newRow("another section counts as a header")
        << QByteArray("[Other]\nNTP=x\n") << QStringList{"[Other] ", "NTP=x "};
    QTest::newRow("empty file gets the header alone") << QByteArray() << QStringList{"[Time] "};
}

void TestSystemdWidget::writesLines()
{
    QFETCH(QByteArray, conf);
    QFETCH(QStringList, lines);
    SystemdWidget editor;
    editor.fillFromConf(parseConf(conf));
    QCOMPARE(editor.getConfLines(), lines);
}

void TestSystemdWidget::writingIsIdempotent_data()
{
    QTest::addColumn<QByteArray>("conf");
    // The Debian fixture is read in the data function, so a missing file fails before any row
    // runs.
    QFile debian(QStringLiteral(VORN_FIXTURES_DIR "/systemd/debian.conf"));
    QVERIFY(debian.open(QIODevice::ReadOnly));
    QTest::newRow("Debian's default") << debian.readAll();
    QTest::newRow("example") << exampleConf;
    QTest::newRow("servers on several lines")
        << QByteArray("[Time]\nNTP=a b\nFallbackNTP=c\nNTP=d\nFallbackNTP=e f\n");
    QTest::newRow("time spans") << QByteArray(
        "[Time]\nPollIntervalMinSec=5min\nPollIntervalMaxSec=1h 30s\n"
        "RootDistanceMaxSec=infinity\nConnectionRetrySec=2048s\n");
    QTest::newRow("no header") << QByteArray("NTP=a\nPollIntervalMinSec=64\n");
    QTest::newRow("lower-case header") << QByteArray("[time]\nNTP=a\n");
    QTest::newRow("comments") << QByteArray("#\n#  two  words \n[Time] # trailing\nNTP=a # b\n");
    QTest::newRow("domain controller") << QByteArray("[Time]\nNTP=dc a\n");
    QTest::newRow("empty") << QByteArray();
}

void TestSystemdWidget::writingIsIdempotent()
{
    QFETCH(QByteArray, conf);
    SystemdWidget first;
    first.fillFromConf(parseConf(conf));
    const QStringList written = first.getConfLines();
    // A second call returns the same lines, so getConfLines leaves unchanged what it writes.
    QCOMPARE(first.getConfLines(), written);

    SystemdWidget second;
    // Reading the written text back must reproduce it line for line.
    second.fillFromConf(parseConf(confText(written)));
    QCOMPARE(second.getConfLines(), written);
    // The same servers; the order of one line's names turns on each reading.
    QStringList before = first.getServerNames();
    QStringList after = second.getServerNames();
    before.sort();
    after.sort();
    QCOMPARE(after, before);
}

void TestSystemdWidget::addedServerGetsHeaderAndType()
{
    SystemdWidget editor;
    // A file with a comment and no header.
    editor.fillFromConf(parseConf("# made by hand\n"));
    const Form f = form(editor);
    QSignalSpy changed(&editor, &AbstractServiceClass::iAmChanged);

    // Two ways to add a server: the plus button, then the list's createNewServer signal with type
    // index 1, which makes a a fallback.
    driveServerDialog(QStringLiteral("b"));
    f.plus->click();
    driveServerDialog(QStringLiteral("a"), 1);
    emit f.list->createNewServer();

    // One change signal per accepted add, the first carrying Systemd as its PackageIndex.
    QCOMPARE(changed.count(), 2);
    QCOMPARE(changed.first().at(0).value<PackageIndex>(), Systemd);
    QCOMPARE(editor.getServerNames(), (QStringList{"b", "a"}));
    QCOMPARE(f.list->item(1)->data(CustomListWidget::TypeRole).toInt(), 2);
    QCOMPARE(f.list->item(1)->icon().name(), QStringLiteral("vez-hosts"));
    QCOMPARE(f.list->item(0)->icon().name(), QStringLiteral("computer"));
    QVERIFY(f.minus->isEnabled() && f.sett->isEnabled());
    // Without the header timesyncd would not see the servers.
    QCOMPARE(editor.getConfLines(),
             (QStringList{"[Time] ", "# made by hand ", "NTP=b ", "FallbackNTP=a "}));
}

void TestSystemdWidget::typeChangeMovesServerBetweenLines_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("typeIndex");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("icon");
    QTest::addColumn<QStringList>("lines");

    // Row 0 is m from the NTP line and row 1 is f from the FallbackNTP line; typeIndex 0 maps to
    // type 0 and 1 to type 2. A line left without names is not written.
    QTest::newRow("main to fallback")
        << 0 << 1 << 2 << "vez-hosts" << QStringList{"[Time] ", "FallbackNTP=m f "};
    QTest::newRow("fallback to main")
        << 1 << 0 << 0 << "computer" << QStringList{"[Time] ", "NTP=m f "};
    QTest::newRow("fallback kept")
        << 1 << 1 << 2 << "vez-hosts" << QStringList{"[Time] ", "NTP=m ", "FallbackNTP=f "};
}

void TestSystemdWidget::typeChangeMovesServerBetweenLines()
{
    QFETCH(int, row);
    QFETCH(int, typeIndex);
    QFETCH(int, type);
    QFETCH(QString, icon);
    QFETCH(QStringList, lines);
    SystemdWidget editor;
    editor.fillFromConf(parseConf("[Time]\nNTP=m\nFallbackNTP=f\n"));
    const Form f = form(editor);
    f.list->setCurrentRow(row);
    int shownType = -1;
    ModalDriver::onNextModal([&](QWidget* modal) {
        QDialog* dialog = modalDialog(modal);
        if (!dialog)
            return;
        // The dialog shows the record's type and the item's name.
        shownType = child<QComboBox>(dialog, "typeCB")->currentIndex();
        QCOMPARE(child<QLineEdit>(dialog, "nameLE")->text(), f.list->item(row)->text());
        child<QComboBox>(dialog, "typeCB")->setCurrentIndex(typeIndex);
        dialog->accept();
    });
    f.sett->click();
    // Row 0 is type 0 and shows index 0, and row 1 is type 2 and shows index 1, so the shown index
    // equals the row.
    QCOMPARE(shownType, row);
    QCOMPARE(f.list->item(row)->data(CustomListWidget::TypeRole).toInt(), type);
    QCOMPARE(f.list->item(row)->icon().name(), icon);
    QCOMPARE(editor.getConfLines(), lines);
}

void TestSystemdWidget::deletingAllServersKeepsOtherLines()
{
    SystemdWidget editor;
    editor.fillFromConf(parseConf(exampleConf));
    const Form f = form(editor);
    // Deletes row 0 until the list is empty, three times for exampleConf.
    while (f.list->count() > 0) {
        f.list->setCurrentRow(0);
        f.minus->click();
    }
    // With no rows left, minus and sett are disabled, and the NTP and FallbackNTP lines vanish
    // while the header, the value setting and the comment stay.
    QVERIFY(!f.minus->isEnabled() && !f.sett->isEnabled());
    QCOMPARE(editor.getConfLines(),
             (QStringList{"[Time] ", "PollIntervalMinSec=32", "# RootDistanceMaxSec=5 "}));
}

void TestSystemdWidget::domainControllerWrittenButNotOffered()
{
    const QString dc = SystemdWidget::domainControllerName;
    QVERIFY(!dc.isEmpty());
    SystemdWidget editor;
    editor.fillFromConf(parseConf(QByteArray("[Time]\nNTP=a ") + dc.toUtf8() + " b\n"));
    // The controller name is kept out of getServerNames, yet the list still holds an item for it,
    // three in all.
    QCOMPARE(editor.getServerNames(), (QStringList{"b", "a"}));
    QCOMPARE(form(editor).list->count(), 3);
    // The NTP line is written with the controller first and the other names right to left: a dc b
    // gives "dc b a ".
    QCOMPARE(editor.getConfLines(), (QStringList{"[Time] ", "NTP=" + dc + " b a "}));

    // Editing another server: the controller's name is not a taken one,
    // the other servers are.
    form(editor).list->setCurrentRow(0);
    bool okForDc = false;
    bool okForA = true;
    ModalDriver::onNextModal([&](QWidget* modal) {
        QDialog* dialog = modalDialog(modal);
        if (!dialog)
            return;
        auto* nameLE = child<QLineEdit>(dialog, "nameLE");
        QPushButton* ok =
            child<QDialogButtonBox>(dialog, "buttonBox")->button(QDialogButtonBox::Ok);
        nameLE->clear();
        QTest::keyClicks(nameLE, QStringLiteral("a"));
        // OK is read after each name is typed: it is disabled for a, a name already taken, and
        // enabled for the controller name.
        okForA = ok->isEnabled();
        nameLE->clear();
        QTest::keyClicks(nameLE, dc);
        okForDc = ok->isEnabled();
        dialog->reject();
    });
    form(editor).sett->click();
    QVERIFY(!okForA);
    QVERIFY(okForDc);
}

void TestSystemdWidget::mainSettings_data()
{
    QTest::addColumn<QByteArray>("conf");
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("value"); // -1: untouched; 0: the box's minimum
    QTest::addColumn<QStringList>("lines");

    // Values in unit text; the first row checks that accepting untouched writes them back
    // unchanged.
    const QByteArray spans = "[Time]\nPollIntervalMinSec=1min\nPollIntervalMaxSec=infinity\n"
                             "RootDistanceMaxSec=1.5s\n";
    // Value settings come out sorted by key, PollIntervalMaxSec before PollIntervalMinSec,
    // whatever their order in the file.
    const QStringList spanLines{"[Time] ", "PollIntervalMaxSec=infinity", "PollIntervalMinSec=1min",
                                "RootDistanceMaxSec=1.5s"};
    QTest::newRow("accepted untouched keeps time spans") << spans << QString() << -1 << spanLines;
    // Setting minPollSB to its minimum removes the PollIntervalMinSec=32 line of exampleConf.
    QTest::newRow("minimum at Not set removes its line")
        << exampleConf << "minPollSB" << 0
        << QStringList{"[Time] ", "# RootDistanceMaxSec=5 ", "NTP=192.0.2.2 192.0.2.1 ",
                       "FallbackNTP=198.51.100.1 "};
    // rootDistSB set to 9 writes the bare number 9 in place of 1.5s, while the other spans stay as
    // text.
    QTest::newRow("changed field written in seconds")
        << spans << "rootDistSB" << 9
        << QStringList{"[Time] ", "PollIntervalMaxSec=infinity", "PollIntervalMinSec=1min",
                       "RootDistanceMaxSec=9"};
    QTest::newRow("nothing in the file, nothing written")
        << QByteArray("[Time]\n") << QString() << -1 << QStringList{"[Time] "};
    QTest::newRow("new value added") << QByteArray("[Time]\n") << "maxPollSB" << 4096
                                     << QStringList{"[Time] ", "PollIntervalMaxSec=4096"};
}

void TestSystemdWidget::mainSettings()
{
    QFETCH(QByteArray, conf);
    QFETCH(QString, box);
    QFETCH(int, value);
    QFETCH(QStringList, lines);
    SystemdWidget editor;
    editor.fillFromConf(parseConf(conf));
    const QStringList before = editor.getConfLines();
    QSignalSpy changed(&editor, &AbstractServiceClass::iAmChanged);
    // Twice: the second opening shows what the first one stored.
    for (int run = 0; run < 2; ++run) {
        ModalDriver::onNextModal([&](QWidget* modal) {
            QDialog* dialog = modalDialog(modal);
            if (!dialog)
                return;
            // Confirms that the main settings dialog, not a server dialog, is the one open.
            QCOMPARE(dialog->objectName(), QStringLiteral("SystemdMainSettDialog"));
            // Only the first run edits a box; the second accepts as shown, so the lines must not
            // change again.
            if (run == 0 && value >= 0) {
                auto* spin = dialog->findChild<QSpinBox*>(box);
                spin->setValue(value == 0 ? spin->minimum() : value);
            }
            dialog->accept();
        });
        editor.openMainSettings();
        QCOMPARE(editor.getConfLines(), lines);
    }
    // Only an opening that changed the file marks the service changed.
    QCOMPARE(changed.count(), lines == before ? 0 : 1);
    if (!changed.isEmpty())
        QCOMPARE(changed.first().at(0).value<PackageIndex>(), Systemd);
}

void TestSystemdWidget::mainSettingsCancelled()
{
    SystemdWidget editor;
    editor.fillFromConf(parseConf(exampleConf));
    QSignalSpy changed(&editor, &AbstractServiceClass::iAmChanged);
    ModalDriver::onNextModal([](QWidget* modal) {
        QDialog* dialog = modalDialog(modal);
        if (!dialog)
            return;
        // A value is changed and then rejected, and neither the signal nor the lines may reflect
        // it.
        dialog->findChild<QSpinBox*>(QStringLiteral("minPollSB"))->setValue(15);
        dialog->reject();
    });
    editor.openMainSettings();
    QCOMPARE(changed.count(), 0);
    // These are the lines exampleConf always renders to, so the rejected 15 left no trace.
    QCOMPARE(confText(editor.getConfLines()),
             QByteArray("[Time] \nPollIntervalMinSec=32\n# RootDistanceMaxSec=5 \n"
                        "NTP=192.0.2.2 192.0.2.1 \nFallbackNTP=198.51.100.1 \n"));
}

QTEST_MAIN(TestSystemdWidget)
#include "tst_systemdwidget.moc"
