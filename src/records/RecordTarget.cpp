/*
 * Opens the named database, retrying once with the local file when the failure was an unreachable
 * server.
 */
#include "RecordTarget.h"

#include "RecordStore.h"

bool OpenRecordTarget(RecordStore& store, const QString& location, QString* unreachable,
                      QString* error) {
    unreachable->clear();
    if (store.Open(location)) {
        return true;
    }
    if (!store.Unreachable()) {
        *error = store.Error();
        return false;
    }
    *unreachable = store.Error();
    if (store.Open(QString())) {
        // Also true after the fallback; callers tell it by a non-empty *unreachable.
        return true;
    }
    *error = *unreachable + QStringLiteral("; ") + store.Error();
    return false;
}
