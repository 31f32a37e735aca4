/*
 * Checks the input and output routing tables of IOConfig, each of which maps 64 channels to
 * speakers and has to stay a permutation of 0 to 63. The helpers build tables from a few first
 * values, and the tests feed them through single clicks, whole tables, the first 32 entries, count
 * changes and speaker types. After each kind of change they compare the table with the expected
 * one or test it with isPermutation, and they check that refused input changes nothing. The last
 * test lets a second thread copy the table while this one keeps changing it.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <numeric>
#include <random>
#include <thread>

#include "IOConfig.h"

namespace {

using Side = IOConfig::Side;
using Type = juce::AudioChannelSet::ChannelType;

// Only the first entries are replaced, so the result is a permutation only if the given values
// rearrange among themselves: {3, 2, 1, 0} is one, {1, 1} is not.
IOConfig::Table tableStartingWith(std::initializer_list<int32_t> first) {
  IOConfig::Table table = IOConfig::identity();
  std::copy(first.begin(), first.end(), table.begin());
  return table;
}

std::vector<int32_t> leading(const IOConfig& config, Side side, size_t n) {
  const IOConfig::Table table = config.getTable(side);
  return {table.begin(), table.begin() + static_cast<std::ptrdiff_t>(n)};
}

// The entries after the given ones keep their own index. {0, 4, 1, 2, 3} therefore stays a
// rearrangement of 0 to 31, {1, 1} holds 1 twice, and an empty list gives the identity.
IOConfig::LeadingEntries leadingEntries(std::initializer_list<int32_t> first) {
  IOConfig::LeadingEntries entries;
  std::iota(entries.begin(), entries.end(), 0);
  std::copy(first.begin(), first.end(), entries.begin());
  return entries;
}

TEST(IOConfig, StartsAsTheIdentityWithZeroCounts) {
  IOConfig config;
  EXPECT_EQ(config.getTable(Side::input), IOConfig::identity());
  EXPECT_EQ(config.getTable(Side::output), IOConfig::identity());
  EXPECT_EQ(config.getInputCount(), 0);
  EXPECT_EQ(config.getOutputTargetCount(), 0);
}

TEST(IOConfig, ACountChangeResetsBothTablesAndAnUnchangedCountKeepsThem) {
  IOConfig config;
  // The counts are set before any routing, because a count that changes later would wipe the
  // routes made here.
  config.setNumInput(8, 8);
  config.setNumOutput(2, 5);
  config.routeChannel(Side::input, 0, 3);
  config.routeChannel(Side::output, 1, 0);
  const IOConfig::Table customInput = config.getTable(Side::input);

  config.setNumInput(8, 8);
  config.setNumOutput(2, 5);
  EXPECT_EQ(config.getTable(Side::input), customInput);

  config.setNumOutput(2, 6);  // another speaker count
  EXPECT_EQ(config.getTable(Side::input), IOConfig::identity());
  EXPECT_EQ(config.getTable(Side::output), IOConfig::identity());
  EXPECT_EQ(config.getOutputTargetCount(), 6);
}

TEST(IOConfig, RoutingClickExchangesTheTwoEntries) {
  IOConfig config;
  // Entry 0 takes the 2, and entry 2, which held it, gets the 0 in return. The exchange is what
  // keeps each speaker in the table exactly once.
  config.routeChannel(Side::input, 0, 2);
  EXPECT_EQ(leading(config, Side::input, 4), (std::vector<int32_t>{2, 1, 0, 3}));
  config.routeChannel(Side::input, 0, 2);  // the cell already marked
  EXPECT_EQ(leading(config, Side::input, 4), (std::vector<int32_t>{2, 1, 0, 3}));
  // -1 and 64 lie just outside the valid range of 0 to 63 on either side; such a click is ignored.
  config.routeChannel(Side::input, -1, 2);
  config.routeChannel(Side::input, 0, 64);
  EXPECT_EQ(leading(config, Side::input, 4), (std::vector<int32_t>{2, 1, 0, 3}));
  EXPECT_EQ(config.getTable(Side::output), IOConfig::identity());
}

TEST(IOConfig, LeadingEntriesKeepAPermutationWhenHigherChannelsWereRouted) {
  // 40 channels: channel 35 feeds speaker 4, so speaker 35 sits on channel 4. Copying a
  // surround table whose entry 1 is 4 used to leave speaker 4 twice in the table.
  IOConfig config;
  config.routeChannel(Side::input, 35, 4);
  ASSERT_TRUE(config.setLeadingEntries(Side::input, leadingEntries({0, 4, 1, 2, 3})));
  const IOConfig::Table table = config.getTable(Side::input);
  EXPECT_TRUE(IOConfig::isPermutation(table));
  EXPECT_EQ(leading(config, Side::input, 5), (std::vector<int32_t>{0, 4, 1, 2, 3}));
  // Entry 4 held 35 and entry 35 held 4. The new leading entries claim 4 for entry 1 and push 35
  // out of entry 4, so entry 35 gives up its 4 and takes the freed 35.
  EXPECT_EQ(table[35], 35);
}

TEST(IOConfig, CancelRestoresTheFirst32EntriesAndKeepsLaterRows) {
  IOConfig config;
  const IOConfig::LeadingEntries backup = config.getLeadingEntries(Side::input);
  config.routeChannel(Side::input, 1, 5);
  // This pair lies beyond the 32 saved entries, so restoring the backup must leave it exchanged.
  config.routeChannel(Side::input, 38, 39);
  ASSERT_TRUE(config.setLeadingEntries(Side::input, backup));
  const IOConfig::Table table = config.getTable(Side::input);
  EXPECT_EQ(leading(config, Side::input, 32), std::vector<int32_t>(backup.begin(), backup.end()));
  EXPECT_EQ(table[38], 39);
  EXPECT_TRUE(IOConfig::isPermutation(table));
}

TEST(IOConfig, TablesThatAreNotPermutationsAreRefusedAndChangeNothing) {
  IOConfig config;
  // A route that differs from the identity makes a partial change visible: the calls that follow
  // pass the identity as the valid half.
  config.routeChannel(Side::input, 0, 1);
  const IOConfig::Table before = config.getTable(Side::input);
  IOConfig::Table repeated = IOConfig::identity();
  repeated[5] = 4;
  IOConfig::Table outOfRange = IOConfig::identity();
  outOfRange[63] = 64;
  IOConfig::Table negative = IOConfig::identity();
  negative[0] = -1;
  for (const IOConfig::Table& bad : {repeated, outOfRange, negative}) {
    EXPECT_FALSE(config.setTables(bad, IOConfig::identity()));
    // Here the first table is valid and the second is not. Both have to be checked before either
    // is stored, or the input side would already have become the identity.
    EXPECT_FALSE(config.setTables(IOConfig::identity(), bad));
    EXPECT_EQ(config.getTable(Side::input), before);
    EXPECT_EQ(config.getTable(Side::output), IOConfig::identity());
  }
  EXPECT_FALSE(config.setLeadingEntries(Side::input, leadingEntries({1, 1})));
  EXPECT_FALSE(config.setLeadingEntries(Side::input, leadingEntries({64})));
  EXPECT_EQ(config.getTable(Side::input), before);

  const IOConfig::Table saved = tableStartingWith({3, 2, 1, 0});
  EXPECT_TRUE(config.setTables(saved, saved));
  EXPECT_EQ(config.getTable(Side::output), saved);
}

TEST(IOConfig, EveryOperationLeavesBothTablesPermutations) {
  IOConfig config;
  std::mt19937 random(7);
  // The range reaches two past each end of 0 to 63, so invalid indexes turn up regularly among the
  // valid ones.
  std::uniform_int_distribution<int> index(-2, 65);
  std::uniform_int_distribution<int> operation(0, 5);
  for (int step = 0; step < 5000; ++step) {
    const Side side = (step & 1) ? Side::input : Side::output;
    switch (operation(random)) {
      case 0:
        config.routeChannel(side, index(random), index(random));
        break;
      case 1: {
        IOConfig::LeadingEntries entries;
        // 32 independent draws almost always repeat a value or leave the range, so this case
        // mostly exercises refusal; the shuffled entries of the next case are always acceptable.
        for (int32_t& e : entries) e = index(random);
        config.setLeadingEntries(side, entries);
        break;
      }
      case 2: {
        IOConfig::LeadingEntries entries = leadingEntries({});
        std::shuffle(entries.begin(), entries.end(), random);
        config.setLeadingEntries(side, entries);
        break;
      }
      case 3:
        // The remainder keeps its sign in C++, so the count runs from -2 to 2 and includes
        // negative values.
        config.setNumInput(index(random) % 3, 2);
        break;
      case 4: {
        IOConfig::Table table = IOConfig::identity();
        std::shuffle(table.begin(), table.end(), random);
        // Every third step may spoil the shuffled table with a repeated or out-of-range value, so
        // this operation meets both accepted and refused tables.
        if (step % 3 == 0) table[static_cast<size_t>(step % 64)] = index(random);
        config.setTables(table, IOConfig::identity());
        break;
      }
      default:
        config.routeInputsByType({Type::right, Type::left, Type::centre},
                                 {Type::centre, Type::left, Type::unknown, Type::right});
    }
    // Both tables are checked after each step, not only the side that was addressed, since a count
    // change touches both.
    ASSERT_TRUE(IOConfig::isPermutation(config.getTable(Side::input))) << "step " << step;
    ASSERT_TRUE(IOConfig::isPermutation(config.getTable(Side::output))) << "step " << step;
  }
}

TEST(IOConfig, StandardInputsAreRoutedToSpeakersOfTheSameType) {
  const juce::Array<Type> fiveChannels = {Type::left, Type::right, Type::leftSurround,
                                          Type::rightSurround, Type::centre};
  struct Case {
    const char* name;
    juce::AudioChannelSet input;
    juce::Array<Type> speakers;
    std::vector<int32_t> expected;
  };
  // In the first case the input order is left, right, centre, LFE, left surround, right surround.
  // Centre is speaker 4 and the surrounds are 2 and 3, while the LFE has no speaker of its type
  // and gets 5, the first index past the five speakers. Unknown and discrete types match nothing
  // and leave the identity.
  const Case cases[] = {
      {"5.1 on 5 Channels",
       juce::AudioChannelSet::create5point1(),
       fiveChannels,
       {0, 1, 4, 5, 2, 3}},
      {"5.0 on 5 Channels", juce::AudioChannelSet::create5point0(), fiveChannels, {0, 1, 4, 2, 3}},
      {"stereo on stereo", juce::AudioChannelSet::stereo(), {Type::left, Type::right}, {0, 1}},
      {"7.1 on an untyped ring",
       juce::AudioChannelSet::create7point1(),
       juce::Array<Type>({Type::unknown, Type::unknown, Type::unknown, Type::unknown, Type::unknown,
                          Type::unknown, Type::unknown, Type::unknown}),
       {0, 1, 2, 3, 4, 5, 6, 7}},
      {"discrete channels",
       juce::AudioChannelSet::discreteChannels(5),
       fiveChannels,
       {0, 1, 2, 3, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    IOConfig config;
    config.routeInputsByType(c.input.getChannelTypes(), c.speakers);
    EXPECT_EQ(leading(config, Side::input, c.expected.size()), c.expected);
    EXPECT_TRUE(IOConfig::isPermutation(config.getTable(Side::input)));
  }
}

TEST(IOConfig, OutOfRangeIndexesReadAsNoSpeaker) {
  IOConfig config;
  EXPECT_EQ(config.reorderOut(-1), -1);
  EXPECT_EQ(config.reorderOut(64), -1);
  EXPECT_EQ(config.reorderOut(63), 63);
  EXPECT_EQ(config.entry(Side::input, 64), -1);
}

TEST(IOConfig, AReaderOnAnotherThreadOnlyEverSeesWholePermutations) {
  IOConfig config;
  std::atomic<bool> stop{false};
  std::atomic<int> copies{0};
  std::atomic<int> torn{0};
  std::thread reader([&] {
    IOConfig::Table table = IOConfig::identity();
    while (!stop.load()) {
      // readTable can return false, and then the copy is not judged; only successful reads are
      // counted and tested.
      if (config.readTable(Side::input, table)) {
        copies.fetch_add(1);
        if (!IOConfig::isPermutation(table)) torn.fetch_add(1);
      }
    }
  });
  std::mt19937 random(3);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  // The deadline bounds the run on a slow machine, and the wait after the loop shares it.
  for (int step = 0; step < 20000 && std::chrono::steady_clock::now() < deadline; ++step) {
    IOConfig::Table table = IOConfig::identity();
    std::shuffle(table.begin(), table.end(), random);
    config.setTables(table, table);
    config.routeChannel(Side::input, step % 64, (step * 7) % 64);
  }
  // Let the reader take at least one copy after the last change, bounded in time.
  const int seen = copies.load();
  while (copies.load() == seen && std::chrono::steady_clock::now() < deadline)
    std::this_thread::yield();
  stop.store(true);
  reader.join();
  // Without this, a reader that never got a copy would make the check for torn tables pass with
  // nothing tested.
  EXPECT_GT(copies.load(), 0);
  EXPECT_EQ(torn.load(), 0);
}

}  // namespace
