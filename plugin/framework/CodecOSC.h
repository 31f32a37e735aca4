#pragma once

#include <juce_events/juce_events.h>
#include <juce_osc/juce_osc.h>

#include <memory>
#include <vector>

#include "OSCDef.h"

// The transport of the OSC remote-control endpoint: one UDP socket, the addresses it announces
// and answers, and the instance identifier. CodecOSCReceiver adds the protocol.
//
// Safe by default: the endpoint is off until setOSCOn(true); it binds 127.0.0.1 unless the local
// IP has been chosen explicitly (setLocalIP, or a settings record naming one of the machine's
// addresses); it answers only the address a message came from; and it probes for instances of
// the same identifier only on its own address.
//
// Received datagrams are read on a thread of the endpoint's own, which records each sender, and
// handled on the message thread, where every other call must be made too.
class CodecOSC : public juce::OSCReceiver::Listener<juce::OSCReceiver::MessageLoopCallback>,
                 private juce::MessageListener {
 public:
  static constexpr int bindBasePort = 1123;  // the search of setLocalPort: 1123 ... 2122
  static constexpr int bindSearchLength = 1000;
  static constexpr int sweepBasePort = 1123;  // the same-identifier probe: 1123 ... 1222
  static constexpr int sweepLength = 100;
  static constexpr const char* loopback = "127.0.0.1";

  CodecOSC();
  ~CodecOSC() override;

  void oscMessageReceived(const juce::OSCMessage&) override {}
  void oscBundleReceived(const juce::OSCBundle&) override {}

  // Binds port (or, when it is taken, the first free one of 1123 ... 2122) on the local IP and
  // starts receiving. False, binding nothing, while the endpoint is off.
  bool setLocalPort(int port);
  void setOSCOn(bool on);
  bool isOSCOn() const { return on; }

  OSCDef getOSCDef() const;
  void setOSCDef(const OSCDef* settings);

  // The chosen local IP, else the first usable address of the local address list (loopback
  // comes first), which then becomes the chosen one.
  juce::String getLocalIP();
  void setLocalIP(const juce::String& ip) { localIP = ip; }
  int getLocalPort() const { return localPort; }
  juce::String getTargetIP() const { return targetIP; }
  void setTargetIP(const juce::String& ip) { targetIP = ip; }
  int getTargetPort() const { return targetPort; }
  void setTargetPort(int port) { targetPort = port; }
  juce::String getInstanceID() const { return instanceID; }
  // 127.0.0.1, then the machine's own IPv4 addresses.
  const juce::StringArray& getLocalAddressList() const { return localAddresses; }
  // The port the socket is bound to, -1 when none; the local port stays as asked (0 asks the
  // system to choose).
  int getBoundPort() const;

 protected:
  // Where the message being handled came from; empty outside a handler.
  juce::String getSenderIP() const { return senderIP; }
  int getSenderPort() const { return senderPort; }

  // The target of a message that names its reply port: the sender's own address at that port.
  void storeTargetFromSender(int replyPort);
  // The answer to the message being handled goes to its sender: at the stored target port when
  // the stored target is the sender, else at the port it sent from.
  bool replyToSender(const juce::OSCMessage& message);
  bool replyToSender(const std::vector<juce::OSCBundle>& bundles);
  // Sends to the stored target (the user's own setting).
  bool sendToTarget(const juce::OSCMessage& message);

  void drawNewInstanceID();
  // Switches off and releases the socket, waiting for the receiving thread to end.
  void closeEndpoint();

  // Shows that a settings record named an address this machine does not have. An asynchronous
  // alert by default; tests replace it.
  virtual void warnLocalIPUnavailable(const juce::String& text);

 private:
  class DatagramThread;
  struct ReceivedMessage;

  void handleMessage(const juce::Message& message) override;
  bool bindAndReceive(int port);
  void closeSocket();
  int replyPort() const;
  bool connectSender(const juce::String& ip, int port);
  bool sendTo(const juce::String& ip, int port, const juce::OSCMessage& message);
  void probeSameIdentifier();

  juce::OSCSender sender;
  bool on = false;
  std::unique_ptr<juce::DatagramSocket> socket;
  std::unique_ptr<DatagramThread> receiving;
  int localPort = 0;
  int targetPort = 0;
  juce::String localIP;
  juce::String targetIP;
  juce::String instanceID;
  juce::StringArray localAddresses;
  juce::String senderIP;
  int senderPort = 0;
};
