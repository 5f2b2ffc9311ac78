#include "fakesystem.h"
#include "mainwindow.h"
#include "syncnowdialog.h"

#include <vornintegration.h>

#include <QAbstractButton>
#include <QAction>
#include <QDialogButtonBox>
#include <QDir>
#include <QGroupBox>
#include <QLocale>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// The program started as a Russian-speaking user starts it (the test runs
// with LANG and LC_ALL ru_RU.UTF-8): the program's, the library's and Qt's
// own catalogues are found, and the window and the editor speak Russian.
class TestRussianLocale : public QObject
{
    Q_OBJECT

    QTemporaryDir home;
    QTemporaryDir runtime;
    QTemporaryDir sandboxRoot;

private slots:
    void initTestCase()
    {
        QCOMPARE(QLocale::system().language(), QLocale::Russian);
        QStandardPaths::setTestModeEnabled(true);
        qputenv("HOME", QFile::encodeName(home.path()));
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
        qputenv("VORN_SANDBOX_ROOT", QFile::encodeName(sandboxRoot.path()));
        QDir().mkpath(sandboxRoot.filePath("etc"));
        QFile conf(sandboxRoot.filePath("etc/ntp.conf"));
        QVERIFY(conf.open(QIODevice::WriteOnly));
        conf.write("server a.example iburst\npool b.example\n");
        conf.close();
        // As the program's entry does.
        vornInit("1.2.11", "Vorn admin time");
    }

    void windowAndEditorSpeakRussian()
    {
        FakeSystem sys;
        sys.addPackage("libsystemd0", "252.30-1~deb12u2");
        sys.addPackage("ntp", "1:4.2.8p15+dfsg-2");
        sys.addUnit("ntp", FakeSystem::Active, FakeSystem::Enabled);
        QVERIFY(sys.startSystemd());
        auto window = std::make_unique<MainWindow>(true);
        window->show();

        QCOMPARE(window->windowTitle(), QStringLiteral("Синхронизация времени"));
        // The services are probed off the GUI thread; the editor and the
        // service's actions follow once the first refresh has ended.
        auto* stack = window->findChild<QStackedWidget*>("stackedWidget");
        QVERIFY(stack);
        QTRY_COMPARE_WITH_TIMEOUT(stack->count(), 1, 10000);
        QTRY_VERIFY(window->findChild<QAction*>("reloadAction")->isEnabled());
        const struct
        {
            const char* action;
            const char* text;
        } actions[] = {
            {"saveAction", "&Сохранить изменения"},
            {"syncNowAction", "Синхронизировать &время сейчас"},
            // Set by the window's code for the running service, not by the form.
            {"startStopServiceAction", "&Остановить службу"},
            {"enDisServiceAction", "О&тключить службу"},
            // Made by the window's code, with no form behind it.
            {"timeSourcesAction", "Источники времени…"},
        };
        for (const auto& a : actions) {
            auto* action = window->findChild<QAction*>(a.action);
            QVERIFY2(action, a.action);
            QCOMPARE(action->text(), QString::fromUtf8(a.text));
        }

        // The ntp editor comes from the library, with the library's catalogue.
        auto* group = stack->widget(0)->findChild<QGroupBox*>("mainGroupBox");
        QVERIFY(group);
        QCOMPARE(group->title(), QStringLiteral("Серверы и пулы"));
        auto* plus = stack->widget(0)->findChild<QAbstractButton*>("plusBtn");
        QVERIFY(plus);
        QCOMPARE(plus->toolTip(), QStringLiteral("Добавить новую запись"));
    }

    // The standard buttons come with Qt's own catalogue.
    void standardButtonsSpeakRussian()
    {
        SyncNowDialog dialog;
        auto* box = dialog.findChild<QDialogButtonBox*>("buttonBox");
        QVERIFY(box);
        QAbstractButton* cancel = box->button(QDialogButtonBox::Cancel);
        QVERIFY(cancel);
        QCOMPARE(cancel->text().remove('&'), QStringLiteral("Отмена"));
    }

    // Texts the platform client hands to the window travel in the library's catalogue.
    void platformClientTextsSpeakRussian()
    {
        QCOMPARE(QCoreApplication::translate("VornAdmin::DbusService", "No time server was given."),
                 QStringLiteral("Сервер времени не указан."));
    }
};

QTEST_MAIN(TestRussianLocale)
#include "tst_russianlocale.moc"
