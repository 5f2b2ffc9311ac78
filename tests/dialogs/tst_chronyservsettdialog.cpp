/*
 * Tests the server settings dialog through Qt Test by finding its widgets by object name and
 * driving them through setServerSettings, clearFields, setServerName, setExistingNames and
 * getServerSettings. Each slot, and each data row, gets a new dialog that init builds and clears
 * and that cleanup deletes. Data-driven slots pair a _data table with a body that reads its
 * columns with QFETCH. The checks cover texts and tooltips, spin box ranges and the "Not set"
 * text, the map round trip including keys no widget shows, the coupling of the two poll bounds,
 * the key identifier's enabled state, name validation against Ok, and the advanced panel.
 */
#include "chronyservsettdialog.h"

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

// Test fixture whose private slots Qt Test runs in declaration order, with init before and cleanup
// after each slot or data row.
class TestChronyServSettDialog : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void form_data();
    void form();
    void spinBoxes_data();
    void spinBoxes();
    void roundTrip_data();
    void roundTrip();
    void touchedFieldsWin();
    void newServerAfterEdit();
    void pollInterlock();
    void keyEnablesIdentifier();
    void nameCheck_data();
    void nameCheck();
    void advancedFields();

private:
    // Looks up a child of the current dialog that has both this object name and this type. It
    // returns null when none matches, so the callers that dereference the result at once depend on
    // the name existing in the form.
    template <class T> T* field(const char* name)
    {
        return dialog->findChild<T*>(QString::fromLatin1(name));
    }
    // Shortcuts for the two poll spin boxes that pollInterlock and touchedFieldsWin change back
    // and forth.
    QSpinBox* minPoll() { return field<QSpinBox>("minPollSB"); }
    QSpinBox* maxPoll() { return field<QSpinBox>("maxPollSB"); }

    // Owned by the fixture: created in init and deleted in cleanup, so no state carries over from
    // one slot or row to the next.
    ChronyServSettDialog* dialog = nullptr;
};

// clearFields puts the dialog in the state of a new, empty server, which later slots rely on: for
// example keySB starts disabled and extWidget starts hidden.
void TestChronyServSettDialog::init()
{
    dialog = new ChronyServSettDialog;
    dialog->clearFields();
}

// Deleting after every row keeps each row independent, and setting the pointer back to null keeps
// later code from reaching a freed dialog.
void TestChronyServSettDialog::cleanup()
{
    delete dialog;
    dialog = nullptr;
}

// One row per widget: its object name, its expected text or title, and its expected tooltip. An
// empty tooltip column means the widget must have no tooltip, and each "\n" inside a tooltip is
// part of the expected string.
void TestChronyServSettDialog::form_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("toolTip");

    QTest::newRow("noselectChB")
        << "noselectChB"
        << "noselect"
        << "Never select this source. This is particularly useful for monitoring.";
    QTest::newRow("preferChB") << "preferChB"
                               << "prefer"
                               << "Prefer this source over sources without the prefer option.";
    QTest::newRow("trustChB") << "trustChB"
                              << "trust"
                              << "Assume time from this source is always true. \nIt can be "
                                 "rejected as a falseticker in the \nsource selection only if "
                                 "another source \nwith this option does not agree with it.";
    QTest::newRow("requireChB")
        << "requireChB"
        << "require"
        << "Require that at least one of the sources specified \nwith this option is selectable "
           "(i.e. recently reachable \nand not a falseticker) before updating the clock.";
    QTest::newRow("burstChB") << "burstChB"
                              << "burst"
                              << "With this option, chronyd will shorten the interval \nbetween "
                                 "up to four requests to 2 seconds or less \nwhen it cannot get a "
                                 "good measurement from the server.";
    QTest::newRow("iburstChB") << "iburstChB"
                               << "iburst"
                               << "With this option, the interval between \nthe first four "
                                  "requests sent to the server \nwill be 2 seconds or less";
    QTest::newRow("keyChB") << "keyChB"
                            << "Key with ID"
                            << "Use key with specified ID";
    QTest::newRow("extCheckBox") << "extCheckBox"
                                 << "Show advanced settings"
                                 << "";
    QTest::newRow("label_7") << "label_7"
                             << "Min stratum"
                             << "Increasing the stratum of an acceptable source to the "
                                "specified minimum";
    QTest::newRow("label_4") << "label_4"
                             << "Minimum"
                             << "This option specifies the minimum interval between \nrequests "
                                "sent to the server as a power of 2 in seconds";
    QTest::newRow("label_2") << "label_2"
                             << "Maximum"
                             << "This option specifies the maximum interval between \nrequests "
                                "sent to the server as a power of 2 in seconds";
    QTest::newRow("label_3") << "label_3"
                             << "Target number"
                             << "Target number of measurements to use for \nthe regression "
                                "algorithm which chronyd will \ntry to maintain by adjusting the "
                                "polling \ninterval between minpoll and maxpoll.";
    QTest::newRow("label_5") << "label_5"
                             << "Name:"
                             << "";
    QTest::newRow("label") << "label"
                           << "Type:"
                           << "";
    QTest::newRow("groupBox") << "groupBox"
                              << "Poll intervals"
                              << "";
    QTest::newRow("groupBox_2") << "groupBox_2"
                                << "Burst modes"
                                << "";
    QTest::newRow("groupBox_3") << "groupBox_3"
                                << "Stratum and key settings"
                                << "";
    QTest::newRow("groupBox_4") << "groupBox_4"
                                << "Marks"
                                << "";
    QTest::newRow("mainGB") << "mainGB"
                            << "Settings of server"
                            << "";
}

// The widget's kind decides which text is compared: a button, including a check box, by text, a
// group box by title, and a label by text. A widget of any other kind has only its tooltip
// checked. The dialog-wide checks after that run again for every row.
void TestChronyServSettDialog::form()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QString, toolTip);
    auto* widget = dialog->findChild<QWidget*>(name);
    QVERIFY(widget);
    QCOMPARE(widget->toolTip(), toolTip);
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
        QCOMPARE(button->text(), text);
    else if (auto* box = qobject_cast<QGroupBox*>(widget))
        QCOMPARE(box->title(), text);
    else if (auto* label = qobject_cast<QLabel*>(widget))
        QCOMPARE(label->text(), text);

    QCOMPARE(dialog->windowTitle(), QStringLiteral("Settings of server"));
    // With SetFixedSize the dialog takes its size from its layout's size hint and cannot be
    // resized by hand, so hiding or showing extWidget changes the dialog's size.
    QCOMPARE(dialog->layout()->sizeConstraint(), QLayout::SetFixedSize);
    QCOMPARE(field<QGroupBox>("mainGB")->minimumWidth(), 320);
    auto* type = field<QComboBox>("typeCB");
    QCOMPARE(type->count(), 2);
    QCOMPARE(type->itemText(0), QStringLiteral("Server"));
    QCOMPARE(type->itemText(1), QStringLiteral("Pool"));
    // The type row is an advanced field too.
    QCOMPARE(type->parentWidget(), field<QWidget>("extWidget"));
}

// notSet true means a new box shows its "Not set" text, which QSpinBox displays while the value
// equals the minimum. keySB is false because its lowest value, 1, is shown as a plain number.
void TestChronyServSettDialog::spinBoxes_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<bool>("notSet");
    QTest::newRow("minPollSB") << "minPollSB" << 5 << 24 << true;
    QTest::newRow("maxPollSB") << "maxPollSB" << 8 << 24 << true;
    QTest::newRow("pollTargetSB") << "pollTargetSB" << 5 << 60 << true;
    QTest::newRow("minStratumSB") << "minStratumSB" << 0 << 10 << true;
    QTest::newRow("keySB") << "keySB" << 1 << 65534 << false;
}

void TestChronyServSettDialog::spinBoxes()
{
    QFETCH(QString, name);
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QFETCH(bool, notSet);
    // Freshly made, before any interlock has moved a bound.
    ChronyServSettDialog fresh;
    auto* box = fresh.findChild<QSpinBox*>(name);
    QVERIFY(box);
    QCOMPARE(box->minimum(), minimum);
    QCOMPARE(box->maximum(), maximum);
    // The displayed text is compared rather than the value, so this checks that the special text
    // is present, not only where the box starts.
    QCOMPARE(box->text() == QStringLiteral("Not set"), notSet);
}

// Each row gives the map that is loaded and the exact map expected back from getServerSettings.
void TestChronyServSettDialog::roundTrip_data()
{
    QTest::addColumn<QVariantMap>("record");
    QTest::addColumn<QVariantMap>("result");

    // The result for an empty record: every mark key is false, keyid is 1, servertype is 0 and
    // name is a null string, with no minpoll, maxpoll, polltarget or minstratum keys.
    const QVariantMap allOff{{"key", false},     {"keyid", 1},      {"noselect", false},
                             {"prefer", false},  {"trust", false},  {"require", false},
                             {"burst", false},   {"iburst", false}, {"servertype", 0},
                             {"name", QString()}};
    // Overlays changes on allOff. insert replaces a key that is already present, so a row only
    // needs to list the keys that differ from allOff.
    const auto with = [&allOff](const QVariantMap& changes) {
        QVariantMap result = allOff;
        for (auto it = changes.cbegin(); it != changes.cend(); ++it)
            result.insert(it.key(), it.value());
        return result;
    };

    QTest::newRow("empty record: no value keys") << QVariantMap() << allOff;
    // Untouched fields are expected back in the form they were loaded, so the strings "6" and "77"
    // come back as strings rather than as the numbers the spin boxes hold.
    QTest::newRow("every field as read from the file")
        << QVariantMap{{"name", "a"},     {"servertype", 1},    {"minpoll", "6"},
                       {"maxpoll", "10"}, {"polltarget", "30"}, {"minstratum", "3"},
                       {"key", true},     {"keyid", "77"},      {"burst", true},
                       {"iburst", true},  {"noselect", true},   {"prefer", true},
                       {"trust", true},   {"require", true}}
        << with({{"name", "a"},
                 {"servertype", 1},
                 {"minpoll", "6"},
                 {"maxpoll", "10"},
                 {"polltarget", "30"},
                 {"minstratum", "3"},
                 {"key", true},
                 {"keyid", "77"},
                 {"burst", true},
                 {"iburst", true},
                 {"noselect", true},
                 {"prefer", true},
                 {"trust", true},
                 {"require", true}});
    // None of these keys has a widget, yet each is expected back unchanged next to the allOff
    // defaults, so the dialog must keep the loaded record and not only its widget values.
    QTest::newRow("options without a field survive")
        << QVariantMap{{"name", "p"},    {"nts", true},     {"maxsources", "4"},
                       {"copy", true},   {"version", "4"},  {"offline", true},
                       {"xleave", true}, {"port", "11123"}, {"filter", "3"}}
        << with({{"name", "p"},
                 {"nts", true},
                 {"maxsources", "4"},
                 {"copy", true},
                 {"version", "4"},
                 {"offline", true},
                 {"xleave", true},
                 {"port", "11123"},
                 {"filter", "3"}});
    // 4 is below minPollSB's minimum of 5, so the box shows "Not set", but the loaded "4" is still
    // returned because the field was never edited.
    QTest::newRow("poll value below the range kept, shown as Not set")
        << QVariantMap{{"minpoll", "4"}} << with({{"minpoll", "4"}});
    QTest::newRow("negative poll values kept") << QVariantMap{{"minpoll", "-2"}, {"maxpoll", "-1"}}
                                               << with({{"minpoll", "-2"}, {"maxpoll", "-1"}});
    // 70000 is above keySB's maximum of 65534, so the box cannot hold it, and the original string
    // is expected back.
    QTest::newRow("key identifier beyond the range kept")
        << QVariantMap{{"key", true}, {"keyid", "70000"}}
        << with({{"key", true}, {"keyid", "70000"}});
}

// Runs on the dialog that init has cleared, so nothing loaded by an earlier row is still present.
void TestChronyServSettDialog::roundTrip()
{
    QFETCH(QVariantMap, record);
    QFETCH(QVariantMap, result);
    dialog->setServerSettings(record);
    QCOMPARE(dialog->getServerSettings(), result);
}

// Shows that an edited widget decides the result while untouched fields keep the record. Setting
// minpoll to 7 replaces the loaded "4" with the int 7. Moving polltarget to its minimum, which
// shows "Not set", removes the key even though the record had "30". Checking trust adds true.
void TestChronyServSettDialog::touchedFieldsWin()
{
    dialog->setServerSettings({{"name", "a"}, {"minpoll", "4"}, {"polltarget", "30"}});
    QCOMPARE(minPoll()->text(), QStringLiteral("Not set"));
    minPoll()->setValue(7);
    field<QSpinBox>("pollTargetSB")->setValue(field<QSpinBox>("pollTargetSB")->minimum());
    field<QCheckBox>("trustChB")->setChecked(true);
    const QVariantMap result = dialog->getServerSettings();
    QCOMPARE(result.value("minpoll"), QVariant(7));
    QVERIFY(!result.contains("polltarget"));
    QCOMPARE(result.value("trust"), QVariant(true));
}

// The expected map has no nts and no minpoll, so clearFields must discard the stored record and
// not only reset the widgets. The key option reverting to false also leaves keySB disabled.
void TestChronyServSettDialog::newServerAfterEdit()
{
    // Nothing of an earlier edit reaches a new server.
    dialog->setServerSettings({{"name", "a"}, {"nts", true}, {"minpoll", "8"}, {"key", true}});
    dialog->clearFields();
    dialog->setServerName(QStringLiteral("0.0.0.0"));
    const QVariantMap expected{{"name", "0.0.0.0"}, {"servertype", 0},   {"key", false},
                               {"keyid", 1},        {"noselect", false}, {"prefer", false},
                               {"trust", false},    {"require", false},  {"burst", false},
                               {"iburst", false}};
    QCOMPARE(dialog->getServerSettings(), expected);
    QVERIFY(!field<QSpinBox>("keySB")->isEnabled());
}

// Traced values: a minimum of 10 lowers maxPoll's minimum to 9, where it shows "Not set", so its
// first step up gives 10. A maximum of 12 caps minPoll at 12. A minimum of 12 then moves maxPoll's
// floor to 11 while the maximum stays 12.
void TestChronyServSettDialog::pollInterlock()
{
    // With the maximum unset, a minimum of 10 leaves it unset one below, so
    // that its first value is 10.
    minPoll()->setValue(10);
    QCOMPARE(maxPoll()->text(), QStringLiteral("Not set"));
    QCOMPARE(maxPoll()->minimum(), 9);
    QVERIFY(!dialog->getServerSettings().contains("maxpoll"));
    maxPoll()->stepUp();
    QCOMPARE(maxPoll()->value(), 10);

    // A set maximum caps the minimum; the minimum may equal it.
    maxPoll()->setValue(12);
    QCOMPARE(minPoll()->maximum(), 12);
    minPoll()->setValue(12);
    QCOMPARE(maxPoll()->minimum(), 11);
    QCOMPARE(dialog->getServerSettings().value("maxpoll"), QVariant(12));

    // Unsetting the maximum lifts the cap; unsetting the minimum gives the
    // maximum its lowest bound, 5.
    maxPoll()->setValue(maxPoll()->minimum());
    // The maximum's floor was 11, so setting it to 11 shows "Not set", and minPoll's cap returns
    // to its full 24. The floor of 5 reached next differs from the 8 a new dialog has in
    // spinBoxes.
    QCOMPARE(minPoll()->maximum(), 24);
    minPoll()->setValue(minPoll()->minimum());
    QCOMPARE(maxPoll()->minimum(), 5);
    QCOMPARE(maxPoll()->text(), QStringLiteral("Not set"));
    QVERIFY(!dialog->getServerSettings().contains("minpoll"));
    QVERIFY(!dialog->getServerSettings().contains("maxpoll"));

    // A loaded pair of equal bounds shows both.
    dialog->clearFields();
    // clearFields first drops the bounds left by the steps above. Loading 8 for both must push
    // maxPoll's floor below 8, so that it shows "8" and not "Not set".
    dialog->setServerSettings({{"minpoll", "8"}, {"maxpoll", "8"}});
    QCOMPARE(minPoll()->value(), 8);
    QCOMPARE(maxPoll()->value(), 8);
    QCOMPARE(maxPoll()->text(), QStringLiteral("8"));
}

// The check box alone switches keySB between enabled and disabled. Loading key true through
// setServerSettings enables it as well, and the loaded string "5" appears as the number 5.
void TestChronyServSettDialog::keyEnablesIdentifier()
{
    auto* key = field<QCheckBox>("keyChB");
    auto* id = field<QSpinBox>("keySB");
    QVERIFY(!id->isEnabled());
    key->setChecked(true);
    QVERIFY(id->isEnabled());
    key->setChecked(false);
    QVERIFY(!id->isEnabled());
    dialog->setServerSettings({{"key", true}, {"keyid", "5"}});
    QVERIFY(id->isEnabled());
    QCOMPARE(id->value(), 5);
}

// The existing names are "a" and "b". The rows show that the match is case-sensitive ("A" is
// accepted), that a blank makes a name invalid, and that an empty name keeps Ok disabled.
void TestChronyServSettDialog::nameCheck_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("okEnabled");
    QTest::newRow("free name") << "c" << true;
    QTest::newRow("name of another server") << "a" << false;
    QTest::newRow("case differs") << "A" << true;
    QTest::newRow("blank splits the name") << "a b" << false;
    QTest::newRow("empty name") << "" << false;
}

// Setting "x" and then clearing it with Ctrl+A and Delete always changes the text, so even the
// empty row runs the check. Real key events are used so the line edit's editing signals fire, as
// they would when a user types.
void TestChronyServSettDialog::nameCheck()
{
    QFETCH(QString, typed);
    QFETCH(bool, okEnabled);
    dialog->setExistingNames({"a", "b"});
    auto* name = field<QLineEdit>("nameLE");
    name->setText(QStringLiteral("x"));
    QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(name, Qt::Key_Delete);
    QTest::keyClicks(name, typed);
    QCOMPARE(field<QDialogButtonBox>("buttonBox")->button(QDialogButtonBox::Ok)->isEnabled(),
             okEnabled);
}

// isVisible is true only for widgets in a shown window, hence show() first. extWidget starts
// hidden while the name edit stays visible outside it, and clearFields hides the advanced panel
// again after the check box opened it.
void TestChronyServSettDialog::advancedFields()
{
    dialog->show();
    auto* ext = field<QWidget>("extWidget");
    QVERIFY(!ext->isVisible());
    QVERIFY(field<QLineEdit>("nameLE")->isVisible());
    field<QCheckBox>("extCheckBox")->setChecked(true);
    QVERIFY(ext->isVisible());
    dialog->clearFields();
    QVERIFY(!ext->isVisible());
}

// QTEST_MAIN supplies main and the application object. The .moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestChronyServSettDialog)
#include "tst_chronyservsettdialog.moc"
