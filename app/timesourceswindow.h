#pragma once

#include "clockstatus.h"
#include "ntpservertest.h"
#include "timesource.h"

#include <QElapsedTimer>
#include <QIcon>
#include <QTimer>
#include <QWidget>

namespace Ui {
class TimeSourcesWindow;
}

class ClockCollector;
class OffsetPlot;
class QSortFilterProxyModel;
class SourcesCollector;
class TimeSourcesModel;

// A window beside the main window that shows, live, what the selected time
// service does: the state of the system clock, the service's sources and
// their offsets over time, and a one-off test of any NTP server. It looks
// again every RefreshMs while it is shown and never waits for an answer.
class TimeSourcesWindow : public QWidget
{
    Q_OBJECT

public:
    static constexpr int RefreshMs = 2000;

    explicit TimeSourcesWindow(QWidget* parent = nullptr);
    ~TimeSourcesWindow() override;

    // The service by its unit name ("chrony"); a new service starts a new plot.
    void setService(const QString& unit);

    // The icon of the action that opens the window: the theme's, else our own.
    static QIcon actionIcon();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void refresh();
    void showSources(const SourcesReport& report);
    void showClock(const ClockStatus& status);
    void copySources();
    void testServer();
    void showTestOutcome(const NtpServerTest::Outcome& outcome);
    void highlightCurrentSource();

    Ui::TimeSourcesWindow* ui = nullptr;
    TimeSourcesModel* model = nullptr;
    QSortFilterProxyModel* sortedModel = nullptr;
    SourcesCollector* sourcesCollector = nullptr;
    ClockCollector* clockCollector = nullptr;
    OffsetPlot* plot = nullptr;
    NtpServerTest* serverTest = nullptr;
    QTimer refreshTimer;
    QElapsedTimer sinceStart; // restarted for every new service
    QString unit;
};
