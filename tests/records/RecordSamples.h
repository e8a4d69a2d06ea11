// Vehicle records for the tests and the benchmark: a vehicle with its doors' sensors and checks.
#pragma once

#include <QString>

#include "VehicleRecord.h"

// A vehicle with `devices` sensors (addresses 05, 06, ...) and `checksPerDevice` checks at each;
// values vary with `n` so that rows differ. Ids and times are left to RecordStore::Add.
inline VehicleRecord SampleVehicle(int n, int devices = 5, int checksPerDevice = 3,
                                   const QString& fleet = QString()) {
    VehicleRecord v;
    v.fleetNumber = fleet.isEmpty() ? QStringLiteral("B-%1").arg(1000 + n) : fleet;
    v.technician = QStringLiteral("tech%1").arg(n % 7);
    v.note = QStringLiteral("depot 3, visit %1").arg(n);
    for (int d = 0; d < devices; ++d) {
        VehicleDevice device;
        device.position = QStringLiteral("door %1").arg(d + 1);
        device.address = 5 + d;
        device.description = QStringLiteral("Датчик пассажиропотока, адрес %1").arg(5 + d);
        device.baud = 19200;
        device.debounce = (n + d) % 256;
        device.mode = d % 2 == 0 ? QStringLiteral("door") : QStringLiteral("always");
        device.sensitivity = (n * 3 + d) % 256;
        if (d == 0) {
            device.profileName = QStringLiteral("Depot 3");
            device.profileHash =
                QStringLiteral("9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08");
        }
        v.devices.push_back(device);
    }
    for (int d = 0; d < devices; ++d) {
        for (int c = 0; c < checksPerDevice; ++c) {
            VehicleCheck check;
            check.door = QStringLiteral("door %1").arg(d + 1);
            check.address = 5 + d;
            check.sensorIn = 20 + c;
            check.sensorOut = 18 + c;
            check.manualIn = 21;
            check.manualOut = 18;
            if (c != 2) {
                check.accuracyPercent = 95.5 + c;
            }
            check.durationMs = 60000 + n;
            check.csvName = QStringLiteral("check-20261218-0815%1-%2.csv").arg(c).arg(5 + d);
            v.checks.push_back(check);
        }
    }
    return v;
}
