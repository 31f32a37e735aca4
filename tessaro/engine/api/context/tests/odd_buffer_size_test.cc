// Buffer sizes that are not a multiple of the vector width (nor of 4) render the same sound as
// 256-frame buffers, shifted only by each size's decoder latency; a size changed on a bound
// context renders as one made at that size.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "context_test_support.h"

namespace {

constexpr size_t kReferenceFrames = 256;
constexpr size_t kCompared = 6000;

struct SizeCase {
  size_t frames;
  size_t initial;  // the size the context is made with, then changed to `frames`
};

std::vector<float> Noise(size_t count) {
  std::mt19937 generator(17);
  std::uniform_real_distribution<float> uniform(-0.5f, 0.5f);
  std::vector<float> noise(count);
  for (float& v : noise) v = uniform(generator);
  return noise;
}

// Both ears, interleaved, of `input` played by one source, with the samples before the renderer's
// latency dropped.
std::vector<float> Render(const SizeCase& size, const std::vector<float>& input) {
  tessaro_context* context = tessaro_context_create(48000, size.initial);
  tessaro_context_set_hoa_order(context, 5);
  tessaro_listener* listener = tessaro_listener_create(context, 2, TESSARO_LAYOUT_STEREO);
  tessaro_hrtf* hrtf = context_test::NewDefaultHrtf();
  tessaro_listener_set_hrtf(listener, hrtf);
  tessaro_context_set_buffer_size(context, size.frames);
  tessaro_source* source = tessaro_source_create(context);
  tessaro_source_set_position(source, 1.0f, 0.5f, -2.0f);

  const size_t frames = size.frames;
  const size_t latency = static_cast<size_t>(MOX_mixerGetDelay(listener->renderer, nullptr));
  std::vector<float> out;
  std::vector<float> block(2 * frames);
  for (size_t start = 0; out.size() < 2 * (latency + kCompared); start += frames) {
    tessaro_source_buffer_reset(source);
    for (size_t i = 0; i < frames; ++i) {
      const float sample = start + i < input.size() ? input[start + i] : 0.0f;
      tessaro_source_buffer_write(source, &sample, 1);
    }
    tessaro_context_process(context);
    tessaro_listener_buffer_read(listener, block.data(), frames);
    out.insert(out.end(), block.begin(), block.end());
  }
  tessaro_source_destroy(source);
  tessaro_listener_destroy(listener);
  tessaro_hrtf_destroy(hrtf);
  tessaro_context_destroy(context);
  return std::vector<float>(out.begin() + 2 * latency, out.begin() + 2 * (latency + kCompared));
}

class OddBufferSize : public ::testing::TestWithParam<SizeCase> {
 protected:
  void SetUp() override { SKIP_WITHOUT_DEFAULT_SET(); }
};

TEST_P(OddBufferSize, RendersWhatA256FrameBufferRenders) {
  const std::vector<float> input = Noise(kCompared);
  const std::vector<float> reference = Render({kReferenceFrames, kReferenceFrames}, input);
  const std::vector<float> ours = Render(GetParam(), input);
  double energy = 0.0, error = 0.0;
  for (size_t i = 0; i < reference.size(); ++i) {
    ASSERT_TRUE(std::isfinite(ours[i])) << "sample " << i;
    energy += reference[i] * reference[i];
    error += (ours[i] - reference[i]) * (ours[i] - reference[i]);
  }
  ASSERT_GT(energy, 1.0);
  EXPECT_LT(error / energy, 1e-10);
}

INSTANTIATE_TEST_SUITE_P(Sizes, OddBufferSize,
                         ::testing::Values(SizeCase{129, 129}, SizeCase{257, 257},
                                           SizeCase{441, 441}, SizeCase{1023, 1023},
                                           SizeCase{2046, 2046}, SizeCase{1023, 256}),
                         [](const auto& info) {
                           return std::to_string(info.param.frames) + "From" +
                                  std::to_string(info.param.initial);
                         });

}  // namespace
