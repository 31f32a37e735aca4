// The scene the renderer bridge sets up, built directly on the engine's C interface: one context
// at the rate with 256-frame buffers and order 6, 64 sources that the distance law never
// attenuates (the layout's placed at (10x, 10z, 10 - 10y) metres and enabled, the rest
// disabled), a stereo listener with an HRTF set. The bridge's tests take it as their reference
// and its benchmark as the engine's own block cycle.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "SpeakerSets.h"
#include "hx_quaternion.h"
#include "tessaro.h"

// n speakers on a ring of radius 0.4 around the room's centre, alternating in height.
inline SpeakerSets binauralRingLayout(int n) {
  SpeakerSets layout{};
  layout.count = n;
  for (int i = 0; i < n; ++i) {
    const double angle = 2.0 * 3.14159265358979323846 * i / n;
    layout.speakers[i].x = static_cast<float>(0.5 + 0.4 * std::sin(angle));
    layout.speakers[i].y = static_cast<float>(0.5 + 0.4 * std::cos(angle));
    layout.speakers[i].z = i % 2 ? 0.7f : 0.4f;
    layout.speakers[i].weight = 1.0f;
  }
  return layout;
}

// A normalised room point (x, y, z), as the bridge's listener position takes it.
inline speakerPoint binauralRoomPoint(float x, float y, float z) {
  speakerPoint point{};
  point.x = x;
  point.y = y;
  point.z = z;
  return point;
}

class BinauralEngineScene {
 public:
  static constexpr int chunkFrames = 256;

  BinauralEngineScene(const std::string& hrtfPath, uint32_t rate, const SpeakerSets& layout,
                      _HXQuaternion orientation, std::array<float, 3> listenerPosition)
      : speakerCount(layout.count) {
    context = tessaro_context_create(rate, chunkFrames);
    tessaro_context_set_hoa_order(context, 6);
    for (int i = 0; i < 64; ++i) {
      tessaro_source* source = tessaro_source_create(context);
      tessaro_source_set_rolloff_min_distance(source, 10000.0f);
      tessaro_source_set_rolloff_max_distance(source, 100000.0f);
      tessaro_source_set_enabled(source, i < layout.count);
      if (i < layout.count) {
        const speakerPoint& s = layout.speakers[i];
        tessaro_source_set_position(source, 10.0f * s.x, 10.0f * s.z, 10.0f - 10.0f * s.y);
      }
      sources.push_back(source);
    }
    listener = tessaro_listener_create(context, 2, TESSARO_LAYOUT_STEREO);
    hrtf = tessaro_hrtf_create(hrtfPath.c_str());
    tessaro_listener_set_position(listener, listenerPosition[0], listenerPosition[1],
                                  listenerPosition[2]);
    tessaro_listener_set_orientation(listener, orientation.x, orientation.y, orientation.z,
                                     orientation.w);
    tessaro_listener_set_hrtf(listener, hrtf);
  }
  ~BinauralEngineScene() {
    tessaro_listener_destroy(listener);
    tessaro_hrtf_destroy(hrtf);
    for (tessaro_source* source : sources) tessaro_source_destroy(source);
    tessaro_context_destroy(context);
  }
  BinauralEngineScene(const BinauralEngineScene&) = delete;
  BinauralEngineScene& operator=(const BinauralEngineScene&) = delete;

  bool rendering() const { return tessaro_listener_is_rendering(listener); }

  // One engine buffer: feeds[i] holds 256 frames for speaker i; `ears` receives 256 interleaved
  // stereo frames.
  void renderChunk(const float* const* feeds, float* ears) {
    for (int i = 0; i < speakerCount; ++i) {
      tessaro_source_buffer_reset(sources[static_cast<size_t>(i)]);
      tessaro_source_buffer_write(sources[static_cast<size_t>(i)], feeds[i], chunkFrames);
    }
    tessaro_context_process(context);
    tessaro_listener_buffer_read(listener, ears, chunkFrames);
  }

 private:
  int speakerCount;
  tessaro_context* context = nullptr;
  std::vector<tessaro_source*> sources;
  tessaro_listener* listener = nullptr;
  tessaro_hrtf* hrtf = nullptr;
};
