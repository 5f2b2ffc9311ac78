#pragma once

#include <QItemSelection>
#include <QList>
#include <QMainWindow>
#include <QMap>
#include <QModelIndex>
#include <QString>

namespace Ui {
class AppSkeleton;
}

class ChoosePackDialog;
class LogicController;
class QActionGroup;
class QCloseEvent;
class QLabel;
class QStandardItemModel;
class QTimer;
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

    // Work in flight that the window does not wait for. While one is pending
    // the status bar says so, the controls it affects show a busy cursor and
    // the commands that would conflict with it stay disabled. Every begin is
    // matched by one end.
    enum class Operation { Refresh, UnitCommand, Save, Sync };
    void beginOperation(Operation operation);
    void endOperation(Operation operation);
    bool isPending(Operation operation) const;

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
    void startRefresh();
    void finishRefresh();
    void showBusyState();
    // Shows the save as an operation in flight while the helper has not
    // answered every save.
    void followPendingSaves();
    // Asks whether to save unsaved edits and saves on Yes; false on Cancel.
    bool resolveUnsavedChanges();
    void saveChanges();
    // Returns once the helper has answered every save asked of it.
    void waitForPendingSaves();
    void showSaveFailure(const QString& reason, bool changedElsewhere);

    void updateStartStopAction(int state);
    void updateEnableDisableAction(int enabling);
    void updateChangeDependentActions();
    bool isStartFormShown() const;
    void setConfigChanged(bool changed);
    // A unit command for the service of index; the row is probed again for
    // aspects (LogicController::ProbeAspect) once the helper has answered.
    void runUnitCommand(const QModelIndex& index, void (LogicController::*command)(const QString&),
                        int aspects);
    void unitCommandFinished(const QString& service, const QString& error);
    // Probes the row's service again without waiting; showProbedService()
    // takes the answer.
    void probeRow(const QModelIndex& index, int aspects, bool endsUnitCommand,
                  const QString& commandError = QString());
    void showProbedService(int request, const QString& service, int state, int enabling,
                           const QString& startResult);
    void refreshCurrentState(const QModelIndex& index);
    void showRowState(const QModelIndex& index, int state);
    void showRowEnabling(const QModelIndex& index, int enabling);

    void createStatusLabels();
    void setStatusIcon(const QString& iconName);
    void showServiceSyncState(int state);
    void showSyncWaiting();
    void showSyncResult(int kind, const QString& text);
    void showSyncError(const QString& message);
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
    // Restores the state in the status bar once a result was shown long enough.
    QTimer* statusRestoreTimer = nullptr;
    bool networkAllowed = true;
    QString startText;
    QString stopText;
    QString startToolTip;
    QString stopToolTip;
    QString enableText;
    QString disableText;
    QString enableToolTip;
    QString disableToolTip;

    struct PendingProbe
    {
        int aspects;
        bool endsUnitCommand;
        // The helper's reason when the command before the probe failed.
        QString commandError;
    };
    QMap<Operation, int> pendingOperations;
    // By the controller's request number.
    QMap<int, PendingProbe> pendingProbes;
    // What the command under way asks of the probe after it.
    int commandAspects = 0;
    // Unit commands, reload and save: they conflict with each other and with
    // a refresh. The list's commands conflict with a refresh only.
    QActionGroup* commandActions = nullptr;
    QActionGroup* listActions = nullptr;
    QActionGroup* syncActions = nullptr;
};
