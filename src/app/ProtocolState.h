// The program-wide transmit and receive buffers: one of each for the whole run, shared by the
// request builders, the polling tick, the transmit continuation and the receiver.
#pragma once

#include "Receiver.h"
#include "Transmitter.h"

// OutData, OutPos and OutPending.
TTransmitter& Transmitter();
// InData and InPos.
TReceiver& Receiver();
// Empties both (start of a run; tests that build a fresh main window).
void ResetProtocolState();
