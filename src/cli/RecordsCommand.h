// counterctl's side of the commissioning records: which database a command uses, the forms a
// vehicle is printed in, `records` (the list) and `records push`. QtCore and Qt Sql (src/records).
#pragma once

#include <QString>
#include <cstdio>
#include <string>

#include "CliOptions.h"
#include "RecordStore.h"
#include "SheetLoader.h"

// The database of record and records: --db, else the DB key of [RECORDS] in the settings file
// configPath, else "" (the local file).
QString RecordsDbFor(const CliOptions& options, const QString& configPath);
// Who records: --technician, else Technician of [RECORDS], else the login name.
QString RecordsTechnicianFor(const CliOptions& options, const QString& configPath);

// Opens the store of `location` for record: a server that cannot be reached gives the local
// file instead, and *unreachable gets the server's message (empty otherwise). Returns
// kExitOk, or kExitRecords with the message in *error.
int OpenStoreForRecord(RecordStore& store, const QString& location, std::string* unreachable,
                       std::string* error);

// One vehicle as `records` prints it: a heading line, a line per device and per check.
std::string VehicleText(const VehicleRecord& vehicle);
// One vehicle as one JSON object on one line, its devices and checks as arrays.
std::string VehicleJson(const VehicleRecord& vehicle);

// `records`, `records push` and `records sheet` (which writes through writeSheet); returns the
// exit code.
int RunRecords(const CliOptions& options, const QString& configPath, std::FILE* out, std::FILE* err,
               const SheetWriter& writeSheet = {});
