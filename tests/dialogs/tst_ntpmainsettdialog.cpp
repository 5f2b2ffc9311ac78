/*
 * Checks NtpMainSettDialog with Qt Test, on a new dialog that init builds and cleanup deletes for
 * every test function and data row. form pins the fixed texts, tool tips and sizes. loadAndResult
 * feeds setSettings a multi-map with zero, one or two driftfile entries plus an unrelated key; it
 * expects the line edit to show one path and getSettings to return a map holding only driftfile.
 * fileChooser registers a ModalDriver callback and then clicks the browse button, so the callback
 * can read and close the file dialog that the click opens.
 */
#include "modaldriver.h"
#include "ntpmainsettdialog.h"

#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

class TestNtpMainSettDialog : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void form();
    void loadAndResult_data();
    void loadAndResult();
    void fileChooser_data();
    void fileChooser();

private:
    // Looks the drift path line edit up by object name on each call, so it always reads the dialog
    // of the current test; a renamed widget yields null.
    QLineEdit* drift() { return dialog->findChild<QLineEdit*>(QStringLiteral("driftLE")); }

    NtpMainSettDialog* dialog = nullptr;
};

void TestNtpMainSettDialog::init()
{
    // Qt's own file dialog, so that the test can drive it.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    // Because init runs before every row, no row sees text or settings left behind by another row.
    dialog = new NtpMainSettDialog;
}

void TestNtpMainSettDialog::cleanup()
{
    delete dialog;
    dialog = nullptr;
}

void TestNtpMainSettDialog::form()
{
    QCOMPARE(dialog->windowTitle(), QStringLiteral("NTP service settings"));
    QCOMPARE(drift()->toolTip(),
             QStringLiteral("This  command specifies the name of the file use \nto record the "
                            "frequency offset of the local clock oscillator. \nIf the file does "
                            "not exist, it may take some hours \nfor the residual timing errors "
                            "to subside."));
    auto* chooser = dialog->findChild<QPushButton*>(QStringLiteral("driftPBtn"));
    QVERIFY(chooser);
    QCOMPARE(chooser->text(), QStringLiteral("..."));
    QCOMPARE(chooser->toolTip(), QStringLiteral("Choose file"));
    QCOMPARE(chooser->maximumWidth(), 34);
    auto* row = dialog->findChild<QLayout*>(QStringLiteral("horizontalLayout_7"));
    QVERIFY(row);
    QCOMPARE(row->spacing(), 3);
    QCOMPARE(row->contentsMargins(), QMargins(6, 0, 3, 3));
    QCOMPARE(dialog->findChild<QGroupBox*>(QStringLiteral("groupBox_5"))->title(),
             QStringLiteral("Drift settings"));
    QCOMPARE(dialog->findChild<QLabel*>(QStringLiteral("label_6"))->text(),
             QStringLiteral("Drift file path"));
    QCOMPARE(dialog->size(), QSize(386, 116));
}

void TestNtpMainSettDialog::loadAndResult_data()
{
    QTest::addColumn<QStringList>("driftEntries");
    QTest::addColumn<QString>("shown");
    // With no driftfile entry the edit shows empty text, and getSettings still returns the
    // driftfile key, holding an empty string.
    QTest::newRow("no drift file shows empty") << QStringList() << QString();
    QTest::newRow("one drift file")
        << QStringList{"/var/lib/ntp/ntp.drift"} << "/var/lib/ntp/ntp.drift";
    // Two values share one key here. QMultiMap::value returns the most recently inserted of them,
    // and the test expects that one, "/new", to be shown and returned.
    QTest::newRow("newest of several") << QStringList{"/old", "/new"} << "/new";
}

void TestNtpMainSettDialog::loadAndResult()
{
    QFETCH(QStringList, driftEntries);
    QFETCH(QString, shown);
    QMultiMap<QString, QVariant> settings;
    // This key has nothing to do with the drift file, and it must not appear in the result. Only
    // driftfile may come back.
    settings.insert(QStringLiteral("other"), QStringList{"restrict", "x"});
    for (const QString& entry : driftEntries)
        settings.insert(QStringLiteral("driftfile"), entry);
    dialog->setSettings(settings);
    QCOMPARE(drift()->text(), shown);

    const QMap<QString, QVariant> result = dialog->getSettings();
    // Comparing the whole key list proves the dialog returns exactly one key and drops everything
    // else it was given.
    QCOMPARE(result.keys(), QStringList{"driftfile"});
    QCOMPARE(result.value("driftfile").toString(), shown);
}

void TestNtpMainSettDialog::fileChooser_data()
{
    QTest::addColumn<bool>("choose");
    QTest::newRow("chosen file taken") << true;
    QTest::newRow("cancelled chooser keeps text") << false;
}

void TestNtpMainSettDialog::fileChooser()
{
    QFETCH(bool, choose);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("ntp.drift"));
    // Creates an empty drift file so the file dialog has an existing file to select. QTemporaryDir
    // removes it when the test ends.
    QFile(file).open(QIODevice::WriteOnly);
    // A prior value, so the cancel row can show that rejecting the chooser leaves the edit as it
    // was.
    drift()->setText(QStringLiteral("/kept"));

    QString caption;
    QStringList filters;
    QString startDir;
    // The callback has to be in place before the click. The comparisons after the click expect the
    // chooser to have been shown, inspected and closed by then.
    ModalDriver::onNextModal([&](QWidget* modal) {
        auto* chooser = qobject_cast<QFileDialog*>(modal);
        QVERIFY(chooser);
        caption = chooser->windowTitle();
        filters = chooser->nameFilters();
        startDir = chooser->directory().absolutePath();
        if (choose) {
            chooser->selectFile(file);
            static_cast<QDialog*>(chooser)->accept();
        } else {
            chooser->reject();
        }
    });
    dialog->findChild<QPushButton*>(QStringLiteral("driftPBtn"))->click();
    QCOMPARE(caption, QStringLiteral("Choose file"));
    QCOMPARE(filters, QStringList{"Ntp drift file (*.drift)"});
    // The chooser is expected to open at the filesystem root, whatever path the line edit already
    // held.
    QCOMPARE(startDir, QStringLiteral("/"));
    // Accepting replaces the text with the selected file's full path. Rejecting keeps "/kept".
    QCOMPARE(drift()->text(), choose ? file : QStringLiteral("/kept"));
}

QTEST_MAIN(TestNtpMainSettDialog)
#include "tst_ntpmainsettdialog.moc"
