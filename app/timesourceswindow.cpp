/*
 * Builds the live time-sources window and wires its parts together. Two collectors feed a table
 * model, viewed through a sorting proxy, along with an offset plot and the clock labels, while a
 * server test reports into its own label. A timer that runs only while the window is shown calls
 * refresh, which starts each collector only when it is idle; their collected signals land in
 * showSources and showClock. setService clears the table, plot and labels and resets the
 * elapsed-time origin, so a new service's samples start a fresh plot at zero seconds. The table's
 * current row decides which source the plot highlights.
 */
#include "timesourceswindow.h"

#include "clockcollector.h"
#include "offsetplot.h"
#include "sourcescollector.h"
#include "timesourcesmodel.h"
#include "ui_timesourceswindow.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLocale>
#include <QPushButton>
#include <QSortFilterProxyModel>

namespace {

// Empty text hides the label, so one call both clears and hides it; any other text shows it.
void showProblem(QLabel* label, const QString& text)
{
    label->setText(text);
    label->setVisible(!text.isEmpty());
}

} // namespace

TimeSourcesWindow::TimeSourcesWindow(QWidget* parent) : QWidget(parent, Qt::Window)
{
    ui = new Ui::TimeSourcesWindow;
    ui->setupUi(this);

    model = new TimeSourcesModel(this);
    sortedModel = new QSortFilterProxyModel(this);
    sortedModel->setSourceModel(model);
    sortedModel->setSortRole(TimeSourcesModel::SortRole);
    ui->sourcesTV->setModel(sortedModel);
    ui->sourcesTV->sortByColumn(TimeSourcesModel::State, Qt::AscendingOrder);
    ui->sourcesTV->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    ui->sourcesTV->horizontalHeader()->setStretchLastSection(true);
    ui->sourcesTV->verticalHeader()->hide();

    auto* copyAction = new QAction(tr("Copy"), ui->sourcesTV);
    copyAction->setShortcut(QKeySequence::Copy);
    // This context limits the Copy shortcut to when the table or a child of it has focus, so
    // Ctrl+C in the server field still copies that field's own text.
    copyAction->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    ui->sourcesTV->addAction(copyAction);
    connect(copyAction, &QAction::triggered, this, &TimeSourcesWindow::copySources);
    connect(ui->copyBtn, &QPushButton::clicked, this, &TimeSourcesWindow::copySources);

    plot = new OffsetPlot(ui->plotGB);
    ui->plotLayout->addWidget(plot);
    // The view creates its selection model in setModel, so this connection must come after the
    // model is set.
    connect(ui->sourcesTV->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &TimeSourcesWindow::highlightCurrentSource);

    // A warning that cannot be missed: more than one service steering the clock.
    ui->conflictLabel->setStyleSheet(
        QStringLiteral("QLabel { color: #a00000; font-weight: bold; }"));
    ui->problemLabel->setStyleSheet(QStringLiteral("QLabel { color: #a00000; }"));
    // All three labels start hidden until a report or a clock status gives them text.
    showProblem(ui->conflictLabel, QString());
    showProblem(ui->problemLabel, QString());
    showProblem(ui->summaryLabel, QString());

    sourcesCollector = new SourcesCollector(this);
    clockCollector = new ClockCollector(this);
    connect(sourcesCollector, &SourcesCollector::collected, this, &TimeSourcesWindow::showSources);
    connect(clockCollector, &ClockCollector::collected, this, &TimeSourcesWindow::showClock);

    serverTest = new NtpServerTest(this);
    connect(ui->testBtn, &QPushButton::clicked, this, &TimeSourcesWindow::testServer);
    connect(ui->serverLE, &QLineEdit::returnPressed, this, &TimeSourcesWindow::testServer);
    connect(serverTest, &NtpServerTest::finished, this, &TimeSourcesWindow::showTestOutcome);
    // The window's one field takes the keyboard first.
    ui->serverLE->setFocus();

    connect(ui->closeBB, &QDialogButtonBox::rejected, this, &QWidget::close);

    // The timer is only configured here; showEvent starts it and hideEvent stops it, so a hidden
    // window starts no collections.
    refreshTimer.setInterval(RefreshMs);
    connect(&refreshTimer, &QTimer::timeout, this, &TimeSourcesWindow::refresh);
    // Plot times are seconds counted from here, or from the last change of service.
    sinceStart.start();
}

TimeSourcesWindow::~TimeSourcesWindow()
{
    delete ui;
}

QIcon TimeSourcesWindow::actionIcon()
{
    // The fallback lives in the window's static library, which must register it.
    Q_INIT_RESOURCE(vornapp);
    return QIcon::fromTheme(QStringLiteral("network-server"),
                            QIcon(QStringLiteral(":/vorn-admin-time/icons/time-sources.png")));
}

void TimeSourcesWindow::setService(const QString& unit)
{
    // Passing the same unit again does nothing, so a repeated call keeps the plot's history.
    if (unit == this->unit)
        return;
    this->unit = unit;
    sourcesCollector->setService(SourcesCollector::serviceFromUnit(unit));
    ui->sourcesGB->setTitle(unit.isEmpty() ? tr("Sources") : tr("Sources of %1").arg(unit));
    model->setSources({});
    plot->clear();
    showProblem(ui->summaryLabel, QString());
    showProblem(ui->problemLabel, QString());
    // The new service's first sample lands near zero seconds on the cleared plot.
    sinceStart.restart();
    // While the window is hidden, nothing is collected; showEvent refreshes once it is shown.
    if (isVisible())
        refresh();
}

void TimeSourcesWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Refreshing at once fills the window without waiting RefreshMs for the first tick.
    refresh();
    refreshTimer.start();
}

void TimeSourcesWindow::hideEvent(QHideEvent* event)
{
    refreshTimer.stop();
    QWidget::hideEvent(event);
}

void TimeSourcesWindow::refresh()
{
    // A look still under way is not started again: a slow tool never piles up.
    if (!sourcesCollector->isBusy())
        sourcesCollector->collect();
    if (!clockCollector->isBusy())
        clockCollector->collect();
}

void TimeSourcesWindow::showSources(const SourcesReport& report)
{
    model->setSources(report.sources);
    // Milliseconds become seconds, e.g. 4500 ms elapsed gives a sample at 4.5.
    plot->addSamples(static_cast<double>(sinceStart.elapsed()) / 1000, report.sources);
    // The rows were just replaced, so the highlight is read again from the view's current row.
    highlightCurrentSource();
    showProblem(ui->summaryLabel, report.summary);
    QString problem = report.problem;
    // The empty table gets its own message only when the report has no problem, no sources and no
    // summary; for unit "chrony" it reads "chrony reports no sources."
    if (problem.isEmpty() && report.sources.isEmpty() && report.summary.isEmpty())
        problem = tr("%1 reports no sources.").arg(unit);
    showProblem(ui->problemLabel, problem);
}

void TimeSourcesWindow::showClock(const ClockStatus& status)
{
    switch (status.sync) {
    case ClockStatus::Sync::Synchronised:
        ui->clockStateLabel->setText(tr("The system clock is synchronised."));
        break;
    case ClockStatus::Sync::NotSynchronised:
        ui->clockStateLabel->setText(tr("The system clock is not synchronised."));
        break;
    // For Unknown, the label appends syncProblem as the reason.
    case ClockStatus::Sync::Unknown:
        ui->clockStateLabel->setText(tr("Whether the system clock is synchronised is not known: %1")
                                         .arg(status.syncProblem));
        break;
    }

    QStringList steering;
    QStringList names;
    for (const ClockStatus::RunningService& service : status.running) {
        names << service.unit;
        // The start time is shown, in the locale's short format, only when it is valid.
        steering << (service.since.isValid()
                         ? tr("%1 steers the clock, running since %2.")
                               .arg(service.unit,
                                    QLocale().toString(service.since, QLocale::ShortFormat))
                         : tr("%1 steers the clock.").arg(service.unit));
    }
    // With no running service there is still one line: either that nothing steers the clock or, if
    // the service query failed, its reason.
    if (steering.isEmpty())
        steering
            << (status.servicesProblem.isEmpty()
                    ? tr("No time service runs: nothing steers the clock.")
                    : tr("Which time services run is not known: %1").arg(status.servicesProblem));
    ui->steeringLabel->setText(steering.join(QLatin1Char('\n')));
    // The warning appears only for two or more services, e.g. "(chrony, ntp)"; with zero or one,
    // the empty text hides the label.
    showProblem(ui->conflictLabel, names.size() > 1
                                       ? tr("Warning: more than one time service runs (%1). They "
                                            "fight over the clock; stop all but one.")
                                             .arg(names.join(QStringLiteral(", ")))
                                       : QString());
}

void TimeSourcesWindow::copySources()
{
    QModelIndexList rows;
    // Selected rows are proxy indexes; they are mapped to the model's own rows because toText
    // reads the model, not the sorted view.
    const QModelIndexList selected = ui->sourcesTV->selectionModel()->selectedRows();
    for (const QModelIndex& index : selected)
        rows << sortedModel->mapToSource(index);
    QApplication::clipboard()->setText(model->toText(rows));
}

void TimeSourcesWindow::testServer()
{
    // A test under way ignores further clicks and Enter presses; the button stays disabled until
    // showTestOutcome.
    if (serverTest->isRunning())
        return;
    const QString server = ui->serverLE->text().trimmed();
    // A rejected start leaves the button enabled and names the text as no host name or address.
    if (!serverTest->start(server)) {
        ui->testResultLabel->setText(tr("\"%1\" is not a host name or address.").arg(server));
        return;
    }
    ui->testBtn->setEnabled(false);
    ui->testResultLabel->setText(tr("Asking %1…").arg(server));
}

void TimeSourcesWindow::showTestOutcome(const NtpServerTest::Outcome& outcome)
{
    // The button is enabled again whatever the outcome, so another test can be started.
    ui->testBtn->setEnabled(true);
    ui->testResultLabel->setText(NtpServerTest::describe(outcome));
}

void TimeSourcesWindow::highlightCurrentSource()
{
    // An invalid index, meaning no current row, gives an empty key, which plot->highlight receives
    // in place of a source's key.
    const QModelIndex current = sortedModel->mapToSource(ui->sourcesTV->currentIndex());
    plot->highlight(current.isValid() ? OffsetPlot::keyOf(model->sources().at(current.row()))
                                      : QString());
}
