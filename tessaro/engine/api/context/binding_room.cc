/*
 * Keeps one reverb record of the renderer in step with a room's settings. The senders write one
 * setting from the room into the record and then install the record again, so that the renderer
 * takes it up. Enabling makes a fresh record and sends the stored settings; disabling takes the
 * record out and destroys it. Setting updates are dropped while the context has no renderer or the
 * room no record, and the values wait in the room until the next record is made.
 */
#include "binding_common.h"
#include "tessaro_binding.h"

namespace {

// The room's record while the context is bound and the room enabled, else null.
_MOX_CustomReverb* InstalledRecord(const tessaro_room* room) {
  if (RendererOf(room->context) == nullptr || !room->enabled) return nullptr;
  // Can still be null here, when creating the record failed for an enabled room; callers therefore
  // test the result and not the enabled flag.
  return room->reverb;
}

// The renderer reads a record's changes only when it is installed again.
void Reinstall(tessaro_room* room) {
  MOX_mixerSetReverb(RendererOf(room->context), room->reverb, nullptr);
}

void Uninstall(tessaro_room* room) {
  // The renderer lets go of the record before it is destroyed; the other order would leave a
  // destroyed record installed.
  MOX_mixerSetReverb(RendererOf(room->context), nullptr, nullptr);
  MOX_reverbDestroy(room->reverb);
  room->reverb = nullptr;
}

void SendSize(tessaro_room* room) {
  // The size is kept as x, y, z but passed as z, x, y: a size of 4, 3, 5 goes out as 5, 4, 3.
  MOX_reverbSetRoomDimensions(room->reverb, room->size[2], room->size[0], room->size[1], nullptr);
  Reinstall(room);
}

void SendReflectionFactor(tessaro_room* room) {
  MOX_reverbSetReflectionCoefficient(room->reverb, room->reflection_factor, nullptr);
  Reinstall(room);
}

void SendReverbMix(tessaro_room* room) {
  MOX_reverbSetIntensity(room->reverb, room->reverb_mix, nullptr);
  Reinstall(room);
}

}  // namespace

extern "C" {

void mox_room_create(tessaro_room* room) {
  // Cleared first, because mox_room_update_enabled takes a non-null field for a record that it has
  // to uninstall and destroy.
  room->reverb = nullptr;
  if (RendererOf(room->context) == nullptr) return;
  mox_room_update_enabled(room);
  mox_room_update_position(room);
  if (InstalledRecord(room) == nullptr) return;
  SendSize(room);
  SendReflectionFactor(room);
  SendReverbMix(room);
}

void mox_room_update_enabled(tessaro_room* room) {
  if (RendererOf(room->context) == nullptr) return;
  // An old record goes even if the room stays enabled, so a repeated call replaces the record
  // instead of leaking it.
  if (room->reverb != nullptr) Uninstall(room);
  if (!room->enabled) return;
  room->reverb = MOX_reverbCreate(0, nullptr);
  if (room->reverb == nullptr) return;
  MOX_reverbSetReflectionType(room->reverb, 1, nullptr);
  Reinstall(room);
  SendSize(room);
  SendReflectionFactor(room);
  SendReverbMix(room);
}

// Sends no value of the room itself: a moved room takes effect through its beds, sources and
// listener, whose positions are sent again.
void mox_room_update_position(tessaro_room* room) {
  tessaro_context* context = room->context;
  if (RendererOf(context) == nullptr) return;
  ForEach<tessaro_bed>(context->beds, [](tessaro_bed* bed) { mox_bed_update_position(bed); });
  ForEach<tessaro_source>(context->sources,
                          [](tessaro_source* source) { mox_source_update_position(source); });
  mox_listener_update_position(context->listener);
}

void mox_room_update_size(tessaro_room* room) {
  if (InstalledRecord(room) != nullptr) SendSize(room);
}

void mox_room_update_reflection_factor(tessaro_room* room) {
  if (InstalledRecord(room) != nullptr) SendReflectionFactor(room);
}

void mox_room_update_reverb_mix(tessaro_room* room) {
  if (InstalledRecord(room) != nullptr) SendReverbMix(room);
}

void mox_room_destroy(tessaro_room* room) {
  if (RendererOf(room->context) == nullptr) return;
  Uninstall(room);
}

}  // extern "C"
