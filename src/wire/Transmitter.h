// Qt-free. The transmit buffer and its continuation: a frame longer than the port's 512-byte
// transmit queue leaves as its first 512 bytes and then pieces of at most 500 bytes, one per
// transmit-empty event. The port is reached only through the write function passed in, so the
// state changes exactly where a real write would stop them: a write that throws leaves OutPos
// (and, in WriteToPort, OutPending) as they were.
#pragma once

#include <functional>
#include <utility>

#include "ByteString.h"

// Writes bytes to the port (blocking); may throw the port's write error.
using PortWrite = std::function<void(const ByteString&)>;

class TTransmitter {
public:
    static constexpr int kFirstWrite = 512;  // the port's transmit queue
    static constexpr int kPiece = 500;       // each continuation piece

    // Replaces the current frame (request builders and the polling tick). Touches neither OutPos
    // nor OutPending: a frame that is never written leaves the continuation as it was.
    void SetOutData(ByteString frame) { outData_ = std::move(frame); }

    // WriteToPort on an open port (the caller returns early when the port is closed): writes the
    // first 512 bytes of OutData (all of it for every request frame), then OutPos = 512 and
    // OutPending = true.
    void Start(const PortWrite& write);

    // ComPortTxEmpty: nothing when not pending; otherwise Stop = OutPos + 500, clipped to the
    // length (which ends the continuation), writes OutData[OutPos + 1 .. Stop] unless that piece
    // is empty, then OutPos = Stop.
    void TxEmpty(const PortWrite& write);

    const ByteString& OutData() const { return outData_; }
    int OutPos() const { return outPos_; }
    bool OutPending() const { return outPending_; }

private:
    ByteString outData_;
    int outPos_ = 0;
    bool outPending_ = false;
};
