/*
 * Main window of the time services tool. It lists the installed services from the LogicController
 * in a model whose rows also index the editor pages in the stacked widget and the controller's
 * services. Slow work runs asynchronously: a refresh ends in finishRefresh, a unit command runs
 * from runUnitCommand through unitCommandFinished to a probe answered in showProbedService, and
 * saves are followed through the controller's pending-save flag. Every such operation is counted
 * in pendingOperations, and showBusyState derives the enabled actions, the busy cursors and the
 * status-bar text from these counts. Timed results in the status bar fall back to the selected
 * service's state after five seconds.
 */
#include "mainwindow.h"

#include "choosepackdialog.h"
#include "syncnowdialog.h"
#include "timesourceswindow.h"
#include "ui_mainwindow.h"
#include "windowstacking.h"

#include <abstractserviceclass.h>
#include <logiccontroller.h>
#include <vornintegration.h>

#include <QActionGroup>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QIcon>
#include <QItemSelectionModel>
#include <QLabel>
#include <QList>
#include <QMap>
#include <QMessageBox>
#include <QSettings>
#include <QStandardItemModel>
#include <QTimer>

namespace {

// The QSettings key is read at startup and written only when a close is accepted.
const char geometryKey[] = "geometry";
const int statusRestoreMs = 5000;
const int statusIconSize = 16;

// Both dialogs of the window run window-modal with a bare title bar, and
// stay above the window they block.
int execWithTitleOnly(QDialog* dialog)
{
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    // The zero-delay timer fires inside exec()'s event loop, once the dialog has been shown.
    QTimer::singleShot(0, dialog, [dialog]() { keepAboveParentWindow(dialog); });
    return dialog->exec();
}

} // namespace

MainWindow::MainWindow(bool networkAllowed, QWidget* parent) : QMainWindow(parent)
{
    // These texts are kept because isStartFormShown compares the action's current text with
    // startText.
    startText = tr("S&tart service");
    stopText = tr("St&op service");
    startToolTip = tr("Start service");
    stopToolTip = tr("Stop service");
    enableText = tr("E&nable service");
    disableText = tr("D&isable service");
    enableToolTip =
        tr("The service does not start \nat system startup. \nPress if you want to change this.");
    disableToolTip =
        tr("The service starts \nat system startup. \nPress if you want to change this.");

    ui = new Ui::AppSkeleton;
    ui->setupUi(this);

    this->networkAllowed = networkAllowed;
    // The first look at the system is taken while the window is already
    // shown and answering.
    controller = new LogicController(networkAllowed, this, LogicController::RefreshLater);
    ui->syncNowAction->setEnabled(networkAllowed);
    // The window's id is handed to the controller.
    controller->setMainWindowId(winId());

    // The live view of the selected service's sources, beside the window.
    timeSourcesAction = new QAction(TimeSourcesWindow::actionIcon(), tr("Time sources…"), this);
    timeSourcesAction->setObjectName(QStringLiteral("timeSourcesAction"));
    timeSourcesAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_I));
    // The action goes into the Service menu just before the settings action.
    ui->menuService->insertAction(ui->serviceSettAction, timeSourcesAction);
    ui->toolBar->addAction(timeSourcesAction);
    connect(timeSourcesAction, &QAction::triggered, this, &MainWindow::showTimeSources);

    // makeConnections creates the action groups, and createStatusLabels creates the labels and the
    // timer, before anything can reach showBusyState or showServiceSyncState: filling the model
    // selects a row, and startRefresh begins an operation.
    makeConnections();
    createStatusLabels();
    restoreWindowGeometry();
    fillServicesModel();
    fillServicesStack();
    // Nothing was probed yet, so this warns of nothing; the first refresh,
    // started now, warns when systemd does not answer it.
    controller->getSysAlive();
    startRefresh();
}

MainWindow::~MainWindow()
{
    delete ui;
    // The controller deletes the editor widgets shown as pages, so they leave
    // the stack before the stack itself goes.
    delete controller;
    // The model was created without a parent, so it is deleted here.
    delete servicesModel;
}

void MainWindow::makeConnections()
{
    connect(ui->helpAction, &QAction::triggered, this, &MainWindow::showHelp);
    connect(ui->exitAction, &QAction::triggered, this, &MainWindow::close);
    // The box takes the controller's value before toggled is connected, so this first setting does
    // not call setKeepLayout.
    ui->keepLayoutAction->setChecked(controller->keepsLayout());
    connect(ui->keepLayoutAction, &QAction::toggled, controller, &LogicController::setKeepLayout);
    connect(ui->syncNowAction, &QAction::triggered, this, &MainWindow::showSyncDialog);
    connect(ui->serviceSettAction, &QAction::triggered, controller,
            &LogicController::openMainSettingsDialog);
    connect(ui->settBtn, &QPushButton::clicked, controller,
            &LogicController::openMainSettingsDialog);
    connect(ui->startStopServiceAction, &QAction::triggered, this,
            &MainWindow::startStopSelectedService);
    connect(ui->enDisServiceAction, &QAction::triggered, this,
            &MainWindow::enableDisableSelectedService);
    connect(ui->restartServiceAction, &QAction::triggered, this,
            &MainWindow::restartSelectedService);
    connect(ui->saveAction, &QAction::triggered, this, &MainWindow::saveChanges);
    connect(ui->reloadAction, &QAction::triggered, this, &MainWindow::reloadConfiguration);
    connect(controller, &LogicController::confWrited, this, [this]() {
        followPendingSaves();
        // Edits made while the save was pending are still unsaved.
        setConfigChanged(controller->hasUnsavedChanges());
        // The saved configuration may have restarted the service, so the selected row's state is
        // probed again.
        refreshCurrentState(ui->servicesListView->currentIndex());
        showSaveResult();
    });
    connect(controller, &LogicController::confWriteError, this, &MainWindow::showSaveFailure);
    connect(controller, &LogicController::oneServiceChanged, this,
            [this]() { setConfigChanged(true); });
    connect(controller, &LogicController::syncError, this, [this](const QString& message) {
        endOperation(Operation::Sync);
        showSyncError(message);
    });
    connect(controller, &LogicController::syncOK, this, [this]() {
        endOperation(Operation::Sync);
        showSyncResult(0, tr("Time synced successfully"));
    });
    connect(ui->servicesListView, &QListView::doubleClicked, controller,
            &LogicController::openMainSettingsDialog);
    connect(controller, &LogicController::loginctlUnavailable, this, [this]() {
        warn(tr("The correct statuses of services are not available \ndue to the impossibility "
                "of starting systemctl."));
    });
    connect(ui->addNewServiceAction, &QAction::triggered, this, &MainWindow::showChoosePackDialog);
    connect(ui->plusBtn, &QPushButton::clicked, this, &MainWindow::showChoosePackDialog);
    connect(ui->deleteServiceAction, &QAction::triggered, this, &MainWindow::confirmUninstall);
    connect(ui->minusBtn, &QPushButton::clicked, this, &MainWindow::confirmUninstall);

    connect(controller, &LogicController::systemStateReloaded, this, &MainWindow::finishRefresh);
    connect(controller, &LogicController::unitCommandFinished, this,
            &MainWindow::unitCommandFinished);
    connect(controller, &LogicController::serviceProbed, this, &MainWindow::showProbedService);

    const auto group = [this](const QList<QAction*>& actions) {
        auto* actionGroup = new QActionGroup(this);
        // With no exclusion policy, the group only switches its actions on and off together and
        // never unchecks one for another.
        actionGroup->setExclusionPolicy(QActionGroup::ExclusionPolicy::None);
        for (QAction* action : actions)
            actionGroup->addAction(action);
        return actionGroup;
    };
    // Command actions are blocked by a refresh, a unit command or a save; list actions only by a
    // refresh; the sync action only by a sync.
    commandActions = group({ui->startStopServiceAction, ui->restartServiceAction,
                            ui->enDisServiceAction, ui->reloadAction, ui->saveAction});
    listActions = group({ui->serviceSettAction, ui->addNewServiceAction, ui->deleteServiceAction});
    syncActions = group({ui->syncNowAction});
}

void MainWindow::showTimeSources()
{
    // The window is made once, with this window as its parent, and reused afterwards.
    if (!timeSourcesWindow)
        timeSourcesWindow = new TimeSourcesWindow(this);
    // The selected row's text is the service name; with no selection this is an empty string.
    timeSourcesWindow->setService(ui->servicesListView->currentIndex().data().toString());
    timeSourcesWindow->show();
    timeSourcesWindow->raise();
    timeSourcesWindow->activateWindow();
}

// Service list and editor stack.

void MainWindow::fillServicesModel()
{
    if (servicesModel) {
        servicesModel->clear();
        // The view lets go of the old rows before the model holding them is deleted.
        ui->servicesListView->reset();
        delete servicesModel;
    }

    servicesModel = new QStandardItemModel;
    // The selection model is a child of the model, so deleting the model on the next rebuild also
    // deletes it and its connection.
    auto* selection = new QItemSelectionModel(servicesModel, servicesModel);
    ui->servicesListView->setModel(servicesModel);
    // setModel gave the view a selection model of its own; ours replaces it.
    QItemSelectionModel* viewDefault = ui->servicesListView->selectionModel();
    ui->servicesListView->setSelectionModel(selection);
    delete viewDefault;
    ui->servicesListView->setSelectionMode(QAbstractItemView::SingleSelection);

    const QMap<PackageIndex, AbstractServiceClass*> services =
        controller->getInstalledServicesMap();
    // row counts only the rows actually appended, since null services are skipped, so each service
    // learns its real model row.
    int row = -1;
    for (AbstractServiceClass* service : services) {
        if (!service)
            continue;
        const int state = service->getServiceState();
        const int enabling = service->getServiceEnabling();
        auto* item = new QStandardItem(QString(service->getServiceName()));
        item->setEditable(false);
        servicesModel->appendRow(item);
        // The state and enabling values sit in custom roles, which the selection handler, the unit
        // commands and the probes read and update.
        item->setData(state, StateRole);
        item->setData(enabling, EnablingRole);
        ++row;
        setRowStateIcon(row, state);
        service->setModelIndex(row);
    }

    connect(selection, &QItemSelectionModel::selectionChanged, this,
            &MainWindow::changeCurrentWidget);

    // The controller's active service is selected, or row 0 when it is not found. With an empty
    // model the index is invalid and nothing is selected; otherwise the new selection calls
    // changeCurrentWidget.
    const int activeRow = activeServiceRow();
    const QModelIndex current = servicesModel->index(activeRow >= 0 ? activeRow : 0, 0);
    if (current.isValid())
        selection->setCurrentIndex(current, QItemSelectionModel::Select);
}

void MainWindow::fillServicesStack()
{
    // The pages belong to the controller: take them out, never delete them.
    for (int pages = ui->stackedWidget->count(); pages > 0; --pages)
        ui->stackedWidget->removeWidget(ui->stackedWidget->widget(0));
    const QList<QWidget*> widgets = controller->getInstalledServiceWidgets();
    for (QWidget* widget : widgets) {
        if (widget)
            ui->stackedWidget->addWidget(widget);
    }
    const int activeRow = activeServiceRow();
    // The same fallback to page 0 keeps the page in step with the list's first row.
    ui->stackedWidget->setCurrentIndex(activeRow >= 0 ? activeRow : 0);
}

int MainWindow::activeServiceRow() const
{
    const QList<QStandardItem*> found =
        servicesModel->findItems(controller->getActiveServiceName(), Qt::MatchExactly, 0);
    // Only an exact match in column 0 counts; -1 means the active service is not listed.
    return found.isEmpty() ? -1 : found.first()->row();
}

void MainWindow::setRowStateIcon(int row, int state)
{
    QStandardItem* item = servicesModel->item(row, 0);
    if (!item)
        return;
    // Any other state leaves the row's icon as it was.
    switch (state) {
    case Stopped:
        item->setIcon(QIcon::fromTheme(QStringLiteral("media-playback-stop")));
        break;
    case Running:
        item->setIcon(QIcon::fromTheme(QStringLiteral("dialog-warning")));
        break;
    case Synchronized:
        item->setIcon(QIcon::fromTheme(QStringLiteral("dialog-ok-apply")));
        break;
    default:
        break;
    }
}

void MainWindow::changeCurrentWidget(const QItemSelection& newSelect)
{
    const QModelIndexList indexes = newSelect.indexes();
    // A selection that is only cleared leaves the page, the actions and the status bar as they
    // were.
    if (indexes.isEmpty())
        return;
    const QModelIndex index = indexes.first();
    const int row = index.row();

    // One row number serves as the stack page index and as the controller's service index.
    ui->stackedWidget->setCurrentIndex(row);
    controller->setCurrentSelectedService(row);

    const bool settingsAvailable = controller->isMainSettingsAvailable();
    ui->serviceSettAction->setEnabled(settingsAvailable);
    ui->settBtn->setEnabled(settingsAvailable);

    // The values come from the model's roles, so the controls show the last stored or probed
    // values without asking systemd again.
    const int state = index.data(StateRole).toInt();
    showServiceSyncState(state);
    updateStartStopAction(state);
    updateEnableDisableAction(index.data(EnablingRole).toInt());

    const bool removable = controller->isServiceRemovable();
    ui->minusBtn->setToolTip(removable ? tr("Delete current service")
                                       : tr("Sorry, this service cannot be deleted"));
    ui->minusBtn->setEnabled(removable);
    ui->deleteServiceAction->setEnabled(removable);

    // An open time sources window follows the selection (also the first one,
    // made once the services have been probed).
    if (timeSourcesWindow)
        timeSourcesWindow->setService(index.data().toString());
}

void MainWindow::restoreWindowGeometry()
{
    restoreGeometry(QSettings().value(QLatin1String(geometryKey)).toByteArray());
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // Only Cancel in the unsaved-changes question keeps the window open.
    if (!resolveUnsavedChanges()) {
        event->ignore();
        return;
    }
    // Closing before the helper's answers would drop the saves with the program.
    waitForPendingSaves();
    QSettings().setValue(QLatin1String(geometryKey), saveGeometry());
    event->accept();
}

void MainWindow::reloadConfiguration()
{
    if (!resolveUnsavedChanges())
        return;
    reloadDiscardingEdits();
}

void MainWindow::reloadDiscardingEdits()
{
    // A file read before a pending save reaches it would be read as it was.
    waitForPendingSaves();
    // The edits are dropped without saving; the refresh rebuilds the list and the editors from the
    // files.
    setConfigChanged(false);
    startRefresh();
}

void MainWindow::startRefresh()
{
    // The Refresh operation ends in finishRefresh, which systemStateReloaded calls.
    beginOperation(Operation::Refresh);
    controller->reloadSystemStateAsync();
}

void MainWindow::finishRefresh()
{
    fillServicesModel();
    fillServicesStack();
    endOperation(Operation::Refresh);
}

bool MainWindow::resolveUnsavedChanges()
{
    if (!configChanged)
        return true;
    const QMessageBox::StandardButton answer = QMessageBox::question(
        this, tr("Unsaved changes"),
        tr("Configuration was changed but not saved. \nDo you want to save changes?"),
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::NoButton);
    // Cancel returns false; No returns true without saving; Yes starts the save and then returns
    // true.
    if (answer == QMessageBox::Cancel)
        return false;
    if (answer == QMessageBox::Yes) {
        controller->applyConfig();
        followPendingSaves();
    }
    return true;
}

void MainWindow::saveChanges()
{
    controller->applyConfig();
    followPendingSaves();
    // Save and Reload are disabled while the save is pending; configChanged stays set until
    // confWrited answers.
    updateChangeDependentActions();
}

void MainWindow::followPendingSaves()
{
    const bool pending = controller->isSavePending();
    // However many saves are pending in the controller, at most one Save operation is counted: it
    // begins when saves appear and ends when none are left.
    if (pending && !isPending(Operation::Save))
        beginOperation(Operation::Save);
    else if (!pending && isPending(Operation::Save))
        endOperation(Operation::Save);
}

void MainWindow::waitForPendingSaves()
{
    // The helper answers a save later, maybe after polkit asked for a
    // password; with two services, each save has an answer of its own.
    if (!controller->isSavePending())
        return;
    updateChangeDependentActions();
    // Timers and D-Bus replies are still handled in this nested loop, but user input is held back.
    // Each save answer checks whether any save is still pending, and the loop quits once none is.
    QEventLoop loop;
    const auto check = [this, &loop]() {
        if (!controller->isSavePending())
            loop.quit();
    };
    connect(controller, &LogicController::confWrited, &loop, check);
    connect(controller, &LogicController::confWriteError, &loop, check);
    // While this flag is set, a failed save gets only a plain warning, and no reload is offered
    // from inside the wait.
    waitingForSaves = true;
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    waitingForSaves = false;
}

void MainWindow::showSaveFailure(const QString& reason, bool changedElsewhere)
{
    followPendingSaves();
    updateChangeDependentActions();
    // The status bar shows only the first non-empty line of the reason; the warning shows all of
    // it.
    const QStringList lines = reason.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    showSyncResult(1, lines.isEmpty() ? tr("Config save failed") : lines.first());
    if (!changedElsewhere || waitingForSaves) {
        warn(tr("Config save failed due to unexpected errors.") +
             (reason.isEmpty() ? QString() : QLatin1Char('\n') + reason));
        return;
    }
    const QMessageBox::StandardButton answer = QMessageBox::question(
        this, tr("Warning!"),
        tr("The configuration file was changed elsewhere since it was read, so nothing was "
           "saved:\n%1\n\nReload the configuration now? Unsaved edits will be lost.")
            .arg(reason),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton);
    // Not from inside the helper's answer: the reload replaces the editors.
    if (answer == QMessageBox::Yes)
        QTimer::singleShot(0, this, &MainWindow::reloadDiscardingEdits);
}

// Actions.

void MainWindow::showHelp()
{
    // When the help cannot be shown, the message depends on whether a guide page exists at all.
    if (vornHelpShow(QString()))
        return;
    const QString page = vornHelpPage();
    if (page.isEmpty())
        warn(tr("The user's guide is not installed."));
    else
        warn(tr("No program to open the user's guide was found.\nThe guide is the file:\n%1")
                 .arg(QDir::toNativeSeparators(page)));
}

bool MainWindow::isStartFormShown() const
{
    // The action's own text tells which form it shows, Start or Stop.
    return ui->startStopServiceAction->text() == startText;
}

void MainWindow::updateStartStopAction(int state)
{
    QAction* action = ui->startStopServiceAction;
    if (state == Stopped) {
        action->setIcon(QIcon::fromTheme(QStringLiteral("media-playback-start")));
        action->setText(startText);
        action->setIconText(startText);
        action->setToolTip(startToolTip);
        // Starting is blocked while there are unsaved changes; stopping is always offered.
        action->setEnabled(!configChanged);
    } else {
        action->setIcon(QIcon::fromTheme(QStringLiteral("media-playback-stop")));
        action->setText(stopText);
        action->setIconText(stopText);
        action->setToolTip(stopToolTip);
        action->setEnabled(true);
    }
}

void MainWindow::updateEnableDisableAction(int enabling)
{
    QAction* action = ui->enDisServiceAction;
    if (enabling == Enabled) {
        action->setIcon(QIcon::fromTheme(QStringLiteral("dialog-cancel")));
        action->setText(disableText);
        action->setIconText(disableText);
        action->setToolTip(disableToolTip);
    } else {
        action->setIcon(QIcon::fromTheme(QStringLiteral("dialog-ok-apply")));
        action->setText(enableText);
        action->setIconText(enableText);
        action->setToolTip(enableToolTip);
    }
    // Enabling or disabling is blocked while there are unsaved changes.
    action->setEnabled(!configChanged);
}

void MainWindow::updateChangeDependentActions()
{
    // While a save is pending, what is on disk is about to change: a second
    // save would overwrite the first unseen, a reload read the old file.
    const bool savePending = controller->isSavePending();
    // For example, with edits made and a save pending, Save, Reload, Restart and Enable/Disable
    // are all disabled.
    ui->saveAction->setEnabled(configChanged && !savePending);
    ui->reloadAction->setEnabled(!savePending);
    ui->restartServiceAction->setEnabled(!configChanged);
    if (isStartFormShown())
        ui->startStopServiceAction->setEnabled(!configChanged);
    ui->enDisServiceAction->setEnabled(!configChanged);
}

void MainWindow::setConfigChanged(bool changed)
{
    configChanged = changed;
    updateChangeDependentActions();
}

// The unit commands act on the selected row; without one there is nothing to
// act on, and no request goes to the privileged helper.

void MainWindow::startStopSelectedService()
{
    const QModelIndex index = ui->servicesListView->currentIndex();
    if (!index.isValid())
        return;
    // A stopped service is started and probed for its state and start result; any other state
    // leads to a stop, probed for its state only.
    if (index.data(StateRole).toInt() == Stopped)
        runUnitCommand(index, &LogicController::startServiceByDbus,
                       LogicController::ProbeState | LogicController::ProbeStartResult);
    else
        runUnitCommand(index, &LogicController::stopServiceByDbus, LogicController::ProbeState);
}

void MainWindow::restartSelectedService()
{
    const QModelIndex index = ui->servicesListView->currentIndex();
    if (!index.isValid())
        return;
    runUnitCommand(index, &LogicController::restartServiceByDbus,
                   LogicController::ProbeState | LogicController::ProbeStartResult);
}

void MainWindow::enableDisableSelectedService()
{
    const QModelIndex index = ui->servicesListView->currentIndex();
    if (!index.isValid())
        return;
    // An enabled service is disabled; any other enabling value leads to an enable.
    runUnitCommand(index,
                   index.data(EnablingRole).toInt() == Enabled
                       ? &LogicController::disableServiceByDbus
                       : &LogicController::enableServiceByDbus,
                   LogicController::ProbeEnabling);
}

void MainWindow::runUnitCommand(const QModelIndex& index,
                                void (LogicController::*command)(const QString&), int aspects)
{
    // While a unit command is pending, the command actions are disabled, so this field holds the
    // aspects of one command.
    commandAspects = aspects;
    beginOperation(Operation::UnitCommand);
    (controller->*command)(index.data().toString());
}

void MainWindow::unitCommandFinished(const QString& service, const QString& error)
{
    // A finish that arrives when no unit command is pending here is ignored.
    if (!isPending(Operation::UnitCommand))
        return;
    if (!error.isEmpty()) {
        const QStringList lines = error.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        showSyncResult(1, lines.isEmpty() ? error : lines.first());
    }
    const QList<QStandardItem*> rows = servicesModel->findItems(service, Qt::MatchExactly, 0);
    // A service that is no longer listed cannot be probed, so any error is reported at once and
    // the command ends here.
    if (rows.isEmpty()) {
        if (!error.isEmpty())
            warn(tr("The command for service %1 failed:\n%2").arg(service, error));
        endOperation(Operation::UnitCommand);
        return;
    }
    // The warning waits for the probe: a start that left the unit down is
    // told once, with the helper's reason before the unit's report.
    probeRow(rows.first()->index(), commandAspects, true, error);
}

void MainWindow::probeRow(const QModelIndex& index, int aspects, bool endsUnitCommand,
                          const QString& commandError)
{
    // The controller's request id is the key that ties the answer in showProbedService to what
    // this probe was for.
    pendingProbes.insert(controller->probeServiceAsync(index.data().toString(), aspects),
                         {aspects, endsUnitCommand, commandError});
}

void MainWindow::showProbedService(int request, const QString& service, int state, int enabling,
                                   const QString& startResult)
{
    if (!pendingProbes.contains(request))
        return;
    // take() removes the entry, so each answer is handled only once.
    const PendingProbe answered = pendingProbes.take(request);

    // A failed start is reported once: with the command error "E" and the unit's report "R", the
    // warning holds "E", a newline, then "R".
    if ((answered.aspects & LogicController::ProbeStartResult) && !startResult.isEmpty())
        warn(tr("Service %1 can't start.\nAdditional information below:\n%2")
                 .arg(service, answered.commandError.isEmpty()
                                   ? startResult
                                   : answered.commandError + QLatin1Char('\n') + startResult));
    else if (!answered.commandError.isEmpty())
        warn(tr("The command for service %1 failed:\n%2").arg(service, answered.commandError));
    // The list may have been rebuilt meanwhile; the service keeps its name.
    const QList<QStandardItem*> rows = servicesModel->findItems(service, Qt::MatchExactly, 0);
    if (!rows.isEmpty()) {
        if (answered.aspects & LogicController::ProbeState)
            showRowState(rows.first()->index(), state);
        if (answered.aspects & LogicController::ProbeEnabling)
            showRowEnabling(rows.first()->index(), enabling);
    }
    // Only a probe started by a unit command ends that operation; a plain state refresh does not.
    if (answered.endsUnitCommand)
        endOperation(Operation::UnitCommand);
}

void MainWindow::refreshCurrentState(const QModelIndex& index)
{
    if (index.isValid())
        probeRow(index, LogicController::ProbeState, false);
}

void MainWindow::showRowState(const QModelIndex& index, int state)
{
    servicesModel->setData(index, state, StateRole);
    setRowStateIcon(index.row(), state);
    // The actions and the status bar belong to the selected row only.
    if (index != ui->servicesListView->currentIndex())
        return;
    updateStartStopAction(state);
    // A result in the status bar keeps its five seconds; the state follows.
    if (statusRestoreTimer->isActive())
        lastShownState = state;
    else
        showServiceSyncState(state);
}

void MainWindow::showRowEnabling(const QModelIndex& index, int enabling)
{
    servicesModel->setData(index, enabling, EnablingRole);
    if (index == ui->servicesListView->currentIndex())
        updateEnableDisableAction(enabling);
}

// Operations in flight.

void MainWindow::beginOperation(Operation operation)
{
    // Counts are kept per kind, so overlapping operations of one kind keep the window busy until
    // the last one ends.
    ++pendingOperations[operation];
    showBusyState();
}

void MainWindow::endOperation(Operation operation)
{
    // An end that has no matching begin is ignored, so counts never drop below zero.
    if (pendingOperations.value(operation) <= 0)
        return;
    if (--pendingOperations[operation] == 0)
        pendingOperations.remove(operation);
    showBusyState();
}

bool MainWindow::isPending(Operation operation) const
{
    return pendingOperations.value(operation) > 0;
}

void MainWindow::showBusyState()
{
    const bool refreshing = isPending(Operation::Refresh);
    // For example, with only a save pending, the command actions are blocked while the list, the
    // editors and the list actions stay usable.
    const bool commandsBlocked =
        refreshing || isPending(Operation::UnitCommand) || isPending(Operation::Save);
    const bool syncing = isPending(Operation::Sync);
    // A group gives its actions back in the state they would have had.
    commandActions->setEnabled(!commandsBlocked);
    listActions->setEnabled(!refreshing);
    syncActions->setEnabled(!syncing);
    // The list and the editors are replaced when a refresh ends.
    ui->groupBox->setEnabled(!refreshing);
    ui->stackedWidget->setEnabled(!refreshing);

    const auto setBusyCursor = [](QWidget* widget, bool busy) {
        if (!widget)
            return;
        if (busy)
            widget->setCursor(Qt::BusyCursor);
        else
            widget->unsetCursor();
    };
    for (QAction* action : commandActions->actions())
        setBusyCursor(ui->toolBar->widgetForAction(action), commandsBlocked);
    for (QAction* action : syncActions->actions())
        setBusyCursor(ui->toolBar->widgetForAction(action), syncing);
    setBusyCursor(ui->groupBox, refreshing);
    setBusyCursor(ui->stackedWidget, refreshing);

    // Only one message shows at a time, by priority: refresh, then unit command, then save. A sync
    // uses the labels instead.
    if (refreshing)
        ui->statusBar->showMessage(tr("Reading the state of the services..."));
    else if (isPending(Operation::UnitCommand))
        ui->statusBar->showMessage(tr("Waiting for the service command to finish..."));
    else if (isPending(Operation::Save))
        ui->statusBar->showMessage(tr("Saving the configuration..."));
    else
        ui->statusBar->clearMessage();
}

void MainWindow::warn(const QString& text)
{
    QMessageBox::warning(this, tr("Warning!"), text, QMessageBox::Ok);
}

// Status bar.

void MainWindow::createStatusLabels()
{
    statusIconLabel = new QLabel(this);
    statusIconLabel->setObjectName(QStringLiteral("statusIconLabel"));
    statusTextLabel = new QLabel(this);
    statusTextLabel->setObjectName(QStringLiteral("statusTextLabel"));
    // QStatusBar's temporary messages from showBusyState cover these normal widgets while they are
    // shown.
    ui->statusBar->addWidget(statusIconLabel);
    ui->statusBar->addWidget(statusTextLabel);
    statusRestoreTimer = new QTimer(this);
    // Each new result restarts the single-shot timer, so the latest result gets the full five
    // seconds.
    statusRestoreTimer->setSingleShot(true);
    statusRestoreTimer->setInterval(statusRestoreMs);
    connect(statusRestoreTimer, &QTimer::timeout, this, &MainWindow::restoreStatusBar);
}

void MainWindow::setStatusIcon(const QString& iconName)
{
    statusIconLabel->setPixmap(QIcon::fromTheme(iconName).pixmap(statusIconSize, statusIconSize,
                                                                 QIcon::Normal, QIcon::Off));
}

void MainWindow::showServiceSyncState(int state)
{
    // The state is remembered for restoreStatusBar and for the wording of showSaveResult.
    lastShownState = state;
    switch (state) {
    case Stopped:
        setStatusIcon(QStringLiteral("media-playback-stop"));
        statusTextLabel->setText(tr("Synchronization service is not active."));
        break;
    case Running:
        setStatusIcon(QStringLiteral("dialog-warning"));
        statusTextLabel->setText(
            tr("Service is out of sync. Perhaps it will sync a little later."));
        break;
    case Synchronized:
        setStatusIcon(QStringLiteral("dialog-ok-apply"));
        statusTextLabel->setText(tr("Service is synchronized."));
        break;
    default:
        break;
    }
}

void MainWindow::showSyncWaiting()
{
    setStatusIcon(QStringLiteral("timer"));
    statusTextLabel->setText(tr("Waiting for time sync"));
}

void MainWindow::showSyncResult(int kind, const QString& text)
{
    // Kind 0 shows the OK icon and kind 1 the warning icon; any other kind keeps the current icon.
    if (kind == 0)
        setStatusIcon(QStringLiteral("dialog-ok-apply"));
    else if (kind == 1)
        setStatusIcon(QStringLiteral("dialog-warning"));
    statusTextLabel->setText(text);
    statusRestoreTimer->start();
}

void MainWindow::showSyncError(const QString& message)
{
    const QStringList lines = message.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    showSyncResult(1, lines.isEmpty() ? tr("Time sync error") : lines.first());
}

void MainWindow::showSaveResult()
{
    // The helper restarts only a service that was running.
    showSyncResult(0, lastShownState == Stopped ? tr("Configuration saved, service left stopped.")
                                                : tr("Configuration saved, service restarted."));
}

void MainWindow::restoreStatusBar()
{
    showServiceSyncState(lastShownState);
}

// One-shot sync.

void MainWindow::showSyncDialog()
{
    if (!syncNowDialog)
        syncNowDialog = new SyncNowDialog(this);
    // The dialog is made once and reused, with the server list refreshed before each showing.
    syncNowDialog->setServers(controller->getListServersToSync());
    if (execWithTitleOnly(syncNowDialog) != QDialog::Accepted)
        return;
    showSyncWaiting();
    // Without network, no Sync operation is counted; if an end arrives anyway, endOperation
    // ignores it.
    if (networkAllowed)
        beginOperation(Operation::Sync);
    controller->saveAddrAndSyncNow(syncNowDialog->selectedServer());
}

// Packages.

void MainWindow::showChoosePackDialog()
{
    const QStringList candidates = controller->getNotInstalledServicesNames();
    if (candidates.isEmpty()) {
        warn(tr("Every supported time synchronization service is already installed."));
        return;
    }

    // Keep only the conflicting services that are installed now: those that
    // installing the candidate would remove.
    QMap<QString, QStringList> conflicts;
    for (const QString& candidate : candidates) {
        QStringList installed = controller->getConflictedServices(candidate);
        // Candidates are not installed, so they are struck out. For example, if candidate A
        // conflicts with B and C and C is also a candidate, A maps to just B.
        for (const QString& other : candidates)
            installed.removeOne(other);
        conflicts.insert(candidate, installed);
    }

    // The dialog is made once; later calls only refill its conflicts.
    if (!choosePackDialog)
        choosePackDialog = new ChoosePackDialog(conflicts, this);
    else
        choosePackDialog->setConflicts(conflicts);
    if (execWithTitleOnly(choosePackDialog) == QDialog::Accepted)
        installService(choosePackDialog->selectedService());
}

void MainWindow::installService(const QString& name)
{
    // A successful start of the installer changes nothing in the list shown, so the user is
    // reminded to reload.
    if (controller->tryToInstallService(name)) {
        showReloadReminder();
        return;
    }
    QMessageBox::critical(this, tr("Error!"),
                          tr("Synaptic failed to start. Try to install %1 package manually.")
                              .arg(controller->getPackageNameByServiceName(name)),
                          QMessageBox::Ok);
}

void MainWindow::confirmUninstall()
{
    const QModelIndex index = ui->servicesListView->currentIndex();
    if (!index.isValid())
        return;
    const QString name = index.data().toString();
    const QMessageBox::StandardButton answer = QMessageBox::question(
        this, tr("Warning!"), tr("Do you really want to uninstall %1 service?").arg(name),
        QMessageBox::Yes | QMessageBox::Cancel, QMessageBox::NoButton);
    if (answer == QMessageBox::Yes)
        uninstallCurrentService();
}

void MainWindow::uninstallCurrentService()
{
    if (controller->tryToUninstallCurrentService()) {
        showReloadReminder();
        return;
    }
    // The name is read only to find the package name for the error message.
    const QString name = ui->servicesListView->currentIndex().data().toString();
    QMessageBox::critical(this, tr("Error!"),
                          tr("Synaptic failed to start. Try to uninstall %1 package manually.")
                              .arg(controller->getPackageNameByServiceName(name)),
                          QMessageBox::Ok);
}

void MainWindow::showReloadReminder()
{
    QMessageBox::warning(
        this, tr("Warning!"),
        tr("Don't forget to reload the configuration after changing the list of services."),
        QMessageBox::Yes);
}
