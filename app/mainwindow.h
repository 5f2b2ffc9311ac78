#pragma once

#include <QItemSelection>
#include <QMainWindow>
#include <QModelIndex>
#include <QString>

namespace Ui {
class AppSkeleton;
}

class ChoosePackDialog;
class LogicController;
class QCloseEvent;
class QLabel;
class QStandardItemModel;
class SyncNowDialog;

// The program's window: the installed services on the left, the selected
// service's editor on the right, the commands in menus and tool bar, the
// selected service's synchronisation state in the status bar.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    // Item data roles of the service list rows.
    enum { StateRole = Qt::UserRole + 3, EnablingRole = Qt::UserRole + 4 };

    explicit MainWindow(bool networkAllowed, QWidget* parent = nullptr);
    ~MainWindow() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private slots:
    void showHelp();
    void changeCurrentWidget(const QItemSelection& newSelect);
    void showSyncDialog();
    void showChoosePackDialog();
    void confirmUninstall();
    void startStopSelectedService();
    void enableDisableSelectedService();
    void restartSelectedService();
    void restoreStatusBar();

private:
    void makeConnections();
    void fillServicesModel();
    void fillServicesStack();
    int activeServiceRow() const;
    void setRowStateIcon(int row, int state);
    void restoreWindowGeometry();
    void reloadConfiguration();
    // Reads everything again; unsaved edits are dropped.
    void reloadDiscardingEdits();
    // Asks whether to save unsaved edits and saves on Yes; false on Cancel.
    bool resolveUnsavedChanges();
    void saveChanges();
    // Returns once the helper has answered every save asked of it.
    void waitForPendingSaves();
    void showSaveFailure(const QString& reason, bool changedElsewhere);
    void showCommandFailure(const QString& service, const QString& reason);

    void updateStartStopAction(int state);
    void updateEnableDisableAction(int enabling);
    void updateChangeDependentActions();
    bool isStartFormShown() const;
    void setConfigChanged(bool changed);
    void refreshCurrentState(const QModelIndex& index);
    void refreshCurrentEnabling(const QModelIndex& index);
    void warnIfStartFailed(const QString& service);

    void createStatusLabels();
    void setStatusIcon(const QString& iconName);
    void showServiceSyncState(int state);
    void showSyncWaiting();
    void showSyncResult(int kind, const QString& text);
    void showSyncError(const QString& message);
    void endSyncWait();
    void showSaveResult();
    void warn(const QString& text);

    void installService(const QString& name);
    void uninstallCurrentService();
    void showReloadReminder();

    Ui::AppSkeleton* ui = nullptr;
    LogicController* controller = nullptr;
    QStandardItemModel* servicesModel = nullptr;
    SyncNowDialog* syncNowDialog = nullptr;
    ChoosePackDialog* choosePackDialog = nullptr;
    bool configChanged = false;
    // Inside waitForPendingSaves: the window is about to close or reload.
    bool waitingForSaves = false;
    QLabel* statusIconLabel = nullptr;
    QLabel* statusTextLabel = nullptr;
    int lastShownState = -1;
    bool networkAllowed = true;
    QString startText;
    QString stopText;
    QString startToolTip;
    QString stopToolTip;
    QString enableText;
    QString disableText;
    QString enableToolTip;
    QString disableToolTip;
};
