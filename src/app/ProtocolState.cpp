/*
 * Keeps both buffers private behind accessors; a reset assigns fresh values, so references already
 * held stay valid.
 */
#include "ProtocolState.h"

namespace {
TTransmitter g_transmitter;
TReceiver g_receiver;
}  // namespace

TTransmitter& Transmitter() {
    return g_transmitter;
}
TReceiver& Receiver() {
    return g_receiver;
}

void ResetProtocolState() {
    g_transmitter = TTransmitter();
    g_receiver = TReceiver();
}
