// The frame path of the encoder and the rotation must not allocate. This executable counts every
// heap allocation of the process by interposing the C allocator (glibc keeps its own entry
// points as __libc_*); sanitizer builds bring their own allocator, so the check is skipped there.
#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <vector>

#include "ambisonics/ambisonic_encoder.h"
#include "ambisonics/ambisonic_transformer.h"

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define TESSARO_SANITIZED_BUILD 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || \
    __has_feature(memory_sanitizer)
#define TESSARO_SANITIZED_BUILD 1
#endif
#endif

#if defined(TESSARO_SANITIZED_BUILD)
#define TESSARO_COUNTS_ALLOCATIONS 0
#else
#define TESSARO_COUNTS_ALLOCATIONS 1

namespace {
std::atomic<long> allocationCount{0};
}  // namespace

extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* block, size_t size);

void* malloc(size_t size) {
  allocationCount.fetch_add(1, std::memory_order_relaxed);
  return __libc_malloc(size);
}

void* calloc(size_t count, size_t size) {
  allocationCount.fetch_add(1, std::memory_order_relaxed);
  return __libc_calloc(count, size);
}

void* realloc(void* block, size_t size) {
  allocationCount.fetch_add(1, std::memory_order_relaxed);
  return __libc_realloc(block, size);
}
}
#endif

namespace {

constexpr int kOrder = 6;
constexpr int kFrames = 256;

TEST(FramePath, EncodingMovingAndRotatingAllocateNothing) {
#if !TESSARO_COUNTS_ALLOCATIONS
  GTEST_SKIP() << "the sanitizer owns the allocator";
#else
  const AmbisonicFormat format(48000, 340, kOrder, kOrder, AmbisonicFormat::kSidN3D);
  const int channels = format.GetChannelCount();
  const long atSetUp = allocationCount.load();
  AmbisonicEncoder* encoder = nullptr;
  AmbisonicTransformer* transformer = nullptr;
  ASSERT_EQ(AmbisonicEncoder::Create(encoder, format, kFrames, true), 0);
  ASSERT_EQ(AmbisonicTransformer::Create(transformer, format, true), 0);
  Attenuation law;
  std::vector<ElementarySourceDescription*> sources(8);
  for (size_t s = 0; s < sources.size(); ++s) {
    ASSERT_EQ(encoder->NewSource(sources[s], 0.3f * s, 0.1f, 2.0f, &law), 0);
  }
  std::vector<float> input(kFrames, 0.5f);
  std::vector<std::vector<float> > room(channels, std::vector<float>(kFrames));
  std::vector<std::vector<float> > head(channels, std::vector<float>(kFrames));
  std::vector<float*> roomChannels, headChannels;
  std::vector<const float*> roomInputs;
  for (int c = 0; c < channels; ++c) {
    roomChannels.push_back(room[c].data());
    roomInputs.push_back(room[c].data());
    headChannels.push_back(head[c].data());
  }

  const long before = allocationCount.load();
  ASSERT_GT(before, atSetUp) << "the counter does not see the set-up's allocations";
  for (int frame = 0; frame < 4; ++frame) {
    for (size_t s = 0; s < sources.size(); ++s) {
      encoder->SetSourcePosition(sources[s], 0.3f * s + 0.01f * frame, 0.1f, 2.0f + frame);
      if (s == 0) {
        encoder->EncodeIndividual(sources[s], input.data(), roomChannels.data(), kOrder, 0,
                                  kFrames);
      } else {
        encoder->EncodeIndividualAdd(sources[s], input.data(), roomChannels.data(), kOrder, 0,
                                     kFrames);
      }
    }
    transformer->SetListenerRotation(RotationMatrix(0.1f * frame, 0.2f, -0.1f));
    transformer->ApplyRotation(frame > 0);
    transformer->DoTransform(roomInputs.data(), headChannels.data(), kFrames);
  }
  EXPECT_EQ(allocationCount.load() - before, 0);

  AmbisonicTransformer::Destroy(transformer);
  AmbisonicEncoder::Destroy(encoder);
#endif
}

}  // namespace
