#pragma once

#include <juce_osc/juce_osc.h>

#include <optional>

// Reads one OSC message from a received UDP datagram, checking every length against the
// datagram. JUCE's own reader lives inside its OSCReceiver, which does not tell who sent a
// datagram; the endpoint reads datagrams itself so that it can answer the sender only.
//
// Argument types int32 ('i'), float32 ('f'), string ('s') and blob ('b') are read; a message
// with any other type, a bundle, or anything malformed gives nothing.
std::optional<juce::OSCMessage> decodeOSCMessage(const void* data, size_t size);
