// The acceptance sheet ("Акт приёмки") of one vehicle as a PDF file: the record's vehicle, its
// devices with their settings, the counting checks of each door against a hand count, the
// vehicle's accuracy over every door, and the lines the technician and the fleet operator's
// representative sign. QtGui (QPdfWriter, QTextDocument): a QGuiApplication must exist; counterctl
// makes one on the "offscreen" platform for `records sheet`.
//
// Every text of the record (fleet number, descriptions, notes, names) goes into the document as
// plain text, never read as markup.
#pragma once

#include <QString>
#include <optional>

#include "VehicleRecord.h"

// The accuracy of the vehicle's doors together, both directions of every check: 100 % minus
// Σ(|in − hand in| + |out − hand out|) / Σ(hand in + hand out), not below 0 % (the counting
// check's rule for a vehicle: a door counting over cannot hide another counting short). None when
// there is no check, or nothing was counted by hand while the sensors counted something.
std::optional<double> VehicleAccuracyPercent(const VehicleRecord& vehicle);

// "akt-<fleet number>-<yyyyMMdd>.pdf", the fleet number's characters that a file name cannot
// take replaced by '_'; the date is the record's, local time.
QString AcceptanceSheetFileName(const VehicleRecord& vehicle);

// Writes the sheet to path, A4: the file is written whole (a temporary file beside it, renamed)
// or not at all, an existing file then left as it was. false with the reason in *error.
bool WriteAcceptanceSheet(const VehicleRecord& vehicle, const QString& path, QString* error);
