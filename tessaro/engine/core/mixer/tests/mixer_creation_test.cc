// Creation, destruction, the FFT-order rule and the source list.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "allocation_hook.h"
#include "decoder/ambisonic_binaural_decoder.h"
#include "decoder/blvs_decoder.h"
#include "mixer_test_support.h"

namespace tessaro {

namespace {

using mixer_test::MakeSyntheticSet;

// Fixture for Mixers built over one synthetic set. set_ is a member, so it outlives the test body
// and TearDown; a Mixer made from set_->descriptor has to be destroyed before the fixture goes,
// and the tests that use this class directly do so themselves.
class MixerCreation : public ::testing::Test {
 protected:
  void SetUp() override {
    mixer_test::InitTables();
    set_ = MakeSyntheticSet();
    ASSERT_NE(set_, nullptr);
  }
  // Clears the failure mode even when a test ends early, so that failing allocations cannot spill
  // into the next test.
  void TearDown() override { allocation_hook::Reset(); }

  int CreateBinaural(Mixer*& mixer, int order = 3, float rate = 48000.0f, int frames = 256) {
    return Mixer::Create(mixer, order, set_->descriptor, rate, MOX_AMBISONIC_FORMAT_NONE, true,
                         MOX_OUTPUT_BINAURAL, frames, 0);
  }

  std::unique_ptr<mixer_test::LoadedSet> set_;
};

struct FftCase {
  // Unsigned because one case, 4000000000, does not fit an int.
  unsigned int length;
  int extra;
  int result;
  int order;
};

TEST(MixerFftOrder, SmallestPowerOfTwoHoldingTheLinearConvolution) {
  // The expected order is the smallest with 2^order >= 2 x (length + extra), and at least 8: 100 +
  // 28 doubles to 256 = 2^8, while 100 + 29 doubles to 258 and needs 9. 262144 doubles to 2^19,
  // the largest accepted; one more gives 20 with the refusal code 2, and 4000000000 also reports
  // 20, not the 33 it would need.
  const FftCase cases[] = {
      {0, 0, 0, 8},         {128, 0, 0, 8},     {100, 28, 0, 8},         {129, 0, 0, 9},
      {100, 29, 0, 9},      {256, 0, 0, 9},     {257, 0, 0, 10},         {262144, 0, 0, 19},
      {262000, 144, 0, 19}, {262145, 0, 2, 20}, {4000000000u, 0, 2, 20},
  };
  for (const FftCase& c : cases) {
    // No case expects -1, so a call that left the output unwritten, even a refused one, would fail
    // the second check.
    int order = -1;
    EXPECT_EQ(Mixer::CalculateEffectiveOrder(c.length, c.extra, order), c.result)
        << c.length << " + " << c.extra;
    EXPECT_EQ(order, c.order) << c.length << " + " << c.extra;
  }
}

TEST(MixerValidation, StaticChecks) {
  EXPECT_FALSE(Mixer::IsValidFrameLength(127));
  EXPECT_TRUE(Mixer::IsValidFrameLength(128));
  EXPECT_TRUE(Mixer::IsValidQuaternion(0, 0, 0, 1));
  // 4 x 0.25 = 1, a unit quaternion. In the next check 1.001 squared is about 1.002, already
  // outside the tolerance.
  EXPECT_TRUE(Mixer::IsValidQuaternion(0.5f, 0.5f, 0.5f, 0.5f));
  EXPECT_FALSE(Mixer::IsValidQuaternion(0, 0, 0, 1.001f));
  EXPECT_TRUE(Mixer::IsOutputGainValid(0));
  EXPECT_TRUE(Mixer::IsOutputGainValid(10));
  EXPECT_FALSE(Mixer::IsOutputGainValid(10.01f));
  EXPECT_FALSE(Mixer::IsOutputGainValid(-0.01f));
  for (float rate : {22050.0f, 32000.0f, 44100.0f, 48000.0f, 88200.0f, 96000.0f}) {
    EXPECT_TRUE(Mixer::IsValidSamplingRate(rate));
  }
  EXPECT_FALSE(Mixer::IsValidSamplingRate(24000.0f));
  EXPECT_FALSE(Mixer::IsValidSamplingRate(192000.0f));
  // 8192 is the floor. The 20 m room gives 2 x 20 / 340 x 48000 = 5647 samples and is raised to
  // it; the 40 m room gives 11294.
  EXPECT_EQ(Mixer::RoomDimensionToDelayLineLength(0, 0, 0, 48000), 8192);
  EXPECT_EQ(Mixer::RoomDimensionToDelayLineLength(20, 12, 4, 48000), 8192);
  EXPECT_EQ(Mixer::RoomDimensionToDelayLineLength(40, 12, 4, 48000), 11294);
  // A NaN dimension or rate ends at the floor and an infinite width at the largest int; converting
  // either to int directly would be undefined behaviour.
  const float nan = std::nanf("");
  EXPECT_EQ(Mixer::RoomDimensionToDelayLineLength(nan, nan, nan, 48000), 8192);
  EXPECT_EQ(Mixer::RoomDimensionToDelayLineLength(40, 12, 4, nan), 8192);
  EXPECT_EQ(Mixer::RoomDimensionToDelayLineLength(INFINITY, 12, 4, 48000), 2147483647);
}

TEST(MixerGeometry, ArcSineOfRoundedRatiosStaysANumber) {
  // The float nearest to 1.0000001 lies just above 1, where asin returns NaN. Values beyond [-1,
  // 1] act as the nearer bound and give pi/2 or -pi/2, while 0.5 keeps its own pi/6.
  EXPECT_FLOAT_EQ(SafeAsin(1.0000001f), 1.5707964f);
  EXPECT_FLOAT_EQ(SafeAsin(-1.5f), -1.5707964f);
  EXPECT_FLOAT_EQ(SafeAsin(0.5f), 0.5235988f);
}

TEST_F(MixerCreation, BinauralMixerScansTheSetAndStartsWithDefaults) {
  Mixer* mixer = nullptr;
  ASSERT_EQ(CreateBinaural(mixer), 0);
  ASSERT_NE(mixer, nullptr);
  EXPECT_EQ(mixer->HrtfMaxOrder(), 3);
  EXPECT_EQ(mixer->HrtfMaxLength(), 16u);
  EXPECT_EQ(mixer->FftOrder(), 8);
  // Order 3 has (3 + 1)^2 = 16 channels. The FFT order above is the minimum of 8, since 2 x 16
  // taps would need only 32 points.
  EXPECT_EQ(mixer->ChannelCount(), 16);
  EXPECT_TRUE(mixer->HasHoaFilters());
  EXPECT_EQ(mixer->GetOutputChannelCount(), 2);
  EXPECT_EQ(mixer->OutputGain(), 1.0f);
  EXPECT_FALSE(mixer->IsMuted());
  EXPECT_TRUE(mixer->IsLimitorEnabled());
  EXPECT_TRUE(mixer->IsAttenuating());
  // With no room attached the line is the 8192-sample floor plus one frame.
  EXPECT_EQ(mixer->DelayLineLength(), 8192 + 256);
  float x = 1, y = 1, z = 1, w = 0;
  mixer->GetQuaternion(&x, &y, &z, &w);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(w, 1);
  mixer->GetListenerPosition(&x, &y, &z);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(z, 0);
  Mixer::Destroy(mixer);
  EXPECT_EQ(mixer, nullptr);
  // Destroy has set the pointer to null, and calling it again on null must do nothing.
  Mixer::Destroy(mixer);
}

TEST_F(MixerCreation, SetWithoutFiltersForTheOrderIsAcceptedButVisible) {
  Mixer* mixer = nullptr;
  ASSERT_EQ(CreateBinaural(mixer, 5), 0);
  EXPECT_FALSE(mixer->HasHoaFilters());
  // The set reaches order 3, yet Create returns 0 for order 5. HasHoaFilters and this mode of -1
  // are how a caller notices the gap.
  EXPECT_EQ(mixer->Decoder()->Blvs()->Mode(), -1);
  Mixer::Destroy(mixer);
}

TEST_F(MixerCreation, AmbisonicMixerNeedsNoSetAndRefusesFuMaAboveOrderThree) {
  Mixer* mixer = nullptr;
  ASSERT_EQ(Mixer::Create(mixer, 3, nullptr, 48000, MOX_AMBISONIC_FORMAT_FUMA, true,
                          MOX_OUTPUT_AMBISONIC, 256, 0),
            0);
  EXPECT_EQ(mixer->GetOutputChannelCount(), 16);
  EXPECT_EQ(mixer->Decoder(), nullptr);
  // The refusal leaves the order in use at 3. SetEqualizer returns 2 in this output mode even for
  // null, whereas SetHead accepts a set although there is no decoder.
  EXPECT_EQ(mixer->SetHOAOrder(4), 2);
  EXPECT_EQ(mixer->GetHOAOrder(), 3);
  EXPECT_EQ(mixer->SetEqualizer(nullptr), 2);
  EXPECT_EQ(mixer->SetHead(set_->descriptor), 0);
  EXPECT_FALSE(mixer->Is3DEnabled());
  EXPECT_FALSE(mixer->IsLimitorEnabled());
  Mixer::Destroy(mixer);

  EXPECT_EQ(Mixer::Create(mixer, 4, nullptr, 48000, MOX_AMBISONIC_FORMAT_FUMA, true,
                          MOX_OUTPUT_AMBISONIC, 256, 0),
            2);
  EXPECT_EQ(mixer, nullptr);
}

TEST_F(MixerCreation, TooLongFiltersAreRefused) {
  Mixer* mixer = nullptr;
  // The set's 16 taps plus 262144 extra ones pass the 262144 limit of the FFT-order rule.
  EXPECT_EQ(Mixer::Create(mixer, 3, set_->descriptor, 48000, MOX_AMBISONIC_FORMAT_NONE, true,
                          MOX_OUTPUT_BINAURAL, 256, 262144),
            2);
  EXPECT_EQ(mixer, nullptr);
}

TEST_F(MixerCreation, EveryFailedAllocationIsReportedAndLeavesNothing) {
  // Counts the allocations of one creation, then fails each in turn.
  const long before = allocation_hook::Count();
  Mixer* mixer = nullptr;
  ASSERT_EQ(CreateBinaural(mixer), 0);
  // Read before Destroy, so that it covers the creation alone.
  const long needed = allocation_hook::Count() - before;
  Mixer::Destroy(mixer);
  for (long n = 0; n < needed; ++n) {
    allocation_hook::FailFrom(n);
    const int result = CreateBinaural(mixer);
    // Reset comes before the checks, because gtest may allocate while reporting.
    allocation_hook::Reset();
    if (result == 0) {
      // A component that degrades instead of failing may hand out a working Mixer.
      Mixer::Destroy(mixer);
      continue;
    }
    // 1 reports a failed allocation, as opposed to 2 for a refused argument or setting.
    EXPECT_EQ(result, 1) << "allocation " << n;
    EXPECT_EQ(mixer, nullptr);
  }
}

class MixerSources : public MixerCreation {
 protected:
  void SetUp() override {
    MixerCreation::SetUp();
    ASSERT_EQ(CreateBinaural(mixer_), 0);
  }
  // The Mixer goes first, while its set still exists. A test that has already destroyed mixer_
  // leaves it null, which Destroy accepts.
  void TearDown() override {
    Mixer::Destroy(mixer_);
    MixerCreation::TearDown();
  }
  Mixer* mixer_ = nullptr;
};

TEST_F(MixerSources, EachKindRegistersWithItsComponent) {
  Source* object = nullptr;
  Source* direct = nullptr;
  Source* input = nullptr;
  EXPECT_EQ(Source::CreateObject(object, nullptr, 256, 1, 0, 0, false, 0), 2);
  EXPECT_EQ(object, nullptr);
  ASSERT_EQ(Source::CreateObject(object, mixer_, 256, 1, 0, 0, false, 0), 0);
  ASSERT_EQ(Source::CreateObject(direct, mixer_, 256, 0, 1, 0, true, 0), 0);
  ASSERT_EQ(Source::CreateHoa(input, mixer_, 256, 2, MOX_AMBISONIC_FORMAT_ACN_SN3D), 0);
  EXPECT_EQ(mixer_->SourceCount(), 3);
  EXPECT_EQ(mixer_->ObjectSourceCount(), 1);
  EXPECT_EQ(mixer_->BinauralDirectSourceCount(), 1);
  EXPECT_EQ(mixer_->AmbisonicSourceCount(), 1);
  EXPECT_NE(object->Description(), nullptr);
  EXPECT_EQ(direct->Description(), nullptr);
  // An order-2 input has (2 + 1)^2 = 9 channels and no delay line. The binaural-direct source has
  // no description but does have a delay line, which its early reflections need.
  EXPECT_EQ(input->ChannelCount(), 9);
  EXPECT_EQ(input->GetDelayLine(), nullptr);
  EXPECT_NE(direct->GetDelayLine(), nullptr);
  // The decoder keeps its own count of binaural-direct sources, which must follow the Mixer's
  // through creation and destruction.
  EXPECT_EQ(mixer_->Decoder()->Blvs()->BinauralDirectSourceCount(), 1);

  Source::Destroy(object);
  EXPECT_EQ(mixer_->SourceCount(), 2);
  EXPECT_EQ(mixer_->GetSource(0), direct);
  EXPECT_EQ(mixer_->GetSource(1), input);
  EXPECT_EQ(mixer_->ObjectSourceCount(), 0);
  Source::Destroy(direct);
  EXPECT_EQ(mixer_->Decoder()->Blvs()->BinauralDirectSourceCount(), 0);
  Source::Destroy(input);
  EXPECT_EQ(mixer_->SourceCount(), 0);
}

TEST_F(MixerSources, RelativePositionOfAPointSource) {
  Source* source = nullptr;
  ASSERT_EQ(Source::CreateObject(source, mixer_, 256, 1, 1, 0, false, 0), 0);
  // The source is at (1, 1, 0) and the listener at the origin: azimuth pi/4, distance sqrt(2).
  EXPECT_NEAR(source->Azimuth(), 0.78539816, 1e-6);
  EXPECT_EQ(source->Elevation(), 0.0f);
  EXPECT_NEAR(source->Distance(), 1.41421356, 1e-6);
  // On the listener's own position no direction is defined; the angles must come out as 0 and not
  // as NaN.
  ASSERT_EQ(source->SetPosition(0, 0, 0), 0);
  EXPECT_EQ(source->Azimuth(), 0.0f);
  EXPECT_EQ(source->Elevation(), 0.0f);
  EXPECT_EQ(source->Distance(), 0.0f);
  ASSERT_EQ(source->SetPosition(0, 0, -2), 0);
  EXPECT_NEAR(source->Elevation(), -1.5707963, 1e-6);
  // Moving the listener onto the source recomputes its angles without another SetPosition.
  ASSERT_EQ(mixer_->SetListenerPosition(0, 0, -2), 0);
  EXPECT_EQ(source->Elevation(), 0.0f);
  Source::Destroy(source);
}

TEST_F(MixerSources, ListGrowsByDoublingAndKeepsOrderOnRemoval) {
  std::vector<Source*> sources(9, nullptr);
  for (size_t i = 0; i < sources.size(); ++i) {
    // i % 3 == 1 makes sources 1, 4 and 7 binaural-direct; destroying 4 leaves the two counted at
    // the end.
    ASSERT_EQ(Source::CreateObject(sources[i], mixer_, 256, 1.0f + i, 0, 0, i % 3 == 1, 0), 0);
  }
  EXPECT_EQ(mixer_->SourceCount(), 9);
  Source::Destroy(sources[4]);
  Source::Destroy(sources[0]);
  const std::vector<int> expected = {1, 2, 3, 5, 6, 7, 8};
  ASSERT_EQ(mixer_->SourceCount(), 7);
  for (int i = 0; i < 7; ++i) EXPECT_EQ(mixer_->GetSource(i), sources[expected[i]]);
  EXPECT_EQ(mixer_->BinauralDirectSourceCount(), 2);
  EXPECT_EQ(mixer_->Decoder()->Blvs()->BinauralDirectSourceCount(), 2);
}

TEST_F(MixerSources, DestroyingTheMixerDestroysItsSources) {
  Source* sources[3] = {};
  ASSERT_EQ(Source::CreateObject(sources[0], mixer_, 256, 1, 0, 0, false, 0), 0);
  ASSERT_EQ(Source::CreateObject(sources[1], mixer_, 256, 1, 0, 0, true, 0), 0);
  ASSERT_EQ(Source::CreateHoa(sources[2], mixer_, 256, 1, MOX_AMBISONIC_FORMAT_ACN_N3D), 0);
  // LeakSanitizer reports anything the Mixer leaves behind.
  Mixer::Destroy(mixer_);
  EXPECT_EQ(mixer_, nullptr);
}

TEST_F(MixerSources, FailedSourceCreationLeavesTheListAsItWas) {
  // A binaural-direct source, so that both counts start at 1 and a slot leaked or lost by a failed
  // creation would show.
  Source* kept = nullptr;
  ASSERT_EQ(Source::CreateObject(kept, mixer_, 256, 1, 0, 0, true, 0), 0);
  for (bool direct : {false, true}) {
    // Moves the failure one allocation later each time and stops at the first creation that
    // succeeds.
    for (long n = 0; n < 6; ++n) {
      Source* source = nullptr;
      allocation_hook::FailFrom(n);
      const int result = Source::CreateObject(source, mixer_, 256, 2, 0, 0, direct, 0);
      allocation_hook::Reset();
      if (result == 0) {
        Source::Destroy(source);
        break;
      }
      EXPECT_EQ(result, 1);
      EXPECT_EQ(source, nullptr);
      ASSERT_EQ(mixer_->SourceCount(), 1);
      EXPECT_EQ(mixer_->GetSource(0), kept);
      EXPECT_EQ(mixer_->BinauralDirectSourceCount(), 1);
      EXPECT_EQ(mixer_->Decoder()->Blvs()->BinauralDirectSourceCount(), 1);
      EXPECT_EQ(mixer_->ObjectSourceCount(), 0);
    }
  }
  Source::Destroy(kept);
}

}  // namespace

}  // namespace tessaro
