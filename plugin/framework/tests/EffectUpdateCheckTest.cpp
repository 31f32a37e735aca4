#include <gtest/gtest.h>

#include <memory>

#include "EffectSandbox.h"
#include "LoopbackHttpServer.h"
#include "ProbeEffect.h"
#include "TestMessageLoop.h"
#include "VersionCheck.h"

namespace {

const char* const newerTable = R"(<ZeltTools><Mac Plexa="31001"/></ZeltTools>)";

bool waitFor(const std::function<bool()>& done, int timeoutMs = 5000) {
  const auto end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32>(timeoutMs);
  while (!done() && juce::Time::getMillisecondCounter() < end) juce::Thread::sleep(5);
  return done();
}

juce::String storedSetting(const char* key) {
  return VersionSettings::get()->getProps().getValue(key, "<absent>");
}

TEST(EffectUpdateCheck, ConstructingAProcessorTouchesNoNetwork) {
  LoopbackHttpServer server(LoopbackHttpServer::Behaviour::answer, 200, newerTable);
  EffectSandbox sandbox(server.address(), true);
  const auto started = juce::Time::getMillisecondCounterHiRes();
  auto effect = std::make_unique<ProbeEffect>();
  EXPECT_LT(juce::Time::getMillisecondCounterHiRes() - started, 1000);
  frameworktest::pumpFor(300);
  EXPECT_EQ(server.requestCount(), 0);
  EXPECT_TRUE(effect->threadMode);
  EXPECT_EQ(storedSetting("versionCheckInThread"), "false");
}

TEST(EffectUpdateCheck, TheCheckThreadStartsAfterTick100AndBy301ThenAnnouncesANewerVersion) {
  LoopbackHttpServer server(LoopbackHttpServer::Behaviour::answer, 200, newerTable);
  EffectSandbox sandbox(server.address(), true);
  ProbeEffect effect;
  // Ticks by hand; the message loop is not run, so the timer adds none of its own.
  for (int tick = 1; tick <= 100; ++tick) effect.timerCallback();
  juce::Thread::sleep(200);
  EXPECT_EQ(server.requestCount(), 0) << "started before the 101st tick";

  for (int tick = 101; tick <= 301 && server.requestCount() == 0; ++tick) {
    effect.timerCallback();
    waitFor([&] { return server.requestCount() > 0; }, 20);
  }
  ASSERT_TRUE(waitFor([&] { return MyEffect::versionChecked.load(); }));
  EXPECT_EQ(server.requestCount(), 1);
  EXPECT_EQ(effect.getUpdateNotice(), "Plexa 3.10.1 is available");
  const int before = effect.changeMessages.load();
  effect.timerCallback();
  EXPECT_TRUE(frameworktest::pumpUntil([&] { return effect.changeMessages.load() > before; }));

  for (int tick = 0; tick < 400; ++tick) effect.timerCallback();
  juce::Thread::sleep(100);
  EXPECT_EQ(server.requestCount(), 1) << "a completed check runs no more in this process";
}

TEST(EffectUpdateCheck, AProcessorDestroyedWhileItsCheckWaitsOnASilentServerEndsAtOnce) {
  LoopbackHttpServer server(LoopbackHttpServer::Behaviour::neverAnswer);
  EffectSandbox sandbox(server.address(), true);
  auto effect = std::make_unique<ProbeEffect>();
  for (int tick = 0; tick <= 301 && server.requestCount() == 0; ++tick) {
    effect->timerCallback();
    waitFor([&] { return server.requestCount() > 0; }, 20);
  }
  ASSERT_EQ(server.requestCount(), 1);

  const auto started = juce::Time::getMillisecondCounterHiRes();
  effect.reset();
  EXPECT_LT(juce::Time::getMillisecondCounterHiRes() - started, 2000);
  EXPECT_FALSE(MyEffect::versionChecked.load());
  EXPECT_EQ(storedSetting("isOpen"), "false");
  EXPECT_EQ(storedSetting("dateOfLastUpdate"), "<absent>") << "a stopped check stores nothing";
}

TEST(EffectUpdateCheck, AProcessorBuiltOutsideAPluginWrapperNeverChecks) {
  LoopbackHttpServer server(LoopbackHttpServer::Behaviour::answer, 200, newerTable);
  EffectSandbox sandbox(server.address());
  VersionSettings::settingsFile().deleteFile();
  ProbeEffect effect;
  for (int tick = 0; tick < 400; ++tick) effect.timerCallback();
  juce::Thread::sleep(100);
  EXPECT_EQ(server.requestCount(), 0);
  EXPECT_FALSE(VersionSettings::settingsFile().exists());
}

TEST(EffectUpdateCheck, ASecondProcessorTheSameDayFindsNoCheckDue) {
  EffectSandbox sandbox("http://127.0.0.1:9", true);
  {
    const auto settings = VersionSettings::get();
    settings->getProps().setValue("dateOfLastUpdate",
                                  VersionCheck::dateNumber(juce::Time::getCurrentTime()));
    settings->save();
  }
  ProbeEffect effect;
  EXPECT_TRUE(MyEffect::versionChecked.load());
}

}  // namespace
