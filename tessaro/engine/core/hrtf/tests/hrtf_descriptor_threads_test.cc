// Descriptors made on several threads at once share the process-wide handler table, and one
// loaded descriptor serves several readers at once.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "hrtf/hrtf_descriptor.h"
#include "hrtf/hrtf_descriptor_indexer.h"
#include "small_set_fixture.h"

namespace tessaro {

namespace {

using hrtf::HrtfDescriptorIndexer;
using hrtf::HrtfReadOnlyDescriptor;

// Each thread makes its own descriptors and shares only the constant image. Failures merely leave
// the count short, and the main thread checks it: 4 threads * 20 rounds = 80.
TEST(DescriptorThreads, ConcurrentCreationAndLoadingAgree) {
  const hrtf_test::SmallSet set;
  std::atomic<int> loaded{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 20; ++i) {
        HrtfReadOnlyDescriptor* descriptor = nullptr;
        if (HrtfReadOnlyDescriptor::Create(descriptor) != 0) return;
        if (descriptor->Load(set.image.data(), set.image.size()) == 0) ++loaded;
        HrtfReadOnlyDescriptor::Destroy(descriptor);
      }
    });
  }
  // The lambdas capture locals by reference, so every thread must end before the count is read and
  // the locals go.
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(loaded.load(), 80);
}

// The descriptor is shared, but each thread has its own indexer, since an indexer remembers its
// last selection.
TEST(DescriptorThreads, OneLoadedSetServesSeveralIndexersAtOnce) {
  const hrtf_test::SmallSet set;
  HrtfReadOnlyDescriptor* descriptor = nullptr;
  ASSERT_EQ(HrtfReadOnlyDescriptor::Create(descriptor), 0);
  ASSERT_EQ(descriptor->Load(set.image.data(), set.image.size()), 0);
  std::atomic<int> found{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&] {
      HrtfDescriptorIndexer* indexer = nullptr;
      if (HrtfDescriptorIndexer::Create(indexer, descriptor) == 0) {
        for (int i = 0; i < 50; ++i) {
          // The direction (1.5, 0.2) is close to the left speaker at (1.5707964, 0.25) and far
          // from the front one at (0, 0). All three checks must hold for a round to count, 4 * 50
          // = 200 in all.
          if (indexer->SelectBinauralDirectSpeaker(1, 1, 1.5f, 0.2f, 48000.0f) == 0 &&
              indexer->SpeakerA() == set.speakerLeft &&
              indexer->SelectHoaFilter(1, 1, 48000.0f) == 0) {
            ++found;
          }
        }
      }
      HrtfDescriptorIndexer::Destroy(indexer);
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(found.load(), 200);
  // Released only after the join, because the indexers in the threads work on this descriptor.
  HrtfReadOnlyDescriptor::Destroy(descriptor);
}

}  // namespace

}  // namespace tessaro
