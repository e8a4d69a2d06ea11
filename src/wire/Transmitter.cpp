// Qt-free.
#include "Transmitter.h"

#include "Frame.h"

// Sends a frame in pieces: Start writes the first 512 bytes and sets outPending_, then each
// TxEmpty writes up to 500 more, so 1100 bytes leave as 512, 500 and 88.
void TTransmitter::Start(const PortWrite& write) {
    write(outData_.substr(0, kFirstWrite));
    outPos_ = kFirstWrite;
    outPending_ = true;
}

void TTransmitter::TxEmpty(const PortWrite& write) {
    if (!outPending_) {
        return;
    }
    int stop = outPos_ + kPiece;
    const int length = static_cast<int>(outData_.size());
    if (stop >= length) {
        stop = length;
        outPending_ = false;
    }
    const ByteString piece = CopyRange(outData_, outPos_ + 1, stop);
    if (!piece.empty()) {
        write(piece);
    }
    outPos_ = stop;
}
