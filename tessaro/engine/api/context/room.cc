/*
 * Keeps a room's settings in a plain record and passes changes on to the renderer through the
 * mox_room calls. A context has at most one room, and the two point at each other from create
 * until destroy. Value setters store first and notify afterwards, and skip the notification when
 * nothing changed. Apart from create and destroy, the functions dereference their room without a
 * test, so it must not be null.
 */
#include "change_detection.h"
#include "context_records.h"
#include "hx_memory.h"
#include "tessaro_binding.h"
#include "tessaro_room.h"

namespace {

struct RoomPreset {
  float size[3];
  float reflection_factor;
  float reverb_mix;
};

const RoomPreset kPresets[] = {
    {{6.0f, 2.5f, 8.0f}, 0.6f, 0.04f},
    {{12.0f, 4.0f, 20.0f}, 0.6f, 0.1f},
};

// An index outside the table leaves the room's values as they are, so -1 or 2 acts as a custom
// room. The bound is computed from the table, so adding a row extends the valid range by itself.
void ApplyPreset(tessaro_room* room) {
  if (room->preset < 0 ||
      room->preset >= static_cast<int32_t>(sizeof kPresets / sizeof kPresets[0]))
    return;
  const RoomPreset& preset = kPresets[room->preset];
  for (int i = 0; i < 3; ++i) room->size[i] = preset.size[i];
  room->reflection_factor = preset.reflection_factor;
  room->reverb_mix = preset.reverb_mix;
}

void Copy3(const float* from, float* x, float* y, float* z) {
  *x = from[0];
  *y = from[1];
  *z = from[2];
}

}  // namespace

extern "C" {

tessaro_room* tessaro_room_create(tessaro_context* context, int32_t preset) {
  // A second room would leave the context's reference and the renderer's record to whichever
  // room was destroyed last.
  if (context == nullptr || context->room != nullptr) return nullptr;
  tessaro_room* room = static_cast<tessaro_room*>(hx_malloc(sizeof(tessaro_room)));
  if (room == nullptr) return nullptr;
  room->context = context;
  room->enabled = true;
  room->preset = preset;
  // Defaults go in before ApplyPreset, which may write nothing: a room created with preset -1
  // keeps size 1 by 1 by 1, factor 0.5 and mix 0.
  for (int i = 0; i < 3; ++i) {
    room->position[i] = 0.0f;
    room->size[i] = 1.0f;
  }
  room->reflection_factor = 0.5f;
  room->reverb_mix = 0.0f;
  room->reverb = nullptr;
  ApplyPreset(room);
  context->room = room;
  // Called last, so the renderer side receives a fully filled room that its context already points
  // to.
  mox_room_create(room);
  return room;
}

void tessaro_room_destroy(tessaro_room* room) {
  if (room == nullptr) return;
  // Runs while the record and its link to the context are still intact; the memory is freed only
  // after both steps.
  mox_room_destroy(room);
  // Clearing the link lets the context accept a new room later.
  if (room->context != nullptr && room->context->room == room) room->context->room = nullptr;
  hx_free(room);
}

tessaro_context* tessaro_room_context(const tessaro_room* room) { return room->context; }

bool tessaro_room_enabled(const tessaro_room* room) { return room->enabled; }

void tessaro_room_set_enabled(tessaro_room* room, bool enabled) {
  if (room->enabled == enabled) return;
  room->enabled = enabled;
  mox_room_update_enabled(room);
}

int32_t tessaro_room_preset(const tessaro_room* room) { return room->preset; }

void tessaro_room_set_preset(tessaro_room* room, int32_t preset) {
  // Selecting the current preset again does nothing, even after edits: with preset 1 and a size
  // changed to 5, 5, 5, setting preset 1 keeps 5, 5, 5.
  if (room->preset == preset) return;
  room->preset = preset;
  ApplyPreset(room);
  mox_room_update_size(room);
  mox_room_update_reflection_factor(room);
  mox_room_update_reverb_mix(room);
}

// Rewrites the stored values from the current preset without the early return above, and makes no
// renderer update itself.
void tessaro_room_apply_preset(tessaro_room* room) { ApplyPreset(room); }

void tessaro_room_position(const tessaro_room* room, float* x, float* y, float* z) {
  Copy3(room->position, x, y, z);
}

void tessaro_room_set_position(tessaro_room* room, float x, float y, float z) {
  const float position[3] = {x, y, z};
  // An unchanged position ends here, so repeating the same call each frame costs no renderer
  // update.
  if (!StoreIfChanged(room->position, position, 3)) return;
  mox_room_update_position(room);
}

void tessaro_room_size(const tessaro_room* room, float* x, float* y, float* z) {
  Copy3(room->size, x, y, z);
}

void tessaro_room_set_size(tessaro_room* room, float x, float y, float z) {
  const float size[3] = {x, y, z};
  if (!StoreIfChanged(room->size, size, 3)) return;
  mox_room_update_size(room);
}

float tessaro_room_reflection_factor(const tessaro_room* room) { return room->reflection_factor; }

void tessaro_room_set_reflection_factor(tessaro_room* room, float factor) {
  if (!StoreIfChanged(&room->reflection_factor, &factor, 1)) return;
  mox_room_update_reflection_factor(room);
}

float tessaro_room_reverb_mix(const tessaro_room* room) { return room->reverb_mix; }

void tessaro_room_set_reverb_mix(tessaro_room* room, float mix) {
  if (!StoreIfChanged(&room->reverb_mix, &mix, 1)) return;
  mox_room_update_reverb_mix(room);
}

}  // extern "C"
