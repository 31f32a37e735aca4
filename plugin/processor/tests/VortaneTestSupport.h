// Shared pieces of the product processor's tests: a private data folder with small HRTF sets, a
// processor prepared on a bus of the asked set, blocks run through it, and the state chunk's
// block boundaries.
#pragma once

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <vector>

#include "BinauralTestSupport.h"
#include "TestMessageLoop.h"
#include "Vortane.h"

namespace vortane_test {

using binaural_test::Signal;

// The data folders in a temporary folder, an empty simulated radio and, unless asked otherwise,
// an HRTF folder holding a small valid "default.hrtf" (and the named further sets).
class ProductEnvironment {
 public:
  explicit ProductEnvironment(std::vector<juce::String> extraSets = {}, bool withDefault = true) {
    if (withDefault) writeSet("default");
    for (const auto& name : extraSets) writeSet(name);
  }
  void writeSet(const juce::String& name) const {
    binaural_test::writeSyntheticSet(hrtfFolder().getChildFile(name + ".hrtf"),
                                     binaural_test::testRates());
  }
  juce::File hrtfFolder() const { return environment.hrtfFolder(); }

 private:
  binaural_test::TestEnvironment environment;
};

inline juce::AudioProcessor::BusesLayout busLayout(
    const juce::AudioChannelSet& input,
    const juce::AudioChannelSet& output = juce::AudioChannelSet::stereo()) {
  juce::AudioProcessor::BusesLayout layout;
  layout.inputBuses.add(input);
  layout.outputBuses.add(output);
  return layout;
}

// Sets the bus and prepares at 48 kHz for 256-frame blocks, as a host does on activation.
inline void prepareOn(Vortane& processor, const juce::AudioChannelSet& input) {
  ASSERT_TRUE(processor.setBusesLayout(busLayout(input))) << input.getDescription();
  processor.prepareToPlay(48000.0, 256);
}

// Runs `input` (one signal per bus channel) through the processor in blocks of `block` frames
// and returns the two output channels.
inline Signal runProcessor(Vortane& processor, const Signal& input, int block = 256,
                           bool bypassed = false) {
  const int channels = std::max(static_cast<int>(input.size()), 2);
  const int frames = static_cast<int>(input[0].size());
  Signal output(2, std::vector<float>(static_cast<size_t>(frames)));
  juce::AudioBuffer<float> buffer(channels, block);
  juce::MidiBuffer midi;
  for (int start = 0; start < frames; start += block) {
    const int length = std::min(block, frames - start);
    buffer.setSize(channels, length, false, false, true);
    buffer.clear();
    for (size_t c = 0; c < input.size(); ++c)
      buffer.copyFrom(static_cast<int>(c), 0, input[c].data() + start, length);
    if (bypassed)
      processor.processBlockBypassed(buffer, midi);
    else
      processor.processBlock(buffer, midi);
    for (int c = 0; c < 2; ++c)
      std::copy(buffer.getReadPointer(c), buffer.getReadPointer(c) + length,
                output[static_cast<size_t>(c)].begin() + start);
  }
  return output;
}

inline std::vector<std::uint8_t> stateOf(Vortane& processor) {
  juce::MemoryBlock block;
  processor.getStateInformation(block);
  const auto* bytes = static_cast<const std::uint8_t*>(block.getData());
  return {bytes, bytes + block.getSize()};
}

inline void restore(Vortane& processor, const std::vector<std::uint8_t>& chunk) {
  processor.setStateInformation(chunk.data(), static_cast<int>(chunk.size()));
}

// Where each block's length field starts in a chunk, in block order.
inline std::vector<size_t> blockOffsets(const std::vector<std::uint8_t>& chunk) {
  std::vector<size_t> offsets;
  for (size_t at = 0; at + 4 <= chunk.size();) {
    offsets.push_back(at);
    std::uint32_t length = 0;
    std::memcpy(&length, chunk.data() + at, 4);
    at += 4 + length;
  }
  return offsets;
}

}  // namespace vortane_test
