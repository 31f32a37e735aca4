// The process-wide registry: one manager shared while processors live, registration order,
// change messages, and registration from a thread that is not the message thread.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

#include "PluginManager.h"
#include "ProbeEffect.h"
#include "TestMessageLoop.h"

namespace {

struct CountingListener : juce::ChangeListener {
  void changeListenerCallback(juce::ChangeBroadcaster*) override { ++calls; }
  int calls = 0;
};

int managerHolders() {
  // This temporary holder counts itself.
  return juce::SharedResourcePointer<PluginManager>().getReferenceCount() - 1;
}

TEST(PluginManager, ProcessorsShareOneManagerForAsLongAsOneLives) {
  ASSERT_EQ(managerHolders(), 0);
  auto first = std::make_unique<ProbeEffect>();
  auto second = std::make_unique<ProbeEffect>();
  EXPECT_EQ(managerHolders(), 2);
  const auto plugins = juce::SharedResourcePointer<PluginManager>()->getPlugins();
  ASSERT_EQ(plugins.size(), 2u);
  EXPECT_EQ(plugins[0], first.get());
  EXPECT_EQ(plugins[1], second.get());
  first.reset();
  EXPECT_EQ(managerHolders(), 1);
  second.reset();
  EXPECT_EQ(managerHolders(), 0);
  auto third = std::make_unique<ProbeEffect>();
  EXPECT_EQ(juce::SharedResourcePointer<PluginManager>()->getPlugins().size(), 1u);
}

TEST(PluginManager, RegisteringTwiceLeavesOneEntryAtTheEnd) {
  PluginManager manager;
  CountingListener a, b;
  manager.addPlugin(&a);
  manager.addPlugin(&b);
  manager.addPlugin(&a);
  const auto plugins = manager.getPlugins();
  ASSERT_EQ(plugins.size(), 2u);
  EXPECT_EQ(plugins[0], &b);
  EXPECT_EQ(plugins[1], &a);
  EXPECT_EQ(manager.removePlugin(&a), 1);
  EXPECT_EQ(manager.removePlugin(&a), 1);
  EXPECT_EQ(manager.removePlugin(&b), 0);
}

TEST(PluginManager, OneMessageReachesEveryRegisteredInstanceAndNoRemovedOne) {
  PluginManager manager;
  CountingListener a, b;
  manager.addPlugin(&a);
  manager.addPlugin(&b);
  manager.removePlugin(&b);
  manager.sendMessages();
  ASSERT_TRUE(frameworktest::pumpUntil([&] { return a.calls == 1; }));
  frameworktest::pumpFor(20);
  EXPECT_EQ(a.calls, 1);
  EXPECT_EQ(b.calls, 0);
  manager.removePlugin(&a);
}

TEST(PluginManager, AProcessorBuiltAndDeletedOffTheMessageThreadRegistersAndLeaves) {
  // JUCE 7's VST3 wrapper on Linux may build the processor on the host's thread while the
  // plug-in's message thread runs: registration takes the message-manager lock, which this
  // thread (the message thread) grants while it pumps.
  std::atomic<bool> built{false}, deleted{false};
  std::unique_ptr<ProbeEffect> effect;
  std::thread host([&] {
    effect = std::make_unique<ProbeEffect>();
    built = true;
    while (!deleted.load()) {
      if (effect != nullptr &&
          juce::SharedResourcePointer<PluginManager>()->getPlugins().size() == 1) {
        effect.reset();
        deleted = true;
      }
      std::this_thread::yield();
    }
  });
  const bool finished = frameworktest::pumpUntil([&] { return deleted.load(); }, 5000);
  host.join();
  EXPECT_TRUE(built.load());
  EXPECT_TRUE(finished);
  EXPECT_EQ(managerHolders(), 0);
}

}  // namespace
