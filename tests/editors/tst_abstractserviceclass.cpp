/*
 * Checks two things about the editor classes through Qt's meta-object system and object ownership.
 * The data-driven meta-object test compares, for each editor, dialog and list class, the signals
 * and slots it declares beyond its base class, in declaration order, with an expected list, so
 * adding, dropping or reordering one makes the test fail. The deletion test moves an editor's
 * display widget into a host stack and checks that deleting the editor also destroys that widget,
 * whether or not the host deleted it first. PlaceholderEditor is the minimal concrete editor that
 * this second test builds.
 */
#include "abstractserviceclass.h"
#include "chronymainsettdialog.h"
#include "chronyservsettdialog.h"
#include "chronywidget.h"
#include "customlistwidget.h"
#include "linuxptpmainsettdialog.h"
#include "linuxptpwidget.h"
#include "notimplwidget.h"
#include "ntpmainsettdialog.h"
#include "ntpservsettdialog.h"
#include "ntpwidget.h"
#include "openntpdmainsettdialog.h"
#include "openntpdwidget.h"

#include <QMetaMethod>
#include <QPointer>
#include <QStackedWidget>
#include <QTest>

// Lets QTest::addColumn and QFETCH carry meta-object pointers as row data.
Q_DECLARE_METATYPE(const QMetaObject*)

namespace {

// An editor that shows a placeholder instead of itself, as the editors of
// hand-edited files do.
class PlaceholderEditor : public AbstractServiceClass
{
public:
    // The widget member holds a NotImplWidget parented to the editor, and the deletion test
    // expects getWidget to return it rather than the editor itself.
    PlaceholderEditor() { widget = new NotImplWidget(QStringLiteral("/etc/x.conf"), this); }
    // These overrides do nothing because the deletion test only constructs and deletes the editor.
    QStringList getServerNames() override { return {}; }
    QStringList getConfLines() override { return {}; }
    void openMainSettings() override {}

protected:
    void fillServerList() override {}
};

// Signals and slots a class adds to its base's meta-object, in order.
QStringList ownMethods(const QMetaObject& meta)
{
    QStringList methods;
    // Starting at methodOffset skips every method inherited from base classes, so a class that
    // declares no signals or slots yields an empty list. methodSignature gives the name and
    // parameter types without parameter names, as in "deleteThisServer(QString)".
    for (int i = meta.methodOffset(); i < meta.methodCount(); ++i)
        methods << QString::fromLatin1(meta.method(i).methodSignature());
    return methods;
}

} // namespace

class TestAbstractServiceClass : public QObject
{
    Q_OBJECT

private slots:
    void metaObjectOrder_data();
    void metaObjectOrder();
    void editorDeletesItsDisplayWidget_data();
    void editorDeletesItsDisplayWidget();
};

void TestAbstractServiceClass::metaObjectOrder_data()
{
    QTest::addColumn<const QMetaObject*>("meta");
    QTest::addColumn<QStringList>("methods");
    QTest::newRow("editor base") << &AbstractServiceClass::staticMetaObject
                                 << QStringList{"iAmChanged(PackageIndex)",
                                                "openMainSettings()",
                                                "renameServer(QListWidgetItem*)",
                                                "deleteThisServer(QString)",
                                                "openServerSettings()",
                                                "createServerSettings()"};
    QTest::newRow("server list") << &CustomListWidget::staticMetaObject
                                 << QStringList{"createNewServer()", "itemDeleted(QString)",
                                                "openServerSettings(QString)",
                                                "deleteCurrentRecord()", "editCurrentRecord()"};
    QTest::newRow("ntpd editor") << &NtpWidget::staticMetaObject
                                 << QStringList{"openMainSettings()", "openServerSettings()",
                                                "createServerSettings()"};
    QTest::newRow("ntpd server dialog")
        << &NtpServSettDialog::staticMetaObject << QStringList{"showExtendedSettings(int)"};
    QTest::newRow("ntpd main settings dialog")
        << &NtpMainSettDialog::staticMetaObject << QStringList{"selectDriftFile()"};
    QTest::newRow("LinuxPTP editor") << &LinuxptpWidget::staticMetaObject
                                     << QStringList{"openMainSettings()", "openServerSettings()"};
    QTest::newRow("OpenNTPD editor") << &OpenntpdWidget::staticMetaObject
                                     << QStringList{"openMainSettings()", "openServerSettings()"};
    // An empty list means these forms add no signals or slots of their own to their base.
    QTest::newRow("LinuxPTP main settings form")
        << &LinuxptpMainSettDialog::staticMetaObject << QStringList();
    QTest::newRow("OpenNTPD main settings form")
        << &OpenntpdMainSettDialog::staticMetaObject << QStringList();
    QTest::newRow("chrony editor")
        << &ChronyWidget::staticMetaObject
        << QStringList{"openMainSettings()", "openServerSettings()", "createServerSettings()"};
    QTest::newRow("chrony server dialog")
        << &ChronyServSettDialog::staticMetaObject << QStringList{"showExtendedSettings(int)"};
    QTest::newRow("chrony main settings dialog")
        << &ChronyMainSettDialog::staticMetaObject
        << QStringList{"selectDriftFile()", "selectKeyFile()", "selectLogDir()"};
}

void TestAbstractServiceClass::metaObjectOrder()
{
    QFETCH(const QMetaObject*, meta);
    QFETCH(QStringList, methods);
    // QStringList comparison is order-sensitive, so a reordered declaration fails even when the
    // same methods exist.
    QCOMPARE(ownMethods(*meta), methods);
}

void TestAbstractServiceClass::editorDeletesItsDisplayWidget_data()
{
    QTest::addColumn<bool>("hostDeletesFirst");
    QTest::newRow("placeholder moved into a host's stack goes with the editor") << false;
    QTest::newRow("placeholder the host deleted is not deleted twice") << true;
}

void TestAbstractServiceClass::editorDeletesItsDisplayWidget()
{
    QFETCH(bool, hostDeletesFirst);
    QStackedWidget host;
    auto* editor = new PlaceholderEditor;
    // A QPointer clears itself when its widget is destroyed, so it can be checked after either
    // deletion path without dangling.
    QPointer<QWidget> shown = editor->getWidget();
    QVERIFY(shown && shown != editor);
    // Adding the widget to the stack reparents it from the editor to the host, which the next line
    // confirms.
    host.addWidget(shown);
    QCOMPARE(shown->parent(), &host);

    // In the second row the widget is destroyed first, which also drops it from the stack, so
    // deleting the editor must not touch it again.
    if (hostDeletesFirst)
        delete shown;
    delete editor;
    // In both rows the widget ends up destroyed and the host's stack ends up empty.
    QVERIFY(shown.isNull());
    QCOMPARE(host.count(), 0);
}

QTEST_MAIN(TestAbstractServiceClass)
#include "tst_abstractserviceclass.moc"
