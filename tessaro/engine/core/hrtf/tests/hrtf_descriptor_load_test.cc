// Validation of .hrtf images: a valid fixture loads, and each single-field fault gives its code and
// leaves the descriptor empty.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "hrtf/hrtf_descriptor.h"
#include "small_set_fixture.h"

namespace tessaro {

namespace {

using hrtf::HRTF_RESULT;
using hrtf::HrtfReadOnlyDescriptor;
using hrtf_test::SmallSet;
using hrtfwriter::HrtfImageBuilder;

// Gives each test a fresh, empty descriptor. Destroy takes the pointer by reference and must reset
// it to null, which TearDown checks after every test.
class DescriptorTest : public ::testing::Test {
 protected:
  // A fatal failure in SetUp makes gtest skip the test body, so no test runs on a descriptor that
  // was not created.
  void SetUp() override { ASSERT_EQ(HrtfReadOnlyDescriptor::Create(descriptor_), 0); }
  void TearDown() override {
    HrtfReadOnlyDescriptor::Destroy(descriptor_);
    EXPECT_EQ(descriptor_, nullptr);
  }
  int Load(const std::vector<uint8_t>& image) {
    return descriptor_->Load(image.data(), image.size());
  }
  HrtfReadOnlyDescriptor* descriptor_ = nullptr;
};

TEST_F(DescriptorTest, SmallSetLoadsAndCountsItsTags) {
  SmallSet set;
  ASSERT_EQ(Load(set.image), 0);
  EXPECT_TRUE(descriptor_->IsLoaded());
  // The tags that the corruption cases address by name already add up to ten. Two of them are
  // metadata tags, so the metadata count of 3 below counts entries rather than tags.
  EXPECT_EQ(descriptor_->TagCount(), 10);
  EXPECT_EQ(descriptor_->HighestHoaOrder(), 1u);
  EXPECT_EQ(descriptor_->SpeakerCount(), 2);
  EXPECT_EQ(descriptor_->LongestSpeakerLength(), 5u);
  EXPECT_EQ(descriptor_->MetadataCount(), 3);
  EXPECT_EQ(descriptor_->FileVersion(), 4u);
}

TEST_F(DescriptorTest, EmptySetWithOnlyAnEndMarkerLoads) {
  HrtfImageBuilder builder(4);
  std::vector<uint8_t> image = builder.Build();
  // The tag area reaches at least to byte 1024, the lowest data offset accepted, so a set without
  // tags or samples is exactly this long.
  ASSERT_EQ(image.size(), 1024u);
  ASSERT_EQ(Load(image), 0);
  EXPECT_FALSE(descriptor_->HasTagId(5));
  EXPECT_FALSE(descriptor_->HasTagId(7));
  // All ones is what a set without a checksum tag reports here.
  EXPECT_EQ(descriptor_->TagAreaChecksum(), 0xFFFFFFFFu);
}

TEST_F(DescriptorTest, LoadWithoutLengthTrustsTheHeader) {
  SmallSet set;
  // With no length given, the size can only come from the header, so the caller must make sure
  // that the buffer really holds as many bytes as the header states.
  EXPECT_EQ(descriptor_->Load(set.image.data()), 0);
  EXPECT_EQ(descriptor_->ImageLength(), set.image.size());
}

TEST_F(DescriptorTest, EveryFlippedByteBreaksTheFileChecksum) {
  SmallSet set;
  // Signature, reserved word and version are judged before the checksum.
  for (size_t i = 12; i < set.image.size(); i += 37) {
    std::vector<uint8_t> damaged = set.image;
    // Flipping one bit changes the byte whatever it held. The step of 37 is odd, so the samples
    // wander through the positions of the 8-byte words: bytes 12, 49 and 86 are at positions 4, 1
    // and 6. FixChecksum is left out here, since the stale checksum is what the test is about.
    damaged[i] ^= 0x10;
    EXPECT_EQ(Load(damaged), 11) << "byte " << i;
    EXPECT_FALSE(descriptor_->IsLoaded());
  }
}

TEST_F(DescriptorTest, ShortOrLongerBuffersAreRefused) {
  SmallSet set;
  // The header takes 32 bytes, its last field being the 8-byte data offset at 24. One byte less is
  // refused before any field can be judged, with the same code as a null pointer.
  EXPECT_EQ(descriptor_->Load(set.image.data(), 31), 6);
  EXPECT_EQ(descriptor_->Load(nullptr, 2048), 6);
  std::vector<uint8_t> longer = set.image;
  // The header still states the old size. A longer buffer is refused even though the original
  // image is intact inside it: given length and stated size have to be equal.
  longer.resize(longer.size() + 8, 0);
  EXPECT_EQ(Load(longer), 13);
}

// One case: `damage` changes a valid small set in place and `expected` is the code Load must then
// return. The name becomes part of the gtest name, so it has to be unique and made of letters,
// digits and underscores.
struct Corruption {
  const char* name;
  std::function<void(SmallSet&)> damage;
  int expected;
};

// gtest finds this by argument-dependent lookup and prints the case name on failure. Without it
// the struct would be shown as raw bytes.
void PrintTo(const Corruption& corruption, std::ostream* out) { *out << corruption.name; }

// The fixture already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class SingleFieldCorruption : public DescriptorTest,
                              public ::testing::WithParamInterface<Corruption> {};

TEST_P(SingleFieldCorruption, GivesItsCodeAndLeavesTheDescriptorEmpty) {
  SmallSet set;
  // Loading the undamaged set first proves that the damage alone causes the fault. It also fills
  // the descriptor, so the zero counts expected below show that the failed load cleared the
  // earlier contents.
  ASSERT_EQ(Load(set.image), 0);
  GetParam().damage(set);
  // Without a fresh checksum most cases would stop at code 11 and never reach the check they are
  // meant for.
  set.FixChecksum();
  EXPECT_EQ(Load(set.image), GetParam().expected);
  EXPECT_FALSE(descriptor_->IsLoaded());
  EXPECT_EQ(descriptor_->TagCount(), 0);
  EXPECT_EQ(descriptor_->HighestHoaOrder(), 0u);
  EXPECT_EQ(descriptor_->SpeakerCount(), 0);
}

// NaN compares false with everything, so a range check written as "refuse if below or above" would
// let it through. The rate, angle and sample cases use it for that reason.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
// 2^64 - 8 is a multiple of 8, so it gets past the alignment check with code 14. Added to a
// position it wraps to 8 bytes before it, so a plain "position + size > end" test would accept it;
// code 6 is expected.
constexpr uint64_t kHuge = 0xFFFFFFFFFFFFFFF8ull;

// Offsets inside tags: the payload starts 16 bytes in.
const Corruption kCorruptions[] = {
    {"signature", [](SmallSet& s) { s.image[0] = 'h'; }, 7},
    {"reserved_header_word", [](SmallSet& s) { s.Patch<uint32_t>(4, 1); }, 8},
    {"version_0", [](SmallSet& s) { s.Patch<uint32_t>(8, 0); }, 10},
    {"version_5", [](SmallSet& s) { s.Patch<uint32_t>(8, 5); }, 10},
    {"file_size_1016", [](SmallSet& s) { s.Patch<uint64_t>(16, 1016); }, 12},
    {"file_size_other_than_length", [](SmallSet& s) { s.Patch<uint64_t>(16, s.image.size() + 8); },
     13},
    {"file_size_not_multiple_of_8",
     [](SmallSet& s) {
       // The buffer grows together with the size in the header. Changing the header alone would
       // end at code 13 for unequal lengths, before the multiple of 8 is judged.
       s.image.resize(s.image.size() + 4, 0);
       s.Patch<uint64_t>(16, s.image.size());
     },
     14},
    {"data_offset_below_1024", [](SmallSet& s) { s.Patch<uint64_t>(24, 992); }, 15},
    {"data_offset_beyond_file", [](SmallSet& s) { s.Patch<uint64_t>(24, s.image.size() + 32); },
     16},
    {"data_offset_not_multiple_of_32", [](SmallSet& s) { s.Patch<uint64_t>(24, 1040); }, 17},
    {"word_after_end_marker", [](SmallSet& s) { s.Patch<uint32_t>(s.builder.DataOffset() - 4, 7); },
     18},
    {"tag_size_8", [](SmallSet& s) { s.Patch<uint64_t>(s.Tag(s.hoaInfo), 8); }, 21},
    {"tag_size_not_multiple_of_8", [](SmallSet& s) { s.Patch<uint64_t>(s.Tag(s.hoaInfo), 28); },
     14},
    {"tag_size_wrapping_the_position",
     [](SmallSet& s) { s.Patch<uint64_t>(s.Tag(s.hoaInfo), kHuge); }, 6},
    {"tag_reaching_into_the_data_area",
     [](SmallSet& s) { s.Patch<uint64_t>(s.Tag(s.hoaInfo), 2048); }, 6},
    {"tag_id_0", [](SmallSet& s) { s.Patch<uint32_t>(s.Tag(s.hoaInfo) + 8, 0); }, 22},
    {"tag_id_9", [](SmallSet& s) { s.Patch<uint32_t>(s.Tag(s.hoaInfo) + 8, 9); }, 22},
    {"distance_tag_in_version_3", [](SmallSet& s) { s.Patch<uint32_t>(8, 3); }, 22},
    {"unknown_container", [](SmallSet& s) { s.Patch<uint32_t>(s.Tag(s.distance) + 12, 2); }, 23},
    {"child_after_the_span", [](SmallSet& s) { s.Patch<uint32_t>(s.Tag(s.container) + 16, 3); },
     23},
    {"tag_larger_than_its_payload",
     [](SmallSet& s) {
       // The global HOA info tag claims the following tag's 24 bytes as well.
       s.Patch<uint64_t>(s.Tag(s.hoaInfo), 48);
     },
     24},
    {"checksum_reserved", [](SmallSet& s) { s.Patch<uint32_t>(s.Tag(s.checksum) + 20, 1); }, 26},
    {"container_id_0", [](SmallSet& s) { s.Patch<uint32_t>(s.Tag(s.container) + 20, 0); }, 27},
    {"metadata_closing_word",
     [](SmallSet& s) { s.Patch<uint32_t>(s.Tag(s.containerMetadata) + 36, 9); }, 31},
    {"metadata_key_past_the_tag",
     [](SmallSet& s) { s.Patch<uint32_t>(s.Tag(s.metadata) + 16, 0x7FFFFFF0u); }, 30},
    {"metadata_value_past_the_tag",
     [](SmallSet& s) { s.Patch<uint32_t>(s.Tag(s.metadata) + 24, 200); }, 30},
    {"hoa_info_format", [](SmallSet& s) { s.Patch<uint32_t>(s.Tag(s.hoaInfo) + 16, 1); }, 32},
    {"hoa_info_energy", [](SmallSet& s) { s.Patch<float>(s.Tag(s.hoaInfo) + 20, 0.5f); }, 33},
    {"binaural_info_format", [](SmallSet& s) { s.Patch<uint32_t>(s.Tag(s.binauralInfo) + 16, 1); },
     32},
    {"binaural_info_reserved",
     [](SmallSet& s) { s.Patch<uint32_t>(s.Tag(s.binauralInfo) + 20, 1); }, 39},
    {"hoa_filter_at_top_level", [](SmallSet& s) { s.Patch<uint32_t>(s.Tag(s.hoaFilter) + 12, 0); },
     34},
    {"speaker_at_top_level", [](SmallSet& s) { s.Patch<uint32_t>(s.Tag(s.speakerLeft) + 12, 0); },
     34},
    {"distance_at_top_level", [](SmallSet& s) { s.Patch<uint32_t>(s.Tag(s.distance) + 12, 0); },
     34},
    {"hoa_order_0", [](SmallSet& s) { s.Patch<uint32_t>(s.Tag(s.hoaFilter) + 16, 0); }, 35},
    {"hoa_order_13", [](SmallSet& s) { s.Patch<uint32_t>(s.Tag(s.hoaFilter) + 16, 13); }, 35},
    {"hoa_order_all_ones",
     [](SmallSet& s) { s.Patch<uint32_t>(s.Tag(s.hoaFilter) + 16, 0xFFFFFFFFu); }, 35},
    {"hoa_rate_0", [](SmallSet& s) { s.Patch<float>(s.Tag(s.hoaFilter) + 20, 0.0f); }, 36},
    {"hoa_rate_nan", [](SmallSet& s) { s.Patch<float>(s.Tag(s.hoaFilter) + 20, kNaN); }, 36},
    {"speaker_rate_negative",
     [](SmallSet& s) { s.Patch<float>(s.Tag(s.speakerFront) + 24, -48000.0f); }, 36},
    {"legacy_length_from_version_2",
     [](SmallSet& s) { s.Patch<uint32_t>(s.Tag(s.hoaFilter) + 28, 6); }, 37},
    {"hoa_block_before_data", [](SmallSet& s) { s.Patch<uint64_t>(s.Tag(s.hoaFilter) + 32, 992); },
     15},
    {"hoa_block_beyond_file",
     [](SmallSet& s) { s.Patch<uint64_t>(s.Tag(s.hoaFilter) + 40, s.image.size() - 32); }, 16},
    {"hoa_block_offset_wrapping",
     [](SmallSet& s) { s.Patch<uint64_t>(s.Tag(s.hoaFilter) + 32, 0xFFFFFFFFFFFFFFE0ull); }, 16},
    {"hoa_block_at_1040", [](SmallSet& s) { s.Patch<uint64_t>(s.Tag(s.hoaFilter) + 32, 1040); },
     17},
    {"hoa_length_beyond_file",
     [](SmallSet& s) { s.Patch<uint32_t>(s.Tag(s.hoaFilter) + 24, 4096); }, 16},
    {"hoa_length_above_4096",
     [](SmallSet& s) { s.Patch<uint32_t>(s.Tag(s.hoaFilter) + 24, 0x40000000u); }, 48},
    {"hoa_without_blocks",
     [](SmallSet& s) {
       // Both sides are cleared because one absent side is allowed: hoa_filter_of_4096_taps loads
       // with an empty right side. Direct speakers are stricter, and a zero right block alone
       // already gives 15.
       s.Patch<uint64_t>(s.Tag(s.hoaFilter) + 32, 0);
       s.Patch<uint64_t>(s.Tag(s.hoaFilter) + 40, 0);
     },
     44},
    {"hoa_sample_nan",
     [](SmallSet& s) { s.Patch<float>(s.Peek<uint64_t>(s.Tag(s.hoaFilter) + 40) + 4, kNaN); }, 49},
    {"hoa_sample_above_the_bound",
     [](SmallSet& s) { s.Patch<float>(s.Peek<uint64_t>(s.Tag(s.hoaFilter) + 32), -1.5e6f); }, 49},
    {"speaker_sample_infinite",
     [](SmallSet& s) { s.Patch<float>(s.Peek<uint64_t>(s.Tag(s.speakerFront) + 32), INFINITY); },
     49},
    {"speaker_block_fill_not_zero",
     [](SmallSet& s) { s.image[s.Peek<uint64_t>(s.Tag(s.speakerFront) + 32) + 12] = 1; }, 38},
    {"speaker_right_block_missing",
     [](SmallSet& s) { s.Patch<uint64_t>(s.Tag(s.speakerFront) + 40, 0); }, 15},
    {"speaker_length_beyond_file",
     [](SmallSet& s) { s.Patch<uint32_t>(s.Tag(s.speakerFront) + 28, 4096); }, 16},
    {"speaker_length_above_4096",
     [](SmallSet& s) { s.Patch<uint32_t>(s.Tag(s.speakerFront) + 28, 0xFFFFFFFFu); }, 48},
    {"azimuth_above_pi", [](SmallSet& s) { s.Patch<float>(s.Tag(s.speakerFront) + 16, 3.2f); }, 40},
    {"azimuth_minus_pi",
     [](SmallSet& s) { s.Patch<float>(s.Tag(s.speakerFront) + 16, -3.14159274f); }, 40},
    {"azimuth_nan", [](SmallSet& s) { s.Patch<float>(s.Tag(s.speakerFront) + 16, kNaN); }, 40},
    {"elevation_nan", [](SmallSet& s) { s.Patch<float>(s.Tag(s.speakerFront) + 20, kNaN); }, 41},
    {"distance_0", [](SmallSet& s) { s.Patch<float>(s.Tag(s.distance) + 16, 0.0f); }, 45},
    {"distance_reserved", [](SmallSet& s) { s.Patch<uint32_t>(s.Tag(s.distance) + 20, 1); }, 47},
};

INSTANTIATE_TEST_SUITE_P(SmallSet, SingleFieldCorruption, ::testing::ValuesIn(kCorruptions),
                         [](const ::testing::TestParamInfo<Corruption>& info) {
                           // Names the test after its case instead of by number, so a single fault
                           // can be picked with a gtest filter.
                           return std::string(info.param.name);
                         });

// Faults that need another arrangement of tags than the small set's.
struct Arrangement {
  const char* name;
  std::function<void(HrtfImageBuilder&)> build;
  int expected;
};

void PrintTo(const Arrangement& arrangement, std::ostream* out) { *out << arrangement.name; }

class TagArrangement : public DescriptorTest, public ::testing::WithParamInterface<Arrangement> {};

TEST_P(TagArrangement, GivesItsCode) {
  HrtfImageBuilder builder(4);
  GetParam().build(builder);
  // Build delivers an image whose file checksum already matches, as the cases expecting 0 show, so
  // no fixing step is needed here.
  EXPECT_EQ(Load(builder.Build()), GetParam().expected);
}

// Fits order 1 with a single tap: four channels of one sample each.
const std::vector<float> kFour(4, 0.25f);

const Arrangement kArrangements[] = {
    {"checksum_tag_second",
     [](HrtfImageBuilder& b) {
       b.AddGlobalHoaFilterInfo();
       // A checksum tag is accepted only as the first tag; one tag before it is enough for code
       // 25.
       b.AddChecksum();
     },
     25},
    {"container_id_used_twice",
     [](HrtfImageBuilder& b) {
       b.AddContainer(1, 0);
       // Two empty containers are fine in themselves; the repeated id 1 is the fault.
       b.AddContainer(1, 0);
     },
     28},
    {"nested_span_beyond_parent",
     [](HrtfImageBuilder& b) {
       b.AddContainer(1, 2);
       // The third argument is the parent. A parent's span counts every tag below it, nested
       // containers included: container 1 covers 2 tags, container 2 uses up the first, and one
       // place is left for the two children it claims.
       b.AddContainer(2, 2, 1);
       b.AddDistance(2, 1.0f);
       b.AddDistance(2, 2.0f);
     },
     29},
    {"child_after_a_nested_container",
     [](HrtfImageBuilder& b) {
       b.AddContainer(1, 3);
       b.AddContainer(2, 1, 1);
       b.AddDistance(2, 1.0f);
       // The span of 3 is filled correctly by container 2 and the two distances. The fault is that
       // the last tag names container 1 after container 2 has been opened, and a tag can only name
       // the last container before it.
       b.AddDistance(1, 2.0f);
     },
     23},
    {"second_distance_for_a_container",
     [](HrtfImageBuilder& b) {
       b.AddContainer(1, 2);
       b.AddDistance(1, 1.0f);
       // Both distances are valid and fit the span, but a container may have only one.
       b.AddDistance(1, 2.0f);
     },
     46},
    {"hoa_order_0_before_a_later_fault",
     [](HrtfImageBuilder& b) {
       // The counting pass sees the order before the loading pass reaches the misplaced tag.
       b.AddGlobalHoaFilterInfo();
       // On its own this misplaced tag would give 25, as in checksum_tag_second. The 35 expected
       // here therefore shows which of the two faults is met first.
       b.AddChecksum();
       b.AddContainer(1, 1);
       b.AddHoaFilter(1, 0, 48000.0f, 1, kFour, kFour);
     },
     35},
    // A tag names only the last container before it, so the second sibling is written top-level;
    // its span still has to fit in the parent's.
    {"sibling_containers_nested_in_one_parent",
     [](HrtfImageBuilder& b) {
       // The 4 covers container 2, its distance, container 3 and its distance. Container 3 is
       // written without a parent but still uses two of these places.
       b.AddContainer(1, 4);
       b.AddContainer(2, 1, 1);
       b.AddDistance(2, 1.0f);
       b.AddContainer(3, 1);
       b.AddDistance(3, 2.0f);
     },
     0},
    {"second_sibling_running_past_the_parent",
     [](HrtfImageBuilder& b) {
       b.AddContainer(1, 3);
       b.AddContainer(2, 1, 1);
       b.AddDistance(2, 1.0f);
       // Container 2, its distance and container 3 itself fill the span of 3, so no place remains
       // for the children that container 3 claims.
       b.AddContainer(3, 2);
       b.AddDistance(3, 2.0f);
     },
     29},
    {"container_after_a_closed_one_is_top_level",
     [](HrtfImageBuilder& b) {
       b.AddContainer(1, 1);
       b.AddDistance(1, 1.0f);
       // The span of container 1 ended with its distance, so container 2 has no parent span to fit
       // into. Its claim of 5 children with only one following is accepted.
       b.AddContainer(2, 5);
       b.AddDistance(2, 2.0f);
     },
     0},
    {"metadata_ending_exactly_at_its_end",
     [](HrtfImageBuilder& b) {
       b.AddMetadata(0, {{"abcd", "efgh"}});
     },
     0},
    {"metadata_with_zero_closing_word",
     [](HrtfImageBuilder& b) {
       b.AddMetadata(0, {{"abc", "de"}});
     },
     0},
    // Filters up to 4096 taps are sets a renderer can afford; one tap more is refused.
    {"speaker_of_4096_taps",
     [](HrtfImageBuilder& b) {
       // Both ears get the full length, so this and the next case mark the two sides of the limit.
       b.AddContainer(1, 1);
       b.AddBinauralDirectSpeaker(1, 0.0f, 0.0f, 48000.0f, std::vector<float>(4096, 0.1f),
                                  std::vector<float>(4096, 0.1f));
     },
     0},
    {"speaker_of_4097_taps",
     [](HrtfImageBuilder& b) {
       b.AddContainer(1, 1);
       b.AddBinauralDirectSpeaker(1, 0.0f, 0.0f, 48000.0f, std::vector<float>(4097, 0.1f),
                                  std::vector<float>(4097, 0.1f));
     },
     48},
    {"hoa_filter_of_4096_taps",
     [](HrtfImageBuilder& b) {
       b.AddContainer(1, 1);
       // The limit applies to the taps of a channel and not to the block: order 1 has four
       // channels, so 4 * 4096 = 16384 samples are still accepted.
       b.AddHoaFilter(1, 1, 48000.0f, 4096, std::vector<float>(4 * 4096, 0.1f), {});
     },
     0},
    {"hoa_filter_of_4097_taps",
     [](HrtfImageBuilder& b) {
       b.AddContainer(1, 1);
       b.AddHoaFilter(1, 1, 48000.0f, 4097, std::vector<float>(4 * 4097, 0.1f), {});
     },
     48},
    {"top_level_tag_inside_a_span",
     [](HrtfImageBuilder& b) {
       b.AddContainer(1, 2);
       // The info tag belongs to no container but takes one of the two places in the span of
       // container 1. The distance after it takes the second and may still name container 1.
       b.AddGlobalHoaFilterInfo();
       b.AddDistance(1, 1.0f);
     },
     0},
};

INSTANTIATE_TEST_SUITE_P(Builder, TagArrangement, ::testing::ValuesIn(kArrangements),
                         [](const ::testing::TestParamInfo<Arrangement>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(DescriptorTest, FailedLoadOnALoadedDescriptorLeavesItEmpty) {
  SmallSet set;
  ASSERT_EQ(Load(set.image), 0);
  // The damage goes into a copy because the intact image is loaded again at the end.
  std::vector<uint8_t> damaged = set.image;
  damaged[0] = 'X';
  EXPECT_EQ(Load(damaged), 7);
  EXPECT_FALSE(descriptor_->IsLoaded());
  EXPECT_FALSE(descriptor_->HasTagId(5));
  // A failure is not lasting: the same descriptor takes a valid image afterwards without being
  // created anew.
  EXPECT_EQ(Load(set.image), 0);
}

TEST(HandlerTable, EveryEntryIsInitializedWithItsNominalSize) {
  HrtfReadOnlyDescriptor* descriptor = nullptr;
  ASSERT_EQ(HrtfReadOnlyDescriptor::Create(descriptor), 0);
  // One entry for each of the eight valid tag ids, 1 to 8; ids 0 and 9 are refused on loading. The
  // sizes include the 16 bytes in front of the payload, so an entry of 16 has no fixed payload. No
  // image is loaded here, so Create alone must have filled the table.
  const uint32_t nominal[] = {24, 24, 16, 24, 48, 24, 48, 24};
  for (int i = 0; i < 8; ++i) {
    EXPECT_TRUE(descriptor->HandlerTable(i).IsInitialized());
    EXPECT_EQ(descriptor->HandlerTable(i).NominalSize(), nominal[i]);
  }
  HrtfReadOnlyDescriptor::Destroy(descriptor);
  HrtfReadOnlyDescriptor::Destroy(descriptor);  // null does nothing
}

}  // namespace

}  // namespace tessaro
