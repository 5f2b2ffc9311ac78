/*
 * Qt Test cases for the server settings dialog, each run on a fresh dialog that init builds and
 * clears and cleanup deletes. Widgets are found by object name through field, so a renamed widget
 * makes findChild return null. The cases cover the fixed form texts, how the stored servertype
 * number maps to the combo index in both directions, that clearFields forgets a record set
 * earlier, that the type row is shown only with the advanced box checked, and when the OK button
 * accepts a typed name.
 */
#include "systemdservsettdialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

class TestSystemdServSettDialog : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void form();
    void roundTrip_data();
    void roundTrip();
    void clearFieldsForgetsRecord();
    void typeRowFollowsAdvancedBox();
    void nameCheck();

private:
    // findChild matches both the object name and the type T, so a widget with the right name but
    // another class also gives null.
    template <class T> T* field(const char* name)
    {
        return dialog->findChild<T*>(QString::fromLatin1(name));
    }
    QPushButton* okButton()
    {
        return field<QDialogButtonBox>("buttonBox")->button(QDialogButtonBox::Ok);
    }

    // Owned by the test case: made in init and deleted in cleanup, so no case sees the widgets or
    // record another case left behind.
    SystemdServSettDialog* dialog = nullptr;
};

void TestSystemdServSettDialog::init()
{
    dialog = new SystemdServSettDialog;
    dialog->clearFields();
}

void TestSystemdServSettDialog::cleanup()
{
    delete dialog;
    dialog = nullptr;
}

void TestSystemdServSettDialog::form()
{
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Settings of server"));
    QCOMPARE(dialog->size(), QSize(320, 196));
    QCOMPARE(field<QGroupBox>("mainGB")->title(), QStringLiteral("Settings of server"));
    QCOMPARE(field<QLabel>("label_4")->text(), QStringLiteral("Name:"));
    QVERIFY(field<QLineEdit>("nameLE"));
    QCOMPARE(field<QCheckBox>("extCheckBox")->text(), QStringLiteral("Show advanced settings"));
    QCOMPARE(field<QLabel>("typeLbl")->text(), QStringLiteral("Type:"));
    auto* type = field<QComboBox>("typeCB");
    QCOMPARE(type->count(), 2);
    QCOMPARE(type->itemText(0), QStringLiteral("Main"));
    QCOMPARE(type->itemText(1), QStringLiteral("Fallback"));
    QCOMPARE(field<QDialogButtonBox>("buttonBox")->standardButtons(),
             QDialogButtonBox::Ok | QDialogButtonBox::Cancel);

    // OK and Cancel end the dialog.
    QSignalSpy finished(dialog, &QDialog::finished);
    // The dialog is not run through exec, so both clicks reach the same shown-less dialog and the
    // spy records one finished signal for each, Accepted first.
    okButton()->click();
    field<QDialogButtonBox>("buttonBox")->button(QDialogButtonBox::Cancel)->click();
    QCOMPARE(finished.count(), 2);
    QCOMPARE(finished.at(0).at(0).toInt(), int(QDialog::Accepted));
    QCOMPARE(finished.at(1).at(0).toInt(), int(QDialog::Rejected));
}

void TestSystemdServSettDialog::roundTrip_data()
{
    QTest::addColumn<QVariantMap>("record");
    QTest::addColumn<int>("shownIndex");
    QTest::addColumn<int>("returnedType");

    // Traced: servertype 0 shows index 0 and comes back 0; 2 shows index 1 and comes back 2; 1
    // also shows index 1 but comes back as 2; no key shows index 0; the text "2" shows index 1 and
    // comes back as the number 2.
    QTest::newRow("main server") << QVariantMap{{"name", "a"}, {"servertype", 0}} << 0 << 0;
    QTest::newRow("fallback server") << QVariantMap{{"name", "a"}, {"servertype", 2}} << 1 << 2;
    QTest::newRow("a pool's type counts as fallback")
        << QVariantMap{{"name", "a"}, {"servertype", 1}} << 1 << 2;
    QTest::newRow("missing type is a main server") << QVariantMap{{"name", "a"}} << 0 << 0;
    QTest::newRow("type as read text") << QVariantMap{{"name", "a"}, {"servertype", "2"}} << 1 << 2;
}

void TestSystemdServSettDialog::roundTrip()
{
    QFETCH(QVariantMap, record);
    QFETCH(int, shownIndex);
    QFETCH(int, returnedType);
    // An extra key added to every record, to show that getServerSettings drops keys it does not
    // edit.
    record.insert(QStringLiteral("iburst"), true);
    dialog->setServerSettings(record);
    QCOMPARE(field<QComboBox>("typeCB")->currentIndex(), shownIndex);
    QCOMPARE(field<QLineEdit>("nameLE")->text(), QStringLiteral("a"));
    // Only the two keys the editor uses come back.
    const QVariantMap expected{{"name", "a"}, {"servertype", returnedType}};
    QCOMPARE(dialog->getServerSettings(), expected);
    // Checked on its own because the map comparison alone may treat the text "2" and the number 2
    // as equal.
    QCOMPARE(dialog->getServerSettings().value("servertype").type(), QVariant::Int);
}

void TestSystemdServSettDialog::clearFieldsForgetsRecord()
{
    // Checked before clearing, so the assertion after clearFields shows the box was reset and not
    // just left at its default.
    field<QCheckBox>("extCheckBox")->setChecked(true);
    dialog->setServerSettings({{"name", "a"}, {"servertype", 2}});
    dialog->clearFields();
    QVERIFY(!field<QCheckBox>("extCheckBox")->isChecked());
    dialog->setServerName(QStringLiteral("0.0.0.0"));
    // Type 0 here means the fallback type 2 set before clearFields did not survive; only the name
    // given afterwards is returned.
    QCOMPARE(dialog->getServerSettings(), (QVariantMap{{"name", "0.0.0.0"}, {"servertype", 0}}));
}

void TestSystemdServSettDialog::typeRowFollowsAdvancedBox()
{
    // isVisible is false for every widget while its window is hidden, so the dialog must be shown
    // first.
    dialog->show();
    auto* ext = field<QCheckBox>("extCheckBox");
    QVERIFY(!field<QComboBox>("typeCB")->isVisible());
    QVERIFY(!field<QLabel>("typeLbl")->isVisible());
    ext->setChecked(true);
    QVERIFY(field<QComboBox>("typeCB")->isVisible());
    QVERIFY(field<QLabel>("typeLbl")->isVisible());
    ext->setChecked(false);
    QVERIFY(!field<QComboBox>("typeCB")->isVisible());
    QVERIFY(field<QLineEdit>("nameLE")->isVisible());
}

void TestSystemdServSettDialog::nameCheck()
{
    auto* name = field<QLineEdit>("nameLE");
    dialog->setServerName(QStringLiteral("b"));
    // The current name "b" is in the list given afterwards, so OK is disabled without any typing.
    dialog->setExistingNames({QStringLiteral("a"), QStringLiteral("b")});
    // A new server's name that another server has is refused at once.
    QVERIFY(!okButton()->isEnabled());

    struct Case
    {
        const char* typed;
        bool ok;
    } cases[] = {{"c", true}, {"a", false}, {"A", true}, {"", false}, {"a b", false}, {"x", true}};
    for (const Case& c : cases) {
        // The last key press leaves exactly the case's text.
        name->clear();
        // For the empty case this types "z" and then deletes it, so even an empty field is reached
        // by a key press rather than by clear alone.
        QTest::keyClicks(name, QString::fromLatin1(c.typed) + QLatin1Char('z'));
        QTest::keyClick(name, Qt::Key_Backspace);
        QVERIFY2(okButton()->isEnabled() == c.ok, c.typed);
    }
}

QTEST_MAIN(TestSystemdServSettDialog)
#include "tst_systemdservsettdialog.moc"
