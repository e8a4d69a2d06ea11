// The traffic log as a table for the log window. Follows the log in batches (Sync), not entry by
// entry, so a busy line costs the view one insert per batch; while paused it shows what it had
// and counts what is waiting. Rows the ring drops leave the table at once.
#pragma once

#include <QAbstractTableModel>

#include "TrafficLogEntry.h"

class TrafficLog;

class TrafficLogModel : public QAbstractTableModel {
    Q_OBJECT

public:
    // The entry's kind (TrafficKind as int), for the filter.
    static constexpr int KindRole = Qt::UserRole + 1;

    explicit TrafficLogModel(TrafficLog* log, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    const TrafficLogEntry& EntryAt(int row) const;
    // The log's sequence number of a row.
    qint64 SeqOf(int row) const { return first_ + row; }
    // Takes in the entries recorded since the last call, unless paused.
    void Sync();
    void SetPaused(bool paused);
    bool Paused() const { return paused_; }
    // Entries recorded and not yet in the table.
    qint64 Waiting() const;

private:
    void dropBelow(qint64 newFirstSeq);
    void reset();

    TrafficLog* log_;
    qint64 first_ = 0;  // sequence number of row 0
    int count_ = 0;
    bool paused_ = false;
};
