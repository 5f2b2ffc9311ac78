/*
 * Tests ServerListEditor through TwoListEditor, a subclass whose first list has plus, minus and
 * settings buttons and whose second list has none. Tests put entries straight into the editor's
 * settings multimap, and fillServerList spreads them over the lists by directive.
 * syncServerEntries writes the lists back before written or getConfLines reads them. Server
 * dialogs are EchoDialog objects whose record a ModalDriver callback edits before accepting, and
 * the main dialog answers with ReplyMainDialog::reply. Each change test compares the iAmChanged
 * signals and the written lines against the state right after filling.
 */
#include "abstractservsettdialog.h"
#include "customlistwidget.h"
#include "editortesthelpers.h"
#include "logiccontroller.h"
#include "modaldriver.h"
#include "othersources.h"
#include "serverlisteditor.h"
#include "serverrecord.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// A dialog that returns what it was loaded with, with the name it shows.
class EchoDialog : public AbstractServSettDialog
{
public:
    using AbstractServSettDialog::AbstractServSettDialog;
    void clearFields() override { record.clear(); }
    void setServerSettings(const QVariantMap& loaded) override { record = loaded; }
    // Returns the loaded record plus whatever the test inserted, so a dialog accepted untouched
    // hands the editor back exactly what it loaded.
    QVariantMap getServerSettings() override { return record; }
    void setServerName(const QString& name) override
    {
        // The name goes in under the same key the editor's records use, so it comes back from
        // getServerSettings like any other option.
        record.insert(ServerRecordKeys::name, name);
    }

    // Public so ModalDriver callbacks can edit it while the dialog is open.
    QVariantMap record;
};

// A main settings dialog that answers with reply, whatever it was shown.
class ReplyMainDialog : public QDialog
{
public:
    using QDialog::QDialog;
    // Records what the editor passed in; the answer does not depend on it.
    void setSettings(const QMap<QString, QVariant>& shown) { this->shown = shown; }
    QMap<QString, QVariant> getSettings() const { return reply; }

    QMap<QString, QVariant> shown;
    // Static, so a test sets the answer before openMainSettings without holding a dialog object.
    static QMap<QString, QVariant> reply;
};
// Out-of-class definition the static member needs.
QMap<QString, QVariant> ReplyMainDialog::reply;

// Two lists as an editor of a file with servers, pools and constraints has
// them; the second list has no buttons but its list.
class TwoListEditor : public ServerListEditor
{
public:
    // The main-settings tests expect a null value in a reply to drop a stored directive, and to
    // change nothing when that directive is absent.
    TwoListEditor() : ServerListEditor(Openntpd, {MergeRule::NullRemovesEntries}, nullptr)
    {
        // Each triple names a directive, the type number its items carry in TypeRole, and their
        // icon; server and servers both land in this list, told apart by type 0 or 1.
        addServerList({&first,
                       &plus,
                       &minus,
                       &sett,
                       {{"server", 0, "computer"}, {"servers", 1, "vez-hosts"}}});
        // Null buttons: this list is edited through its own key presses and deleteCurrentRecord,
        // as listWithoutButtonsEditsAndDeletes checks.
        addServerList({&second, nullptr, nullptr, nullptr, {{"constraint", 2, "network-server"}}});
    }

    // Replaces the whole settings multimap, then rebuilds both lists from it.
    void fill(const QMultiMap<QString, QVariant>& entries)
    {
        settings = entries;
        fillServerList();
    }
    QMultiMap<QString, QVariant> written()
    {
        // Syncs first so the multimap reflects list edits made since filling.
        syncServerEntries();
        return settings;
    }
    // One line per entry, every option of a server included.
    QStringList getConfLines() override
    {
        // Syncs first, so the lines follow the lists rather than the settings as they were filled.
        syncServerEntries();
        QStringList lines;
        for (auto it = settings.cbegin(); it != settings.cend(); ++it) {
            QString line = it.key();
            const QVariantMap record = it.value().toMap();
            // Entries that are not records, such as a main setting, print their value as a string:
            // {driftfile: "/a"} gives "driftfile /a".
            if (record.isEmpty())
                line += ' ' + it.value().toString();
            // QVariantMap iterates keys in sorted order, so {name: s, iburst: true} gives "server
            // iburst=true name=s", the same on every call.
            for (auto option = record.cbegin(); option != record.cend(); ++option)
                line += ' ' + option.key() + '=' + option.value().toString();
            lines << line;
        }
        return lines;
    }
    void openMainSettings() override { runMainSettings(mainDialog); }

    AbstractServSettDialog* serverDialog(int listIndex) override
    {
        // Logs which list's dialog the editor asked for, so tests can tell the first list's dialog
        // from the second's.
        asked << listIndex;
        return &dialogs[listIndex];
    }

    CustomListWidget first;
    CustomListWidget second;
    QPushButton plus;
    QPushButton minus;
    QPushButton sett;
    // One dialog per list, indexed by the list index that serverDialog receives.
    EchoDialog dialogs[2];
    ReplyMainDialog* mainDialog = nullptr;
    QList<int> asked;
};

// A record with only the name key, enough for the editor to list the server.
QVariantMap named(const QString& name)
{
    return {{ServerRecordKeys::name, name}};
}

} // namespace

class TestServerListEditor : public QObject
{
    Q_OBJECT

private slots:
    // Static so the icon names the lists use outlive this slot and stay in place for every test.
    void initTestCase() { static TestIconTheme icons({"computer", "vez-hosts", "network-server"}); }

    void identityFromCatalogue()
    {
        TwoListEditor editor;
        QCOMPARE(editor.getPackageIndex(), Openntpd);
        QCOMPARE(editor.getPackageName(), QLatin1String("openntpd"));
        QCOMPARE(editor.getServiceName(), QLatin1String("openntpd"));
        QCOMPARE(editor.getAbsConfPath(), QLatin1String("/etc/openntpd/ntpd.conf"));
        QCOMPARE(editor.getWidget(), &editor);
    }

    void listsFilledByKind()
    {
        TwoListEditor editor;
        QMultiMap<QString, QVariant> entries;
        entries.insert("constraint", named("https://c"));
        entries.insert("servers", named("pool.example"));
        entries.insert("server", named("b"));
        // QMultiMap yields equal keys newest first, so a, inserted after b, comes first;
        // getServerNames puts the first list's names before the second list's constraint.
        entries.insert("server", named("a"));
        editor.fill(entries);

        QCOMPARE(editor.getServerNames(), (QStringList{"a", "b", "pool.example", "https://c"}));
        QCOMPARE(editor.first.count(), 3);
        QCOMPARE(editor.first.item(2)->icon().name(), QStringLiteral("vez-hosts"));
        // pool.example came from servers, the triple with type 1.
        QCOMPARE(editor.first.item(2)->data(CustomListWidget::TypeRole).toInt(), 1);
        QCOMPARE(editor.second.item(0)->icon().name(), QStringLiteral("network-server"));
        QCOMPARE(editor.second.item(0)->data(CustomListWidget::TypeRole).toInt(), 2);

        // Each record goes back under the directive of its type.
        const QMultiMap<QString, QVariant> written = editor.written();
        QCOMPARE(written.values("server").size(), 2);
        QCOMPARE(written.value("constraint").toMap().value("name").toString(),
                 QStringLiteral("https://c"));
        // The record written back carries its type under servertype, here 1 for servers.
        QCOMPARE(written.value("servers").toMap().value("servertype").toInt(), 1);
    }

    void listWithoutButtonsEditsAndDeletes()
    {
        TwoListEditor editor;
        QMultiMap<QString, QVariant> entries;
        entries.insert("constraint", named("c1"));
        entries.insert("server", named("s"));
        editor.fill(entries);

        // Return on the second list opens the second list's dialog for its item.
        editor.second.setCurrentRow(0);
        ModalDriver::onNextModal([&editor](QWidget* modal) {
            editor.dialogs[1].record.insert("name", "c2");
            static_cast<QDialog*>(modal)->accept();
        });
        // Return on the list opens the server dialog; asked {1} shows the editor chose the dialog
        // by the list that got the key.
        QTest::keyClick(&editor.second, Qt::Key_Return);
        QCOMPARE(editor.asked, QList<int>{1});
        QCOMPARE(editor.getServerNames(), (QStringList{"s", "c2"}));
        QCOMPARE(editor.second.item(0)->icon().name(), QStringLiteral("network-server"));

        // Deleting from it needs no buttons and keeps the first list's.
        editor.second.deleteCurrentRecord();
        QCOMPARE(editor.getServerNames(), QStringList{"s"});
        // The first list still holds s, so its minus button stays enabled.
        QVERIFY(editor.minus.isEnabled());
        QVERIFY(!editor.written().contains("constraint"));
    }

    // Accepting a dialog as it was loaded must not ask for a save and a
    // restart of the service.
    void onlyRealServerChangesMark_data()
    {
        QTest::addColumn<QVariantMap>("edit"); // inserted into the dialog's record
        QTest::addColumn<bool>("marks");
        // Edits that leave the record equal to what was loaded (none, or name s and iburst true
        // again) expect no signal and unchanged lines; a changed, added or renamed key expects
        // both.
        QTest::newRow("accepted as loaded marks") << QVariantMap() << false;
        QTest::newRow("same values again mark")
            << QVariantMap{{"name", "s"}, {"iburst", true}} << false;
        QTest::newRow("changed option ignored") << QVariantMap{{"iburst", false}} << true;
        QTest::newRow("new option ignored") << QVariantMap{{"prefer", true}} << true;
        QTest::newRow("rename ignored") << QVariantMap{{"name", "t"}} << true;
    }

    void onlyRealServerChangesMark()
    {
        QFETCH(QVariantMap, edit);
        QFETCH(bool, marks);
        TwoListEditor editor;
        QMultiMap<QString, QVariant> entries;
        entries.insert("server", QVariantMap{{"name", "s"}, {"iburst", true}});
        editor.fill(entries);
        // Lines before the dialog opens; marks is checked as a difference from these.
        const QStringList before = editor.getConfLines();

        QSignalSpy changed(&editor, &AbstractServiceClass::iAmChanged);
        ModalDriver::onNextModal([&editor, edit](QWidget* modal) {
            for (auto it = edit.cbegin(); it != edit.cend(); ++it)
                editor.dialogs[0].record.insert(it.key(), it.value());
            static_cast<QDialog*>(modal)->accept();
        });
        // The settings button opens the first list's dialog; asked {0} confirms which one.
        editor.sett.click();
        QCOMPARE(editor.asked, QList<int>{0});
        // Any number of signals counts here, unlike the exact count in onlyRealMainChangesMark.
        QCOMPARE(!changed.isEmpty(), marks);
        QCOMPARE(editor.getConfLines() != before, marks);
    }

    void onlyRealMainChangesMark_data()
    {
        QTest::addColumn<QVariantMap>("stored");
        QTest::addColumn<QVariantMap>("reply");
        QTest::addColumn<bool>("marks");
        // A reply equal to the stored value, or a null for a directive never stored, expects no
        // change; a differing, new or null-for-stored value expects a signal and different lines.
        QTest::newRow("value as shown marks")
            << QVariantMap{{"driftfile", "/a"}} << QVariantMap{{"driftfile", "/a"}} << false;
        QTest::newRow("removing what is absent marks")
            << QVariantMap() << QVariantMap{{"driftfile", QVariant()}} << false;
        QTest::newRow("changed value ignored")
            << QVariantMap{{"driftfile", "/a"}} << QVariantMap{{"driftfile", "/b"}} << true;
        QTest::newRow("new value ignored")
            << QVariantMap() << QVariantMap{{"driftfile", "/b"}} << true;
        QTest::newRow("removed value ignored")
            << QVariantMap{{"driftfile", "/a"}} << QVariantMap{{"driftfile", QVariant()}} << true;
    }

    void onlyRealMainChangesMark()
    {
        QFETCH(QVariantMap, stored);
        QFETCH(QVariantMap, reply);
        QFETCH(bool, marks);
        TwoListEditor editor;
        QMultiMap<QString, QVariant> entries;
        entries.insert("server", named("s"));
        // Main settings go into the same multimap as plain values, so getConfLines writes them as
        // "driftfile /a".
        for (auto it = stored.cbegin(); it != stored.cend(); ++it)
            entries.insert(it.key(), it.value());
        editor.fill(entries);
        const QStringList before = editor.getConfLines();

        // Set before opening, since the dialog answers only from the static reply.
        ReplyMainDialog::reply = reply;
        QSignalSpy changed(&editor, &AbstractServiceClass::iAmChanged);
        // The main dialog is accepted at once, so what it returns is reply alone.
        ModalDriver::acceptNext();
        editor.openMainSettings();
        // Exactly one signal when the reply changes the file, none otherwise.
        QCOMPARE(changed.count(), marks ? 1 : 0);
        QCOMPARE(editor.getConfLines() != before, marks);
    }
};

QTEST_MAIN(TestServerListEditor)
#include "tst_serverlisteditor.moc"
