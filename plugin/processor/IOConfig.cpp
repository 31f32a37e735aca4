#include "IOConfig.h"

#include <algorithm>
#include <numeric>

namespace {

bool isIndex(int index) { return index >= 0 && index < IOConfig::tableSize; }

// Exchanges the speaker of `row` with the channel that holds `column`, the one change every
// table operation is made of.
void routeInTable(IOConfig::Table& table, int row, int column) {
  const auto holder = std::find(table.begin(), table.end(), column);
  if (holder == table.end()) return;
  *holder = table[static_cast<size_t>(row)];
  table[static_cast<size_t>(row)] = column;
}

bool isUnmatchable(juce::AudioChannelSet::ChannelType type) {
  return type == juce::AudioChannelSet::unknown || type >= juce::AudioChannelSet::discreteChannel0;
}

}  // namespace

IOConfig::IOConfig() { resetIOMatrix(); }

IOConfig::Table IOConfig::identity() noexcept {
  Table table;
  std::iota(table.begin(), table.end(), 0);
  return table;
}

bool IOConfig::isPermutation(const Table& table) noexcept {
  std::array<bool, tableSize> seen{};
  for (const int32_t value : table) {
    if (!isIndex(value) || seen[static_cast<size_t>(value)]) return false;
    seen[static_cast<size_t>(value)] = true;
  }
  return true;
}

void IOConfig::publish(Side side, const Table& table) noexcept {
  SharedTable& target = shared(side);
  // The acquiring increment keeps the entries' stores after the sequence turns odd; the
  // releasing store publishes them before it turns even again.
  const uint32_t start = target.sequence.fetch_add(1, std::memory_order_acq_rel);
  for (size_t i = 0; i < table.size(); ++i)
    target.entries[i].store(table[i], std::memory_order_relaxed);
  target.sequence.store(start + 2, std::memory_order_release);
}

void IOConfig::resetIOMatrix() {
  publish(Side::input, identity());
  publish(Side::output, identity());
}

void IOConfig::setNumInput(int32_t channels, int32_t targetCount) {
  if (channels == getInputCount() && targetCount == getInputTargetCount()) return;
  inputCount.store(channels, std::memory_order_relaxed);
  inputTargetCount.store(targetCount, std::memory_order_relaxed);
  resetIOMatrix();
}

void IOConfig::setNumOutput(int32_t channels, int32_t targetCount) {
  if (channels == getOutputCount() && targetCount == getOutputTargetCount()) return;
  outputCount.store(channels, std::memory_order_relaxed);
  outputTargetCount.store(targetCount, std::memory_order_relaxed);
  resetIOMatrix();
}

int32_t IOConfig::reorderOut(int32_t index) const noexcept { return entry(Side::output, index); }

int32_t IOConfig::entry(Side side, int index) const noexcept {
  if (!isIndex(index)) return -1;
  return shared(side).entries[static_cast<size_t>(index)].load(std::memory_order_relaxed);
}

bool IOConfig::readTable(Side side, Table& out) const noexcept {
  const SharedTable& source = shared(side);
  // A change writes 64 integers, so a reader that meets one finds it finished after a few
  // tries; the bound keeps the audio thread from spinning behind a preempted writer.
  for (int attempt = 0; attempt < 8; ++attempt) {
    const uint32_t before = source.sequence.load(std::memory_order_acquire);
    if ((before & 1u) != 0) continue;
    // Acquiring loads keep the second look at the sequence after every entry was read.
    Table copy;
    for (size_t i = 0; i < copy.size(); ++i)
      copy[i] = source.entries[i].load(std::memory_order_acquire);
    if (source.sequence.load(std::memory_order_relaxed) == before) {
      out = copy;
      return true;
    }
  }
  return false;
}

IOConfig::Table IOConfig::getTable(Side side) const noexcept {
  Table table;
  for (size_t i = 0; i < table.size(); ++i)
    table[i] = shared(side).entries[i].load(std::memory_order_relaxed);
  return table;
}

IOConfig::LeadingEntries IOConfig::getLeadingEntries(Side side) const noexcept {
  const Table table = getTable(side);
  LeadingEntries leading;
  std::copy_n(table.begin(), leadingSize, leading.begin());
  return leading;
}

void IOConfig::routeChannel(Side side, int row, int column) {
  if (!isIndex(row) || !isIndex(column)) return;
  Table table = getTable(side);
  routeInTable(table, row, column);
  publish(side, table);
}

bool IOConfig::setLeadingEntries(Side side, const LeadingEntries& entries) {
  std::array<bool, tableSize> seen{};
  for (const int32_t value : entries) {
    if (!isIndex(value) || seen[static_cast<size_t>(value)]) return false;
    seen[static_cast<size_t>(value)] = true;
  }
  // Entry r is set in step r; the value it takes is held by no earlier entry, because those
  // hold the other given values, so no step undoes an earlier one.
  Table table = getTable(side);
  for (int row = 0; row < leadingSize; ++row) routeInTable(table, row, entries[row]);
  publish(side, table);
  return true;
}

bool IOConfig::setTables(const Table& inputTable, const Table& outputTable) {
  if (!isPermutation(inputTable) || !isPermutation(outputTable)) return false;
  publish(Side::input, inputTable);
  publish(Side::output, outputTable);
  return true;
}

void IOConfig::routeInputsByType(
    const juce::Array<juce::AudioChannelSet::ChannelType>& inputTypes,
    const juce::Array<juce::AudioChannelSet::ChannelType>& speakerTypes) {
  Table table = getTable(Side::input);
  std::array<bool, tableSize> taken{};
  const int channels = std::min(inputTypes.size(), tableSize);
  const int speakers = std::min(speakerTypes.size(), tableSize);
  for (int channel = 0; channel < channels; ++channel) {
    const auto type = inputTypes[channel];
    if (isUnmatchable(type)) continue;
    for (int speaker = 0; speaker < speakers; ++speaker) {
      if (taken[static_cast<size_t>(speaker)] || speakerTypes[speaker] != type) continue;
      taken[static_cast<size_t>(speaker)] = true;
      routeInTable(table, channel, speaker);
      break;
    }
  }
  publish(Side::input, table);
}
