/*
 * Owns the life of the renderer, which exists only while a listener has both a context and an
 * HRTF. Creating it also builds the renderer side of the beds, sources and room already in the
 * context, and destroying it takes them down first. Updates forward single values from the
 * listener's record, and reading copies the mixed binaural frame out from the read position.
 */
#include <climits>

#include "binding_common.h"
#include "hx_memory.h"
#include "tessaro_binding.h"

namespace {

int ClampToInt(size_t value) { return value > INT_MAX ? INT_MAX : static_cast<int>(value); }

void SendPosition(tessaro_listener* listener) {
  const RendererPoint point = ToRendererFrame(listener->context, listener->position);
  MOX_mixerSetListenerPosition(listener->renderer, point.x, point.y, point.z, nullptr);
  // Speaker beds are placed relative to the listener, so their sources have to move with it.
  ForEach<tessaro_bed>(listener->context->beds,
                       [](tessaro_bed* bed) { mox_bed_update_position(bed); });
}

}  // namespace

extern "C" {

void mox_listener_create(tessaro_listener* listener) {
  // Cleared first, so the early return below leaves a null renderer rather than an undefined one.
  listener->renderer = nullptr;
  tessaro_context* context = listener->context;
  if (context == nullptr || listener->hrtf == nullptr) return;
  const int rate =
      context->sample_rate > INT_MAX ? INT_MAX : static_cast<int>(context->sample_rate);
  // Stored in the listener before the loops below, because each object looks its renderer up
  // through its context's listener. The context must therefore already point to this listener. If
  // creation fails, the bed step finds no renderer and does nothing.
  listener->renderer = MOX_mixerCreate(context->hoa_order, listener->hrtf->descriptor, rate, true,
                                       MOX_OUTPUT_BINAURAL, MOX_AMBISONIC_FORMAT_NONE,
                                       ClampToInt(context->buffer_size), 0, nullptr);
  ForEach<tessaro_bed>(context->beds, [](tessaro_bed* bed) { mox_bed_create(bed); });
  ForEach<tessaro_source>(context->sources,
                          [](tessaro_source* source) { mox_source_create(source); });
  if (context->room != nullptr) mox_room_create(context->room);
  if (listener->renderer == nullptr) return;
  MOX_mixerSetHrtf(listener->renderer, listener->hrtf->descriptor, nullptr);
  SendPosition(listener);
  const float* q = listener->orientation;
  MOX_mixerSetQuaternion(listener->renderer, q[0], q[1], q[2], q[3], nullptr);
  MOX_mixerSetOutputGain(listener->renderer, listener->output_gain, nullptr);
}

// Covers three changes: a new HRTF is swapped into the running renderer, a removed one tears the
// renderer down, and a first one creates it.
void mox_listener_update_hrtf(tessaro_listener* listener) {
  if (listener->context == nullptr) return;
  if (listener->renderer != nullptr) {
    if (listener->hrtf != nullptr) {
      MOX_mixerSetHrtf(listener->renderer, listener->hrtf->descriptor, nullptr);
    } else {
      mox_listener_destroy(listener);
    }
  } else if (listener->hrtf != nullptr) {
    mox_listener_create(listener);
  }
}

void mox_listener_update_enabled(tessaro_listener*) {}

void mox_listener_update_position(tessaro_listener* listener) {
  if (listener->context == nullptr || listener->renderer == nullptr) return;
  SendPosition(listener);
}

// Only the listener turns; speaker sources keep their positions, since their offsets are not
// rotated.
void mox_listener_update_orientation(tessaro_listener* listener) {
  if (listener->context == nullptr || listener->renderer == nullptr) return;
  const float* q = listener->orientation;
  MOX_mixerSetQuaternion(listener->renderer, q[0], q[1], q[2], q[3], nullptr);
}

void mox_listener_update_output_gain(tessaro_listener* listener) {
  if (listener->context == nullptr || listener->renderer == nullptr) return;
  MOX_mixerSetOutputGain(listener->renderer, listener->output_gain, nullptr);
}

void mox_listener_destroy(tessaro_listener* listener) {
  tessaro_context* context = listener->context;
  if (context == nullptr || listener->renderer == nullptr) return;
  // Beds find the renderer through the listener to release their elements, so they go before the
  // mixer is destroyed and the pointer cleared.
  ForEach<tessaro_bed>(context->beds, [](tessaro_bed* bed) { mox_bed_destroy(bed); });
  ForEach<tessaro_source>(context->sources,
                          [](tessaro_source* source) { mox_source_destroy(source); });
  if (context->room != nullptr) mox_room_destroy(context->room);
  MOX_mixerDestroy(listener->renderer);
  // Makes a second call return early and lets a later HRTF create a new renderer.
  listener->renderer = nullptr;
}

void mox_listener_buffer_read(tessaro_listener* listener, float* destination, size_t frames) {
  // A zero channel count would divide by zero in the rounding below.
  if (listener->renderer == nullptr || listener->channels == 0) return;
  const float* output = MOX_mixerGetOutputFrame(listener->renderer, nullptr);
  if (output == nullptr) return;
  // The binaural output frame holds two channels per frame; a listener of another width reads
  // the same floats, never past the frame.
  const size_t floats = 2 * FramesThatFit(listener->renderer, 0, SIZE_MAX);
  const size_t start = listener->read_position * listener->channels;
  if (start >= floats) return;
  size_t count = frames * listener->channels;
  // Cuts the request to whole frames of the listener's width. At read position 500 of 512 with two
  // channels, start is 1000, 24 floats remain, and a request for 100 frames copies 12. With three
  // channels from 0, 1023 of the 1024 floats are copied. The rest of the destination is left as it
  // was.
  if (count > floats - start) count = (floats - start) / listener->channels * listener->channels;
  hx_memcpy(destination, output + start, count * sizeof(float));
}

}  // extern "C"
