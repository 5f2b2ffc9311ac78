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
    QVariantMap getServerSettings() override { return record; }
    void setServerName(const QString& name) override
    {
        record.insert(ServerRecordKeys::name, name);
    }

    QVariantMap record;
};

// Two lists as an editor of a file with servers, pools and constraints has
// them; the second list has no buttons but its list.
class TwoListEditor : public ServerListEditor
{
public:
    TwoListEditor() : ServerListEditor(Openntpd, {MergeRule::NullRemovesEntries}, nullptr)
    {
        addServerList({&first,
                       &plus,
                       &minus,
                       &sett,
                       {{"server", 0, "computer"}, {"servers", 1, "vez-hosts"}}});
        addServerList({&second, nullptr, nullptr, nullptr, {{"constraint", 2, "network-server"}}});
    }

    void fill(const QMultiMap<QString, QVariant>& entries)
    {
        settings = entries;
        fillServerList();
    }
    QMultiMap<QString, QVariant> written()
    {
        syncServerEntries();
        return settings;
    }
    QStringList getConfLines() override { return {}; }
    void openMainSettings() override {}

    AbstractServSettDialog* serverDialog(int listIndex) override
    {
        asked << listIndex;
        return &dialogs[listIndex];
    }

    CustomListWidget first;
    CustomListWidget second;
    QPushButton plus;
    QPushButton minus;
    QPushButton sett;
    EchoDialog dialogs[2];
    QList<int> asked;
};

QVariantMap named(const QString& name)
{
    return {{ServerRecordKeys::name, name}};
}

} // namespace

class TestServerListEditor : public QObject
{
    Q_OBJECT

private slots:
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
        entries.insert("server", named("a"));
        editor.fill(entries);

        QCOMPARE(editor.getServerNames(), (QStringList{"a", "b", "pool.example", "https://c"}));
        QCOMPARE(editor.first.count(), 3);
        QCOMPARE(editor.first.item(2)->icon().name(), QStringLiteral("vez-hosts"));
        QCOMPARE(editor.first.item(2)->data(CustomListWidget::TypeRole).toInt(), 1);
        QCOMPARE(editor.second.item(0)->icon().name(), QStringLiteral("network-server"));
        QCOMPARE(editor.second.item(0)->data(CustomListWidget::TypeRole).toInt(), 2);

        // Each record goes back under the directive of its type.
        const QMultiMap<QString, QVariant> written = editor.written();
        QCOMPARE(written.values("server").size(), 2);
        QCOMPARE(written.value("constraint").toMap().value("name").toString(),
                 QStringLiteral("https://c"));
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
        QTest::keyClick(&editor.second, Qt::Key_Return);
        QCOMPARE(editor.asked, QList<int>{1});
        QCOMPARE(editor.getServerNames(), (QStringList{"s", "c2"}));
        QCOMPARE(editor.second.item(0)->icon().name(), QStringLiteral("network-server"));

        // Deleting from it needs no buttons and keeps the first list's.
        editor.second.deleteCurrentRecord();
        QCOMPARE(editor.getServerNames(), QStringList{"s"});
        QVERIFY(editor.minus.isEnabled());
        QVERIFY(!editor.written().contains("constraint"));
    }

    // Every list editor shows what comes from elsewhere right under its first
    // list, greyed and out of reach of editing, and nothing when there is none.
    void otherSourcesUnderFirstList_data()
    {
        QTest::addColumn<int>("index");
        QTest::newRow("ntpd") << int(Ntp);
        QTest::newRow("chrony") << int(Chrony);
        QTest::newRow("timesyncd") << int(Systemd);
    }

    void otherSourcesUnderFirstList()
    {
        QFETCH(int, index);
        std::unique_ptr<AbstractServiceClass> editor(
            LogicController::createWidgetByPackageIndex(PackageIndex(index)));
        auto* lists = dynamic_cast<ServerListEditor*>(editor.get());
        QVERIFY(lists);
        editor->resize(600, 500);
        editor->show();
        QVERIFY(QTest::qWaitForWindowExposed(editor.get()));
        auto* box = editor->findChild<QWidget*>("otherSources");
        QVERIFY(box);
        QVERIFY(!box->isVisible());

        OtherSources sources;
        sources.rows = {{"192.0.2.1", "DHCP on enp3s0", "DHCP"},
                        {"pool.example.org", "/etc/x.d/site.sources", "pool"}};
        sources.notes = QStringList{"Servers in /etc/x.d/50-site.conf replace this list",
                                    "1 more source comes from /etc/x.d"};
        lists->setOtherSources(sources);
        QVERIFY(box->isVisible());
        auto* shown = box->findChild<QListWidget*>("otherSourcesList");
        QCOMPARE(shown->count(), 2);
        QCOMPARE(shown->item(1)->text(),
                 QStringLiteral("pool pool.example.org (/etc/x.d/site.sources)"));
        QCOMPARE(shown->item(0)->toolTip(), QStringLiteral("DHCP on enp3s0"));
        QCOMPARE(shown->item(0)->text(), QStringLiteral("192.0.2.1 (DHCP on enp3s0)"));
        QCOMPARE(shown->item(0)->flags(), Qt::NoItemFlags);
        QCOMPARE(box->findChild<QLabel*>("otherSourcesNote")->text(),
                 sources.notes.join(QLatin1Char('\n')));

        // Under the edited list, not beside it.
        auto* list = editor->findChild<CustomListWidget*>("serverListWidget");
        const QRect listRect(list->mapTo(editor.get(), QPoint()), list->size());
        const QRect boxRect(box->mapTo(editor.get(), QPoint()), box->size());
        QVERIFY2(boxRect.top() >= listRect.bottom(), "shown below the list");
        QVERIFY(boxRect.left() < listRect.right());

        lists->setOtherSources(OtherSources());
        QVERIFY(!box->isVisible());
    }
};

QTEST_MAIN(TestServerListEditor)
#include "tst_serverlisteditor.moc"
