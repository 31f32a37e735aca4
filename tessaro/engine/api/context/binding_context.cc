/*
 * Passes context settings to the renderer and runs the processing cycle. A cycle rewinds the write
 * positions of enabled beds and sources, then rewinds the listener's read position and mixes what
 * was written.
 */
#include <climits>

#include "binding_common.h"
#include "tessaro_binding.h"

extern "C" {

void mox_context_create(tessaro_context*) {}

void mox_context_destroy(tessaro_context* context) {
  // Also releases the renderer side of the beds, sources and room.
  if (context->listener != nullptr) mox_listener_destroy(context->listener);
}

void mox_context_update_sample_rate(tessaro_context* context) {
  MOX_Mixer* renderer = RendererOf(context);
  if (renderer == nullptr) return;
  const int rate =
      context->sample_rate > INT_MAX ? INT_MAX : static_cast<int>(context->sample_rate);
  MOX_mixerSetSampleRate(renderer, rate, nullptr);
}

void mox_context_update_buffer_size(tessaro_context* context) {
  // Positions counted against the old size are void, with or without a renderer.
  ForEach<tessaro_bed>(context->beds, [](tessaro_bed* bed) { bed->write_position = 0; });
  ForEach<tessaro_source>(context->sources,
                          [](tessaro_source* source) { source->write_position = 0; });
  MOX_Mixer* renderer = RendererOf(context);
  if (renderer == nullptr) return;
  // Moves reading to the end of the cycle until the next mix sets it back to 0.
  context->listener->read_position = context->buffer_size;
  const int frames =
      context->buffer_size > INT_MAX ? INT_MAX : static_cast<int>(context->buffer_size);
  MOX_mixerSetFrameLength(renderer, frames, nullptr);
}

void mox_context_update_hoa_order(tessaro_context* context) {
  MOX_Mixer* renderer = RendererOf(context);
  if (renderer == nullptr) return;
  MOX_mixerSetHoaOrder(renderer, context->hoa_order, nullptr);
}

void mox_context_process(tessaro_context* context) {
  ForEach<tessaro_bed>(context->beds, [](tessaro_bed* bed) {
    // A disabled bed keeps its position, so once full it accepts no more frames until it is
    // enabled again.
    if (bed->enabled) bed->write_position = 0;
  });
  ForEach<tessaro_source>(context->sources, [](tessaro_source* source) {
    if (source->enabled) source->write_position = 0;
  });
  tessaro_listener* listener = context->listener;
  if (listener == nullptr || !listener->enabled) return;
  listener->read_position = 0;
  if (listener->renderer != nullptr) MOX_mixerMix(listener->renderer, nullptr);
}

}  // extern "C"
