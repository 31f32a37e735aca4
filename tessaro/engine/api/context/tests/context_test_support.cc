/*
 * Supplies the set and the bound fixture that the context tests start from, and reads positions
 * straight from the renderer. SetUp goes image, context, listener, set: the renderer checked at
 * its end is expected once the listener has been given a set. When the image is empty it skips
 * before creating anything, and TearDown, which GoogleTest still runs, hands null members to the
 * destroy calls.
 */
#include "context_test_support.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>

namespace context_test {

const std::vector<uint8_t>& DefaultImage() {
  static const std::vector<uint8_t> image = [] {
    std::ifstream file(TESSARO_DEFAULT_HRTF_PATH, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(file),
                                std::istreambuf_iterator<char>());
  }();
  return image;
}

tessaro_hrtf* NewDefaultHrtf() {
  const std::vector<uint8_t>& image = DefaultImage();
  if (image.empty()) return nullptr;
  return tessaro_hrtf_create_buffer(image.data(), image.size());
}

void BoundContextTest::SetUp() {
  SKIP_WITHOUT_DEFAULT_SET();
  context_ = tessaro_context_create(48000, 256);
  tessaro_context_set_hoa_order(context_, 3);
  listener_ = tessaro_listener_create(context_, 2, TESSARO_LAYOUT_STEREO);
  hrtf_ = NewDefaultHrtf();
  tessaro_listener_set_hrtf(listener_, hrtf_);
  ASSERT_NE(Renderer(), nullptr);
}

void BoundContextTest::TearDown() {
  tessaro_listener_destroy(listener_);
  tessaro_hrtf_destroy(hrtf_);
  tessaro_context_destroy(context_);
}

Point RendererPosition(const MOX_Source* source) {
  // Equality with NaN is false, so a getter that writes nothing cannot pass a position check.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  Point point{nan, nan, nan};
  MOX_sourceGetPosition(source, &point.x, &point.y, &point.z, nullptr);
  return point;
}

Point RendererListenerPosition(const MOX_Mixer* mixer) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  Point point{nan, nan, nan};
  MOX_mixerGetListenerPosition(mixer, &point.x, &point.y, &point.z, nullptr);
  return point;
}

}  // namespace context_test
