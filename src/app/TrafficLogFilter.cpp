/*
 * Passes a row when its kind's bit is set in kinds_ and text_ occurs in one of its cells, testing
 * the cheap mask before any cell is built.
 */
#include "TrafficLogFilter.h"

#include "TrafficLogFormat.h"
#include "TrafficLogModel.h"

namespace {

// A kind's value is its bit number, so it must stay below 4 to fit into kAllKinds (0xF).
unsigned Bit(TrafficKind kind) {
    return 1u << static_cast<unsigned>(kind);
}

}  // namespace

TrafficLogFilter::TrafficLogFilter(QObject* parent) : QSortFilterProxyModel(parent) {
    setDynamicSortFilter(true);
}

void TrafficLogFilter::SetKindShown(TrafficKind kind, bool shown) {
    const unsigned kinds = shown ? (kinds_ | Bit(kind)) : (kinds_ & ~Bit(kind));
    if (kinds != kinds_) {
        kinds_ = kinds;
        invalidateFilter();
    }
}

bool TrafficLogFilter::KindShown(TrafficKind kind) const {
    return (kinds_ & Bit(kind)) != 0;
}

void TrafficLogFilter::SetText(const QString& text) {
    if (text != text_) {
        text_ = text;
        invalidateFilter();
    }
}

bool TrafficLogFilter::filterAcceptsRow(int sourceRow, const QModelIndex&) const {
    if (ShowsAll()) {
        return true;
    }
    // The cast is unchecked: the source model must be a TrafficLogModel.
    const auto* model = static_cast<const TrafficLogModel*>(sourceModel());
    const TrafficLogEntry& e = model->EntryAt(sourceRow);
    if ((kinds_ & Bit(e.Kind())) == 0) {
        return false;
    }
    if (text_.isEmpty()) {
        return true;
    }
    // The time cell carries no date here, so typing one does not match it.
    for (int c = 0; c < TrafficLogFormat::ColumnCount; ++c) {
        if (TrafficLogFormat::Cell(e, c).contains(text_, Qt::CaseInsensitive)) {
            return true;
        }
    }
    return false;
}
