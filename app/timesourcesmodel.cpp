/*
 * A table model that shows the latest TimeSource rows, one column per field. It returns text for
 * display and raw numbers under SortRole for sorting. setSources either refreshes the values in
 * place or resets the model. toText renders the same display text as tab-separated lines for
 * copying.
 */
#include "timesourcesmodel.h"

#include <QSet>

TimeSourcesModel::TimeSourcesModel(QObject* parent) : QAbstractTableModel(parent) {}

void TimeSourcesModel::setSources(const QVector<TimeSource>& sources)
{
    // Same rows, new values: keep the views' selection and scroll position.
    bool sameRows = sources.size() == rows.size();
    for (int i = 0; sameRows && i < rows.size(); ++i)
        sameRows =
            sources.at(i).address == rows.at(i).address && sources.at(i).name == rows.at(i).name;
    if (sameRows) {
        rows = sources;
        if (!rows.isEmpty())
            emit dataChanged(index(0, 0), index(rows.size() - 1, ColumnCount - 1));
        return;
    }
    // Any other change resets the model, which drops the views' selection tied to the old rows.
    beginResetModel();
    rows = sources;
    endResetModel();
}

QString TimeSourcesModel::stateText(TimeSource::State state)
{
    switch (state) {
    case TimeSource::State::Selected:
        return tr("selected");
    case TimeSource::State::Candidate:
        return tr("candidate");
    case TimeSource::State::Outlier:
        return tr("outlier");
    case TimeSource::State::Falseticker:
        return tr("falseticker");
    case TimeSource::State::Unreachable:
        return tr("unreachable");
    case TimeSource::State::Unusable:
        return tr("not usable");
    case TimeSource::State::Unknown:
        return tr("unknown");
    }
    return QString();
}

// reach & 0xff in binary, padded to eight digits: 5 gives "00000101" and 255 gives "11111111". A
// negative reach gives an empty cell.
QString TimeSourcesModel::reachText(int reach)
{
    // Oldest poll on the left, as the register shifts.
    return reach < 0 ? QString()
                     : QString::number(reach & 0xff, 2).rightJustified(8, QLatin1Char('0'));
}

QString TimeSourcesModel::secondsText(double seconds)
{
    if (std::isnan(seconds))
        return QString();
    const double magnitude = std::fabs(seconds);
    if (magnitude >= 1)
        return tr("%1 s").arg(seconds, 0, 'f', 3);
    if (magnitude >= 1e-3)
        return tr("%1 ms").arg(seconds * 1e3, 0, 'f', 3);
    return tr("%1 µs").arg(seconds * 1e6, 0, 'f', 1);
}

int TimeSourcesModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : rows.size();
}

int TimeSourcesModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant TimeSourcesModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rows.size())
        return QVariant();
    const TimeSource& source = rows.at(index.row());
    const bool sort = role == SortRole;
    // Alignment relies on the column order: Stratum and every column after it are right-aligned
    // numbers.
    if (role == Qt::TextAlignmentRole)
        return index.column() >= Stratum ? int(Qt::AlignRight | Qt::AlignVCenter)
                                         : int(Qt::AlignLeft | Qt::AlignVCenter);
    if (role != Qt::DisplayRole && !sort)
        return QVariant();
    // Under SortRole a count gives its raw value, so an unknown -1 sorts before zero. For display,
    // a negative count is an empty cell.
    const auto count = [sort](int value, const QString& text) -> QVariant {
        if (sort)
            return value;
        return value < 0 ? QString() : text;
    };
    // Unknown seconds sort as -1e300, below any real value, because NaN has no order.
    const auto seconds = [sort](double value) -> QVariant {
        if (sort)
            return std::isnan(value) ? -1e300 : value;
        return secondsText(value);
    };
    switch (static_cast<Column>(index.column())) {
    case Address:
        // The reference-clock note is added to display text only, so sorting by address ignores
        // it.
        return source.refclock && !sort ? tr("%1 (reference clock)").arg(source.address)
                                        : source.address;
    case Name:
        return source.name;
    case State:
        return sort ? QVariant(static_cast<int>(source.state)) : stateText(source.state);
    case Stratum:
        return count(source.stratum, QString::number(source.stratum));
    case Poll:
        return count(source.pollSeconds, tr("%1 s").arg(source.pollSeconds));
    case Reach:
        return count(source.reach, reachText(source.reach));
    case Offset:
        return seconds(source.offsetSeconds);
    case Delay:
        return seconds(source.delaySeconds);
    case Jitter:
        return seconds(source.jitterSeconds);
    case ColumnCount:
        break;
    }
    return QVariant();
}

QVariant TimeSourcesModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QVariant();
    switch (static_cast<Column>(section)) {
    case Address:
        return tr("Address");
    case Name:
        return tr("Name");
    case State:
        return tr("State");
    case Stratum:
        return tr("Stratum");
    case Poll:
        return tr("Poll");
    case Reach:
        return tr("Reach");
    case Offset:
        return tr("Offset");
    case Delay:
        return tr("Delay");
    case Jitter:
        return tr("Jitter");
    case ColumnCount:
        break;
    }
    return QVariant();
}

QString TimeSourcesModel::toText(const QModelIndexList& only) const
{
    // Only the row numbers of the given indexes matter, deduplicated by the set. An empty list
    // copies every row.
    QSet<int> wanted;
    for (const QModelIndex& index : only)
        wanted.insert(index.row());
    QStringList lines;
    QStringList heading;
    for (int column = 0; column < ColumnCount; ++column)
        heading << headerData(column, Qt::Horizontal).toString();
    lines << heading.join(QLatin1Char('\t'));
    // Rows follow model order, not selection order. Each cell is the DisplayRole text, cells are
    // joined by tabs, and the result ends with a newline.
    for (int row = 0; row < rows.size(); ++row) {
        if (!wanted.isEmpty() && !wanted.contains(row))
            continue;
        QStringList cells;
        for (int column = 0; column < ColumnCount; ++column)
            cells << data(index(row, column)).toString();
        lines << cells.join(QLatin1Char('\t'));
    }
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}
