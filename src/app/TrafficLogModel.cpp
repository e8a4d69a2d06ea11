/*
 * Shows a run of the log's entries as rows without copying them: row r is the entry with sequence
 * number first_ + r, for r below count_. Sync lengthens the run at its end, dropBelow shortens it
 * at the front when the log announces a drop, and reset empties it. The count changes only between
 * the begin and end calls that Qt views depend on.
 */
#include "TrafficLogModel.h"

#include "TrafficLog.h"
#include "TrafficLogFormat.h"

// Starts at the log's first sequence number; Sync then takes in what was recorded before the model
// existed.
TrafficLogModel::TrafficLogModel(TrafficLog* log, QObject* parent)
    : QAbstractTableModel(parent), log_(log), first_(log->FirstSeq()) {
    connect(log_, &TrafficLog::aboutToDrop, this, &TrafficLogModel::dropBelow);
    connect(log_, &TrafficLog::cleared, this, &TrafficLogModel::reset);
    Sync();
}

int TrafficLogModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : count_;
}

int TrafficLogModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : TrafficLogFormat::ColumnCount;
}

const TrafficLogEntry& TrafficLogModel::EntryAt(int row) const {
    return log_->At(first_ + row);
}

QVariant TrafficLogModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= count_) {
        return QVariant();
    }
    const TrafficLogEntry& e = EntryAt(index.row());
    switch (role) {
        case Qt::DisplayRole:
            return TrafficLogFormat::Cell(e, index.column());
        case Qt::ToolTipRole:  // the whole text of a cell the column cuts short
            if (index.column() == TrafficLogFormat::Bytes ||
                index.column() == TrafficLogFormat::Meaning) {
                // A tool tip that looks like markup is shown as markup: escape it, so device text
                // stays text there too.
                return QStringLiteral("<p style='white-space:pre'>%1</p>")
                    .arg(TrafficLogFormat::Cell(e, index.column()).toHtmlEscaped());
            }
            return QVariant();
        case KindRole:
            return static_cast<int>(e.Kind());
        case Qt::TextAlignmentRole:
            if (index.column() == TrafficLogFormat::SinceRequest) {
                return QVariant(Qt::AlignRight | Qt::AlignVCenter);
            }
            return QVariant(Qt::AlignLeft | Qt::AlignVCenter);
        default:
            return QVariant();
    }
}

QVariant TrafficLogModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
        return TrafficLogFormat::Header(section);
    }
    return QVariant();
}

void TrafficLogModel::Sync() {
    if (paused_) {
        return;
    }
    const qint64 end = first_ + count_;
    const qint64 added = log_->EndSeq() - end;
    if (added <= 0) {
        return;
    }
    // The last row is inclusive: with 5 rows and 3 added, rows 5 to 7 are inserted.
    beginInsertRows(QModelIndex(), count_, count_ + static_cast<int>(added) - 1);
    count_ += static_cast<int>(added);
    endInsertRows();
}

// Sync returns at once when pausing and catches up in one batch when resuming.
void TrafficLogModel::SetPaused(bool paused) {
    paused_ = paused;
    Sync();
}

qint64 TrafficLogModel::Waiting() const {
    return log_->EndSeq() - (first_ + count_);
}

void TrafficLogModel::dropBelow(qint64 newFirstSeq) {
    // With first_ 100 and count_ 50, a new first of 120 removes rows 0 to 19 and leaves first_
    // 120, count_ 30. A new first of 200 is capped at the 50 rows there are, giving first_ 150,
    // and the last step moves it on to 200.
    const qint64 gone = std::min<qint64>(newFirstSeq - first_, count_);
    if (gone > 0) {
        beginRemoveRows(QModelIndex(), 0, static_cast<int>(gone) - 1);
        first_ += gone;
        count_ -= static_cast<int>(gone);
        endRemoveRows();
    }
    if (count_ == 0 && first_ < newFirstSeq) {
        first_ = newFirstSeq;  // paused past the whole table: start again where the log is
    }
}

void TrafficLogModel::reset() {
    beginResetModel();
    // Numbering goes on from the log's end, so nothing counts as waiting after a clear, paused or
    // not.
    first_ = log_->EndSeq();
    count_ = 0;
    endResetModel();
}
