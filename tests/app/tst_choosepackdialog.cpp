/*
 * Tests ChoosePackDialog through its child widgets, looked up by object name. The dialog is driven
 * by a map from each service to the services it would remove. The tests check that it opens on the
 * first key in map order and shows the conflict group only for a service with conflicts. They also
 * check that the agree box gates OK, and that the height moves between two fixed values when the
 * service is switched or the map is replaced.
 */
#include "choosepackdialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

using Conflicts = QMap<QString, QStringList>;

class TestChoosePackDialog : public QObject
{
    Q_OBJECT

private:
    // Non-owning pointers into the dialog, valid only as long as the dialog they were taken from.
    struct Parts
    {
        QComboBox* combo;
        QGroupBox* group;
        QLabel* label;
        QCheckBox* agree;
        QPushButton* ok;
    };

    // Each lookup must match an object name in the dialog's form; OK is reached through the button
    // box.
    static Parts parts(ChoosePackDialog& dialog)
    {
        return {
            dialog.findChild<QComboBox*>("comboBox"), dialog.findChild<QGroupBox*>("conflictGB"),
            dialog.findChild<QLabel*>("conflictLabel"), dialog.findChild<QCheckBox*>("agreeChB"),
            dialog.findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Ok)};
    }

    // The form's height, and the height without the conflict group.
    static constexpr int fullHeight = 182;
    // 182 / 2 = 91.
    static constexpr int halfHeight = fullHeight / 2;

private slots:
    void firstServiceDecidesTheOpeningLayout_data()
    {
        // Each row gives the map, whether the group shows, the expected label text, and the
        // expected height.
        QTest::addColumn<Conflicts>("conflicts");
        QTest::addColumn<bool>("groupShown");
        QTest::addColumn<QString>("names");
        QTest::addColumn<int>("height");

        QTest::newRow("conflict-free service opens half high with OK")
            << Conflicts{{"openntpd", {}}, {"timemaster", {}}} << false << QString() << halfHeight;
        QTest::newRow("two conflicts joined by comma, OK gated")
            << Conflicts{{"chrony", {"ntp", "openntpd"}}, {"timemaster", {}}} << true
            << QString("ntp, openntpd") << fullHeight;
        // QMap orders its keys, so "chrony" is first although it is listed second, and the label
        // shows its one conflict, "ntp".
        QTest::newRow("keys in ascending order, not insertion order")
            << Conflicts{{"timemaster", {}}, {"chrony", {"ntp"}}} << true << QString("ntp")
            << fullHeight;
    }

    void firstServiceDecidesTheOpeningLayout()
    {
        QFETCH(Conflicts, conflicts);
        QFETCH(bool, groupShown);
        QFETCH(QString, names);
        QFETCH(int, height);

        ChoosePackDialog dialog(conflicts);
        const Parts p = parts(dialog);
        // The combo has one entry per map key, and the selection starts on the smallest key.
        QCOMPARE(p.combo->count(), conflicts.size());
        QCOMPARE(dialog.selectedService(), conflicts.firstKey());
        QCOMPARE(!p.group->isHidden(), groupShown);
        // The agree box starts unticked, so OK is enabled exactly when the group is hidden.
        QCOMPARE(p.ok->isEnabled(), !groupShown);
        QCOMPARE(dialog.height(), height);
        // The minimum height is pinned to the same value, so the dialog cannot be shrunk below the
        // current layout.
        QCOMPARE(dialog.minimumHeight(), height);
        if (groupShown)
            QCOMPARE(p.label->text(), names);
    }

    // Checks the fixed form texts, that the combo is not editable, the two standard buttons, and
    // the width of 346.
    void formTexts()
    {
        ChoosePackDialog dialog({{"timemaster", {}}});
        QCOMPARE(dialog.windowTitle(), QString("Choose a service"));
        QCOMPARE(dialog.findChild<QLabel*>("label")->text(),
                 QString("Choose a service to install"));
        QCOMPARE(dialog.findChild<QLabel*>("label_2")->text(),
                 QString("The following services will be removed:"));
        QCOMPARE(dialog.findChild<QGroupBox*>("conflictGB")->title(), QString("Conflict"));
        QCOMPARE(dialog.findChild<QCheckBox*>("agreeChB")->text(), QString("I agree"));
        QVERIFY(!dialog.findChild<QComboBox*>("comboBox")->isEditable());
        QCOMPARE(dialog.findChild<QDialogButtonBox*>("buttonBox")->standardButtons(),
                 QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        QCOMPARE(dialog.width(), 346);
    }

    // With the group shown, the agree box switches OK both ways.
    void agreeGatesOk()
    {
        ChoosePackDialog dialog({{"chrony", {"ntp", "openntpd"}}});
        const Parts p = parts(dialog);
        QVERIFY(!p.ok->isEnabled());
        p.agree->setChecked(true);
        QVERIFY(p.ok->isEnabled());
        p.agree->setChecked(false);
        QVERIFY(!p.ok->isEnabled());
    }

    // Walks one dialog through three switches: from a conflict to no conflict, between two
    // conflict-free services, and back to the conflict.
    void switchingHidesHalvesAndDoubles()
    {
        ChoosePackDialog dialog({{"chrony", {"ntp"}}, {"openntpd", {}}, {"timemaster", {}}});
        const Parts p = parts(dialog);
        p.agree->setChecked(true);

        p.combo->setCurrentText("openntpd");
        QVERIFY(p.group->isHidden());
        QVERIFY(p.ok->isEnabled());
        QCOMPARE(dialog.height(), halfHeight);
        QCOMPARE(dialog.minimumHeight(), halfHeight);
        // The agree box no longer drives OK while its group is hidden.
        p.agree->setChecked(false);
        QVERIFY(p.ok->isEnabled());

        // Between two conflict-free services nothing moves.
        p.combo->setCurrentText("timemaster");
        QCOMPARE(dialog.height(), halfHeight);

        // Ticking before the switch checks that showing the group again clears the box.
        p.agree->setChecked(true);
        p.combo->setCurrentText("chrony");
        QVERIFY(!p.group->isHidden());
        QVERIFY(!p.agree->isChecked());
        QVERIFY(!p.ok->isEnabled());
        QCOMPARE(dialog.height(), fullHeight);
        QCOMPARE(dialog.minimumHeight(), fullHeight);
        // Exactly one connection again: ticking enables, unticking disables.
        p.agree->setChecked(true);
        QVERIFY(p.ok->isEnabled());
        p.agree->setChecked(false);
        QVERIFY(!p.ok->isEnabled());
    }

    // Consent given for one conflicting service does not carry over to the next; the height stays
    // full because both have conflicts.
    void switchingBetweenConflictingServicesUnticksAgree()
    {
        ChoosePackDialog dialog({{"chrony", {"ntp"}}, {"openntpd", {"ntp"}}});
        const Parts p = parts(dialog);
        p.agree->setChecked(true);
        p.combo->setCurrentText("openntpd");
        QVERIFY(!p.agree->isChecked());
        QVERIFY(!p.ok->isEnabled());
        QCOMPARE(dialog.height(), fullHeight);
    }

    // setConflicts replaces the combo's entries, selects the new first key, and redoes the layout.
    // The second call shrinks the dialog back to half height.
    void setConflictsReplacesCandidates()
    {
        ChoosePackDialog dialog({{"openntpd", {}}, {"timemaster", {}}});
        const Parts p = parts(dialog);

        dialog.setConflicts({{"chrony", {"openntpd"}}, {"ntp", {}}});
        QCOMPARE(p.combo->count(), 2);
        QCOMPARE(dialog.selectedService(), QString("chrony"));
        QVERIFY(!p.group->isHidden());
        QCOMPARE(p.label->text(), QString("openntpd"));
        QCOMPARE(dialog.height(), fullHeight);

        dialog.setConflicts({{"timemaster", {}}});
        QCOMPARE(p.combo->count(), 1);
        QVERIFY(p.group->isHidden());
        QVERIFY(p.ok->isEnabled());
        QCOMPARE(dialog.height(), halfHeight);
    }

    // With an empty map there is nothing to select, so selectedService() is an empty string and
    // the group stays hidden.
    void emptyMapLeavesNothingToChoose()
    {
        ChoosePackDialog dialog({});
        const Parts p = parts(dialog);
        QCOMPARE(p.combo->count(), 0);
        QVERIFY(p.group->isHidden());
        QCOMPARE(dialog.selectedService(), QString());
    }
};

// QTEST_MAIN creates the application object the dialog's widgets need.
QTEST_MAIN(TestChoosePackDialog)
#include "tst_choosepackdialog.moc"
