/*
 * Keeps the state of a mono sound source and mirrors each change into the renderer. A setter
 * stores the new value in the source record first and then calls the matching mox_source function,
 * which is handed only the record, so storing has to come before the call. Setting a value that is
 * already stored sends nothing. Samples go in at write_position, cut to the frames that are still
 * free, and the position moves on after each write until it is reset.
 */
#include "binding_common.h"
#include "change_detection.h"
#include "context_records.h"
#include "hx_memory.h"
#include "tessaro_binding.h"
#include "tessaro_source.h"

namespace {

// The space query and both writes count through this one function, so a caller that writes exactly
// the reported space loses nothing.
size_t FramesFree(const tessaro_source* source) {
  return CycleFramesFrom(source->context, source->write_position);
}

}  // namespace

extern "C" {

tessaro_source* tessaro_source_create(tessaro_context* context) {
  if (context == nullptr) return nullptr;
  // The memory is cast, not constructed, so the fields have to be assigned by hand before anything
  // reads them.
  tessaro_source* source = static_cast<tessaro_source*>(hx_malloc(sizeof(tessaro_source)));
  if (source == nullptr) return nullptr;
  source->context = context;
  source->enabled = true;
  source->input_gain = 1.0f;
  source->position[0] = 0.0f;
  source->position[1] = 0.0f;
  // One metre straight ahead, since z points backwards. A source at the room's centre cannot be
  // placed, so zeros would be a poor start.
  source->position[2] = -1.0f;
  // With w at 1 below this is the identity quaternion, no rotation.
  source->orientation[0] = source->orientation[1] = source->orientation[2] = 0.0f;
  source->orientation[3] = 1.0f;
  source->distance_rolloff_type = TESSARO_ROLLOFF_INVERSE_DISTANCE;
  source->rolloff_min_distance = 1.0f;
  source->rolloff_max_distance = 500.0f;
  source->priority = 0;
  source->write_position = 0;
  // Stays null until a renderer exists for the context.
  source->renderer_source = nullptr;
  // The source joins the list before it gets a renderer side, so a failure here only has to free
  // the record.
  if (hx_list_push_back(context->sources, source) == nullptr) {
    hx_free(source);
    return nullptr;
  }
  // Without a renderer this leaves renderer_source null; the source is bound later, when a
  // listener gets its HRTF set.
  mox_source_create(source);
  return source;
}

void tessaro_source_destroy(tessaro_source* source) {
  if (source == nullptr) return;
  // The renderer side goes first, while the record it is found through is still whole.
  mox_source_destroy(source);
  // A source without a context has no list to leave, but its record is freed all the same.
  if (source->context != nullptr) {
    _HXListNode* node = hx_list_find(source->context->sources, source);
    if (node != nullptr) hx_list_erase(source->context->sources, node);
  }
  hx_free(source);
}

tessaro_context* tessaro_source_context(const tessaro_source* source) { return source->context; }

bool tessaro_source_enabled(const tessaro_source* source) { return source->enabled; }

void tessaro_source_set_enabled(tessaro_source* source, bool enabled) {
  if (source->enabled == enabled) return;
  source->enabled = enabled;
  mox_source_update_enabled(source);
}

void tessaro_source_position(const tessaro_source* source, float* x, float* y, float* z) {
  *x = source->position[0];
  *y = source->position[1];
  *z = source->position[2];
}

void tessaro_source_set_position(tessaro_source* source, float x, float y, float z) {
  const float position[3] = {x, y, z};
  // StoreIfChanged both compares and stores, so the renderer call below already finds the new
  // position in the record.
  if (!StoreIfChanged(source->position, position, 3)) return;
  mox_source_update_position(source);
}

void tessaro_source_orientation(const tessaro_source* source, float* x, float* y, float* z,
                                float* w) {
  *x = source->orientation[0];
  *y = source->orientation[1];
  *z = source->orientation[2];
  *w = source->orientation[3];
}

void tessaro_source_set_orientation(tessaro_source* source, float x, float y, float z, float w) {
  // The quaternion is stored as given, without normalising it here.
  const float orientation[4] = {x, y, z, w};
  if (!StoreIfChanged(source->orientation, orientation, 4)) return;
  mox_source_update_orientation(source);
}

float tessaro_source_input_gain(const tessaro_source* source) { return source->input_gain; }

void tessaro_source_set_input_gain(tessaro_source* source, float gain) {
  if (!StoreIfChanged(&source->input_gain, &gain, 1)) return;
  mox_source_update_input_gain(source);
}

int32_t tessaro_source_distance_rolloff_type(const tessaro_source* source) {
  return source->distance_rolloff_type;
}

void tessaro_source_set_distance_rolloff_type(tessaro_source* source, int32_t type) {
  // The type is not checked for range; the getter returns whatever number was set.
  if (source->distance_rolloff_type == type) return;
  source->distance_rolloff_type = type;
  mox_source_update_distance_rolloff_type(source);
}

float tessaro_source_rolloff_min_distance(const tessaro_source* source) {
  return source->rolloff_min_distance;
}

void tessaro_source_set_rolloff_min_distance(tessaro_source* source, float metres) {
  if (!StoreIfChanged(&source->rolloff_min_distance, &metres, 1)) return;
  mox_source_update_rolloff_min_distance(source);
}

float tessaro_source_rolloff_max_distance(const tessaro_source* source) {
  return source->rolloff_max_distance;
}

void tessaro_source_set_rolloff_max_distance(tessaro_source* source, float metres) {
  if (!StoreIfChanged(&source->rolloff_max_distance, &metres, 1)) return;
  mox_source_update_rolloff_max_distance(source);
}

int16_t tessaro_source_priority(const tessaro_source* source) { return source->priority; }

void tessaro_source_set_priority(tessaro_source* source, int16_t priority) {
  if (source->priority == priority) return;
  // A new priority gives the source a new renderer source, so a renderer_source pointer taken
  // before this call must not be used after it.
  source->priority = priority;
  mox_source_update_priority(source);
}

tessaro_format tessaro_source_buffer_format(const tessaro_source* source) {
  tessaro_format format;
  // A source without a context reports a rate of 0.
  format.sample_rate = source->context != nullptr ? source->context->sample_rate : 0;
  format.sample_type = TESSARO_SAMPLE_F32;
  format.endianness = TESSARO_LITTLE_ENDIAN;
  format.reserved = 0;
  format.channels = 1;
  format.layout = TESSARO_LAYOUT_MONO;
  return format;
}

size_t tessaro_source_buffer_space(const tessaro_source* source) { return FramesFree(source); }

void tessaro_source_buffer_write(tessaro_source* source, const float* samples, size_t frames) {
  const size_t space = FramesFree(source);
  // Frames beyond the space are dropped without a report: with 256 free, a write of 300 stores
  // 256.
  if (frames > space) frames = space;
  if (frames == 0) return;
  mox_source_buffer_write(source, samples, frames);
  // Advances only after the call above, which gets no position argument and must find the start in
  // the record. It also advances when there is no renderer to take the samples.
  source->write_position += frames;
}

void tessaro_source_buffer_write_silence(tessaro_source* source, size_t frames) {
  const size_t space = FramesFree(source);
  if (frames > space) frames = space;
  if (frames == 0) return;
  mox_source_buffer_write_silence(source, frames);
  // Silence takes up space just as samples do, so the next write lands behind it.
  source->write_position += frames;
}

// Only the position goes back; samples already passed on are not cleared here.
void tessaro_source_buffer_reset(tessaro_source* source) { source->write_position = 0; }

}  // extern "C"
