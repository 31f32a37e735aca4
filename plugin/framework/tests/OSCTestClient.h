#pragma once

#include <juce_osc/juce_osc.h>

#include <optional>
#include <vector>

// A remote OSC application for endpoint tests: a UDP socket on 127.0.0.1 that sends messages and
// waits for answers while it keeps the test's message loop running (the endpoint handles
// messages there).
class OSCTestClient {
 public:
  // Binds the port given, or one of the system's choice.
  explicit OSCTestClient(int port = 0);

  int port() const { return socket.getBoundPort(); }
  bool bound() const { return socket.getBoundPort() > 0; }

  bool send(int toPort, const juce::OSCMessage& message, const juce::String& toIP = "127.0.0.1");
  bool sendRaw(int toPort, const void* bytes, int size);

  // The next datagram that arrives within the time-out, pumping messages meanwhile.
  std::optional<juce::MemoryBlock> receiveRaw(int timeoutMs = 2000);
  std::optional<juce::OSCMessage> receive(int timeoutMs = 2000);
  // The messages of a bundle datagram, in order; nothing when the datagram is not a bundle.
  std::optional<std::vector<juce::OSCMessage>> receiveBundle(int timeoutMs = 2000);

 private:
  juce::DatagramSocket socket{false};
  juce::OSCSender sender;
};
