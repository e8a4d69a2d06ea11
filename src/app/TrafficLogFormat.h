// How a traffic-log row reads: the table's cells, the text and CSV lines of saved files, and the
// tab-separated lines of the clipboard. Every text is plain text.
#pragma once

#include <QString>

#include "TrafficLogEntry.h"

namespace TrafficLogFormat {

enum Column { Time, SinceRequest, Kind, Direction, Bytes, Meaning, ColumnCount };

enum class FileFormat { Text, Csv };

// The column's title ("Время", "+мс", "Вид", "Напр.", "Байты", "Значение").
QString Header(int column);
// One cell. The time is hh:mm:ss.zzz local time, or with the date in front when withDate.
QString Cell(const TrafficLogEntry& entry, int column, bool withDate = false);
QString KindText(TrafficKind kind);
// What the row means: a frame's meaning, or the event with its reason.
QString MeaningText(const TrafficLogEntry& entry);

// CSV for a name ending in ".csv" (any case), text otherwise.
FileFormat FormatFor(const QString& path);
// The header row and one row of a saved file, each without its line end.
QString HeaderLine(FileFormat format);
QString Line(const TrafficLogEntry& entry, FileFormat format);
// A row as a spreadsheet copies it: cells separated by tabs.
QString TabSeparated(const TrafficLogEntry& entry);

}  // namespace TrafficLogFormat
