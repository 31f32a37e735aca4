// The saved-state chunk: its layout, the round trip, restoring before the host's bus is known,
// and a reader that refuses what does not fit without losing the rest.
#include <cstring>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
// Clang reports the sanitizer through __has_feature and GCC through __SANITIZE_ADDRESS__. The
// feature test sits in its own nested #if because a preprocessor without __has_feature could not
// parse the call, even behind a defined() on the same line.
#define VORTANE_TEST_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(VORTANE_TEST_ASAN)
#include <sanitizer/asan_interface.h>
#else
// Without the sanitizer both macros only evaluate their arguments, so
// EveryLengthOfAChunkReadsWithinItsBytes still checks the reader's results but cannot notice a
// read past the given size.
#define ASAN_POISON_MEMORY_REGION(address, size) ((void)(address), (void)(size))
#define ASAN_UNPOISON_MEMORY_REGION(address, size) ((void)(address), (void)(size))
#endif

#include "MidiBinding.h"
#include "VortaneStateChunk.h"
#include "VortaneTestSupport.h"

namespace {

using namespace vortane_test;
using Chunk = std::vector<std::uint8_t>;
using Set = juce::AudioChannelSet;

// Each term is a block's contents plus its 4-byte length field; a slot takes (4 + 64) + (4 + 3588)
// = 3660 bytes. The sum is 118284.
constexpr size_t fullChunkBytes = 16 + 316 + 264 + 32 * 3660 + 260 + 260 + 48;
constexpr int blockCount = 70;

// The lengths of the 70 blocks, in order.
std::vector<std::uint32_t> blockLengths() {
  std::vector<std::uint32_t> lengths = {12, 312, 260};
  for (int slot = 0; slot < 32; ++slot) {
    lengths.push_back(64);
    lengths.push_back(3588);
  }
  lengths.insert(lengths.end(), {256, 256, 44});
  return lengths;
}

// Returns the block with its length field still in front, so the result can go straight into
// withBlock. The chunk must be well formed up to this block and the index must exist, since
// neither is checked.
Chunk blockOf(const Chunk& chunk, int block) {
  const size_t at = blockOffsets(chunk)[static_cast<size_t>(block)];
  std::uint32_t length = 0;
  std::memcpy(&length, chunk.data() + at, 4);
  return Chunk(chunk.begin() + static_cast<long>(at),
               chunk.begin() + static_cast<long>(at + 4 + length));
}

// The replacement brings its own length field and may differ in size from the old block;
// everything behind it then moves, but no other block's bytes change.
Chunk withBlock(const Chunk& chunk, int block, const Chunk& replacement) {
  const size_t at = blockOffsets(chunk)[static_cast<size_t>(block)];
  const size_t old = blockOf(chunk, block).size();
  Chunk result(chunk.begin(), chunk.begin() + static_cast<long>(at));
  result.insert(result.end(), replacement.begin(), replacement.end());
  result.insert(result.end(), chunk.begin() + static_cast<long>(at + old), chunk.end());
  return result;
}

// A block with other contents, its length field telling the truth.
Chunk framed(const Chunk& contents) {
  const auto length = static_cast<std::uint32_t>(contents.size());
  Chunk block(4 + contents.size());
  std::memcpy(block.data(), &length, 4);
  std::copy(contents.begin(), contents.end(), block.begin() + 4);
  return block;
}

Chunk contentsOf(const Chunk& block) { return Chunk(block.begin() + 4, block.end()); }

// The slots' name and layout blocks alternate after the first three blocks: slot 0 has blocks 3
// and 4, slot 10 has 23 and 24, slot 31 has 65 and 66.
int nameBlock(int slot) { return 3 + 2 * slot; }
int layoutBlock(int slot) { return 4 + 2 * slot; }
constexpr int inputTableBlock = 67;
constexpr int outputTableBlock = 68;
constexpr int viewBlock = 69;

ViewParameters someView() {
  ViewParameters view;
  view.eyeX = 1.5f;
  view.eyeY = -2.0f;
  view.eyeZ = 3.25f;
  view.centreX = 0.1f;
  view.centreY = 0.2f;
  view.centreZ = -0.3f;
  view.rotationZ = 45.0f;
  view.rotationX = -30.0f;
  view.fieldOfView = 60.0f;
  view.displayBox = 1;
  view.displayInfos = 0;
  view.fadeOut = 1;
  view.projectionOnPlanes = 1;
  return view;
}

// Every part of the state away from its defaults, on an 8-channel bus.
void makeDistinct(Vortane& processor) {
  // The index travels as a float to share the array with its value and is cast back below.
  // Parameter 1 at 5/31 selects layout 5, which the tests expect from getCurrentIndex.
  const float values[][2] = {{4, 0.2f}, {5, 0.3f},  {6, 0.7f},   {7, 0.25f},       {8, 0.8f},
                             {9, 0.6f}, {10, 0.4f}, {11, 0.55f}, {1, 5.0f / 31.0f}};
  for (const auto& [index, value] : values)
    processor.setIndexedParameter(static_cast<int>(index), value);
  processor.setIndexedParameter(12, 1.0f);
  for (int slot = 0; slot < 32; ++slot)
    processor.speakers.setSpeakersSetName(slot, "Slot " + juce::String(slot) + " \xc3\xa9");
  // Slot 10 is not the selected layout, so its 7 speakers show that slots other than the current
  // one are saved too. The refusal cases spoil this same slot.
  processor.speakers.initSetToDefault(10, 7);
  processor.ioConfig.routeChannel(IOConfig::Side::input, 6, 0);
  processor.ioConfig.routeChannel(IOConfig::Side::output, 1, 5);
  // Bound records survive a restore as they are (an unbound one is restored as type 0, channel
  // 1, number 0, key 0).
  for (int index = 0; index < Vortane::numParameters; ++index) {
    // The type runs from 1 to 4 and is never 0, so each record counts as bound. Only type 1 gets a
    // number: index 4 has type 1 and number 24, index 5 has type 2 and number 0.
    MidiBinding* binding = processor.getMidiBinding(index);
    binding->type = 1 + index % 4;
    binding->channel = 1 + index;
    binding->number = index % 4 == 0 ? 20 + index : 0;
    binding->key = 48 + index;
  }
  processor.viewParameters = someView();
  processor.setEditorSize(800, 640);
}

class VortaneState : public ::testing::Test {
 protected:
  VortaneState() {
    // The bus has to be set before makeDistinct: a processor on a stereo bus does not take up
    // layout 5, as the test with the stereo processor shows.
    prepareOn(source, Set::discreteChannels(8));
    makeDistinct(source);
    distinct = stateOf(source);
    prepareOn(target, Set::discreteChannels(8));
    // Restored once, so that restoring it again changes nothing (unbound MIDI records read back
    // in their restored form).
    restore(target, stateOf(target));
    original = stateOf(target);
  }

  // The target as it was before the test restored anything; its camera of zeros is one that a
  // restore refuses, so it is put back by hand.
  void resetTarget() {
    // Every loop that restores into the one target calls this first. Otherwise parts left by the
    // previous round would pass for parts loaded in this one.
    restore(target, original);
    target.viewParameters = ViewParameters{};
  }

  // Members are constructed in this order and destroyed in reverse, so the HRTF files exist before
  // either processor is built and the environment outlives both.
  ProductEnvironment environment{{"second"}};
  Vortane source;
  Vortane target;
  Chunk distinct;  // source's state
  Chunk original;  // target's state before a test restores anything
};

TEST_F(VortaneState, TheChunkHoldsTheSeventyBlocksInOrder) {
  // These size checks are fatal because the code below indexes blocks by number, which needs all
  // seventy to be present.
  ASSERT_EQ(original.size(), fullChunkBytes);
  const auto offsets = blockOffsets(original);
  ASSERT_EQ(offsets.size(), static_cast<size_t>(blockCount));
  const auto lengths = blockLengths();
  for (int block = 0; block < blockCount; ++block)
    EXPECT_EQ(blockOf(original, block).size(), 4 + lengths[static_cast<size_t>(block)]) << block;
  // The codes are four-character codes stored little-endian, so their letters stand reversed.
  const Chunk header = contentsOf(blockOf(original, 0));
  EXPECT_EQ(std::string(header.begin(), header.begin() + 8), "tleZntxQ");
  // This is the lowest byte of the version field, which starts at byte 8 of the header's contents.
  EXPECT_EQ(header[8], 102);
  // A processor whose editor never opened still saves a 44-byte camera.
  EXPECT_EQ(contentsOf(blockOf(original, viewBlock)), Chunk(44, 0));
  // The current-program form is the same with one program.
  juce::MemoryBlock current;
  target.getCurrentProgramStateInformation(current);
  EXPECT_EQ(Chunk(static_cast<const std::uint8_t*>(current.getData()),
                  static_cast<const std::uint8_t*>(current.getData()) + current.getSize()),
            original);
}

TEST_F(VortaneState, RestoringBeforeTheFirstPrepareKeepsTheLayoutAndRouting) {
  // A host opening a project: a new processor gets the state while its counts are still 2.
  Vortane reopened;
  // The order is the point of this test: the state arrives first and the 8-channel bus second, so
  // the processor has to hold on to a layout and routing that its present counts cannot carry.
  restore(reopened, distinct);
  prepareOn(reopened, Set::discreteChannels(8));
  EXPECT_EQ(stateOf(reopened), distinct);
  EXPECT_EQ(reopened.speakers.getCurrentIndex(), 5);
  EXPECT_EQ(reopened.getChannelForSpeaker(0), 6);
  EXPECT_EQ(reopened.currentHrtfName, "second");
  EXPECT_EQ(reopened.getProgramName(0), "Vortane");
  EXPECT_EQ(reopened.editorWidth, 800);
  EXPECT_FLOAT_EQ(reopened.getIndexedParameter(10), 0.4f);
  // Channel 6 feeds speaker 0 and is heard.
  Signal burst(8, std::vector<float>(4096, 0.0f));
  // The burst fills the first two of the sixteen 256-frame blocks. The silence after it leaves
  // room for output that comes out delayed.
  for (int k = 0; k < 512; ++k) burst[6][static_cast<size_t>(k)] = 0.5f;
  EXPECT_GT(binaural_test::peak(runProcessor(reopened, burst)), 0.01);
}

TEST_F(VortaneState, AStateRestoredOnTheSameBusIsTheStateSaved) {
  restore(target, distinct);
  // Equal bytes prove only that saving and loading agree with each other; the checks after this
  // one tie the state to the values makeDistinct set.
  EXPECT_EQ(stateOf(target), distinct);
  EXPECT_EQ(target.speakers.getSpeakersSetName(31), juce::String::fromUTF8("Slot 31 \xc3\xa9"));
  EXPECT_EQ(target.speakers.getSpeakersSet(10).count, 7);
  EXPECT_EQ(target.getMidiBinding(4)->number.load(), 24);
}

TEST_F(VortaneState, AStateTooLargeForTheBusKeepsTheCurrentLayoutUntilABusCarriesIt) {
  Vortane stereo;
  prepareOn(stereo, Set::stereo());
  restore(stereo, distinct);
  EXPECT_EQ(stereo.speakers.getCurrentIndex(), 1);
  EXPECT_FLOAT_EQ(stereo.getIndexedParameter(7), 0.25f) << "the rest of the program applies";
  // Nothing is restored again here. The layout and routing refused on the stereo bus must have
  // been kept aside and must take effect from this prepare alone.
  prepareOn(stereo, Set::discreteChannels(8));
  EXPECT_EQ(stereo.speakers.getCurrentIndex(), 5);
  EXPECT_EQ(stereo.getChannelForSpeaker(0), 6);
}

TEST_F(VortaneState, OnlyThisProductsHeaderFromVersion102OnIsRead) {
  struct Case {
    const char* name;
    std::int32_t manufacturer, plugin, version;
    bool read;
  };
  // Version 103 is also expected to give back exactly the distinct chunk, so a save writes the
  // processor's own version and not the one it read.
  const Case cases[] = {{"version 101", 0x5A656C74, 0x5178746E, 101, false},
                        {"version 102", 0x5A656C74, 0x5178746E, 102, true},
                        {"version 103", 0x5A656C74, 0x5178746E, 103, true},
                        {"another maker", 0x4F746872, 0x5178746E, 102, false},
                        {"another plug-in", 0x5A656C74, 0x51787400, 102, false},
                        {"a negative version", 0x5A656C74, 0x5178746E, -1, true}};
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    resetTarget();
    Chunk header(12);
    const std::int32_t fields[3] = {test.manufacturer, test.plugin, test.version};
    std::memcpy(header.data(), fields, 12);
    restore(target, withBlock(distinct, 0, framed(header)));
    // Read unsigned, -1 is above 102.
    EXPECT_EQ(stateOf(target) == distinct, test.read);
    // Being different from the distinct state is not enough for a refusal: nothing at all may have
    // been applied.
    if (!test.read) {
      EXPECT_EQ(stateOf(target), original);
    }
  }
}

TEST_F(VortaneState, AChunkEndingAfterTheRoutingTablesAppliesTheProgramWithoutTheCamera) {
  // The 48 bytes cut off are the whole camera block, 4 of length and 44 of contents, so the chunk
  // ends exactly on a block boundary.
  Chunk cut(distinct.begin(), distinct.end() - 48);
  restore(target, cut);
  const Chunk saved = stateOf(target);
  EXPECT_EQ(withBlock(saved, viewBlock, blockOf(distinct, viewBlock)), distinct);
  EXPECT_EQ(blockOf(saved, viewBlock), blockOf(original, viewBlock));
  EXPECT_EQ(target.speakers.getCurrentIndex(), 5);
}

TEST_F(VortaneState, ALongNameIsSavedCutToSixtyThreeBytes) {
  // The processor accepts the long name; the cut happens on saving, where the 64-byte block keeps
  // its last byte for the terminating zero.
  target.speakers.setSpeakersSetName(7, juce::String::repeatedString("n", 70));
  const Chunk name = contentsOf(blockOf(stateOf(target), nameBlock(7)));
  ASSERT_EQ(name.size(), 64u);
  EXPECT_EQ(std::count(name.begin(), name.end(), 'n'), 63);
  EXPECT_EQ(name[63], 0);
}

// Whatever a block holds that does not fit, that part of the state stays as it was and the rest
// of the chunk loads.
TEST_F(VortaneState, ABlockOfTheWrongLengthIsSkippedAndTheRestLoads) {
  // Block 0 is left out because a refused header leaves the whole state alone, while this test
  // expects all other blocks to load.
  for (int block = 1; block < blockCount; ++block) {
    for (const int change : {-1, +1}) {
      SCOPED_TRACE(testing::Message() << "block " << block << " changed by " << change);
      // framed() writes the changed length, so the reader can still find the following blocks.
      // With block 1 shortened to 311 bytes, block 2 starts at 331 instead of 332, which also
      // makes the later fields unaligned.
      Chunk contents = contentsOf(blockOf(distinct, block));
      if (change < 0)
        contents.pop_back();
      else
        contents.push_back(0);
      resetTarget();
      restore(target, withBlock(distinct, block, framed(contents)));
      EXPECT_EQ(stateOf(target), withBlock(distinct, block, blockOf(original, block)));
    }
  }
}

TEST_F(VortaneState, ContentsThatCannotBeUsedAreRefusedBlockByBlock) {
  struct Case {
    const char* name;
    int block;
    std::function<void(Chunk&)> spoil;
  };
  // The speaker count is the first four bytes of a layout block.
  const auto count = [](std::int32_t value) {
    return [value](Chunk& contents) { std::memcpy(contents.data(), &value, 4); };
  };
  // Treats the contents as 4-byte fields and overwrites one with a raw bit pattern, which is how
  // floats are spoilt too: entry(8, 0x43480000) writes bytes 32 to 35 with the bits of 200.0f.
  const auto entry = [](int index, std::int32_t value) {
    return [=](Chunk& contents) { std::memcpy(contents.data() + 4 * index, &value, 4); };
  };
  // The routing tables hold 256 / 4 = 64 entries, so 64 is the first speaker number out of range.
  // The two extreme counts would overflow 32-bit arithmetic if a size were computed from them
  // before the range check.
  const Case cases[] = {
      {"negative speaker count", layoutBlock(10), count(-1)},
      {"65 speakers", layoutBlock(10), count(65)},
      {"huge speaker count", layoutBlock(10), count(0x7FFFFFFF)},
      {"most negative speaker count", layoutBlock(10), count(INT32_MIN)},
      {"a NaN coordinate", layoutBlock(10), entry(1, 0x7FC00000)},
      {"a name that is not UTF-8", nameBlock(3),
       [](Chunk& c) { std::fill(c.begin(), c.end(), 0xFF); }},
      {"a repeated input speaker", inputTableBlock, entry(1, 0)},
      {"an input speaker beyond 63", inputTableBlock, entry(0, 64)},
      {"a negative output speaker", outputTableBlock, entry(2, -1)},
      {"a camera out of its ranges", viewBlock, entry(8, 0x43480000)}};  // field of view 200
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    // The contents are spoilt in place and keep their length, so a refusal can come only from the
    // values.
    Chunk contents = contentsOf(blockOf(distinct, test.block));
    test.spoil(contents);
    resetTarget();
    restore(target, withBlock(distinct, test.block, framed(contents)));
    Chunk expected = withBlock(distinct, test.block, blockOf(original, test.block));
    // With its own routing refused, the target keeps its routing for both tables' slots.
    EXPECT_EQ(stateOf(target), expected);
  }
}

TEST_F(VortaneState, ANameWithoutItsTerminatorStaysInsideItsBlock) {
  // All 64 bytes are letters. The next block's length, 3588, is stored as 04 0E 00 00, so a reader
  // looking for a zero would take two more bytes into the name.
  Chunk contents(64, 'A');
  restore(target, withBlock(distinct, nameBlock(2), framed(contents)));
  EXPECT_EQ(target.speakers.getSpeakersSetName(2), juce::String::repeatedString("A", 64));
  const Chunk saved = contentsOf(blockOf(stateOf(target), nameBlock(2)));
  EXPECT_EQ(std::count(saved.begin(), saved.end(), 'A'), 63);
}

TEST_F(VortaneState, ARestoredEditorSizeOutsideItsBoundsIsNotKept) {
  Chunk program = contentsOf(blockOf(distinct, 1));
  const std::int32_t size[2] = {5000, 700};
  // The width and height are the last eight bytes of the 312-byte program block. Only the width is
  // made extreme, yet both read back as 0: the pair is dropped together.
  std::memcpy(program.data() + 304, size, 8);
  restore(target, withBlock(distinct, 1, framed(program)));
  EXPECT_EQ(target.editorWidth, 0);
  EXPECT_EQ(target.editorHeight, 0);
}

TEST_F(VortaneState, WrongLengthFieldsNeverReadOutsideTheChunk) {
  const auto offsets = blockOffsets(distinct);
  for (int block = 0; block < blockCount; ++block) {
    std::uint32_t length = 0;
    std::memcpy(&length, distinct.data() + offsets[static_cast<size_t>(block)], 4);
    // Unlike framed(), this leaves the contents in place, so the reader looks for later blocks at
    // wrong positions. 0xFFFFFFFF plus the 4 bytes of the field wraps to 3 in 32 bits, which a
    // careless bounds check would let through.
    for (const std::uint32_t wrong : {length - 1, length + 1, length + 100000, 0u, 0xFFFFFFFFu}) {
      Chunk spoilt = distinct;
      std::memcpy(spoilt.data() + offsets[static_cast<size_t>(block)], &wrong, 4);
      // The target is not reset, as only survival and the size of the next save are checked; a
      // read outside the chunk shows up under a sanitizer.
      restore(target, spoilt);
      const Chunk saved = stateOf(target);
      ASSERT_EQ(saved.size(), fullChunkBytes) << block;
    }
  }
}

TEST_F(VortaneState, ATruncatedChunkRestoresTheWholeBlocksBeforeTheCut) {
  const auto offsets = blockOffsets(distinct);
  // Around each block start the cuts fall one byte before it, on it, inside the length field and
  // one byte into the contents. The steps of 997 add cuts deep inside the long blocks.
  std::vector<size_t> cuts;
  for (const size_t at : offsets)
    for (const long delta : {-1L, 0L, 1L, 5L})
      if (static_cast<long>(at) + delta >= 0)
        cuts.push_back(static_cast<size_t>(static_cast<long>(at) + delta));
  for (size_t cut = 0; cut < distinct.size(); cut += 997) cuts.push_back(cut);
  for (const size_t cut : cuts) {
    SCOPED_TRACE(cut);
    resetTarget();
    restore(target, Chunk(distinct.begin(),
                          distinct.begin() + static_cast<long>(std::min(cut, distinct.size()))));
    const Chunk saved = stateOf(target);
    // The names of the slots whose name blocks lay wholly before the cut are restored.
    for (int slot = 0; slot < 32; ++slot) {
      // For slot 0 the name block starts at 596 and ends at 664: a cut at 664 restores the name, a
      // cut at 663 does not.
      const size_t end = offsets[static_cast<size_t>(nameBlock(slot))] + 4 + 64;
      EXPECT_EQ(blockOf(saved, nameBlock(slot)),
                blockOf(cut >= end ? distinct : original, nameBlock(slot)))
          << "slot " << slot;
    }
    // The program applies only from a chunk that reaches past the routing tables.
    const bool applied = cut >= offsets[static_cast<size_t>(viewBlock)];
    // 0.25 is the value makeDistinct gave parameter 7 and 0.5 the target's own. The names load
    // block by block, but the program waits until the chunk has reached byte 118236, where the
    // camera block starts.
    EXPECT_EQ(target.getIndexedParameter(7), applied ? 0.25f : 0.5f);
  }
}

TEST(VortaneStateReader, EveryLengthOfAChunkReadsWithinItsBytes) {
  ProductEnvironment environment;
  Vortane processor;
  const Chunk chunk = stateOf(processor);
  const auto offsets = blockOffsets(chunk);
  // An allocation of exactly the chunk's size leaves no spare capacity behind the last byte, where
  // an overrun could go unnoticed.
  const auto bytes = std::make_unique<std::uint8_t[]>(chunk.size());
  std::memcpy(bytes.get(), chunk.data(), chunk.size());
  for (size_t size = 0; size <= chunk.size(); ++size) {
    // Under ASan the bytes past the size are poisoned: reading one is a finding.
    ASAN_POISON_MEMORY_REGION(bytes.get() + size, chunk.size() - size);
    // A fresh result for each size keeps flags set by one read from carrying over into the next.
    VortaneStateChunk read;
    const auto result = readVortaneStateChunk(bytes.get(), size, 1, 13, read);
    // Lifted before the assertions because a failing ASSERT returns at once, and the buffer must
    // not be freed or reused while part of it is still poisoned.
    ASAN_UNPOISON_MEMORY_REGION(bytes.get(), chunk.size());
    // 16 bytes are the whole header block. From there up to the camera block the read succeeds but
    // is not complete; at 118283 bytes, one short of the full chunk, it is complete but has no
    // view.
    ASSERT_EQ(result == StateChunkRead::read, size >= 16) << size;
    ASSERT_EQ(read.complete, size >= offsets[viewBlock]) << size;
    ASSERT_EQ(read.hasView, size == chunk.size()) << size;
  }
}

}  // namespace
