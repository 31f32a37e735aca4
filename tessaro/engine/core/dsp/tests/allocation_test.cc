// Allocation behaviour of the DSP classes: nothing is allocated while processing, and every
// creation or growth step that runs out of memory reports it and leaves nothing half-built.
// The allocation hook counts the allocations and makes a chosen one fail.
#include <gtest/gtest.h>

#include <vector>

#include "allocation_hook.h"
#include "dsp/equalizer.h"
#include "dsp/fft_filter.h"
#include "dsp/fft_wrapper.h"
#include "dsp/limitor.h"

namespace tessaro {

namespace {

constexpr int kOrder = 9;
constexpr int kFrame = 128;

class AllocationTest : public ::testing::Test {
 protected:
  // An ASSERT that fails returns from the test at once, possibly with a failure still armed.
  // Resetting here keeps that armed failure from hitting an allocation in a later test.
  void TearDown() override { allocation_hook::Reset(); }
};

TEST_F(AllocationTest, ProcessingAllocatesNothing) {
  FftWrapper* fft = nullptr;
  FftFilter* filter = nullptr;
  Equalizer* eq = nullptr;
  Limitor* limitor = nullptr;
  ASSERT_EQ(FftWrapper::Create(fft, kOrder), 0);
  ASSERT_EQ(Equalizer::Create(eq, kOrder, 1.0f, 1, kFrame, 16), 0);
  const std::vector<float> response(16, 0.05f), taps(100, 0.01f);
  int slot = -1;
  ASSERT_EQ(eq->AddIR(48000.0f, response.data(), 16, slot), 0);
  ASSERT_TRUE(eq->SelectIR(48000.0f));
  eq->Enable(true);
  ASSERT_EQ(FftFilter::Create(filter, fft, false, 4, 100, 16), 0);
  filter->SetEqualizer(eq);
  // The filter count and length, the taps and the response are all set before the baseline count
  // is taken, so whatever these steps allocate is not charged to processing.
  filter->SetFilterCountAndLength(4, 100);
  for (int j = 0; j < 4; ++j) {
    filter->UpdateTap(taps.data(), j, 100);
    filter->CompleteUpdate(j, 100);
  }
  ASSERT_EQ(Limitor::Create(limitor, 0.9999f, 2, 48000, 1.0f), 0);

  std::vector<std::vector<float>> channels(4, std::vector<float>(kFrame, 0.5f));
  std::vector<float*> pointers;
  for (auto& c : channels) pointers.push_back(c.data());
  std::vector<float> spectrum(1 << kOrder, 0.25f);

  // The vectors above are built before this point, and the loop holds no test assertions, so a
  // change in the count can only come from the calls being measured.
  const long before = allocation_hook::Count();
  for (int block = 0; block < 10; ++block) {
    filter->ProcessOla_I_delayReduce(pointers.data(), kFrame);
    // A one-sample block after a full frame also covers uneven block lengths.
    filter->ProcessOla_I_delayReduce(pointers.data(), 1);
    eq->ApplyIR(pointers[0], pointers[1]);
    eq->ApplyTF(fft, spectrum.data());
    fft->Forward_I(spectrum.data());
    fft->Inverse_I(spectrum.data());
    limitor->processStereo_I(pointers.data(), kFrame);
  }
  EXPECT_EQ(allocation_hook::Count(), before);

  Limitor::Destroy(limitor);
  // The filter was given both the equalizer and the transform, so it goes before either of them.
  FftFilter::Destroy(filter);
  Equalizer::Destroy(eq);
  FftWrapper::Destroy(fft);
}

// Runs `attempt` with allocation k failing, for k = 0, 1, ... until it succeeds; every failing
// run must report out of memory (1). Leaks of the failed runs show under the leak checker.
template <typename Attempt>
int CountFailingSteps(Attempt attempt) {
  // The bound ends the search if an attempt never succeeds. The -1 returned then also fails the
  // callers' check for more than 0.
  for (long k = 0; k < 64; ++k) {
    allocation_hook::FailOne(k);
    const int result = attempt();
    allocation_hook::Reset();
    // Success means the attempt ended before reaching allocation k, so k is the number of
    // allocations it makes. With three allocations, k = 0, 1 and 2 fail and k = 3 succeeds, giving
    // 3. A result above 0 thus proves that at least one failure was really exercised.
    if (result == 0) return static_cast<int>(k);
    EXPECT_EQ(result, 1) << "allocation " << k;
  }
  ADD_FAILURE() << "never succeeded";
  return -1;
}

TEST_F(AllocationTest, CreationReportsEachFailedAllocation) {
  EXPECT_GT(CountFailingSteps([] {
              FftWrapper* fft = nullptr;
              const int result = FftWrapper::Create(fft, kOrder);
              EXPECT_EQ(result == 0, fft != nullptr);
              FftWrapper::Destroy(fft);
              return result;
            }),
            0);

  // Created outside the attempts, so that only the filter's own allocations are counted and made
  // to fail.
  FftWrapper* fft = nullptr;
  ASSERT_EQ(FftWrapper::Create(fft, kOrder), 0);
  for (bool spectra_only : {false, true}) {
    EXPECT_GT(CountFailingSteps([&] {
                FftFilter* filter = nullptr;
                const int result = FftFilter::Create(filter, fft, spectra_only, 3, 50, 10);
                EXPECT_EQ(result == 0, filter != nullptr);
                FftFilter::Destroy(filter);
                return result;
              }),
              0);
  }
  FftWrapper::Destroy(fft);

  EXPECT_GT(CountFailingSteps([] {
              Equalizer* eq = nullptr;
              const int result = Equalizer::Create(eq, kOrder, 1.0f, 2, kFrame, 16);
              EXPECT_EQ(result == 0, eq != nullptr);
              Equalizer::Destroy(eq);
              return result;
            }),
            0);

  // Only the first allocation is made to fail here, and TearDown disarms the hook afterwards.
  allocation_hook::FailOne(0);
  Limitor* limitor = nullptr;
  EXPECT_EQ(Limitor::Create(limitor, 0.9999f, 2, 48000, 1.0f), 1);
  EXPECT_EQ(limitor, nullptr);
}

TEST_F(AllocationTest, FailedEqualizerGrowthEqualizesNothingUntilTheNextResponse) {
  Equalizer* eq = nullptr;
  ASSERT_EQ(Equalizer::Create(eq, kOrder, 1.0f, 2, kFrame, 16), 0);
  const std::vector<float> delay = {0.0f, 1.0f};
  // All attempts share one equalizer, so each retry works on what the failed one left behind.
  // Ending with slot 0 shows that the failures used up no slot; starting from 7 makes a wrongly
  // written 0 visible.
  EXPECT_GT(CountFailingSteps([&] {
              int slot = 7;
              const int result = eq->AddIR(48000.0f, delay.data(), 2, slot);
              EXPECT_EQ(result == 0, slot == 0);
              if (result != 0) {
                EXPECT_EQ(eq->GetTransferFunction(0), nullptr);
              }
              return result;
            }),
            0);
  ASSERT_TRUE(eq->SelectIR(48000.0f));

  allocation_hook::FailOne(0);
  EXPECT_EQ(eq->SetFrameLength(2 * kFrame), 1);
  // Disarmed before the vectors below are built, since they allocate too.
  allocation_hook::Reset();
  std::vector<float> l(2 * kFrame, 1.0f), r(2 * kFrame, 1.0f);
  eq->ApplyIR(l.data(), r.data());  // Frame buffers lost: nothing happens.
  EXPECT_EQ(l, std::vector<float>(2 * kFrame, 1.0f));

  int slot = -1;
  ASSERT_EQ(eq->AddIR(44100.0f, delay.data(), 2, slot), 0);
  EXPECT_EQ(slot, 1);
  eq->ApplyIR(l.data(), r.data());
  // The response {0, 1} delays by one sample. With silence before the block, output 0 is 0 and
  // output 1 is the first input, 1. An untouched buffer would still hold 1 at index 0, so this
  // tells equalizing from doing nothing.
  EXPECT_EQ(l[0], 0.0f);
  EXPECT_EQ(l[1], 1.0f);
  Equalizer::Destroy(eq);
}

}  // namespace

}  // namespace tessaro
