// Qt-free. Several simulated devices on one RS-485 line. Every device hears every request; each
// answers its own address and the broadcast address. When more than one answers the same request
// their transmitters drive the line at the same time: the bytes merge bit by bit, a driven 0
// winning (the line carries the AND of the answers), so the listener gets one garbled frame
// instead of several good ones, as on a real bus.
#pragma once

#include <cstdint>
#include <vector>

#include "ByteString.h"
#include "CounterDevice.h"
#include "RequestFramer.h"

class CounterBus {
public:
    // One device per configuration, all starting at startMs.
    CounterBus(const std::vector<DeviceConfig>& devices, std::int64_t startMs);

    // Takes the bytes on the line, sent at lineBaud (0: unknown, every device hears them as they
    // are); returns what the devices put on the line in answer, one entry per request that got any
    // answer (a collision is one garbled entry), as a port at lineBaud reads it. A device of
    // another speed hears the garbage a speed mismatch makes, and its answer reads as garbage.
    std::vector<ByteString> Receive(const ByteString& bytes, std::int64_t nowMs, int lineBaud = 0);

    // What goes on the line for one request, and how long after it: devices with the same delay
    // answer at once (their answers collide), devices with different delays one after another.
    struct Timed {
        ByteString bytes;
        int lateMs = 0;
    };
    // As Receive, with each device's delay (DeviceConfig::lateMs); in request order, and for one
    // request from the shortest delay to the longest.
    std::vector<Timed> ReceiveTimed(const ByteString& bytes, std::int64_t nowMs, int lineBaud = 0);

    const std::vector<CounterDevice>& Devices() const { return devices_; }
    // One more device on the line from now on (a sensor connected).
    void Connect(const DeviceConfig& device, std::int64_t nowMs);
    // The last device of the line taken off (a sensor unplugged); false when none is left.
    bool DisconnectLast();

    // The bytes on the line when all these answers are sent at once (the AND of their bytes; the
    // longest decides the length).
    static ByteString Collide(const std::vector<ByteString>& answers);

private:
    std::vector<CounterDevice> devices_;
    std::vector<int> lateMs_;  // per device
    // Per device: devices of different speeds hear different bytes.
    std::vector<RequestFramer> framers_;
};

// The configurations of a bus with devices at these addresses: each a copy of `base` with its own
// address, its own traffic (seed + position) and the description "Датчик пассажиропотока, адрес
// AA" (code page 1251); the second device at an address adds " N2", the third " N3".
std::vector<DeviceConfig> BusDevices(const DeviceConfig& base,
                                     const std::vector<std::uint8_t>& addresses);
