// Shared fixtures of the engine interface tests: the measured default HRTF set, a context bound
// to a renderer, and views of the renderer objects behind the top-layer handles.
#ifndef TESSARO_ENGINE_API_CONTEXT_TESTS_CONTEXT_TEST_SUPPORT_H_
#define TESSARO_ENGINE_API_CONTEXT_TESTS_CONTEXT_TEST_SUPPORT_H_

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "context_records.h"
#include "tessaro.h"
#include "tessaro_low.h"

namespace context_test {

// The bytes of the default set, read once; empty when the file is missing.
const std::vector<uint8_t>& DefaultImage();
// A new handle over a copy of the default set; null when the file is missing.
tessaro_hrtf* NewDefaultHrtf();

// A context at 48000 Hz, 256 frames, order 3, with a stereo listener that has the default set.
class BoundContextTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  MOX_Mixer* Renderer() const { return listener_ != nullptr ? listener_->renderer : nullptr; }

  tessaro_context* context_ = nullptr;
  tessaro_listener* listener_ = nullptr;
  tessaro_hrtf* hrtf_ = nullptr;
};

struct Point {
  float x, y, z;
};

// Where the renderer has the source; NaN when it has none.
Point RendererPosition(const MOX_Source* source);
Point RendererListenerPosition(const MOX_Mixer* mixer);

}  // namespace context_test

#define SKIP_WITHOUT_DEFAULT_SET()                                              \
  do {                                                                          \
    if (context_test::DefaultImage().empty()) GTEST_SKIP() << "no default set"; \
  } while (0)

#endif  // TESSARO_ENGINE_API_CONTEXT_TESTS_CONTEXT_TEST_SUPPORT_H_
