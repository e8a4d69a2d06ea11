// The commissioning record of one vehicle: which sensor is at which door, with which address and
// settings, and how well each door counted against a hand count. A record is one visit: a later
// record of the same fleet number is another VehicleRecord with its own id.
#pragma once

#include <QString>
#include <optional>
#include <vector>

// One sensor as it was found on the vehicle's line.
struct VehicleDevice {
    QString id;        // a UUID without braces; made by RecordStore::Add when empty
    QString position;  // the door or place ("front", "door 2"); may be empty
    int address = 0;   // the bus address, 0..254
    QString description;
    std::optional<int> baud;  // the line speed in bit/s
    std::optional<int> debounce;
    QString mode;  // "door", "always", or "" when not read
    std::optional<int> sensitivity;
    QString profileName;  // the device profile applied, when one was
    QString profileHash;  // SHA-256 of the profile file, lowercase hex
    QString technician;   // "" takes the vehicle's
    QString note;
    QString recordedUtc;  // "" takes the vehicle's
};

// One counting check at one door against a hand count.
struct VehicleCheck {
    QString id;
    QString deviceId;  // the VehicleDevice checked; "" when not one of the record's devices
    QString door;
    std::optional<int> address;
    int sensorIn = 0;
    int sensorOut = 0;
    int manualIn = 0;
    int manualOut = 0;
    std::optional<double> accuracyPercent;  // none: no figure (nothing counted by hand)
    long long durationMs = 0;
    QString csvName;  // the check's CSV file name
    QString technician;
    QString recordedUtc;
};

struct VehicleRecord {
    QString id;           // a UUID without braces; made by RecordStore::Add when empty
    QString fleetNumber;  // the operator's number of the vehicle
    QString technician;   // "" takes DefaultTechnician()
    QString note;
    QString recordedUtc;  // "2026-12-18T08:15:02Z"; "" takes the time of Add
    std::vector<VehicleDevice> devices;
    std::vector<VehicleCheck> checks;
};

// Which vehicles a listing shows; every given part must match.
struct RecordFilter {
    QString fleetNumber;  // a part of the fleet number, any letter case; "" for all
    QString since;        // recorded at or after this UTC date or time ("2026-12-01"); "" for all
    QString technician;   // exactly this technician; "" for all
    int limit = 0;        // the newest this many; 0 for all
};
