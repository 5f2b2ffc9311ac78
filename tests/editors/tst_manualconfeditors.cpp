/*
 * Tests the LinuxPTP and OpenNTPD editors, whose services are still configured by hand. It covers
 * their identity, the placeholder they show, their form's properties, how OpenNTPD reads a file
 * into its lists and records, and that neither editor produces configuration lines or signals a
 * change. makeEditor picks an editor by PackageIndex, and OpenntpdAccess re-exports the protected
 * serverMap and settings for inspection. Dialog tests register a callback with
 * ModalDriver::onNextModal before the call that opens a dialog, and the callback inspects the
 * dialog and accepts or rejects it before the test goes on.
 */
#include "customlistwidget.h"
#include "editortesthelpers.h"
#include "linuxptpmainsettdialog.h"
#include "linuxptpservsettdialog.h"
#include "linuxptpwidget.h"
#include "modaldriver.h"
#include "notimplwidget.h"
#include "openntpdmainsettdialog.h"
#include "openntpdservsettdialog.h"
#include "openntpdwidget.h"

#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>

#include <memory>

// The macro lets PackageIndex values sit in QVariant, which QTest data columns and QFETCH need.
Q_DECLARE_METATYPE(PackageIndex)

namespace {

// The editors' models, open to the test.
class OpenntpdAccess : public OpenntpdWidget
{
public:
    using OpenntpdWidget::serverMap;
    using OpenntpdWidget::settings;
};

class LinuxptpAccess : public LinuxptpWidget
{
public:
    using LinuxptpWidget::serverMap;
    using LinuxptpWidget::settings;
};

// Any index other than Linuxptp yields an OpenNTPD editor.
std::unique_ptr<AbstractServiceClass> makeEditor(PackageIndex index)
{
    if (index == Linuxptp)
        return std::make_unique<LinuxptpWidget>();
    return std::make_unique<OpenntpdWidget>();
}

// Mixes server and servers lines with options, a bare server with no name, repeated listen lines,
// a sensor line and two comments; the reading tests expect two servers, two pools and three other
// directives from it.
const QByteArray everyKindConf = "# OpenNTPD sample\n"
                                 "servers pool.example.org\n"
                                 "server 192.0.2.3 minpoll 6 maxpoll 10 trusted\n"
                                 "server\n"
                                 "listen on *\n"
                                 "server 192.0.2.1 weight 5 version\n"
                                 "servers 198.51.100.7 version 4\n"
                                 "sensor *\n"
                                 "listen on 127.0.0.1\n"
                                 "# last comment\n";

// Inserting in order means a repeated key keeps its last value.
QVariantMap rec(std::initializer_list<std::pair<QString, QVariant>> entries)
{
    QVariantMap record;
    for (const auto& entry : entries)
        record.insert(entry.first, entry.second);
    return record;
}

} // namespace

class TestManualConfEditors : public QObject
{
    Q_OBJECT

private slots:
    void identityAndPlaceholder_data();
    void identityAndPlaceholder();
    void form_data();
    void form();

    void openntpdReads_data();
    void openntpdReads();
    void openntpdKeepsOtherDirectives();
    void nothingIsWrittenOrChanged_data();
    void nothingIsWrittenOrChanged();

    void openntpdServerDialog_data();
    void openntpdServerDialog();
    void serverDialogNeedsCurrentItem_data();
    void serverDialogNeedsCurrentItem();
    void mainSettingsChangeNothing_data();
    void mainSettingsChangeNothing();
};

void TestManualConfEditors::identityAndPlaceholder_data()
{
    QTest::addColumn<PackageIndex>("index");
    QTest::addColumn<QString>("package");
    QTest::addColumn<QString>("service");
    QTest::addColumn<QString>("path");
    QTest::newRow("LinuxPTP") << Linuxptp << "linuxptp"
                              << "timemaster"
                              << "/etc/linuxptp/timemaster.conf";
    QTest::newRow("OpenNTPD") << Openntpd << "openntpd"
                              << "openntpd"
                              << "/etc/openntpd/ntpd.conf";
}

void TestManualConfEditors::identityAndPlaceholder()
{
    QFETCH(PackageIndex, index);
    QFETCH(QString, package);
    QFETCH(QString, service);
    QFETCH(QString, path);
    const std::unique_ptr<AbstractServiceClass> editor = makeEditor(index);
    QCOMPARE(editor->getPackageIndex(), index);
    QCOMPARE(QString(editor->getPackageName()), package);
    QCOMPARE(QString(editor->getServiceName()), service);
    QCOMPARE(QString(editor->getAbsConfPath()), path);

    // What is shown is a placeholder naming the file, not the editor's form.
    auto* shown = qobject_cast<NotImplWidget*>(editor->getWidget());
    QVERIFY(shown);
    QCOMPARE(shown->parent(), editor.get());
    // The label's text is a fixed sentence ending with the row's configuration path, after a line
    // break.
    QCOMPARE(child<QLabel>(shown, "label")->text(),
             QStringLiteral("At the moment, the configuration of this service can be done "
                            "manually\nin the file ") +
                 path);
}

void TestManualConfEditors::form_data()
{
    QTest::addColumn<PackageIndex>("index");
    QTest::addColumn<QString>("object"); // empty: the editor itself
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<QVariant>("expected");
    // Row names follow the pattern editor object.property, for example "OpenNTPD
    // poolGroupBox.flat"; properties of the editor itself give "OpenNTPD .size".
    const auto row = [](PackageIndex index, const char* object, const char* property,
                        const QVariant& value) {
        QTest::addRow("%s %s.%s", index == Linuxptp ? "LinuxPTP" : "OpenNTPD", object, property)
            << index << QString::fromLatin1(object) << QByteArray(property) << value;
    };
    // These rows hold for both editors; the ones after the loop hold for one editor each.
    for (PackageIndex index : {Linuxptp, Openntpd}) {
        row(index, "", "objectName",
            index == Linuxptp ? QStringLiteral("LinuxptpWidget")
                              : QStringLiteral("OpenntpdWidget"));
        row(index, "", "windowTitle", QStringLiteral("Form"));
        row(index, "", "size", QSize(678, 544));
        row(index, "serverGroupBox", "flat", true);
        row(index, "serverListWidget", "count", 0);
    }
    row(Linuxptp, "mainGroupBox", "title", QStringLiteral("Timemaster service parameters"));
    row(Linuxptp, "serverGroupBox", "title", QStringLiteral("Main servers and pools"));
    row(Linuxptp, "fallbackGroupBox", "title", QStringLiteral("Fallback servers and pools"));
    row(Linuxptp, "fallbackGroupBox", "flat", true);
    row(Linuxptp, "fallbackListWidget", "count", 0);
    row(Openntpd, "mainGroupBox", "title", QStringLiteral("OpenNTPD service parameters"));
    row(Openntpd, "serverGroupBox", "title", QStringLiteral("Servers"));
    row(Openntpd, "poolGroupBox", "title", QStringLiteral("Pools"));
    row(Openntpd, "poolGroupBox", "flat", true);
    row(Openntpd, "poolListWidget", "count", 0);
}

void TestManualConfEditors::form()
{
    QFETCH(PackageIndex, index);
    QFETCH(QString, object);
    QFETCH(QByteArray, property);
    QFETCH(QVariant, expected);
    const std::unique_ptr<AbstractServiceClass> editor = makeEditor(index);
    // An empty name means the editor; otherwise findChild searches all descendants for that object
    // name and yields null when none matches, which QVERIFY2 reports with the name.
    QObject* target = object.isEmpty() ? editor.get() : editor->findChild<QObject*>(object);
    QVERIFY2(target, qPrintable(object));
    QCOMPARE(target->property(property.constData()), expected);
    // A list widget must also be a CustomListWidget, not just a widget with the right name and
    // count.
    if (object.endsWith(QLatin1String("ListWidget")))
        QVERIFY(qobject_cast<CustomListWidget*>(target));
}

void TestManualConfEditors::openntpdReads_data()
{
    QTest::addColumn<QByteArray>("conf");
    QTest::addColumn<QStringList>("servers");
    QTest::addColumn<QStringList>("pools");
    QTest::addColumn<QVariantMap>("records");

    // servers lines feed the pool list and server lines the server list, and each name gets a
    // record keyed by it.
    QTest::newRow("described example")
        << QByteArray("servers 192.0.2.80\nserver 192.0.2.1 weight 5\nlisten on *\n"
                      "listen on 127.0.0.1\n")
        << QStringList{"192.0.2.1"} << QStringList{"192.0.2.80"}
        << QVariantMap{{"192.0.2.1", rec({{"name", "192.0.2.1"}, {"weight", true}, {"5", true}})},
                       {"192.0.2.80", rec({{"name", "192.0.2.80"}})}};
    QTest::newRow("every kind of line, lists in file order")
        << everyKindConf << QStringList{"192.0.2.3", "192.0.2.1"}
        << QStringList{"pool.example.org", "198.51.100.7"}
        << QVariantMap{{"192.0.2.3", rec({{"name", "192.0.2.3"},
                                          {"minpoll", "6"},
                                          {"maxpoll", "10"},
                                          {"trusted", true}})},
                       // A value option without its value ends the line.
                       {"192.0.2.1", rec({{"name", "192.0.2.1"}, {"weight", true}, {"5", true}})},
                       {"pool.example.org", rec({{"name", "pool.example.org"}})},
                       {"198.51.100.7", rec({{"name", "198.51.100.7"}, {"version", "4"}})}};
    QTest::newRow("empty file") << QByteArray() << QStringList() << QStringList() << QVariantMap();
    // Both lines list a.example, but the record map, keyed by name, keeps only the second line's
    // maxpoll; the earlier minpoll is gone, not merged.
    QTest::newRow("a repeated server keeps its later record")
        << QByteArray("server a.example minpoll 4\nserver a.example maxpoll 9\n")
        << QStringList{"a.example", "a.example"} << QStringList()
        << QVariantMap{{"a.example", rec({{"name", "a.example"}, {"maxpoll", "9"}})}};
}

void TestManualConfEditors::openntpdReads()
{
    QFETCH(QByteArray, conf);
    QFETCH(QStringList, servers);
    QFETCH(QStringList, pools);
    QFETCH(QVariantMap, records);
    OpenntpdAccess editor;
    editor.fillFromConf(parseConf(conf));
    QCOMPARE(editor.getServerNames(), servers + pools);

    // Collects the text of only those items shaped as read from a file, so an item with an icon, a
    // type or another real name drops out and the list comparison fails.
    const auto texts = [&editor](const char* listName) {
        const auto* list = child<CustomListWidget>(&editor, listName);
        QStringList shown;
        for (int row = 0; row < list->count(); ++row) {
            const QListWidgetItem* item = list->item(row);
            // Name in both roles, no type and no icon.
            if (item->data(CustomListWidget::RealNameRole).toString() == item->text() &&
                item->icon().isNull() && !item->data(CustomListWidget::TypeRole).isValid())
                shown << item->text();
        }
        return shown;
    };
    QCOMPARE(texts("serverListWidget"), servers);
    QCOMPARE(texts("poolListWidget"), pools);
    // Comparing sizes first catches extra records that the loop over expected keys would miss.
    QCOMPARE(editor.serverMap.size(), records.size());
    for (auto it = records.cbegin(); it != records.cend(); ++it)
        QCOMPARE(editor.serverMap.value(it.key()), it.value().toMap());
}

void TestManualConfEditors::openntpdKeepsOtherDirectives()
{
    OpenntpdAccess editor;
    editor.fillFromConf(parseConf(everyKindConf));
    // One entry per other directive, from its last line in the file.
    const QList<QVariant> other = editor.settings.values(QStringLiteral("other"));
    QStringList lines;
    for (const QVariant& words : other)
        lines << words.toStringList().join(QLatin1Char(' '));
    // Sorted because the test does not fix the order values returns.
    lines.sort();
    QCOMPARE(lines, (QStringList{"# last comment", "listen on 127.0.0.1", "sensor *"}));
    // The bare server line adds no entry, so three server lines give two, as do the two servers
    // lines.
    QCOMPARE(editor.settings.values(QStringLiteral("server")).size(), 2);
    QCOMPARE(editor.settings.values(QStringLiteral("servers")).size(), 2);

    // A second fill replaces the first.
    editor.fillFromConf(parseConf("servers pool.example.net\n"));
    QCOMPARE(editor.getServerNames(), QStringList{"pool.example.net"});
    // One entry left means the first fill's server, servers and other entries were all removed.
    QCOMPARE(editor.settings.size(), 1);
    QCOMPARE(editor.serverMap.keys(), QStringList{"pool.example.net"});
}

void TestManualConfEditors::nothingIsWrittenOrChanged_data()
{
    QTest::addColumn<PackageIndex>("index");
    QTest::newRow("LinuxPTP") << Linuxptp;
    QTest::newRow("OpenNTPD") << Openntpd;
}

void TestManualConfEditors::nothingIsWrittenOrChanged()
{
    QFETCH(PackageIndex, index);
    const std::unique_ptr<AbstractServiceClass> editor = makeEditor(index);
    QSignalSpy changed(editor.get(), &AbstractServiceClass::iAmChanged);
    editor->fillFromConf(parseConf(everyKindConf));
    // The sectioned fill carries one server section with a minpoll; like the plain fill, it leads
    // to no lines and no change signal.
    editor->fillFromSectionedConf({{"[ntp_server 192.0.2.1]", {{"minpoll", {"4"}}}}});
    QCOMPARE(editor->getConfLines(), QStringList());
    // Only LinuxPTP is expected to keep an empty server list; OpenNTPD lists the file's servers
    // and pools.
    if (index == Linuxptp)
        QCOMPARE(editor->getServerNames(), QStringList());
    QCOMPARE(changed.count(), 0);
}

void TestManualConfEditors::openntpdServerDialog_data()
{
    QTest::addColumn<bool>("accept");
    QTest::newRow("accepted weight replaces the record") << true;
    QTest::newRow("rejected changes nothing") << false;
}

void TestManualConfEditors::openntpdServerDialog()
{
    QFETCH(bool, accept);
    OpenntpdAccess editor;
    editor.fillFromConf(parseConf("server 192.0.2.1 weight 5\nserver 192.0.2.9 minpoll 5\n"));
    auto* list = child<CustomListWidget>(&editor, "serverListWidget");
    list->setCurrentRow(1);
    const QVariantMap before = editor.serverMap.value(QStringLiteral("192.0.2.9"));
    QSignalSpy changed(&editor, &AbstractServiceClass::iAmChanged);

    // The same steps run twice to check that the second run reuses the first run's dialog.
    for (int run = 0; run < 2; ++run) {
        QString title;
        QString shownWeight;
        QDialog* used = nullptr;
        ModalDriver::onNextModal([&](QWidget* modal) {
            auto* dialog = qobject_cast<QDialog*>(modal);
            QVERIFY(dialog);
            QCOMPARE(dialog->objectName(), QStringLiteral("OpenntpdServSettDialog"));
            QCOMPARE(dialog->parent(), &editor);
            used = dialog;
            title = child<QGroupBox>(dialog, "mainGB")->title();
            auto* weight = child<QSpinBox>(dialog, "weightSB");
            shownWeight = weight->text();
            // The weight is set before either button, so the rejected row shows that a changed but
            // rejected value is dropped.
            weight->setValue(3);
            accept ? dialog->accept() : dialog->reject();
        });
        // A double-click on an item opens the current item's settings.
        emit list->itemDoubleClicked(list->item(1));
        QCOMPARE(title, QStringLiteral("Settings of server 192.0.2.9"));
        // The first run shows the file's record, the second the dialog's.
        QCOMPARE(shownWeight, accept && run == 1 ? QStringLiteral("3") : QStringLiteral("Not set"));
        // One dialog after each run means it is created once and kept as the editor's child.
        QCOMPARE(editor.findChildren<OpenntpdServSettDialog*>().size(), 1);
        QCOMPARE(used, editor.findChild<OpenntpdServSettDialog*>());
    }
    // An accepted dialog replaces the whole record with {"weight": 3}, without its name or
    // minpoll; a rejected one leaves the record read from the file.
    QCOMPARE(editor.serverMap.value(QStringLiteral("192.0.2.9")),
             accept ? (QVariantMap{{"weight", 3}}) : before);
    QCOMPARE(editor.getServerNames(), (QStringList{"192.0.2.1", "192.0.2.9"}));
    // Even an accepted change emits no iAmChanged and adds no configuration lines.
    QCOMPARE(changed.count(), 0);
    QCOMPARE(editor.getConfLines(), QStringList());
}

void TestManualConfEditors::serverDialogNeedsCurrentItem_data()
{
    QTest::addColumn<PackageIndex>("index");
    QTest::newRow("LinuxPTP, whose list is never filled") << Linuxptp;
    QTest::newRow("OpenNTPD without servers") << Openntpd;
}

void TestManualConfEditors::serverDialogNeedsCurrentItem()
{
    QFETCH(PackageIndex, index);
    const std::unique_ptr<AbstractServiceClass> editor = makeEditor(index);
    // The file holds only a pool, so the OpenNTPD server list, like the LinuxPTP one, has no
    // current item.
    editor->fillFromConf(parseConf("servers pool.example.org\n"));
    // invokeMethod returns true only when a method of that name can be invoked; the call itself
    // must then open no dialog.
    QVERIFY(QMetaObject::invokeMethod(editor.get(), "openServerSettings"));
    QCOMPARE(editor->findChildren<AbstractServSettDialog*>().size(), 0);
}

void TestManualConfEditors::mainSettingsChangeNothing_data()
{
    QTest::addColumn<PackageIndex>("index");
    QTest::addColumn<QString>("dialogName");
    QTest::newRow("LinuxPTP") << Linuxptp << "LinuxptpMainSettDialog";
    QTest::newRow("OpenNTPD") << Openntpd << "OpenntpdMainSettDialog";
}

void TestManualConfEditors::mainSettingsChangeNothing()
{
    QFETCH(PackageIndex, index);
    QFETCH(QString, dialogName);
    const std::unique_ptr<AbstractServiceClass> editor = makeEditor(index);
    editor->fillFromConf(parseConf(everyKindConf));
    const QStringList names = editor->getServerNames();
    QSignalSpy changed(editor.get(), &AbstractServiceClass::iAmChanged);

    QList<QWidget*> shown;
    // The first open is accepted and the second rejected; neither alters anything.
    for (bool accept : {true, false}) {
        ModalDriver::onNextModal([&](QWidget* modal) {
            shown << modal;
            auto* dialog = qobject_cast<QDialog*>(modal);
            QVERIFY(dialog);
            accept ? dialog->accept() : dialog->reject();
        });
        // Each call opens the main settings modally, and the callback registered just before it
        // records and closes the dialog.
        editor->openMainSettings();
    }
    QCOMPARE(shown.size(), 2);
    QCOMPARE(shown.at(0)->objectName(), dialogName);
    // Created once, with the editor as parent, and kept.
    QCOMPARE(shown.at(0), shown.at(1));
    QCOMPARE(shown.at(0)->parent(), editor.get());
    QCOMPARE(changed.count(), 0);
    // The server names and the empty line list are the same as before either dialog was opened.
    QCOMPARE(editor->getServerNames(), names);
    QCOMPARE(editor->getConfLines(), QStringList());
}

QTEST_MAIN(TestManualConfEditors)
#include "tst_manualconfeditors.moc"
