/*
 * Drives the reverberation through its public calls and compares what comes out with a response
 * computed separately in double precision, with direct convolution, or with a second object that
 * was left undisturbed. Most rendering tests feed a unit impulse or seeded noise frame by frame,
 * so the output shows the response itself or its overlap across frames. The remaining tests cover
 * sizes, rejected arguments and allocation failures. The reverberation keeps its running tail
 * between calls, so the order of rendering and of settings changes matters within a test.
 */
#include "reverb/reverberation.h"

#include <gtest/gtest.h>
#include <math.h>

#include <random>
#include <vector>

#include "allocation_hook.h"

namespace tessaro {

namespace {

// Repeats the settings a new object starts with. Here V = 960, S = 736 and RT60 = 960 * 0.1611 /
// (736 * 0.4) = 0.5253 s, the figure the expected sizes below rest on.
constexpr ReverberationSettings kDefaults = {0.6f, 0.04f, 20.0f, 12.0f, 4.0f, 0.0f};
// 6 x 4 x 3 m with coefficient 0.7: V = 72, S = 108, RT60 = 72 * 0.1611 / (108 * 0.3) = 0.358 s.
constexpr ReverberationSettings kSmallRoom = {0.7f, 1.0f, 6.0f, 4.0f, 3.0f, 0.0f};
constexpr double kSmallRoomRT60 = 0.358;

// Owns a reverberation for the length of a test.
struct ReverbHolder {
  ReverbHolder(bool stereo, float rate, int frames) {
    result = Reverberation::Create(reverb, stereo, rate, frames);
  }
  // Runs also when an ASSERT leaves the test early, and copes with the null object of a failed
  // Create.
  ~ReverbHolder() { Reverberation::Destroy(reverb); }
  Reverberation* operator->() const { return reverb; }
  Reverberation* reverb = nullptr;
  int result = -1;
};

// The response the reverberation is meant to build, computed independently in double precision.
std::vector<double> ExpectedResponse(const ReverberationSettings& s, double rt60, double rate,
                                     int count) {
  // The response is cut at 1.5 RT60, where the envelope has fallen by 90 dB.
  const int length = static_cast<int>(1.5 * rt60 * rate);
  const int preDelay = s.preDelay > 0 ? static_cast<int>(s.preDelay * rate) : 0;
  std::vector<double> h(count, 0.0);
  h[0] = 1.0;
  // The pre-delay silences the early samples but does not shift the rest: noise entry and envelope
  // both follow k, counted from the direct impulse. At k = rt60 * rate the envelope is 0.001,
  // which is -60 dB.
  for (int k = preDelay + 1; k < std::min(length, count); ++k) {
    h[k] = Reverberation::NormalDistrib[k] * s.intensity * exp(log(0.001) * k / (rt60 * rate));
  }
  return h;
}

// Feeds `frames` frames of `input` (zero after its end) through a mono-equivalent stereo pass and
// returns the left output.
std::vector<float> Render(Reverberation* reverb, const std::vector<float>& input, int frames) {
  // The input position starts at 0 on each call, but the object's tail carries on. A second call
  // with empty input therefore renders what is left of the tail from the first.
  const int b = reverb->FrameLength();
  std::vector<float> out(static_cast<size_t>(frames) * b, 0.0f);
  std::vector<float> left(b), right(b);
  for (int f = 0; f < frames; ++f) {
    for (int i = 0; i < b; ++i) {
      const size_t k = static_cast<size_t>(f) * b + i;
      // Processing overwrites both buffers with output, so they are filled again for every frame,
      // with zeros once the input is used up.
      left[i] = right[i] = k < input.size() ? input[k] : 0.0f;
    }
    reverb->ProcessStereo(left.data(), right.data());
    std::copy(left.begin(), left.end(), out.begin() + static_cast<size_t>(f) * b);
  }
  return out;
}

std::vector<float> Impulse() { return std::vector<float>{1.0f}; }

// Least-squares slope, in dB per second, of the energy envelope of `signal` in 10 ms windows
// between sample `first` and sample `end`.
double DecaySlopeDbPerSecond(const std::vector<float>& signal, int first, int end, double rate) {
  // Averaging the energy over a window (480 samples at 48 kHz) evens out the noise so that the
  // envelope shows. A last window that would pass `end` is dropped. The range must hold signal in
  // every window, since the logarithm of zero energy would spoil the sums.
  const int window = static_cast<int>(rate / 100);
  double sx = 0, sy = 0, sxx = 0, sxy = 0;
  int n = 0;
  for (int start = first; start + window <= end; start += window) {
    double energy = 0;
    for (int i = start; i < start + window; ++i) energy += double(signal[i]) * signal[i];
    const double t = (start + window / 2) / rate;
    const double db = 10 * log10(energy / window);
    sx += t;
    sy += db;
    sxx += t * t;
    sxy += t * db;
    ++n;
  }
  return (n * sxy - sx * sy) / (n * sxx - sx * sx);
}

TEST(ReverberationTest, SabineTimeOfTwoRoomsAndTheCubeFallback) {
  EXPECT_NEAR(Reverberation::ComputeRT60(kDefaults), 0.525326, 1e-5);
  EXPECT_NEAR(Reverberation::ComputeRT60(kSmallRoom), kSmallRoomRT60, 1e-5);
  ReverberationSettings flat = kDefaults;
  flat.height = 0.0f;
  // A zero extent replaces the whole room by the 1 m cube, with V = 1 and S = 6, so the divisor is
  // 6 * 0.4 = 2.4. That is why the width of 50 m set next changes nothing.
  EXPECT_NEAR(Reverberation::ComputeRT60(flat), 0.1611 / 2.4, 1e-6);
  flat.width = 50.0f;
  EXPECT_NEAR(Reverberation::ComputeRT60(flat), 0.1611 / 2.4, 1e-6);
}

struct SizeCase {
  float rate;
  int frames;
  int fftOrder;
  int partitionCount;
  int partitionCapacity;
};

class ReverberationSizeTest : public testing::TestWithParam<SizeCase> {};

TEST_P(ReverberationSizeTest, DefaultResponseIsPartitionedByFrame) {
  const SizeCase c = GetParam();
  ReverbHolder reverb(true, c.rate, c.frames);
  ASSERT_EQ(reverb.result, 0);
  ASSERT_NE(reverb.reverb, nullptr);
  EXPECT_EQ(reverb->FftOrder(), c.fftOrder);
  EXPECT_EQ(reverb->PartitionCount(), c.partitionCount);
  EXPECT_EQ(reverb->PartitionCapacity(), c.partitionCapacity);
}

// The first row has 1.5 * 0.525326 * 48000 = 37823 samples, and 37823 / 256 rounds up to 148
// partitions; the capacity is 240000 / 256 rounded up, 938. A frame of 200 needs a transform of at
// least 400 points, so it shares order 9 (512 points) with a frame of 256.
INSTANTIATE_TEST_SUITE_P(Sizes, ReverberationSizeTest,
                         testing::Values(SizeCase{48000, 256, 9, 148, 938},
                                         SizeCase{44100, 256, 9, 136, 938},
                                         SizeCase{48000, 200, 9, 190, 1200},
                                         SizeCase{48000, 128, 8, 296, 1875}));

TEST(ReverberationTest, LengthOfInfiniteNaNAndNegativeTimesIsBounded) {
  ReverbHolder reverb(true, 48000, 256);
  EXPECT_EQ(reverb->T60ToReverbLength(0.5f), 36000);
  EXPECT_EQ(reverb->T60ToReverbLength(INFINITY), Reverberation::kMaxReverbLength);
  EXPECT_EQ(reverb->T60ToReverbLength(1e30f), Reverberation::kMaxReverbLength);
  // An ordinary finite time can reach the limit too: 1.5 * 3.4 * 48000 = 244800, which is above
  // 240000.
  EXPECT_EQ(reverb->T60ToReverbLength(3.4f), Reverberation::kMaxReverbLength);
  EXPECT_EQ(reverb->T60ToReverbLength(NAN), 0);
  EXPECT_EQ(reverb->T60ToReverbLength(-1.0f), 0);
  // There are at least two partitions, even for an empty response. Beyond that the count rounds
  // up: 513 samples are one more than two frames of 256 hold, so they take a third.
  EXPECT_EQ(reverb->LengthToBlockCount(0), 2);
  EXPECT_EQ(reverb->LengthToBlockCount(257), 2);
  EXPECT_EQ(reverb->LengthToBlockCount(513), 3);
}

TEST(ReverberationTest, InvalidRateOrFrameLengthGivesNoObject) {
  for (auto [rate, frames] : {std::pair<float, int>{0.0f, 256},
                              {-1.0f, 256},
                              {NAN, 256},
                              {48000.0f, 127},
                              {48000.0f, 0}}) {
    // Starts as a non-null pointer that is never followed, so the test proves that Create itself
    // writes the null. The result is 0 here, so a caller has to check the pointer as well as the
    // code.
    Reverberation* reverb = reinterpret_cast<Reverberation*>(1);
    EXPECT_EQ(Reverberation::Create(reverb, true, rate, frames), 0);
    EXPECT_EQ(reverb, nullptr) << rate << " Hz, " << frames << " frames";
  }
}

TEST(ReverberationTest, FirstFrameIsPreDelayThenScaledNoise) {
  ReverbHolder reverb(true, 48000, 1024);
  ReverberationSettings s = kDefaults;
  s.intensity = 0.5f;
  s.preDelay = 0.005f;
  ASSERT_EQ(reverb->ApplySettings(s, true), 0);
  const std::vector<float> out = Render(reverb.reverb, Impulse(), 1);
  const std::vector<double> expected = ExpectedResponse(s, 0.525326, 48000, 1024);
  EXPECT_NEAR(out[0], 1.0, 1e-5);
  // A pre-delay of 5 ms at 48 kHz is 240 samples, so the noise starts at sample 241, and with
  // table entry 241 rather than entry 1. The first frame involves only the first partition, which
  // keeps all its bins, so a tight tolerance holds.
  for (int k = 1; k <= 240; ++k) ASSERT_NEAR(out[k], 0.0, 1e-6) << k;
  for (int k = 241; k < 1024; ++k) ASSERT_NEAR(out[k], expected[k], 2e-6) << k;
}

TEST(ReverberationTest, ShortResponseOverlapsAcrossFramesLikeDirectConvolution) {
  // A 1 m cube with coefficient 0.1 at 4 kHz lasts 179 samples: one frame of 256 holds it, the
  // second partition is empty, and each frame's tail must reach the next through the overlap.
  ReverbHolder reverb(true, 4000, 256);
  const ReverberationSettings cube = {0.1f, 0.3f, 1.0f, 1.0f, 1.0f, 0.0f};
  ASSERT_EQ(reverb->ApplySettings(cube, true), 0);
  ASSERT_EQ(reverb->PartitionCount(), 2);
  const std::vector<double> h = ExpectedResponse(cube, 0.1611 / 5.4, 4000, 256);
  // The fixed seed gives the same input on every run.
  std::mt19937 random(7);
  std::uniform_real_distribution<float> uniform(-1.0f, 1.0f);
  std::vector<float> input(6 * 256);
  for (float& x : input) x = uniform(random);
  const std::vector<float> out = Render(reverb.reverb, input, 6);
  for (size_t i = 0; i < out.size(); ++i) {
    double direct = 0;
    for (size_t j = 0; j <= i && j < h.size(); ++j) direct += h[j] * input[i - j];
    ASSERT_NEAR(out[i], direct, 2e-5) << "sample " << i;
  }
}

TEST(ReverberationTest, ResponseFallsSixtyDecibelsPerRT60) {
  // One frame longer than the whole response: the response comes out exactly, full band.
  ReverbHolder reverb(true, 48000, 32768);
  ASSERT_EQ(reverb->ApplySettings(kSmallRoom, true), 0);
  const std::vector<float> out = Render(reverb.reverb, Impulse(), 1);
  const int length = static_cast<int>(1.5 * kSmallRoomRT60 * 48000);
  // Measuring from sample 480 leaves out the direct impulse, whose unit energy would lift the
  // first window and steepen the fit. The expected slope is -60 / 0.358, about -168 dB per second.
  const double slope = DecaySlopeDbPerSecond(out, 480, length, 48000);
  EXPECT_NEAR(slope, -60.0 / kSmallRoomRT60, 0.02 * 60.0 / kSmallRoomRT60);
  for (int k = length + 1; k < 32768; ++k) ASSERT_NEAR(out[k], 0.0f, 1e-6) << k;
}

TEST(ReverberationTest, PartitionedTailDecaysAndEndsAfterItsPartitions) {
  ReverbHolder reverb(true, 48000, 256);
  ASSERT_EQ(reverb->ApplySettings(kSmallRoom, true), 0);
  const int partitions = reverb->PartitionCount();
  const std::vector<float> out = Render(reverb.reverb, Impulse(), partitions + 4);
  const int length = static_cast<int>(1.5 * kSmallRoomRT60 * 48000);
  // Later partitions lose high bins (half the band down to a fifth), which steepens the decay a
  // few percent; the slope still follows the RT60.
  const double slope = DecaySlopeDbPerSecond(out, 512, length - 512, 48000);
  EXPECT_NEAR(slope, -60.0 / kSmallRoomRT60, 0.1 * 60.0 / kSmallRoomRT60);
  // The response of 25776 samples fills 101 partitions of 256. The last one still spills into the
  // following frame through the overlap, so silence is required only after partitions + 1 frames.
  for (size_t k = static_cast<size_t>(partitions + 1) * 256; k < out.size(); ++k) {
    ASSERT_NEAR(out[k], 0.0f, 1e-6) << k;
  }
}

// Intensity scales only the noise, so the unit direct impulse remains. Comparing equal indices
// also shows that the output has no delay; the tolerance covers transform rounding.
TEST(ReverberationTest, ZeroIntensityLeavesTheSignalUnchanged) {
  ReverbHolder reverb(true, 48000, 256);
  ReverberationSettings dry = kDefaults;
  dry.intensity = 0.0f;
  ASSERT_EQ(reverb->ApplySettings(dry, true), 0);
  std::mt19937 random(3);
  std::uniform_real_distribution<float> uniform(-1.0f, 1.0f);
  std::vector<float> input(8 * 256);
  for (float& x : input) x = uniform(random);
  const std::vector<float> out = Render(reverb.reverb, input, 8);
  for (size_t i = 0; i < out.size(); ++i) ASSERT_NEAR(out[i], input[i], 1e-5) << i;
}

TEST(ReverberationTest, EqualEarsStayEqualAndMonoMatchesStereo) {
  ReverbHolder stereo(true, 48000, 256);
  ReverbHolder mono(false, 48000, 256);
  ASSERT_NE(mono.reverb, nullptr);
  EXPECT_FALSE(mono->IsStereo());
  std::mt19937 random(11);
  std::uniform_real_distribution<float> uniform(-1.0f, 1.0f);
  std::vector<float> left(256), right(256), w(256);
  for (int frame = 0; frame < 20; ++frame) {
    for (int i = 0; i < 256; ++i) left[i] = right[i] = w[i] = uniform(random);
    stereo->ProcessStereo(left.data(), right.data());
    mono->ProcessAmbisonic(w.data());
    // Exact equality is intended: equal input must go through the same arithmetic in both ears and
    // in the mono object. Running 20 frames brings later partitions and the overlap into the
    // comparison.
    ASSERT_EQ(left, right) << "frame " << frame;
    ASSERT_EQ(left, w) << "frame " << frame;
  }
}

TEST(ReverberationTest, ApplyingSettingsClearsTheTail) {
  ReverbHolder reverb(true, 48000, 256);
  Render(reverb.reverb, Impulse(), 1);
  // Applies the same settings again, so the silence that follows comes from the cleared history
  // and not from a different response.
  ASSERT_EQ(reverb->ApplySettings(kDefaults, false), 0);
  const std::vector<float> out = Render(reverb.reverb, {}, 3);
  for (float x : out) ASSERT_EQ(x, 0.0f);
}

TEST(ReverberationTest, SameFrameLengthKeepsTheTailAnotherRestartsIt) {
  ReverbHolder reverb(true, 48000, 256);
  ReverbHolder reference(true, 48000, 256);
  std::vector<float> a = Render(reverb.reverb, Impulse(), 1);
  Render(reference.reverb, Impulse(), 1);
  ASSERT_EQ(reverb->SetFrameLength(256), 0);
  // The reference got the same impulse but no SetFrameLength call, so equal output means the call
  // left the running tail alone.
  EXPECT_EQ(Render(reverb.reverb, {}, 2), Render(reference.reverb, {}, 2));

  ASSERT_EQ(reverb->SetFrameLength(512), 0);
  EXPECT_TRUE(reverb->IsInitialized());
  EXPECT_EQ(reverb->FrameLength(), 512);
  EXPECT_EQ(reverb->FftOrder(), 10);
  // The same 37823 samples in frames of 512 round up to 74 partitions.
  EXPECT_EQ(reverb->PartitionCount(), 74);
  for (float x : Render(reverb.reverb, {}, 2)) ASSERT_EQ(x, 0.0f);
}

TEST(ReverberationTest, ProcessingAllocatesNothing) {
  ReverbHolder stereo(true, 48000, 256);
  ReverbHolder mono(false, 48000, 256);
  std::vector<float> left(256, 0.25f), right(256, -0.5f);
  // Read after both objects exist, because building them allocates. The 200 frames outlast the 148
  // partitions, so the whole history comes into use.
  const long before = allocation_hook::Count();
  for (int frame = 0; frame < 200; ++frame) {
    stereo->ProcessStereo(left.data(), right.data());
    mono->ProcessAmbisonic(left.data());
  }
  EXPECT_EQ(allocation_hook::Count(), before);
}

TEST(ReverberationTest, CreateReportsEveryOutOfMemoryStep) {
  // Each round lets one more allocation succeed, so the failure moves through every allocation
  // Create makes, until none fails and the loop ends.
  for (long successes = 0;; ++successes) {
    Reverberation* reverb = nullptr;
    allocation_hook::FailFrom(successes);
    const int result = Reverberation::Create(reverb, false, 48000, 256);
    // The limit is lifted before any assertion runs, because gtest allocates from the same
    // process.
    allocation_hook::Reset();
    if (result == 0) {
      EXPECT_TRUE(reverb->IsInitialized());
      Reverberation::Destroy(reverb);
      break;
    }
    ASSERT_EQ(result, 1) << "after " << successes << " allocations";
    ASSERT_EQ(reverb, nullptr);
    // Ends the loop if creation should never succeed.
    ASSERT_LT(successes, 1000);
  }
}

TEST(ReverberationTest, FailedLongerResponseKeepsThePreviousOne) {
  ReverbHolder reverb(true, 48000, 256);
  ReverbHolder reference(true, 48000, 256);
  ReverberationSettings longer = kDefaults;
  // Absorption of 0.05 gives an RT60 of about 4.2 s, so the length hits the maximum and 938
  // partitions are needed instead of 148. Growing by that many runs into the limit of 5.
  longer.reflectionCoefficient = 0.95f;
  allocation_hook::FailFrom(5);
  EXPECT_EQ(reverb->ApplySettings(longer, false), 1);
  allocation_hook::Reset();
  EXPECT_EQ(reverb->PartitionCount(), 148);
  EXPECT_EQ(reverb->Settings().reflectionCoefficient, 0.6f);
  // 150 frames pass through all 148 partitions and the last overlap, so exact equality covers the
  // complete old response.
  EXPECT_EQ(Render(reverb.reverb, Impulse(), 150), Render(reference.reverb, Impulse(), 150));
}

TEST(ReverberationTest, FailedFrameLengthChangeLeavesAReleasedObject) {
  ReverbHolder reverb(true, 48000, 256);
  allocation_hook::FailFrom(2);
  EXPECT_EQ(reverb->SetFrameLength(512), 1);
  allocation_hook::Reset();
  EXPECT_FALSE(reverb->IsInitialized());
  EXPECT_EQ(reverb->ApplySettings(kDefaults, false), 1);
  std::vector<float> left(512, 0.5f), right(512, 0.5f);
  reverb->ProcessStereo(left.data(), right.data());
  // A released object has no buffers to filter with, so the samples must come back untouched.
  EXPECT_EQ(left, std::vector<float>(512, 0.5f));
  EXPECT_EQ(reverb->SetFrameLength(100), 2);
  EXPECT_FALSE(reverb->IsInitialized());
  // Asking for the same rejected length again must fail again; it must not count as an unchanged
  // length that needs no work.
  EXPECT_EQ(reverb->SetFrameLength(100), 2);
  allocation_hook::FailFrom(2);
  EXPECT_EQ(reverb->SetFrameLength(512), 1);
  allocation_hook::Reset();
  // The length equals that of the attempt that just failed, yet the object has to be rebuilt,
  // because it is released and the shortcut for an equal length does not apply.
  EXPECT_EQ(reverb->SetFrameLength(512), 0);
  EXPECT_TRUE(reverb->IsInitialized());
  EXPECT_EQ(reverb->PartitionCount(), 74);
}

// A coefficient of 1 means zero absorption, so the RT60 is infinite. The length is then capped at
// 240000 samples, which is 938 partitions, and the envelope stays at 1, so the output repeats the
// noise table itself.
TEST(ReverberationTest, FullReflectionGivesTheLongestUndecayedTail) {
  ReverbHolder reverb(true, 48000, 256);
  ReverberationSettings live = kDefaults;
  live.reflectionCoefficient = 1.0f;
  live.intensity = 1.0f;
  ASSERT_EQ(reverb->ApplySettings(live, true), 0);
  EXPECT_EQ(reverb->PartitionCount(), 938);
  const std::vector<float> out = Render(reverb.reverb, Impulse(), 1);
  for (int k = 1; k < 256; ++k) ASSERT_NEAR(out[k], Reverberation::NormalDistrib[k], 1e-5) << k;
}

TEST(ReverberationTest, ZeroTimeRoomIsOnlyTheDirectImpulse) {
  // Room extents so small that the RT60 underflows to 0: no tail and no NaN.
  ReverbHolder reverb(true, 48000, 256);
  // Intensity 1 keeps any stray tail sample at full size, where the check would see it.
  const ReverberationSettings tiny = {0.6f, 1.0f, 1e-30f, 1e-30f, 1e-30f, 0.0f};
  ASSERT_EQ(reverb->ApplySettings(tiny, true), 0);
  // Even an empty tail has two partitions, so three frames cover both and the overlap after them.
  const std::vector<float> out = Render(reverb.reverb, Impulse(), 3);
  EXPECT_NEAR(out[0], 1.0f, 1e-6);
  for (size_t k = 1; k < out.size(); ++k) ASSERT_NEAR(out[k], 0.0f, 1e-6) << k;
}

}  // namespace

}  // namespace tessaro
