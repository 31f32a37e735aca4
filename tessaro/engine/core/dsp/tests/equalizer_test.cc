/*
 * Checks an equalizer on its own and then attached to an overlap-add filter bank. Impulse
 * responses go into numbered slots, one slot is selected by its exact sample rate, and the
 * selected response is applied either to samples in time or to a spectrum. The fixture owns one
 * equalizer, which each test may rebuild with another slot count. Expected outputs come from
 * direct convolution or from responses simple enough to predict by hand. State that lasts between
 * calls matters throughout: the selection, the on/off switch and the sample history.
 */
#include "dsp/equalizer.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "dsp/fft_filter.h"
#include "dsp/fft_wrapper.h"
#include "random_signal.h"

namespace tessaro {

namespace {

constexpr int kOrder = 8;  // N = 256
constexpr int kFrame = 64;
// This counts the taps after the first, so a response may have up to 33 taps: the tests below add
// 33 and expect 34 to be refused.
constexpr int kFilterLength = 32;

using engine_testing::RandomSignal;

class EqualizerTest : public ::testing::Test {
 protected:
  void SetUp() override { Make(3); }
  void TearDown() override { Equalizer::Destroy(eq_); }
  void Make(int slots) {
    // SetUp has already built an equalizer when a test calls Make again, so the old one is
    // released before the pointer is overwritten.
    Equalizer::Destroy(eq_);
    ASSERT_EQ(Equalizer::Create(eq_, kOrder, 0.5f, slots, kFrame, kFilterLength), 0);
    ASSERT_NE(eq_, nullptr);
  }
  // Folds both outcomes into one number: the slot on success, the negated error code on failure.
  // Slot 0 therefore reads as 0, while a refusal with code 3 reads as -3 and cannot be mistaken
  // for a slot.
  int Add(float rate, const std::vector<float>& taps) {
    int slot = -2;
    const int result = eq_->AddIR(rate, taps.data(), static_cast<int>(taps.size()), slot);
    // The slot must be non-negative exactly when the call succeeds.
    EXPECT_EQ(result == 0, slot >= 0);
    return result == 0 ? slot : -result;
  }
  Equalizer* eq_ = nullptr;
};

TEST_F(EqualizerTest, SlotTableFillsRefusesWhenFullAndReusesRemovedSlots) {
  Make(2);
  EXPECT_EQ(Add(48000.0f, {1.0f}), 0);
  EXPECT_EQ(Add(44100.0f, {1.0f}), 1);
  // Starting from 7 proves that a refused call writes -1 instead of leaving the variable alone.
  int slot = 7;
  const float tap = 1.0f;
  // Both slots are taken, so the third response gets code 3, which differs from the code 2 used
  // for unusable responses.
  EXPECT_EQ(eq_->AddIR(32000.0f, &tap, 1, slot), 3);
  EXPECT_EQ(slot, -1);
  eq_->RemoveIR(0);
  EXPECT_EQ(eq_->GetTransferFunction(0), nullptr);
  // The freed slot 0 is handed out again although slot 1 is still occupied.
  EXPECT_EQ(Add(32000.0f, {1.0f}), 0);
  eq_->RemoveIR(-1);  // Outside the table: ignored.
  eq_->RemoveIR(2);
}

TEST_F(EqualizerTest, SelectionTakesTheFirstSlotWithTheExactRate) {
  Add(48000.0f, {1.0f});
  Add(44100.0f, {0.5f});
  // The same rate now sits in slots 0 and 2, so selecting 48000 has to settle on 0.
  Add(48000.0f, {0.25f});
  EXPECT_TRUE(eq_->SelectIR(44100.0f));
  EXPECT_EQ(eq_->GetSelectedSlot(), 1);
  EXPECT_TRUE(eq_->SelectIR(48000.0f));
  EXPECT_EQ(eq_->GetSelectedSlot(), 0);
  // Half a hertz off is no match, and the failed call also drops the earlier selection instead of
  // keeping slot 0.
  EXPECT_FALSE(eq_->SelectIR(44100.5f));
  EXPECT_EQ(eq_->GetSelectedSlot(), -1);
}

TEST_F(EqualizerTest, ResponsesTheFiltersCannotHoldAreRefused) {
  // 34 taps, one more than this equalizer takes.
  const std::vector<float> long_taps(kFilterLength + 2, 0.1f);
  const float tap = 1.0f;
  struct Refused {
    const float* taps;
    int length;
  };
  for (const Refused& r : {Refused{&tap, 0}, Refused{&tap, -1}, Refused{nullptr, 1},
                           Refused{long_taps.data(), kFilterLength + 2}}) {
    int slot = 5;
    EXPECT_EQ(eq_->AddIR(48000.0f, r.taps, r.length, slot), 2) << r.length;
    EXPECT_EQ(slot, -1);
  }
  // Longer than the frame, and too long for the transform.
  Equalizer* wide = nullptr;
  // With a filter length of 1000, the frame of 8 and then the transform become the limits that are
  // tested.
  ASSERT_EQ(Equalizer::Create(wide, kOrder, 1.0f, 1, 8, 1000), 0);
  const std::vector<float> nine(10, 0.1f), transform(129, 0.1f);
  int slot = 5;
  EXPECT_EQ(wide->AddIR(48000.0f, nine.data(), 10, slot), 2);
  // A frame of 500 no longer stands in the way, which leaves the transform as the limit: with N =
  // 256, 128 taps fit and 129 do not.
  EXPECT_EQ(wide->SetFrameLength(500), 0);
  EXPECT_EQ(wide->AddIR(48000.0f, transform.data(), 129, slot), 2);
  // The only slot is still free here, so the refusals above must not have consumed it.
  EXPECT_EQ(wide->AddIR(48000.0f, transform.data(), 128, slot), 0);
  EXPECT_EQ(slot, 0);
  Equalizer::Destroy(wide);
  // Every slot stayed free.
  EXPECT_EQ(Add(48000.0f, {1.0f}), 0);
}

TEST_F(EqualizerTest, ApplyIrIsAContinuousFirAcrossFrames) {
  // 33 taps, the longest response allowed, so the history reaches back 32 samples.
  const std::vector<float> h = RandomSignal(kFilterLength + 1, 1);
  Add(48000.0f, h);
  ASSERT_TRUE(eq_->SelectIR(48000.0f));
  eq_->Enable(true);
  const int frames = 5;
  const std::vector<float> left = RandomSignal(kFrame * frames, 2);
  const std::vector<float> right = RandomSignal(kFrame * frames, 3);
  for (int f = 0; f < frames; ++f) {
    // Filtering works in place, so each frame is copied and the full signals stay intact as the
    // reference.
    std::vector<float> l(left.begin() + f * kFrame, left.begin() + (f + 1) * kFrame);
    std::vector<float> r(right.begin() + f * kFrame, right.begin() + (f + 1) * kFrame);
    eq_->ApplyIR(l.data(), r.data());
    for (int i = 0; i < kFrame; ++i) {
      const int at = f * kFrame + i;
      double el = 0.0, er = 0.0;
      // The bound j <= at treats everything before the first sample as silence. At sample 70, the
      // seventh of the second frame, j runs to 32 and reads sample 38 of the first frame, so the
      // result is right only if history was carried over.
      for (int j = 0; j < static_cast<int>(h.size()) && j <= at; ++j) {
        el += static_cast<double>(h[j]) * left[at - j];
        er += static_cast<double>(h[j]) * right[at - j];
      }
      ASSERT_NEAR(l[i], el, 1e-5) << at;
      ASSERT_NEAR(r[i], er, 1e-5) << at;
    }
  }
}

TEST_F(EqualizerTest, UnitResponseKeepsSamplesAndOneSampleDelayCarriesAcrossFrames) {
  Add(48000.0f, {1.0f});
  Add(44100.0f, {0.0f, 1.0f});
  ASSERT_TRUE(eq_->SelectIR(48000.0f));
  std::vector<float> l = RandomSignal(kFrame, 4), r = RandomSignal(kFrame, 5);
  const std::vector<float> l0 = l, r0 = r;
  eq_->ApplyIR(l.data(), r.data());
  // A single tap of 1 must give back the very same bits, hence the comparison without a tolerance.
  EXPECT_EQ(l, l0);
  EXPECT_EQ(r, r0);

  ASSERT_TRUE(eq_->SelectIR(44100.0f));
  eq_->Enable(true);
  eq_->ApplyIR(l.data(), r.data());
  // No earlier sample exists for the delayed response yet, so the first output is zero.
  EXPECT_EQ(l[0], 0.0f);
  for (int i = 1; i < kFrame; ++i) EXPECT_EQ(l[i], l0[i - 1]);
  // A silent frame makes the carried sample visible: the only non-zero output it can produce is
  // the last sample of the frame before.
  std::vector<float> next_l(kFrame, 0.0f), next_r(kFrame, 0.0f);
  eq_->Enable(true);  // Already on: the history stays.
  eq_->ApplyIR(next_l.data(), next_r.data());
  EXPECT_EQ(next_l[0], l0[kFrame - 1]);
  EXPECT_EQ(next_r[0], r0[kFrame - 1]);

  std::vector<float> again_l(kFrame, 0.0f), again_r(kFrame, 0.0f);
  eq_->ApplyIR(again_l.data(), again_r.data());
  eq_->Enable(false);
  eq_->Enable(true);  // Off then on clears the history.
  std::vector<float> ones_l(kFrame, 1.0f), ones_r(kFrame, 1.0f);
  eq_->ApplyIR(ones_l.data(), ones_r.data());
  EXPECT_EQ(ones_l[0], 0.0f);
  EXPECT_EQ(ones_r[0], 0.0f);
}

TEST_F(EqualizerTest, NothingIsFilteredWithoutASelectedResponse) {
  // If the 0.5 response were applied in any of the three calls, the samples would be halved, so
  // one comparison at the end covers them all.
  std::vector<float> l = RandomSignal(kFrame, 6), r = RandomSignal(kFrame, 7);
  const std::vector<float> l0 = l;
  eq_->ApplyIR(l.data(), r.data());  // No response at all.
  Add(48000.0f, {0.5f});
  eq_->ApplyIR(l.data(), r.data());  // Not selected.
  ASSERT_TRUE(eq_->SelectIR(48000.0f));
  eq_->RemoveIR(0);
  eq_->ApplyIR(l.data(), r.data());  // Selected slot emptied.
  EXPECT_EQ(l, l0);
}

TEST_F(EqualizerTest, FrameLengthChangesKeepFilteringCorrect) {
  // The response is added and selected before the resizing, so both must survive it. Enable is not
  // called here, so the test also relies on a new equalizer filtering from the start.
  Add(48000.0f, {0.0f, 1.0f});
  ASSERT_TRUE(eq_->SelectIR(48000.0f));
  EXPECT_EQ(eq_->SetFrameLength(kFrame), 0);
  EXPECT_EQ(eq_->SetFrameLength(16), 0);
  EXPECT_EQ(eq_->GetFrameLength(), 16);
  // 300 exceeds both the 64 samples given at creation and the transform size of 256, which must
  // not limit filtering in time.
  EXPECT_EQ(eq_->SetFrameLength(300), 0);
  EXPECT_EQ(eq_->GetFrameLength(), 300);
  std::vector<float> l = RandomSignal(300, 8), r = RandomSignal(300, 9);
  const std::vector<float> l0 = l;
  eq_->ApplyIR(l.data(), r.data());
  for (int i = 1; i < 300; ++i) ASSERT_EQ(l[i], l0[i - 1]);
}

// Frame buffers hold frame capacity + filter length floats; a sum beyond int must be refused as
// lacking memory instead of wrapping to a buffer the filter would overrun.
TEST_F(EqualizerTest, FrameBuffersBeyondIntAreRefusedNotWrapped) {
  // Adding the 32 of the filter length gives INT_MAX + 16, just past what an int can hold.
  const int huge_frame = INT_MAX - kFilterLength / 2;
  Equalizer* eq = nullptr;
  // Creation succeeds even with this frame length; the refusal is expected only when a response is
  // added.
  ASSERT_EQ(Equalizer::Create(eq, kOrder, 1.0f, 1, huge_frame, kFilterLength), 0);
  const float taps[2] = {0.0f, 1.0f};
  int slot = 5;
  EXPECT_EQ(eq->AddIR(48000.0f, taps, 2, slot), 1);
  EXPECT_EQ(slot, -1);
  Equalizer::Destroy(eq);

  Add(48000.0f, {0.0f, 1.0f});
  // Here a response is already loaded, so the resize itself has to report the lack of memory.
  EXPECT_EQ(eq_->SetFrameLength(huge_frame), 1);
}

TEST_F(EqualizerTest, UnitResponseHasAnAllOnesTransferFunction) {
  Add(48000.0f, {1.0f});
  const float* tf = eq_->GetTransferFunction(0);
  ASSERT_NE(tf, nullptr);
  const int n = 1 << kOrder;
  // The first two floats are the real values of bin 0 and bin N/2; real and imaginary parts of
  // bins 1 to 127 follow in pairs. An impulse of height 1 has the value 1 in every bin.
  EXPECT_NEAR(tf[0], 1.0f, 1e-6f);
  EXPECT_NEAR(tf[1], 1.0f, 1e-6f);
  for (int k = 1; k < n / 2; ++k) {
    EXPECT_NEAR(tf[2 * k], 1.0f, 1e-6f) << k;
    EXPECT_NEAR(tf[2 * k + 1], 0.0f, 1e-6f) << k;
  }
}

TEST_F(EqualizerTest, ApplyTfMultipliesOnlySpectraOfItsOwnSize) {
  Add(48000.0f, {0.5f});
  ASSERT_TRUE(eq_->SelectIR(48000.0f));
  FftWrapper* same = nullptr;
  FftWrapper* larger = nullptr;
  ASSERT_EQ(FftWrapper::Create(same, kOrder), 0);
  ASSERT_EQ(FftWrapper::Create(larger, kOrder + 1), 0);
  // 512 floats, enough for the larger transform, so the call that must do nothing still gets a
  // buffer of its full size.
  std::vector<float> spectrum = RandomSignal(2 << kOrder, 10);
  const std::vector<float> before = spectrum;
  eq_->ApplyTF(larger, spectrum.data());
  EXPECT_EQ(spectrum, before);
  eq_->ApplyTF(same, spectrum.data());
  // A lone tap of 0.5 has the real value 0.5 in every bin, so real and imaginary parts alike are
  // simply halved.
  for (int i = 0; i < (1 << kOrder); ++i) EXPECT_NEAR(spectrum[i], 0.5f * before[i], 1e-6f);
  FftWrapper::Destroy(same);
  FftWrapper::Destroy(larger);
}

TEST(EqualizerInFftFilter, AttachedEqualizerActsOnlyOnFiltersLoadedAfterwards) {
  FftWrapper* fft = nullptr;
  FftFilter* filter = nullptr;
  Equalizer* eq = nullptr;
  ASSERT_EQ(FftWrapper::Create(fft, kOrder), 0);
  ASSERT_EQ(Equalizer::Create(eq, kOrder, 1.0f, 1, kFrame, kFilterLength), 0);
  const std::vector<float> h = RandomSignal(20, 11), e = RandomSignal(kFilterLength + 1, 12);
  int slot = -1;
  ASSERT_EQ(eq->AddIR(48000.0f, e.data(), static_cast<int>(e.size()), slot), 0);
  ASSERT_TRUE(eq->SelectIR(48000.0f));
  // The last argument reserves room for the equalizer's 33 taps on top of the filter's own 20.
  ASSERT_EQ(FftFilter::Create(filter, fft, false, 1, 20, kFilterLength + 1), 0);
  filter->SetFilterCountAndLength(1, 20);
  filter->UpdateTap(h.data(), 0, 20);
  filter->CompleteUpdate(0, 20);
  filter->SetEqualizer(eq);
  eq->Enable(true);

  // The combined filter h * e, by direct convolution.
  std::vector<double> he(h.size() + e.size() - 1, 0.0);
  // Each pair of taps adds its product at the sum of their delays, which gives 20 + 33 - 1 = 52
  // taps.
  for (size_t i = 0; i < h.size(); ++i)
    for (size_t j = 0; j < e.size(); ++j) he[i + j] += static_cast<double>(h[i]) * e[j];

  // Compares 200 samples with a convolution that starts from silence, so the filter's overlap must
  // be empty before each run.
  auto run = [&](const std::vector<double>& expected_filter, unsigned seed) {
    const std::vector<float> x = RandomSignal(200, seed);
    std::vector<float> y = x;
    float* channels[] = {y.data()};
    filter->ProcessOla_I_delayReduce(channels, 200);
    for (int i = 0; i < 200; ++i) {
      double expected = 0.0;
      for (int j = 0; j < static_cast<int>(expected_filter.size()) && j <= i; ++j)
        expected += expected_filter[j] * x[i - j];
      ASSERT_NEAR(y[i], expected, 1e-4) << i;
    }
  };
  // Equalized spectra were made before the attachment, so they equal the plain ones.
  run(std::vector<double>(h.begin(), h.end()), 13);
  // Flush the tail, then reload: now the equalizer's response is folded in.
  std::vector<float> silence(400, 0.0f);
  float* quiet[] = {silence.data()};
  filter->ProcessOla_I_delayReduce(quiet, 400);
  filter->UpdateTap(h.data(), 0, 20);
  filter->CompleteUpdate(0, 20);
  run(he, 14);
  // Disabled: the plain spectra again.
  eq->Enable(false);
  // The first flush wrote its output into this buffer, so it may still hold that short tail. Even
  // so, the responses die out long before 400 samples, and no reload is needed to return to the
  // plain spectra.
  filter->ProcessOla_I_delayReduce(quiet, 400);
  run(std::vector<double>(h.begin(), h.end()), 15);

  // The filter was given pointers to the other two objects, so it is destroyed first.
  FftFilter::Destroy(filter);
  Equalizer::Destroy(eq);
  FftWrapper::Destroy(fft);
}

}  // namespace

}  // namespace tessaro
