/*
 * Drives ChronyMainSettDialog through its widgets: the form's texts, tooltips and limits, how
 * setSettings fills the fields, what getSettings returns with and without edits, the log check
 * boxes, the step boxes that follow Include, and the file choosers. init builds a fresh dialog
 * before each test run and cleanup deletes it, so no state passes between runs. The field helper
 * looks widgets up by object name. Settings maps are keyed by directive name, holding strings for
 * values as read and numbers or empty variants for values the dialog produced.
 */
#include "chronymainsettdialog.h"
#include "modaldriver.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

using Settings = QMap<QString, QVariant>;

class TestChronyMainSettDialog : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void form_data();
    void form();
    void ranges();
    void loads_data();
    void loads();
    void untouchedGivesLoaded_data();
    void untouchedGivesLoaded();
    void result_data();
    void result();
    void logOptionsBeyondTheSevenKept();
    void stepBoxesFollowInclude();
    void fileChooser_data();
    void fileChooser();

private:
    // Looks the child up by object name and type; it yields nullptr when no child matches both.
    template <class T> T* field(const char* name)
    {
        return dialog->findChild<T*>(QString::fromLatin1(name));
    }

    // Created in init, then deleted and reset to nullptr in cleanup.
    ChronyMainSettDialog* dialog = nullptr;
};

void TestChronyMainSettDialog::init()
{
    // Qt's own file dialog, so that the test can drive it.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    dialog = new ChronyMainSettDialog;
}

void TestChronyMainSettDialog::cleanup()
{
    delete dialog;
    dialog = nullptr;
}

void TestChronyMainSettDialog::form_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("toolTip");
    QTest::newRow("driftLE") << "driftLE"
                             << ""
                             << "The driftfile directive allows a file to be specified into "
                                "which chronyd can store the information about rate at which the "
                                "system clock gains or loses time relative to real time.";
    QTest::newRow("keyLE") << "keyLE"
                           << ""
                           << "This directive is used to specify the location of the file "
                              "containing ID-key pairs for authentication of NTP packets.";
    QTest::newRow("logLE")
        << "logLE"
        << ""
        << "This directive allows the directory where log files are written to be specified.";
    QTest::newRow("driftPBtn") << "driftPBtn"
                               << "..."
                               << "Choose file";
    QTest::newRow("keyPBtn") << "keyPBtn"
                             << "..."
                             << "Choose file";
    QTest::newRow("logPBtn") << "logPBtn"
                             << "..."
                             << "Choose directory";
    QTest::newRow("trackingChB") << "trackingChB"
                                 << "tracking"
                                 << "This option logs changes to the estimate \nof the "
                                    "system\u2019s gain or loss rate, and any \nslews made, to a "
                                    "file called tracking.log.";
    QTest::newRow("rtcChB")
        << "rtcChB"
        << "rtc"
        << "This option logs information about the system\u2019s real-time clock.";
    QTest::newRow("rtcsyncChB") << "rtcsyncChB"
                                << "rtcsync"
                                << "The rtcsync directive enables a mode where the system \ntime "
                                   "is periodically copied to the RTC and chronyd \ndoes not try "
                                   "to track its drift. \nThis directive cannot be used with the "
                                   "rtcfile directive.";
    QTest::newRow("makeStepChB") << "makeStepChB"
                                 << "Include"
                                 << "";
    QTest::newRow("label_2") << "label_2"
                             << "Treshold"
                             << "";
    QTest::newRow("label_3") << "label_3"
                             << "limit"
                             << "";
    QTest::newRow("label") << "label"
                           << "Max update skew"
                           << "";
    QTest::newRow("groupBox_5") << "groupBox_5"
                                << "Path settings"
                                << "";
    QTest::newRow("groupBox_3") << "groupBox_3"
                                << "Logging settings"
                                << "";
    QTest::newRow("groupBox") << "groupBox"
                              << "Skew settings"
                              << "";
    QTest::newRow("groupBox_2") << "groupBox_2"
                                << "Step making settings"
                                << "";
}

void TestChronyMainSettDialog::form()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QString, toolTip);
    auto* widget = dialog->findChild<QWidget*>(name);
    QVERIFY(widget);
    QCOMPARE(widget->toolTip(), toolTip);
    // At most one of the three casts applies; a widget of any other kind has only its tooltip
    // checked.
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
        QCOMPARE(button->text(), text);
    else if (auto* box = qobject_cast<QGroupBox*>(widget))
        QCOMPARE(box->title(), text);
    else if (auto* label = qobject_cast<QLabel*>(widget))
        QCOMPARE(label->text(), text);
    // The three "..." chooser buttons are held to a maximum width of 34 pixels.
    if (name.endsWith(QStringLiteral("PBtn")))
        QCOMPARE(widget->maximumWidth(), 34);
    // The title and size are checked again on every row, against the dialog as built and before
    // any load.
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Chrony service settings"));
    QCOMPARE(dialog->size(), QSize(424, 554));
}

void TestChronyMainSettDialog::ranges()
{
    auto* skew = field<QDoubleSpinBox>("maxUpdateSkewDSB");
    QCOMPARE(skew->minimum(), 0.0);
    QCOMPARE(skew->maximum(), 1000.0);
    QCOMPARE(skew->decimals(), 1);
    QCOMPARE(skew->suffix(), QStringLiteral(" ppm"));
    // At its minimum of 0 the skew box shows "Not set" instead of a number; result_data relies on
    // this, since 0 there gives an empty skew.
    QCOMPARE(skew->text(), QStringLiteral("Not set"));
    auto* threshold = field<QDoubleSpinBox>("makeStepDSB");
    QCOMPARE(threshold->minimum(), 0.1);
    QCOMPARE(threshold->maximum(), 1000.0);
    QCOMPARE(threshold->suffix(), QStringLiteral(" s"));
    // The threshold and limit boxes start disabled because Include starts unchecked.
    QVERIFY(!threshold->isEnabled());
    auto* limit = field<QSpinBox>("makeStepSB");
    QCOMPARE(limit->minimum(), 1);
    QCOMPARE(limit->maximum(), 99);
    QVERIFY(!limit->isEnabled());
}

void TestChronyMainSettDialog::loads_data()
{
    QTest::addColumn<Settings>("settings");
    QTest::addColumn<bool>("include");
    QTest::addColumn<double>("threshold");
    QTest::addColumn<int>("limit");
    QTest::addColumn<double>("skew");
    QTest::newRow("step rule as read")
        << Settings{{"makestep", true}, {"makesteptresh", "1"}, {"makesteplim", "3"}} << true << 1.0
        << 3 << 0.0;
    // 0.05 lies under the threshold's 0.1 minimum, -1 under the limit's 1, and 5000 over the
    // skew's 1000, so the boxes show 0.1, 1 and 1000.
    QTest::newRow("values the fields cannot show are clamped")
        << Settings{{"makestep", true},
                    {"makesteptresh", "0.05"},
                    {"makesteplim", "-1"},
                    {"maxupdateskew", "5000"}}
        << true << 0.1 << 1 << 1000.0;
    // With nothing loaded the boxes sit at their minimums and Include stays off.
    QTest::newRow("nothing set") << Settings{} << false << 0.1 << 1 << 0.0;
}

void TestChronyMainSettDialog::loads()
{
    QFETCH(Settings, settings);
    QFETCH(bool, include);
    QFETCH(double, threshold);
    QFETCH(int, limit);
    QFETCH(double, skew);
    dialog->setSettings(settings);
    QCOMPARE(field<QCheckBox>("makeStepChB")->isChecked(), include);
    QCOMPARE(field<QDoubleSpinBox>("makeStepDSB")->isEnabled(), include);
    QCOMPARE(field<QDoubleSpinBox>("makeStepDSB")->value(), threshold);
    QCOMPARE(field<QSpinBox>("makeStepSB")->value(), limit);
    QCOMPARE(field<QDoubleSpinBox>("maxUpdateSkewDSB")->value(), skew);
}

void TestChronyMainSettDialog::untouchedGivesLoaded_data()
{
    QTest::addColumn<Settings>("settings");
    QTest::newRow("values the fields cannot show")
        << Settings{{"makestep", true},        {"makesteptresh", "0.05"}, {"makesteplim", "-1"},
                    {"maxupdateskew", "5000"}, {"driftfile", "/d.drift"}, {"rtcsync", true}};
    QTest::newRow("fine skew") << Settings{{"maxupdateskew", "0.25"}};
}

// With no edit in between, getSettings must return every loaded key unchanged. Values the boxes
// clamped come back as read, "0.05", "-1" and "5000", not as 0.1, 1 and 1000. "0.25" checks the
// same for a skew that the one-decimal box cannot show exactly.
void TestChronyMainSettDialog::untouchedGivesLoaded()
{
    QFETCH(Settings, settings);
    dialog->setSettings(settings);
    const Settings result = dialog->getSettings();
    // Only keys of the loaded map are compared, so extra keys in the result do not fail the row.
    for (auto it = settings.cbegin(); it != settings.cend(); ++it)
        QCOMPARE(result.value(it.key()), it.value());
}

void TestChronyMainSettDialog::result_data()
{
    QTest::addColumn<Settings>("settings");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<Settings>("expected");

    // Unchecking Include makes makestep false and turns both step values into empty variants,
    // while their keys stay in the map.
    QTest::newRow("Include unchecked gives null step values")
        << Settings{{"makestep", true}, {"makesteptresh", "1"}, {"makesteplim", "3"}}
        << "makeStepChB" << QVariant(false)
        << Settings{
               {"makestep", false}, {"makesteptresh", QVariant()}, {"makesteplim", QVariant()}};
    // Only the edited limit comes back as the number 5; the untouched threshold keeps its loaded
    // text "0.05", although its box shows 0.1.
    QTest::newRow("changed limit given as number, threshold as read")
        << Settings{{"makestep", true}, {"makesteptresh", "0.05"}, {"makesteplim", "3"}}
        << "makeStepSB" << QVariant(5)
        << Settings{{"makestep", true}, {"makesteptresh", "0.05"}, {"makesteplim", 5}};
    // Setting the skew box to 0.0 puts it on "Not set", which must give an empty variant rather
    // than 0.
    QTest::newRow("skew at Not set gives null")
        << Settings{{"maxupdateskew", "100"}} << "maxUpdateSkewDSB" << QVariant(0.0)
        << Settings{{"maxupdateskew", QVariant()}};
    // An emptied line edit must give a string-typed empty value, not the untyped QVariant() that
    // the step and skew rows expect.
    QTest::newRow("emptied drift file given as empty text")
        << Settings{{"driftfile", "/d"}} << "driftLE" << QVariant(QString())
        << Settings{{"driftfile", QString()}};
}

void TestChronyMainSettDialog::result()
{
    QFETCH(Settings, settings);
    QFETCH(QString, field);
    QFETCH(QVariant, value);
    QFETCH(Settings, expected);
    dialog->setSettings(settings);
    QWidget* widget = dialog->findChild<QWidget*>(field);
    QVERIFY(widget);
    // Sets only the field the row names, through its own setter, which emits the same change
    // signals as a user edit; every other field keeps what setSettings loaded.
    if (auto* box = qobject_cast<QCheckBox*>(widget))
        box->setChecked(value.toBool());
    else if (auto* spin = qobject_cast<QSpinBox*>(widget))
        spin->setValue(value.toInt());
    else if (auto* real = qobject_cast<QDoubleSpinBox*>(widget))
        real->setValue(value.toDouble());
    else if (auto* edit = qobject_cast<QLineEdit*>(widget))
        edit->setText(value.toString());
    const Settings result = dialog->getSettings();
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        // contains is checked first, so a missing key fails with its name instead of being
        // compared against an invalid default.
        QVERIFY2(result.contains(it.key()), qPrintable(it.key()));
        QCOMPARE(result.value(it.key()), it.value());
    }
}

void TestChronyMainSettDialog::logOptionsBeyondTheSevenKept()
{
    // The loaded map mixes options that have check boxes in this test with selection, which the
    // test touches through no box; getSettings must still return selection as loaded, beside the
    // edited tracking and rtc.
    dialog->setSettings(
        {{"log", QVariantMap{{"selection", true}, {"rawmeasurements", true}, {"tracking", true}}}});
    QVERIFY(field<QCheckBox>("rawmeasurementsChB")->isChecked());
    QVERIFY(!field<QCheckBox>("statisticsChB")->isChecked());
    field<QCheckBox>("trackingChB")->setChecked(false);
    field<QCheckBox>("rtcChB")->setChecked(true);
    const QVariantMap log = dialog->getSettings().value("log").toMap();
    QCOMPARE(log.value("selection"), QVariant(true));
    QCOMPARE(log.value("rawmeasurements"), QVariant(true));
    QCOMPARE(log.value("tracking"), QVariant(false));
    QCOMPARE(log.value("rtc"), QVariant(true));
    // A box left unchecked appears in the map as false rather than being left out.
    QCOMPARE(log.value("statistics"), QVariant(false));

    // A later loading without a log line shows every box unchecked.
    dialog->setSettings({});
    // groupBox_3 holds the log check boxes; each one must be unchecked after the empty load, so no
    // choice from the previous load survives.
    for (QCheckBox* box : field<QGroupBox>("groupBox_3")->findChildren<QCheckBox*>())
        QVERIFY2(!box->isChecked(), qPrintable(box->objectName()));
}

void TestChronyMainSettDialog::stepBoxesFollowInclude()
{
    auto* include = field<QCheckBox>("makeStepChB");
    // Checking Include enables both step boxes at once, with no load involved.
    include->setChecked(true);
    QVERIFY(field<QDoubleSpinBox>("makeStepDSB")->isEnabled());
    QVERIFY(field<QSpinBox>("makeStepSB")->isEnabled());
    // A loading without the rule unchecks what an earlier opening left.
    dialog->setSettings({});
    // The same dialog is loaded again, so setSettings must reset Include and disable the boxes
    // rather than keep the earlier state.
    QVERIFY(!include->isChecked());
    QVERIFY(!field<QDoubleSpinBox>("makeStepDSB")->isEnabled());
    QVERIFY(!field<QSpinBox>("makeStepSB")->isEnabled());
}

void TestChronyMainSettDialog::fileChooser_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("filter");
    QTest::newRow("drift file") << "driftPBtn"
                                << "driftLE"
                                << "chrony.drift"
                                << "Choose file"
                                << "Chrony drift file (*.drift)";
    QTest::newRow("key file") << "keyPBtn"
                              << "keyLE"
                              << "chrony.keys"
                              << "Choose file"
                              << "Chrony key file (*.keys)";
}

void TestChronyMainSettDialog::fileChooser()
{
    QFETCH(QString, button);
    QFETCH(QString, edit);
    QFETCH(QString, file);
    QFETCH(QString, caption);
    QFETCH(QString, filter);
    QTemporaryDir dir;
    const QString path = dir.filePath(file);
    // Creating the file gives the chooser an existing path to select.
    QFile(path).open(QIODevice::WriteOnly);
    auto* line = dialog->findChild<QLineEdit*>(edit);
    // The edit holds other text before the click; after the chooser is accepted it must hold the
    // chosen path instead.
    line->setText(QStringLiteral("/kept"));

    QString seenCaption;
    QStringList filters;
    // The callback gets the next modal widget, which is the chooser that the click opens. It
    // records the title and filters, selects the file and accepts. The comparisons after click()
    // then check what it recorded and what the dialog wrote back into the edit.
    ModalDriver::onNextModal([&](QWidget* modal) {
        auto* chooser = qobject_cast<QFileDialog*>(modal);
        QVERIFY(chooser);
        seenCaption = chooser->windowTitle();
        filters = chooser->nameFilters();
        chooser->selectFile(path);
        static_cast<QDialog*>(chooser)->accept();
    });
    dialog->findChild<QPushButton*>(button)->click();
    QCOMPARE(seenCaption, caption);
    // Each chooser must offer exactly one name filter.
    QCOMPARE(filters, QStringList{filter});
    QCOMPARE(line->text(), path);
}

QTEST_MAIN(TestChronyMainSettDialog)
#include "tst_chronymainsettdialog.moc"
