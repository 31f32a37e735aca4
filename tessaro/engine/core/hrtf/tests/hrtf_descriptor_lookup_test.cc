// Look-ups over loaded images return what the writer put there, as pointers into the image.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "hrtf/hrtf_descriptor.h"
#include "small_set_fixture.h"

namespace tessaro {

namespace {

using hrtf::HrtfReadOnlyDescriptor;
using hrtf_test::Ramp;
using hrtf_test::SmallSet;
using hrtfwriter::HrtfImageBuilder;

// Given as a container id it matches any container; one case below passes the same value as the
// order, where it matches any order.
constexpr uint32_t kAny = 0xFFFFFFFFu;
const float kAnyRate = HrtfReadOnlyDescriptor::ALL_SAMPLING_RATES;

// Keeps its own copy of the image for as long as the descriptor lives, because look-ups return
// pointers into those bytes. The destructor body runs before the members are destroyed, so the
// descriptor goes while the image still exists.
struct Loaded {
  explicit Loaded(const std::vector<uint8_t>& bytes) : image(bytes) {
    HrtfReadOnlyDescriptor::Create(descriptor);
    // The code is kept rather than asserted, so that a test can expect a refusal as well as 0.
    result = descriptor->Load(image.data(), image.size());
  }
  ~Loaded() { HrtfReadOnlyDescriptor::Destroy(descriptor); }
  std::vector<uint8_t> image;
  HrtfReadOnlyDescriptor* descriptor = nullptr;
  int result = -1;
};

// The range is half open and only the first byte is tested: one past the end fails, and so does
// null, but the length of the block behind the pointer is not checked.
bool PointsInto(const std::vector<uint8_t>& image, const float* pointer) {
  const uint8_t* p = reinterpret_cast<const uint8_t*>(pointer);
  return p >= image.data() && p < image.data() + image.size();
}

// Reads each kind of tag of the small set back and compares it with what the fixture wrote, bit
// for bit where samples are concerned.
TEST(DescriptorLookups, SmallSetRoundTripsThroughTheSearches) {
  SmallSet set;
  Loaded loaded(set.image);
  ASSERT_EQ(loaded.result, 0);
  const HrtfReadOnlyDescriptor& d = *loaded.descriptor;

  // The file checksum sits at byte 12 of the image, the tag area checksum 16 bytes into the
  // checksum tag; both are read raw so that the accessors are compared with the bytes themselves.
  EXPECT_EQ(d.FileChecksum(), set.Peek<uint32_t>(12));
  EXPECT_EQ(d.TagAreaChecksum(), set.Peek<uint32_t>(set.Tag(set.checksum) + 16));
  EXPECT_EQ(d.GlobalHoaFormat(), 0u);
  EXPECT_EQ(d.GlobalHoaNormalizedEnergy(), 1.0f);
  EXPECT_EQ(d.GlobalBinauralDirectFormat(), 0u);
  EXPECT_TRUE(d.HasTagId(5));
  EXPECT_TRUE(d.HasTagId(7));
  EXPECT_TRUE(d.HasGlobalMetadata());
  EXPECT_TRUE(d.ContainerHasTagId(1, 8));
  EXPECT_FALSE(d.ContainerHasTagId(1, 4));
  EXPECT_FALSE(d.ContainerHasTagId(2, 8));
  EXPECT_FLOAT_EQ(d.GetDistance(1), 1.5f);
  // Only container 1 has a distance tag. The missing one comes back as NaN, which compares unequal
  // even to itself and so needs isnan.
  EXPECT_TRUE(std::isnan(d.GetDistance(0)));

  // The search record is also the cursor: it starts zeroed, each call moves it to the next match,
  // and the call after the last match returns false.
  hrtf::HOA_FILTER_SEARCH hoa{};
  ASSERT_TRUE(d.FindHoaFilter(hoa));
  EXPECT_EQ(hoa.containerId, 1u);
  EXPECT_EQ(hoa.order, 1u);
  EXPECT_EQ(hoa.samplingRate, 48000.0f);
  EXPECT_EQ(hoa.length, 6u);
  ASSERT_TRUE(PointsInto(loaded.image, hoa.left));
  ASSERT_TRUE(PointsInto(loaded.image, hoa.right));
  // Order 1 has (1 + 1) * (1 + 1) = 4 channels, stored one after the other, so 4 * 6 taps give 24
  // samples per ear.
  EXPECT_EQ(std::vector<float>(hoa.left, hoa.left + 24), set.hoaLeft);
  EXPECT_EQ(std::vector<float>(hoa.right, hoa.right + 24), set.hoaRight);
  EXPECT_FALSE(d.FindHoaFilter(hoa));

  hrtf::BINAURAL_DIRECT_SPEAKER_SEARCH speaker{};
  ASSERT_TRUE(d.FindBinauralDirectSpeaker(speaker));
  EXPECT_EQ(speaker.azimuth, 0.0f);
  EXPECT_EQ(speaker.length, 3u);
  EXPECT_EQ(std::vector<float>(speaker.left, speaker.left + 3), set.frontLeft);
  EXPECT_EQ(std::vector<float>(speaker.right, speaker.right + 3), set.frontRight);
  // The same record continues to the second speaker, whose blocks hold 5 samples against 3 for the
  // first; a length left over from the first would show here.
  ASSERT_TRUE(d.FindBinauralDirectSpeaker(speaker));
  EXPECT_EQ(speaker.azimuth, 1.5707964f);
  EXPECT_EQ(speaker.elevation, 0.25f);
  EXPECT_EQ(std::vector<float>(speaker.right, speaker.right + 5), set.leftRight);
  EXPECT_FALSE(d.FindBinauralDirectSpeaker(speaker));

  const float* left = nullptr;
  const float* right = nullptr;
  uint32_t length = 0;
  // Goes straight from a tag position to its samples, without a search.
  d.GetBinauralDirectSpeakerPointers(set.speakerLeft, left, right, length);
  EXPECT_EQ(length, 5u);
  EXPECT_EQ(left[0], set.leftLeft[0]);

  EXPECT_EQ(d.GetBinauralDirectSpeakerCount(1, 48000.0f), 2);
  EXPECT_EQ(d.GetBinauralDirectSpeakerCount(kAny, kAnyRate), 2);
  // The rate filters too: both speakers are stored at 48000, so 44100 counts none.
  EXPECT_EQ(d.GetBinauralDirectSpeakerCount(1, 44100.0f), 0);
  EXPECT_EQ(d.GetContainerMaxHoaOrder(kAny), 1u);
  EXPECT_EQ(d.GetContainerMaxHoaSamplingRate(1), 48000.0f);

  hrtf::CONTAINER_SEARCH container{};
  ASSERT_TRUE(d.FindContainer(container));
  EXPECT_EQ(container.containerId, 1u);
  EXPECT_FALSE(d.FindContainer(container));
}

// The three pairs come from two metadata tags, and one search record walks across both, giving the
// container of each pair.
TEST(DescriptorLookups, MetadataComesBackInLoadOrderWithItsContainer) {
  SmallSet set;
  Loaded loaded(set.image);
  ASSERT_EQ(loaded.result, 0);
  const std::pair<uint32_t, std::string> expected[] = {
      {0, "name=small"}, {0, "origin=synthetic"}, {1, "layer=1"}};
  hrtf::METADATA_SEARCH search{};
  for (const auto& entry : expected) {
    ASSERT_TRUE(loaded.descriptor->FindMetadata(search));
    EXPECT_EQ(search.containerId, entry.first);
    // Key and value are built from pointer and length, so the test does not rely on a terminator
    // after either.
    EXPECT_EQ(std::string(search.key, search.keyLength) + "=" +
                  std::string(search.value, search.valueLength),
              entry.second);
  }
  EXPECT_FALSE(loaded.descriptor->FindMetadata(search));
}

// A wildcard container is settled by the first container that has a filter, and the order is then
// looked for in that one alone.
TEST(DescriptorLookups, HoaFilterSearchForAnyContainerKeepsToTheFirstContainerMet) {
  HrtfImageBuilder b(4);
  // One tap per channel: order 2 needs 3 * 3 = 9 samples and order 3 needs 4 * 4 = 16.
  const std::vector<float> order2(9, 0.5f), order3(16, 0.25f);
  b.AddContainer(1, 1);
  const int first = b.AddHoaFilter(1, 2, 48000.0f, 1, order2, order2);
  b.AddContainer(2, 1);
  const int second = b.AddHoaFilter(2, 3, 48000.0f, 1, order3, {});
  Loaded loaded(b.Build());
  ASSERT_EQ(loaded.result, 0);
  const HrtfReadOnlyDescriptor& d = *loaded.descriptor;
  // Order 3 exists, but only in container 2; the wildcard has settled on container 1, so nothing
  // is found until container 2 is named.
  EXPECT_EQ(d.FindHoaFilter(kAny, 3, 48000.0f), nullptr);
  EXPECT_EQ(d.FindHoaFilter(2, 3, 48000.0f), d.Tag(second));
  EXPECT_EQ(d.FindHoaFilter(kAny, 2, kAnyRate), d.Tag(first));
  EXPECT_EQ(d.FindHoaFilter(1, 0xFFFFFFFFu, 48000.0f), d.Tag(first));
  EXPECT_EQ(d.FindHoaFilter(1, 2, 44100.0f), nullptr);
  // The wildcard again means the first container, hence 2, while HighestHoaOrder looks across the
  // whole set and gives 3.
  EXPECT_EQ(d.GetContainerMaxHoaOrder(kAny), 2u);
  EXPECT_EQ(d.GetContainerMaxHoaOrder(2), 3u);
  EXPECT_EQ(d.HighestHoaOrder(), 3u);
  const float* left = nullptr;
  const float* right = nullptr;
  d.GetHoaFilterPointer(d.Tag(second), left, right);
  EXPECT_EQ(left[15], 0.25f);
  // The filter was added with an empty right block, which reads back as a null pointer.
  EXPECT_EQ(right, nullptr);
}

// Between two distances the weight is the share of the upper container: 1.25 lies a quarter of the
// way from 1.0 to 2.0, giving 0.25. On a stored distance or outside the range, both ids name the
// same container and the weight is 0.
TEST(DescriptorLookups, FindBestContainerByDistanceBracketsAndWeights) {
  HrtfImageBuilder b(4);
  b.AddContainer(1, 1);
  b.AddDistance(1, 1.0f);
  b.AddContainer(2, 1);
  b.AddDistance(2, 2.0f);
  Loaded loaded(b.Build());
  ASSERT_EQ(loaded.result, 0);
  struct Case {
    float distance;
    uint32_t lower, upper;
    float weight;
  };
  const Case cases[] = {{1.5f, 1, 2, 0.5f}, {0.5f, 1, 1, 0.0f}, {3.0f, 2, 2, 0.0f},
                        {2.0f, 2, 2, 0.0f}, {1.0f, 1, 1, 0.0f}, {1.25f, 1, 2, 0.25f}};
  for (const Case& c : cases) {
    uint32_t lower = 0, upper = 0;
    // Starts at a value no case expects, so an output left unwritten fails.
    float weight = -1;
    loaded.descriptor->FindBestContainerByDistance(c.distance, lower, upper, weight);
    EXPECT_EQ(lower, c.lower) << c.distance;
    EXPECT_EQ(upper, c.upper) << c.distance;
    EXPECT_FLOAT_EQ(weight, c.weight) << c.distance;
  }
}

TEST(DescriptorLookups, WithoutDistanceTagsBothContainersAreTheWildcard) {
  HrtfImageBuilder b(4);
  Loaded loaded(b.Build());
  uint32_t lower = 0, upper = 0;
  float weight = -1;
  loaded.descriptor->FindBestContainerByDistance(1.0f, lower, upper, weight);
  EXPECT_EQ(lower, kAny);
  EXPECT_EQ(upper, kAny);
  EXPECT_EQ(weight, 0.0f);
}

TEST(DescriptorLookups, Version1FilterUsesTheLegacyLengthAsStride) {
  HrtfImageBuilder b(1);
  // Four channels of 256 samples each, of which the filter uses 200. The ramp starts at 0, so
  // every sample equals its index and channel 3 must begin with 3 * 256 = 768; a stride of 200
  // would read 600.
  const std::vector<float> block = Ramp(4 * 256, 0);
  b.AddContainer(1, 1);
  const int tag = b.AddHoaFilter(1, 1, 44100.0f, 200, block, {}, 256);
  Loaded loaded(b.Build());
  ASSERT_EQ(loaded.result, 0);
  const hrtf::HRTF_TAG* filter = loaded.descriptor->Tag(tag);
  EXPECT_EQ(loaded.descriptor->HoaFilterChannelStride(filter), 256u);
  hrtf::HOA_FILTER_SEARCH search{};
  loaded.descriptor->DescribeHoaFilter(filter, search);
  EXPECT_EQ(search.length, 200u);
  EXPECT_EQ(search.right, nullptr);
  EXPECT_EQ(search.left[3 * 256], 768.0f);
}

// The mirror case: 256 taps cannot fit a stride of 200, as each channel would run into the next,
// so Load itself returns an error.
TEST(DescriptorLookups, Version1LegacyLengthShorterThanTheFilterIsRefused) {
  HrtfImageBuilder b(1);
  b.AddContainer(1, 1);
  b.AddHoaFilter(1, 1, 44100.0f, 256, std::vector<float>(4 * 256, 0.0f), {}, 200);
  Loaded loaded(b.Build());
  EXPECT_EQ(loaded.result, 37);
}

}  // namespace

}  // namespace tessaro
