/*
 * Tests the server-selection dialog through the widgets it owns, each found by object name: the
 * editable combo box, the Synchronize button, the note label, the layout row and the button box.
 * Each test builds a fresh dialog and feeds it server lists through setServers. It then checks the
 * combo's entries, selectedServer and whether Synchronize is enabled. The last test shows the
 * dialog and closes it either by the button or by Escape, to check that one accepts and the other
 * rejects.
 */
#include "syncnowdialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

class TestSyncNowDialog : public QObject
{
    Q_OBJECT

private slots:
    void opensWithoutChoice()
    {
        SyncNowDialog dialog;
        const auto* combo = dialog.findChild<QComboBox*>("serverSyncNowCombo");
        QVERIFY(combo->isEditable());
        // An index of -1 means no entry is chosen when the dialog opens, which is why Synchronize
        // starts disabled.
        QCOMPARE(combo->currentIndex(), -1);
        QVERIFY(!dialog.findChild<QPushButton*>("syncButton")->isEnabled());
    }

    void formTexts()
    {
        SyncNowDialog dialog;
        QCOMPARE(dialog.windowTitle(), QString("Server selection"));
        // The exact size pins the form's fixed geometry, so any change to the form's size shows up
        // here.
        QCOMPARE(dialog.size(), QSize(264, 148));
        const auto* note = dialog.findChild<QLabel*>("label_2");
        QCOMPARE(note->text(), QString("Synchronizing the system time\n will NOT affect\n the "
                                       "status of the time sync service."));
        QCOMPARE(note->alignment(), Qt::AlignCenter);
        QCOMPARE(dialog.findChild<QComboBox*>("serverSyncNowCombo")->toolTip(),
                 QString("Choose or enter address"));
        QCOMPARE(dialog.findChild<QPushButton*>("syncButton")->text(), QString("Synchronize"));
        const auto* row = dialog.findChild<QHBoxLayout*>("horizontalLayout");
        // Stretch 1 against 3 gives the second item three times the first's share of spare width;
        // for example, 80 spare pixels split into 20 and 60.
        QCOMPARE(row->stretch(0), 1);
        QCOMPARE(row->stretch(1), 3);
        // Cancel is the box's only standard button, so accepting goes through syncButton alone.
        QCOMPARE(dialog.findChild<QDialogButtonBox*>("buttonBox")->standardButtons(),
                 QDialogButtonBox::Cancel);
    }

    void serversReplaceEntriesAndEnableSync()
    {
        SyncNowDialog dialog;
        auto* combo = dialog.findChild<QComboBox*>("serverSyncNowCombo");
        dialog.setServers({"old.example"});
        // The second call replaces the list rather than appending to it. A count of 3 shows that
        // old.example is gone and that the duplicate is kept. The first entry becomes the
        // selection and enables the button.
        dialog.setServers({"last.example", "a.example", "last.example"});
        QCOMPARE(combo->count(), 3);
        QCOMPARE(dialog.selectedServer(), QString("last.example"));
        QVERIFY(dialog.findChild<QPushButton*>("syncButton")->isEnabled());
    }

    void emptyListKeepsEntriesAndButton_data()
    {
        QTest::addColumn<QStringList>("before");
        // An empty "before" covers a dialog that never had entries.
        QTest::newRow("fresh dialog stays disabled") << QStringList();
        QTest::newRow("earlier entries survive") << QStringList{"a.example", "b.example"};
    }

    void emptyListKeepsEntriesAndButton()
    {
        QFETCH(QStringList, before);
        SyncNowDialog dialog;
        auto* combo = dialog.findChild<QComboBox*>("serverSyncNowCombo");
        dialog.setServers(before);
        // An empty list is ignored. The count stays at before.size(), and the button is enabled
        // exactly when the earlier list had entries.
        dialog.setServers({});
        QCOMPARE(combo->count(), before.size());
        QCOMPARE(dialog.findChild<QPushButton*>("syncButton")->isEnabled(), !before.isEmpty());
    }

    void typedAddressIsSelectedVerbatim()
    {
        SyncNowDialog dialog;
        auto* combo = dialog.findChild<QComboBox*>("serverSyncNowCombo");
        dialog.setServers({"pool.example"});
        // The typed text, spaces included, comes back untrimmed, so selectedServer reads the edit
        // text rather than the chosen list entry.
        combo->setEditText(" typed.example ");
        QCOMPARE(dialog.selectedServer(), QString(" typed.example "));
    }

    void buttonsAcceptAndReject_data()
    {
        QTest::addColumn<bool>("viaSync");
        QTest::newRow("Synchronize accepts") << true;
        QTest::newRow("Escape rejects") << false;
    }

    void buttonsAcceptAndReject()
    {
        QFETCH(bool, viaSync);
        SyncNowDialog dialog;
        dialog.setServers({"pool.example"});
        dialog.show();
        // Key clicks only reach a window that is exposed, so the test waits for that first.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        if (viaSync)
            dialog.findChild<QPushButton*>("syncButton")->click();
        else
            QTest::keyClick(&dialog, Qt::Key_Escape);
        // result() returns an int, so both enum values are cast to int to match.
        QCOMPARE(dialog.result(), viaSync ? int(QDialog::Accepted) : int(QDialog::Rejected));
        // Accepting and rejecting both hide the dialog.
        QVERIFY(dialog.isHidden());
    }
};

QTEST_MAIN(TestSyncNowDialog)
#include "tst_syncnowdialog.moc"
