/*
 * Drives a CodecOSC endpoint over real UDP sockets on loopback, checking where it binds, whom it
 * answers and what its settings record carries. EchoEndpoint replies from within the receive
 * callback, so a client that gets an answer knows that the message was handled and can then look
 * at the recorded arrivals. Other sockets play competing programs: they take their ports before
 * the endpoint tries for them and have to stay alive until the checks are done. Two tests skip
 * instead of failing when the machine cannot give them the ports they need.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <memory>
#include <vector>

#include "CodecOSC.h"
#include "OSCTestClient.h"
#include "TestMessageLoop.h"

namespace {

// An endpoint that answers every message with "/test/answer" and records what arrived.
class EchoEndpoint : public CodecOSC {
 public:
  struct Arrival {
    juce::String address;
    juce::String senderIP;
  };

  void oscMessageReceived(const juce::OSCMessage& message) override {
    // Recorded before the reply goes out, so that a test which has received the answer also finds
    // the arrival here.
    arrivals.push_back({message.getAddressPattern().toString(), getSenderIP()});
    // The size test comes first because message[1] is read after it. Storing has to precede the
    // reply below, as the answer is expected at the port that the message names.
    if (message.getAddressPattern().toString() == "/test/store" && message.size() == 2 &&
        message[1].isFloat32())
      storeTargetFromSender(static_cast<int>(message[1].getFloat32()));
    replyToSender(juce::OSCMessage("/test/answer"));
  }
  void warnLocalIPUnavailable(const juce::String& text) override { warnings.add(text); }

  std::vector<Arrival> arrivals;
  juce::StringArray warnings;
};

// Whether a UDP socket that does not reuse addresses (JUCE's do by default) can bind the address
// and port: it cannot while another socket holds them, or holds the port on every interface.
bool canBindExclusively(const juce::String& address, int port) {
  juce::DatagramSocket probe(false);
  // Has to be set before binding, since the option decides whether the bind may share the port.
  // The probe gives the port up again when it goes out of scope.
  probe.setEnablePortReuse(false);
  return probe.bindToPort(port, address);
}

// Sockets holding ports on 127.0.0.1, so that the endpoint cannot have them.
struct HeldPorts {
  void hold(int port) {
    auto socket = std::make_unique<juce::DatagramSocket>(false);
    // A port that cannot be bound adds no socket, so the size of the list tells how many ports are
    // really held.
    if (socket->bindToPort(port, "127.0.0.1")) sockets.push_back(std::move(socket));
  }
  std::vector<std::unique_ptr<juce::DatagramSocket>> sockets;
};

TEST(CodecOSC, IsOffAfterConstructionAndBindsNothingWhileOff) {
  EchoEndpoint endpoint;
  EXPECT_FALSE(endpoint.isOSCOn());
  EXPECT_FALSE(endpoint.setLocalPort(0));
  EXPECT_EQ(endpoint.getBoundPort(), -1);
}

TEST(CodecOSC, SwitchingOnWithoutAPortBindsAPortOfTheSystemsChoiceOnLoopback) {
  EchoEndpoint endpoint;
  endpoint.setOSCOn(true);
  EXPECT_GT(endpoint.getBoundPort(), 0);
  // The local port keeps the requested value 0, which means that the system chooses; the port
  // actually in use has to be asked of getBoundPort.
  EXPECT_EQ(endpoint.getLocalPort(), 0);
  EXPECT_EQ(endpoint.getLocalIP(), "127.0.0.1");

  OSCTestClient client;
  ASSERT_TRUE(client.send(endpoint.getBoundPort(), juce::OSCMessage("/test/ping")));
  EXPECT_TRUE(client.receive().has_value());
}

TEST(CodecOSC, NothingListensOnAnotherInterface) {
  EchoEndpoint endpoint;
  endpoint.setOSCOn(true);
  const int port = endpoint.getBoundPort();
  ASSERT_GT(port, 0);
  EXPECT_FALSE(canBindExclusively("127.0.0.1", port));
  // Every 127/8 address is the loopback interface's, so another one of them is free only when
  // the endpoint holds 127.0.0.1 alone, not the port on every interface.
  EXPECT_TRUE(canBindExclusively("127.0.0.2", port));
  // With false the list leaves out IPv6 addresses. Loopback addresses are skipped because the
  // endpoint does hold the port on one of them.
  for (const auto& address : juce::IPAddress::getAllAddresses(false)) {
    if (address.toString().startsWith("127.") || address.isNull()) continue;
    EXPECT_TRUE(canBindExclusively(address.toString(), port)) << address.toString();
  }
}

TEST(CodecOSC, ARequestedPortThatIsTakenLeadsToTheSearchFrom1123) {
  EchoEndpoint endpoint;
  endpoint.setOSCOn(true);
  juce::DatagramSocket taken(false);
  ASSERT_TRUE(taken.bindToPort(0, "127.0.0.1"));
  // The call succeeds although the requested port is refused, and getLocalPort then reports the
  // port that the search found, not the one asked for.
  ASSERT_TRUE(endpoint.setLocalPort(taken.getBoundPort()));
  EXPECT_GE(endpoint.getLocalPort(), CodecOSC::bindBasePort);
  EXPECT_LT(endpoint.getLocalPort(), CodecOSC::bindBasePort + CodecOSC::bindSearchLength);
  EXPECT_EQ(endpoint.getBoundPort(), endpoint.getLocalPort());
}

TEST(CodecOSC, WithEveryPortOfTheSearchTakenBindingFails) {
  // Holding the range takes one descriptor per port, so the soft limit is raised to the hard one
  // first. The raised limit stays in force for the rest of the process.
  rlimit files{};
  ::getrlimit(RLIMIT_NOFILE, &files);
  files.rlim_cur = files.rlim_max;
  ::setrlimit(RLIMIT_NOFILE, &files);
  if (files.rlim_cur < 1200) GTEST_SKIP() << "needs 1200 open files";

  HeldPorts held;
  for (int port = CodecOSC::bindBasePort;
       port < CodecOSC::bindBasePort + CodecOSC::bindSearchLength; ++port)
    held.hold(port);
  // Another process may hold ports of the range for a moment; one it releases later would let the
  // endpoint in, so the case only means something with the whole range held here.
  if (held.sockets.size() != static_cast<size_t>(CodecOSC::bindSearchLength))
    GTEST_SKIP() << "another process holds ports of the search range";
  // Occupies the requested port as well, so that neither the request nor the search after it can
  // succeed. The failed change then leaves the endpoint with no port, shown by -1, instead of the
  // one it had.
  juce::DatagramSocket requested(false);
  ASSERT_TRUE(requested.bindToPort(0, "127.0.0.1"));

  EchoEndpoint endpoint;
  endpoint.setOSCOn(true);
  EXPECT_FALSE(endpoint.setLocalPort(requested.getBoundPort()));
  EXPECT_EQ(endpoint.getBoundPort(), -1);
}

TEST(CodecOSC, RepliesGoToTheSendersAddressWhateverTheArgumentsName) {
  EchoEndpoint endpoint;
  endpoint.setOSCOn(true);
  OSCTestClient client;
  juce::OSCMessage store("/test/store");
  store.addString("192.0.2.1");
  // A float holds whole numbers exactly up to 16777216, so a port, at most 65535, survives the
  // trip through the float argument unchanged.
  store.addFloat32(static_cast<float>(client.port()));
  ASSERT_TRUE(client.send(endpoint.getBoundPort(), store));

  const auto answer = client.receive();
  ASSERT_TRUE(answer.has_value());
  EXPECT_EQ(answer->getAddressPattern().toString(), "/test/answer");
  EXPECT_EQ(endpoint.getTargetIP(), "127.0.0.1");
  EXPECT_EQ(endpoint.getTargetPort(), client.port());
  ASSERT_EQ(endpoint.arrivals.size(), 1u);
  EXPECT_EQ(endpoint.arrivals[0].senderIP, "127.0.0.1");
}

TEST(CodecOSC, AMessageThatNamesNoReplyPortIsAnsweredAtThePortItCameFrom) {
  EchoEndpoint endpoint;
  endpoint.setOSCOn(true);
  OSCTestClient client;
  ASSERT_TRUE(client.send(endpoint.getBoundPort(), juce::OSCMessage("/test/plain")));
  EXPECT_TRUE(client.receive().has_value());
}

TEST(CodecOSC, MalformedDatagramsAreIgnoredAndReceivingGoesOn) {
  EchoEndpoint endpoint;
  endpoint.setOSCOn(true);
  OSCTestClient client;
  const char junk[] = "\xff\xfe\x00\x01garbage";
  // The length comes from sizeof because the bytes contain a zero, at which strlen would stop.
  client.sendRaw(endpoint.getBoundPort(), junk, sizeof(junk));
  // Twelve bytes: the address padded to four, the type tags padded to four, then a string argument
  // of four characters with no terminating zero inside the datagram.
  client.sendRaw(endpoint.getBoundPort(), "/a\0\0,s\0\0abcd", 12);
  ASSERT_TRUE(client.send(endpoint.getBoundPort(), juce::OSCMessage("/test/after")));
  ASSERT_TRUE(client.receive().has_value());
  // A single arrival shows that neither malformed datagram reached the callback, so the answer
  // just received belongs to the last message.
  ASSERT_EQ(endpoint.arrivals.size(), 1u);
  EXPECT_EQ(endpoint.arrivals[0].address, "/test/after");
}

OSCDef recordWith(const char* localIP, int16_t on, int16_t localPort, const char* targetIP,
                  int16_t targetPort, const char* identifier) {
  OSCDef record{};
  record.on = on;
  record.localPort = localPort;
  record.targetPort = targetPort;
  // Copying at most one byte less than the field holds leaves the last byte at the zero set by the
  // initialiser, so a text that is too long still ends properly.
  std::strncpy(record.localIP, localIP, sizeof(record.localIP) - 1);
  std::strncpy(record.targetIP, targetIP, sizeof(record.targetIP) - 1);
  std::strncpy(record.instanceID, identifier, sizeof(record.instanceID) - 1);
  return record;
}

TEST(CodecOSC, ASettingsRecordWhoseLocalIPHasFewerThanThreeDotsIsIgnored) {
  EchoEndpoint endpoint;
  const juce::String identifier = endpoint.getInstanceID();
  // This address has two dots. The other fields hold usable values that differ from the endpoint's
  // own, so taking over a part of the record would show in the checks below.
  const OSCDef record = recordWith("127.0.1", 1, 0, "127.0.0.1", 9000, "other");
  endpoint.setOSCDef(&record);
  EXPECT_FALSE(endpoint.isOSCOn());
  EXPECT_EQ(endpoint.getInstanceID(), identifier);
  EXPECT_EQ(endpoint.getTargetPort(), 0);
}

TEST(CodecOSC, ARecordNamingAForeignAddressWarnsAndUsesLoopback) {
  EchoEndpoint endpoint;
  const OSCDef record = recordWith("192.0.2.77", 1, 0, "10.0.0.9", 9000, "shared-id");
  endpoint.setOSCDef(&record);
  EXPECT_TRUE(endpoint.isOSCOn());
  ASSERT_EQ(endpoint.warnings.size(), 1);
  EXPECT_EQ(endpoint.warnings[0], "192.0.2.77 not available on this machine\n127.0.0.1 used");
  EXPECT_EQ(endpoint.getLocalIP(), "127.0.0.1");
  EXPECT_GT(endpoint.getBoundPort(), 0);
  EXPECT_EQ(endpoint.getInstanceID(), "shared-id");
  EXPECT_EQ(endpoint.getTargetIP(), "10.0.0.9");
  EXPECT_EQ(endpoint.getTargetPort(), 9000);
}

TEST(CodecOSC, TheSameIdentifierProbeGoesToTheEndpointsOwnAddressOnly) {
  std::unique_ptr<OSCTestClient> listener;
  for (int port = CodecOSC::sweepBasePort;
       port < CodecOSC::sweepBasePort + CodecOSC::sweepLength && listener == nullptr; ++port) {
    // The listener has to be bound before the endpoint is given its record, because the probe goes
    // out then and would otherwise find nobody. The first free port of the swept range will do.
    auto candidate = std::make_unique<OSCTestClient>(port);
    if (candidate->bound()) listener = std::move(candidate);
  }
  if (listener == nullptr) GTEST_SKIP() << "no free port in the probe's range";

  EchoEndpoint endpoint;
  const OSCDef record = recordWith("127.0.0.1", 1, 0, "192.0.2.1", 9000, "shared-id");
  endpoint.setOSCDef(&record);
  const auto probe = listener->receive();
  ASSERT_TRUE(probe.has_value());
  EXPECT_EQ(probe->getAddressPattern().toString(), "/ZeltTools/isSameUUID");
  ASSERT_EQ(probe->size(), 3);
  EXPECT_EQ((*probe)[0].getString(), "127.0.0.1");
  EXPECT_EQ((*probe)[2].getString(), "shared-id");
}

TEST(CodecOSC, TheSettingsRecordCutsTextsToFitAsUtf8) {
  EchoEndpoint endpoint;
  endpoint.setTargetIP(
      juce::String::fromUTF8("\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"
                             "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"));
  endpoint.setTargetPort(40000);
  const OSCDef record = endpoint.getOSCDef();
  EXPECT_EQ(record.on, 0);
  // The text is ten characters of two bytes, 20 in all. The 18 bytes kept are nine whole
  // characters, so the cut does not split one.
  EXPECT_EQ(std::strlen(record.targetIP), 18u);
  // The field is a signed 16-bit number, in which 40000 reads as -25536; the cast to unsigned
  // brings the port back.
  EXPECT_EQ(static_cast<uint16_t>(record.targetPort), 40000);
  EXPECT_EQ(juce::String(record.instanceID), endpoint.getInstanceID());
}

}  // namespace
