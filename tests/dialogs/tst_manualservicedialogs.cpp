/*
 * Checks four dialog classes that makeDialog builds from their class names, so one data table can
 * cover all of them. form reads one property per row through QObject::property, buttonBoxAnswers
 * clicks Ok or Cancel and checks the result, and comboItems checks the service list. The
 * round-trip slots load a map into each server dialog with setServerSettings and compare what
 * getServerSettings returns: values are clamped into the spin box range, and only the dialog's own
 * keys come back. Both server dialogs are also used through AbstractServSettDialog to check
 * setServerName.
 */
#include "linuxptpmainsettdialog.h"
#include "linuxptpservsettdialog.h"
#include "openntpdmainsettdialog.h"
#include "openntpdservsettdialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLayout>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <memory>

// The dialogs of the two services whose files are edited by hand: LinuxPTP
// and OpenNTPD, each with a server dialog and a main settings form.
class TestManualServiceDialogs : public QObject
{
    Q_OBJECT

private slots:
    void form_data();
    void form();
    void buttonBoxAnswers_data();
    void buttonBoxAnswers();
    void comboItems();
    void linuxptpRoundTrip_data();
    void linuxptpRoundTrip();
    void openntpdRoundTrip_data();
    void openntpdRoundTrip();
    void serverNameInTitle_data();
    void serverNameInTitle();
    void clearFieldsAfterEdit();
};

namespace {

// Any name other than the first three yields OpenntpdMainSettDialog, so a misspelt name in a data
// row would build that dialog. form's objectName comparison makes such a row fail.
std::unique_ptr<QDialog> makeDialog(const QString& className)
{
    if (className == QLatin1String("LinuxptpServSettDialog"))
        return std::make_unique<LinuxptpServSettDialog>();
    if (className == QLatin1String("LinuxptpMainSettDialog"))
        return std::make_unique<LinuxptpMainSettDialog>();
    if (className == QLatin1String("OpenntpdServSettDialog"))
        return std::make_unique<OpenntpdServSettDialog>();
    return std::make_unique<OpenntpdMainSettDialog>();
}

// An empty object name returns the dialog itself, which lets rows check window properties.
// Otherwise it returns the first child of any type with that name, or null if there is none.
QObject* find(QDialog* dialog, const QString& objectName)
{
    if (objectName.isEmpty())
        return dialog;
    return dialog->findChild<QObject*>(objectName);
}

// Typed child lookup by object name. It returns null when no child has both the name and the type.
template <class T> T* field(QDialog* dialog, const char* name)
{
    return dialog->findChild<T*>(QString::fromLatin1(name));
}

} // namespace

// Each row gives a dialog class, an object name, a property name and the value expected from
// QObject::property. Row tags combine all three so they stay unique across dialogs.
void TestManualServiceDialogs::form_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("object"); // empty: the dialog itself
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<QVariant>("expected");

    const QVariant sec = QStringLiteral(" sec");
    const QVariant setToDefault = QStringLiteral("Set to default");
    const QString ptpServ = QStringLiteral("LinuxptpServSettDialog");
    const QString ptpMain = QStringLiteral("LinuxptpMainSettDialog");
    const QString ntpdServ = QStringLiteral("OpenntpdServSettDialog");
    const QString ntpdMain = QStringLiteral("OpenntpdMainSettDialog");

    // Fields the two LinuxPTP forms share.
    for (const QString& dialog : {ptpServ, ptpMain}) {
        // Captures the loop variable by reference, so it is created again in each pass and tags
        // each row with that pass's dialog.
        const auto row = [&](const char* object, const char* property, const QVariant& value) {
            QTest::addRow("%s %s.%s", qPrintable(dialog), object, property)
                << dialog << QString::fromLatin1(object) << QByteArray(property) << value;
        };
        row("groupBox_2", "title", QStringLiteral("NTP server settings"));
        row("label_3", "text", QStringLiteral("Address"));
        row("lineEdit", "text", QString());
        row("checkBox", "text", QStringLiteral("iburst"));
        row("label", "text", QStringLiteral("Poll min"));
        row("minPollSB", "minimum", 16);
        row("minPollSB", "maximum", 9999);
        // 32 and 2048 are the values before clearFields, which form never calls. linuxptpRoundTrip
        // shows that clearFields sets both boxes to 16.
        row("minPollSB", "value", 32);
        row("minPollSB", "suffix", sec);
        row("minPollDefaultBtn", "text", setToDefault);
        row("label_2", "text", QStringLiteral("Poll max"));
        row("maxPollSB", "minimum", 16);
        row("maxPollSB", "maximum", 9999);
        row("maxPollSB", "value", 2048);
        row("maxPollSB", "suffix", sec);
        row("maxPollDefaultBtn", "text", setToDefault);
        row("groupBox", "title", QStringLiteral("Base service settings"));
        row("label_4", "text", QStringLiteral("Current base service"));
        row("label_5", "text", QStringLiteral("Path"));
        row("binaryPathEdit", "text", QString());
        row("binaryPathBtn", "text", QStringLiteral("..."));
        row("label_6", "text", QStringLiteral("Settings"));
        row("confPathEdit", "text", QString());
        row("confPathBtn", "text", QStringLiteral("..."));
    }
    // Takes the dialog explicitly, for rows that belong to just one of the four dialogs.
    const auto row = [](const QString& dialog, const char* object, const char* property,
                        const QVariant& value) {
        QTest::addRow("%s %s.%s", qPrintable(dialog), object, property)
            << dialog << QString::fromLatin1(object) << QByteArray(property) << value;
    };
    row(ptpServ, "", "windowTitle", QStringLiteral("Dialog"));
    row(ptpServ, "", "size", QSize(512, 254));
    row(ptpServ, "mainGB", "title", QStringLiteral("Settings of server"));
    // A height of QWIDGETSIZE_MAX leaves the height unbounded, so only the width is capped at 100.
    row(ptpServ, "minPollDefaultBtn", "maximumSize", QSize(100, QWIDGETSIZE_MAX));
    row(ptpServ, "maxPollDefaultBtn", "maximumSize", QSize(100, QWIDGETSIZE_MAX));
    row(ptpServ, "confPathBtn", "minimumSize", QSize(35, 35));
    row(ptpServ, "confPathBtn", "maximumSize", QSize(35, 35));
    row(ptpMain, "", "windowTitle", QStringLiteral("LinuxPTP service settings"));
    row(ptpMain, "", "size", QSize(512, 300));

    row(ntpdServ, "", "windowTitle", QStringLiteral("Dialog"));
    row(ntpdServ, "", "size", QSize(263, 128));
    row(ntpdServ, "mainGB", "title", QStringLiteral("Settings of server"));
    row(ntpdServ, "label", "text", QStringLiteral("Server weight"));
    row(ntpdServ, "weightSB", "minimum", 0);
    row(ntpdServ, "weightSB", "maximum", 10);
    // This special text at the minimum of 0 is why a weight of 0, or one clamped to 0, shows "Not
    // set" in openntpdRoundTrip.
    row(ntpdServ, "weightSB", "specialValueText", QStringLiteral("Not set"));

    row(ntpdMain, "", "windowTitle", QStringLiteral("OpenNTPD service settings"));
    row(ntpdMain, "", "size", QSize(657, 522));
    // These rows pin exact geometry rectangles, so moving either widget in the form makes them
    // fail.
    row(ntpdMain, "buttonBox", "geometry", QRect(250, 390, 341, 32));
    row(ntpdMain, "layoutWidget", "geometry", QRect(170, 140, 102, 34));
    row(ntpdMain, "label", "text", QStringLiteral("Weight"));
    // A spin box as Qt makes it.
    row(ntpdMain, "spinBox", "minimum", 0);
    row(ntpdMain, "spinBox", "maximum", 99);
    row(ntpdMain, "spinBox", "value", 0);
}

void TestManualServiceDialogs::form()
{
    QFETCH(QString, dialog);
    QFETCH(QString, object);
    QFETCH(QByteArray, property);
    QFETCH(QVariant, expected);
    const std::unique_ptr<QDialog> made = makeDialog(dialog);
    // Comparing objectName with the requested class name also confirms that makeDialog built the
    // requested dialog.
    QCOMPARE(made->objectName(), dialog);
    QObject* target = find(made.get(), object);
    QVERIFY2(target, qPrintable(object));
    // property returns an invalid QVariant for a name the object does not have, which does not
    // compare equal to any valid expected value.
    QCOMPARE(target->property(property.constData()), expected);
}

// Two rows per dialog, one clicking Ok and one clicking Cancel.
void TestManualServiceDialogs::buttonBoxAnswers_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<bool>("ok");
    for (const char* dialog : {"LinuxptpServSettDialog", "LinuxptpMainSettDialog",
                               "OpenntpdServSettDialog", "OpenntpdMainSettDialog"}) {
        QTest::addRow("%s Ok", dialog) << QString::fromLatin1(dialog) << true;
        QTest::addRow("%s Cancel", dialog) << QString::fromLatin1(dialog) << false;
    }
}

// open() shows the dialog without blocking, so the test can click a button right away. Each
// dialog's button box is expected to offer exactly Ok and Cancel, and the click is expected to
// reach accept or reject, which sets the result and hides the dialog.
void TestManualServiceDialogs::buttonBoxAnswers()
{
    QFETCH(QString, dialog);
    QFETCH(bool, ok);
    const std::unique_ptr<QDialog> made = makeDialog(dialog);
    auto* box = field<QDialogButtonBox>(made.get(), "buttonBox");
    QVERIFY(box);
    QCOMPARE(box->standardButtons(), QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QCOMPARE(box->orientation(), Qt::Horizontal);
    made->open();
    box->button(ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
    QCOMPARE(made->result(), ok ? int(QDialog::Accepted) : int(QDialog::Rejected));
    QVERIFY(!made->isVisible());
}

// Both dialogs share the same two-entry service list, in this order.
void TestManualServiceDialogs::comboItems()
{
    for (const char* dialog : {"LinuxptpServSettDialog", "LinuxptpMainSettDialog"}) {
        const std::unique_ptr<QDialog> made = makeDialog(QString::fromLatin1(dialog));
        auto* combo = field<QComboBox>(made.get(), "currentServiceCombo");
        QVERIFY(combo);
        QCOMPARE(combo->count(), 2);
        QCOMPARE(combo->itemText(0), QStringLiteral("ntpd"));
        QCOMPARE(combo->itemText(1), QStringLiteral("chronyd"));
    }
}

// Traced values after clearFields: 4 and 10 are both below 16 and clamp to 16, while 10000 and
// 123456 clamp to 9999. String values from a file read like numbers. In the last row maxpoll is
// absent and stays at the cleared 16.
void TestManualServiceDialogs::linuxptpRoundTrip_data()
{
    QTest::addColumn<QVariantMap>("record");
    QTest::addColumn<int>("shownMin");
    QTest::addColumn<int>("shownMax");

    QTest::newRow("empty record shows the lowest bounds") << QVariantMap() << 16 << 16;
    QTest::newRow("values in range")
        << QVariantMap{{"minpoll", 64}, {"maxpoll", 1024}} << 64 << 1024;
    QTest::newRow("values as read from a file")
        << QVariantMap{{"minpoll", "64"}, {"maxpoll", "1024"}} << 64 << 1024;
    QTest::newRow("below range clamps up")
        << QVariantMap{{"minpoll", 4}, {"maxpoll", 10}} << 16 << 16;
    QTest::newRow("above range clamps down")
        << QVariantMap{{"minpoll", 10000}, {"maxpoll", 123456}} << 9999 << 9999;
    QTest::newRow("name and other options are not taken over")
        << QVariantMap{{"name", "ptp.example"}, {"iburst", true}, {"minpoll", 20}} << 20 << 16;
}

// clearFields runs first, so a key missing from the record shows 16 rather than the constructor's
// 32 or 2048. The expected map holds exactly minpoll and maxpoll as ints, so loaded keys such as
// name or iburst must not come back.
void TestManualServiceDialogs::linuxptpRoundTrip()
{
    QFETCH(QVariantMap, record);
    QFETCH(int, shownMin);
    QFETCH(int, shownMax);
    LinuxptpServSettDialog dialog;
    dialog.clearFields();
    dialog.setServerSettings(record);
    QCOMPARE(field<QSpinBox>(&dialog, "minPollSB")->value(), shownMin);
    QCOMPARE(field<QSpinBox>(&dialog, "maxPollSB")->value(), shownMax);
    const QVariantMap expected{{"minpoll", shownMin}, {"maxpoll", shownMax}};
    QCOMPARE(dialog.getServerSettings(), expected);
}

// shown is the box's displayed text and weight is the returned value. A weight of -3 clamps to the
// minimum of 0, which displays "Not set", and an empty record also returns 0.
void TestManualServiceDialogs::openntpdRoundTrip_data()
{
    QTest::addColumn<QVariantMap>("record");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("weight");

    QTest::newRow("no weight is Not set and returns 0") << QVariantMap() << "Not set" << 0;
    QTest::newRow("weight") << QVariantMap{{"weight", 5}} << "5" << 5;
    QTest::newRow("weight as read from a file") << QVariantMap{{"weight", "7"}} << "7" << 7;
    QTest::newRow("weight above range clamps") << QVariantMap{{"weight", 11}} << "10" << 10;
    QTest::newRow("negative weight is Not set") << QVariantMap{{"weight", -3}} << "Not set" << 0;
    QTest::newRow("only the weight comes back")
        << QVariantMap{{"name", "192.0.2.1"}, {"weight", 2}, {"trusted", true}} << "2" << 2;
}

// Whatever keys the record holds, the result must be a map with the single key weight.
void TestManualServiceDialogs::openntpdRoundTrip()
{
    QFETCH(QVariantMap, record);
    QFETCH(QString, shown);
    QFETCH(int, weight);
    OpenntpdServSettDialog dialog;
    dialog.clearFields();
    dialog.setServerSettings(record);
    QCOMPARE(field<QSpinBox>(&dialog, "weightSB")->text(), shown);
    const QVariantMap expected{{"weight", weight}};
    QCOMPARE(dialog.getServerSettings(), expected);
}

void TestManualServiceDialogs::serverNameInTitle_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::newRow("LinuxPTP") << "LinuxptpServSettDialog";
    QTest::newRow("OpenNTPD") << "OpenntpdServSettDialog";
}

// dynamic_cast returns null unless the dialog derives from AbstractServSettDialog, which makes
// QVERIFY fail. The group box title is "Settings of server " followed by the name.
void TestManualServiceDialogs::serverNameInTitle()
{
    QFETCH(QString, dialog);
    const std::unique_ptr<QDialog> made = makeDialog(dialog);
    auto* servDialog = dynamic_cast<AbstractServSettDialog*>(made.get());
    QVERIFY(servDialog);
    auto* box = field<QGroupBox>(made.get(), "mainGB");
    // Each name replaces the one before; the record is not touched.
    servDialog->setServerName(QStringLiteral("192.0.2.1"));
    QCOMPARE(box->title(), QStringLiteral("Settings of server 192.0.2.1"));
    servDialog->setServerName(QStringLiteral("pool.example"));
    QCOMPARE(box->title(), QStringLiteral("Settings of server pool.example"));
    QVERIFY(!servDialog->getServerSettings().contains(QStringLiteral("name")));
}

// After clearFields each dialog returns its cleared values, 16 and 16 for the poll bounds and 0
// for the weight, whatever was loaded before.
void TestManualServiceDialogs::clearFieldsAfterEdit()
{
    LinuxptpServSettDialog ptp;
    ptp.setServerSettings({{"minpoll", 64}, {"maxpoll", 128}});
    ptp.clearFields();
    QCOMPARE(ptp.getServerSettings(), (QVariantMap{{"minpoll", 16}, {"maxpoll", 16}}));

    OpenntpdServSettDialog ntpd;
    ntpd.setServerSettings({{"weight", 9}});
    ntpd.clearFields();
    QCOMPARE(ntpd.getServerSettings(), (QVariantMap{{"weight", 0}}));
}

// QTEST_MAIN supplies main. The .moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(TestManualServiceDialogs)
#include "tst_manualservicedialogs.moc"
