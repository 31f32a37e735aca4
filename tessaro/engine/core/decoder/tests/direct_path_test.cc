/*
 * Renders random signals, sines and impulses through the direct slots and compares each sample
 * with a time-domain convolution or a known gain. Most tests go through a small rig that owns a
 * decoder, selects filter pairs and renders whole frames, with the slot's tail and fade state
 * carried from one render to the next. A fixture with one-tap filters turns filter changes into
 * plain gain changes, which makes the fade visible sample by sample. Further tests cover slot
 * removal, reset, an attached equalizer, failed allocations and the smallest transform.
 */
#include <gtest/gtest.h>
#include <math.h>

#include <vector>

#include "allocation_hook.h"
#include "decoder/ambisonic_binaural_decoder.h"
#include "decoder_test_support.h"
#include "dsp/equalizer.h"

namespace tessaro {

namespace {

using decoder_test::AddConvolution;
using decoder_test::Impulse;
using decoder_test::RandomSignal;
using decoder_test::Signal;

// A decoder used for its binaural-direct slots only (no HOA filters loaded).
class DirectRig {
 public:
  // `result` collects the codes of the creation and of each slot addition by OR, so it is 0 only
  // if all of them returned 0. No slot is added when creation left the decoder null.
  DirectRig(int fftOrder, int frames, int maxLength, int slots = 1, int extraLength = 0)
      : frames_(frames) {
    result = AmbisonicBinauralDecoder::Create(decoder, fftOrder, 1, frames, maxLength, extraLength);
    for (int s = 0; s < slots && decoder; ++s) result |= decoder->AddBinauralDirectSource();
  }
  ~DirectRig() { AmbisonicBinauralDecoder::Destroy(decoder); }

  // Speaker A's pair is (leftA, rightA), speaker B's (leftB, rightB).
  void Update(const Signal& leftA, const Signal& rightA, const Signal& leftB, const Signal& rightB,
              float weight, int speakerA, int speakerB, int slot = 0) {
    // The length passed on is that of leftA, so the other three signals must be at least as long.
    const float* left[2] = {leftA.data(), leftB.data()};
    const float* right[2] = {rightA.data(), rightB.data()};
    decoder->UpdateBinauralDirectFilters(left, right, weight, static_cast<int>(leftA.size()),
                                         speakerA, speakerB, slot);
  }

  // Adds `source` (a whole number of frames) through the slot into fresh ear buffers.
  std::pair<Signal, Signal> Render(const Signal& source, float gain = 1.0f, int slot = 0) {
    // The buffers start at zero because DecodeDirectAdd adds to them. Slot state lives on in the
    // decoder, so consecutive calls continue one stream.
    Signal left(source.size(), 0.0f), right(source.size(), 0.0f);
    for (size_t start = 0; start < source.size(); start += frames_) {
      float* out[2] = {left.data() + start, right.data() + start};
      decoder->DecodeDirectAdd(source.data() + start, gain, out, slot);
    }
    return {left, right};
  }

  AmbisonicBinauralDecoder* decoder = nullptr;
  // Stays nonzero until the constructor has stored a real result.
  int result = -1;

 private:
  int frames_;
};

// Starts at phase zero on each call, so two calls with the same arguments give identical frames.
Signal Sine(int length, double cyclesPerSample) {
  Signal s(length);
  for (int i = 0; i < length; ++i) s[i] = static_cast<float>(sin(2 * M_PI * cyclesPerSample * i));
  return s;
}

// The same linear law the decoder uses: weight 0 is `a` alone, weight 1 is `b` alone. `b` must be
// at least as long as `a`.
Signal Blend(const Signal& a, const Signal& b, float weight) {
  Signal blend(a.size());
  for (size_t i = 0; i < a.size(); ++i) blend[i] = (1 - weight) * a[i] + weight * b[i];
  return blend;
}

// `actual` may be shorter than `source` but not longer, since the expectation has the source's
// length. A failing ASSERT leaves only this helper; the calling test carries on.
void ExpectConvolution(const Signal& actual, const Signal& source, const Signal& h,
                       double tolerance, const char* what) {
  std::vector<double> expected(source.size(), 0.0);
  AddConvolution(source, h, 1.0, expected);
  for (size_t i = 0; i < actual.size(); ++i) {
    ASSERT_NEAR(actual[i], expected[i], tolerance) << what << " sample " << i;
  }
}

TEST(DirectPathTest, SourceAtAMeasuredDirectionGetsThatMeasuredPair) {
  // N = 256 and 64 taps: hop 193, so every 256-sample frame spans two sub-blocks.
  const Signal leftA = RandomSignal(64, 1, 0.3f), rightA = RandomSignal(64, 2, 0.3f);
  const Signal leftB = RandomSignal(64, 3, 0.3f), rightB = RandomSignal(64, 4, 0.3f);
  const Signal source = RandomSignal(4 * 256, 5);
  // Weights 0 and 1 must reproduce one measured pair exactly, and 0.25 the mixture. A new rig for
  // each weight means that each filter is the slot's first and no fade enters the comparison.
  for (float weight : {0.0f, 1.0f, 0.25f}) {
    DirectRig rig(8, 256, 64);
    ASSERT_EQ(rig.result, 0);
    rig.Update(leftA, rightA, leftB, rightB, weight, 3, 8);
    // Four frames of 193 + 63 samples check the 63-sample tail both between sub-blocks and from
    // one frame to the next.
    const auto [left, right] = rig.Render(source);
    ExpectConvolution(left, source, Blend(leftA, leftB, weight), 2e-5, "left");
    ExpectConvolution(right, source, Blend(rightA, rightB, weight), 2e-5, "right");
  }
}

TEST(DirectPathTest, GainScalesTheSourceAndOutputIsAdded) {
  const Signal h = RandomSignal(32, 1, 0.3f);
  const Signal source = RandomSignal(512, 2);
  DirectRig rig(8, 256, 32);
  rig.Update(h, h, h, h, 0.0f, 0, 0);
  // Nonzero starting values, different for each ear, tell adding from overwriting.
  Signal left(256, 1.0f), right(256, -1.0f);
  float* out[2] = {left.data(), right.data()};
  // Renders only the first 256 of the 512 source samples, which is also the length of the
  // expectation.
  rig.decoder->DecodeDirectAdd(source.data(), 0.5f, out, 0);
  std::vector<double> expected(256, 0.0);
  AddConvolution(source, h, 0.5, expected);
  for (int i = 0; i < 256; ++i) {
    ASSERT_NEAR(left[i], 1.0 + expected[i], 2e-5);
    ASSERT_NEAR(right[i], -1.0 + expected[i], 2e-5);
  }
}

// Impulse pairs of gain 1 (speaker A) and 0.2 (speaker B): the filtered signal is the source
// scaled, so the fade law can be read off sample by sample.
class CrossfadeTest : public testing::Test {
 protected:
  static constexpr int kFrames = 700;  // N = 512, one-tap filters: sub-blocks of 512 and 188.
  // 254 for N = 512, the decoder's own span: the old filter has weight 1 at sample 0 and weight 0
  // at sample 254.
  static constexpr int kFadeSpan = 512 / 2 - 2;
  // One-tap filters leave no tail, so nothing from one frame reaches the next and each output
  // sample depends on a single input sample.
  CrossfadeTest() : rig(9, kFrames, 1), loud(Impulse(1)), quiet(Impulse(1, 0.2f)) {}

  // Weight 0 gives gain 1, weight 1 gives 0.2 and weight 0.5 gives 0.6. Both ears get the same
  // filters.
  void Select(float weight, int speakerA = 0, int speakerB = 1) {
    rig.Update(loud, loud, quiet, quiet, weight, speakerA, speakerB);
  }
  // Returns the left ear only, for the same input each time, so any difference between two frames
  // comes from the filter.
  Signal Frame() { return rig.Render(Sine(kFrames, 0.003)).first; }

  DirectRig rig;
  Signal loud, quiet;
};

// The slot has rendered nothing yet, so gain 0.2 must hold from sample 0 instead of rising out of
// silence.
TEST_F(CrossfadeTest, FirstFilterStartsWithoutFade) {
  Select(1.0f);
  const Signal out = Frame();
  const Signal x = Sine(kFrames, 0.003);
  for (int i = 0; i < kFrames; ++i) ASSERT_NEAR(out[i], 0.2f * x[i], 1e-5) << i;
}

TEST_F(CrossfadeTest, ChangeFadesOverHalfTheFftThenHoldsTheNewFilter) {
  const Signal x = Sine(kFrames, 0.003);
  Select(0.0f);
  // This render is needed for a fade at all: it records the first filter's bank as the one last
  // heard.
  const Signal before = Frame();
  Select(1.0f);
  const Signal during = Frame();
  for (int j = 0; j < kFrames; ++j) {
    // Halfway, at sample 127, r is 0.5 and the gain 0.6. From sample 254 on the ratio is clamped
    // to 1, which includes the whole second sub-block from sample 512.
    const double r = std::min(1.0, double(j) / kFadeSpan);
    ASSERT_NEAR(during[j], (r * 0.2 + (1 - r)) * x[j], 1e-5) << j;
  }
  // No step at the switch: the first faded sample continues the old filter's output.
  EXPECT_NEAR(during[0], before[0], 1e-5);
  // No new selection was made, so the change is used up and the frame has the new gain throughout.
  const Signal after = Frame();
  for (int j = 0; j < kFrames; ++j) ASSERT_NEAR(after[j], 0.2f * x[j], 1e-5) << j;
}

TEST_F(CrossfadeTest, UnchangedSelectionDoesNotFadeAgain) {
  const Signal x = Sine(kFrames, 0.003);
  Select(0.0f);
  Frame();
  Select(1.0f);
  // Takes up the fade to the second filter, so the frame compared below would show only a new one.
  Frame();
  // Same speakers and weight as before, so the decoder returns early and does not flip banks.
  Select(1.0f);
  const Signal out = Frame();
  for (int j = 0; j < kFrames; ++j) ASSERT_NEAR(out[j], 0.2f * x[j], 1e-5) << j;
}

// The first filter is rendered from bank 0, weight 0.5 goes to bank 1 and weight 0 back to bank 0.
// Current and last rendered bank then agree, so gain 1 applies from sample 0 and the 0.5 blend is
// never heard.
TEST_F(CrossfadeTest, TwoChangesBetweenFramesTakeTheSecondAtOnce) {
  const Signal x = Sine(kFrames, 0.003);
  Select(1.0f);
  Frame();
  Select(0.5f);
  Select(0.0f);
  const Signal out = Frame();
  for (int j = 0; j < kFrames; ++j) ASSERT_NEAR(out[j], x[j], 1e-5) << j;
}

// Without the reset, the first Select after it would be skipped as unchanged and the second would
// fade from gain 1. With it, both are taken and no earlier bank is left to fade from.
TEST_F(CrossfadeTest, ResetForgetsThePreviousFilter) {
  const Signal x = Sine(kFrames, 0.003);
  Select(0.0f);
  Frame();
  rig.decoder->ResetBuffersDirectAdd();
  Select(0.0f);  // same values as before the reset: still a new filter for the slot
  Select(1.0f);
  const Signal out = Frame();
  for (int j = 0; j < kFrames; ++j) ASSERT_NEAR(out[j], 0.2f * x[j], 1e-5) << j;
}

TEST(DirectPathTest, RemovingASlotMovesLaterSlotsDown) {
  DirectRig rig(8, 256, 1, 3);
  for (int slot = 0; slot < 3; ++slot) {
    // Gains 1, 2 and 3 identify the slots after they move: once slot 0 is gone, index 0 must give
    // gain 2 and index 1 gain 3.
    const Signal h = Impulse(1, slot + 1.0f);
    rig.Update(h, h, h, h, 0.0f, slot, slot, slot);
  }
  rig.decoder->RemoveBinauralDirectSource(0);
  EXPECT_EQ(rig.decoder->Blvs()->BinauralDirectSourceCount(), 2);
  const Signal x = RandomSignal(256, 1);
  const Signal first = rig.Render(x, 1.0f, 0).first;
  const Signal second = rig.Render(x, 1.0f, 1).first;
  for (int i = 0; i < 256; ++i) {
    ASSERT_NEAR(first[i], 2 * x[i], 1e-5);
    ASSERT_NEAR(second[i], 3 * x[i], 1e-5);
  }
}

TEST(DirectPathTest, DirectSourcesRenderWhileTheSetHasNoHoaFilters) {
  DirectRig rig(8, 256, 16);
  ASSERT_EQ(rig.decoder->UpdateHoaFilters(nullptr, nullptr, 0), 0);
  const Signal h = RandomSignal(16, 1, 0.3f);
  rig.Update(h, h, h, h, 0.0f, 0, 0);
  std::vector<Signal> stream(4, RandomSignal(256, 2));
  std::vector<float*> channels;
  for (Signal& s : stream) channels.push_back(s.data());
  // The value 5 shows that Decode overwrites its output with silence here. DecodeDirectAdd then
  // adds onto those zeros, so the left ear holds the direct convolution alone.
  Signal left(256, 5.0f), right(256, 5.0f);
  float* out[2] = {left.data(), right.data()};
  rig.decoder->Decode(channels.data(), out);
  EXPECT_EQ(left, Signal(256, 0.0f));
  const Signal x = RandomSignal(256, 3);
  rig.decoder->DecodeDirectAdd(x.data(), 1.0f, out, 0);
  ExpectConvolution(left, x, h, 2e-5, "left");
}

TEST(DirectPathTest, EqualizerLongerThanTheReservedLengthIsSizedFor) {
  // The context builds mixers with no extra length; an equalizer of 33 taps then needs a tail of
  // 64 + 33 - 1 samples where 63 were reserved.
  const int fftOrder = 9, frames = 256, length = 64;
  Equalizer* equalizer = nullptr;
  ASSERT_EQ(Equalizer::Create(equalizer, fftOrder, 1.0f, 1, frames, 40), 0);
  const Signal response = RandomSignal(33, 9, 0.3f);
  int slot = -1;
  ASSERT_EQ(equalizer->AddIR(48000, response.data(), 33, slot), 0);
  ASSERT_TRUE(equalizer->SelectIR(48000));
  equalizer->Enable(true);

  DirectRig rig(fftOrder, frames, length, 1, 0);
  ASSERT_EQ(rig.decoder->SetEqualizer(equalizer), 0);
  // Slot 0 existed when the equalizer was attached and this one is added afterwards, so tail
  // buffers made in either order are tested. Both need 96 samples.
  rig.decoder->AddBinauralDirectSource();
  const Signal left = RandomSignal(length, 1, 0.3f), right = RandomSignal(length, 2, 0.3f);
  for (int s = 0; s < 2; ++s) rig.Update(left, right, left, right, 0.0f, 0, 0, s);
  const Signal source = RandomSignal(6 * frames, 4);
  std::vector<double> equalized(source.size(), 0.0);
  // The expected signal is the source convolved with the equalizer response first and with the ear
  // filter second. Cutting the intermediate result to the source's length loses nothing, as later
  // samples cannot affect earlier ones.
  AddConvolution(source, response, 1.0, equalized);
  Signal equalizedSource(equalized.begin(), equalized.end());
  for (int s = 0; s < 2; ++s) {
    const auto [l, r] = rig.Render(source, 1.0f, s);
    ExpectConvolution(l, equalizedSource, left, 1e-4, "left");
    ExpectConvolution(r, equalizedSource, right, 1e-4, "right");
  }
  // Detached before it is destroyed, because the rig's decoder lives until the end of the scope.
  ASSERT_EQ(rig.decoder->SetEqualizer(nullptr), 0);
  Equalizer::Destroy(equalizer);
}

TEST(DirectPathTest, NegativeExtraLengthReservesNoLessThanTheFilterTail) {
  // The overlaps are sized from L_max + E - 1: a negative E must not shrink them below the tail
  // of a full-length filter.
  const int fftOrder = 9, frames = 256, length = 64;
  // Taken literally, 64 - 8 - 1 would reserve 55 samples, while a 64-tap filter leaves a tail of
  // 63.
  DirectRig rig(fftOrder, frames, length, 1, -8);
  ASSERT_EQ(rig.result, 0);
  const Signal left = RandomSignal(length, 5, 0.3f), right = RandomSignal(length, 6, 0.3f);
  rig.Update(left, right, left, right, 0.0f, 0, 0);
  const Signal source = RandomSignal(4 * frames, 7);
  const auto [l, r] = rig.Render(source);
  ExpectConvolution(l, source, left, 1e-4, "left");
  ExpectConvolution(r, source, right, 1e-4, "right");
}

TEST(DirectPathTest, RenderingAndCrossfadingAllocateNothing) {
  DirectRig rig(9, 256, 64, 2);
  const Signal a = RandomSignal(64, 1, 0.3f), b = RandomSignal(64, 2, 0.3f);
  const Signal x = RandomSignal(256, 3);
  Signal left(256), right(256);
  float* out[2] = {left.data(), right.data()};
  // Counted from here, because building the rig, the signals and the output buffers does allocate.
  const long before = allocation_hook::Count();
  for (int frame = 0; frame < 20; ++frame) {
    // The weight differs on every frame, so no update is skipped. The two slots take turns, and
    // from the third frame on each render includes a crossfade.
    rig.Update(a, a, b, b, frame * 0.05f, 0, 1, frame % 2);
    rig.decoder->DecodeDirectAdd(x.data(), 1.0f, out, frame % 2);
  }
  EXPECT_EQ(allocation_hook::Count(), before);
}

TEST(DirectPathTest, FailedSlotAdditionChangesNothing) {
  // Four slots fill the first table exactly, so the next addition has to grow it.
  DirectRig rig(8, 256, 1, 4);
  const Signal h = Impulse(1, 2.0f);
  for (int s = 0; s < 4; ++s) rig.Update(h, h, h, h, 0.0f, s, s, s);
  // Growing the slot table takes 4 allocations and a slot 4 more: fail inside the growth, then
  // inside the slot after a growth, then inside the slot alone.
  for (long successes : {0L, 2L, 5L, 1L, 3L}) {
    // The order matters. 0 and 2 fail while the tables are being allocated; 5 lets the growth
    // finish and fails on the slot's second block. The capacity is then 8, so 1 and 3 fail among
    // the slot's own four blocks.
    allocation_hook::FailFrom(successes);
    const int result = rig.decoder->AddBinauralDirectSource();
    // Allocation must work again before the checks below, which may allocate themselves.
    allocation_hook::Reset();
    EXPECT_EQ(result, 1) << successes;
    EXPECT_EQ(rig.decoder->Blvs()->BinauralDirectSourceCount(), 4);
  }
  // Each old slot must still render with its gain of 2, which shows that its filter survived the
  // failed calls and the move to larger tables.
  const Signal x = RandomSignal(256, 1);
  for (int s = 0; s < 4; ++s) {
    const Signal out = rig.Render(x, 1.0f, s).first;
    for (int i = 0; i < 256; ++i) ASSERT_NEAR(out[i], 2 * x[i], 1e-5);
  }
  EXPECT_EQ(rig.decoder->AddBinauralDirectSource(), 0);
  EXPECT_EQ(rig.decoder->Blvs()->BinauralDirectSourceCount(), 5);
}

}  // namespace

namespace {

// Tails of 63 and 15 samples give hops of 193 and 241, so the slots cut the same frame
// differently: 193 + 63 against 241 + 15.
TEST(DirectPathTest, SlotsWithFiltersOfDifferentLengthsEachConvolveExactly) {
  // Speakers of two containers may differ in length; each slot keeps its own.
  DirectRig rig(8, 256, 64, 2);
  const Signal longer = RandomSignal(64, 1, 0.3f), shorter = RandomSignal(16, 2, 0.3f);
  rig.Update(longer, longer, longer, longer, 0.0f, 0, 0, 0);
  rig.Update(shorter, shorter, shorter, shorter, 0.0f, 1, 1, 1);
  const Signal source = RandomSignal(4 * 256, 3);
  // The right ears of both slots pile up in `scratch`, which is not checked.
  Signal outLong(source.size(), 0.0f), outShort(source.size(), 0.0f), scratch(256);
  for (size_t start = 0; start < source.size(); start += 256) {
    float* a[2] = {outLong.data() + start, scratch.data()};
    float* b[2] = {outShort.data() + start, scratch.data()};
    // The slots are rendered in turn within each frame, so any tail or length shared between them
    // would spoil both results.
    rig.decoder->DecodeDirectAdd(source.data() + start, 1.0f, a, 0);
    rig.decoder->DecodeDirectAdd(source.data() + start, 1.0f, b, 1);
  }
  ExpectConvolution(outLong, source, longer, 2e-5, "64 taps");
  ExpectConvolution(outShort, source, shorter, 2e-5, "16 taps");
}

TEST(DirectPathTest, LongerFilterAfterAResetConvolvesExactly) {
  DirectRig rig(8, 256, 64);
  // The tail grows from 7 to 63 samples across the reset.
  const Signal shorter = Impulse(8, 0.5f), longer = RandomSignal(64, 2, 0.3f);
  const Signal source = RandomSignal(3 * 256, 3);
  rig.Update(shorter, shorter, shorter, shorter, 0.0f, 0, 0);
  const Signal first = rig.Render(Signal(source.begin(), source.begin() + 256)).first;
  // Clears the shorter filter's tail and the fade state; otherwise the second render would begin
  // with remains of the first filter.
  rig.decoder->ResetBuffersDirectAdd();
  rig.Update(longer, longer, longer, longer, 0.0f, 1, 1);
  const Signal second = rig.Render(Signal(source.begin() + 256, source.end())).first;
  // After the reset the new filter starts from silence.
  ExpectConvolution(second, Signal(source.begin() + 256, source.end()), longer, 2e-5, "longer");
  ExpectConvolution(first, Signal(source.begin(), source.begin() + 256), shorter, 2e-5, "short");
}

}  // namespace

namespace {

// With one-tap filters the hop is 4, so the 8-sample frame takes two blocks. A fade ratio computed
// here would be 0 / 0.
TEST(DirectPathTest, SmallestFftSwitchesFiltersWithoutFadeOrNaN) {
  // With N = 4 the fade would span N/2 - 2 = 0 samples; the new filter applies at once.
  const SIGNAL_TYPE types[1] = {SIGNAL_TYPE_SYMMETRIC};
  BlvsDecoder* decoder = nullptr;
  ASSERT_EQ(BlvsDecoder::Create(decoder, nullptr, nullptr, types, 1, 2, false, 8, 1, 0), 0);
  ASSERT_EQ(decoder->AddBinauralDirectSource(), 0);
  const float one = 1.0f, half = 0.5f;
  const float* loud[2] = {&one, &one};
  const float* quiet[2] = {&half, &half};
  const Signal x = RandomSignal(8, 1);
  Signal left(8, 0.0f), right(8, 0.0f);
  float* out[2] = {left.data(), right.data()};
  decoder->UpdateBinauralDirectFilters(loud, loud, 0.0f, 1, 0, 0, 0);
  // Makes the loud filter the one last rendered, so that the next update counts as a real switch.
  decoder->ProcessDirectAdd(x.data(), 1.0f, out, 0);
  // Only the left ear is cleared because only it is compared; the right one keeps adding up.
  std::fill(left.begin(), left.end(), 0.0f);
  decoder->UpdateBinauralDirectFilters(quiet, quiet, 0.0f, 1, 1, 1, 0);
  decoder->ProcessDirectAdd(x.data(), 1.0f, out, 0);
  for (int i = 0; i < 8; ++i) ASSERT_NEAR(left[i], 0.5f * x[i], 1e-6) << i;
  BlvsDecoder::Destroy(decoder);
}

}  // namespace

}  // namespace tessaro
