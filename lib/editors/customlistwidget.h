#pragma once

#include <QListWidget>

class QAction;
class QMenu;

// Server list of an editor: opens, adds and deletes records from its context
// menu, Return/Enter and a left double-click. Items carry the record's key in
// RealNameRole and its server type in TypeRole.
class CustomListWidget : public QListWidget
{
    Q_OBJECT

public:
    static constexpr int RealNameRole = Qt::UserRole + 1;
    static constexpr int TypeRole = Qt::UserRole + 2;

    explicit CustomListWidget(QWidget* parent = nullptr);

signals:
    void createNewServer();
    void itemDeleted(QString realServName);
    void openServerSettings(QString realServName);

public slots:
    void deleteCurrentRecord();
    void editCurrentRecord();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void showContextMenu(const QPoint& pos);

    QMenu* menu;
    QAction* editAction;
    QAction* addAction;
    QAction* deleteAction;
};
