#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <atomic>
#include <cstdint>

// The routing between the plug-in's channels and the speakers of the current layout: the input
// table says which speaker each input channel feeds, the output table which speaker each output
// channel is assigned to. Entry c of a table belongs to channel c; both tables start as the
// identity and are always permutations of 0..63: every change below keeps them so, and a table
// that is not one is refused.
//
// Threads: changes (everything that is not const) come from one thread at a time, the message
// thread or the thread that delivers a layout change; the processor keeps them apart. Readers
// on any thread, the audio thread included, use `entry` or `readTable`, which are lock-free and
// never allocate; `readTable` gives a consistent copy of a whole table.
class IOConfig {
 public:
  static constexpr int tableSize = 64;
  // The routing dialog's surround tables and its backup cover the first 32 entries.
  static constexpr int leadingSize = 32;
  using Table = std::array<int32_t, tableSize>;
  using LeadingEntries = std::array<int32_t, leadingSize>;
  enum class Side { input, output };

  IOConfig();
  IOConfig(const IOConfig&) = delete;
  IOConfig& operator=(const IOConfig&) = delete;

  // Both tables become the identity.
  void resetIOMatrix();
  // When either value differs from the stored input (output) count and target count, stores
  // both and resets both tables: a routing lasts while the channel and speaker counts stay.
  void setNumInput(int32_t channels, int32_t targetCount);
  void setNumOutput(int32_t channels, int32_t targetCount);

  int32_t getInputCount() const noexcept { return inputCount.load(std::memory_order_relaxed); }
  int32_t getOutputCount() const noexcept { return outputCount.load(std::memory_order_relaxed); }
  int32_t getInputTargetCount() const noexcept {
    return inputTargetCount.load(std::memory_order_relaxed);
  }
  int32_t getOutputTargetCount() const noexcept {
    return outputTargetCount.load(std::memory_order_relaxed);
  }

  // The speaker of output channel `index`, -1 for an index outside 0..63.
  int32_t reorderOut(int32_t index) const noexcept;

  // One entry, -1 for an index outside 0..63. Any thread.
  int32_t entry(Side side, int index) const noexcept;
  // A consistent copy of a table. Any thread; false, with `out` unchanged, while a change is
  // being written (the caller keeps the copy it had).
  bool readTable(Side side, Table& out) const noexcept;
  // The table as the changing thread last wrote it.
  Table getTable(Side side) const noexcept;
  LeadingEntries getLeadingEntries(Side side) const noexcept;

  // The routing dialog's click: channel `row` is routed to speaker `column`, and the channel
  // that had that speaker takes the row's old one (two entries exchanged). Indexes outside
  // 0..63 change nothing.
  void routeChannel(Side side, int row, int column);
  // Entries 0..31 take the given values; each value they displace moves to the entry that held
  // the given value, so the rest of the table stays a permutation. Surround presets and the
  // dialog's Cancel use it. Refused (false, nothing changed) when the values repeat or leave
  // 0..63.
  bool setLeadingEntries(Side side, const LeadingEntries& entries);
  // Both tables at once, as the saved state holds them. Refused (false, nothing changed)
  // unless both are permutations of 0..63.
  bool setTables(const Table& input, const Table& output);

  // Routes every input channel whose type names a speaker type of the layout to the first
  // speaker of that type not yet taken; channels without a match keep the speakers left over.
  // For a host's 5.1 (L R C LFE Ls Rs) on a layout typed L R Ls Rs C this gives the table
  // 0 1 4 5 2 3. `speakerTypes` has one entry per speaker (see speakerChannelTypes); unknown and
  // discrete types never match.
  void routeInputsByType(const juce::Array<juce::AudioChannelSet::ChannelType>& inputTypes,
                         const juce::Array<juce::AudioChannelSet::ChannelType>& speakerTypes);

  static bool isPermutation(const Table& table) noexcept;
  static Table identity() noexcept;

 private:
  // A table guarded by a sequence count that is odd while a change is being written, so that
  // readers can tell a torn copy from a whole one without a lock.
  struct SharedTable {
    std::atomic<uint32_t> sequence{0};
    std::array<std::atomic<int32_t>, tableSize> entries{};
  };

  SharedTable& shared(Side side) noexcept { return side == Side::input ? input : output; }
  const SharedTable& shared(Side side) const noexcept {
    return side == Side::input ? input : output;
  }
  void publish(Side side, const Table& table) noexcept;

  SharedTable input;
  SharedTable output;
  std::atomic<int32_t> inputCount{0};
  std::atomic<int32_t> outputCount{0};
  std::atomic<int32_t> inputTargetCount{0};
  std::atomic<int32_t> outputTargetCount{0};
};
