/*
 * Keeps a listener's settings and output position and passes changes to the binding layer, which
 * looks after the renderer. Two HRTF handles are tracked, the one that was set and the one the
 * renderer reads, and both list the listener as a user for as long as it refers to them. The
 * position, orientation, offset and gain setters forward a value only when it differs from the
 * stored one. A listener can outlive its context, so code that follows the context pointer has to
 * allow for null.
 */
#include "binding_common.h"
#include "change_detection.h"
#include "context_records.h"
#include "hx_memory.h"
#include "speaker_offsets.h"
#include "tessaro_binding.h"
#include "tessaro_listener.h"

namespace {

// Layout numbers of 8 and below fail here; the ambisonic ones run from 9 up to, but not including,
// the count.
bool AmbisonicLayout(uint32_t layout) { return layout >= 9 && layout < TESSARO_LAYOUT_COUNT; }

// A handle lists the listeners that refer to it, so that destroying it can take it off them.
bool RegisterHrtfUser(tessaro_hrtf* hrtf, tessaro_listener* listener) {
  // No handle means nothing to register, which counts as success. A listener already in the list
  // is not added again, so that a single erase takes it off; false means the list could not grow.
  if (hrtf == nullptr || hx_list_find(hrtf->listeners, listener) != nullptr) return true;
  return hx_list_push_back(hrtf->listeners, listener) != nullptr;
}

void UnregisterHrtfUser(tessaro_hrtf* hrtf, tessaro_listener* listener) {
  if (hrtf == nullptr) return;
  // A missing entry is normal: tessaro_listener_destroy comes here for both of its handles, and
  // when they are the same one the second call finds nothing.
  _HXListNode* node = hx_list_find(hrtf->listeners, listener);
  if (node != nullptr) hx_list_erase(hrtf->listeners, node);
}

// The entry must stay while either field names the handle, because tessaro_hrtf_destroy finds its
// listeners through it. With hrtf at B and renderer_hrtf at A, both handles keep the listener.
void DropUnusedHrtf(tessaro_hrtf* hrtf, tessaro_listener* listener) {
  if (hrtf != listener->hrtf && hrtf != listener->renderer_hrtf) {
    UnregisterHrtfUser(hrtf, listener);
  }
}

// After a change of the set: the renderer took the new handle's set, kept the previous one
// (it refuses a handle whose bytes are not a set) or is gone.
tessaro_hrtf* HandleRendered(const tessaro_listener* listener, tessaro_hrtf* previous) {
  if (listener->renderer == nullptr) return nullptr;
  const tessaro_hrtf* current = listener->hrtf;
  // The null test keeps an invalid handle, which has no descriptor, from matching a renderer that
  // answers null.
  if (current != nullptr && current->descriptor != nullptr &&
      MOX_mixerGetHrtf(listener->renderer, nullptr) == current->descriptor) {
    return listener->hrtf;
  }
  return previous;
}

size_t FramesLeft(const tessaro_listener* listener) {
  return CycleFramesFrom(listener->context, listener->read_position);
}

}  // namespace

extern "C" {

tessaro_listener* tessaro_listener_create(tessaro_context* context, uint32_t channels,
                                          uint32_t layout) {
  // A second listener would own a second renderer that the context cannot reach.
  if (context == nullptr || context->listener != nullptr) return nullptr;
  // A speaker layout has to fit the channel count. An ambisonic one is not compared with it here
  // and meets just the upper limit below.
  if (!SpeakerLayoutFits(layout, channels) && !AmbisonicLayout(layout)) return nullptr;
  if (channels > kMaxAmbisonicChannels) return nullptr;
  tessaro_listener* listener = static_cast<tessaro_listener*>(hx_malloc(sizeof(tessaro_listener)));
  if (listener == nullptr) return nullptr;
  listener->speaker_offsets = nullptr;
  // Ambisonic layouts keep a null table, which the offset getter and setter take to mean that
  // there are no offsets.
  if (IsSpeakerLayout(layout)) {
    listener->speaker_offsets = CreateSpeakerOffsets(layout, channels);
    if (listener->speaker_offsets == nullptr) {
      hx_free(listener);
      return nullptr;
    }
  }
  listener->context = context;
  listener->channels = channels;
  listener->layout = layout;
  listener->hrtf = nullptr;
  listener->renderer_hrtf = nullptr;
  listener->enabled = true;
  listener->output_gain = 1.0f;
  listener->position[0] = listener->position[1] = listener->position[2] = 0.0f;
  listener->orientation[0] = listener->orientation[1] = listener->orientation[2] = 0.0f;
  // With x, y and z at 0, a w of 1 makes the identity quaternion, so the listener starts
  // unrotated.
  listener->orientation[3] = 1.0f;
  // Starts at the end of the buffer, 512 for a buffer of 512 frames, the same state that
  // tessaro_listener_buffer_reset restores.
  listener->read_position = context->buffer_size;
  listener->renderer = nullptr;
  // Linked before the binding call, so that code which goes through the context finds the
  // listener.
  context->listener = listener;
  mox_listener_create(listener);
  return listener;
}

void tessaro_listener_destroy(tessaro_listener* listener) {
  if (listener == nullptr) return;
  // The renderer goes first, while the handles and the context link are still in place.
  mox_listener_destroy(listener);
  // Clearing the link lets tessaro_listener_create accept a new listener for this context. Once
  // the context is destroyed there is no link left to clear.
  if (listener->context != nullptr && listener->context->listener == listener) {
    listener->context->listener = nullptr;
  }
  UnregisterHrtfUser(listener->hrtf, listener);
  UnregisterHrtfUser(listener->renderer_hrtf, listener);
  hx_free(listener->speaker_offsets);
  hx_free(listener);
}

tessaro_context* tessaro_listener_context(const tessaro_listener* listener) {
  return listener->context;
}

bool tessaro_listener_enabled(const tessaro_listener* listener) { return listener->enabled; }

void tessaro_listener_set_enabled(tessaro_listener* listener, bool enabled) {
  if (listener->enabled == enabled) return;
  listener->enabled = enabled;
  mox_listener_update_enabled(listener);
}

tessaro_hrtf* tessaro_listener_hrtf(const tessaro_listener* listener) { return listener->hrtf; }

void tessaro_listener_set_hrtf(tessaro_listener* listener, tessaro_hrtf* hrtf) {
  if (listener->hrtf == hrtf) return;
  // Registered before anything changes: if the list cannot grow, the listener keeps its old set
  // untouched.
  if (!RegisterHrtfUser(hrtf, listener)) return;
  tessaro_hrtf* previous = listener->hrtf;
  // The old handles can differ, so both are remembered. Say A is rendered and an invalid B is set:
  // the renderer keeps A, and both stay listed. If a valid C is then set and the renderer takes
  // it, previous is B, previously_rendered is A, and both are dropped.
  tessaro_hrtf* previously_rendered = listener->renderer_hrtf;
  listener->hrtf = hrtf;
  mox_listener_update_hrtf(listener);
  listener->renderer_hrtf = HandleRendered(listener, previously_rendered);
  // Has to follow the update of renderer_hrtf, since DropUnusedHrtf compares each old handle with
  // both current fields.
  DropUnusedHrtf(previous, listener);
  DropUnusedHrtf(previously_rendered, listener);
}

bool tessaro_listener_is_rendering(const tessaro_listener* listener) {
  if (listener == nullptr || listener->context == nullptr || listener->renderer == nullptr) {
    return false;
  }
  // Having a renderer is not enough; the answer depends on whether it has its filters.
  return MOX_mixerHasHoaFilters(listener->renderer, nullptr);
}

void tessaro_listener_speaker_offset(const tessaro_listener* listener, uint32_t index, float* x,
                                     float* y, float* z) {
  // A missing table or an index out of range yields zeros, not an error. The table holds three
  // floats per channel, so index 2 reads elements 6, 7 and 8.
  const bool present = listener->speaker_offsets != nullptr && index < listener->channels;
  *x = present ? listener->speaker_offsets[3 * index] : 0.0f;
  *y = present ? listener->speaker_offsets[3 * index + 1] : 0.0f;
  *z = present ? listener->speaker_offsets[3 * index + 2] : 0.0f;
}

void tessaro_listener_set_speaker_offset(tessaro_listener* listener, uint32_t index, float x,
                                         float y, float z) {
  if (listener->speaker_offsets == nullptr || index >= listener->channels) return;
  const float offset[3] = {x, y, z};
  if (!StoreIfChanged(&listener->speaker_offsets[3 * index], offset, 3)) return;
  // A changed offset goes out with the position update, the same call that a moved listener makes.
  mox_listener_update_position(listener);
}

void tessaro_listener_position(const tessaro_listener* listener, float* x, float* y, float* z) {
  *x = listener->position[0];
  *y = listener->position[1];
  *z = listener->position[2];
}

void tessaro_listener_set_position(tessaro_listener* listener, float x, float y, float z) {
  const float position[3] = {x, y, z};
  if (!StoreIfChanged(listener->position, position, 3)) return;
  mox_listener_update_position(listener);
}

void tessaro_listener_orientation(const tessaro_listener* listener, float* x, float* y, float* z,
                                  float* w) {
  *x = listener->orientation[0];
  *y = listener->orientation[1];
  *z = listener->orientation[2];
  *w = listener->orientation[3];
}

void tessaro_listener_set_orientation(tessaro_listener* listener, float x, float y, float z,
                                      float w) {
  const float orientation[4] = {x, y, z, w};
  // The quaternion is stored as given, without being normalised.
  if (!StoreIfChanged(listener->orientation, orientation, 4)) return;
  mox_listener_update_orientation(listener);
}

float tessaro_listener_output_gain(const tessaro_listener* listener) {
  return listener->output_gain;
}

void tessaro_listener_set_output_gain(tessaro_listener* listener, float gain) {
  // The gain is compared as an array of one, so it follows the same NaN rule as the vectors.
  if (!StoreIfChanged(&listener->output_gain, &gain, 1)) return;
  mox_listener_update_output_gain(listener);
}

tessaro_format tessaro_listener_buffer_format(const tessaro_listener* listener) {
  tessaro_format format;
  // The rate belongs to the context, so a detached listener reports 0, while channels and layout
  // are its own and stay valid.
  format.sample_rate = listener->context != nullptr ? listener->context->sample_rate : 0;
  format.sample_type = TESSARO_SAMPLE_F32;
  format.endianness = TESSARO_LITTLE_ENDIAN;
  format.reserved = 0;
  format.channels = listener->channels;
  format.layout = listener->layout;
  return format;
}

size_t tessaro_listener_buffer_size(const tessaro_listener* listener) {
  return FramesLeft(listener);
}

void tessaro_listener_buffer_read(tessaro_listener* listener, float* destination, size_t frames) {
  const size_t left = FramesLeft(listener);
  // A longer request is cut without telling the caller: with 100 frames left, asking for 256 reads
  // 100 and moves the position by 100. The size can be asked for beforehand with
  // tessaro_listener_buffer_size.
  if (frames > left) frames = left;
  if (frames == 0) return;
  mox_listener_buffer_read(listener, destination, frames);
  // Moved only after the read, because the binding call is given no start position and has the
  // listener's own to go by.
  listener->read_position += frames;
}

void tessaro_listener_buffer_reset(tessaro_listener* listener) {
  // Without a context there is no buffer size to go to, so the position stays as it is.
  if (listener->context != nullptr) listener->read_position = listener->context->buffer_size;
}

}  // extern "C"
