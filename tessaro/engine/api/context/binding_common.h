// Shared steps of the binding layer: finding the renderer of an object's context, walking the
// registries and taking points into the renderer's frame.
#ifndef TESSARO_ENGINE_API_CONTEXT_BINDING_COMMON_H_
#define TESSARO_ENGINE_API_CONTEXT_BINDING_COMMON_H_

#include <cstddef>

#include "context_records.h"
#include "tessaro_low.h"

// The renderer of a bound context; null for a null or unbound context.
inline MOX_Mixer* RendererOf(const tessaro_context* context) {
  if (context == nullptr || context->listener == nullptr) return nullptr;
  return context->listener->renderer;
}

// Frames of one cycle from `position` on: the renderer's frame length while there is one (a
// buffer size it refused is never rendered), else the context's buffer size; 0 without a
// context.
inline size_t CycleFramesFrom(const tessaro_context* context, size_t position) {
  // Without a renderer the cycle still never exceeds the longest frame a renderer accepts
  // (tessaro_low.h), so a refused buffer size is not advertised either.
  constexpr size_t kLongestFrame = 65536;
  if (context == nullptr) return 0;
  size_t size = context->buffer_size < kLongestFrame ? context->buffer_size : kLongestFrame;
  if (MOX_Mixer* renderer = RendererOf(context)) {
    const int length = MOX_mixerGetFrameLength(renderer, nullptr);
    size = length > 0 ? static_cast<size_t>(length) : 0;
  }
  return position < size ? size - position : 0;
}

template <typename Object, typename Function>
void ForEach(_HXList* registry, Function function) {
  _HXListIterator iterator;
  hx_list_iterator(registry, &iterator);
  void* object = nullptr;
  while (hx_list_iterator_next(&iterator, &object)) function(static_cast<Object*>(object));
}

struct RendererPoint {
  float x, y, z;
};

// Interface frame (x right, y up, z backwards) to renderer frame (x ahead, y left, z up),
// relative to the room's centre.
inline RendererPoint ToRendererFrame(const tessaro_context* context, const float* point) {
  const float* room = context->room != nullptr ? context->room->position : nullptr;
  const float rx = room ? room[0] : 0.0f;
  const float ry = room ? room[1] : 0.0f;
  const float rz = room ? room[2] : 0.0f;
  return RendererPoint{rz - point[2], rx - point[0], point[1] - ry};
}

// Frames from `position` on that still fit in the renderer's buffers, which hold one frame of
// the mixer's frame length.
inline size_t FramesThatFit(MOX_Mixer* renderer, size_t position, size_t frames) {
  const int length = MOX_mixerGetFrameLength(renderer, nullptr);
  const size_t capacity = length > 0 ? static_cast<size_t>(length) : 0;
  if (position >= capacity) return 0;
  return frames < capacity - position ? frames : capacity - position;
}

#endif  // TESSARO_ENGINE_API_CONTEXT_BINDING_COMMON_H_
