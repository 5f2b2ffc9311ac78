#pragma once

#include "timesource.h"

#include <QAbstractTableModel>

// The sources of one service as table rows, each value with its unit. The
// sort role gives plain numbers, so that a proxy sorts offsets and polls by
// value and not by their text.
class TimeSourcesModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { Address, Name, State, Stratum, Poll, Reach, Offset, Delay, Jitter, ColumnCount };
    enum { SortRole = Qt::UserRole + 1 };

    explicit TimeSourcesModel(QObject* parent = nullptr);

    void setSources(const QVector<TimeSource>& sources);
    const QVector<TimeSource>& sources() const { return rows; }

    // The rows as tab-separated text with a heading line, for the clipboard.
    QString toText(const QModelIndexList& only = {}) const;

    static QString stateText(TimeSource::State state);
    static QString reachText(int reach);
    static QString secondsText(double seconds);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    QVector<TimeSource> rows;
};
