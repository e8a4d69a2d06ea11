// Where a new record goes, for counterctl record and the window alike: the database named, or,
// when that is a server that cannot be reached, the local file instead, to be pushed later
// (records push).
#pragma once

#include <QString>

class RecordStore;

// Opens store on location; a server that does not answer gives the local file, with the server's
// message in *unreachable (empty otherwise). false with the reason in *error (both reasons when
// the local file fails too).
bool OpenRecordTarget(RecordStore& store, const QString& location, QString* unreachable,
                      QString* error);
