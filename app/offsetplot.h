#pragma once

#include "timesource.h"

#include <QMap>
#include <QString>
#include <QtCharts/QChartView>

QT_CHARTS_BEGIN_NAMESPACE
class QLineSeries;
class QValueAxis;
QT_CHARTS_END_NAMESPACE

// Each source's offset over the time the window has been open, one line per
// source, so that a drifting or jumping source stands out. The source chosen
// in the table is drawn thicker.
class OffsetPlot : public QtCharts::QChartView
{
    Q_OBJECT

public:
    explicit OffsetPlot(QWidget* parent = nullptr);

    // The sources as seen secondsOpen after the window opened.
    void addSamples(double secondsOpen, const QVector<TimeSource>& sources);
    void highlight(const QString& key);
    void clear();

    // The key of a source's line: its address, or its name when it has none.
    static QString keyOf(const TimeSource& source);
    QStringList lines() const { return series.keys(); }
    int pointCount(const QString& key) const;

private:
    void updateRanges();

    QMap<QString, QtCharts::QLineSeries*> series;
    QtCharts::QValueAxis* timeAxis = nullptr;
    QtCharts::QValueAxis* offsetAxis = nullptr;
    QString highlighted;
};
