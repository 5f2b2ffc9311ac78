/*
 * Plots each time source's offset in milliseconds against the seconds the window has been open.
 * Each source gets its own line series, found by keyOf() in a map. addSamples() creates series as
 * needed, appends one point per source and rescales both axes through updateRanges(). highlight()
 * stores the chosen key so that series created later get the same pen width.
 */
#include "offsetplot.h"

#include <QPen>
#include <QtCharts/QChart>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>

#include <algorithm>

using namespace QtCharts;

OffsetPlot::OffsetPlot(QWidget* parent) : QChartView(parent)
{
    auto* plot = new QChart;
    plot->legend()->setAlignment(Qt::AlignRight);
    timeAxis = new QValueAxis(plot);
    timeAxis->setTitleText(tr("Seconds since the window opened"));
    timeAxis->setLabelFormat(QStringLiteral("%.0f"));
    offsetAxis = new QValueAxis(plot);
    offsetAxis->setTitleText(tr("ms"));
    plot->addAxis(timeAxis, Qt::AlignBottom);
    plot->addAxis(offsetAxis, Qt::AlignLeft);
    // The view made a chart of its own and only lets go of it when replaced.
    QChart* made = chart();
    setChart(plot);
    delete made;
    setRenderHint(QPainter::Antialiasing);
    setMinimumHeight(180);
    updateRanges();
}

QString OffsetPlot::keyOf(const TimeSource& source)
{
    return source.address.isEmpty() ? source.name : source.address;
}

void OffsetPlot::addSamples(double secondsOpen, const QVector<TimeSource>& sources)
{
    for (const TimeSource& source : sources) {
        // A source with no offset adds no point and does not create a line.
        if (std::isnan(source.offsetSeconds))
            continue;
        const QString key = keyOf(source);
        QLineSeries* line = series.value(key);
        if (!line) {
            line = new QLineSeries(chart());
            line->setName(key);
            chart()->addSeries(line);
            line->attachAxis(timeAxis);
            line->attachAxis(offsetAxis);
            series.insert(key, line);
            // Reapplies the stored highlight so the new line gets its pen width, thick if its key
            // is the chosen one.
            highlight(highlighted);
        }
        // Seconds to milliseconds: an offset of 0.0042 is plotted as 4.2.
        line->append(secondsOpen, source.offsetSeconds * 1000);
    }
    updateRanges();
}

void OffsetPlot::highlight(const QString& key)
{
    highlighted = key;
    for (auto it = series.cbegin(); it != series.cend(); ++it) {
        QPen pen = it.value()->pen();
        // A key with no line leaves every line thin.
        pen.setWidthF(it.key() == key ? 3.5 : 1.2);
        it.value()->setPen(pen);
    }
}

void OffsetPlot::clear()
{
    // The series are freed with the chart's list, so the map is emptied too to avoid dangling
    // pointers.
    chart()->removeAllSeries();
    series.clear();
    updateRanges();
}

int OffsetPlot::pointCount(const QString& key) const
{
    const QLineSeries* line = series.value(key);
    return line ? line->count() : 0;
}

void OffsetPlot::updateRanges()
{
    double last = 0;
    double low = 0;
    double high = 0;
    bool any = false;
    for (const QLineSeries* line : qAsConst(series)) {
        const QVector<QPointF> points = line->pointsVector();
        for (const QPointF& point : points) {
            last = std::max(last, point.x());
            low = any ? std::min(low, point.y()) : point.y();
            high = any ? std::max(high, point.y()) : point.y();
            any = true;
        }
    }
    // The time axis spans at least 0 to 10 seconds.
    timeAxis->setRange(0, std::max(last, 10.0));
    // Some room around the lines, and a visible band even for a flat one.
    const double margin = std::max((high - low) * 0.1, 0.01);
    offsetAxis->setRange(low - margin, high + margin);
}
