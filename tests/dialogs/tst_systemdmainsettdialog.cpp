/*
 * Checks SystemdMainSettDialog with Qt Test, on a fresh dialog per test. The dialog edits three
 * keys, the minimum and maximum poll interval and the maximum root distance, through spin boxes in
 * seconds. The tests expect setSettings to load values as read, including time spans and values a
 * box cannot show. getSettings must return all three keys, null where unset, the loaded value for
 * any field left untouched, and an int for any field edited. Other cases cover the Default
 * buttons, the interlock between the poll boxes, and that each setSettings call replaces all
 * earlier state.
 */
#include "systemdmainsettdialog.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

namespace {
// Key names shared by the data rows and the checks, spelled as the settings map uses them.
const QString minKey = QStringLiteral("PollIntervalMinSec");
const QString maxKey = QStringLiteral("PollIntervalMaxSec");
const QString rootKey = QStringLiteral("RootDistanceMaxSec");

using Settings = QMap<QString, QVariant>;
} // namespace

class TestSystemdMainSettDialog : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void form();
    void untouchedFieldsKeepTheFile_data();
    void untouchedFieldsKeepTheFile();
    void changedFields_data();
    void changedFields();
    void defaultButtons();
    void pollInterlock();
    void everyOpeningShowsTheFile();

private:
    template <class T> T* field(const char* name)
    {
        return dialog->findChild<T*>(QString::fromLatin1(name));
    }
    QSpinBox* minPoll() { return field<QSpinBox>("minPollSB"); }
    QSpinBox* maxPoll() { return field<QSpinBox>("maxPollSB"); }
    QSpinBox* rootDist() { return field<QSpinBox>("rootDistSB"); }
    QSpinBox* box(const QString& key)
    {
        // Maps a key to its spin box. Any key other than the two poll keys gives the root distance
        // box.
        return key == minKey ? minPoll() : key == maxKey ? maxPoll() : rootDist();
    }

    SystemdMainSettDialog* dialog = nullptr;
};

void TestSystemdMainSettDialog::init()
{
    dialog = new SystemdMainSettDialog;
}

void TestSystemdMainSettDialog::cleanup()
{
    delete dialog;
    dialog = nullptr;
}

void TestSystemdMainSettDialog::form()
{
    QCOMPARE(dialog->objectName(), QStringLiteral("SystemdMainSettDialog"));
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Systemd service settings"));
    QCOMPARE(dialog->size(), QSize(468, 270));
    auto* root = field<QGroupBox>("groupBox");
    QCOMPARE(root->title(), QStringLiteral("Root distance"));
    QCOMPARE(root->toolTip(), QStringLiteral("Maximum acceptable root distance"));
    auto* poll = field<QGroupBox>("groupBox_2");
    QCOMPARE(poll->title(), QStringLiteral("Poll intervals"));
    QCOMPARE(poll->toolTip(),
             QStringLiteral("Minimum and maximum poll interval for NTP messages."));

    // One row per spin box: its label, floor, starting value, tool tip, Default button, and the
    // layout that must hold the box at index 1 and the button at index 2. Each floor shows "Not
    // set": 0 for root distance, 15 and 16 for the poll boxes. The starting values 5, 32 and 2048
    // are what defaultButtons expects the Default buttons to set.
    struct Row
    {
        const char* label;
        const char* labelText;
        QSpinBox* box;
        int minimum;
        int value;
        const char* toolTip;
        const char* button;
        const char* layout;
    } rows[] = {
        {"label_3", "Maximum", rootDist(), 0, 5, "", "rootDistDefaultBtn", "horizontalLayout_4"},
        {"label", "Minimum", minPoll(), 15, 32, "Minimum poll interval for NTP messages.",
         "minPollDefaultBtn", "horizontalLayout_5"},
        {"label_2", "Maximum", maxPoll(), 16, 2048, "Maximum poll interval for NTP messages.",
         "maxPollDefaultBtn", "horizontalLayout_6"},
    };
    for (const Row& row : rows) {
        QCOMPARE(field<QLabel>(row.label)->text(), QString::fromLatin1(row.labelText));
        QCOMPARE(row.box->minimum(), row.minimum);
        QCOMPARE(row.box->maximum(), 9999);
        QCOMPARE(row.box->value(), row.value);
        QCOMPARE(row.box->suffix(), QStringLiteral(" sec"));
        QCOMPARE(row.box->specialValueText(), QStringLiteral("Not set"));
        QCOMPARE(row.box->toolTip(), QString::fromLatin1(row.toolTip));
        auto* button = field<QPushButton>(row.button);
        QCOMPARE(button->text(), QStringLiteral("Default"));
        QCOMPARE(button->toolTip(), QStringLiteral("Set to default value"));
        auto* layout = field<QHBoxLayout>(row.layout);
        QVERIFY(layout);
        QCOMPARE(layout->indexOf(row.box), 1);
        QCOMPARE(layout->indexOf(button), 2);
    }
    QCOMPARE(field<QDialogButtonBox>("buttonBox")->standardButtons(),
             QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
}

void TestSystemdMainSettDialog::untouchedFieldsKeepTheFile_data()
{
    QTest::addColumn<Settings>("settings");
    QTest::addColumn<QStringList>("shown"); // minimum, maximum, root distance

    // Even with all boxes unset, all three keys come back, each as a null QVariant.
    QTest::newRow("nothing set gives three nulls")
        << Settings{} << QStringList{"Not set", "Not set", "Not set"};
    QTest::newRow("plain seconds") << Settings{{minKey, "64"}, {maxKey, "1024"}, {rootKey, "3"}}
                                   << QStringList{"64 sec", "1024 sec", "3 sec"};
    // Spans are displayed in seconds ("1min" as 60, "1h 30s" as 3630), but getSettings returns the
    // strings as written.
    QTest::newRow("time spans shown in seconds, kept as written")
        << Settings{{minKey, "1min"}, {maxKey, "1h 30s"}, {rootKey, "2048s"}}
        << QStringList{"60 sec", "3630 sec", "2048 sec"};
    // Values that are not whole seconds cannot go into a spin box. The box displays the raw text
    // instead.
    QTest::newRow("spans that are not whole seconds shown as read")
        << Settings{{minKey, "infinity"}, {maxKey, "1.5s"}, {rootKey, "500ms"}}
        << QStringList{"infinity", "1.5s", "500ms"};
    // 10 is below the minimum poll floor of 15, 99999 is above 9999, and 0 is root distance's "Not
    // set" value. Each is therefore displayed raw rather than as a setting.
    QTest::newRow("values out of the fields' ranges shown as read")
        << Settings{{minKey, "10"}, {maxKey, "99999"}, {rootKey, "0"}}
        << QStringList{"10", "99999", "0"};
    // A maximum of 32 under a minimum of 64 cannot be shown as a value and appears raw. The unset
    // root box still reads "Not set".
    QTest::newRow("maximum below minimum shown as read")
        << Settings{{minKey, "64"}, {maxKey, "32"}} << QStringList{"64 sec", "32", "Not set"};
    // Ints, the form getSettings gives after an edit, load just like strings and are returned as
    // given.
    QTest::newRow("values of an earlier acceptance")
        << Settings{{minKey, 64}, {rootKey, 7}} << QStringList{"64 sec", "Not set", "7 sec"};
}

void TestSystemdMainSettDialog::untouchedFieldsKeepTheFile()
{
    QFETCH(Settings, settings);
    QFETCH(QStringList, shown);
    dialog->setSettings(settings);
    QCOMPARE((QStringList{minPoll()->text(), maxPoll()->text(), rootDist()->text()}), shown);

    const Settings result = dialog->getSettings();
    // QMap keeps its keys sorted, so PollIntervalMaxSec comes before PollIntervalMinSec here.
    QCOMPARE(result.keys(), (QStringList{maxKey, minKey, rootKey}));
    for (const QString& key : {minKey, maxKey, rootKey}) {
        const QVariant expected = settings.value(key);
        // Nullness is checked apart from equality, so an unset key must come back as a null
        // QVariant, not just one that compares equal to it.
        QVERIFY2(result.value(key) == expected && result.value(key).isNull() == expected.isNull(),
                 qPrintable(key));
    }
}

void TestSystemdMainSettDialog::changedFields_data()
{
    QTest::addColumn<Settings>("settings");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QList<int>>("values"); // set one after another
    QTest::addColumn<QVariant>("result");
    QTest::addColumn<QString>("shown");

    // 15 is the minimum box's floor, so setting it clears the field, and the key comes back null.
    QTest::newRow("minimum cleared")
        << Settings{{minKey, "64"}} << minKey << QList<int>{15} << QVariant() << "Not set";
    QTest::newRow("span changed gives seconds")
        << Settings{{maxKey, "1h"}} << maxKey << QList<int>{4000} << QVariant(4000) << "4000 sec";
    // Returning to 3600, the seconds that "1h" stood for, gives back the original string "1h"
    // rather than the int 3600.
    QTest::newRow("span changed and changed back keeps the span")
        << Settings{{maxKey, "1h"}} << maxKey << QList<int>{4000, 3600} << QVariant("1h")
        << "3600 sec";
    QTest::newRow("hidden value replaced")
        << Settings{{rootKey, "infinity"}} << rootKey << QList<int>{7} << QVariant(7) << "7 sec";
    // Setting 0, the root box's floor, after an edit clears the field. The hidden "infinity" does
    // not come back.
    QTest::newRow("hidden value changed, then cleared")
        << Settings{{rootKey, "infinity"}} << rootKey << QList<int>{7, 0} << QVariant()
        << "Not set";
    QTest::newRow("new value") << Settings{} << rootKey << QList<int>{9} << QVariant(9) << "9 sec";
}

void TestSystemdMainSettDialog::changedFields()
{
    QFETCH(Settings, settings);
    QFETCH(QString, key);
    QFETCH(QList<int>, values);
    QFETCH(QVariant, result);
    QFETCH(QString, shown);
    dialog->setSettings(settings);
    for (int value : qAsConst(values))
        box(key)->setValue(value);
    QCOMPARE(box(key)->text(), shown);
    const QVariant got = dialog->getSettings().value(key);
    QCOMPARE(got, result);
    QCOMPARE(got.isNull(), result.isNull());
}

void TestSystemdMainSettDialog::defaultButtons()
{
    // Each Default button replaces whatever the box held, raw text included. The defaults 32, 2048
    // and 5 come back as ints.
    dialog->setSettings({{minKey, "1.5s"}, {maxKey, "100"}, {rootKey, "infinity"}});
    field<QPushButton>("minPollDefaultBtn")->click();
    field<QPushButton>("maxPollDefaultBtn")->click();
    field<QPushButton>("rootDistDefaultBtn")->click();
    QCOMPARE(dialog->getSettings(), (Settings{{minKey, 32}, {maxKey, 2048}, {rootKey, 5}}));
    QCOMPARE(rootDist()->text(), QStringLiteral("5 sec"));
}

void TestSystemdMainSettDialog::pollInterlock()
{
    // Loading an empty map starts every box unset.
    dialog->setSettings({});
    // A minimum set while the maximum is not set raises the maximum's lower
    // bound and leaves it unset.
    minPoll()->setValue(64);
    // The unset maximum sits at its floor, which is now 64. It still reads "Not set" and returns
    // null.
    QCOMPARE(maxPoll()->minimum(), 64);
    QCOMPARE(maxPoll()->text(), QStringLiteral("Not set"));
    QVERIFY(dialog->getSettings().value(maxKey).isNull());

    // A set maximum caps the minimum below it.
    maxPoll()->setValue(100);
    // The cap is one second below the maximum: 100 gives 99, and asking for 500 is clamped to 99.
    QCOMPARE(minPoll()->maximum(), 99);
    minPoll()->setValue(500);
    QCOMPARE(minPoll()->value(), 99);
    // Unsetting the maximum restores the minimum's ceiling of 9999.
    maxPoll()->setValue(maxPoll()->minimum());
    QCOMPARE(minPoll()->maximum(), 9999);

    // A maximum the file has but the field cannot show stays when only the
    // minimum changes.
    dialog->setSettings({{maxKey, "infinity"}});
    // A raw "infinity" maximum survives a change to the minimum and is returned as read.
    minPoll()->setValue(64);
    QCOMPARE(maxPoll()->text(), QStringLiteral("infinity"));
    QCOMPARE(dialog->getSettings().value(maxKey), QVariant("infinity"));
}

void TestSystemdMainSettDialog::everyOpeningShowsTheFile()
{
    dialog->setSettings({{minKey, "64"}, {maxKey, "100"}});
    // Raises maxPoll's floor to 90. The following loads act as later openings after this edit was
    // cancelled.
    minPoll()->setValue(90);
    QCOMPARE(maxPoll()->minimum(), 90);
    // Cancelled; the next opening finds a smaller maximum and a larger
    // minimum in the file, and other values that were shown as read.
    dialog->setSettings({{minKey, "2000"}, {maxKey, "3000"}});
    // 2000 exceeds the earlier maximum of 100. If the old bounds had lingered, it would have been
    // shown raw.
    QCOMPARE(minPoll()->text(), QStringLiteral("2000 sec"));
    QCOMPARE(maxPoll()->text(), QStringLiteral("3000 sec"));
    // Loading only a maximum of 20 unsets the minimum and caps it at 19.
    dialog->setSettings({{maxKey, "20"}});
    QCOMPARE(minPoll()->text(), QStringLiteral("Not set"));
    QCOMPARE(maxPoll()->text(), QStringLiteral("20 sec"));
    QCOMPARE(minPoll()->maximum(), 19);

    // A raw value from one load must not outlive the next. After an empty load the root box reads
    // "Not set" and all three keys return null.
    dialog->setSettings({{rootKey, "infinity"}});
    dialog->setSettings({});
    QCOMPARE(rootDist()->text(), QStringLiteral("Not set"));
    QCOMPARE(dialog->getSettings(), (Settings{{minKey, {}}, {maxKey, {}}, {rootKey, {}}}));
}

QTEST_MAIN(TestSystemdMainSettDialog)
#include "tst_systemdmainsettdialog.moc"
