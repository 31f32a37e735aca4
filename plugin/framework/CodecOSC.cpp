/*
 * Runs the socket side of the endpoint. Binding a port creates the socket and starts a thread that
 * waits for datagrams, decodes them and posts each message with its sender to the message thread.
 * There handleMessage exposes the sender just for the duration of the handler, which may answer
 * through the same socket. Closing goes the other way: the thread must end before the socket it
 * reads from is destroyed.
 */
#include "CodecOSC.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include "OSCDatagram.h"
#include "Utf8Prefix.h"

namespace {

// A field that is filled completely has no terminating zero, so the scan also stops at the
// capacity.
juce::String fromField(const char* field, size_t capacity) {
  size_t length = 0;
  while (length < capacity && field[length] != 0) ++length;
  return juce::String::fromUTF8(field, static_cast<int>(length));
}

// Port 0 passes, as it is valid for binding; connectSender refuses it as a destination.
bool isPortNumber(int port) { return port >= 0 && port <= 65535; }

}  // namespace

// Carries the sender along with the message, so the reading thread never touches senderIP or
// senderPort.
struct CodecOSC::ReceivedMessage : public juce::Message {
  ReceivedMessage(juce::OSCMessage message, juce::String ip, int port)
      : message(std::move(message)), ip(std::move(ip)), port(port) {}
  const juce::OSCMessage message;
  const juce::String ip;
  const int port;
};

// Reads datagrams with their sender's address and hands complete messages to the message thread.
class CodecOSC::DatagramThread : public juce::Thread {
 public:
  DatagramThread(juce::DatagramSocket& socket, CodecOSC& owner)
      : juce::Thread("OSC Receiver"), socket(socket), owner(owner) {}

  // Waits at most 100 ms at a time, so a request to stop is noticed well within the 2000 ms that
  // closeSocket allows. A socket error ends the thread.
  void run() override {
    juce::HeapBlock<char> buffer(maximumDatagram);
    while (!threadShouldExit()) {
      const int ready = socket.waitUntilReady(true, 100);
      if (ready < 0) return;
      if (ready == 0) continue;
      juce::String ip;
      int port = 0;
      const int bytes = socket.read(buffer.get(), maximumDatagram, false, ip, port);
      if (bytes <= 0) continue;
      // A datagram that does not decode is dropped without an answer.
      if (auto message = decodeOSCMessage(buffer.get(), static_cast<size_t>(bytes)))
        static_cast<juce::MessageListener&>(owner).postMessage(
            new ReceivedMessage(std::move(*message), ip, port));
    }
  }

 private:
  static constexpr int maximumDatagram = 65535;
  juce::DatagramSocket& socket;
  CodecOSC& owner;
};

CodecOSC::CodecOSC() : instanceID(juce::Uuid().toString()) {
  localAddresses.add(loopback);
  for (const auto& address : juce::IPAddress::getAllAddresses(false)) {
    const juce::String text = address.toString();
    if (!text.startsWith("127.") && text != "0.0.0.0") localAddresses.addIfNotAlreadyThere(text);
  }
}

CodecOSC::~CodecOSC() { closeSocket(); }

bool CodecOSC::setLocalPort(int port) {
  if (!on) return false;
  // The old socket goes first: with port reuse off, asking for the port already held would
  // otherwise fail.
  closeSocket();
  if (isPortNumber(port) && bindAndReceive(port)) {
    localPort = port;
    return true;
  }
  // Reached when the port is out of range or cannot be bound. If the whole search fails, localPort
  // keeps its former value and no socket is left.
  for (int candidate = bindBasePort; candidate < bindBasePort + bindSearchLength; ++candidate) {
    if (bindAndReceive(candidate)) {
      localPort = candidate;
      return true;
    }
  }
  return false;
}

// The socket stays local until it is bound, so a failed attempt changes neither socket nor thread
// and the caller can try the next port.
bool CodecOSC::bindAndReceive(int port) {
  auto candidate = std::make_unique<juce::DatagramSocket>(false);
  // Without reuse, a port held by another instance makes the bind fail, which is what moves the
  // search on.
  candidate->setEnablePortReuse(false);
  if (!candidate->bindToPort(port, getLocalIP())) return false;
  socket = std::move(candidate);
  receiving = std::make_unique<DatagramThread>(*socket, *this);
  receiving->startThread();
  return true;
}

void CodecOSC::closeSocket() {
  // The thread holds a reference to the socket, so it is stopped and destroyed before the socket
  // is.
  if (receiving != nullptr) receiving->stopThread(2000);
  receiving.reset();
  socket.reset();
}

void CodecOSC::closeEndpoint() {
  on = false;
  closeSocket();
}

int CodecOSC::getBoundPort() const { return socket != nullptr ? socket->getBoundPort() : -1; }

void CodecOSC::setOSCOn(bool shouldBeOn) {
  // The flag is set before the bind because setLocalPort refuses to work while it is false.
  on = shouldBeOn;
  if (on) setLocalPort(localPort);
}

OSCDef CodecOSC::getOSCDef() const {
  OSCDef settings{};
  settings.on = on ? 1 : 0;
  // Ports above 32767 turn negative in the 16-bit field: 40000 is stored as -25536, and the cast
  // to uint16_t in setOSCDef brings back 40000.
  settings.localPort = static_cast<int16_t>(localPort);
  settings.targetPort = static_cast<int16_t>(targetPort);
  copyUtf8Prefix(settings.localIP, sizeof(settings.localIP), localIP.toRawUTF8());
  copyUtf8Prefix(settings.targetIP, sizeof(settings.targetIP), targetIP.toRawUTF8());
  copyUtf8Prefix(settings.instanceID, sizeof(settings.instanceID), instanceID.toRawUTF8());
  return settings;
}

void CodecOSC::setOSCDef(const OSCDef* settings) {
  if (settings == nullptr) return;
  const juce::String recordIP = fromField(settings->localIP, sizeof(settings->localIP));
  // A record without a dotted local address is ignored as a whole, before any member changes.
  if (!recordIP.matchesWildcard("*.*.*.*", true)) return;
  on = settings->on == 1;
  targetIP = fromField(settings->targetIP, sizeof(settings->targetIP));
  targetPort = static_cast<uint16_t>(settings->targetPort);
  instanceID = fromField(settings->instanceID, sizeof(settings->instanceID));
  // A record that is off still supplies the target and the identifier, but its local address and
  // port are not taken over.
  if (!on) return;

  // The address comes first, so that the port is bound on the address the record asks for.
  if (localAddresses.contains(recordIP)) {
    localIP = recordIP;
  } else {
    const juce::String used = getLocalIP();
    warnLocalIPUnavailable(recordIP + " not available on this machine\n" + used + " used");
  }
  setLocalPort(static_cast<uint16_t>(settings->localPort));
  // Comes after the bind, since sending needs the socket and the sweep must know which port to
  // leave out.
  probeSameIdentifier();
}

juce::String CodecOSC::getLocalIP() {
  if (localIP.isNotEmpty()) return localIP;
  for (const auto& address : localAddresses) {
    // Link-local and multicast addresses are passed over.
    if (!address.startsWith("169.254") && !address.startsWith("224.0.0")) {
      localIP = address;
      return localIP;
    }
  }
  return {};
}

// Asks the other ports on the own address whether an instance there has this identifier. One that
// does answers "sameUUID", and that answer makes this instance draw a new one.
void CodecOSC::probeSameIdentifier() {
  const int ownPort = getBoundPort();
  const juce::String ownIP = getLocalIP();
  juce::OSCMessage probe("/ZeltTools/isSameUUID");
  probe.addString(ownIP);
  probe.addFloat32(static_cast<float>(localPort));
  // The identifier must stay the third argument, where the receiving handler reads it.
  probe.addString(instanceID);
  for (int port = sweepBasePort; port < sweepBasePort + sweepLength; ++port)
    if (port != ownPort) sendTo(ownIP, port, probe);
}

void CodecOSC::drawNewInstanceID() { instanceID = juce::Uuid().toString(); }

void CodecOSC::storeTargetFromSender(int replyPort) {
  targetIP = senderIP;
  targetPort = replyPort;
}

int CodecOSC::replyPort() const {
  return targetIP == senderIP && targetPort > 0 ? targetPort : senderPort;
}

bool CodecOSC::replyToSender(const juce::OSCMessage& message) {
  return sendTo(senderIP, replyPort(), message);
}

bool CodecOSC::replyToSender(const std::vector<juce::OSCBundle>& bundles) {
  if (!connectSender(senderIP, replyPort())) return false;
  bool sentAll = true;
  // send stands before && so that the remaining bundles still go out after one has failed.
  for (const auto& bundle : bundles) sentAll = sender.send(bundle) && sentAll;
  sender.disconnect();
  return sentAll;
}

bool CodecOSC::sendToTarget(const juce::OSCMessage& message) {
  return sendTo(targetIP, targetPort, message);
}

bool CodecOSC::connectSender(const juce::String& ip, int port) {
  if (socket == nullptr || ip.isEmpty() || !isPortNumber(port) || port == 0) return false;
  // Sending through the bound socket makes answers leave from the port the endpoint listens on.
  return sender.connectToSocket(*socket, ip, port);
}

bool CodecOSC::sendTo(const juce::String& ip, int port, const juce::OSCMessage& message) {
  if (!connectSender(ip, port)) return false;
  const bool sent = sender.send(message);
  // The sender is released after each use, so it keeps no link to a socket that closeSocket may
  // destroy.
  sender.disconnect();
  return sent;
}

void CodecOSC::warnLocalIPUnavailable(const juce::String& text) {
  juce::AlertWindow::showMessageBoxAsync(juce::MessageBoxIconType::WarningIcon, "Local IP address",
                                         text);
}

void CodecOSC::handleMessage(const juce::Message& message) {
  const auto* received = dynamic_cast<const ReceivedMessage*>(&message);
  if (received == nullptr) return;
  senderIP = received->ip;
  senderPort = received->port;
  oscMessageReceived(received->message);
  // With the address cleared, a reply attempted outside a handler fails in connectSender.
  senderIP = {};
  senderPort = 0;
}
