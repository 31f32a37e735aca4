/*
 * Carries a source's stored settings to the renderer source made for it, and copies its samples
 * into that object's frame. Rebuild makes the renderer source and configures it from the record;
 * the later updates send one setting each and do nothing while there is no renderer or no renderer
 * source. Buffer writes begin at the record's write position, are cut to the frames that fit, and
 * do not move that position themselves.
 */
#include "binding_common.h"
#include "hx_memory.h"
#include "tessaro_binding.h"

namespace {

// Rolloff type of the top interface to the renderer's attenuation mode; -1 for none.
int RendererAttenuationMode(int32_t rolloff_type) {
  switch (rolloff_type) {
    case 0:
      return 0;
    // Types 1 and 2 trade places, so the number cannot be passed through: type 1 becomes mode 2
    // and type 2 becomes mode 1.
    case 1:
      return 2;
    case 2:
      return 1;
    default:
      return -1;
  }
}

// The stored pointer counts only while the context has a renderer; without one it is ignored,
// whatever it holds.
MOX_Source* BoundSource(const tessaro_source* source) {
  return RendererOf(source->context) != nullptr ? source->renderer_source : nullptr;
}

void SendPosition(tessaro_source* source) {
  const RendererPoint point = ToRendererFrame(source->context, source->position);
  MOX_sourceSetPosition(source->renderer_source, point.x, point.y, point.z, nullptr);
}

void SendRolloffType(tessaro_source* source) {
  const int mode = RendererAttenuationMode(source->distance_rolloff_type);
  // An unlisted type sends nothing, so an existing renderer source keeps its mode and a new one
  // keeps the mode it was created with.
  if (mode >= 0) MOX_sourceSetAttenuationMode(source->renderer_source, mode, nullptr);
}

// Leaves one renderer source configured from the record.
void Rebuild(tessaro_source* source) {
  MOX_Mixer* renderer = RendererOf(source->context);
  if (renderer == nullptr) return;
  // The field is read before it is written, so renderer_source must be initialised before the
  // first call, which comes from mox_source_create.
  MOX_sourceDestroy(source->renderer_source);
  // Just the exact value 10 sets the flag; priorities 9 and 11 both pass false.
  source->renderer_source =
      MOX_sourceCreate(renderer, source->priority == 10, 0, 1.0f, 0.0f, 0.0f, nullptr);
  MOX_Source* made = source->renderer_source;
  MOX_sourceMute(made, !source->enabled, nullptr);
  // These two helpers take the handle from the record and do not test it, so a failed creation has
  // to be caught here.
  if (made != nullptr) SendPosition(source);
  if (made != nullptr) SendRolloffType(source);
  MOX_sourceSetAttenuationMinDistance(made, source->rolloff_min_distance, nullptr);
  MOX_sourceSetAttenuationMaxDistance(made, source->rolloff_max_distance, nullptr);
  MOX_sourceSetGain(made, source->input_gain, nullptr);
}

// Where a transfer of frames at the write position lands, and how many of them fit.
float* WriteTarget(tessaro_source* source, size_t* frames) {
  // The count goes in as the number asked for and comes back as the number that fits. On a null
  // return it is left uncut, so callers must test the pointer before they use it.
  if (source->renderer_source == nullptr) return nullptr;
  float* frame = MOX_sourceGetFrame(source->renderer_source, nullptr);
  if (frame == nullptr) return nullptr;
  *frames = FramesThatFit(RendererOf(source->context), source->write_position, *frames);
  // The frame is addressed as one float per frame, so at write position 100 the target is element
  // 100.
  return frame + source->write_position;
}

}  // namespace

extern "C" {

void mox_source_create(tessaro_source* source) { Rebuild(source); }

void mox_source_update_enabled(tessaro_source* source) {
  MOX_Source* bound = BoundSource(source);
  if (bound != nullptr) MOX_sourceMute(bound, !source->enabled, nullptr);
}

void mox_source_update_position(tessaro_source* source) {
  if (BoundSource(source) != nullptr) SendPosition(source);
}

// The orientation of a source is not sent to the renderer, so a change has nothing to do here.
void mox_source_update_orientation(tessaro_source*) {}

void mox_source_update_distance_rolloff_type(tessaro_source* source) {
  if (BoundSource(source) != nullptr) SendRolloffType(source);
}

void mox_source_update_rolloff_min_distance(tessaro_source* source) {
  MOX_Source* bound = BoundSource(source);
  if (bound != nullptr)
    MOX_sourceSetAttenuationMinDistance(bound, source->rolloff_min_distance, nullptr);
}

void mox_source_update_rolloff_max_distance(tessaro_source* source) {
  MOX_Source* bound = BoundSource(source);
  if (bound != nullptr)
    MOX_sourceSetAttenuationMaxDistance(bound, source->rolloff_max_distance, nullptr);
}

void mox_source_update_input_gain(tessaro_source* source) {
  MOX_Source* bound = BoundSource(source);
  if (bound != nullptr) MOX_sourceSetGain(bound, source->input_gain, nullptr);
}

// Priority enters only as an argument of MOX_sourceCreate, so a change needs a new renderer
// source, to which the other settings are sent again.
void mox_source_update_priority(tessaro_source* source) { Rebuild(source); }

void mox_source_destroy(tessaro_source* source) {
  if (RendererOf(source->context) == nullptr) return;
  MOX_sourceDestroy(source->renderer_source);
  // Later updates and buffer writes test this field and skip the source once it is null.
  source->renderer_source = nullptr;
}

void mox_source_buffer_write(tessaro_source* source, const float* samples, size_t frames) {
  // Cuts frames before the byte count is worked out: if 50 of 80 frames fit, 50 floats are copied.
  float* target = WriteTarget(source, &frames);
  if (target != nullptr) hx_memcpy(target, samples, frames * sizeof(float));
}

void mox_source_buffer_write_silence(tessaro_source* source, size_t frames) {
  float* target = WriteTarget(source, &frames);
  // A float with all bytes zero is 0.0f, so a byte fill writes silence.
  if (target != nullptr) hx_memset(target, 0, frames * sizeof(float));
}

}  // extern "C"
