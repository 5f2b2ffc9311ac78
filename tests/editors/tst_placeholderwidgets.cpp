/*
 * Checks two placeholder screens. NotImplWidget shows, in a centred label, the conf path it was
 * built with. BlankWidget shows a fixed message and a start button that runs the program named by
 * its public programPath member.
 */
#include "blankwidget.h"
#include "notimplwidget.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

class TestBlankWidget : public QObject
{
    Q_OBJECT

private slots:
    void notImplWidgetNamesFile();
    void blankWidgetForm();
    void startButtonStartsProgramEachTime();
    void defaultProgramIsInstalledPath();
};

void TestBlankWidget::notImplWidgetNamesFile()
{
    // The path is put into the label text after a line break.
    NotImplWidget widget(QStringLiteral("/etc/openntpd/ntpd.conf"));
    auto* label = widget.findChild<QLabel*>(QStringLiteral("label"));
    QVERIFY(label);
    QCOMPARE(label->text(),
             QStringLiteral("At the moment, the configuration of this service can be done "
                            "manually\nin the file /etc/openntpd/ntpd.conf"));
    QCOMPARE(label->alignment(), Qt::AlignCenter);
    QVERIFY(!label->wordWrap());
    // This widget sets no window title.
    QVERIFY(widget.windowTitle().isEmpty());
}

void TestBlankWidget::blankWidgetForm()
{
    BlankWidget widget;
    QCOMPARE(widget.windowTitle(), QStringLiteral("NTP servers and pools"));
    auto* label = widget.findChild<QLabel*>(QStringLiteral("label"));
    QVERIFY(label);
    QCOMPARE(label->text(),
             QStringLiteral("There were no running services of constant time synchronization "
                            "found.\nUse the \"Time synchronization\" utility to configure, then "
                            "restart this app."));
    QCOMPARE(label->alignment(), Qt::AlignCenter);
    QCOMPARE(label->textFormat(), Qt::AutoText);
    QVERIFY(!label->wordWrap());
    QVERIFY(!label->hasScaledContents());
    // The form's size is fixed at 678 by 544.
    QCOMPARE(widget.size(), QSize(678, 544));
    auto* button = widget.findChild<QPushButton*>(QStringLiteral("startButton"));
    QVERIFY(button);
    QCOMPARE(button->text(), QStringLiteral("Start utility"));
}

// Points programPath at a temporary shell script and checks that each click starts it once.
void TestBlankWidget::startButtonStartsProgramEachTime()
{
    QTemporaryDir dir;
    const QString program = dir.filePath(QStringLiteral("utility"));
    const QString log = dir.filePath(QStringLiteral("started"));
    QFile script(program);
    QVERIFY(script.open(QIODevice::WriteOnly));
    // The script appends its argument count to the log, so each start adds the two bytes "0\n"
    // when run without arguments.
    script.write("#!/bin/sh\necho \"$#\" >> '" + log.toUtf8() + "'\n");
    script.close();
    // The owner needs execute permission for the script to start.
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    BlankWidget widget;
    // programPath is set before the clicks because each click reads it.
    widget.programPath = program;
    auto* button = widget.findChild<QPushButton*>(QStringLiteral("startButton"));
    button->click();
    button->click();
    // Two starts, each without arguments.
    QTRY_COMPARE(QFile(log).size(), qint64(4));
    QFile started(log);
    QVERIFY(started.open(QIODevice::ReadOnly));
    QCOMPARE(started.readAll(), QByteArray("0\n0\n"));
}

// Without an override, programPath names the installed utility.
void TestBlankWidget::defaultProgramIsInstalledPath()
{
    BlankWidget widget;
    QCOMPARE(widget.programPath, QStringLiteral("/usr/bin/vorn-admin-time"));
}

QTEST_MAIN(TestBlankWidget)
#include "tst_placeholderwidgets.moc"
