/*
 * Checks NtpServSettDialog with Qt Test: an editor for one server or pool record, passed in and
 * out as a QVariantMap. Each test gets a new dialog that init has passed through clearFields.
 * setServerSettings loads a record and getServerSettings reads it back. The cases expect every key
 * of the record to come back unchanged unless the user edited its field, and keys without a field
 * to pass through. They also cover how clearFields forgets the previous record, the poll-bound and
 * key interlocks, the name check that enables OK, and the advanced-settings toggle.
 */
#include "ntpservsettdialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

class TestNtpServSettDialog : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void form_data();
    void form();
    void roundTrip_data();
    void roundTrip();
    void touchedFieldsWin();
    void clearFieldsForgetsRecord();
    void pollInterlock();
    void loadedPollBounds_data();
    void loadedPollBounds();
    void keyInterlock();
    void nameCheck();
    void typedNameJudged_data();
    void typedNameJudged();
    void shownNameJudgedWhenNamesArrive_data();
    void shownNameJudgedWhenNamesArrive();
    void advancedFields();

private:
    // Finds a dialog child by object name and type. A wrong name or a wrong type both give null.
    template <class T> T* field(const char* name)
    {
        return dialog->findChild<T*>(QString::fromLatin1(name));
    }
    QSpinBox* minPoll() { return field<QSpinBox>("minPollSB"); }
    QSpinBox* maxPoll() { return field<QSpinBox>("maxPollSB"); }
    QPushButton* okButton()
    {
        // The OK button of the standard button box. Its enabled state is what the name tests read
        // as the dialog's verdict on the shown name.
        return field<QDialogButtonBox>("buttonBox")->button(QDialogButtonBox::Ok);
    }

    NtpServSettDialog* dialog = nullptr;
};

void TestNtpServSettDialog::init()
{
    dialog = new NtpServSettDialog;
    // Every test starts from the state clearFields leaves: no remembered record, both poll boxes
    // unset over 3..17, and the key id box disabled, as clearFieldsForgetsRecord checks.
    dialog->clearFields();
}

void TestNtpServSettDialog::cleanup()
{
    delete dialog;
    dialog = nullptr;
}

void TestNtpServSettDialog::form_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("toolTip");

    QTest::newRow("burstChB") << "burstChB"
                              << "burst"
                              << "Send a burst of eight packets instead of the usual one to the "
                                 "reachable server";
    QTest::newRow("iburstChB") << "iburstChB"
                               << "iburst"
                               << "Send a burst of eight packets instead of the usual one to the "
                                  "unreachable server";
    QTest::newRow("noselectChB") << "noselectChB"
                                 << "noselect"
                                 << "Marks the server as unused, except for display purposes.  "
                                    "The server is discarded by the selection algorithm";
    QTest::newRow("preferChB")
        << "preferChB"
        << "prefer"
        << "Marks the server as preferred. All other things being equal, this host will be "
           "chosen for synchronization among a set of correctly operating hosts";
    QTest::newRow("preemptChB")
        << "preemptChB"
        << "preempt"
        << "Specifies the association as preemptable rather than the default persistent";
    QTest::newRow("autoKeyChB") << "autoKeyChB"
                                << "Autokey"
                                << "Using autokey scheme";
    QTest::newRow("keyChB") << "keyChB"
                            << "Key with ID"
                            << "Use specified key identifier to all packets";
    QTest::newRow("extCheckBox") << "extCheckBox"
                                 << "Show advanced settings"
                                 << "";
    QTest::newRow("pollGB") << "pollGB"
                            << "Poll intervals"
                            << "Specify  the  minimum and maximum poll intervals for NTP "
                               "messages, in seconds as a power of two";
    QTest::newRow("burstGB") << "burstGB"
                             << "Burst modes"
                             << "";
    QTest::newRow("marksGB") << "marksGB"
                             << "Marks"
                             << "";
    QTest::newRow("keyGB") << "keyGB"
                           << "Key settings"
                           << "";
    QTest::newRow("mainGB") << "mainGB"
                            << "Settings of server "
                            << "";
    QTest::newRow("label") << "label"
                           << "Type:"
                           << "";
    QTest::newRow("label_2") << "label_2"
                             << "Minimum"
                             << "";
    QTest::newRow("label_3") << "label_3"
                             << "Maximum"
                             << "";
    QTest::newRow("label_4") << "label_4"
                             << "Name:"
                             << "";
    QTest::newRow("minPollSB") << "minPollSB"
                               << ""
                               << "Second as power of two";
    QTest::newRow("maxPollSB") << "maxPollSB"
                               << ""
                               << "Second as power of two";
    QTest::newRow("keySB") << "keySB"
                           << ""
                           << "Key identifier";
}

void TestNtpServSettDialog::form()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QString, toolTip);
    // The widget is looked up as a plain QWidget and then cast to the first kind that matches, to
    // read its caption. Spin boxes match none of them, so only their tool tip is checked.
    auto* widget = dialog->findChild<QWidget*>(name);
    QVERIFY(widget);
    QCOMPARE(widget->toolTip(), toolTip);
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
        QCOMPARE(button->text(), text);
    else if (auto* box = qobject_cast<QGroupBox*>(widget))
        QCOMPARE(box->title(), text);
    else if (auto* label = qobject_cast<QLabel*>(widget))
        QCOMPARE(label->text(), text);

    // These dialog-wide checks do not depend on the row, so they are repeated for every row.
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Settings of server"));
    QCOMPARE(dialog->layout()->sizeConstraint(), QLayout::SetFixedSize);
    QCOMPARE(field<QGroupBox>("mainGB")->minimumWidth(), 320);
    auto* type = field<QComboBox>("typeCB");
    QCOMPARE(type->count(), 2);
    QCOMPARE(type->itemText(0), QStringLiteral("Server"));
    QCOMPARE(type->itemText(1), QStringLiteral("Pool"));
    for (QSpinBox* poll : {minPoll(), maxPoll()}) {
        QCOMPARE(poll->minimum(), 3);
        QCOMPARE(poll->maximum(), 17);
        // At their lowest value the poll boxes show the special text "Not set". Value 3 therefore
        // means an unset bound, and only 4..17 are real settings.
        QCOMPARE(poll->text(), QStringLiteral("Not set"));
    }
    QCOMPARE(field<QSpinBox>("keySB")->minimum(), 1);
    QCOMPARE(field<QSpinBox>("keySB")->maximum(), 65534);
}

void TestNtpServSettDialog::roundTrip_data()
{
    QTest::addColumn<QVariantMap>("record");
    QTest::addColumn<QVariantMap>("result");

    // This is what getServerSettings returns for a blank form. Every check box is false, keyid is
    // 1, servertype is 0 and name is a null string, and there is no minpoll or maxpoll because
    // both are unset.
    const QVariantMap allOff{{"autokey", false}, {"key", false},     {"noselect", false},
                             {"prefer", false},  {"preempt", false}, {"burst", false},
                             {"iburst", false},  {"keyid", 1},       {"servertype", 0},
                             {"name", QString()}};
    // Copies allOff and overrides or adds the given keys, so each row need only list what differs
    // from a blank form.
    const auto with = [&allOff](const QVariantMap& changes) {
        QVariantMap result = allOff;
        for (auto it = changes.cbegin(); it != changes.cend(); ++it)
            result.insert(it.key(), it.value());
        return result;
    };

    QTest::newRow("empty record gives defaults and no poll keys") << QVariantMap() << allOff;
    // Every value here fits the form, so the expected result carries the form's own types. The
    // strings "4", "10" and "77" read from the file come back as the ints 4, 10 and 77.
    QTest::newRow("every field as read from the file")
        << QVariantMap{{"name", "a"},      {"servertype", 1}, {"minpoll", "4"}, {"maxpoll", "10"},
                       {"key", true},      {"keyid", "77"},   {"burst", true},  {"iburst", true},
                       {"noselect", true}, {"prefer", true},  {"preempt", true}}
        << with({{"name", "a"},
                 {"servertype", 1},
                 {"minpoll", 4},
                 {"maxpoll", 10},
                 {"key", true},
                 {"keyid", 77},
                 {"burst", true},
                 {"iburst", true},
                 {"noselect", true},
                 {"prefer", true},
                 {"preempt", true}});
    // Checking autokey unchecks key (see keyInterlock), so the form cannot show both together. The
    // untouched record comes back exactly as read, with keyid still the string "3".
    QTest::newRow("autokey beside key kept while untouched")
        << QVariantMap{{"autokey", true}, {"key", true}, {"keyid", "3"}}
        << with({{"autokey", true}, {"key", true}, {"keyid", "3"}});
    QTest::newRow("autokey alone kept")
        << QVariantMap{{"autokey", true}} << with({{"autokey", true}});
    // keySB starts at 1, so a key id of 0 is displayed as 1. Left untouched, the 0 that was read
    // is returned.
    QTest::newRow("key identifier 0 kept though shown as 1")
        << QVariantMap{{"keyid", 0}} << with({{"keyid", 0}});
    // Keys the dialog has no field for are returned as given, even odd ones such as "true" and
    // "-4".
    QTest::newRow("options without a field survive")
        << QVariantMap{{"name", "gps"},  {"version", "4"}, {"mode", "16"}, {"refid", "GPS"},
                       {"xleave", true}, {"true", true},   {"-4", true}}
        << with({{"name", "gps"},
                 {"version", "4"},
                 {"mode", "16"},
                 {"refid", "GPS"},
                 {"xleave", true},
                 {"true", true},
                 {"-4", true}});
    // Values a spin box cannot show are kept as read while it is untouched.
    QTest::newRow("equal poll bounds both kept") << QVariantMap{{"minpoll", "4"}, {"maxpoll", "4"}}
                                                 << with({{"minpoll", "4"}, {"maxpoll", "4"}});
    // 3 is the box's "Not set" value, so showing it would drop the key. The string "3" is returned
    // instead.
    QTest::newRow("poll value at the range's foot kept")
        << QVariantMap{{"minpoll", "3"}} << with({{"minpoll", "3"}});
    // 20 is above the box maximum 17 and 1 is below its minimum 3. Both are returned as the
    // strings read.
    QTest::newRow("poll values beyond the range kept")
        << QVariantMap{{"minpoll", "20"}, {"maxpoll", "1"}}
        << with({{"minpoll", "20"}, {"maxpoll", "1"}});
    // A maximum of 6 under a minimum of 8 breaks the interlock the form enforces, so the file's
    // values are kept.
    QTest::newRow("maximum below minimum kept") << QVariantMap{{"minpoll", "8"}, {"maxpoll", "6"}}
                                                << with({{"minpoll", "8"}, {"maxpoll", "6"}});
    // "x" is not a number. It comes back unchanged, and so does the readable "9" beside it, still
    // as a string.
    QTest::newRow("unreadable poll value kept") << QVariantMap{{"minpoll", "x"}, {"maxpoll", "9"}}
                                                << with({{"minpoll", "x"}, {"maxpoll", "9"}});
}

void TestNtpServSettDialog::roundTrip()
{
    QFETCH(QVariantMap, record);
    QFETCH(QVariantMap, result);
    dialog->setServerSettings(record);
    // Nothing is edited between loading and reading back, so any difference here comes from how
    // the dialog stores or converts values.
    QCOMPARE(dialog->getServerSettings(), result);
}

void TestNtpServSettDialog::touchedFieldsWin()
{
    // Only the field the user changed replaces what was read.
    dialog->setServerSettings({{"minpoll", "4"}, {"maxpoll", "4"}, {"keyid", "0"}});
    // Only maxpoll is edited, so only maxpoll comes back as the box's int 10. minpoll "4" and
    // keyid "0", which the boxes could not show as read, stay the strings that were loaded.
    maxPoll()->setValue(10);
    QVariantMap result = dialog->getServerSettings();
    QCOMPARE(result.value("minpoll"), QVariant("4"));
    QCOMPARE(result.value("maxpoll"), QVariant(10));
    QCOMPARE(result.value("keyid"), QVariant("0"));

    // A value cleared by the user is gone.
    dialog->clearFields();
    dialog->setServerSettings({{"minpoll", "6"}, {"burst", true}});
    // Setting a poll box to its minimum is how the user clears it, and minpoll then leaves the
    // result. A cleared check box is different: it is returned as false, not dropped.
    minPoll()->setValue(minPoll()->minimum());
    field<QCheckBox>("burstChB")->setChecked(false);
    result = dialog->getServerSettings();
    QVERIFY(!result.contains("minpoll"));
    QCOMPARE(result.value("burst"), QVariant(false));
}

void TestNtpServSettDialog::clearFieldsForgetsRecord()
{
    dialog->setServerSettings({{"name", "a"},
                               {"version", "4"},
                               {"minpoll", "6"},
                               {"maxpoll", "8"},
                               {"key", true},
                               {"keyid", "9"},
                               {"mode", "1"}});
    // After clearFields none of the earlier record remains. The extra keys and poll bounds are
    // gone, key is false with id 1 and a disabled id box, and both poll ranges are back to 3..17.
    dialog->clearFields();
    dialog->setServerName(QStringLiteral("0.0.0.0"));
    const QVariantMap result = dialog->getServerSettings();
    QCOMPARE(result.value("name").toString(), QStringLiteral("0.0.0.0"));
    QVERIFY(!result.contains("version"));
    QVERIFY(!result.contains("mode"));
    QVERIFY(!result.contains("minpoll"));
    QVERIFY(!result.contains("maxpoll"));
    QCOMPARE(result.value("key").toBool(), false);
    QCOMPARE(result.value("keyid").toInt(), 1);
    QVERIFY(!field<QSpinBox>("keySB")->isEnabled());
    QCOMPARE(minPoll()->maximum(), 17);
    QCOMPARE(maxPoll()->minimum(), 3);
}

void TestNtpServSettDialog::pollInterlock()
{
    // A set minimum leaves an unset maximum unset, with only larger values.
    minPoll()->setValue(6);
    // An unset maximum is its box sitting at its lowest value. Raising that lower bound to 6
    // therefore moves the "Not set" position to 6 rather than giving the maximum a value.
    QCOMPARE(maxPoll()->minimum(), 6);
    QCOMPARE(maxPoll()->text(), QStringLiteral("Not set"));
    QCOMPARE(minPoll()->maximum(), 17);

    // Clearing the minimum gives back the full range; the maximum stays unset
    // and is not returned.
    minPoll()->setValue(3);
    QCOMPARE(maxPoll()->minimum(), 3);
    // maxPoll follows its lowered floor back to 3. It still reads as unset, so no maxpoll key is
    // returned.
    QCOMPARE(maxPoll()->value(), 3);
    QVERIFY(!dialog->getServerSettings().contains("maxpoll"));

    // A set maximum caps the minimum; unsetting it lifts the cap.
    minPoll()->setValue(6);
    maxPoll()->setValue(10);
    // A maximum of 10 caps the minimum at 10 itself, so the two may meet. The block below shows
    // that meeting unsets the maximum.
    QCOMPARE(minPoll()->maximum(), 10);
    minPoll()->setValue(8);
    // Moving the minimum to 8 lifts maxPoll's floor to 8 but leaves its set value of 10 alone.
    QCOMPARE(maxPoll()->minimum(), 8);
    QCOMPARE(maxPoll()->value(), 10);
    // Putting maxPoll at its floor unsets it, and the minimum's cap returns to 17.
    maxPoll()->setValue(maxPoll()->minimum());
    QCOMPARE(minPoll()->maximum(), 17);

    // A minimum that reaches a set maximum unsets it.
    maxPoll()->setValue(9);
    // The minimum reaching 9 raises maxPoll's floor to 9, which is exactly its value. At its floor
    // the maximum reads "Not set" and drops out of the result.
    minPoll()->setValue(9);
    QCOMPARE(maxPoll()->text(), QStringLiteral("Not set"));
    QVERIFY(!dialog->getServerSettings().contains("maxpoll"));
    QCOMPARE(dialog->getServerSettings().value("minpoll").toInt(), 9);
    // ... and no longer caps the minimum.
    QCOMPARE(minPoll()->maximum(), 17);
    // With the maximum unset, the minimum can pass the old maximum of 9 freely.
    minPoll()->setValue(12);
    QCOMPARE(dialog->getServerSettings().value("minpoll").toInt(), 12);
    QCOMPARE(maxPoll()->text(), QStringLiteral("Not set"));
}

void TestNtpServSettDialog::loadedPollBounds_data()
{
    QTest::addColumn<QVariantMap>("record");
    QTest::addColumn<int>("maxLowerBound");
    QTest::addColumn<int>("minUpperBound");
    QTest::newRow("minimum only") << QVariantMap{{"minpoll", "6"}} << 6 << 17;
    QTest::newRow("both set") << QVariantMap{{"minpoll", "5"}, {"maxpoll", "9"}} << 5 << 9;
    // The spin box clamps 99 to 17, and 17 becomes maxPoll's lower bound. The loaded string itself
    // is still returned as read, as the roundTrip rows show for 20.
    QTest::newRow("minimum out of range stays in range")
        << QVariantMap{{"minpoll", "99"}} << 17 << 17;
}

void TestNtpServSettDialog::loadedPollBounds()
{
    QFETCH(QVariantMap, record);
    QFETCH(int, maxLowerBound);
    QFETCH(int, minUpperBound);
    dialog->setServerSettings(record);
    QCOMPARE(maxPoll()->minimum(), maxLowerBound);
    // Whatever is loaded, maxPoll's upper bound stays 17.
    QCOMPARE(maxPoll()->maximum(), 17);
    QCOMPARE(minPoll()->maximum(), minUpperBound);
}

void TestNtpServSettDialog::keyInterlock()
{
    auto* autoKey = field<QCheckBox>("autoKeyChB");
    auto* key = field<QCheckBox>("keyChB");
    auto* keyId = field<QSpinBox>("keySB");
    QVERIFY(!keyId->isEnabled());

    // The key id box is editable only while "Key with ID" is checked. Autokey and key exclude each
    // other, and unchecking key leaves autokey unchecked.
    key->setChecked(true);
    QVERIFY(keyId->isEnabled());
    autoKey->setChecked(true);
    QVERIFY(!key->isChecked());
    QVERIFY(!keyId->isEnabled());
    key->setChecked(true);
    QVERIFY(!autoKey->isChecked());
    QVERIFY(keyId->isEnabled());
    key->setChecked(false);
    QVERIFY(!keyId->isEnabled());
    QVERIFY(!autoKey->isChecked());
}

void TestNtpServSettDialog::nameCheck()
{
    auto* name = field<QLineEdit>("nameLE");
    // The names already in use. A shown name equal to one of them, compared case-sensitively,
    // disables OK.
    dialog->setExistingNames({QStringLiteral("a"), QStringLiteral("b")});
    // A shown name is judged as a typed one.
    dialog->setServerName(QStringLiteral("a"));
    QVERIFY(!okButton()->isEnabled());

    QTest::keyClicks(name, QStringLiteral("x"));
    QVERIFY(okButton()->isEnabled());
    name->clear();
    QTest::keyClicks(name, QStringLiteral("b"));
    QVERIFY(!okButton()->isEnabled());
    // A second "b" makes the name "bb", which is not taken, so OK is enabled again.
    QTest::keyClicks(name, QStringLiteral("b"));
    QVERIFY(okButton()->isEnabled());
    name->clear();
    // "B" differs from the taken "b" only in case and is accepted.
    QTest::keyClicks(name, QStringLiteral("B"));
    QVERIFY(okButton()->isEnabled());
}

void TestNtpServSettDialog::typedNameJudged_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("ok");
    // Besides taken names, the test rejects names that break when written out: empty text, a
    // space, tab or line break, "=", or a leading "#". A "#" inside the name is accepted.
    QTest::newRow("free name") << "c" << true;
    QTest::newRow("taken name") << "a" << false;
    QTest::newRow("case differs") << "A" << true;
    QTest::newRow("inner hash stays in the word") << "a#b" << true;
    QTest::newRow("empty name writes a line without server") << "" << false;
    QTest::newRow("blank splits the name") << "a b" << false;
    QTest::newRow("trailing blank") << "c " << false;
    QTest::newRow("tab splits the name") << "a\tb" << false;
    QTest::newRow("line break starts a new line") << "a\nrestrict x" << false;
    QTest::newRow("equals sign splits the name") << "a=b" << false;
    QTest::newRow("leading hash reads as a comment") << "#a" << false;
}

void TestNtpServSettDialog::typedNameJudged()
{
    QFETCH(QString, typed);
    QFETCH(bool, ok);
    auto* name = field<QLineEdit>("nameLE");
    dialog->setExistingNames({QStringLiteral("a"), QStringLiteral("b")});
    // An edit by the user: the last character typed is taken back.
    name->setText(typed + QLatin1Char('x'));
    // setText can put in characters that typing into a line edit could not, such as a tab or line
    // break. Backspace then removes the extra "x", which makes the change a user edit.
    QTest::keyClick(name, Qt::Key_Backspace);
    QCOMPARE(name->text(), typed);
    QCOMPARE(okButton()->isEnabled(), ok);
}

void TestNtpServSettDialog::shownNameJudgedWhenNamesArrive_data()
{
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("ok");
    QTest::newRow("default name of a new server already taken") << "0.0.0.0" << false;
    QTest::newRow("free name after an edit that was refused") << "c" << true;
}

void TestNtpServSettDialog::shownNameJudgedWhenNamesArrive()
{
    QFETCH(QString, shown);
    QFETCH(bool, ok);
    // An earlier edit ended with a taken name typed and was cancelled.
    auto* name = field<QLineEdit>("nameLE");
    dialog->setExistingNames({QStringLiteral("a")});
    // Leaves OK disabled from a refused name. The steps that follow must re-judge the shown name
    // rather than keep this state.
    QTest::keyClicks(name, QStringLiteral("a"));
    QVERIFY(!okButton()->isEnabled());

    dialog->clearFields();
    dialog->setServerSettings({{"name", shown}});
    // The list of names arrives after the record is loaded. OK must reflect the name shown now,
    // checked against this newer list.
    dialog->setExistingNames({QStringLiteral("a"), QStringLiteral("0.0.0.0")});
    QCOMPARE(okButton()->isEnabled(), ok);
}

void TestNtpServSettDialog::advancedFields()
{
    // isVisible is true only for widgets actually shown, so the dialog is put on screen before
    // these checks.
    dialog->show();
    // Widgets hidden until "Show advanced settings" is checked, and the widgets that are always
    // shown.
    const QStringList advanced{"label", "typeCB", "keyGB", "pollGB", "burstGB", "marksGB"};
    const QStringList always{"nameLE", "label_4", "extCheckBox", "buttonBox"};
    const auto visible = [this](const QStringList& names, bool shown) {
        for (const QString& name : names) {
            if (dialog->findChild<QWidget*>(name)->isVisible() != shown)
                return false;
        }
        return true;
    };
    QVERIFY(visible(advanced, false));
    QVERIFY(visible(always, true));

    field<QCheckBox>("extCheckBox")->setChecked(true);
    QVERIFY(visible(advanced, true));
    QVERIFY(visible(always, true));

    // clearFields also hides the advanced part again, ready for the next record.
    dialog->clearFields();
    QVERIFY(visible(advanced, false));
}

QTEST_MAIN(TestNtpServSettDialog)
#include "tst_ntpservsettdialog.moc"
