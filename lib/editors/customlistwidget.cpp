/*
 * Turns gestures on the list into record requests. Return, Enter and a left double-click ask to
 * open the current record, and the context menu offers edit, add and delete. Each request leaves
 * as a signal carrying the item's RealNameRole key, and the editor that owns the list changes its
 * records.
 */
#include "customlistwidget.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>

CustomListWidget::CustomListWidget(QWidget* parent)
    : QListWidget(parent), menu(new QMenu(this)),
      editAction(new QAction(tr("Edit this record"), this)),
      addAction(new QAction(tr("Add record"), this)),
      deleteAction(new QAction(tr("Delete this record"), this))
{
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, &CustomListWidget::showContextMenu);
    menu->addAction(editAction);
    menu->addAction(addAction);
    menu->addAction(deleteAction);
    connect(editAction, &QAction::triggered, this, &CustomListWidget::editCurrentRecord);
    connect(addAction, &QAction::triggered, this, &CustomListWidget::createNewServer);
    connect(deleteAction, &QAction::triggered, this, &CustomListWidget::deleteCurrentRecord);
}

void CustomListWidget::deleteCurrentRecord()
{
    // takeItem returns null for an invalid row such as -1, so deleting with no current item does
    // nothing.
    QListWidgetItem* current = takeItem(currentRow());
    if (!current)
        return;
    // The key is read before the item is deleted. The signal is sent only after the item has left
    // the list.
    const QString realName = current->data(RealNameRole).toString();
    delete current;
    emit itemDeleted(realName);
}

void CustomListWidget::editCurrentRecord()
{
    const QListWidgetItem* current = item(currentRow());
    if (current)
        emit openServerSettings(current->data(RealNameRole).toString());
}

void CustomListWidget::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        editCurrentRecord();
    // The key still reaches QListWidget, so the base handling runs too. The event is accepted
    // either way, so it does not travel on to the parent.
    QListWidget::keyPressEvent(event);
    event->accept();
}

void CustomListWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    editCurrentRecord();
    event->accept();
}

void CustomListWidget::showContextMenu(const QPoint& pos)
{
    // Edit and delete act on the current row, so they are disabled on an empty list; add always
    // stays enabled.
    const bool hasItems = count() > 0;
    editAction->setEnabled(hasItems);
    deleteAction->setEnabled(hasItems);
    menu->exec(mapToGlobal(pos));
}
