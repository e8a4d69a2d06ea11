// Which rows of the traffic log the window shows: by kind (requests, answers, errors, port
// events) and by a text found in any cell, letter case ignored.
#pragma once

#include <QSortFilterProxyModel>
#include <QString>

#include "TrafficLogEntry.h"

class TrafficLogFilter : public QSortFilterProxyModel {
    Q_OBJECT

public:
    explicit TrafficLogFilter(QObject* parent = nullptr);

    void SetKindShown(TrafficKind kind, bool shown);
    bool KindShown(TrafficKind kind) const;
    void SetText(const QString& text);
    // True when every row passes.
    bool ShowsAll() const { return kinds_ == kAllKinds && text_.isEmpty(); }

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    static constexpr unsigned kAllKinds = 0xF;
    unsigned kinds_ = kAllKinds;  // bit per TrafficKind
    QString text_;
};
