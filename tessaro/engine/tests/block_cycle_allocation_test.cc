// The block cycle a host runs on its audio thread (orientation and position setters, source
// writes, process, listener read) allocates nothing once the first block has been rendered.
// Scenes are set up as the plug-in sets them up: 64 sources at 44.1 kHz in 256-frame blocks, a
// stereo listener and the default HRTF set.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "allocation_hook.h"
#include "tessaro_context.h"
#include "tessaro_hrtf.h"
#include "tessaro_listener.h"
#include "tessaro_source.h"

namespace {

constexpr uint32_t kRate = 44100;
constexpr size_t kFrames = 256;
constexpr int kSources = 64;
constexpr int kMeasuredBlocks = 40;
constexpr int16_t kBinauralDirectPriority = 10;

struct Scene {
  int order;
  bool moving;        // head turns and sources move every block
  int directSources;  // how many of the sources render binaural-direct
};

void PrintTo(const Scene& scene, std::ostream* out) {
  *out << "order " << scene.order << (scene.moving ? ", moving" : ", still") << ", "
       << scene.directSources << " binaural-direct";
}

class BlockCycle : public ::testing::TestWithParam<Scene> {
 protected:
  void SetUp() override {
    const Scene scene = GetParam();
    context_ = tessaro_context_create(kRate, kFrames);
    ASSERT_NE(context_, nullptr);
    tessaro_context_set_hoa_order(context_, scene.order);
    for (int s = 0; s < kSources; ++s) {
      tessaro_source* source = tessaro_source_create(context_);
      ASSERT_NE(source, nullptr);
      tessaro_source_set_rolloff_min_distance(source, 10000.0f);
      tessaro_source_set_rolloff_max_distance(source, 100000.0f);
      if (s < scene.directSources) tessaro_source_set_priority(source, kBinauralDirectPriority);
      sources_.push_back(source);
    }
    listener_ = tessaro_listener_create(context_, 2, 2);
    ASSERT_NE(listener_, nullptr);
    tessaro_listener_buffer_reset(listener_);
    hrtf_ = tessaro_hrtf_create(TESSARO_DEFAULT_HRTF_PATH);
    ASSERT_NE(hrtf_, nullptr);
    ASSERT_TRUE(tessaro_hrtf_is_valid(hrtf_));
    tessaro_listener_set_hrtf(listener_, hrtf_);

    std::mt19937 generator(7);
    std::uniform_real_distribution<float> uniform(-0.25f, 0.25f);
    noise_.resize(kSources * kFrames);
    for (float& v : noise_) v = uniform(generator);
    output_.assign(2 * kFrames, 0.0f);
  }

  void TearDown() override {
    tessaro_listener_destroy(listener_);
    tessaro_hrtf_destroy(hrtf_);
    for (tessaro_source* source : sources_) tessaro_source_destroy(source);
    tessaro_context_destroy(context_);
  }

  // One block as the host runs it. Nothing here may allocate, not even a test assertion.
  void RunBlock(int block) {
    const bool moving = GetParam().moving;
    if (moving || block == 0) {
      const float half = 0.01f * block;
      tessaro_listener_set_orientation(listener_, 0.0f, std::sin(half), 0.0f, std::cos(half));
    }
    for (int s = 0; s < kSources; ++s) {
      tessaro_source* source = sources_[s];
      if (moving || block == 0) {
        const float angle = 0.1f * s + 0.02f * block;
        tessaro_source_set_position(source, 2.0f * std::sin(angle), 0.05f * (s % 9),
                                    -2.0f * std::cos(angle));
      }
      tessaro_source_buffer_reset(source);
      tessaro_source_buffer_write(source, noise_.data() + s * kFrames,
                                  tessaro_source_buffer_space(source));
    }
    tessaro_context_process(context_);
    tessaro_listener_buffer_read(listener_, output_.data(),
                                 tessaro_listener_buffer_size(listener_));
  }

  double OutputEnergy() const {
    double energy = 0.0;
    for (float v : output_) energy += double(v) * v;
    return energy;
  }

  tessaro_context* context_ = nullptr;
  tessaro_listener* listener_ = nullptr;
  tessaro_hrtf* hrtf_ = nullptr;
  std::vector<tessaro_source*> sources_;
  std::vector<float> noise_;
  std::vector<float> output_;
};

// The hook must see the engine's own allocations, across the shared library, or a count of zero
// below would mean nothing.
TEST_P(BlockCycle, HookSeesTheEnginesAllocations) {
  if (!allocation_hook::CountsProcess()) GTEST_SKIP() << "the sanitizer owns the allocator";
  const long before = allocation_hook::ProcessCount();
  tessaro_source* extra = tessaro_source_create(context_);
  const long allocations = allocation_hook::ProcessCount() - before;
  tessaro_source_destroy(extra);
  EXPECT_GT(allocations, 0);
}

// Sanitizer builds still run the cycle (for their own checks) but cannot count.
TEST_P(BlockCycle, AllocatesNothingAfterTheFirstBlock) {
  RunBlock(0);
  const long before = allocation_hook::ProcessCount();
  for (int block = 1; block <= kMeasuredBlocks; ++block) RunBlock(block);
  const long allocations = allocation_hook::ProcessCount() - before;
  // A cycle that rendered nothing would prove nothing.
  EXPECT_GT(OutputEnergy(), 0.0);
  if (!allocation_hook::CountsProcess()) GTEST_SKIP() << "the sanitizer owns the allocator";
  EXPECT_EQ(allocations, 0) << "allocations in " << kMeasuredBlocks << " blocks";
}

INSTANTIATE_TEST_SUITE_P(Scenes, BlockCycle,
                         ::testing::Values(Scene{6, false, 0}, Scene{6, true, 0}, Scene{3, true, 0},
                                           Scene{12, true, 0}, Scene{6, true, 8}),
                         [](const ::testing::TestParamInfo<Scene>& info) {
                           const Scene& s = info.param;
                           return "Order" + std::to_string(s.order) +
                                  (s.moving ? "Moving" : "Still") +
                                  std::to_string(s.directSources) + "Direct";
                         });

}  // namespace
