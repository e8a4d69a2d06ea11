// One row of the traffic log: what happened on the line or at the port, and when. Kept small: a
// frame's meaning is worked out from its bytes when the row is shown or written, not when it is
// recorded, so recording stays cheap on the exchange's path.
#pragma once

#include <QString>
#include <QtGlobal>

#include "ByteString.h"

// The four kinds the log window filters by.
enum class TrafficKind : quint8 { Request, Answer, Error, Port };

enum class TrafficEvent : quint8 {
    Request,      // a request frame handed to the port; Text: what caused it
    NotSent,      // the port was closed: the request went nowhere; Text: the port's status
    WriteFailed,  // Text: the port's error
    Received,     // one piece of bytes as it arrived
    Accepted,     // the bytes of the answer the receiver took (pieces joined, CRC right)
    Noise,        // bytes before the start byte, dropped
    BadCrc,       // bytes dropped for a wrong CRC
    UnknownCode,  // bytes dropped for a command code that names no response
    Overflow,     // bytes dropped: more than the receive buffer keeps
    ReadFailed,   // Text: the port's error
    Timeout,      // no answer within the answer time
    Port,         // Text: the port event (opened, closed, failed with the reason, lost, back)
    Collision,    // a garbled answer to a broadcast request; Text: what it means
};

struct TrafficLogEntry {
    qint64 WallMs = 0;           // wall clock, milliseconds since the epoch
    qint32 SinceRequestMs = -1;  // milliseconds since the last request; -1 when not about one
    TrafficEvent Event = TrafficEvent::Port;
    ByteString Bytes;
    QString Text;

    TrafficKind Kind() const {
        switch (Event) {
            case TrafficEvent::Request:
                return TrafficKind::Request;
            case TrafficEvent::Received:
            case TrafficEvent::Accepted:
                return TrafficKind::Answer;
            case TrafficEvent::Port:
                return TrafficKind::Port;
            default:
                return TrafficKind::Error;
        }
    }
};
