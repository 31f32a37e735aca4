/*
 * Sends OSC messages or raw bytes from one UDP socket bound to loopback and reads the answers from
 * that same socket. receive and receiveBundle both take their datagram from receiveRaw, which
 * keeps the message loop running while it waits, and then decode it. An empty optional stands for
 * a time-out, a failed read or a datagram that does not decode.
 */
#include "OSCTestClient.h"

#include <cstring>

#include "OSCDatagram.h"
#include "TestMessageLoop.h"

// JUCE's datagram sockets reuse addresses, and Linux then lets two of them share a port of its
// own choice: a client of another test process could receive this client's answers.
OSCTestClient::OSCTestClient(int port) {
  // Must precede the bind, because the system decides about sharing a port when it is bound.
  socket.setEnablePortReuse(false);
  socket.bindToPort(port, "127.0.0.1");
}

bool OSCTestClient::send(int toPort, const juce::OSCMessage& message, const juce::String& toIP) {
  // The sender borrows this client's socket, so messages leave from the bound port and answers to
  // their source address come back here.
  const bool sent = sender.connectToSocket(socket, toIP, toPort) && sender.send(message);
  sender.disconnect();
  return sent;
}

bool OSCTestClient::sendRaw(int toPort, const void* bytes, int size) {
  return socket.write("127.0.0.1", toPort, bytes, size) == size;
}

std::optional<juce::MemoryBlock> OSCTestClient::receiveRaw(int timeoutMs) {
  // Each check waits at most 1 ms, so the message loop gets its turn between checks.
  const bool ready =
      frameworktest::pumpUntil([this] { return socket.waitUntilReady(true, 1) == 1; }, timeoutMs);
  if (!ready) return std::nullopt;
  // Larger than any UDP payload, so no datagram is cut off.
  juce::MemoryBlock datagram(65536);
  const int bytes = socket.read(datagram.getData(), static_cast<int>(datagram.getSize()), false);
  if (bytes < 0) return std::nullopt;
  datagram.setSize(static_cast<size_t>(bytes));
  return datagram;
}

std::optional<juce::OSCMessage> OSCTestClient::receive(int timeoutMs) {
  const auto datagram = receiveRaw(timeoutMs);
  if (!datagram) return std::nullopt;
  return decodeOSCMessage(datagram->getData(), datagram->getSize());
}

std::optional<std::vector<juce::OSCMessage>> OSCTestClient::receiveBundle(int timeoutMs) {
  const auto datagram = receiveRaw(timeoutMs);
  if (!datagram || datagram->getSize() < 16 ||
      std::memcmp(datagram->getData(), "#bundle\0", 8) != 0)
    return std::nullopt;
  // "#bundle", an 8-byte time tag, then elements each led by its big-endian size.
  const auto* bytes = static_cast<const unsigned char*>(datagram->getData());
  std::vector<juce::OSCMessage> messages;
  size_t position = 16;
  // An element of 12 bytes at position 16 has its size in bytes 16 to 19 and its message in 20 to
  // 31; the next element starts at 32. A bundle without elements gives an empty vector, not an
  // empty optional.
  while (position + 4 <= datagram->getSize()) {
    const size_t size = (size_t(bytes[position]) << 24) | (size_t(bytes[position + 1]) << 16) |
                        (size_t(bytes[position + 2]) << 8) | size_t(bytes[position + 3]);
    position += 4;
    if (position + size > datagram->getSize()) return std::nullopt;
    auto message = decodeOSCMessage(bytes + position, size);
    if (!message) return std::nullopt;
    messages.push_back(std::move(*message));
    position += size;
  }
  return messages;
}
