// A table's cells as text, one "a|b|c" string per row: the apply window's table in a comparison.
#pragma once

#include <QStringList>
#include <QTableWidget>

inline QStringList TableRows(const QTableWidget* table) {
    QStringList rows;
    for (int r = 0; r < table->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < table->columnCount(); ++c) {
            cells << (table->item(r, c) != nullptr ? table->item(r, c)->text() : QString());
        }
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}
