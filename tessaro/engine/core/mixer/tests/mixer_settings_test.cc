// Settings of a binaural Mixer over small synthetic sets: what each accepts and refuses, and that a
// refused or failed call leaves a Mixer that renders as before.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "allocation_hook.h"
#include "decoder/ambisonic_binaural_decoder.h"
#include "decoder/blvs_decoder.h"
#include "dsp/equalizer.h"
#include "hx_log.h"
#include "mixer_test_support.h"

namespace tessaro {

namespace {

using mixer_test::MakeSyntheticSet;
using mixer_test::SyntheticSetOptions;

// Fixture for a binaural Mixer of order 2 with 16 extra taps reserved. Its set has HOA filters at
// two rates but speakers at 48000 Hz only, which is why a change to 44100 Hz is refused unless a
// test installs another set.
class MixerSettings : public ::testing::Test {
 protected:
  void SetUp() override {
    mixer_test::InitTables();
    SyntheticSetOptions options;
    options.hoaRates = {48000.0f, 44100.0f};
    set_ = MakeSyntheticSet(options);
    ASSERT_NE(set_, nullptr);
    ASSERT_EQ(Mixer::Create(mixer_, 2, set_->descriptor, 48000, MOX_AMBISONIC_FORMAT_NONE, true,
                            MOX_OUTPUT_BINAURAL, 256, 16),
              0);
  }
  // Runs after the locals of the test body are gone. A test that installs a set of its own
  // therefore destroys mixer_ before returning, and the call here then meets a null pointer.
  void TearDown() override {
    allocation_hook::Reset();
    Mixer::Destroy(mixer_);
  }

  // Two frames of a constant object and binaural-direct source, the second one returned.
  std::vector<float> Render() {
    mixer_->Mix();
    mixer_->Mix();
    const int count = 2 * mixer_->FrameLength();
    // Copied out, since the next Mix writes into the same output buffer.
    return std::vector<float>(mixer_->GetOutputBuffer(), mixer_->GetOutputBuffer() + count);
  }
  // The frame buffers are filled once and mixed again by each Render, so outputs before and after
  // a change can be compared sample by sample.
  void AddSources() {
    ASSERT_EQ(Source::CreateObject(object_, mixer_, 256, 0.5f, 0.5f, 0, false, 0), 0);
    ASSERT_EQ(Source::CreateObject(direct_, mixer_, 256, 0, -1, 0, true, 0), 0);
    mixer_test::FillFrame(object_, 0.1f);
    mixer_test::FillFrame(direct_, 0.05f);
  }

  void ExpectRollback(const std::function<int()>& change,
                      const std::function<void()>& expectUnchanged, bool persistent);

  std::unique_ptr<mixer_test::LoadedSet> set_;
  Mixer* mixer_ = nullptr;
  // Both belong to mixer_ and are destroyed with it.
  Source* object_ = nullptr;
  Source* direct_ = nullptr;
};

TEST_F(MixerSettings, SmallerFrameLengthKeepsTheBuffersLargerOneGrowsThem) {
  AddSources();
  ASSERT_EQ(mixer_->SetFrameLength(128), 0);
  EXPECT_EQ(mixer_->FrameLength(), 128);
  // Shrinking changes the length in use and nothing else; the Mixer and its sources keep room for
  // 256.
  EXPECT_EQ(mixer_->BufferCapacity(), 256);
  EXPECT_EQ(object_->FrameLength(), 256);
  // Beyond the longest frame nothing is tried (the delay lines' length would overflow an int).
  EXPECT_EQ(mixer_->SetFrameLength(Mixer::kMaxFrameLength + 1), 2);
  EXPECT_EQ(mixer_->SetFrameLength(INT_MAX), 2);
  EXPECT_EQ(mixer_->FrameLength(), 128);
  ASSERT_EQ(mixer_->SetFrameLength(9000), 0);
  EXPECT_EQ(mixer_->BufferCapacity(), 9000);
  EXPECT_EQ(object_->FrameLength(), 9000);
  EXPECT_EQ(direct_->FrameLength(), 9000);
  EXPECT_GE(mixer_->DelayLineLength(), 8192 + 9000);
  mixer_test::FillFrame(object_, 0.1f);
  mixer_test::FillFrame(direct_, 0.05f);
  const std::vector<float> out = Render();
  // The left sample of the last of the 9000 positions, proof that the whole longer frame is
  // rendered.
  EXPECT_NE(out[2 * 8999], 0.0f);
  // A source made afterwards with a smaller length still holds the Mixer's frame.
  Source* late = nullptr;
  ASSERT_EQ(Source::CreateObject(late, mixer_, 256, 1, 0, 0, false, 0), 0);
  EXPECT_EQ(late->FrameLength(), 9000);
}

TEST_F(MixerSettings, HoaOrderChangeKeepsTheSameOrderAndMakesAMissingOrderVisible) {
  AddSources();
  // Asking for the order already in use succeeds.
  EXPECT_EQ(mixer_->SetHOAOrder(2), 0);
  ASSERT_EQ(mixer_->SetHOAOrder(3), 0);
  EXPECT_TRUE(mixer_->HasHoaFilters());
  EXPECT_EQ(mixer_->ChannelCount(), 16);
  EXPECT_NE(object_->Description(), nullptr);
  // The set stops at order 3: accepted, the HOA path silent, binaural-direct sources still heard.
  ASSERT_EQ(mixer_->SetHOAOrder(4), 0);
  EXPECT_FALSE(mixer_->HasHoaFilters());
  EXPECT_EQ(mixer_->Decoder()->Blvs()->Mode(), -1);
  const std::vector<float> out = Render();
  double energy = 0;
  for (float v : out) energy += v * v;
  // Only the binaural-direct source can supply this energy, as the HOA path has no filters for
  // order 4.
  EXPECT_GT(energy, 0.0);
  ASSERT_EQ(mixer_->SetHOAOrder(1), 0);
  // The gap is not permanent: an order the set covers brings the filters back.
  EXPECT_TRUE(mixer_->HasHoaFilters());
}

// Fails each allocation of `change` in turn, once (`persistent` false: the Mixer must then render
// exactly as before) or from there on (the Mixer must stay usable), until the change succeeds.
void MixerSettings::ExpectRollback(const std::function<int()>& change,
                                   const std::function<void()>& expectUnchanged, bool persistent) {
  AddSources();
  const std::vector<float> before = Render();
  // n moves the failure one allocation further each round. The limit of 200 turns a change that
  // never succeeds into a failed test instead of an endless loop.
  for (long n = 0; n < 200; ++n) {
    if (persistent) {
      // Nothing can be allocated after the failure either, so an undo that needs memory would fail
      // as well; FailOne lets the undo allocate.
      allocation_hook::FailFrom(n);
    } else {
      allocation_hook::FailOne(n);
    }
    const int result = change();
    // Must precede the checks and Render, which allocate themselves.
    allocation_hook::Reset();
    // Here the change has been applied, so code after ExpectRollback sees the new setting.
    if (result == 0) return;
    EXPECT_EQ(result, 1) << n;
    expectUnchanged();
    const std::vector<float> after = Render();
    // After lasting failure the second Render only has to run; its samples are not compared.
    if (persistent) continue;
    for (size_t i = 0; i < before.size(); ++i) ASSERT_NEAR(after[i], before[i], 1e-6) << n;
  }
  ADD_FAILURE() << "the change never succeeded";
}

struct RollbackCase {
  // Becomes the suffix of the test name, so gtest allows only letters, digits and underscores.
  const char* name;
  bool persistent;
};

// MixerSettings already derives from ::testing::Test, so the parameter comes from
// WithParamInterface; TestWithParam would bring in a second Test base.
class MixerRollback : public MixerSettings, public ::testing::WithParamInterface<RollbackCase> {};

TEST_P(MixerRollback, FailedFrameLengthChangeKeepsTheOldFrame) {
  // 4096 exceeds the capacity of 256, which forces the buffers to be allocated anew. A shorter
  // frame would reuse them and leave nothing to fail.
  ExpectRollback([this] { return mixer_->SetFrameLength(4096); },
                 [this] {
                   ASSERT_EQ(mixer_->FrameLength(), 256);
                   ASSERT_EQ(mixer_->BufferCapacity(), 256);
                   EXPECT_EQ(object_->FrameLength(), 256);
                 },
                 GetParam().persistent);
}

TEST_P(MixerRollback, FailedHoaOrderChangeKeepsTheOldStream) {
  ExpectRollback([this] { return mixer_->SetHOAOrder(3); },
                 [this] {
                   ASSERT_EQ(mixer_->GetHOAOrder(), 2);
                   // (2 + 1)^2 = 9 channels for the old order; order 3 would show 16.
                   ASSERT_EQ(mixer_->ChannelCount(), 9);
                   ASSERT_NE(object_->Description(), nullptr);
                 },
                 GetParam().persistent);
}

TEST_P(MixerRollback, FailedHeadChangeKeepsTheOldSet) {
  SyntheticSetOptions options;
  // 2 x (300 + 16) = 632 needs 2^10 points instead of 2^8, so the change has to rebuild the
  // decoder and not just swap filters.
  options.hoaTaps = 300;
  options.speakerTaps = 300;
  auto longer = MakeSyntheticSet(options);
  ASSERT_NE(longer, nullptr);
  ExpectRollback([&] { return mixer_->SetHead(longer->descriptor); },
                 [this] {
                   ASSERT_EQ(mixer_->Head(), set_->descriptor);
                   ASSERT_EQ(mixer_->HrtfMaxLength(), 16u);
                 },
                 GetParam().persistent);
  // longer is a local and goes at the closing brace, before TearDown runs.
  Mixer::Destroy(mixer_);
}

// Speakers of 4096 taps at 44100 Hz and of 16 at 48000 Hz: only the rate in use sizes the FFT
// (with the fixture's 16 taps reserved for an equalizer, 2^8 at 48000 Hz and 2^14 at 44100 Hz).
SyntheticSetOptions LongSpeakersAt44100() {
  SyntheticSetOptions options;
  options.hoaRates = {48000.0f, 44100.0f};
  options.speakerRates = {48000.0f, 44100.0f};
  // Matched to speakerRates by position. At 44100 Hz, 2 x (4096 + 16) = 8224 just passes 2^13 =
  // 8192, so the 16 reserved taps are what push the order to 14.
  options.speakerTapsPerRate = {16, 4096};
  return options;
}

TEST_P(MixerRollback, FailedRateChangeKeepsTheOldRateAndDecoder) {
  auto set = MakeSyntheticSet(LongSpeakersAt44100());
  ASSERT_NE(set, nullptr);
  ASSERT_EQ(mixer_->SetHead(set->descriptor), 0);
  ExpectRollback([this] { return mixer_->SetSamplingRate(44100); },
                 [this] {
                   ASSERT_EQ(mixer_->GetSamplingRate(), 48000);
                   // The change to 44100 Hz needs order 14, so a half-finished rebuild would be
                   // visible here.
                   ASSERT_EQ(mixer_->FftOrder(), 8);
                   ASSERT_TRUE(mixer_->HasHoaFilters());
                 },
                 GetParam().persistent);
  // ExpectRollback returned after the successful attempt, so the new rate's size is now in force.
  EXPECT_EQ(mixer_->FftOrder(), 14);
  Mixer::Destroy(mixer_);
}

INSTANTIATE_TEST_SUITE_P(Allocations, MixerRollback,
                         ::testing::Values(RollbackCase{"OneFailure", false},
                                           RollbackCase{"EveryLaterFailure", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MixerSettings, RateWithoutBinauralDirectSpeakersIsRefusedAndTheOldRateKept) {
  AddSources();
  const std::vector<float> before = Render();
  // The set has HOA filters at 44100 Hz but speakers only at 48000 Hz.
  EXPECT_EQ(mixer_->SetSamplingRate(44100), 2);
  EXPECT_EQ(mixer_->GetSamplingRate(), 48000);
  EXPECT_TRUE(mixer_->HasHoaFilters());
  const std::vector<float> after = Render();
  for (size_t i = 0; i < before.size(); ++i) ASSERT_NEAR(after[i], before[i], 1e-6);
  // 32000 Hz is a valid rate in itself, but this set has no filters for it.
  EXPECT_EQ(mixer_->SetSamplingRate(32000), 2);
  EXPECT_EQ(mixer_->GetSamplingRate(), 48000);
}

TEST_F(MixerSettings, RateChangeWithFullCoverageIsApplied) {
  SyntheticSetOptions options;
  options.hoaRates = {48000.0f, 44100.0f};
  options.speakerRates = {48000.0f, 44100.0f};
  auto set = MakeSyntheticSet(options);
  ASSERT_NE(set, nullptr);
  ASSERT_EQ(mixer_->SetHead(set->descriptor), 0);
  AddSources();
  Render();
  ASSERT_EQ(mixer_->SetSamplingRate(44100), 0);
  EXPECT_EQ(mixer_->GetSamplingRate(), 44100);
  // The filters chosen for the old rate no longer apply. The choice is dropped and made again when
  // the next frames are mixed.
  EXPECT_FALSE(direct_->HasFilterChoice());
  Render();
  EXPECT_TRUE(direct_->HasFilterChoice());
  Mixer::Destroy(mixer_);
}

TEST_F(MixerSettings, TheFftIsSizedByTheFiltersOfTheRateInUse) {
  auto set = MakeSyntheticSet(LongSpeakersAt44100());
  ASSERT_NE(set, nullptr);
  ASSERT_EQ(mixer_->SetHead(set->descriptor), 0);
  EXPECT_EQ(mixer_->FftOrder(), 8);
  AddSources();
  const std::vector<float> at48000 = Render();
  ASSERT_EQ(mixer_->SetSamplingRate(44100), 0);
  EXPECT_EQ(mixer_->FftOrder(), 14);
  // The binaural-direct source has to be registered again in the decoder built for the larger FFT.
  EXPECT_EQ(mixer_->Decoder()->Blvs()->BinauralDirectSourceCount(), 1);
  Render();
  EXPECT_TRUE(direct_->HasFilterChoice());
  ASSERT_EQ(mixer_->SetSamplingRate(48000), 0);
  EXPECT_EQ(mixer_->FftOrder(), 8);
  const std::vector<float> back = Render();
  // Going back must restore the first output, so neither the detour nor the larger FFT leaves
  // anything behind.
  for (size_t i = 0; i < back.size(); ++i) ASSERT_NEAR(back[i], at48000[i], 1e-6) << i;
  Mixer::Destroy(mixer_);
}

TEST_F(MixerSettings, HeadWithoutHoaFiltersIsAcceptedOnlyWhenEverySourceIsBinauralDirect) {
  SyntheticSetOptions options;
  options.hoaOrders = {};
  auto speakersOnly = MakeSyntheticSet(options);
  ASSERT_NE(speakersOnly, nullptr);
  Source* direct = nullptr;
  ASSERT_EQ(Source::CreateObject(direct, mixer_, 256, 0, 1, 0, true, 0), 0);
  // The one source is binaural-direct and uses the speakers, so missing HOA filters cost nothing
  // yet.
  EXPECT_EQ(mixer_->SetHead(speakersOnly->descriptor), 0);
  EXPECT_FALSE(mixer_->HasHoaFilters());
  EXPECT_EQ(mixer_->Head(), speakersOnly->descriptor);
  ASSERT_EQ(mixer_->SetHead(set_->descriptor), 0);
  Source* object = nullptr;
  ASSERT_EQ(Source::CreateObject(object, mixer_, 256, 1, 0, 0, false, 0), 0);
  // The object source is heard through the HOA path, so the same set is now refused and the
  // previous one stays.
  EXPECT_EQ(mixer_->SetHead(speakersOnly->descriptor), 2);
  EXPECT_EQ(mixer_->Head(), set_->descriptor);
  EXPECT_TRUE(mixer_->HasHoaFilters());
  // A set without speakers cannot serve a binaural-direct source.
  options = SyntheticSetOptions();
  options.speakers = false;
  auto hoaOnly = MakeSyntheticSet(options);
  ASSERT_NE(hoaOnly, nullptr);
  EXPECT_EQ(mixer_->SetHead(hoaOnly->descriptor), 2);
  Source::Destroy(direct);
  // Once the binaural-direct source is gone, the remaining object source needs HOA filters only.
  EXPECT_EQ(mixer_->SetHead(hoaOnly->descriptor), 0);
  Mixer::Destroy(mixer_);
}

TEST_F(MixerSettings, LongerSetRebuildsTheDecoderWithItsSlots) {
  AddSources();
  // Turned off beforehand to see that the rebuilt decoder takes the setting over instead of
  // starting with its default.
  mixer_->Enable3D(false);
  SyntheticSetOptions options;
  options.hoaTaps = 300;
  options.speakerTaps = 300;
  auto longer = MakeSyntheticSet(options);
  ASSERT_NE(longer, nullptr);
  ASSERT_EQ(mixer_->SetHead(longer->descriptor), 0);
  EXPECT_EQ(mixer_->HrtfMaxLength(), 300u);
  // 2 x (300 + 16) = 632, so 1024 = 2^10 is the smallest size that fits.
  EXPECT_EQ(mixer_->FftOrder(), 10);
  EXPECT_FALSE(mixer_->Is3DEnabled());
  EXPECT_EQ(mixer_->Decoder()->Blvs()->BinauralDirectSourceCount(), 1);
  mixer_->Enable3D(true);
  Render();
  EXPECT_TRUE(direct_->HasFilterChoice());
  Mixer::Destroy(mixer_);
}

TEST_F(MixerSettings, EqualizerMustFitTheExtraLengthAndTheFftSize) {
  Equalizer* tooLong = nullptr;
  Equalizer* otherSize = nullptr;
  Equalizer* fitting = nullptr;
  // The last argument is the filter length: 17 is one more than the 16 taps reserved. The second
  // equalizer fits in length but is made for order 9 while the Mixer runs at 8.
  ASSERT_EQ(Equalizer::Create(tooLong, 8, 1.0f, 2, 256, 17), 0);
  ASSERT_EQ(Equalizer::Create(otherSize, 9, 1.0f, 2, 256, 16), 0);
  ASSERT_EQ(Equalizer::Create(fitting, 8, 0.5f, 2, 128, 16), 0);
  EXPECT_EQ(mixer_->SetEqualizer(tooLong), 2);
  EXPECT_EQ(mixer_->SetEqualizer(otherSize), 2);
  EXPECT_EQ(mixer_->GetEqualizer(), nullptr);
  ASSERT_EQ(mixer_->SetEqualizer(fitting), 0);
  EXPECT_EQ(mixer_->GetEqualizer(), fitting);
  // Sized for the Mixer's frame, so that filtering the ears never passes their end.
  EXPECT_EQ(fitting->GetFrameLength(), 256);
  // Detaching gives the equalizer back to the caller alive, so it can be attached again at once.
  ASSERT_EQ(mixer_->SetEqualizer(nullptr), 0);
  ASSERT_EQ(mixer_->SetEqualizer(fitting), 0);
  // Refused equalizers never passed to the Mixer, so the test still owns them.
  Equalizer::Destroy(tooLong);
  Equalizer::Destroy(otherSize);
  // The Mixer destroys the attached equalizer (LeakSanitizer checks).
}

TEST_P(MixerRollback, FailedEqualizerInstallationLeavesItWithTheCaller) {
  Equalizer* equalizer = nullptr;
  ASSERT_EQ(Equalizer::Create(equalizer, mixer_->FftOrder(), 1.0f, 1, 256, 16), 0);
  // The same equalizer is offered in every round, so a failed call must neither destroy nor keep
  // it.
  ExpectRollback([&] { return mixer_->SetEqualizer(equalizer); },
                 [this] { ASSERT_EQ(mixer_->GetEqualizer(), nullptr); }, GetParam().persistent);
  // After the successful round the Mixer owns it, and destroying the Mixer frees it.
  EXPECT_EQ(mixer_->GetEqualizer(), equalizer);
  Mixer::Destroy(mixer_);
}

TEST_F(MixerSettings, HeadNeedingAnotherFftSizeIsRefusedWhileAnEqualizerIsAttached) {
  Equalizer* equalizer = nullptr;
  ASSERT_EQ(Equalizer::Create(equalizer, mixer_->FftOrder(), 1.0f, 1, 256, 16), 0);
  ASSERT_EQ(mixer_->SetEqualizer(equalizer), 0);
  SyntheticSetOptions options;
  options.hoaTaps = 300;
  auto longer = MakeSyntheticSet(options);
  ASSERT_NE(longer, nullptr);
  // The 300-tap filters need FFT order 10, while the attached equalizer was made for 8. Detaching
  // it first clears the way for the same set.
  EXPECT_EQ(mixer_->SetHead(longer->descriptor), 2);
  EXPECT_EQ(mixer_->Head(), set_->descriptor);
  ASSERT_EQ(mixer_->SetEqualizer(nullptr), 0);
  EXPECT_EQ(mixer_->SetHead(longer->descriptor), 0);
  // Detached above, so it is the caller's to destroy.
  Equalizer::Destroy(equalizer);
  Mixer::Destroy(mixer_);
}

TEST_F(MixerSettings, MissingHoaFiltersAreLoggedAsAWarning) {
  FILE* log = std::tmpfile();
  ASSERT_NE(log, nullptr);
  tessaro_set_log_output(log);
  tessaro_set_log_level(HX_LOG_LEVEL_WARNING);
  ASSERT_EQ(mixer_->SetHOAOrder(6), 0);
  // Level and output are reset before the file is closed, so that later messages cannot reach a
  // closed stream.
  tessaro_set_log_level(0);
  tessaro_set_log_output(nullptr);
  std::rewind(log);
  char line[512] = {};
  // Reads one line only, so the warning must be the first thing logged by the order change.
  ASSERT_NE(std::fgets(line, sizeof line, log), nullptr);
  std::fclose(log);
  EXPECT_NE(std::strstr(line, "no HOA filter for order 6"), nullptr) << line;
}

TEST_F(MixerSettings, ListenerPositionMovesEverySourceAndIsBoundedByTheRoom) {
  AddSources();
  ASSERT_EQ(mixer_->SetListenerPosition(0.5f, 0.5f, 1.0f), 0);
  // The listener is now exactly 1 m above the object at (0.5, 0.5, 0), which puts it straight
  // below: -pi/2.
  EXPECT_NEAR(object_->Elevation(), -1.5707963f, 1e-6);
  EXPECT_NEAR(object_->Distance(), 1.0f, 1e-6);
  _MOX_CustomReverb room{0, true, 4, 4, 3, true, 0.5f, true, 0.1f, 0, true, 4, 0};
  ASSERT_EQ(mixer_->SetReverb(&room), 0);
  // The 4 m width puts the wall at x = 2, and standing on it is refused. The position read back is
  // still the earlier one, and without a room the bound is gone.
  EXPECT_EQ(mixer_->SetListenerPosition(2.0f, 0, 0), 2);
  float x, y, z;
  mixer_->GetListenerPosition(&x, &y, &z);
  EXPECT_EQ(x, 0.5f);
  EXPECT_EQ(mixer_->SetListenerPosition(1.9f, 0, 0), 0);
  ASSERT_EQ(mixer_->SetReverb(nullptr), 0);
  EXPECT_EQ(mixer_->SetListenerPosition(200, 0, 0), 0);
}

TEST_F(MixerSettings, SettersOfTheOutputStage) {
  mixer_->SetOutputGain(2.5f);
  EXPECT_EQ(mixer_->OutputGain(), 2.5f);
  mixer_->EnableLimitor(false);
  EXPECT_FALSE(mixer_->IsLimitorEnabled());
  mixer_->EnableAttenuation(false);
  EXPECT_FALSE(mixer_->IsAttenuating());
  mixer_->Enable3D(false);
  EXPECT_FALSE(mixer_->Is3DEnabled());
  mixer_->SetEulerAngles(0.1f, 0.2f, 0.3f);
  float a, b, c;
  mixer_->GetEulerAngles(&a, &b, &c);
  EXPECT_EQ(b, 0.2f);
}

TEST(MixerBinauralDirect, SourceWithoutAMeasuredSpeakerRendersSilence) {
  mixer_test::InitTables();
  SyntheticSetOptions options;
  options.speakers = false;
  auto set = MakeSyntheticSet(options);
  ASSERT_NE(set, nullptr);
  Mixer* mixer = nullptr;
  ASSERT_EQ(Mixer::Create(mixer, 2, set->descriptor, 48000, MOX_AMBISONIC_FORMAT_NONE, true,
                          MOX_OUTPUT_BINAURAL, 256, 0),
            0);
  Source* first = nullptr;
  Source* second = nullptr;
  // Create accepts a binaural-direct source although the set has no speakers, whereas SetHead
  // refuses such a set once that source exists.
  ASSERT_EQ(Source::CreateObject(first, mixer, 256, 0, 1, 0, true, 0), 0);
  ASSERT_EQ(Source::CreateObject(second, mixer, 256, 1, 0, 0, true, 0), 0);
  mixer_test::FillFrame(first, 0.5f);
  mixer_test::FillFrame(second, 0.5f);
  for (int frame = 0; frame < 2; ++frame) {
    mixer->Mix();
    // Exactly zero in all 2 x 256 samples: without a filter choice nothing may be written, not
    // even the unfiltered input.
    for (int i = 0; i < 512; ++i) ASSERT_EQ(mixer->GetOutputBuffer()[i], 0.0f) << i;
  }
  EXPECT_FALSE(first->HasFilterChoice());
  Mixer::Destroy(mixer);
}

}  // namespace

namespace {

TEST(MixerBinauralDirect, GainAndMuteDoNotActOnlyTheDistanceLawWithAttenuationOn) {
  mixer_test::InitTables();
  auto set = MakeSyntheticSet();
  ASSERT_NE(set, nullptr);
  Mixer* mixer = nullptr;
  ASSERT_EQ(Mixer::Create(mixer, 1, set->descriptor, 48000, MOX_AMBISONIC_FORMAT_NONE, true,
                          MOX_OUTPUT_BINAURAL, 256, 0),
            0);
  Source* source = nullptr;
  ASSERT_EQ(Source::CreateObject(source, mixer, 256, 0, 3, 0, true, 0), 0);
  mixer_test::FillFrame(source, 0.2f);
  // A gain of 0 and mute would each silence a source that obeyed them; the levels expected below
  // show that neither acts here.
  source->SetGain(0.0f);
  source->Mute(true);
  // The measured pair is an impulse at tap 2 (left) and tap 3 (right).
  for (bool attenuation : {true, false}) {
    mixer->EnableAttenuation(attenuation);
    mixer->Mix();
    // The second frame after the switch is the one measured.
    mixer->Mix();
    // At 3 m the distance law gives 1.5 / 3 = 0.5, so 0.2 becomes 0.1; with attenuation off the
    // 0.2 passes unchanged.
    const float expected = attenuation ? 0.2f * 1.5f / 3.0f : 0.2f;
    // Sample 100 lies well past taps 2 and 3, where an impulse filter returns the constant input
    // at its full level.
    EXPECT_NEAR(mixer->GetOutputBuffer()[2 * 100], expected, 1e-5) << attenuation;
    EXPECT_NEAR(mixer->GetOutputBuffer()[2 * 100 + 1], expected, 1e-5) << attenuation;
  }
  Mixer::Destroy(mixer);
}

}  // namespace

}  // namespace tessaro
