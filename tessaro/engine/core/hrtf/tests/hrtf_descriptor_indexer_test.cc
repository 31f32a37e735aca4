// Direction grids and filter selection of the per-mixer index.
#include "hrtf/hrtf_descriptor_indexer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "hrtf/hrtf_descriptor.h"
#include "small_set_fixture.h"

namespace tessaro {

namespace {

using hrtf::HrtfDescriptorIndexer;
using hrtf::HrtfReadOnlyDescriptor;
using hrtfwriter::HrtfImageBuilder;

constexpr float kPi = 3.14159265f;
// Wildcard that the tests pass for a container id and also for an HOA order.
constexpr uint32_t kAny = 0xFFFFFFFFu;

// Tests write speakers as brace lists, so the field order matters: container id, azimuth and
// elevation in radians, then the rate in Hz.
struct Direction {
  uint32_t container;
  float azimuth, elevation, rate;
};

// Loads an image made by `builder` and indexes it.
class Indexed {
 public:
  // The bytes handed to Load live in a member, so they outlast both objects: the destructor body
  // destroys indexer and descriptor before image_ is released.
  explicit Indexed(HrtfImageBuilder& builder) : image_(builder.Build()) {
    HrtfReadOnlyDescriptor::Create(descriptor_);
    loadResult_ = descriptor_->Load(image_.data(), image_.size());
    // Both results are stored instead of asserted because gtest's fatal assertions return from the
    // function and cannot be used in a constructor. Each test checks the codes it cares about. A
    // creation result of 1 still leaves an indexer that can be queried, which
    // SetNeedingTooManyGridsIsRefusedAndFindsNoSpeaker depends on.
    createResult_ = HrtfDescriptorIndexer::Create(indexer_, descriptor_);
  }
  ~Indexed() {
    // Reverse order of creation: the indexer was made from the descriptor, so it goes first.
    HrtfDescriptorIndexer::Destroy(indexer_);
    HrtfReadOnlyDescriptor::Destroy(descriptor_);
  }
  HrtfDescriptorIndexer& indexer() { return *indexer_; }
  const HrtfReadOnlyDescriptor& descriptor() const { return *descriptor_; }
  int loadResult() const { return loadResult_; }
  int createResult() const { return createResult_; }

 private:
  std::vector<uint8_t> image_;
  HrtfReadOnlyDescriptor* descriptor_ = nullptr;
  HrtfDescriptorIndexer* indexer_ = nullptr;
  // -1 is a value none of the tests expect, so a result that was not set cannot pass for success.
  int loadResult_ = -1, createResult_ = -1;
};

// One container per distinct id, children being the speakers in the given order. Each speaker's
// left response starts with its own index so that a selection can be traced back.
std::vector<int> AddSpeakers(HrtfImageBuilder& builder, const std::vector<Direction>& speakers) {
  // Tags come back grouped by container, in order of first appearance, and in input order inside a
  // group. So tags[i] belongs to speakers[i] only when the speakers of a container stand together
  // in the input. Containers listed as 1, 2, 1 would return the tags of speakers 0, 2, 1.
  std::vector<int> tags;
  std::vector<uint32_t> containers;
  for (const Direction& s : speakers) {
    bool seen = false;
    for (uint32_t c : containers) seen = seen || c == s.container;
    if (!seen) containers.push_back(s.container);
  }
  for (uint32_t container : containers) {
    int children = 0;
    // The container tag states its number of children and precedes them, so they are counted
    // before any speaker is written.
    for (const Direction& s : speakers) children += s.container == container;
    builder.AddContainer(container, children);
    for (size_t i = 0; i < speakers.size(); ++i) {
      const Direction& s = speakers[i];
      if (s.container != container) continue;
      // Left starts with i and right with i + 1000, so a mix-up of the two ears shows in the first
      // sample. Both responses have two samples, which is the filter length the tests expect.
      tags.push_back(builder.AddBinauralDirectSpeaker(s.container, s.azimuth, s.elevation, s.rate,
                                                      {static_cast<float>(i), 0.5f},
                                                      {static_cast<float>(i) + 1000.0f, 0.25f}));
    }
  }
  return tags;
}

TEST(DirectionIndex, SetWithoutSpeakersHasNoGridsAndFindsNoSpeaker) {
  HrtfImageBuilder builder(4);
  builder.AddContainer(1, 1);
  // Order 1 means (1 + 1)^2 = 4 channels, and 4 channels of 2 taps take the 8 samples given. The
  // empty list leaves out the right side.
  builder.AddHoaFilter(1, 1, 48000.0f, 2, std::vector<float>(8, 1.0f), {});
  Indexed indexed(builder);
  ASSERT_EQ(indexed.loadResult(), 0);
  EXPECT_EQ(indexed.createResult(), 0);
  EXPECT_EQ(indexed.indexer().LookupTableCount(), 0);
  // The container and rate exist in the set, so the code 2 comes from there being no direct
  // speaker to choose.
  EXPECT_EQ(indexed.indexer().SelectBinauralDirectSpeaker(1, 1, 0.0f, 0.0f, 48000.0f), 2);
}

TEST(DirectionIndex, SetNeedingTooManyGridsIsRefusedAndFindsNoSpeaker) {
  // 400 containers of one speaker each, every speaker at its own rate: 160000 grids, each filled
  // by a pass over 800 tags, more work than creation takes on.
  HrtfImageBuilder builder(4);
  for (uint32_t c = 1; c <= 400; ++c) {
    builder.AddContainer(c, 1);
    // The rates run from 1001 to 1400, all different, which gives 400 containers times 400 rates.
    // The query below asks for 1001, the rate of the first speaker, so its failure is due to the
    // refused grids and not to an absent rate.
    builder.AddBinauralDirectSpeaker(c, 0.0f, 0.0f, 1000.0f + c, {0.5f}, {0.5f});
  }
  Indexed indexed(builder);
  ASSERT_EQ(indexed.loadResult(), 0);
  EXPECT_EQ(indexed.createResult(), 1);
  EXPECT_EQ(indexed.indexer().LookupTableCount(), 0);
  EXPECT_EQ(indexed.indexer().SelectBinauralDirectSpeaker(kAny, kAny, 0.0f, 0.0f, 1001.0f), 2);
}

// The table number is the container's position plus the container count times the rate's position.
// With two containers and two rates, container 1 at 48000 is 0 + 2 * 1 = 2, the third table.
TEST(DirectionIndex, GridsFollowContainersFastestThenRates) {
  HrtfImageBuilder builder(4);
  AddSpeakers(builder, {{1, 0.0f, 0.0f, 44100.0f},
                        {1, 0.5f, 0.0f, 48000.0f},
                        {2, 0.0f, 0.0f, 44100.0f},
                        {2, 1.0f, 0.0f, 48000.0f}});
  Indexed indexed(builder);
  ASSERT_EQ(indexed.loadResult(), 0);
  ASSERT_EQ(indexed.createResult(), 0);
  ASSERT_EQ(indexed.indexer().LookupTableCount(), 4);
  const std::pair<uint32_t, float> expected[] = {
      {1, 44100.0f}, {2, 44100.0f}, {1, 48000.0f}, {2, 48000.0f}};
  for (int t = 0; t < 4; ++t) {
    EXPECT_EQ(indexed.indexer().LookupTable(t).containerId, expected[t].first);
    EXPECT_EQ(indexed.indexer().LookupTable(t).samplingRate, expected[t].second);
    // Each container has one speaker per rate, so a count of 2 would mean that a grid had taken in
    // a speaker of the other rate or container.
    EXPECT_EQ(indexed.indexer().LookupTable(t).speakerCount, 1);
  }
}

// One expected axis: this many speakers spread evenly over `span` radians should give `cells`
// cells of `width` radians.
struct AxisCase {
  int speakers;
  float span;
  int cells;
  float width;
};

class AzimuthAxis : public ::testing::TestWithParam<AxisCase> {};

TEST_P(AzimuthAxis, HasTheCellsItsSpanAndSpeakerCountAllow) {
  const AxisCase& c = GetParam();
  std::vector<Direction> speakers;
  for (int i = 0; i < c.speakers; ++i) {
    // Runs from -span/2 to +span/2 with both ends included: four speakers over 2.0 sit at -1,
    // -1/3, 1/3 and 1. The division by speakers - 1 needs at least two speakers. The widest span,
    // 6.2, ends at 3.1 and so stays inside the azimuth range a set may hold.
    speakers.push_back({1, -c.span / 2 + c.span * i / (c.speakers - 1), 0.0f, 48000.0f});
  }
  HrtfImageBuilder builder(4);
  AddSpeakers(builder, speakers);
  Indexed indexed(builder);
  ASSERT_EQ(indexed.loadResult(), 0);
  ASSERT_EQ(indexed.indexer().LookupTableCount(), 1);
  const hrtf::BINAURAL_DIRECT_LOOKUP_TABLE& table = indexed.indexer().LookupTable(0);
  EXPECT_EQ(table.azimuthCells, c.cells);
  EXPECT_NEAR(table.azimuthWidth, c.width, 1e-5f);
  // All speakers share elevation 0, so the elevation axis has no extent and collapses to a single
  // row.
  EXPECT_EQ(table.elevationCells, 1);
}

// At pi/4 per cell, a span of 6.2 needs 6.2 / 0.785 = 7.9, so 8 cells, and a span of 2.0 needs
// 2.5, so 3 cells. In the last case three cells would outnumber the two speakers, and the axis is
// expected to have 2 cells of width 2/3 instead.
INSTANTIATE_TEST_SUITE_P(Resolution, AzimuthAxis,
                         ::testing::Values(AxisCase{200, 6.2f, 8, 0.7853982f},
                                           AxisCase{4, 2.0f, 3, 0.7853982f},
                                           AxisCase{2, 2.0f, 2, 2.0f / 3.0f}));

// A measured-like layout: rings every 10 degrees from -40 to 90 degrees of elevation with fewer
// azimuths towards the pole, azimuths written in (-pi, pi].
std::vector<Direction> SphereLayout(uint32_t container, float rate) {
  std::vector<Direction> layout;
  for (int elevation = -40; elevation <= 90; elevation += 10) {
    // Truncation gives 27 azimuths at -40 degrees, 36 at 0 and 6 at 80. At 90 the cosine is
    // practically zero and would give none, so the pole is set to one speaker; more would repeat
    // the same direction under different azimuths.
    const int count = elevation == 90 ? 1 : static_cast<int>(36 * std::cos(elevation * kPi / 180));
    for (int i = 0; i < count; ++i) {
      float azimuth = 2 * kPi * i / count;
      // Maps the upper half of the circle to negative angles: 270 degrees, 4.71, becomes -1.57.
      // The comparison is strict so that pi itself stays positive, because an azimuth of -pi is
      // refused on loading.
      if (azimuth > kPi) azimuth -= 2 * kPi;
      layout.push_back({container, azimuth, elevation * kPi / 180, rate});
    }
  }
  return layout;
}

TEST(DirectionIndex, QueryAtEachMeasuredDirectionSelectsThatSpeaker) {
  HrtfImageBuilder builder(4);
  const std::vector<Direction> layout = SphereLayout(1, 44100.0f);
  const std::vector<int> tags = AddSpeakers(builder, layout);
  Indexed indexed(builder);
  ASSERT_EQ(indexed.loadResult(), 0);
  ASSERT_EQ(indexed.createResult(), 0);
  for (size_t i = 0; i < layout.size(); ++i) {
    // Fatal on purpose: a failed selection keeps the previous speakers, so the checks below would
    // otherwise look at the result of the query before.
    ASSERT_EQ(indexed.indexer().SelectBinauralDirectSpeaker(1, 1, layout[i].azimuth,
                                                            layout[i].elevation, 44100.0f),
              0);
    EXPECT_EQ(indexed.indexer().SpeakerA(), tags[i]) << "speaker " << i;
    EXPECT_EQ(indexed.indexer().SpeakerALeft()[0], static_cast<float>(i));
    // Container 1 is passed for both sides, so speaker B must be the same speaker as A. Reading
    // its right response covers the other side and the other ear in one check.
    EXPECT_EQ(indexed.indexer().SpeakerBRight()[0], static_cast<float>(i) + 1000.0f);
    EXPECT_EQ(indexed.indexer().DirectFilterLength(), 2);
  }
}

// The speakers at -3.1 and 2.6 lie on either side of the seam at pi. From 3.13 the plain
// differences are 6.23 and 0.53, which would favour 2.6; around the circle -3.1 is only 0.05 away
// and has to win.
TEST(DirectionIndex, SearchWrapsAroundPlusMinusPi) {
  HrtfImageBuilder builder(4);
  const std::vector<int> tags = AddSpeakers(builder, {{1, -3.1f, 0.0f, 48000.0f},
                                                      {1, -1.0f, 0.0f, 48000.0f},
                                                      {1, 0.0f, 0.0f, 48000.0f},
                                                      {1, 1.0f, 0.0f, 48000.0f},
                                                      {1, 2.6f, 0.0f, 48000.0f}});
  Indexed indexed(builder);
  ASSERT_EQ(indexed.loadResult(), 0);
  ASSERT_EQ(indexed.indexer().SelectBinauralDirectSpeaker(1, 1, 3.13f, 0.0f, 48000.0f), 0);
  EXPECT_EQ(indexed.indexer().SpeakerA(), tags[0]);
  // Here the query lies just below the lowest azimuth of the grid, 0.04 from the same speaker, so
  // the seam is approached from its other side.
  ASSERT_EQ(indexed.indexer().SelectBinauralDirectSpeaker(1, 1, -3.14f, 0.0f, 48000.0f), 0);
  EXPECT_EQ(indexed.indexer().SpeakerA(), tags[0]);
}

TEST(DirectionIndex, DirectionsFarOutsideAPartialGridStillFindASpeaker) {
  HrtfImageBuilder builder(4);
  AddSpeakers(builder,
              {{1, -0.5f, 0.0f, 48000.0f}, {1, 0.0f, 0.3f, 48000.0f}, {1, 0.5f, 0.1f, 48000.0f}});
  Indexed indexed(builder);
  ASSERT_EQ(indexed.loadResult(), 0);
  // The speakers cover azimuths -0.5 to 0.5 and elevations 0 to 0.3, and each query lies outside
  // that. 1e30 divided by a cell width does not fit an int, so a direct conversion to a cell
  // number would be undefined. It is finite, though, and must succeed, unlike the infinite angle
  // in the next test.
  const float queries[][2] = {{3.0f, -1.5f}, {-3.1f, 1.5f}, {1e30f, -1e30f}, {0.0f, 3.1f}};
  for (const auto& q : queries) {
    EXPECT_EQ(indexed.indexer().SelectBinauralDirectSpeaker(1, 1, q[0], q[1], 48000.0f), 0);
    EXPECT_GE(indexed.indexer().SpeakerA(), 0);
  }
}

// The first selection picks the speaker at 1.0. Later queries with usable angles aim at 0.0, where
// the other speaker is nearest, so a selection that stored something before failing would show up
// as tags[0].
TEST(DirectionIndex, FailedSelectionsKeepThePreviousSpeakers) {
  HrtfImageBuilder builder(4);
  const std::vector<int> tags =
      AddSpeakers(builder, {{1, 0.0f, 0.0f, 48000.0f}, {1, 1.0f, 0.0f, 48000.0f}});
  Indexed indexed(builder);
  ASSERT_EQ(indexed.loadResult(), 0);
  ASSERT_EQ(indexed.indexer().SelectBinauralDirectSpeaker(1, 1, 1.0f, 0.0f, 48000.0f), 0);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_EQ(indexed.indexer().SelectBinauralDirectSpeaker(1, 1, 0.0f, 0.0f, 44100.0f), 2);
  EXPECT_EQ(indexed.indexer().SelectBinauralDirectSpeaker(1, 1, nan, 0.0f, 48000.0f), 2);
  EXPECT_EQ(indexed.indexer().SelectBinauralDirectSpeaker(1, 1, 0.0f, INFINITY, 48000.0f), 2);
  // Container 1 would be found and container 3 does not exist: the result for A must not be stored
  // until B has been found too.
  EXPECT_EQ(indexed.indexer().SelectBinauralDirectSpeaker(1, 3, 0.0f, 0.0f, 48000.0f), 2);
  EXPECT_EQ(indexed.indexer().SpeakerA(), tags[1]);
  // A wildcard rate matches the grid again.
  EXPECT_EQ(indexed.indexer().SelectBinauralDirectSpeaker(
                1, kAny, 0.0f, 0.0f, HrtfReadOnlyDescriptor::ALL_SAMPLING_RATES),
            0);
  EXPECT_EQ(indexed.indexer().SpeakerA(), tags[0]);
}

// Seen from 0.8, the nearest speaker of both containers is the one at 0.9 in container 2. A must
// still be the one at 1.0, since each side is searched only within its own container.
TEST(DirectionIndex, BracketingContainersEachGiveTheirOwnSpeaker) {
  HrtfImageBuilder builder(4);
  const std::vector<int> tags = AddSpeakers(builder, {{1, 0.0f, 0.0f, 48000.0f},
                                                      {1, 1.0f, 0.0f, 48000.0f},
                                                      {2, 0.1f, 0.0f, 48000.0f},
                                                      {2, 0.9f, 0.0f, 48000.0f}});
  Indexed indexed(builder);
  ASSERT_EQ(indexed.loadResult(), 0);
  ASSERT_EQ(indexed.indexer().SelectBinauralDirectSpeaker(1, 2, 0.8f, 0.0f, 48000.0f), 0);
  EXPECT_EQ(indexed.indexer().SpeakerA(), tags[1]);
  EXPECT_EQ(indexed.indexer().SpeakerB(), tags[3]);
}

TEST(DirectionIndex, ShorterSpeakerBReportsItsOwnLength) {
  HrtfImageBuilder builder(4);
  builder.AddContainer(1, 1);
  builder.AddBinauralDirectSpeaker(1, 0.0f, 0.0f, 48000.0f, std::vector<float>(8, 1.0f),
                                   std::vector<float>(8, 1.0f));
  builder.AddContainer(2, 1);
  builder.AddBinauralDirectSpeaker(2, 0.0f, 0.0f, 48000.0f, std::vector<float>(3, 1.0f),
                                   std::vector<float>(3, 1.0f));
  Indexed indexed(builder);
  ASSERT_EQ(indexed.loadResult(), 0);
  ASSERT_EQ(indexed.indexer().SelectBinauralDirectSpeaker(1, 2, 0.0f, 0.0f, 48000.0f), 0);
  // This length is that of A, 8 taps. B holds only 3, so code that runs both filters has to use
  // B's own length for B, or it would read past B's response.
  EXPECT_EQ(indexed.indexer().DirectFilterLength(), 8);
  EXPECT_EQ(indexed.indexer().SpeakerBLength(), 3);
}

// Two cells of width pi/4: the query's cell is 0, and its wrapped left neighbour, cell 1 (the
// speaker at 0.5), comes first in the search order.
TEST(DirectionIndex, EqualMeasuresSelectTheSpeakerMetFirstInCellOrder) {
  HrtfImageBuilder builder(4);
  const std::vector<int> tags =
      AddSpeakers(builder, {{1, -0.5f, 0.0f, 48000.0f}, {1, 0.5f, 0.0f, 48000.0f}});
  Indexed indexed(builder);
  ASSERT_EQ(indexed.loadResult(), 0);
  // Both speakers are 0.5 away. tags[0] comes first in the file, yet tags[1] wins, because a query
  // settles ties by the order in which cells are visited. Filling an empty cell settles them by
  // file order instead, as a later test shows.
  ASSERT_EQ(indexed.indexer().SelectBinauralDirectSpeaker(1, 1, 0.0f, 0.0f, 48000.0f), 0);
  EXPECT_EQ(indexed.indexer().SpeakerA(), tags[1]);
}

TEST(DirectionIndex, CellsWithoutSpeakersHoldTheNearestOne) {
  // Two clusters at the ends of the azimuth span leave the six middle cells empty.
  HrtfImageBuilder builder(4);
  std::vector<Direction> speakers;
  // Twelve speakers, six from -3.0 up to -2.95 and six from 3.0 down to 2.95. With cells of pi/4
  // starting at -3.0 they fall into cells 0 and 7 only.
  for (int i = 0; i < 6; ++i) speakers.push_back({1, -3.0f + 0.01f * i, 0.0f, 48000.0f});
  for (int i = 0; i < 6; ++i) speakers.push_back({1, 3.0f - 0.01f * i, 0.0f, 48000.0f});
  const std::vector<int> tags = AddSpeakers(builder, speakers);
  Indexed indexed(builder);
  ASSERT_EQ(indexed.loadResult(), 0);
  const hrtf::BINAURAL_DIRECT_LOOKUP_TABLE& table = indexed.indexer().LookupTable(0);
  ASSERT_EQ(table.azimuthCells, 8);
  for (int c = 0; c < table.azimuthCells * table.elevationCells; ++c) {
    EXPECT_GE(table.cells[c].count, 1) << "cell " << c;
  }
  // -1.0 lies in cell 2, as 2.0 / 0.785 = 2.5, and cells 1 to 3 around it have no speakers of
  // their own. The speaker at -2.95, tags[5], is 1.95 away; the nearest of the other cluster, at
  // 2.95, is 2.33 away around the circle.
  ASSERT_EQ(indexed.indexer().SelectBinauralDirectSpeaker(1, 1, -1.0f, 0.0f, 48000.0f), 0);
  EXPECT_EQ(indexed.indexer().SpeakerA(), tags[5]);
}

TEST(DirectionIndex, EmptyCellTakesTheNearestSpeakerOfItsGridFirstInFileOrderOnTies) {
  // Eight speakers over -3.0 to 3.0 give cells of width pi/4. Cell 4 is empty and its centre
  // lies equally far from the speakers in cells 3 and 5, of which the one in cell 5 comes first
  // in the file. A speaker of another rate sits on the centre itself and belongs to another grid.
  const float centre = -3.0f + (4 + 0.5f) * 0.7853982f;
  // The case rests on an exact tie in float arithmetic. If rounding made one side nearer, file
  // order would no longer decide, so this is checked before anything is built.
  ASSERT_EQ(hrtf::AbsDiffMod2PI(centre, centre + 0.5f), hrtf::AbsDiffMod2PI(centre, centre - 0.5f));
  HrtfImageBuilder builder(4);
  // The four speakers near the ends bring the 48000 Hz grid to eight speakers without coming near
  // cell 4, whose centre is about 0.534. The speakers half a radian either side of it land in
  // cells 5 and 3.
  const std::vector<int> tags = AddSpeakers(builder, {{1, centre, 0.0f, 44100.0f},
                                                      {1, -3.0f, 0.0f, 48000.0f},
                                                      {1, 3.0f, 0.0f, 48000.0f},
                                                      {1, centre + 0.5f, 0.0f, 48000.0f},
                                                      {1, centre - 0.5f, 0.0f, 48000.0f},
                                                      {1, -2.9f, 0.0f, 48000.0f},
                                                      {1, -2.8f, 0.0f, 48000.0f},
                                                      {1, 2.9f, 0.0f, 48000.0f},
                                                      {1, 2.8f, 0.0f, 48000.0f}});
  Indexed indexed(builder);
  ASSERT_EQ(indexed.loadResult(), 0);
  ASSERT_EQ(indexed.createResult(), 0);
  // Table 0 belongs to the 44100 Hz speaker; the check of the rate below guards that assumption.
  const hrtf::BINAURAL_DIRECT_LOOKUP_TABLE& table = indexed.indexer().LookupTable(1);
  ASSERT_EQ(table.samplingRate, 48000.0f);
  ASSERT_EQ(table.azimuthCells, 8);
  ASSERT_EQ(table.elevationCells, 1);
  ASSERT_EQ(table.cells[4].count, 1);
  EXPECT_EQ(table.cells[4].members[0], tags[3]);
  // The same speaker that a scan of all the grid's speakers in file order finds.
  int best = -1;
  float measure = 0;
  // The scan is limited to container 1 at 48000 Hz, so it too passes over tags[0] even though that
  // speaker lies exactly on the queried direction.
  indexed.descriptor().UpdateSpeakerDistances(1, 48000.0f, best, measure, centre, 0.0f);
  EXPECT_EQ(best, tags[3]);
}

TEST(DirectionIndex, NeighbourCellsWrapOnBothAxes) {
  HrtfImageBuilder builder(4);
  AddSpeakers(builder, SphereLayout(1, 48000.0f));
  Indexed indexed(builder);
  ASSERT_EQ(indexed.loadResult(), 0);
  const hrtf::BINAURAL_DIRECT_LOOKUP_TABLE& table = indexed.indexer().LookupTable(0);
  int cells[HrtfDescriptorIndexer::kMaxSearchCells];
  int count = 0;
  // The grid's lowest corner is cell 0 on both axes, so the neighbours to its left and below exist
  // only by wrapping.
  indexed.indexer().GetNeighboursCellIndex(table, table.azimuthMinimum, table.elevationMinimum,
                                           cells, count);
  ASSERT_EQ(count, 9);
  const int na = table.azimuthCells, ne = table.elevationCells;
  // The nine cells are listed with azimuth running fastest, each axis from -1 to +1 around the
  // query. Entry 0 is therefore the lower left neighbour, entry 3 the left one and entry 4 the
  // query's own cell. A cell's number is its azimuth index plus na times its elevation index.
  EXPECT_EQ(cells[0], (na - 1) + na * (ne - 1));
  EXPECT_EQ(cells[4], 0);
  EXPECT_EQ(cells[3], na - 1);
  EXPECT_EQ(HrtfDescriptorIndexer::CellIndex(na, -1, ne, ne), na - 1);
  // Wrapping also holds for indices several turns away: 5 * na + 2 reduces to 2 and -3 * ne to 0,
  // giving 2 + na * 0 = 2.
  EXPECT_EQ(HrtfDescriptorIndexer::CellIndex(na, 5 * na + 2, ne, -3 * ne), 2);
  indexed.indexer().SetNeighbourSearch(false);
  indexed.indexer().GetNeighboursCellIndex(table, 0.0f, 0.0f, cells, count);
  EXPECT_EQ(count, 1);
}

TEST(DirectionIndex, HoaSelectionPointsAtEachChannelByStride) {
  HrtfImageBuilder builder(1);
  builder.AddContainer(1, 2);
  // 200 taps are in use, but channels are stored 256 samples apart, hence 4 * 256 samples. The
  // ramp gives each sample its own position as value, so a value read back tells where a pointer
  // leads.
  builder.AddHoaFilter(1, 1, 44100.0f, 200, hrtf_test::Ramp(4 * 256, 0), {}, 256);
  builder.AddHoaFilter(1, 2, 44100.0f, 3, hrtf_test::Ramp(9 * 3, 0), {});
  Indexed indexed(builder);
  ASSERT_EQ(indexed.loadResult(), 0);
  HrtfDescriptorIndexer& indexer = indexed.indexer();
  ASSERT_EQ(indexer.SelectHoaFilter(1, 1, 44100.0f), 0);
  EXPECT_EQ(indexer.SelectedChannelCount(), 4);
  EXPECT_EQ(indexer.SelectedFilterLength(), 200);
  // Channel 3 must start at 768; stepping by the filter length would give 600.
  for (int c = 0; c < 4; ++c) EXPECT_EQ(indexer.LeftHoaFilters()[c][0], 256.0f * c);
  EXPECT_EQ(indexer.RightHoaFilters()[0], nullptr);
  EXPECT_EQ(indexer.SelectHoaFilter(1, 3, 44100.0f), 2);
  // As with direct speakers, a selection that fails leaves the former filter in place.
  EXPECT_EQ(indexer.SelectedChannelCount(), 4);
  // A wildcard order takes the first filter's own order.
  ASSERT_EQ(indexer.SelectHoaFilter(kAny, kAny, 44100.0f), 0);
  EXPECT_EQ(indexer.SelectedChannelCount(), 4);
  ASSERT_EQ(indexer.SelectHoaFilter(1, 2, 44100.0f), 0);
  EXPECT_EQ(indexer.SelectedChannelCount(), 9);
  // Without a separate stride the channels are 3 samples apart: channel 8, tap 2 is sample 8 * 3 +
  // 2 = 26, the last of the 27.
  EXPECT_EQ(indexer.LeftHoaFilters()[8][2], 26.0f);
}

TEST(DirectionIndex, AngularDistanceWrapsAtTwoPi) {
  // The plain difference is 6.0, more than half a turn, so the result is 2 pi - 6.0 = 0.283.
  // Swapping the arguments must not change it. The third check, 0.75, is below half a turn and
  // stays as it is.
  EXPECT_NEAR(hrtf::AbsDiffMod2PI(3.0f, -3.0f), 0.2831855f, 1e-6f);
  EXPECT_NEAR(hrtf::AbsDiffMod2PI(-3.0f, 3.0f), 0.2831855f, 1e-6f);
  EXPECT_FLOAT_EQ(hrtf::AbsDiffMod2PI(0.5f, -0.25f), 0.75f);
  EXPECT_FLOAT_EQ(hrtf::absf(-2.5f), 2.5f);
}

}  // namespace

}  // namespace tessaro
