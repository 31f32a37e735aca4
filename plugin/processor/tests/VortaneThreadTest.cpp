// The product processor with an audio thread running: configuration changes from the message
// thread (layouts, states, HRTF sets) and automation from the audio thread never tear what a
// block sees, and every block comes out finite.
#include <atomic>
#include <cmath>
#include <thread>

#include "VortaneTestSupport.h"

namespace {

using namespace vortane_test;

TEST(VortaneThreads, StatesLayoutsAndAutomationChangeWhileTheAudioThreadRenders) {
  ProductEnvironment environment{{"second"}};
  Vortane processor;
  prepareOn(processor, juce::AudioChannelSet::discreteChannels(8));
  processor.setIndexedParameter(1, 5.0f / 31.0f);
  const auto eightSpeakers = stateOf(processor);
  processor.setIndexedParameter(1, 3.0f / 31.0f);
  processor.setIndexedParameter(12, 1.0f);
  const auto fiveSpeakers = stateOf(processor);

  std::atomic<bool> running{true};
  std::atomic<int> blocks{0};
  std::atomic<bool> finite{true};
  std::thread audio([&] {
    juce::AudioBuffer<float> buffer(8, 256);
    juce::MidiBuffer midi;
    const auto input = binaural_test::noise(8, 256, 9);
    while (running.load()) {
      for (int c = 0; c < 8; ++c) buffer.copyFrom(c, 0, input[static_cast<size_t>(c)].data(), 256);
      // Automation delivered with the block, as a VST3 wrapper hands it over.
      const float turn = static_cast<float>(blocks.load() % 100) / 100.0f;
      processor.getParameters()[10]->setValue(turn);
      processor.getParameters()[4]->setValue(1.0f - turn);
      processor.getParameters()[1]->setValue(turn < 0.5f ? 4.0f / 31.0f : 5.0f / 31.0f);
      processor.processBlock(buffer, midi);
      for (int c = 0; c < 2; ++c)
        for (int k = 0; k < 256; ++k)
          if (!std::isfinite(buffer.getSample(c, k))) finite.store(false);
      ++blocks;
    }
  });
  const auto end = juce::Time::getMillisecondCounter() + 1500;
  for (int round = 0; juce::Time::getMillisecondCounter() < end; ++round) {
    restore(processor, round % 2 ? eightSpeakers : fiveSpeakers);
    processor.setIndexedParameter(12, static_cast<float>(round % 2));
    processor.getSpeakersLevels();
    frameworktest::pumpFor(5);
  }
  running.store(false);
  audio.join();
  EXPECT_TRUE(finite.load());
  EXPECT_GT(blocks.load(), 10);
}

}  // namespace
