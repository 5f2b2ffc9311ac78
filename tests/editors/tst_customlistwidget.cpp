/*
 * Tests a list widget whose custom context menu edits, adds and deletes records, and whose Return,
 * Enter and left double-click open the current record. init gives each test, and each data row, a
 * fresh shown list that cleanup deletes. addItem stores the real name under RealNameRole and makes
 * the new item current, so later actions act on the last item added. Signal spies catch
 * createNewServer, openServerSettings and itemDeleted, and their first argument is compared with
 * the real name rather than the shown text. menuEnabling reads the popup's action states from a
 * zero-delay timer that fires while the emitted request has not yet returned.
 */
#include "customlistwidget.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

class TestCustomListWidget : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void menuActions();
    void contextMenuEnabling_data();
    void contextMenuEnabling();
    void keysOpenCurrentRecord_data();
    void keysOpenCurrentRecord();
    void doubleClickOpensWithLeftButtonOnly_data();
    void doubleClickOpensWithLeftButtonOnly();
    void deleteCurrentRecord();
    void nothingWithoutCurrentItem();

private:
    void addItem(const QString& text, const QString& realName);
    // Opens the context menu and returns the enabled state of its actions.
    QList<bool> menuEnabling();

    // Owned by the test between init and cleanup; nullptr outside a test.
    CustomListWidget* list = nullptr;
};

void TestCustomListWidget::init()
{
    list = new CustomListWidget;
    list->resize(200, 200);
    list->show();
    // Keys and mouse clicks are sent only after the window is exposed, so they reach a shown
    // widget.
    QVERIFY(QTest::qWaitForWindowExposed(list));
}

void TestCustomListWidget::cleanup()
{
    delete list;
    list = nullptr;
}

void TestCustomListWidget::addItem(const QString& text, const QString& realName)
{
    auto* item = new QListWidgetItem(text);
    item->setData(CustomListWidget::RealNameRole, realName);
    list->addItem(item);
    // Each call moves the current item, so after adding "a" and then "b" the current row is 1.
    list->setCurrentItem(item);
}

QList<bool> TestCustomListWidget::menuEnabling()
{
    QList<bool> enabled;
    // enabled is captured by reference and filled before menuEnabling returns, because the timer
    // fires inside the menu's event loop. With no active popup the list stays empty and the
    // comparison fails.
    QTimer::singleShot(0, list, [&enabled]() {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        const QList<QAction*> actions = menu->actions();
        for (const QAction* action : actions)
            enabled << action->isEnabled();
        // Closing the menu ends its loop, which lets the emit below return.
        menu->close();
    });
    // The signal is emitted directly instead of sending a right-click, which the CustomContextMenu
    // policy would turn into this same signal.
    emit list->customContextMenuRequested(QPoint(5, 5));
    return enabled;
}

void TestCustomListWidget::menuActions()
{
    QCOMPARE(list->contextMenuPolicy(), Qt::CustomContextMenu);
    // The menu is already a child of the list before any request, so its actions can be triggered
    // without showing it.
    auto* menu = list->findChild<QMenu*>();
    QVERIFY(menu);
    QVERIFY(menu->title().isEmpty());
    const QList<QAction*> actions = menu->actions();
    QCOMPARE(actions.size(), 3);
    QCOMPARE(actions.at(0)->text(), QStringLiteral("Edit this record"));
    QCOMPARE(actions.at(1)->text(), QStringLiteral("Add record"));
    QCOMPARE(actions.at(2)->text(), QStringLiteral("Delete this record"));

    addItem(QStringLiteral("a"), QStringLiteral("real-a"));
    QSignalSpy create(list, &CustomListWidget::createNewServer);
    QSignalSpy open(list, &CustomListWidget::openServerSettings);
    QSignalSpy deleted(list, &CustomListWidget::itemDeleted);
    // Add goes first because it needs no item; edit then finds "a" current; delete comes last
    // because it removes the only item.
    actions.at(1)->trigger();
    actions.at(0)->trigger();
    actions.at(2)->trigger();
    QCOMPARE(create.count(), 1);
    QCOMPARE(open.count(), 1);
    QCOMPARE(open.at(0).at(0).toString(), QStringLiteral("real-a"));
    QCOMPARE(deleted.count(), 1);
    QCOMPARE(list->count(), 0);
}

void TestCustomListWidget::contextMenuEnabling_data()
{
    QTest::addColumn<int>("items");
    QTest::addColumn<QList<bool>>("enabled");
    // Each list holds the enabled states in menu order: edit, add, delete.
    QTest::newRow("empty list offers only adding") << 0 << QList<bool>{false, true, false};
    QTest::newRow("list with an item offers all") << 1 << QList<bool>{true, true, true};
}

void TestCustomListWidget::contextMenuEnabling()
{
    QFETCH(int, items);
    QFETCH(QList<bool>, enabled);
    for (int i = 0; i < items; ++i)
        addItem(QString::number(i), QString::number(i));
    QCOMPARE(menuEnabling(), enabled);
}

void TestCustomListWidget::keysOpenCurrentRecord_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("opened");
    QTest::newRow("return") << int(Qt::Key_Return) << 1;
    QTest::newRow("enter on the keypad") << int(Qt::Key_Enter) << 1;
    // Key_Up moves the current row from 1 to 0 and emits nothing.
    QTest::newRow("other keys only move") << int(Qt::Key_Up) << 0;
}

void TestCustomListWidget::keysOpenCurrentRecord()
{
    QFETCH(int, key);
    QFETCH(int, opened);
    addItem(QStringLiteral("a"), QStringLiteral("real-a"));
    addItem(QStringLiteral("b"), QStringLiteral("real-b"));
    QSignalSpy open(list, &CustomListWidget::openServerSettings);
    QTest::keyClick(list, Qt::Key(key));
    QCOMPARE(open.count(), opened);
    if (opened)
        QCOMPARE(open.at(0).at(0).toString(), QStringLiteral("real-b"));
    // The list still handles the key itself.
    if (key == Qt::Key_Up)
        QCOMPARE(list->currentRow(), 0);
}

void TestCustomListWidget::doubleClickOpensWithLeftButtonOnly_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("opened");
    QTest::newRow("left") << int(Qt::LeftButton) << 1;
    QTest::newRow("right ignored") << int(Qt::RightButton) << 0;
    QTest::newRow("middle ignored") << int(Qt::MiddleButton) << 0;
}

namespace {
// Counts the double-clicks that its children leave to it.
class ClickHost : public QWidget
{
public:
    int doubleClicks = 0;

protected:
    void mouseDoubleClickEvent(QMouseEvent*) override { ++doubleClicks; }
};
} // namespace

void TestCustomListWidget::doubleClickOpensWithLeftButtonOnly()
{
    QFETCH(int, button);
    QFETCH(int, opened);
    addItem(QStringLiteral("a"), QStringLiteral("real-a"));
    QSignalSpy open(list, &CustomListWidget::openServerSettings);
    // The center of the first item's rectangle, in viewport coordinates, so the double-click lands
    // on the item.
    const QPoint pos = list->visualItemRect(list->item(0)).center();
    QTest::mouseDClick(list->viewport(), Qt::MouseButton(button), Qt::NoModifier, pos);
    QCOMPARE(open.count(), opened);

    // A double-click the list does not act on is ignored, so it reaches the
    // parent; one it acts on stops there.
    ClickHost host;
    // With host as parent, a double-click the list leaves ignored propagates to
    // ClickHost::mouseDoubleClickEvent.
    list->setParent(&host);
    QTest::mouseDClick(list->viewport(), Qt::MouseButton(button), Qt::NoModifier, pos);
    const int reached = host.doubleClicks;
    // Detaching before host leaves scope keeps host's destructor from deleting the list, which
    // cleanup deletes.
    list->setParent(nullptr);
    // Left opens once and reaches the host zero times; right and middle open nothing and reach it
    // once.
    QCOMPARE(reached, 1 - opened);
}

void TestCustomListWidget::deleteCurrentRecord()
{
    addItem(QStringLiteral("a"), QStringLiteral("real-a"));
    addItem(QStringLiteral("b"), QStringLiteral("real-b"));
    // Overrides addItem, which left "b" current, so the first row is the one deleted.
    list->setCurrentRow(0);
    QSignalSpy deleted(list, &CustomListWidget::itemDeleted);
    list->deleteCurrentRecord();
    QCOMPARE(deleted.count(), 1);
    QCOMPARE(deleted.at(0).at(0).toString(), QStringLiteral("real-a"));
    QCOMPARE(list->count(), 1);
    QCOMPARE(list->item(0)->text(), QStringLiteral("b"));
}

void TestCustomListWidget::nothingWithoutCurrentItem()
{
    QSignalSpy open(list, &CustomListWidget::openServerSettings);
    QSignalSpy deleted(list, &CustomListWidget::itemDeleted);
    list->editCurrentRecord();
    list->deleteCurrentRecord();
    QTest::keyClick(list, Qt::Key_Return);
    // The list is empty, so (5, 5) lies on no item.
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QCOMPARE(open.count(), 0);
    QCOMPARE(deleted.count(), 0);
}

QTEST_MAIN(TestCustomListWidget)
#include "tst_customlistwidget.moc"
