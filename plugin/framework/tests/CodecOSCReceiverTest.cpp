/*
 * Drives a ProbeEffect's OSC endpoint over a real local port and checks both the parameter values
 * and the messages that come back. Each test sends through deliver, which pumps the message loop
 * until the effect has counted the message, and then reads answers from the client. Answers queue
 * at the client, so a test must receive one before it can look at the next. Two derived fixtures
 * change just the parameter count, to reach the bundle sizes.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "EffectSandbox.h"
#include "OSCTestClient.h"
#include "ProbeEffect.h"
#include "TestMessageLoop.h"

namespace {

// None is named "Learn", so no message can switch learn mode on, and each starts at 0, so a stray
// write shows up.
std::vector<ProbeParameterSpec> namedParameters(int count) {
  std::vector<ProbeParameterSpec> specs;
  for (int i = 0; i < count; ++i) specs.push_back({"Plain", 1024, false, true, 0.0f});
  return specs;
}

juce::OSCMessage message(const juce::String& address) { return juce::OSCMessage(address); }

// "s IP, f port": the arguments of the messages that name where answers go.
juce::OSCMessage askingAt(const juce::String& address, int port, const char* ip = "127.0.0.1") {
  juce::OSCMessage asking(address);
  asking.addString(ip);
  asking.addFloat32(static_cast<float>(port));
  return asking;
}

class CodecOSCReceiverTest : public testing::Test {
 protected:
  // parameterCount is virtual and is asked here rather than in a constructor, where a derived
  // fixture's override would not yet apply.
  void SetUp() override {
    effect = std::make_unique<ProbeEffect>(namedParameters(parameterCount()));
    effect->setOSCOn(true);
    ASSERT_GT(effect->getBoundPort(), 0);
  }
  void TearDown() override { effect.reset(); }
  virtual int parameterCount() const { return 10; }

  int port() const { return effect->getBoundPort(); }
  // Sends and lets the endpoint handle the message: waits until it has, or, for an endpoint
  // that is off, for as long as it would ever take.
  void deliver(const juce::OSCMessage& sent) {
    // Read before sending, so that the wait ends with a message handled after this point. The
    // wait's result is not asserted, which lets the same helper serve an endpoint that is off.
    const int handled = effect->oscMessagesHandled;
    ASSERT_TRUE(client.send(port(), sent));
    frameworktest::pumpUntil([&] { return effect->oscMessagesHandled > handled; }, 2000);
  }

  // Declared first, so it is set up before the effect and the client and destroyed after them.
  EffectSandbox sandbox;
  std::unique_ptr<ProbeEffect> effect;
  OSCTestClient client;
};

TEST_F(CodecOSCReceiverTest, ParametersAreSetByIndexAndByNumberedAddress) {
  juce::OSCMessage byIndex("/ZeltTools/updateParameterValue");
  byIndex.addFloat32(3.0f);
  byIndex.addFloat32(0.5f);
  deliver(byIndex);
  EXPECT_EQ(effect->getIndexedParameter(3), 0.5f);

  juce::OSCMessage numbered("/ZeltTools/updateParameter7");
  numbered.addFloat32(0.25f);
  deliver(numbered);
  EXPECT_EQ(effect->getIndexedParameter(7), 0.25f);
  // The numbered address also makes its parameter the current one.
  EXPECT_EQ(effect->currentParameter.load(), 7);
}

TEST_F(CodecOSCReceiverTest, MessagesOutsideTheParametersOrWithoutNumbersChangeNothing) {
  auto update = [](float index, float value) {
    juce::OSCMessage m("/ZeltTools/updateParameterValue");
    m.addFloat32(index);
    m.addFloat32(value);
    return m;
  };
  // With ten parameters the last index is 9, so 10 and -1 lie just outside on either side.
  deliver(update(10.0f, 0.5f));
  deliver(update(-1.0f, 0.5f));
  deliver(update(2.0f, std::nanf("")));
  juce::OSCMessage wrongTypes("/ZeltTools/updateParameterValue");
  wrongTypes.addString("2");
  wrongTypes.addFloat32(0.5f);
  deliver(wrongTypes);
  juce::OSCMessage tooFew("/ZeltTools/updateParameterValue");
  tooFew.addFloat32(2.0f);
  deliver(tooFew);
  juce::OSCMessage notANumber("/ZeltTools/updateParameter2x");
  notANumber.addFloat32(0.5f);
  deliver(notANumber);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(effect->getIndexedParameter(i), 0.0f) << i;

  // A valid index after the refused messages also shows that the endpoint still works.
  deliver(update(2.0f, 7.0f));
  EXPECT_EQ(effect->getIndexedParameter(2), 1.0f) << "values are held to 0 ... 1";
}

TEST_F(CodecOSCReceiverTest, IsAliveIsAnsweredWithFiveArgumentsAndSendAliveSendsFour) {
  deliver(askingAt("/ZeltTools/isAlive", client.port()));
  const auto alive = client.receive();
  ASSERT_TRUE(alive.has_value());
  EXPECT_EQ(alive->getAddressPattern().toString(), "/ZeltTools/alive");
  ASSERT_EQ(alive->size(), 5);
  EXPECT_EQ((*alive)[0].getString(), "127.0.0.1");
  EXPECT_EQ((*alive)[2].getString(), effect->getInstanceID());
  EXPECT_EQ((*alive)[3].getString(), "Zelt Vortane");
  // The fixture's parameter count, sent as a float.
  EXPECT_EQ((*alive)[4].getFloat32(), 10.0f);

  // Takes no destination: the announcement goes to the target that the isAlive message set above.
  effect->sendAlive();
  const auto announced = client.receive();
  ASSERT_TRUE(announced.has_value());
  EXPECT_EQ(announced->size(), 4);
}

TEST_F(CodecOSCReceiverTest, AnswersGoToTheSenderWhateverAddressTheMessageNames) {
  // The address named here is not the client's, yet the client gets the answer and the target IP
  // reads as loopback.
  deliver(askingAt("/ZeltTools/getPluginInfos", client.port(), "192.0.2.1"));
  const auto infos = client.receive();
  ASSERT_TRUE(infos.has_value());
  EXPECT_EQ(infos->getAddressPattern().toString(), "/ZeltTools/sendPluginInfos");
  EXPECT_EQ(infos->size(), 6);
  EXPECT_EQ(effect->getTargetIP(), "127.0.0.1");
}

TEST_F(CodecOSCReceiverTest, SingleQueriesAnswerWithWhatTheyAskFor) {
  effect->setIndexedParameter(4, 0.75f);
  // The single queries below carry no address or port, so this message first makes the client the
  // target. Its own answer is taken off the queue, or the next receive would return it instead of
  // the value.
  deliver(askingAt("/ZeltTools/isAlive", client.port()));
  ASSERT_TRUE(client.receive().has_value());

  juce::OSCMessage value("/ZeltTools/getParameterValue");
  value.addFloat32(4.0f);
  deliver(value);
  const auto answer = client.receive();
  ASSERT_TRUE(answer.has_value());
  EXPECT_EQ(answer->getAddressPattern().toString(), "/ZeltTools/sendParameterValue");
  ASSERT_EQ(answer->size(), 1) << "the value alone, without the index";
  EXPECT_EQ((*answer)[0].getFloat32(), 0.75f);

  juce::OSCMessage name("/ZeltTools/getParameterName");
  // An integer index works here as the float one did above.
  name.addInt32(4);
  deliver(name);
  const auto named = client.receive();
  ASSERT_TRUE(named.has_value());
  EXPECT_EQ((*named)[0].getString(), "Plain");

  juce::OSCMessage values = askingAt("/ZeltTools/getParameterValues", client.port());
  values.addInt32(4);
  deliver(values);
  const auto both = client.receive();
  ASSERT_TRUE(both.has_value());
  ASSERT_EQ(both->size(), 5);
  // The answer repeats the index before the value, unlike the single-value answer.
  EXPECT_EQ((*both)[2].getInt32(), 4);
  EXPECT_EQ((*both)[3].getFloat32(), 0.75f);

  juce::OSCMessage outside("/ZeltTools/getParameterText");
  // One past the last index gets silence, not an error message; the short time-out bounds the wait
  // for something that should not come.
  outside.addFloat32(10.0f);
  deliver(outside);
  EXPECT_FALSE(client.receive(200).has_value());
}

TEST_F(CodecOSCReceiverTest, IdentifyHighlightsTheProcessor) {
  deliver(message("/ZeltTools/identify"));
  EXPECT_TRUE(effect->oscHighlight);
}

TEST_F(CodecOSCReceiverTest, AnotherIdentifierGetsNoAnswerButBecomesTheTarget) {
  juce::OSCMessage probe = askingAt("/ZeltTools/isSameUUID", client.port());
  probe.addString("someone else");
  deliver(probe);
  EXPECT_FALSE(client.receive(200).has_value());
  // The target port changes even though the identifier did not match and nothing was sent back.
  EXPECT_EQ(effect->getTargetPort(), client.port());

  juce::OSCMessage same = askingAt("/ZeltTools/isSameUUID", client.port());
  // Upper case still matches, so the comparison ignores case.
  same.addString(effect->getInstanceID().toUpperCase());
  deliver(same);
  const auto answer = client.receive();
  ASSERT_TRUE(answer.has_value());
  EXPECT_EQ(answer->getAddressPattern().toString(), "/ZeltTools/sameUUID");

  const juce::String before = effect->getInstanceID();
  // Being told that another instance has the same identifier makes the effect take a new one.
  deliver(message("/ZeltTools/sameUUID"));
  EXPECT_NE(effect->getInstanceID(), before);
}

TEST_F(CodecOSCReceiverTest, NothingIsHandledWhileTheEndpointIsOff) {
  effect->setOSCOn(false);
  juce::OSCMessage numbered("/ZeltTools/updateParameter1");
  numbered.addFloat32(0.5f);
  // Nothing is counted while the endpoint is off, so each deliver here runs to its full two
  // seconds.
  deliver(numbered);
  deliver(askingAt("/ZeltTools/isAlive", client.port()));
  EXPECT_EQ(effect->getIndexedParameter(1), 0.0f);
  EXPECT_FALSE(client.receive(200).has_value());
}

class CodecOSCReceiverBundles : public CodecOSCReceiverTest {
 protected:
  // Two full bundles of 40 and a remainder of 5.
  int parameterCount() const override { return 85; }
};

TEST_F(CodecOSCReceiverBundles, EightyFiveParametersGoInBundlesOfFortyFortyAndFive) {
  deliver(askingAt("/ZeltTools/getAllParameters", client.port()));
  int index = 0;
  for (const size_t expected : {40u, 40u, 5u}) {
    const auto bundle = client.receiveBundle();
    ASSERT_TRUE(bundle.has_value());
    // One more than the parameters, for the header message that opens each bundle.
    ASSERT_EQ(bundle->size(), expected + 1);
    EXPECT_EQ((*bundle)[0].getAddressPattern().toString(), "/ZeltTools/sendAllParametersHeader");
    // k restarts at 1 after each header while index runs on, so the bundles must cover 0 to 39, 40
    // to 79 and 80 to 84 without a gap or repeat.
    for (size_t k = 1; k < bundle->size(); ++k, ++index) {
      const auto& parameter = (*bundle)[k];
      EXPECT_EQ(parameter.getAddressPattern().toString(), "/ZeltTools/sendParameters");
      ASSERT_EQ(parameter.size(), 7);
      EXPECT_EQ(parameter[0].getFloat32(), static_cast<float>(index));
    }
  }
  EXPECT_EQ(index, 85);
  // No further packet of any kind follows the third bundle.
  EXPECT_FALSE(client.receiveRaw(200).has_value());
}

class CodecOSCReceiverWithoutParameters : public CodecOSCReceiverTest {
 protected:
  int parameterCount() const override { return 0; }
};

// An empty table still gets an answer, so a client waiting for the header is not left without one.
TEST_F(CodecOSCReceiverWithoutParameters, OneBundleWithTheHeaderAloneIsSent) {
  deliver(askingAt("/ZeltTools/getAllParametersValues", client.port()));
  const auto bundle = client.receiveBundle();
  ASSERT_TRUE(bundle.has_value());
  EXPECT_EQ(bundle->size(), 1u);
}

}  // namespace
