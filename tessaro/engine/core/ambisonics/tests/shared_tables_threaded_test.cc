#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

#include "ambisonics/ambisonic_tables.h"
#include "ambisonics/sh_rotation.h"

namespace tessaro {

namespace {

// Under CTest each test runs in its own process, so these threads race for the very first fill
// of the process-wide tables (ThreadSanitizer watches them in CI).
TEST(SharedTables, ThreadsCreatingTheirFirstMixersTogetherSeeCompleteTables) {
  constexpr int kThreads = 8;
  std::atomic<bool> start{false};
  std::vector<double> n3d(kThreads), root(kThreads);
  std::vector<int> shift(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      while (!start.load()) std::this_thread::yield();
      InitEncode();
      InitIvanicSHRotate();
      n3d[t] = gSN3D_to_N3D[12];
      root[t] = tab_NFroots_ReAbs[12 * 11 / 2];
      shift[t] = idxShiftTable[12];
    });
  }
  start.store(true);
  for (auto& thread : threads) thread.join();
  for (int t = 0; t < kThreads; ++t) {
    EXPECT_EQ(n3d[t], 5.0);
    EXPECT_EQ(root[t], root[0]);
    EXPECT_LT(root[t], 0.0);
    EXPECT_EQ(shift[t], 2300);
  }
}

}  // namespace

}  // namespace tessaro
