// Sets written by tools/hrtfwriter, through the top interface: a context at 88200 or 96000 Hz
// renders with that rate's own filters, switches between them, refuses rates above 96000 Hz and
// tells when its set has nothing for the rate; a filter longer than any head's is refused, and a
// long one of another rate costs the rate in use nothing.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "context_records.h"
#include "hrtf_image_builder.h"
#include "low_handles.h"
#include "tessaro.h"
#include "tessaro_low.h"

namespace {

constexpr size_t kFrames = 256;
constexpr uint32_t kTaps = 8;

// Each rate's filters pass W alone, with a gain of their own, so the level tells which were used.
struct RateFilters {
  float rate;
  float gain;
};

// Index 0 is the first tap of the first channel, W. A single non-zero tap there scales the signal
// without delaying or colouring it, and the other channels add nothing: for 4 channels that is one
// value among 32.
std::vector<float> WOnly(uint32_t channels, float gain) {
  std::vector<float> filters(channels * kTaps, 0.0f);
  filters[0] = gain;
  return filters;
}

// One binaural-direct speaker, behind the listener, of `taps` taps at `rate`; none for 0 taps.
struct LongSpeaker {
  float rate;
  uint32_t taps;
};

// Builds a one-container image in which every rate gets an ambisonic filter and one direct
// speaker, plus the optional long speaker.
std::vector<uint8_t> SetImage(const std::vector<RateFilters>& rates, LongSpeaker extra = {0, 0}) {
  hrtfwriter::HrtfImageBuilder builder{4};
  builder.AddChecksum();
  builder.AddGlobalHoaFilterInfo();
  builder.AddGlobalBinauralDirectSpeakerInfo();
  const uint32_t extras = extra.taps > 0 ? 1 : 0;
  // The count has to match the entries added below: one distance, two per rate and the optional
  // speaker. Three rates give 1 + 2 * 3 = 7, or 8 with the extra one.
  builder.AddContainer(1, 1 + 2 * static_cast<uint32_t>(rates.size()) + extras);
  builder.AddDistance(1, 1.5f);
  for (const RateFilters& filters : rates) {
    // Order 1 has (1 + 1) squared = 4 channels, which is why Open sets the context to order 1.
    builder.AddHoaFilter(1, 1, filters.rate, kTaps, WOnly(4, filters.gain), WOnly(4, filters.gain));
    builder.AddBinauralDirectSpeaker(1, 0.0f, 0.0f, filters.rate, WOnly(1, 1.0f), WOnly(1, 1.0f));
  }
  if (extras) {
    const std::vector<float> response(extra.taps, 0.01f);
    builder.AddBinauralDirectSpeaker(1, 3.0f, 0.0f, extra.rate, response, response);
  }
  return builder.Build();
}

// Each gain is half the one before, so using the wrong rate's filters shifts the level by a factor
// of at least two, far outside the tolerances.
const std::vector<RateFilters> kThreeRates = {
    {48000.0f, 0.5f}, {88200.0f, 0.25f}, {96000.0f, 0.125f}};

// Holds a complete chain from set to source. It is opened by the tests themselves rather than in
// SetUp, because each one picks its own rate and set, and some open it twice.
class WrittenSet : public ::testing::Test {
 protected:
  void Open(uint32_t rate, const std::vector<RateFilters>& rates) {
    const std::vector<uint8_t> image = SetImage(rates);
    hrtf_ = tessaro_hrtf_create_buffer(image.data(), image.size());
    ASSERT_TRUE(tessaro_hrtf_is_valid(hrtf_));
    context_ = tessaro_context_create(rate, kFrames);
    tessaro_context_set_hoa_order(context_, 1);
    listener_ = tessaro_listener_create(context_, 2, TESSARO_LAYOUT_STEREO);
    tessaro_listener_set_hrtf(listener_, hrtf_);
    source_ = tessaro_source_create(context_);
    tessaro_source_set_position(source_, 0.0f, 0.0f, -1.0f);
  }
  // The context goes last because the other objects were made from it. The pointers are not
  // cleared, so a test that calls this itself must call Open again, or the framework's own call
  // would destroy the same objects twice.
  void TearDown() override {
    tessaro_source_destroy(source_);
    tessaro_listener_destroy(listener_);
    tessaro_hrtf_destroy(hrtf_);
    tessaro_context_destroy(context_);
  }

  // Left-ear level of a steady input once the renderer has settled on it.
  double SteadyLeftLevel() {
    const std::vector<float> input(kFrames, 0.1f);
    std::vector<float> output(2 * kFrames);
    // Each pass overwrites the output, so only the sixth block is averaged and the start-up of the
    // first five is left out.
    for (int block = 0; block < 6; ++block) {
      tessaro_source_buffer_reset(source_);
      tessaro_source_buffer_write(source_, input.data(), kFrames);
      tessaro_context_process(context_);
      tessaro_listener_buffer_read(listener_, output.data(), kFrames);
    }
    double sum = 0.0;
    // The output is interleaved stereo, so the even indices are the left ear.
    for (size_t i = 0; i < kFrames; ++i) sum += output[2 * i];
    return sum / kFrames;
  }

  // Asks the renderer, since the context's own rate also changes when the renderer has refused it.
  int RendererRate() const {
    return MOX_mixerGetSampleRate(listener_ != nullptr ? listener_->renderer : nullptr, nullptr);
  }

  tessaro_hrtf* hrtf_ = nullptr;
  tessaro_context* context_ = nullptr;
  tessaro_listener* listener_ = nullptr;
  tessaro_source* source_ = nullptr;
};

TEST_F(WrittenSet, EachHighRateRendersWithItsOwnFilters) {
  Open(48000, kThreeRates);
  const double reference = SteadyLeftLevel();
  // The level is a divisor below, and near silence would make the ratios meaningless.
  ASSERT_GT(reference, 1e-3);
  for (const RateFilters& filters : {kThreeRates[1], kThreeRates[2]}) {
    SCOPED_TRACE(filters.rate);
    TearDown();
    Open(static_cast<uint32_t>(filters.rate), kThreeRates);
    ASSERT_TRUE(tessaro_listener_is_rendering(listener_));
    EXPECT_EQ(RendererRate(), static_cast<int>(filters.rate));
    // The expected ratios are 0.25 / 0.5 = 0.5 at 88200 Hz and 0.125 / 0.5 = 0.25 at 96000 Hz.
    EXPECT_NEAR(SteadyLeftLevel() / reference, filters.gain / kThreeRates[0].gain, 1e-4);
  }
}

TEST_F(WrittenSet, ARateChangeBetweenHighRatesTakesTheNewRatesFiltersAndRefusesHigherOnes) {
  Open(96000, kThreeRates);
  const double at96000 = SteadyLeftLevel();
  tessaro_context_set_sample_rate(context_, 88200);
  EXPECT_EQ(RendererRate(), 88200);
  EXPECT_TRUE(tessaro_listener_is_rendering(listener_));
  // The gain goes from 0.125 to 0.25, hence the factor of 2.
  EXPECT_NEAR(SteadyLeftLevel() / at96000, 2.0, 2e-4);

  // The refused rate is stored in the context only; the renderer goes on at 88200 Hz with an
  // unchanged level.
  tessaro_context_set_sample_rate(context_, 192000);
  EXPECT_EQ(tessaro_context_sample_rate(context_), 192000u);
  EXPECT_EQ(RendererRate(), 88200);
  EXPECT_NEAR(SteadyLeftLevel() / at96000, 2.0, 2e-4);
}

// The renderer is still created at 96000 Hz with a set that knows only 48000 Hz, so the missing
// filters show in is_rendering and in an output of exactly zero.
TEST_F(WrittenSet, ASetWithoutFiltersForTheRateRendersSilenceAndSaysSo) {
  Open(96000, {kThreeRates[0]});
  ASSERT_EQ(RendererRate(), 96000);
  EXPECT_FALSE(tessaro_listener_is_rendering(listener_));
  EXPECT_EQ(SteadyLeftLevel(), 0.0);
}

// Builds its objects by hand because Open insists on a valid set. An invalid set still yields a
// handle that must be destroyed, but the listener gets no renderer from it. No source is made, so
// TearDown passes a null one.
TEST_F(WrittenSet, AFilterLongerThan4096TapsMakesTheSetInvalid) {
  const std::vector<uint8_t> image = SetImage(kThreeRates, {48000.0f, 63744});
  hrtf_ = tessaro_hrtf_create_buffer(image.data(), image.size());
  ASSERT_NE(hrtf_, nullptr);
  EXPECT_FALSE(tessaro_hrtf_is_valid(hrtf_));
  context_ = tessaro_context_create(48000, kFrames);
  listener_ = tessaro_listener_create(context_, 2, TESSARO_LAYOUT_STEREO);
  tessaro_listener_set_hrtf(listener_, hrtf_);
  EXPECT_EQ(listener_->renderer, nullptr);
  EXPECT_FALSE(tessaro_listener_is_rendering(listener_));
}

// The renderer's per-block work follows its FFT size, which only the filters of its rate set.
TEST_F(WrittenSet, ALongFilterOfAnotherRateLeavesTheFftSizeAlone) {
  Open(48000, kThreeRates);
  const int plain = Unwrap(listener_->renderer)->FftOrder();
  const double level = SteadyLeftLevel();
  TearDown();
  // 4096 taps is the longest filter still accepted, which gives the largest effect on the FFT size
  // that a valid set can have.
  const std::vector<uint8_t> image = SetImage(kThreeRates, {96000.0f, 4096});
  tessaro_hrtf* longer = tessaro_hrtf_create_buffer(image.data(), image.size());
  ASSERT_TRUE(tessaro_hrtf_is_valid(longer));
  Open(48000, kThreeRates);
  // The listener moves to the new set before the old one is destroyed, and hrtf_ then takes over
  // the new one so that TearDown frees it.
  tessaro_listener_set_hrtf(listener_, longer);
  tessaro_hrtf_destroy(hrtf_);
  hrtf_ = longer;
  ASSERT_NE(listener_->renderer, nullptr);
  EXPECT_EQ(Unwrap(listener_->renderer)->FftOrder(), plain);
  EXPECT_NEAR(SteadyLeftLevel(), level, 1e-6);
  tessaro_context_set_sample_rate(context_, 96000);
  EXPECT_EQ(RendererRate(), 96000);
  // Once the long filter's own rate is in use the FFT does grow, so the equality above was not due
  // to the filter being dropped from the set.
  EXPECT_GT(Unwrap(listener_->renderer)->FftOrder(), plain);
}

// Checks the limit on the low interface itself, one hertz either side of the boundary included:
// 96000 passes and 96001 does not.
TEST(WrittenSetLowInterface, RatesUpTo96000HzAreAcceptedAndHigherOnesRefused) {
  const std::vector<uint8_t> image = SetImage(kThreeRates);
  _MOX_Result result = MOX_OK;
  MOX_Hrtf* set = MOX_hrtfCreate(image.data(), image.size(), &result);
  ASSERT_EQ(result, MOX_OK);
  struct Case {
    int rate;
    _MOX_Result expected;
  };
  for (const Case& c : {Case{88200, MOX_OK}, Case{96000, MOX_OK}, Case{96001, MOX_ERROR_RANGE},
                        Case{192000, MOX_ERROR_RANGE}}) {
    SCOPED_TRACE(c.rate);
    MOX_Mixer* mixer = MOX_mixerCreate(1, set, c.rate, true, MOX_OUTPUT_BINAURAL,
                                       MOX_AMBISONIC_FORMAT_NONE, 256, 0, &result);
    EXPECT_EQ(result, c.expected);
    EXPECT_EQ(mixer != nullptr, c.expected == MOX_OK);
    if (mixer != nullptr) {
      EXPECT_TRUE(MOX_mixerHasHoaFilters(mixer, nullptr));
    }
    // Reached with a null mixer for the refused rates. Every mixer is gone before the set it was
    // created with is destroyed.
    MOX_mixerDestroy(mixer);
  }
  MOX_hrtfDestroy(set);
}

}  // namespace
