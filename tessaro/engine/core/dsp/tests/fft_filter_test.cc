/*
 * Checks the overlap-add filter bank, which convolves each channel with its own filter and writes
 * the sum into the first channel in place. A bank needs its count and length set, then taps
 * updated and completed for each filter, before it processes samples. The tail of each call is
 * kept for the next, so the tests vary frame lengths and filter lengths between calls. Results are
 * compared with a direct convolution in double precision or with inputs that must come back
 * unchanged.
 */
#include "dsp/fft_filter.h"

#include <gtest/gtest.h>

#include <vector>

#include "dsp/fft_wrapper.h"
#include "random_signal.h"

namespace tessaro {

namespace {

using engine_testing::RandomSignal;

// A wrapper and a filter bank loaded with the given filters.
class Bank {
 public:
  // Loads every filter at its own size, which may be below the common length. The checks are
  // EXPECT because the ASSERT macros return from the function and so cannot be used in a
  // constructor.
  Bank(int order, const std::vector<std::vector<float>>& filters, int length, int extra) {
    EXPECT_EQ(FftWrapper::Create(fft_, order), 0);
    const int count = static_cast<int>(filters.size());
    EXPECT_EQ(FftFilter::Create(filter_, fft_, false, count, length, extra), 0);
    filter_->SetFilterCountAndLength(count, length);
    for (int j = 0; j < count; ++j) {
      filter_->UpdateTap(filters[j].data(), j, static_cast<int>(filters[j].size()));
      filter_->CompleteUpdate(j, static_cast<int>(filters[j].size()));
    }
  }
  // The filter bank was created on the wrapper, so it goes first.
  ~Bank() {
    FftFilter::Destroy(filter_);
    FftWrapper::Destroy(fft_);
  }
  FftFilter* operator->() { return filter_; }

 private:
  FftWrapper* fft_ = nullptr;
  FftFilter* filter_ = nullptr;
};

// Sum over channels of the direct linear convolution, in double precision.
std::vector<double> DirectSum(const std::vector<std::vector<float>>& inputs,
                              const std::vector<std::vector<float>>& filters) {
  // The first input sets the length for all channels, so the inputs must be equally long and at
  // least as many as the filters.
  const size_t length = inputs[0].size();
  std::vector<double> out(length, 0.0);
  for (size_t c = 0; c < filters.size(); ++c) {
    for (size_t i = 0; i < length; ++i) {
      // Stopping at j <= i treats the time before the first sample as silence, like a fresh bank.
      for (size_t j = 0; j < filters[c].size() && j <= i; ++j) {
        out[i] += static_cast<double>(filters[c][j]) * inputs[c][i - j];
      }
    }
  }
  return out;
}

struct OlaCase {
  int channels;
  int taps;
  // Room kept beyond the taps. It shortens the hop, which is N - (taps + extra - 1).
  int extra;
  std::vector<int> frames;  // Frame lengths of consecutive calls.
};

class FftFilterOla : public ::testing::TestWithParam<OlaCase> {};

// Order 8 (N = 256) with 100 taps and 29 extra: hop = 256 - 128 = 128.
TEST_P(FftFilterOla, MatchesDirectConvolutionAcrossCalls) {
  const OlaCase& c = GetParam();
  std::vector<std::vector<float>> filters;
  // Separate seeds for each filter and each input keep channels from being alike, so a mix-up
  // between them would show.
  for (int j = 0; j < c.channels; ++j) filters.push_back(RandomSignal(c.taps, 10 + j));
  Bank bank(8, filters, c.taps, c.extra);

  int total = 0;
  for (int f : c.frames) total += f;
  std::vector<std::vector<float>> inputs;
  for (int j = 0; j < c.channels; ++j) inputs.push_back(RandomSignal(total, 20 + j));
  const std::vector<double> expected = DirectSum(inputs, filters);

  int start = 0;
  for (int f : c.frames) {
    // Processing overwrites its buffers, so the frames are copies and the inputs remain available
    // for the checks.
    std::vector<std::vector<float>> frame;
    std::vector<float*> pointers;
    for (int j = 0; j < c.channels; ++j) {
      frame.emplace_back(inputs[j].begin() + start, inputs[j].begin() + start + f);
    }
    for (auto& ch : frame) pointers.push_back(ch.data());
    bank->ProcessOla_I_delayReduce(pointers.data(), f);
    for (int i = 0; i < f; ++i) {
      // The tolerance grows with the number of products summed: 2e-3 for 100 taps.
      ASSERT_NEAR(frame[0][i], expected[start + i], 2e-5 * c.taps) << "sample " << start + i;
    }
    // Only the first channel receives the sum; the others must come back bit for bit.
    for (int j = 1; j < c.channels; ++j) {
      for (int i = 0; i < f; ++i) ASSERT_EQ(frame[j][i], inputs[j][start + i]) << "channel " << j;
    }
    // Expected values are indexed over the whole signal, so a tail lost between two calls shows up
    // at the start of the next frame.
    start += f;
  }
}

// Taps and extra add up to 129 in the first five cases, which gives a hop of 128. A frame of 300
// then splits into 128 + 128 + 44, and one of 500 into three full hops and 116.
INSTANTIATE_TEST_SUITE_P(
    FrameLengthsAroundTheHop, FftFilterOla,
    ::testing::Values(OlaCase{1, 100, 29, {64, 64, 64, 64}},    // below the hop
                      OlaCase{1, 100, 29, {128, 128, 128}},     // at the hop
                      OlaCase{2, 100, 29, {385, 385, 385}},     // 3 hops + 1: four sub-blocks
                      OlaCase{3, 100, 29, {300, 17, 1, 500}},   // mixed, above and below
                      OlaCase{1, 129, 0, {127, 128, 129, 1}},   // largest filter, no extra
                      OlaCase{2, 1, 0, {5, 255, 256, 1000}}));  // one tap, hop = N

TEST(FftFilter, UnitImpulseReturnsTheInputWhateverTheFrameLength) {
  // One bank serves all four lengths, so nothing may leak from one call into the next. With a
  // single tap the hop is 256, and 700 samples split into 256 + 256 + 188.
  Bank bank(8, {{1.0f}}, 1, 0);
  for (int frames : {1, 100, 256, 700}) {
    std::vector<float> x = RandomSignal(frames, frames);
    const std::vector<float> before = x;
    float* channels[] = {x.data()};
    bank->ProcessOla_I_delayReduce(channels, frames);
    for (int i = 0; i < frames; ++i) ASSERT_NEAR(x[i], before[i], 1e-6) << frames << " " << i;
  }
}

TEST(FftFilter, ZeroFilterKeepsItsChannelOutOfTheSum) {
  // The second channel carries full random noise, but its only tap is zero, so the sum must equal
  // the first channel.
  Bank bank(8, {{1.0f}, {0.0f}}, 1, 0);
  std::vector<float> a = RandomSignal(300, 1), b = RandomSignal(300, 2);
  const std::vector<float> a_before = a;
  float* channels[] = {a.data(), b.data()};
  bank->ProcessOla_I_delayReduce(channels, 300);
  for (int i = 0; i < 300; ++i) ASSERT_NEAR(a[i], a_before[i], 1e-6) << i;
}

TEST(FftFilter, NoActiveFilterOrNoFramesLeavesTheChannelAlone) {
  Bank bank(8, {{0.5f}}, 1, 0);
  std::vector<float> x = RandomSignal(64, 3);
  const std::vector<float> before = x;
  float* channels[] = {x.data()};
  bank->ProcessOla_I_delayReduce(channels, 0);
  // The 0.5 filter stays loaded while the active count drops to zero; had either call processed
  // the channel, its samples would be halved.
  bank->SetFilterCountAndLength(0, 1);
  bank->ProcessOla_I_delayReduce(channels, 64);
  EXPECT_EQ(x, before);
}

// A shorter filter carries a shorter tail; when a longer one returns, the part of the overlap the
// shorter one left untouched must not bring back the tail of the frames before it.
TEST(FftFilter, LongerFilterAfterAShorterOneStartsWithoutAStaleTail) {
  const std::vector<float> long_taps = RandomSignal(64, 4), short_taps = RandomSignal(8, 5);
  // 64 taps leave a tail of 63 samples, 8 taps one of only 7, so most of the overlap lies outside
  // the short filter's reach.
  Bank bank(8, {long_taps}, 64, 0);
  auto run = [&](const std::vector<float>& input) {
    std::vector<float> x = input;
    float* channels[] = {x.data()};
    bank->ProcessOla_I_delayReduce(channels, static_cast<int>(x.size()));
    return x;
  };
  // Changes the active length together with the taps, since the length decides how much of the
  // overlap a call handles.
  auto load = [&](const std::vector<float>& taps) {
    const int length = static_cast<int>(taps.size());
    bank->SetFilterCountAndLength(1, length);
    bank->UpdateTap(taps.data(), 0, length);
    bank->CompleteUpdate(0, length);
  };
  const std::vector<float> silence(64, 0.0f);
  run(RandomSignal(64, 6));
  load(short_taps);
  run(silence);
  // The old tail has its chance to come out during the two silent frames, so nothing is left to
  // play when the long filter returns.
  run(silence);
  load(long_taps);
  const std::vector<float> out = run(silence);
  // Silence through an empty overlap is exactly zero, so no tolerance is allowed.
  for (int i = 0; i < 64; ++i) ASSERT_EQ(out[i], 0.0f) << i;
}

TEST(FftFilter, CreateWithoutRoomOrWrapperFails) {
  FftWrapper* fft = nullptr;
  ASSERT_EQ(FftWrapper::Create(fft, 8), 0);
  // Each entry breaks one condition: no filters, no taps, no wrapper, a negative count.
  struct Sizes {
    FftWrapper* fft;
    int capacity;
    int max_length;
  };
  for (const Sizes& s :
       {Sizes{fft, 0, 10}, Sizes{fft, 2, 0}, Sizes{nullptr, 2, 10}, Sizes{fft, -1, 10}}) {
    FftFilter* filter = nullptr;
    EXPECT_NE(FftFilter::Create(filter, s.fft, false, s.capacity, s.max_length, 0), 0);
    EXPECT_EQ(filter, nullptr);
  }
  FftFilter* filter = nullptr;
  // With the third argument true, creation succeeds but the bank cannot filter samples, so the
  // ones below must stay.
  EXPECT_EQ(FftFilter::Create(filter, fft, true, 2, 10, 0), 0);
  ASSERT_NE(filter, nullptr);
  std::vector<float> x(16, 1.0f);
  float* channels[] = {x.data()};
  filter->SetFilterCountAndLength(1, 10);
  filter->ProcessOla_I_delayReduce(channels, 16);  // Spectra only: cannot process.
  EXPECT_EQ(x, std::vector<float>(16, 1.0f));
  FftFilter::Destroy(filter);
  // Repeating the call on the same pointer checks that a second destroy does no harm.
  FftFilter::Destroy(filter);
  FftWrapper::Destroy(fft);
}

TEST(FftFilter, SizeCompatibilityTests) {
  // Order 8 means N = 256, and the limit is half of that: 128 passes and 129 fails.
  EXPECT_TRUE(FftFilter::IsFftAndCountCompatible(8, 128));
  EXPECT_FALSE(FftFilter::IsFftAndCountCompatible(8, 129));
  EXPECT_FALSE(FftFilter::IsFftAndCountCompatible(21, 1));
  EXPECT_FALSE(FftFilter::IsValidFftOrder(7));
  EXPECT_TRUE(FftFilter::IsValidFftOrder(8));
  EXPECT_TRUE(FftFilter::IsValidFftOrder(20));
  EXPECT_FALSE(FftFilter::IsValidFftOrder(21));
  const int taps[] = {10, 128, 3};
  EXPECT_TRUE(FftFilter::IsFftAndTapsCompatible(8, taps, 3));
  const int longer[] = {10, 129};
  // One filter that is too long is enough to reject the whole set.
  EXPECT_FALSE(FftFilter::IsFftAndTapsCompatible(8, longer, 2));
  // With a count of zero no taps are read, so a null array is accepted and the order alone
  // decides: 20 passes, 21 fails.
  EXPECT_TRUE(FftFilter::IsFftAndTapsCompatible(20, nullptr, 0));
  EXPECT_FALSE(FftFilter::IsFftAndTapsCompatible(21, nullptr, 0));
}

}  // namespace

}  // namespace tessaro
